/*
 * Classifies, folds and compares Windows-1252 bytes and converts text between that code page and
 * UTF-8. ToUpper and ToLower hold the case rules: the whole-text functions use tables filled from
 * them, and comparisons fold with ToLower. UTF-8 is decoded in two ways. Utf8ToCp1252 is lenient
 * and writes '?' for what it cannot convert, while the exact and single-character functions share
 * a strict decoder that rejects overlong forms and surrogates.
 */
#include "platform/Cp1252.h"

namespace cp1252 {
namespace {

// Code points of 0x80..0x9F; undefined positions keep their C1 value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Where char is signed, 'ä' (0xE4) is -28; without this cast the range tests and table lookups
// would go wrong.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

}  // namespace

bool IsUpper(char ch) {
  unsigned char c = U(ch);
  if (c >= 'A' && c <= 'Z') return true;
  if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F) return true;  // Š Œ Ž Ÿ
  // 0xD7 is the multiplication sign, which sits among the capitals; 0xF7, the division sign, is
  // its counterpart among the small letters.
  return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}

bool IsLower(char ch) {
  unsigned char c = U(ch);
  if (c >= 'a' && c <= 'z') return true;
  // 0x83, 0xAA, 0xB5 and 0xBA count as lower case although ToUpper leaves them unchanged, as it
  // does ß. IsLower therefore does not promise that a capital exists.
  if (c == 0x9A || c == 0x9C || c == 0x9E || c == 0x83 || c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  return c >= 0xDF && c != 0xF7;  // ß and à..ÿ
}

char ToUpper(char ch) {
  unsigned char c = U(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    // ÿ has its capital at 0x9F, outside the regular distance of 32: subtracting would give 0xDF,
    // which is ß. That is why the range below stops at 0xFE.
    case 0xFF: return static_cast<char>(0x9F);
    default: break;
  }
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  return ch;
}

char ToLower(char ch) {
  unsigned char c = U(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  switch (c) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: break;
  }
  // The range ends before ß (0xDF), which adding 32 would turn into ÿ.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  return ch;
}

bool IsAlpha(char c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Upper(std::string_view s) {
  std::string r(s);
  MakeUpper(r);
  return r;
}
std::string Lower(std::string_view s) {
  std::string r(s);
  MakeLower(r);
  return r;
}
namespace {
// ToUpper and ToLower of every byte, so a whole text is mapped by lookups.
struct CaseTables {
  CaseTables() {
    for (unsigned c = 0; c < 256; ++c) {
      upper[c] = ToUpper(static_cast<char>(c));
      lower[c] = ToLower(static_cast<char>(c));
    }
  }
  char upper[256];
  char lower[256];
};
const CaseTables& Cases() {
  // Built once on first use; the language makes this initialization thread-safe.
  static const CaseTables tables;
  return tables;
}
}  // namespace

void MakeUpper(std::string& s) {
  const char* const upper = Cases().upper;
  for (char& c : s) c = upper[U(c)];
}
void MakeLower(std::string& s) {
  const char* const lower = Cases().lower;
  for (char& c : s) c = lower[U(c)];
}

// Orders by folded byte value, not by dictionary rules: "Z" comes before "ä" because 0x7A is less
// than 0xE4. When one text is the start of the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = U(ToLower(a[i])), y = U(ToLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Comparing the sizes first spares the scan for texts that cannot be equal.
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

char32_t ToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return c;
}

bool FromUnicode(char32_t u, unsigned char& out) {
  // In these two ranges the code point and the byte are the same number. Everything else is
  // searched in kHigh: U+20AC is at index 0 and gives 0x80, while U+0080 is not in the table and
  // fails.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    out = static_cast<unsigned char>(u);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    // Three bytes suffice below 0x10000: U+20AC becomes E2 82 AC. Larger values do not fit this
    // form, so callers must not pass them.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string r;
  // Leaves room for one byte in eight to need a second one; the string grows by itself if there
  // are more.
  r.reserve(text.size() + text.size() / 8);
  for (char ch : text) AppendUtf8(r, ToUnicode(U(ch)));
  return r;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // A run of ASCII bytes stays as it is, in one piece.
    size_t ascii = i;
    while (ascii < s.size() && U(s[ascii]) < 0x80) ++ascii;
    if (ascii > i) {
      r.append(s.data() + i, ascii - i);
      i = ascii;
      if (i == s.size()) break;
    }
    unsigned char c = U(s[i]);
    char32_t u;
    size_t len;
    if (c < 0x80) { u = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { u = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { u = c & 0x07; len = 4; }
    else { r += '?'; ++i; continue; }
    if (i + len > s.size()) { r += '?'; break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = U(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      u = (u << 6) | (cc & 0x3F);
    }
    // Only the lead byte is given up, so the bytes after it are read afresh: E4 followed by "bc"
    // gives "?bc".
    if (!ok) { r += '?'; ++i; continue; }
    unsigned char out;
    // A whole character without a byte in the code page gives a single '?', however many bytes it
    // had.
    r += FromUnicode(u, out) ? static_cast<char>(out) : '?';
    i += len;
  }
  return r;
}

namespace {

enum class Utf8Char { kValid, kInvalid };

// The code point of the UTF-8 sequence at s[i] and its length; kInvalid for
// a byte that opens none, a cut or broken sequence, an overlong form, a
// surrogate or a value past U+10FFFF.
Utf8Char DecodeUtf8At(std::string_view s, size_t i, char32_t& u, size_t& len) {
  const unsigned char c = U(s[i]);
  char32_t least;  // the smallest code point of this length (no overlong forms)
  if ((c & 0xE0) == 0xC0) { u = c & 0x1F; len = 2; least = 0x80; }
  else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; len = 3; least = 0x800; }
  else if ((c & 0xF8) == 0xF0) { u = c & 0x07; len = 4; least = 0x10000; }
  else return Utf8Char::kInvalid;
  // Checked before the loop, so s[i + k] stays inside the text.
  if (i + len > s.size()) return Utf8Char::kInvalid;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char cc = U(s[i + k]);
    if ((cc & 0xC0) != 0x80) return Utf8Char::kInvalid;
    u = (u << 6) | (cc & 0x3F);
  }
  // The lower bound catches overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and so is
  // rejected.
  if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return Utf8Char::kInvalid;
  return Utf8Char::kValid;
}

// The C1 controls are no characters of a text: FromUnicode keeps them for
// the five bytes Windows leaves undefined, which a UTF-8 text never means.
bool TextCharToCp1252(char32_t u, unsigned char& out) { return u >= 0xA0 && FromUnicode(u, out); }

}  // namespace

// Stops at the first character it cannot convert, leaving the part before it in r. s must not
// point into r, which is cleared first.
ExactConversion Utf8ToCp1252Exact(std::string_view s, std::string& r, char32_t* unmapped) {
  r.clear();
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = U(s[i]);
    if (c < 0x80) {
      r += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t u;
    size_t len;
    if (DecodeUtf8At(s, i, u, len) != Utf8Char::kValid) return ExactConversion::kInvalid;
    unsigned char out;
    // C1 controls count as unmapped here: C2 81 yields kUnmapped with U+0081, whereas Utf8ToCp1252
    // turns it into the byte 0x81.
    if (!TextCharToCp1252(u, out)) {
      if (unmapped) *unmapped = u;
      return ExactConversion::kUnmapped;
    }
    r += static_cast<char>(out);
    i += len;
  }
  return ExactConversion::kConverted;
}

// A caller walking through mixed text can take 0 as "treat this byte by itself" and any other
// result as the number of bytes to skip.
std::size_t Utf8CharToCp1252(std::string_view text, std::size_t at, unsigned char& out) {
  if (at >= text.size() || U(text[at]) < 0x80) return 0;
  char32_t u;
  size_t len;
  unsigned char byte;
  if (DecodeUtf8At(text, at, u, len) != Utf8Char::kValid || !TextCharToCp1252(u, byte)) return 0;
  out = byte;
  return len;
}

std::size_t Utf8UnmappedCharLength(std::string_view text, std::size_t at) {
  if (at >= text.size() || U(text[at]) < 0xC4) return 0;  // U+0100 needs the lead byte C4 or above
  char32_t u;
  size_t len;
  unsigned char byte;
  // The lead byte test alone is not enough: the euro sign starts with E2 but has a byte in the
  // code page, so it gives 0 here.
  if (DecodeUtf8At(text, at, u, len) != Utf8Char::kValid || FromUnicode(u, byte)) return 0;
  return len;
}

// Works in place: "aŁb" (61 C5 81 62) becomes "a?b" and shrinks to 3 bytes. The loop before the
// write index is set skips the part that cannot change.
void ReplaceUnmappedUtf8(std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && U(text[i]) < 0xC4) ++i;
  std::size_t out = i;
  while (i < text.size()) {
    if (const std::size_t len = Utf8UnmappedCharLength(text, i)) {
      // One byte replaces at least two, so out never passes i and no unread byte is overwritten.
      text[out++] = '?';
      i += len;
    } else {
      text[out++] = text[i++];
    }
  }
  // Cuts off the leftover tail; without a replacement, out equals the old size and nothing
  // changes.
  text.resize(out);
}

}  // namespace cp1252
