#include "feeds/FeedText.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/Codec.h"
#include "platform/Cp1252.h"

namespace {

// The bytes the cleaner neither replaces nor drops: printable ASCII without
// the characters that open its replacements ("%", "&", "'", "<", ">", "\\")
// and the letters it keeps above 127.
constexpr std::array<bool, 256> kKept = [] {
  std::array<bool, 256> kept{};
  for (int c = 32; c <= 126; ++c) kept[c] = true;
  for (unsigned char c : {'%', '&', '\'', '<', '>', '\\'}) kept[c] = false;
  for (int c : {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0x80}) kept[c] = true;
  return kept;
}();

// The bytes as the quick readings of a text see them: refused by
// IsPlainAscii, kept by the cleaner (kKept), a blank.
constexpr unsigned char kNotPlainAscii = 1, kKeptByte = 2, kBlank = 4;
constexpr std::array<unsigned char, 256> kByteClass = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[c] = (c < 32 || c > 126 ? kNotPlainAscii : 0) | (kKept[c] ? kKeptByte : 0);
  for (unsigned char c : {'%', '&', '\'', '<', '>', '\\'}) classes[c] |= kNotPlainAscii;
  classes[' '] |= kBlank;
  return classes;
}();

bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The bytes as ShapeOf sees them: neither kept by the cleaner nor "&", "&",
// a kept byte above 127, a blank.
constexpr unsigned char kShapeNotKept = 1, kShapeAmp = 2, kShapeHigh = 4, kShapeBlank = 8;
constexpr std::array<unsigned char, 256> kShapeClass = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[c] = kKept[c] ? (c > 127 ? kShapeHigh : 0) : kShapeNotKept;
  classes['&'] = kShapeAmp;
  classes[' '] |= kShapeBlank;
  return classes;
}();

// Whether the cleaner changes nothing in `text` but its blanks; `blankRun`
// tells whether two blanks stand together somewhere.
bool OnlyBlanksChange(std::string_view text, bool& blankRun) {
  if (feed_text::ShapeOf(text, blankRun) != feed_text::TextShape::kOther) return true;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  unsigned char run = 0, before = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char k = kByteClass[p[i]];
    run |= static_cast<unsigned char>(k & before);
    before = k;
    if (k & kKeptByte) continue;
    // Every entity of the cleaner is "&#" or "&" and a letter.
    if (p[i] == '&' && (i + 1 == n || (p[i + 1] != '#' && !IsAsciiLetter(p[i + 1])))) continue;
    return false;
  }
  blankRun = (run & kBlank) != 0;
  return true;
}

}  // namespace

namespace feed_text {

std::string Upper(std::string_view text) { return cp1252::Upper(text); }
std::string Lower(std::string_view text) { return cp1252::Lower(text); }

std::string NoBlanks(std::string_view text) {
  // Every byte written, the place moved on past all but blanks.
  std::string out(text.size(), '\0');
  char* o = out.data();
  for (const char c : text) {
    *o = c;
    o += c != ' ';
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string UpperNoBlanks(std::string_view text) {
  std::string out = NoBlanks(text);
  cp1252::MakeUpper(out);
  return out;
}

std::string LowerNoBlanks(std::string_view text) {
  std::string out = NoBlanks(text);
  cp1252::MakeLower(out);
  return out;
}
std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

// White space as record_convert::Trim takes it.
std::string_view TrimmedView(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && cp1252::IsSpace(text[b])) ++b;
  while (e > b && cp1252::IsSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string Without(std::string text, std::string_view what) {
  if (what.empty()) return text;
  std::size_t found = text.find(what);
  if (found == std::string::npos) return text;
  // Written over the text behind the reading position, which is searched
  // as it was.
  std::size_t written = found, read = found;
  while (found != std::string::npos) {
    std::memmove(text.data() + written, text.data() + read, found - read);
    written += found - read;
    read = found + what.size();
    found = text.find(what, read);
  }
  const std::size_t rest = text.size() - read;
  std::memmove(text.data() + written, text.data() + read, rest);
  text.resize(written + rest);
  return text;
}

}  // namespace feed_text

namespace feed_text {

bool IsPlainAscii(std::string_view text, bool& blankRun) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (n < 64) {
    // Most texts are short: a table is quicker than the wide loops' set-up.
    unsigned char seen = 0, run = 0, before = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char k = kByteClass[p[i]];
      seen |= k;
      run |= static_cast<unsigned char>(k & before);
      before = k;
    }
    if (seen & kNotPlainAscii) return false;
    blankRun = (run & kBlank) != 0;
    return true;
  }
  // Loops without branches the compiler can widen (one test per statement:
  // joined, it turns them into a bit test it cannot widen).
  unsigned char odd = 0, run = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    odd |= static_cast<unsigned char>(c - 0x20) > 0x5E;  // control characters, 127 and above
    odd |= static_cast<unsigned char>(c - 0x25) < 3;     // "%", "&", "'"
    odd |= static_cast<unsigned char>(c | 2) == '>';     // "<", ">"
    odd |= c == '\\';
  }
  if (odd) return false;
  for (std::size_t i = 0; i + 1 < n; ++i) run |= static_cast<unsigned char>((p[i] == ' ') & (p[i + 1] == ' '));
  blankRun = run != 0;
  return true;
}

std::string CleanedPlainText(std::string_view text, bool blankRun, bool cutTo255) {
  std::string out;
  CleanPlainTextInto(out, text, blankRun, cutTo255);
  return out;
}

void CleanPlainTextInto(std::string& out, std::string_view text, bool blankRun, bool cutTo255) {
  std::size_t first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  text = text.substr(first, last - first);
  if (!blankRun) {
    out.assign(text.substr(0, cutTo255 ? 255 : text.size()));
    return;
  }
  // Each run of blanks becomes one blank.
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' || text[i - 1] != ' ') out += text[i];
  if (cutTo255 && out.size() > 255) out.resize(255);
}

}  // namespace feed_text

namespace {

using feed_text::TextShape;

// The end of ShapeOf, once the bytes are read: `notKept`, `amp`, `high` and
// `run` tell whether any byte was of that kind (a blank run for `run`).
TextShape ShapeOfClasses(std::string_view text, bool notKept, bool amp, bool high, bool run, bool& blankRun) {
  if (notKept) return TextShape::kOther;
  if (amp) {
    // Every "&" at the end or before a byte that opens no reference
    // (neither "#", "_" nor a letter).
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t at = text.find('&'); at != std::string_view::npos && at + 1 < n; at = text.find('&', at + 1)) {
      const unsigned char next = p[at + 1];
      if (next == '#' || next == '_' || IsAsciiLetter(next)) return TextShape::kOther;
    }
  }
  blankRun = run;
  return amp || high ? TextShape::kKept : TextShape::kPlain;
}

// ShapeOf of a text of 64 bytes or more, apart from the short ones so that
// those pay for no more than their own loop.
[[gnu::noinline]] TextShape ShapeOfLong(std::string_view text, bool& blankRun) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // Long texts are mostly plain ASCII: blocks of 32 bytes are checked for
  // any other byte in a loop the compiler can widen (one test per
  // statement, as in IsPlainAscii), and only blocks with one are read by
  // the table. Blanks stand anywhere: their runs are looked for at the end.
  unsigned char seen = 0, run = 0;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    unsigned char odd = 0;
    for (std::size_t k = 0; k < 32; ++k) {
      const unsigned char c = p[i + k];
      odd |= static_cast<unsigned char>(c - 0x20) > 0x5E;  // control characters, 127 and above
      odd |= static_cast<unsigned char>(c - 0x25) < 3;     // "%", "&", "'"
      odd |= static_cast<unsigned char>(c | 2) == '>';     // "<", ">"
      odd |= c == '\\';
    }
    if (odd)
      for (std::size_t k = 0; k < 32; ++k) seen |= kShapeClass[p[i + k]];
  }
  for (; i < n; ++i) seen |= kShapeClass[p[i]];
  const bool notKept = seen & kShapeNotKept;
  if (!notKept)
    for (std::size_t k = 0; k + 1 < n; ++k) run |= static_cast<unsigned char>((p[k] == ' ') & (p[k + 1] == ' '));
  return ShapeOfClasses(text, notKept, seen & kShapeAmp, seen & kShapeHigh, run != 0, blankRun);
}

}  // namespace

namespace feed_text {

TextShape ShapeOf(std::string_view text, bool& blankRun) {
  const std::size_t n = text.size();
  if (n >= 64) return ShapeOfLong(text, blankRun);
  // The classes of the bytes joined; where a blank is among them, a second
  // look for two together (most short texts have none or a few).
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  // Four bytes a step, and out at the first byte the cleaner does not keep
  // (the text is kOther then): a loop the compiler leaves as it is, where a
  // widened one would gather the table's bytes one by one.
  unsigned char seen = 0, run = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    seen |= static_cast<unsigned char>(kShapeClass[p[i]] | kShapeClass[p[i + 1]] | kShapeClass[p[i + 2]] |
                                       kShapeClass[p[i + 3]]);
    if (seen & kShapeNotKept) break;
  }
  for (; i < n; ++i) {
    seen |= kShapeClass[p[i]];
    if (seen & kShapeNotKept) break;
  }
  const bool notKept = seen & kShapeNotKept;
  if ((seen & kShapeBlank) && !notKept)
    for (std::size_t i = 0; i + 1 < n; ++i) run |= static_cast<unsigned char>((p[i] == ' ') & (p[i + 1] == ' '));
  if (!(seen & (kShapeNotKept | kShapeAmp | kShapeHigh))) {
    blankRun = run != 0;
    return TextShape::kPlain;
  }
  return ShapeOfClasses(text, notKept, seen & kShapeAmp, seen & kShapeHigh, run != 0, blankRun);
}

std::string CleanedText(std::string_view text, bool cutTo255) {
  bool blankRun = false;
  if (!OnlyBlanksChange(text, blankRun)) return DecodeHtmlEntities(text, cutTo255);
  return CleanedPlainText(text, blankRun, cutTo255);
}

bool ContainsAsciiNoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  // ASCII capitals to small letters, without a branch.
  const auto fold = [](unsigned char c) {
    return static_cast<unsigned char>(c + ((static_cast<unsigned char>(c - 'A') < 26) << 5));
  };
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* q = reinterpret_cast<const unsigned char*>(part.data());
  const std::size_t lastAt = part.size() - 1;
  const unsigned char first = fold(q[0]), last = fold(q[lastAt]);
  const std::size_t starts = text.size() - part.size() + 1;  // the places `part` can start at
  std::size_t at = 0;
  while (at < starts) {
    // Blocks of places where neither the first nor the last letter fits
    // are passed over in a loop the compiler can widen.
    for (; at + 32 <= starts; at += 32) {
      unsigned char any = 0;
      for (std::size_t k = 0; k < 32; ++k)
        any |= static_cast<unsigned char>((fold(p[at + k]) == first) & (fold(p[at + k + lastAt]) == last));
      if (any) break;
    }
    for (const std::size_t blockEnd = std::min(starts, at + 32); at < blockEnd; ++at) {
      if (fold(p[at]) != first) continue;
      std::size_t k = 1;
      while (k < part.size() && fold(p[at + k]) == fold(q[k])) ++k;
      if (k == part.size()) return true;
    }
  }
  return false;
}

}  // namespace feed_text
