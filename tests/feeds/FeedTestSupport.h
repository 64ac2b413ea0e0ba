#pragma once
// Agents and vehicles for the feed filter tests.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/FilterVehicle.h"
#include "feeds/ZRServerFilterBase.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"

// The four switches off: a missing value fails where a criterion says so.
inline IgnoreConfig IgnoreNothing() { return IgnoreConfig{false, false, false, false}; }

// A new agent changed by `edit`, prepared with the switches.
inline AgentCriteria Prepared(const std::function<void(suchparameter&)>& edit,
                              const IgnoreConfig& ignore = IgnoreNothing()) {
  auto agent = std::make_shared<suchparameter>();
  if (edit) edit(*agent);
  return PrepareAgentCriteria(agent, ignore);
}

// The outcome of one criterion on a fresh pass flag.
struct Outcome {
  bool pass = true;
  std::string reason;
};

using Criterion = void (*)(const AgentCriteria&, const FilterVehicle&, bool&, std::string&);

inline Outcome RunCriterion(Criterion check, const AgentCriteria& agent, const VehicleDetails& vehicle) {
  Outcome o;
  FilterVehicle v(vehicle);
  check(agent, v, o.pass, o.reason);
  return o;
}

using AgentEdit = std::function<void(suchparameter&)>;
using VehicleEdit = std::function<void(VehicleDetails&)>;

// One row of a criterion table: (agent, vehicle, switches) -> (pass, reason).
struct CriterionCase {
  const char* name;  // the test's name
  Criterion check;
  AgentEdit agent;
  VehicleEdit vehicle;
  bool pass;
  const char* reason;
  IgnoreConfig ignore = IgnoreNothing();
};

inline void PrintTo(const CriterionCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<CriterionCase>& info) { return info.param.name; }

// Runs the row and checks its outcome.
inline void ExpectRowOutcome(const CriterionCase& c) {
  VehicleDetails vehicle;
  if (c.vehicle) c.vehicle(vehicle);
  const Outcome o = RunCriterion(c.check, Prepared(c.agent, c.ignore), vehicle);
  EXPECT_EQ(o.pass, c.pass);
  EXPECT_EQ(o.reason, c.reason);
}

// The UI thread's side of the feed thread tests: each round adds agent
// 100 + round (through `add`), keeps at most eight, switches the newest off
// every third round, hides the oldest every fifth, and publishes; `each`
// runs after every round when given.
inline void ChurnAgents(AgentArray& agents, const std::function<void(int)>& add, int rounds,
                        const IgnoreConfig& ignore, const std::function<void(int)>& each = {}) {
  for (int round = 0; round < rounds; ++round) {
    add(100 + round);
    if (agents.size() > 8) agents.erase(agents.begin());
    agents.back()->Agentaktiv = round % 3 ? 1 : 0;
    if (round % 5 == 0) agents.front()->visible = 0;
    PublishAgentSnapshot(agents, ignore);
    if (each) each(round);
  }
}

// An active, started agent of the market that wishes for nothing, appended to
// the array.
inline std::shared_ptr<suchparameter> AddMarketAgent(AgentArray& agents, const std::string& id,
                                                     const std::string& market) {
  auto agent = std::make_shared<suchparameter>();
  agent->ID = id;
  agent->Agentname = "Agent " + id;
  agent->Boerse = market;
  agent->started = 1;
  agents.push_back(agent);
  return agent;
}

// The agent id of a hit text, "" for none.
inline std::string HitAgentId(const std::string& hit) {
  const auto start = hit.find("<agentid>");
  if (start == std::string::npos) return {};
  const auto end = hit.find("</agentid>", start);
  return hit.substr(start + 9, end - start - 9);
}

// The shipped Mobile reference data in theMesaLookup.
inline void LoadShippedMobileLookup() {
  std::string mobile;
  ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, mobile));
  theMesaLookup.LoadFromXml(mobile);
  ASSERT_TRUE(theMesaLookup.HasMakes());
}
