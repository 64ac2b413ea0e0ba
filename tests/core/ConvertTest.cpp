/*
 * Checks the conversions between texts and numbers, prices, flags and colours, including what each
 * reader gives back for blank, malformed or oversized input. Most tests run a table of literal
 * rows through one or more functions and print the input of a failing row, so the other rows are
 * still checked. The net price is treated differently: besides rows with known results, a large
 * generated set is passed to both WholeQuotientText and WholeQuotientTextInFloatingPoint, and the
 * two must agree. The tests share no state beyond two row types and can run in any order.
 */
#include "core/Convert.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include <climits>
#include <string>
#include <vector>

namespace {

struct TextCase {
  std::string in;
  std::string out;
};

// The expected values stay within 32 bits, so the rows hold whether long has 32 or 64 bits.
struct LongCase {
  std::string in;
  long out;
};

TEST(Convert, IntToTextForms) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-5), "-5");
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  EXPECT_EQ(IntToText(9999999), "9999999");
  EXPECT_EQ(NonNegativeIntToText(-1), "");
  EXPECT_EQ(NonNegativeIntToText(0), "0");
  EXPECT_EQ(NonNegativeIntToText(42), "42");
}

// Only the low 32 bits count. Where long has 64 bits, 0xC0000005 is positive and -1073741819
// negative, yet both must print c0000005, and -1 gives eight digits, not sixteen.
TEST(Convert, LongToHexShowsThe32BitPattern) {
  EXPECT_EQ(LongToHex(static_cast<long>(0xC0000005L)), "c0000005");
  EXPECT_EQ(LongToHex(-1073741819L), "c0000005");  // the same code as a signed 32-bit value
  EXPECT_EQ(LongToHex(-1), "ffffffff");
  EXPECT_EQ(LongToHex(0), "0");
  EXPECT_EQ(LongToHex(255), "ff");
}

// Dots are set only for numbers of four to seven digits. Eight digits, an already grouped number
// and a text that is no number come back as they are, while blanks around a number are dropped.
TEST(Convert, FormatThousands) {
  const std::vector<TextCase> cases = {
      {"1234", "1.234"},         {"12345", "12.345"},     {"123456", "123.456"},     {"1234567", "1.234.567"},
      {"12345678", "12345678"},  {"123", "123"},          {"-2500", "-2.500"},       {"-2.500", "-2.500"},
      {" 1500 ", "1.500"},       {"(beliebig)", "(beliebig)"}, {"", ""},           {"-", "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.in), c.out) << c.in;
  EXPECT_EQ(FormatThousandsInt(-1500), "-1.500");
  EXPECT_EQ(FormatThousandsInt(999), "999");
}

TEST(Convert, TextToLongReadsTheLeadingNumber) {
  const std::vector<LongCase> cases = {
      {"42", 42},
      {"  -7", -7},
      {"+5", 5},
      {"12abc", 12},
      {"150 kW", 150},
      {"125.000 km", 125},      // stops at the thousands dot
      {"12.500 €", 12},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"2147483647", 2147483647L},
      {"2147483648", 2147483647L},  // out of range: clamped, not undefined
      {"99999999999999999999999", 2147483647L},
      {"-2147483648", -2147483647L - 1},
      {"-99999999999", -2147483647L - 1},
  };
  // The three readers share one table, so a change to the parsing or clamping of one has to be
  // made in all.
  for (const auto& c : cases) {
    EXPECT_EQ(TextToLong(c.in), c.out) << c.in;
    EXPECT_EQ(TextToInt(c.in), c.out) << c.in;
    EXPECT_EQ(TextToLongCaught(c.in), c.out) << c.in;
  }
}

// The two readers differ only for a text that is blank after trimming: TextToLongSafe gives -1,
// TextToLongSafe2 gives 0. Letters are not blank, so "abc" reads 0 in the first one too.
TEST(Convert, TrimmedReadersAndTheirSubstitutes) {
  EXPECT_EQ(TextToLongSafe("   "), -1);
  EXPECT_EQ(TextToLongSafe(""), -1);
  EXPECT_EQ(TextToLongSafe2("   "), 0);
  EXPECT_EQ(TextToLongSafe("abc"), 0);
  EXPECT_EQ(TextToLongSafe(" 42 "), 42);
  EXPECT_EQ(TextToLongSafe2("\t17\r\n"), 17);
  EXPECT_EQ(TextToLongSafe2("99999999999"), 2147483647L);
}

TEST(Convert, TextToLongInRange) {
  struct Case {
    std::string in;
    long out;
  };
  const std::vector<Case> cases = {
      {"150", 50}, {"", 50}, {"  ", 50}, {"100", 100}, {"0", 0}, {"-1", 50}, {" 75 ", 75}, {"99999999999", 50},
      {"abc", 0},  // reads 0, which lies in the range
  };
  // Both bounds belong to the range 0 to 100; 50 is the substitute for blank texts and for numbers
  // outside it.
  for (const auto& c : cases) EXPECT_EQ(TextToLongInRange(c.in, 0, 100, 50), c.out) << c.in;
}

TEST(Convert, CStringToIntReadsGroupedNumbers) {
  const std::vector<LongCase> cases = {
      {"12.500 €", -1},  // the euro sign remains
      {"12.500", 12500},
      {"1.234.567", 1234567},
      {"12,500", 12500},
      {" 1 500 ", 1500},
      {"", 0},
      {". ,", 0},
      {"(beliebig)", -1},
      {"12a", -1},
      {"1-2", -1},
      {"-", -1},
      {"125.000 km", -1},
      {"-3.000", -3000},
      {"99.999.999.999", 2147483647L},  // clamped
  };
  // Unlike TextToLong, which reads "12.500" as 12, this reader drops dots, commas and blanks first
  // and gets 12500. If nothing is left the result is 0; if anything but digits and a leading minus
  // is left it is -1.
  for (const auto& c : cases) EXPECT_EQ(CStringToInt(c.in), c.out) << c.in;
}

TEST(Convert, Flags) {
  struct Case {
    std::string in;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
  };
  const std::vector<Case> cases = {
      {" JA ", true, true},     {"Ja", true, true},        {"true", true, true},   {"TRUE", true, true},
      {"Nein", false, false},   {" false\t", false, false}, {"", false, true},     {"vielleicht", false, true},
      {"1", false, true},
  };
  // The default decides only for texts that are neither yes nor no, such as "" and "1"; a
  // recognised word wins over it, whatever its case or surrounding blanks.
  for (const auto& c : cases) {
    EXPECT_EQ(TextToBool(c.in, false), c.whenDefaultFalse) << c.in;
    EXPECT_EQ(TextToBool(c.in, true), c.whenDefaultTrue) << c.in;
  }
  EXPECT_EQ(BoolToText(true), "Ja");
  EXPECT_EQ(BoolToText(false), "Nein");
}

// 2.5 and 1.25 are exact in binary, so they are true ties: rounding half to even would give 2 and
// 1.2 here.
TEST(Convert, RoundToDecimalsHalfAwayFromZero) {
  EXPECT_DOUBLE_EQ(RoundToDecimals(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-2.5, 0), -3.0);
  EXPECT_DOUBLE_EQ(RoundToDecimals(1.25, 1), 1.3);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-1.25, 1), -1.3);
  EXPECT_DOUBLE_EQ(RoundToDecimals(1234.5678, 2), 1234.57);
}

// The price is multiplied by 1.19 and the fraction cut off: "0,9" gives 1.071 and so "1". A whole
// part of 0 gives an empty text, as for "0.9", which is read as 0.
TEST(Convert, GrossPrices) {
  const std::vector<TextCase> plain = {
      {"10000", "11900"},
      {"8400", "9996"},   // 8400 · 1.19 lies a hair below 9996 in binary; 15 digits round it up
      {" 100 ", "119"},
      {"0.5", ""},
      {"0,9", "1"},       // a decimal comma, as the German number format reads it
      {"0.9", ""},        // the dot ends the number
      {"-100", "119"},    // the magnitude
      {"", ""},
      {"abc", ""},
      {"1,5e3", "1785"},
      {"1e400", ""},      // no finite price
  };
  for (const auto& c : plain) EXPECT_EQ(GrossPriceText(c.in), c.out) << c.in;

  const std::vector<TextCase> comma = {
      {"10000", "11900"},
      {"8400", "9996"},
      {"1000.5", "1190"},  // the dot becomes a decimal comma
      {"0.5", ""},
      {"123456789", "14691358"},  // from 10^8 on the last digits are lost
  };
  for (const auto& c : comma) EXPECT_EQ(GrossPriceTextComma(c.in), c.out) << c.in;
}

// The divisor is 1 + b, not b: 100 / (1 + 3) = 25, and 12,5 / (1 + 0) = 12.5 is cut to 12. A
// quotient below 1 gives an empty text, and so does b = -1, where the divisor is 0.
TEST(Convert, WholeQuotientText) {
  struct Case {
    std::string a, b, out;
  };
  const std::vector<Case> cases = {
      {"100", "3", "25"}, {"12,5", "0", "12"}, {"1", "3", ""}, {" 250 ", "4", "50"}, {"10", "-1", ""}, {"0", "-1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeQuotientText(c.a, c.b), c.out) << c.a << " / " << c.b;
}

// The net price is computed in whole numbers where it can be: a table of
// prices and rates (rounding edges at every number of whole digits, zero,
// huge and negative values, malformed numbers) gives what the computation in
// floating point gives, and the rows whose result is known say it.
TEST(Convert, WholeQuotientTextAsInFloatingPoint) {
  struct Case {
    std::string a, b, out;
  };
  const std::vector<Case> known = {
      {"119", "0.19", "100"},          {"10919", "0.19", "9175"},      {"11900", "0,19", "10000"},
      {"1", "0.19", ""},               {"0", "0.19", ""},              {"", "0.19", ""},
      {"100", "3", "25"},              {"99", "0", "99"},              {"3", "1", "1"},
      {"199999999", "1", "10000000"},  {"199999998", "1", "99999999"}, {"19999999", "1", "9999999"},
      {"999999999", "0", "10000000"},  {"10", "-1", ""},               {"1000000", "0.0001", "999900"},
      {"107", "0.07", "100"},          {"105", "0.05", "100"},         {"106", "0.06", "100"},
  };
  for (const auto& c : known) EXPECT_EQ(WholeQuotientText(c.a, c.b), c.out) << c.a << " / " << c.b;
  // The rows added from here on leave the expected text empty; it is not read, because the last
  // loops compare the two functions with each other.
  std::vector<Case> rows = known;
  // Includes leading zeros, signs, blanks, exponents and 2^64, which is one more than a 64-bit
  // unsigned number holds.
  const char* const prices[] = {"0", "1", "2", "9", "10", "99", "100", "119", "1190", "9999", "10000", "99999",
                                "999999", "1000000", "9999999", "10000000", "99999999", "100000000",
                                "119000000", "999999999999", "1000000000000", "00119", "12,5", "12.5", " 119",
                                "119 ", "-119", "+119", "1e3", "abc", "", "18446744073709551616"};
  const char* const rates[] = {"0.19", "0,19", "0.07", "0", "1", "0.5", "19", ".19", "19.", "0.1900", "0.19000",
                               "0.1999", "3.0001", "9999999999", "99999999999", "-0.19", "-1", "+0.19", "0.1.9",
                               "", "x", "0x10", "1e2", " 0.19", "0.19 "};
  for (const char* a : prices)
    for (const char* b : rates) rows.push_back({a, b, ""});
  // Prices just around where a quotient by 1.19, 1.07 and 2 reaches the
  // next whole number at each number of digits.
  for (std::uint64_t whole = 1; whole < 1000000000; whole *= 10) {
    for (const std::uint64_t q : {whole, whole - 1, whole + 1, whole * 5, whole * 9}) {
      // Each rate comes with 1 + rate as an exact fraction, 119/100 for 0.19, so the edge prices
      // are found without floating point.
      for (const auto& [rate, numerator, denominator] :
           {std::tuple{"0.19", 119u, 100u}, std::tuple{"0.07", 107u, 100u}, std::tuple{"1", 2u, 1u}}) {
        // Multiplying before dividing keeps the digits; the largest product, 9 * 10^8 * 119, fits
        // easily in 64 bits. For q = 10 at 0.19 this gives 1190 / 100 = 11, and the prices 8 to 14
        // cover the step from 11 (quotient 9) to 12 (quotient 10).
        const std::uint64_t price = q * numerator / denominator;
        // Starting at 0 for small prices keeps the unsigned subtraction from wrapping round, which
        // would skip the loop altogether.
        for (std::uint64_t p = price > 3 ? price - 3 : 0; p <= price + 3; ++p)
          rows.push_back({std::to_string(p), rate, ""});
      }
    }
  }
  for (const auto& c : rows)
    EXPECT_EQ(WholeQuotientText(c.a, c.b), WholeQuotientTextInFloatingPoint(c.a, c.b)) << c.a << " / " << c.b;
  // The fixed seed draws the same numbers in every run, so a failure can be repeated.
  std::mt19937_64 draw(71);
  for (int round = 0; round < 20000; ++round) {
    const std::string a = std::to_string(draw() % (round % 2 ? 100000 : 1000000000000ull));
    // The decimals are not padded: a draw of 7 gives ".7", not ".0007".
    const std::string b = std::to_string(draw() % 100) + "." + std::to_string(draw() % 10000);
    // Stops at the first mismatch instead of reporting up to 20000 of them.
    ASSERT_EQ(WholeQuotientText(a, b), WholeQuotientTextInFloatingPoint(a, b)) << a << " / " << b;
  }
}

// Stricter than reading a value: grouping marks and outer blanks pass, but leading zeros, a plus
// sign, inner blanks and values beyond 32 bits do not.
TEST(Convert, IsWholeNumberText) {
  struct Case {
    std::string in;
    bool out;
  };
  const std::vector<Case> cases = {
      {"1.234", true},   {"1,234", true},        {"-5", true},          {" 7 ", true},
      {"0", true},       {"2147483647", true},   {"0012", false},       {"+5", false},
      {"1 2", false},    {"", false},            {"2147483648", false}, {"99999999999999999999999", false},
      {"12 km", false},  {"abc", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWholeNumberText(c.in), c.out) << c.in;
}

TEST(Convert, IsHexText) {
  // An empty text counts as hexadecimal, so a caller that needs digits has to test for that
  // itself.
  EXPECT_TRUE(IsHexText(""));
  EXPECT_TRUE(IsHexText("0123456789abcdef"));
  EXPECT_TRUE(IsHexText("DeadBeef"));
  EXPECT_FALSE(IsHexText("12x4"));
  EXPECT_FALSE(IsHexText("g"));
  EXPECT_FALSE(IsHexText(" a"));
}

TEST(Convert, ColourTexts) {
  // A COLORREF keeps red in its lowest byte and blue in the third, so the hexadecimal digits read
  // blue, green, red.
  const COLORREF blueish = 0xFF8000;  // red 0, green 128, blue 255
  EXPECT_EQ(ColourToText(blueish), "#000#128#255");
  EXPECT_EQ(ColourToText(0xFFFFFF), "#255#255#255");
  EXPECT_EQ(ColourToText(0xFF0000), "#000#000#255");
  EXPECT_EQ(ColourToText(0xEBEBEB), "#235#235#235");
  // Padding to three digits makes every component four characters wide, which lets TextToColour
  // read by position.
  EXPECT_EQ(PadColourComponent(7), "#007");
  EXPECT_EQ(PadColourComponent(45), "#045");
  EXPECT_EQ(PadColourComponent(255), "#255");
  EXPECT_EQ(ColourToRgbText(0x8000FF), "COLOR 255,0,128");
  EXPECT_EQ(ColourToRgbText(0), "COLOR 0,0,0");

  // 0x010203 has three different bytes that all need padding, so swapped components or lost zeros
  // would show.
  for (COLORREF c : {0x000000u, 0xFFFFFFu, 0x8000FFu, 0x010203u, 0xEBEBEBu})
    EXPECT_EQ(TextToColour(ColourToText(c)), c) << ColourToText(c);
  // An empty text gives white, whereas a text without digits such as "rot" gives black.
  EXPECT_EQ(TextToColour(""), 0xFFFFFFu);
  EXPECT_EQ(TextToColour("#255#000#128"), 0x8000FFu);
  EXPECT_EQ(TextToColour("x255y000z128"), 0x8000FFu);  // separators are not tested
  EXPECT_EQ(TextToColour("#300#000#000"), 44u);        // lowest 8 bits of 300
  EXPECT_EQ(TextToColour("#-01#000#000"), 0xFFu);      // -1 keeps its lowest 8 bits
  EXPECT_EQ(TextToColour("rot"), 0u);
  EXPECT_EQ(TextToColour("#255"), 0xFFu);  // missing parts read as 0
}

}  // namespace
