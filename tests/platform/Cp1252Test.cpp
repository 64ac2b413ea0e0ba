#include "platform/Cp1252.h"

#include <gtest/gtest.h>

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
