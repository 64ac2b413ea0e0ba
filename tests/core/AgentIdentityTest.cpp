#include <gtest/gtest.h>

#include <set>

#include "core/AgentIdentity.h"

TEST(AgentIdentity, IdIsTenCapitalLetters) {
  std::set<std::string> seen;
  for (int n = 0; n < 200; ++n) {
    const std::string id = CreateAgentId();
    ASSERT_EQ(id.size(), 10u);
    for (char c : id) ASSERT_TRUE(c >= 'A' && c <= 'Z') << id;
    seen.insert(id);
  }
  // Ids made in the same second differ.
  EXPECT_GT(seen.size(), 190u);
}

TEST(AgentIdentity, ColourIsLightAndOrderedByIndex) {
  for (int i = 0; i < 50; ++i) {
    const COLORREF c = RandomAgentColour(i);
    for (int part : {RedOf(c), GreenOf(c), BlueOf(c)}) {
      EXPECT_GE(part, 100);
      EXPECT_LE(part, 250);
    }
  }
  EXPECT_EQ(AgentColourFromDraws(0, 110, 120, 130), MakeRgb(130, 120, 110));
  EXPECT_EQ(AgentColourFromDraws(3, 110, 120, 130), MakeRgb(110, 120, 130));
}
