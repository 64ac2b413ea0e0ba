#include "core/CompactText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

TEST(CompactText, BehavesAsATextField) {
  CompactText t;
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t, "");
  t = "Klimaautomatik";
  EXPECT_FALSE(t.empty());
  EXPECT_EQ(t.size(), 14u);
  EXPECT_EQ(t, "Klimaautomatik");
  EXPECT_EQ(t, std::string("Klimaautomatik"));
  EXPECT_EQ(std::string(t), "Klimaautomatik");
  EXPECT_EQ("ABS, " + t + ", ESP", "ABS, Klimaautomatik, ESP");

  CompactText copy(t);
  t = std::string("Sitzheizung mit \0 Byte", 22);  // any bytes
  EXPECT_EQ(t.size(), 22u);
  EXPECT_EQ(copy, "Klimaautomatik");
  t = t.view().substr(0, 11);  // from its own characters
  EXPECT_EQ(t, "Sitzheizung");
  t = t;
  EXPECT_EQ(t, "Sitzheizung");
  CompactText moved(std::move(t));
  EXPECT_EQ(moved, "Sitzheizung");
  moved = std::string();
  EXPECT_TRUE(moved.empty());
  copy.clear();
  EXPECT_TRUE(copy.empty());

  std::ostringstream out;
  out << CompactText("ä");
  EXPECT_EQ(out.str(), "ä");
}

// Texts around the length kept in the object itself, assigned over each other
// in every order (also from their own characters) and moved.
// Every size, with texts on each side of their inline limits (7, 15 and 23 bytes).
template <class T>
class CompactTextSizes : public ::testing::Test {};
using TextTypes = ::testing::Types<CompactText, ShortText, MediumText>;
TYPED_TEST_SUITE(CompactTextSizes, TextTypes);

TYPED_TEST(CompactTextSizes, ShortAndLongTextsReplaceEachOther) {
  using Text = TypeParam;
  const std::string texts[] = {"", "a", "Euro 6", "1234567", "12345678", std::string("a\0b", 3),
                               std::string(7, '\0'), "Klimaautomatik", "123456789012345", "1234567890123456", "16.12.26 - 08:10:10", "12345678901234567890123", "123456789012345678901234",
                               std::string(15, '\0'), "D-80331 München, Marienplatz 1"};
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      Text t(first);
      EXPECT_EQ(t.view(), first);
      EXPECT_EQ(t.size(), first.size());
      EXPECT_EQ(t.empty(), first.empty());
      t = second;
      EXPECT_EQ(t.view(), second);
      t = t.view().substr(t.size() / 2);
      EXPECT_EQ(t.view(), second.substr(second.size() / 2));
      Text moved(std::move(t));
      EXPECT_TRUE(t.empty());
      EXPECT_EQ(moved.view(), second.substr(second.size() / 2));
      t = std::move(moved);
      EXPECT_EQ(t.view(), second.substr(second.size() / 2));
      Text copy;
      copy = t;
      EXPECT_EQ(copy, t);
      copy += t.view();  // from its own characters
      EXPECT_EQ(copy.view(), second.substr(second.size() / 2) + second.substr(second.size() / 2));
    }
  }
}

// The reads the lists and filters use on a shown field, as on a std::string.
TEST(ShortText, ReadsAsAString) {
  ShortText price("(MwSt.) 12.500 €");
  const std::string same = "(MwSt.) 12.500 €";
  EXPECT_EQ(price.find("12"), same.find("12"));
  EXPECT_EQ(price.find('x'), std::string::npos);
  EXPECT_EQ(price.rfind("0"), same.rfind("0"));
  EXPECT_EQ(price.substr(8), same.substr(8));
  EXPECT_EQ(price.substr(8, 2), "12");
  EXPECT_EQ(price[0], '(');
  EXPECT_TRUE(price.starts_with("(MwSt.)"));
  EXPECT_EQ(std::string(price.begin(), price.end()), same);
  EXPECT_EQ(std::string_view(price), same);
  EXPECT_EQ(price + "!", same + "!");
  EXPECT_EQ('[' + std::string(price) + ']', "[" + same + "]");
  const ShortText a("Audi"), b("BMW");
  EXPECT_LT(a, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, "Audi");
  EXPECT_EQ(std::string("Audi"), a);
}
