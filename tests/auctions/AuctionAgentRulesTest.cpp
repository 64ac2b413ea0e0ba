// The bounds the BCA and easyautosale dialogs read from their lists, and the
// easyautosale body words.
#include "auctions/AuctionAgentRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Dots, commas and spaces between digits drop out, so "1,5" reads as 15. Any other character, a
// sign included, gives -1 for no bound, and so do more than nine digits. 0 is a bound of its own.
TEST(AuctionAgentRules, GroupedBound) {
  const struct {
    const char* text;
    long value;
  } cases[] = {
      {"10.000", 10000}, {"10000", 10000}, {"10 000", 10000}, {"5.000", 5000}, {"1,5", 15},
      {"110", 110},      {"", -1},         {"   ", -1},        {"(beliebig)", -1}, {"(BELIEBIG)", -1},
      {"abc", -1},       {"85 tkm", -1},   {"-50", -1},       {"10000 km", -1}, {"123456789", 123456789},
      {"1234567890", -1}, {"0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadGroupedBound(c.text), c.value) << c.text;
}

// An entry of the list yields its leading kW number. A text outside the list counts only as a bare
// number: "120" gives 120, but "99 (135 PS)" gives -1 although it looks like an entry.
TEST(AuctionAgentRules, PowerEntryBound) {
  const std::vector<std::string> entries = {"(beliebig)", "44 (60 PS)", "110 (150 PS)", "257 (350 PS)"};
  const struct {
    const char* text;
    long value;
  } cases[] = {
      {"110 (150 PS)", 110}, {"44 (60 PS)", 44}, {"257 (350 PS)", 257}, {"(beliebig)", -1}, {"", -1},
      {"120", 120},          {"150 PS", -1},     {"99 (135 PS)", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPowerEntryBound(entries, c.text), c.value) << c.text;
}

TEST(AuctionAgentRules, BodyWordsInBoxOrder) {
  const struct {
    const char* box;
    int id;
    const char* word;
  } expected[] = {
      {"Andere", 1434, "andere"},
      {"Cabrio / Roadster", 1472, "Cabrio/Roadster"},
      {"Geländewagen", 1680, "Geländewagen"},
      {"Kleinwagen", 1681, "Kleinwagen"},
      {"Limousine", 1683, "Limousine"},
      {"Sportwagen / Coupe", 1477, "Sportwagen/Coupe"},
      {"Kombi", 1682, "Kombi"},
      {"Van / Kleinbus", 1686, "Van/Kleinbus"},
      {"Transporter", 1684, "Transporter"},
      {"Wohnwagen/-mobil", 1685, "Wohnwagen/-mobil"},
  };
  const auto bodies = EasyautosaleBodies();
  // Has to stop the test on a mismatch, because the loop indexes both tables by the same position.
  ASSERT_EQ(bodies.size(), std::size(expected));
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_STREQ(bodies[i].boxText, expected[i].box);
    EXPECT_EQ(bodies[i].boxId, expected[i].id);
    EXPECT_STREQ(bodies[i].word, expected[i].word);
  }
  // Position i of the ticks belongs to entry i of the bodies.
  std::vector<bool> ticked(10, false);
  EXPECT_EQ(EasyautosaleBodyText(ticked), "");
  // Set in reverse to show that the text follows the box order: 4 before 6, each word with a space
  // after it, the last one too.
  ticked[6] = ticked[4] = true;  // Kombi, Limousine
  EXPECT_EQ(EasyautosaleBodyText(ticked), "Limousine Kombi ");
  EXPECT_EQ(EasyautosaleBodyText(std::vector<bool>(10, true)),
            "andere Cabrio/Roadster Geländewagen Kleinwagen Limousine Sportwagen/Coupe Kombi Van/Kleinbus "
            "Transporter Wohnwagen/-mobil ");
  // The stored text ticks by the word, case counts.
  EXPECT_TRUE(EasyautosaleBodyTicked("Limousine Kombi ", bodies[4]));
  EXPECT_FALSE(EasyautosaleBodyTicked("limousine ", bodies[4]));
  EXPECT_FALSE(EasyautosaleBodyTicked("", bodies[0]));
}
