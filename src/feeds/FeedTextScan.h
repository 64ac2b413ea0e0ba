#pragma once
// The one reading of an element's text that the record readers make as they
// meet it: where it ends, and what the cleaner will make of it
// (feed_text::IsPlainAscii). Inline, so that a reader's loop over a record's
// children keeps the scan's constants in registers; any thread.
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace feed_text {

// An element's text from `from` up to the first "<" before `end`.
// `markup` is that "<" (null when there is none); `plain` tells whether the
// text is IsPlainAscii; `nearlyPlain` whether it would be but for its "&"
// and its bytes above 127, and then `blankRun` whether two blanks stand
// together in it and `firstMark` is the place of its first "&" or byte above
// 127 in the text.
struct TextToMarkup {
  const char* markup = nullptr;
  bool plain = false;
  bool nearlyPlain = false;
  bool blankRun = false;
  std::size_t firstMark = 0;
};

// The bytes IsPlainAscii refuses but for "&" and those above 127: control
// characters, 127, and "%", "'", ">", "\\" ("<" ends the text).
constexpr bool RefusedBelow128(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '\'' || c == '>' || c == '\\';
}

inline TextToMarkup ScanToMarkup(const char* from, const char* end) {
  TextToMarkup scan;
  const char* p = from;
  unsigned refused = 0, marks = 0, runs = 0, carry = 0;  // marks: "&" and bytes above 127
  const char* firstMark = nullptr;
#if defined(__SSE2__)
  // Sixteen bytes a step: the "<", the refused bytes, the marks and the
  // blanks each as one mask, cut at the "<"; a blank run may span two steps
  // (`carry` is the last byte's blank). Once a byte is refused only the
  // text's end is looked for.
  const __m128i lt = _mm_set1_epi8('<'), blank = _mm_set1_epi8(' '), control = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F), percent = _mm_set1_epi8('%'), amp = _mm_set1_epi8('&');
  const __m128i apos = _mm_set1_epi8('\''), gt = _mm_set1_epi8('>'), backslash = _mm_set1_epi8('\\');
  for (; end - p >= 16 && refused == 0; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto ltMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)));
    // Signed: the bytes above 127 count below the blank too, and are taken
    // out again by their own mask.
    __m128i odd = _mm_or_si128(_mm_cmplt_epi8(v, control), _mm_cmpeq_epi8(v, del));
    odd = _mm_or_si128(odd, _mm_or_si128(_mm_cmpeq_epi8(v, percent), _mm_cmpeq_epi8(v, backslash)));
    odd = _mm_or_si128(odd, _mm_or_si128(_mm_cmpeq_epi8(v, apos), _mm_cmpeq_epi8(v, gt)));
    const unsigned keep = ltMask != 0 ? (ltMask & (0U - ltMask)) - 1 : 0xFFFFU;
    const auto highMask = static_cast<unsigned>(_mm_movemask_epi8(v)) & keep;
    const unsigned markMask = highMask | (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, amp))) & keep);
    if (marks == 0 && markMask != 0) firstMark = p + __builtin_ctz(markMask);
    marks |= markMask;
    refused |= static_cast<unsigned>(_mm_movemask_epi8(odd)) & keep & ~highMask;
    const unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank))) & keep;
    runs |= blanks & ((blanks << 1) | carry);
    carry = blanks >> 15;
    if (ltMask != 0) {
      scan.markup = p + __builtin_ctz(ltMask);
      scan.nearlyPlain = refused == 0;
      scan.plain = scan.nearlyPlain && marks == 0;
      scan.blankRun = scan.nearlyPlain && runs != 0;
      if (firstMark) scan.firstMark = static_cast<std::size_t>(firstMark - from);
      return scan;
    }
  }
  if (refused != 0) {
    scan.markup = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
    return scan;
  }
#endif
  // The last few bytes (or every byte without the wide steps).
  bool before = carry != 0;
  for (; p < end && *p != '<'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    const bool isBlank = c == ' ';
    if (!firstMark && (c >= 0x80 || c == '&')) firstMark = p;
    marks |= static_cast<unsigned>(c >= 0x80 || c == '&');
    refused |= static_cast<unsigned>(c < 0x80 && RefusedBelow128(c));
    runs |= static_cast<unsigned>(before && isBlank);
    before = isBlank;
  }
  if (p == end) return scan;
  scan.markup = p;
  scan.nearlyPlain = refused == 0;
  scan.plain = scan.nearlyPlain && marks == 0;
  scan.blankRun = scan.nearlyPlain && runs != 0;
  if (firstMark) scan.firstMark = static_cast<std::size_t>(firstMark - from);
  return scan;
}

}  // namespace feed_text
