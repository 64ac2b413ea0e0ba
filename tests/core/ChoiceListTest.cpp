#include <gtest/gtest.h>

#include "core/ChoiceList.h"

TEST(ChoiceList, MissingTextSelectsAny) {
  const std::vector<std::string> e{"(beliebig)", "Audi", "BMW"};
  EXPECT_EQ(ChoiceIndexOrAny(e, "Opel"), 0);
  EXPECT_EQ(ChoiceIndexOrAny(e, ""), 0);
}

TEST(ChoiceList, PresentTextIsFoundIgnoringCaseAlsoForUmlauts) {
  const std::vector<std::string> e{"(beliebig)", "Lkw über 7,5t", "BMW"};
  EXPECT_EQ(ChoiceIndexOrAny(e, "bmw"), 2);
  EXPECT_EQ(ChoiceIndexOrAny(e, "LKW ÜBER 7,5T"), 1);
}

TEST(ChoiceList, PrefixSearchPicksTheFirstEntryThatBeginsWithTheText) {
  EXPECT_EQ(ChoiceIndexOrAny({"(beliebig)", "BMW", "BMW Alpina"}, "BMW"), 1);
  EXPECT_EQ(ChoiceIndexOrAny({"(beliebig)", "BMW Alpina", "BMW"}, "BMW"), 1);
}

TEST(ChoiceList, FallbackAndNothing) {
  const std::vector<std::string> e{"Diesel", "Benzin", "Elektro"};
  EXPECT_EQ(ChoiceIndexFor(e, "Gas", "Benz"), 1);
  EXPECT_EQ(ChoiceIndexFor(e, "Gas", "Wasserstoff"), -1);
  EXPECT_EQ(ChoiceIndexOrAny(e, "Gas"), -1);  // no "(beliebig)" in this list
}

TEST(ChoiceList, NumberFromText) {
  struct Case {
    const char* text;
    long expected;
  };
  for (const Case& c : {Case{"1.500", 1500}, Case{"(beliebig)", -1}, Case{"  (beliebig) ", -1}, Case{"", -1},
                        Case{"   ", -1}, Case{"125.000 km", 125000}, Case{"abc", 0}, Case{"-2.500", -2500},
                        Case{"99999999999999", 2147483647}}) {
    EXPECT_EQ(ChoiceTextToNumber(c.text), c.expected) << c.text;
  }
}

TEST(ChoiceList, NumberTextIsGroupedWithDots) {
  EXPECT_EQ(ChoiceNumberText(125000), "125.000");
  EXPECT_EQ(ChoiceNumberText(1234567), "1.234.567");
  EXPECT_EQ(ChoiceNumberText(999), "999");
  EXPECT_EQ(ChoiceNumberText(-2500), "-2.500");
  EXPECT_EQ(ChoiceNumberText(12345678), "12345678");
  EXPECT_EQ(ChoiceDecimalText(125000), "125000");
}
