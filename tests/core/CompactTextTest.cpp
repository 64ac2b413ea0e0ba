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
TEST(CompactText, ShortAndLongTextsReplaceEachOther) {
  const std::string texts[] = {"", "a", "Euro 6", "1234567", "12345678", std::string("a\0b", 3),
                               std::string(7, '\0'), "Klimaautomatik"};
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      CompactText t(first);
      EXPECT_EQ(t.view(), first);
      EXPECT_EQ(t.size(), first.size());
      EXPECT_EQ(t.empty(), first.empty());
      t = second;
      EXPECT_EQ(t.view(), second);
      t = t.view().substr(t.size() / 2);
      EXPECT_EQ(t.view(), second.substr(second.size() / 2));
      CompactText moved(std::move(t));
      EXPECT_TRUE(t.empty());
      EXPECT_EQ(moved.view(), second.substr(second.size() / 2));
      t = std::move(moved);
      EXPECT_EQ(t.view(), second.substr(second.size() / 2));
      CompactText copy;
      copy = t;
      EXPECT_EQ(copy, t);
    }
  }
}
