// The manager's id index gives what a walk over the array gives, whatever
// happened to the array since the last lookup.
#include "agents/AgentIdIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agents/AgentenManager.h"

namespace {

std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& name = "") {
  auto a = std::make_shared<suchparameter>();
  a->ID = id;
  a->Agentname = name.empty() ? id : name;
  return a;
}

// What the lookups did before the index: the first agent with the id.
suchparameter* Walk(const AgentArray& agents, const std::string& id) {
  for (const auto& a : agents)
    if (a && a->ID == id) return a.get();
  return nullptr;
}

std::vector<suchparameter*> WalkAll(const AgentArray& agents, const std::string& id) {
  std::vector<suchparameter*> all;
  for (const auto& a : agents)
    if (a && a->ID == id) all.push_back(a.get());
  return all;
}

struct ChangeCase {
  const char* name;
  // Changes the array after the first lookups; the manager is told when `tell`.
  std::function<void(AgentArray&)> change;
  bool tell;
};

// Every way the window changes its array, told to the manager (as the window
// does) and, but for the one change the index cannot see by itself, untold.
std::vector<ChangeCase> ChangeCases() {
  // Only told: an agent given, in place, an id that other agents have too.
  const ChangeCase retire{"RetireToTheSharedId", [](AgentArray& a) { a[3]->ID = "000"; }, true};
  const auto cases = std::vector<std::pair<const char*, std::function<void(AgentArray&)>>>{
      {"AppendAtTheEnd", [](AgentArray& a) { a.push_back(Agent("NEWAGENT01")); }},
      {"InsertInTheMiddle", [](AgentArray& a) { a.insert(a.begin() + 1, Agent("NEWAGENT02")); }},
      {"InsertATwinFirst", [](AgentArray& a) { a.insert(a.begin(), Agent("AGENT00003", "twin")); }},
      {"EraseOne", [](AgentArray& a) { a.erase(a.begin() + 2); }},
      {"RenameInPlace", [](AgentArray& a) { a[1]->ID = "RENAMED001"; }},
      {"Reverse", [](AgentArray& a) { std::reverse(a.begin(), a.end()); }},
      {"SwapTheRetired", [](AgentArray& a) { std::swap(a[0], a[4]); }},
      {"ReplaceARecord", [](AgentArray& a) { a[2] = Agent("AGENT00002", "replacement"); }},
      {"NullEntry", [](AgentArray& a) { a[2].reset(); }},
      {"Clear", [](AgentArray& a) { a.clear(); }},
  };
  std::vector<ChangeCase> out = {retire};
  for (const auto& [name, change] : cases) {
    out.push_back({name, change, true});
    out.push_back({name, change, false});
  }
  return out;
}

const std::vector<std::string> kIds = {"AGENT00001", "AGENT00002", "AGENT00003", "000",       "NEWAGENT01",
                                       "NEWAGENT02", "RENAMED001", "AGENT00004", "NOSUCHID00", ""};

TEST(AgentIdIndexTest, LookupsMatchAWalkOverTheArrayAfterEveryChange) {
  for (const ChangeCase& c : ChangeCases()) {
    SCOPED_TRACE(std::string(c.name) + (c.tell ? " told" : " untold"));
    // Two retired agents share "000".
    AgentArray agents = {Agent("000", "retired first"), Agent("AGENT00001"), Agent("AGENT00002"),
                         Agent("AGENT00003"),           Agent("000", "retired second"), Agent("AGENT00004")};
    AgentenManager manager(agents);
    for (const std::string& id : kIds) ASSERT_EQ(manager.FindAgent(id), Walk(agents, id)) << id;
    c.change(agents);
    if (c.tell) manager.AgentsChanged();
    for (const std::string& id : kIds) {
      EXPECT_EQ(manager.FindAgent(id), Walk(agents, id)) << id;
      EXPECT_EQ(manager.FindAgents(id), WalkAll(agents, id)) << id;
    }
  }
}

// Lookups that start from a hint of the id's last lookup answer as a walk
// does after every change, told or not, and again with the refreshed hints.
TEST(AgentIdIndexTest, HintedLookupsMatchAWalkOverTheArrayAfterEveryChange) {
  for (const ChangeCase& c : ChangeCases()) {
    SCOPED_TRACE(std::string(c.name) + (c.tell ? " told" : " untold"));
    AgentArray agents = {Agent("000", "retired first"), Agent("AGENT00001"), Agent("AGENT00002"),
                         Agent("AGENT00003"),           Agent("000", "retired second"), Agent("AGENT00004")};
    AgentenManager manager(agents);
    std::vector<AgentIdIndex::Hint> hints(kIds.size());
    for (std::size_t i = 0; i < kIds.size(); ++i)
      ASSERT_EQ(manager.FindAgents(kIds[i], hints[i]), WalkAll(agents, kIds[i])) << kIds[i];
    c.change(agents);
    if (c.tell) manager.AgentsChanged();
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < kIds.size(); ++i)
        EXPECT_EQ(manager.FindAgents(kIds[i], hints[i]), WalkAll(agents, kIds[i])) << kIds[i] << " round " << round;
  }
}

TEST(AgentIdIndexTest, SharedIdsGiveTheFirstAgentAndAllOfThemInArrayOrder) {
  AgentArray agents = {Agent("A"), Agent("000", "one"), Agent("B"), Agent("000", "two")};
  AgentIdIndex index(agents);
  EXPECT_EQ(index.Find("000")->Agentname, "one");
  EXPECT_EQ(index.FindPlace("000"), 1);
  ASSERT_EQ(index.FindAll("000").size(), 2u);
  EXPECT_EQ(index.FindAll("000")[1]->Agentname, "two");
  EXPECT_EQ(index.FindPlace("B"), 2);
  EXPECT_EQ(index.FindPlace("C"), -1);
  EXPECT_TRUE(index.FindAll("C").empty());
  EXPECT_EQ(index.Find("C"), nullptr);
}

TEST(AgentIdIndexTest, AnAgentGivenAnIdInPlaceIsFoundUntold) {
  AgentArray agents = {Agent("A"), Agent("B")};
  AgentIdIndex index(agents);
  EXPECT_EQ(index.Find("C"), nullptr);
  agents[1]->ID = "C";  // no one tells the index
  EXPECT_EQ(index.Find("C"), agents[1].get());
  EXPECT_EQ(index.Find("B"), nullptr);
}

TEST(AgentIdIndexTest, TheManagerFindsAgentsItAppends) {
  AgentArray agents = {Agent("A")};
  AgentenManager manager(agents);
  EXPECT_NE(manager.FindAgent("A"), nullptr);
  AgentArray more = {Agent("X"), Agent("Y")};
  manager.CopyAgents(&more);  // new ids
  ASSERT_EQ(agents.size(), 3u);
  for (const auto& a : agents) EXPECT_EQ(manager.FindAgent(a->ID), a.get()) << a->ID;
}

}  // namespace
