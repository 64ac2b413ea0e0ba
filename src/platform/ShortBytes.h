#pragma once
// Small byte moves and searches for the readers' and writers' inner loops,
// where the texts are a few dozen bytes and a library call costs more than
// the work: a word read from any place, a short copy by fixed-size moves, a
// search for one of two bytes sixteen at a time. Each reads and writes only
// the bytes it is given. Inline; any thread.
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace short_bytes {

// The bytes at `at` as a Word (the first lowest on this little-endian machine).
template <class Word>
inline Word LoadWord(const char* at) {
  Word w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

namespace detail {
struct Bytes16 {
  char bytes[16];
};
struct Bytes32 {
  char bytes[32];
};
// n bytes (sizeof(Word) <= n <= 2 * sizeof(Word)) as two moves of a Word,
// the first and the last, overlapping where n is less than two.
template <class Word>
inline void CopyHeadAndTail(char* to, const char* from, std::size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}
}  // namespace detail

// Copies n bytes; up to 64 by fixed-size moves that cover them exactly,
// longer ones by memcpy. The two places do not overlap.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  if (n > 64) std::memcpy(to, from, n);
  else if (n > 32) detail::CopyHeadAndTail<detail::Bytes32>(to, from, n);
  else if (n >= 16) detail::CopyHeadAndTail<detail::Bytes16>(to, from, n);
  else if (n >= 8) detail::CopyHeadAndTail<unsigned long long>(to, from, n);
  else if (n >= 4) detail::CopyHeadAndTail<unsigned int>(to, from, n);
  else
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

// The first `a` or `b` in [at, end), or null. The bytes from `base` on may be
// read (base <= at): the last step is read back from `end`, the bytes before
// `at` masked, so every byte read lies in [base, end).
inline const char* FindEither(const char* base, const char* at, const char* end, char a, char b) {
  if (at >= end) return nullptr;
#if defined(__SSE2__)
  const __m128i na = _mm_set1_epi8(a), nb = _mm_set1_epi8(b);
  const auto hits = [&](const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, na), _mm_cmpeq_epi8(v, nb))));
  };
  for (; end - at >= 16; at += 16)
    if (const unsigned mask = hits(at)) return at + __builtin_ctz(mask);
  if (at == end) return nullptr;
  if (end - base >= 16) {
    const char* const from = end - 16;
    const unsigned mask = hits(from) & (0xFFFFu << static_cast<unsigned>(at - from));
    return mask ? from + __builtin_ctz(mask) : nullptr;
  }
#endif
  for (; at < end; ++at)
    if (*at == a || *at == b) return at;
  return nullptr;
}

}  // namespace short_bytes
