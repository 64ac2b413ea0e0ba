#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp1252, LiteralsAreWindows1252Bytes) {
  // The sources are UTF-8 and are compiled to Windows-1252.
  std::string s = "über €";
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xFC);
  EXPECT_EQ(static_cast<unsigned char>(s[5]), 0x80);
}

TEST(Cp1252, CaseRulesFollowTheCodePage) {
  struct Case { const char* lower; const char* upper; };
  const Case cases[] = {
      {"äöü", "ÄÖÜ"}, {"straße", "STRAßE"}, {"éàç", "ÉÀÇ"}, {"šœžÿ", "ŠŒŽŸ"},
      {"12,5 €", "12,5 €"}, {"÷", "÷"}, {"abc xyz", "ABC XYZ"}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252::Upper(c.lower), c.upper) << c.lower;
    EXPECT_EQ(cp1252::Lower(c.upper), std::string(c.lower)) << c.upper;
  }
  // ß has no capital in the code page and stays as it is both ways.
  EXPECT_EQ(cp1252::ToUpper('ß'), 'ß');
  EXPECT_EQ(cp1252::ToLower('×'), '×');
}

// Every byte of the code page through the whole-text forms: the capitals
// A-Z, Š Œ Ž Ÿ and À to Þ (× excepted) pair with their small letters, every
// other byte stays.
TEST(Cp1252, WholeCodePageLowersAndRaises) {
  std::string all, lower, upper;
  for (unsigned c = 0; c < 256; ++c) {
    all += static_cast<char>(c);
    unsigned l = c, u = c;
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) l = c + 32;
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) u = c - 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E) l = c + 0x10;
    if (c == 0x9A || c == 0x9C || c == 0x9E) u = c - 0x10;
    if (c == 0x9F) l = 0xFF;
    if (c == 0xFF) u = 0x9F;
    lower += static_cast<char>(l);
    upper += static_cast<char>(u);
  }
  EXPECT_EQ(cp1252::Lower(all), lower);
  EXPECT_EQ(cp1252::Upper(all), upper);
  EXPECT_EQ(cp1252::Lower(all + all), lower + lower);
  EXPECT_EQ(cp1252::Lower(""), "");
}

TEST(Cp1252, CharacterClasses) {
  EXPECT_TRUE(cp1252::IsAlpha('ä'));
  EXPECT_TRUE(cp1252::IsAlpha('ß'));
  EXPECT_TRUE(cp1252::IsAlpha('Ü'));
  EXPECT_FALSE(cp1252::IsAlpha('€'));
  EXPECT_FALSE(cp1252::IsAlpha('7'));
  EXPECT_FALSE(cp1252::IsDigit('²'));
  EXPECT_TRUE(cp1252::IsSpace('\r'));
  EXPECT_FALSE(cp1252::IsSpace('\xA0'));
}

TEST(Cp1252, CompareNoCase) {
  EXPECT_EQ(cp1252::CompareNoCase("Äpfel", "äPFEL"), 0);
  EXPECT_LT(cp1252::CompareNoCase("abc", "abd"), 0);
  EXPECT_GT(cp1252::CompareNoCase("abcd", "ABC"), 0);
  EXPECT_TRUE(cp1252::EqualsNoCase("MÜNCHEN", "münchen"));
  EXPECT_FALSE(cp1252::EqualsNoCase("München", "Munchen"));
}

TEST(Cp1252, Utf8RoundTrip) {
  std::string text = "Fahrzeugsuche über 7,5t – 12.500 € „Zitat“ ß";
  std::string utf8 = cp1252::Cp1252ToUtf8(text);
  EXPECT_EQ(utf8, std::string(reinterpret_cast<const char*>(u8"Fahrzeugsuche über 7,5t – 12.500 € „Zitat“ ß")));
  EXPECT_EQ(cp1252::Utf8ToCp1252(utf8), text);
  // Characters the code page lacks, and broken sequences, become '?'.
  EXPECT_EQ(cp1252::Utf8ToCp1252(reinterpret_cast<const char*>(u8"a\u4e2db")), "a?b");
  EXPECT_EQ(cp1252::Utf8ToCp1252(std::string("a\xC3", 2)), "a?");
  EXPECT_EQ(cp1252::Utf8ToCp1252(std::string("a\xFFz", 3)), "a?z");
}

// Outside text: a whole UTF-8 character the code page lacks is one '?';
// characters it has, the C1 controls, broken sequences and Windows-1252
// bytes stay as they are.
TEST(Cp1252, UnmappedUtf8CharactersBecomeOneQuestionMark) {
  const struct {
    std::string text;
    std::string expected;
  } rows[] = {
      {"Golf \xF0\x9F\x98\x80 TDI", "Golf ? TDI"},           // emoji, four bytes
      {"\xC5\x81" "ada", "?ada"},                           // L with stroke, two bytes
      {"\xE4\xB8\xAD\xE6\x96\x87", "??"},                   // two CJK characters, three bytes each
      {"\xC4\x80", "?"},                                    // U+0100, the first without a form
      {"\xC5\xA0koda \xE2\x82\xAC \xE2\x80\x93", "\xC5\xA0koda \xE2\x82\xAC \xE2\x80\x93"},  // S caron, euro, dash
      {"\xC3\xA4\xC3\xBF", "\xC3\xA4\xC3\xBF"},             // below U+0100: as it stands
      {"\xC2\x85", "\xC2\x85"},                             // a C1 control
      {"\xF0\x9F\x98", "\xF0\x9F\x98"},                     // cut short
      {"\xED\xA0\x80", "\xED\xA0\x80"},                     // a surrogate
      {"\xE0\x80\x93", "\xE0\x80\x93"},                     // overlong
      {"M\xFC" "nchen \x80", "M\xFC" "nchen \x80"},         // Windows-1252 text
      {"", ""},
  };
  for (const auto& row : rows) {
    std::string text = row.text;
    cp1252::ReplaceUnmappedUtf8(text);
    EXPECT_EQ(text, row.expected) << row.text;
  }
  EXPECT_EQ(cp1252::Utf8UnmappedCharLength("a\xF0\x9F\x98\x80", 1), 4u);
  EXPECT_EQ(cp1252::Utf8UnmappedCharLength("a\xF0\x9F\x98\x80", 0), 0u);
  EXPECT_EQ(cp1252::Utf8UnmappedCharLength("\xC5\xA0", 0), 0u);
}
