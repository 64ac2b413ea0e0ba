#pragma once
// Character classes and case rules of the Windows-1252 code page.
// Texts inside the program are Windows-1252 bytes; these rules never depend on
// the C locale.
#include <cstddef>
#include <string>
#include <string_view>

namespace cp1252 {

char ToUpper(char c);
char ToLower(char c);
bool IsAlpha(char c);   // letters including umlauts and accented letters
bool IsDigit(char c);   // '0'..'9' only
bool IsAlnum(char c);
bool IsSpace(char c);   // blank, tab, CR, LF, VT, FF
bool IsUpper(char c);
bool IsLower(char c);

std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
void MakeUpper(std::string& s);
void MakeLower(std::string& s);
// Case-insensitive comparison under the Windows-1252 case rules (<0, 0, >0).
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Unicode code point of one Windows-1252 byte (undefined bytes map to U+FFFD? no:
// to the C1 control with the same value, as Windows does for 0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t ToUnicode(unsigned char c);
// Windows-1252 byte for a code point; false when the code page has none.
bool FromUnicode(char32_t u, unsigned char& out);

// UTF-8 <-> Windows-1252. Characters the code page lacks become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view text);
// Appends one character of the Basic Multilingual Plane (u < 0x10000) as
// UTF-8.
void AppendUtf8(std::string& out, char32_t u);

// UTF-8 -> Windows-1252 without loss: kConverted with the whole text in
// `out`; kInvalid when the bytes are no valid UTF-8 (overlong forms and
// surrogates included); kUnmapped when a character has no Windows-1252 byte
// (*unmapped names it). `out` is only complete after kConverted.
enum class ExactConversion { kConverted, kInvalid, kUnmapped };
ExactConversion Utf8ToCp1252Exact(std::string_view utf8, std::string& out, char32_t* unmapped = nullptr);

// One UTF-8 character inside a text of mixed bytes: the length of the
// sequence that starts at text[at] when it is whole and valid (as
// Utf8ToCp1252Exact takes it) and names a character the code page has
// (U+00A0 and above, or one of the letters and signs of 0x80..0x9F); its
// byte in `out`. 0 for anything else (a plain byte, a broken or overlong
// sequence, a character the code page lacks), `out` then untouched.
std::size_t Utf8CharToCp1252(std::string_view text, std::size_t at, unsigned char& out);

// A character of outside text that the code page lacks (an emoji, "Ł"):
// the length of the whole, valid UTF-8 sequence at text[at] when it names
// such a character above U+00FF; 0 for anything else (plain bytes, broken
// sequences, characters the code page has, the C1 controls).
std::size_t Utf8UnmappedCharLength(std::string_view text, std::size_t at);
// Every such character of the text becomes one '?' (never its bytes read one
// by one); every other byte stays as it is.
void ReplaceUnmappedUtf8(std::string& text);

}  // namespace cp1252
