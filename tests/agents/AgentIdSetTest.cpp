#include "agents/AgentIdSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What the set answers is what a plain set of the non-empty ids answers,
// through every growth of its slots.
TEST(AgentIdSet, AnswersAsAPlainSetThroughEveryGrowth) {
  std::vector<std::string> ids;
  for (int i = 0; i < 5000; ++i) ids.push_back(std::to_string(i * 7919 % 100003));
  ids.push_back("");
  ids.push_back("1");  // again
  ids.push_back("Agent mit einem langen Namen über sechzehn Zeichen");
  ids.push_back("Agent mit einem langen Namen über sechzehn Zeichen");
  AgentIdSet set;
  std::set<std::string> plain;
  for (const std::string& id : ids) {
    const bool added = !id.empty() && plain.insert(id).second;
    EXPECT_EQ(set.Insert(id), added) << id;
    EXPECT_EQ(set.Contains(id), !id.empty()) << id;
  }
  for (int i = 0; i < 200000; i += 13) {
    const std::string id = std::to_string(i);
    EXPECT_EQ(set.Contains(id), plain.count(id) == 1) << id;
  }
  EXPECT_FALSE(set.Contains(""));
}

// A copy stays in the set after the text it was made from changes; a view is
// the caller's text.
TEST(AgentIdSet, ACopyOutlivesItsSourceText) {
  AgentIdSet set;
  std::string id = "K-4711";
  EXPECT_TRUE(set.InsertCopy(id));
  EXPECT_FALSE(set.InsertCopy(id));
  EXPECT_FALSE(set.Insert(id));
  id = "ein anderer Text, lang genug für den Speicher";
  EXPECT_TRUE(set.Contains("K-4711"));
  EXPECT_FALSE(set.Contains(id));
  EXPECT_FALSE(set.InsertCopy(""));
}

TEST(AgentIdSet, OfTheArrayHoldsEveryAgentsIdButNoEmptyOne) {
  AgentArray agents;
  for (const char* id : {"A1", "", "B2", "A1"}) {
    agents.push_back(std::make_shared<suchparameter>());
    agents.back()->ID = id;
  }
  agents.push_back(nullptr);
  const AgentIdSet set = AgentIdSet::Of(agents);
  EXPECT_TRUE(set.Contains("A1"));
  EXPECT_TRUE(set.Contains("B2"));
  EXPECT_FALSE(set.Contains(""));
  EXPECT_FALSE(set.Contains("C3"));
  const std::string fresh = UnusedAgentId(set);
  EXPECT_FALSE(fresh.empty());
  EXPECT_FALSE(set.Contains(fresh));
}

}  // namespace
