#include "core/Codec.h"

#include <emmintrin.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/Cp1252.h"

namespace {

struct Step {
  std::string from;
  std::string to;
};
using Steps = std::vector<Step>;

// The UTF-8 bytes of a Windows-1252 text, as they arrive when a UTF-8 page is
// read as 8-bit text.
std::string U8(std::string_view cp1252Text) { return cp1252::Cp1252ToUtf8(cp1252Text); }

// Replaces every occurrence of from by to, left to right, without looking at
// what was just written (one pass over the whole text).
// text.find(from, start) for the short patterns of the lists: candidates for
// the first byte sixteen bytes at a time, the rest compared in place.
std::size_t Find(const std::string& text, std::string_view from, std::size_t start) {
  const std::size_t rest = from.size() - 1;
  if (text.size() <= rest) return std::string::npos;
  const char* const begin = text.data();
  const char* const stop = begin + (text.size() - rest);  // a match starts before it
  const __m128i first = _mm_set1_epi8(from[0]);
  const char* p = begin + std::min(start, text.size());
  while (p < stop) {
    if (stop - p >= 16) {
      const unsigned hits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), first)));
      if (!hits) {
        p += 16;
        continue;
      }
      p += __builtin_ctz(hits);
    } else {
      while (p < stop && *p != from[0]) ++p;
      if (p == stop) break;
    }
    std::size_t i = 1;
    while (i <= rest && p[i] == from[i]) ++i;
    if (i > rest) return static_cast<std::size_t>(p - begin);
    ++p;
  }
  return std::string::npos;
}

// True when something was replaced.
bool ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return false;
  std::size_t pos = Find(text, from, 0);
  if (pos == std::string::npos) return false;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (pos != std::string::npos) {
    out.append(text, start, pos - start);
    out.append(to);
    start = pos + from.size();
    pos = Find(text, from, start);
  }
  out.append(text, start, std::string::npos);
  text.swap(out);
  return true;
}

// ReplaceAll for a `to` no longer than `from`, written over the text itself:
// what is written ends before where the search goes on. True when it
// replaced anything.
bool ShrinkAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return false;
  std::size_t pos = Find(text, from, 0);
  if (pos == std::string::npos) return false;
  char* const base = text.data();
  std::size_t out = pos, read = pos;
  while (pos != std::string::npos) {
    std::memmove(base + out, base + read, pos - read);
    out += pos - read;
    std::memcpy(base + out, to.data(), to.size());
    out += to.size();
    read = pos + from.size();
    pos = Find(text, from, read);
  }
  std::memmove(base + out, base + read, text.size() - read);
  text.resize(out + text.size() - read);
  return true;
}

void Apply(std::string& text, const Steps& steps) {
  for (const Step& s : steps) ReplaceAll(text, s.from, s.to);
}

// The bytes that open some step's pattern, and what of them a text holds:
// the opening bytes themselves and the pairs of neighbouring bytes that
// begin with one (kept in a bit set by a short hash, so two pairs may share
// a bit). A one-byte step whose byte is missing cannot match, nor can a
// longer step whose first two bytes are no such pair.
class OpeningPairs {
 public:
  explicit OpeningPairs(const Steps& steps) {
    for (const Step& s : steps) {
      opens_.set(static_cast<unsigned char>(s.from[0]));
      shortening_ = shortening_ && s.to.size() <= s.from.size();
    }
    for (unsigned b = 0; b < 128; ++b) {
      if (!opens_[b]) continue;
      if (asciiOpenCount_ == asciiOpens_.size()) {
        everyBlock_ = true;  // too many to compare; every block is read
        break;
      }
      asciiOpens_[asciiOpenCount_++] = static_cast<char>(b);
    }
  }
  // No step makes a text longer, so each may be replaced in place.
  bool Shortening() const { return shortening_; }
  void Collect(std::string_view text) {
    present_.reset();
    pairs_.reset();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
      // Sixteen bytes without an opening byte are passed over whole.
      if (i + 16 <= n && !MayOpen(text.data() + i)) {
        i += 16;
        continue;
      }
      for (const std::size_t end = std::min(n, i + 16); i < end; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!opens_[b]) continue;
        present_.set(b);
        if (i + 1 < n) pairs_.set(Slot(b, static_cast<unsigned char>(text[i + 1])));
      }
    }
  }
  bool MayMatch(std::string_view from) const {
    const auto first = static_cast<unsigned char>(from[0]);
    if (from.size() == 1) return present_[first];
    return pairs_[Slot(first, static_cast<unsigned char>(from[1]))];
  }

 private:
  static std::size_t Slot(unsigned first, unsigned second) { return ((first << 2) ^ second) & 0x3FF; }
  // Whether the sixteen bytes at `block` may hold an opening byte: one above
  // 127 or one of the ASCII opening bytes.
  bool MayOpen(const char* block) const {
    if (everyBlock_) return true;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    __m128i found = v;  // the sign bit: a byte above 127
    for (std::size_t k = 0; k < asciiOpenCount_; ++k)
      found = _mm_or_si128(found, _mm_cmpeq_epi8(v, _mm_set1_epi8(asciiOpens_[k])));
    return _mm_movemask_epi8(found) != 0;
  }
  std::array<char, 12> asciiOpens_{};
  std::size_t asciiOpenCount_ = 0;
  bool everyBlock_ = false;
  std::bitset<256> opens_;
  std::bitset<256> present_;
  std::bitset<1024> pairs_;
  bool shortening_ = true;
};

// Apply, skipping the steps that cannot match; after a step that replaced
// something the text is read again.
void ApplyFiltered(std::string& text, const Steps& steps, OpeningPairs& pairs) {
  pairs.Collect(text);
  for (const Step& s : steps) {
    if (!pairs.MayMatch(s.from)) continue;
    const bool replaced = pairs.Shortening() ? ShrinkAll(text, s.from, s.to) : ReplaceAll(text, s.from, s.to);
    if (replaced) pairs.Collect(text);
  }
}

// Apply for steps whose patterns and replacements hold no "<": a "<" of the
// text is never part of a match, never written and never removed, so each
// piece between two of them goes through the steps on its own with the same
// result as the whole text. A piece without "&", "%" or a byte above 127
// (every pattern holds one) stays as it is.
// The place of the first "&", "%" or byte above 127 from `at` on; the size
// of the text when there is none.
std::size_t NextMark(const std::string& text, std::size_t at) {
  const std::size_t n = text.size();
  for (; at + 16 <= n; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('%')));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, marks)));
    if (hits) return at + static_cast<std::size_t>(__builtin_ctz(hits));
  }
  for (; at < n; ++at) {
    const char c = text[at];
    if (c == '&' || c == '%' || static_cast<unsigned char>(c) >= 0x80) return at;
  }
  return n;
}

// The steps never make a text longer: each replacement is no longer than its
// pattern.
bool Shrinking(const Steps& steps) {
  for (const Step& s : steps)
    if (s.to.size() > s.from.size() || s.from.find('<') != std::string::npos || s.to.find('<') != std::string::npos)
      return false;
  return true;
}

// Apply, in place, for steps that hold no "<" and never lengthen a text
// (Shrinking): a "<" of the text is never part of a match, never written and
// never removed, so each piece between two of them goes through the steps on
// its own with the same result as the whole text. A piece without "&", "%"
// or a byte above 127 (every pattern holds one) stays as it is. The result
// is written over the text behind the reading position.
void ApplyByMarkup(std::string& text, const Steps& steps) {
  OpeningPairs pairs(steps);
  char* const data = text.data();
  const std::size_t n = text.size();
  std::size_t written = 0;  // the result so far is data[0, written)
  std::size_t done = 0;     // everything before is read; a piece starts here
  std::size_t at = 0;
  std::string piece;
  const auto keep = [&](std::size_t from, std::size_t count) {
    if (written != from) std::memmove(data + written, data + from, count);
    written += count;
  };
  while (at < n) {
    // The next byte that may open a step.
    at = NextMark(text, at);
    if (at == n) break;
    // Its piece: from the "<" before it (or where the last piece ended) to
    // the next "<".
    const void* open = at > done ? memrchr(data + done, '<', at - done) : nullptr;
    const std::size_t from = open ? static_cast<std::size_t>(static_cast<const char*>(open) - data) + 1 : done;
    const void* close = std::memchr(data + at, '<', n - at);
    const std::size_t to = close ? static_cast<std::size_t>(static_cast<const char*>(close) - data) : n;
    keep(done, from - done);
    piece.assign(data + from, to - from);
    ApplyFiltered(piece, steps, pairs);
    // No longer than what it replaces: it ends before `to`.
    std::memcpy(data + written, piece.data(), piece.size());
    written += piece.size();
    done = to;
    at = to;
  }
  keep(done, n - done);
  text.resize(written);
}

// Entities, JSON escapes and UTF-8 pairs the page cleaner resolves before it
// turns carriage returns into line feeds.
const Steps& CleanerFirstSteps() {
  static const Steps steps = {
      {"\\u00e9", "e"},
      {"\\u00dc", "Ü"},
      {"\\u00fc", "ü"},
      {"\\u00c4", "Ä"},
      {"\\u00e4", "ä"},
      {"\\u00d6", "Ö"},
      {"\\u00f6", "ö"},
      {"\\u00df", "ß"},
      {U8("€"), "€"},
      {U8("á"), "a"},
      {U8("ß"), "ß"},
      {"&#38;", ""},
      {"<wbr>", " "},
  };
  return steps;
}

// The rest of the page cleaner's list. Some entries look odd (&#321; is Ł but
// reads "i", the bytes E3 A9 are no UTF-8 letter); hit texts and their
// duplicate hashes were always built this way, so they stay.
const Steps& CleanerSecondSteps() {
  static const Steps steps = {
      {"&#223;", "ß"},
      {"&#220;", "Ü"},
      {"&#252;", "ü"},
      {"&#196;", "Ä"},
      {"&#228;", "ä"},
      {"&#246;", "ö"},
      {"&#214;", "Ö"},
      {"&acute;", "'"},
      {"&quot;", " "},
      {"&nbsp;", " "},
      {"é", "e"},
      {"<", " "},
      {">", " "},
      {"&amp;", "&"},
      {"&#179;", ""},
      {"&#260;", "A"},
      {"&#261;", "a"},
      {"&#262;", "C"},
      {"&#263;", "c"},
      {"&#280;", "E"},
      {"&#281;", "e"},
      {"&#320;", "L"},
      {"&#321;", "i"},
      {"&#323;", "N"},
      {"&#324;", "n"},
      {"&#211;", "O"},
      {"&#243;", "o"},
      {"&#247;", "s"},
      {"&#377;", "Z"},
      {"&#378;", "z"},
      {"&#379;", "Z"},
      {"&#380;", "z"},
      {"&#233;", "e"},
      {U8("ä"), "ä"},
      {U8("Ä"), "Ä"},
      {U8("ö"), "ö"},
      {U8("Ö"), "Ö"},
      {U8("ü"), "ü"},
      {U8("Ü"), "Ü"},
      {"%20", " "},
      {"&#191;", " "},
      {"'", ""},
      {"Â", ""},
      {U8("é"), "e"},
      {"ë", "e"},
      {U8("ë"), "e"},
      {"\xE3\xA9", "e"},
  };
  return steps;
}

// The first `byte` of the text at or after `from`; null when there is none.
char* NextByte(std::string& text, char* from, char byte) {
  char* const end = text.data() + text.size();
  return from < end ? static_cast<char*>(std::memchr(from, byte, static_cast<std::size_t>(end - from))) : nullptr;
}

bool KeptByCleaner(unsigned char c) {
  if (c >= 32 && c <= 127) return true;
  switch (c) {
    case 0xF6:  // ö
    case 0xD6:  // Ö
    case 0xE4:  // ä
    case 0xC4:  // Ä
    case 0xDC:  // Ü
    case 0xFC:  // ü
    case 0xDF:  // ß
    case 0x80:  // €
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace {

// A text of which the cleaner changes only the blanks: printable ASCII and
// the kept letters (umlauts, ß, €) without entity, escape or quote
// characters. No step of its lists matches such a text and its character
// filter keeps every byte; most names of the reference data and most
// descriptions are such texts and skip the cleaner's many passes.
// With `blankRun`, also whether two blanks stand together anywhere in it.
bool HasOnlyPlainCharacters(std::string_view text, bool* blankRun = nullptr) {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 32; c <= 126; ++c) plain[c] = true;
    for (unsigned char c : {'&', '<', '>', '\\', '%', '\''}) plain[c] = false;
    for (int c : {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0x80}) plain[c] = true;
    return plain;
  }();
  // Sixteen bytes at a time while they are plain ASCII; a block with anything
  // else (an umlaut, say) goes through the table.
  std::size_t i = 0;
  unsigned blanksBefore = 0;  // the last byte of the block before was a blank
  bool run = false;
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    if (blankRun) {
      const unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
      run = run || (blanks & ((blanks << 1) | blanksBefore)) != 0;
      blanksBefore = blanks >> 15;
    }
    // Ranges by signed compares after a shift: v + 1 below 0x21 holds the
    // control characters, 0x7F and every byte above it; v + 0x5B below -125
    // holds "%", "&" and "'" (0x25 to 0x27). "<" and ">" differ only in bit 1.
    const __m128i control = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x21));
    const __m128i marks = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x5B)), _mm_set1_epi8(-125));
    const __m128i angles = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
    const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    const __m128i odd = _mm_or_si128(_mm_or_si128(control, marks), _mm_or_si128(angles, backslash));
    if (_mm_movemask_epi8(odd) == 0) continue;
    for (std::size_t j = i; j < i + 16; ++j)
      if (!kPlain[static_cast<unsigned char>(text[j])]) return false;
  }
  for (; i < text.size(); ++i) {
    if (!kPlain[static_cast<unsigned char>(text[i])]) return false;
    if (text[i] == ' ' && (blanksBefore || (i > 0 && text[i - 1] == ' '))) run = true;
    blanksBefore = 0;
  }
  if (blankRun) *blankRun = run;
  return true;
}

// What the cleaner makes of such a text: runs of blanks become one blank,
// blanks at either end go, then the cut.
std::string CleanBlanks(std::string_view text, bool cutTo255) {
  std::string out;
  out.reserve(text.size());
  std::size_t word = text.find_first_not_of(' ');
  while (word != std::string_view::npos) {
    const std::size_t blank = text.find(' ', word);
    out.append(text.substr(word, blank - word));
    if (blank == std::string_view::npos) break;
    word = text.find_first_not_of(' ', blank);
    if (word != std::string_view::npos) out += ' ';
  }
  if (cutTo255 && out.size() > 255) out.resize(255);
  return out;
}

// Two blanks in a row.
bool HasBlankRun(std::string_view text) {
  unsigned carry = 0;  // the last byte of the block before was a blank
  std::size_t i = 0;
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
    if (blanks & ((blanks << 1) | carry)) return true;
    carry = blanks >> 15;
  }
  for (; i < text.size(); ++i) {
    if (text[i] == ' ' && (carry || (i > 0 && text[i - 1] == ' '))) return true;
    carry = 0;
  }
  return false;
}

// Two line feeds in a row.
bool HasDoubleLineEnd(std::string_view text) {
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 2)) {
    if (at + 1 < text.size() && text[at + 1] == '\n') return true;
  }
  return false;
}

// A text DecodeHtmlEntitiesShort gives back unchanged: every step starts from
// an entity, a percent escape or a byte above 127.
bool IsShortCleanAlready(std::string_view text) {
  std::size_t i = 0;
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('%')));
    if (_mm_movemask_epi8(_mm_or_si128(v, marks)) != 0) return false;  // the sign bit: above 127 or a mark
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&' || c == '%' || static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

namespace {

// Whether cleaning only trims the text (and cuts it): a text of plain
// characters without runs of blanks inside; `cleaned` is then the result.
bool CleaningOnlyTrims(std::string_view input, bool cutTo255, std::string_view& cleaned) {
  if (!HasOnlyPlainCharacters(input)) return false;
  std::string_view trimmed = input;
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  if (HasBlankRun(trimmed)) return false;
  cleaned = cutTo255 && trimmed.size() > 255 ? trimmed.substr(0, 255) : trimmed;
  return true;
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view input, bool cutTo255) {
  if (std::string_view cleaned; CleaningOnlyTrims(input, cutTo255, cleaned)) return std::string(cleaned);
  // Plain characters with runs of blanks inside: the runs collapse.
  if (HasOnlyPlainCharacters(input)) return CleanBlanks(input, cutTo255);
  std::string text(input);
  // A UTF-8 character the code page lacks (an emoji, "Ł") is one "?": the
  // character filter below would keep a byte of it (0x80 reads "€").
  cp1252::ReplaceUnmappedUtf8(text);

  // UTF-8 å reads "ss"; the lead byte of UTF-8 ü becomes ü, its second byte
  // falls to the character filter below.
  // Neither rewrite makes a 0xC3, so each lead byte is found by a search.
  for (char* lead = NextByte(text, text.data(), '\xC3'); lead; lead = NextByte(text, lead + 1, '\xC3')) {
    if (lead + 1 == text.data() + text.size()) break;
    const auto b = static_cast<unsigned char>(lead[1]);
    if (b == 0xA5) {
      lead[0] = 's';
      lead[1] = 's';
    } else if (b == 0xBC) {
      lead[0] = static_cast<char>(0xFC);
    }
  }

  // The opening bytes of each list are worked out once; each text starts
  // from a copy.
  static const OpeningPairs kFirstOpenings(CleanerFirstSteps());
  static const OpeningPairs kSecondOpenings(CleanerSecondSteps());
  OpeningPairs openings = kFirstOpenings;
  ApplyFiltered(text, CleanerFirstSteps(), openings);
  for (char* c = NextByte(text, text.data(), '\r'); c; c = NextByte(text, c + 1, '\r')) *c = '\n';
  openings = kSecondOpenings;
  ApplyFiltered(text, CleanerSecondSteps(), openings);

  // (Blank runs and double line ends are looked for by a block search: a
  // search for the pair's first byte stops at every single blank.)
  for (int round = 0; round < 100 && HasBlankRun(text); ++round) ReplaceAll(text, "  ", " ");
  while (HasDoubleLineEnd(text)) ReplaceAll(text, "\n\n", "\n");

  // The kept characters move to the front, in place: each byte is written
  // and the end advances only past a kept one.
  static const std::array<unsigned char, 256> kKept = [] {
    std::array<unsigned char, 256> kept{};
    for (unsigned c = 0; c < 256; ++c) kept[c] = KeptByCleaner(static_cast<unsigned char>(c)) ? 1 : 0;
    return kept;
  }();
  std::size_t keptSize = 0;
  for (const char c : text) {
    text[keptSize] = c;
    keptSize += kKept[static_cast<unsigned char>(c)];
  }
  text.resize(keptSize);

  // Only blanks can be left at the ends: the filter removed every other
  // white-space character.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  text.resize(last + 1);
  text.erase(0, first);

  if (cutTo255 && text.size() > 255) text.resize(255);
  return text;
}

std::string_view DecodeHtmlEntitiesView(std::string_view input, bool cutTo255, std::string& scratch) {
  if (std::string_view cleaned; CleaningOnlyTrims(input, cutTo255, cleaned)) return cleaned;
  scratch = DecodeHtmlEntities(input, cutTo255);
  return scratch;
}

std::string DecodeHtmlEntities(std::string&& input, bool cutTo255) {
  bool blankRun = false;  // anywhere, the ends included
  if (!HasOnlyPlainCharacters(input, &blankRun)) return DecodeHtmlEntities(std::string_view(input), cutTo255);
  // As above, trimmed in place.
  std::size_t first = 0, last = input.size();
  while (first < last && input[first] == ' ') ++first;
  while (last > first && input[last - 1] == ' ') --last;
  if (blankRun && HasBlankRun(std::string_view(input).substr(first, last - first))) return CleanBlanks(input, cutTo255);
  input.resize(last);
  input.erase(0, first);
  if (cutTo255 && input.size() > 255) input.resize(255);
  return std::move(input);
}

std::string DecodeHtmlEntitiesShort(std::string_view input) {
  if (IsShortCleanAlready(input)) return std::string(input);
  return DecodeHtmlEntitiesShort(std::string(input));
}

std::string DecodeHtmlEntitiesShort(std::string&& input) {
  // The Mobile client's request tokens are digests of this result, so the
  // list (with its odd entries such as &#8264; for the euro sign and &#235;
  // for é) must stay exactly as it is.
  static const Steps steps = {
      {U8("é"), "é"},
      {"&auml;", "ä"},
      {"Š", "S"},
      {U8("ä"), "ä"},
      {U8("ü"), "ü"},
      {U8("ö"), "ö"},
      {U8("ß"), "ß"},
      {U8("Ö"), "Ö"},
      {U8("Ä"), "Ä"},
      {U8("Ü"), "Ü"},
      {U8("ë"), "e"},
      {U8("Š"), "S"},
      {"&Auml;", "Ä"},
      {"&ouml;", "ö"},
      {"&Ouml;", "Ö"},
      {"&uuml;", "ü"},
      {"&Uuml;", "Ü"},
      {"&#252;", "ü"},
      {"&#223;", "ß"},
      {"&#220;", "Ü"},
      {"&#8264;", "€"},
      {"&#228;", "ä"},
      {"&#235;", "é"},
      {"&quot;", "\""},
      {"%28", "("},
      {"%29", ")"},
      {"%2A", "*"},
      {"&euml;", "é"},
      {"&#233;", "é"},
      {"é;", "e"},
      {"=&gt;", ">"},
      {"&#248;", "ø"},
      {"&#39;", "'"},
      {"&#229;", "å"},
      {"&#230;", "æ"},
      {"&amp;", "&"},
  };
  static const bool shrinking = Shrinking(steps);
  std::string text(std::move(input));
  if (IsShortCleanAlready(text)) return text;
  if (shrinking) ApplyByMarkup(text, steps);
  else Apply(text, steps);
  return text;
}

std::string RepairCharacterSet(std::string_view input) {
  // The text between two characters taken here goes through
  // DecodeHtmlEntitiesShort as a piece: none of its steps matches a UTF-8
  // character or part of one that is taken, so the pieces give what the
  // whole would. A UTF-8 character that step list turns into one byte (the
  // umlauts, é, ...) is left to it, with the steps that follow on from it.
  std::string out;
  std::size_t pieceStart = 0;
  for (std::size_t i = 0; i < input.size();) {
    if (static_cast<unsigned char>(input[i]) < 0xC2) {  // plain, or no lead byte
      ++i;
      continue;
    }
    unsigned char byte = 0;
    std::size_t length = cp1252::Utf8CharToCp1252(input, i, byte);
    if (length == 0) {
      // A whole character the code page lacks is one "?", never its bytes.
      length = cp1252::Utf8UnmappedCharLength(input, i);
      if (length == 0) {
        ++i;
        continue;
      }
      byte = '?';
    } else if (DecodeHtmlEntitiesShort(input.substr(i, length)).size() == 1) {
      i += length;
      continue;
    }
    if (out.empty()) out.reserve(input.size());
    out += DecodeHtmlEntitiesShort(input.substr(pieceStart, i - pieceStart));
    out += static_cast<char>(byte);
    i += length;
    pieceStart = i;
  }
  if (pieceStart == 0) return DecodeHtmlEntitiesShort(input);
  out += DecodeHtmlEntitiesShort(input.substr(pieceStart));
  return out;
}

std::string EncodeHtmlEntities(std::string_view input) {
  // "&" goes first, so the entities written later are not encoded again.
  static const Steps steps = {
      {"&", "&amp;"},
      {"ä", "&auml;"},
      {"Ä", "&Auml;"},
      {"ö", "&ouml;"},
      {"Ö", "&Ouml;"},
      {"ü", "&uuml;"},
      {"Ü", "&Uuml;"},
      {"\"", "&quot;"},
      {"é", "&eacute;"},
      {"ë", "&euml;"},
      {"€", "&euro;"},
      {"ß", "&szlig;"},
      // Markup characters of a dealer's or seller's text must not open a tag
      // or end an attribute in the page.
      {"<", "&lt;"},
      {">", "&gt;"},
      {"'", "&#39;"},
  };
  std::string text(input);
  Apply(text, steps);
  return text;
}

std::string UrlEncodeText(std::string_view input) {
  // "%" goes first so that the escapes written later stay as they are; the
  // other query characters go last, after " & " has had its own form. The
  // lower-case "9f" of ß is what the marketplaces have always received.
  static const Steps steps = {
      {"%", "%25"},
      {U8("é"), "%C3%A9"},
      {" & ", "%20%26%20"},
      {" ", "%20"},
      {"+", "%2B"},
      {"è", "%C3%A8"},
      {"é", "%C3%A9"},
      {"Ä", "%C3%84"},
      {"Ö", "%C3%96"},
      {"Ü", "%C3%9C"},
      {"ä", "%C3%A4"},
      {"ö", "%C3%B6"},
      {"ü", "%C3%BC"},
      {"ß", "%C3%9f"},
      {U8("ä"), "%C3%A4"},
      {U8("ö"), "%C3%B6"},
      {"&", "%26"},
      {"=", "%3D"},
      {"#", "%23"},
      {"?", "%3F"},
  };
  // Every step's pattern opens with one of these ASCII bytes or with a byte
  // above 127: a text without any of them (most criteria: digits and plain
  // words) comes out as it went in.
  const bool plain = std::none_of(input.begin(), input.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 || c == '%' || c == ' ' || c == '+' || c == '&' || c == '=' ||
           c == '#' || c == '?';
  });
  std::string text(input);
  if (!plain) Apply(text, steps);
  return text;
}

namespace {


// The two bytes after each "<" of a text (when there are too many different
// ones to keep, it holds every pair), and whether it holds an "&".
class TagStarts {
 public:
  explicit TagStarts(const std::string& text) {
    const char* const p = text.data();
    const std::size_t size = text.size();
    const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&');
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      unsigned tags = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, amp))) amp_ = true;
      for (; tags; tags &= tags - 1) Add(text, i + static_cast<unsigned>(__builtin_ctz(tags)));
    }
    for (; i < size; ++i) {
      if (p[i] == '&') amp_ = true;
      if (p[i] == '<') Add(text, i);
    }
  }
  bool Holds(char a, char b) const {
    if (all_) return true;
    const unsigned wanted = Pair(a, b);
    for (std::size_t i = 0; i < count_; ++i)
      if (pairs_[i] == wanted) return true;
    return false;
  }
  bool HasAmpersand() const { return amp_; }

 private:
  void Add(const std::string& text, std::size_t at) {
    if (all_) return;
    const char a = at + 1 < text.size() ? text[at + 1] : '\0';
    const char b = at + 2 < text.size() ? text[at + 2] : '\0';
    if (Holds(a, b)) return;
    if (count_ == kMax) {
      all_ = true;
      return;
    }
    pairs_[count_++] = Pair(a, b);
  }
  static unsigned Pair(char a, char b) {
    return static_cast<unsigned>(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b);
  }
  static constexpr std::size_t kMax = 16;
  std::array<unsigned, kMax> pairs_{};
  std::size_t count_ = 0;
  bool all_ = false;
  bool amp_ = false;
};

// The steps of StripHtmlTags, in their order.
const Steps& StripSteps() {
  static const Steps steps = {
      {"<br />", ""},   {"<br/>", ""},  {"<b>", ""},      {"</b>", ""},       {"<li>", ""},
      {"</li>", ""},    {"<span>", ""}, {"</span>", ""},  {"<ul>", ""},       {"</ul>", ""},
      {"&nbsp;", " "},  {"<strong>", ""}, {"</strong>", ""},
  };
  return steps;
}

// memmove(to, from, n) for to before from, inline for the short pieces
// between tags: whole blocks front to back (a block is read before it is
// written over), the last block, read first, ending exactly at n.
void MoveDown(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16));
    for (std::size_t i = 0; i + 16 < n; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), last);
  } else if (n >= 8) {
    std::uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// The size of the tag of the tag steps that begins at p ("<"), `left` bytes
// before the text's end; 0 for none.
std::size_t TagAt(const char* p, std::size_t left) {
  const auto is = [&](std::string_view tag) { return left >= tag.size() && std::memcmp(p, tag.data(), tag.size()) == 0; };
  const auto first = [&](std::initializer_list<std::string_view> tags) -> std::size_t {
    for (std::string_view tag : tags)
      if (is(tag)) return tag.size();
    return 0;
  };
  switch (left > 1 ? p[1] : '\0') {
    case 'b': return first({"<br />", "<br/>", "<b>"});
    case 'l': return first({"<li>"});
    case 's': return first({"<span>", "<strong>"});
    case 'u': return first({"<ul>"});
    case '/': return first({"</b>", "</li>", "</span>", "</ul>", "</strong>"});
    default: return 0;
  }
}

// The tag steps in one pass over the "<" of a text without "&" (so the
// "&nbsp;" step changes nothing). Every tag holds one "<", at its start, and
// no two tags begin alike, so each "<" begins the tag of one step at most;
// the steps one after the other remove exactly these tags, unless a removal
// moves new bytes behind a "<" that stays, where a later step could find a
// joined tag. Then it changes nothing and is false.
bool StripTagsInOnePass(std::string& text) {
  struct Cut {
    std::size_t at, size;
  };
  std::array<Cut, 64> cuts;
  std::size_t count = 0;
  std::size_t kept = std::string::npos;  // the last "<" that stays
  const char* const p = text.data();
  const std::size_t size = text.size();
  const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&');
  // False when a tag at `at` cannot be taken in this pass.
  const auto atTag = [&](std::size_t at) {
    const std::size_t tag = TagAt(p + at, size - at);
    if (!tag) {
      kept = at;
      return true;
    }
    // The longest tag is nine bytes: a "<" that stays this close before a
    // removal may be joined to a tag.
    if ((kept != std::string::npos && at - kept < 9) || count == cuts.size()) return false;
    cuts[count++] = Cut{at, tag};
    return true;
  };
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, amp))) return false;
    for (unsigned tags = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt))); tags; tags &= tags - 1)
      if (!atTag(i + static_cast<unsigned>(__builtin_ctz(tags)))) return false;
  }
  for (; i < size; ++i) {
    if (p[i] == '&') return false;
    if (p[i] == '<' && !atTag(i)) return false;
  }
  if (count == 0) return true;
  char* const base = text.data();
  std::size_t out = cuts[0].at;
  for (std::size_t c = 0; c < count; ++c) {
    const std::size_t from = cuts[c].at + cuts[c].size;
    const std::size_t to = c + 1 < count ? cuts[c + 1].at : size;
    MoveDown(base + out, base + from, to - from);
    out += to - from;
  }
  text.resize(out);
  return true;
}

}  // namespace

std::string StripHtmlTags(std::string_view input) { return StripHtmlTags(std::string(input)); }

std::string StripHtmlTags(std::string&& input) {
  std::string text(std::move(input));
  if (StripTagsInOnePass(text)) return text;
  // A step can only match where its first two bytes stand: the pairs the
  // text holds after each "<" decide which of the tag steps can change it
  // (learnt again after every change, which may join a new pair). Removing
  // tags never makes an "&", so "&nbsp;" needs one in the text from the start.
  TagStarts starts(text);
  for (const Step& step : StripSteps()) {
    if (step.from[0] == '<' ? !starts.Holds(step.from[1], step.from[2]) : !starts.HasAmpersand()) continue;
    if (ShrinkAll(text, step.from, step.to)) starts = TagStarts(text);  // every step shortens what it replaces
  }
  return text;
}

std::string Md5Hex(std::string_view bytes) {
  // Fetched once: looking the digest up on every call costs more than the digest.
  static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  // One context per thread, used again: making and freeing one per digest
  // costs about as much as a short digest.
  struct Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
  };
  thread_local Context context;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const EVP_MD* type = md5 ? md5 : EVP_md5();
  if (!context.ctx || EVP_DigestInit_ex(context.ctx, type, nullptr) != 1 ||
      EVP_DigestUpdate(context.ctx, bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.ctx, digest, &length) != 1) {
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, type, nullptr) != 1) return {};
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out(length * 2, '0');
  for (unsigned int i = 0; i < length; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0x0F];
  }
  return out;
}
