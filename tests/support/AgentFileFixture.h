#pragma once
// The test agent file with one agent of every marketplace
// (tests/data/search/every_market.suchparameter), loaded with the shipped
// lookups and a post-code table of one entry, each agent handed to the
// fixture's Dispatch as the agent manager's request hook - as the program
// loads its agents. Header only: the test that includes it links the lookups
// and the agent manager.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "agents/AgentenManager.h"
#include "core/Suchparameter.h"
#include "lookup/AutoscoutLookupManager.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "lookup/ZipLocationManager.h"

class EveryMarketAgentFile : public ::testing::Test {
 protected:
  // What the request hook runs for each agent the file gives.
  virtual void Dispatch(suchparameter& agent) = 0;

  static void SetUpTestSuite() {
    // The shipped lookups, as the program loads them.
    theAutoscoutLookup.LoadFromResource();
    std::string mobile;
    ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, mobile));
    theMesaLookup.LoadFromXml(mobile);
    theClassicDriverLookup.LoadFromResource();
    ASSERT_TRUE(theAutoscoutLookup.IsLoaded());
    ASSERT_TRUE(theMesaLookup.HasMakes());
    ASSERT_TRUE(theClassicDriverLookup.IsLoaded());
  }
  void SetUp() override {
    TheZipLocationManager().Clear();
    TheZipLocationManager().ParseLocations(
        "<r><LocationInformation country=\"DE\" zip=\"80331\" long=\"11.575492\" lat=\"48.137222\" "
        "city=\"München\"/></r>");
    AgentenManager manager(agents);
    manager.SetRequestHook([this](suchparameter& a) {
      ++hookCalls;
      Dispatch(a);
    });
    ASSERT_TRUE(manager.LoadSearchParameterFile(std::string(TAMARO_TEST_DATA) + "/search/every_market.suchparameter"));
    for (const auto& a : agents) byId[a->ID] = a.get();
  }
  void TearDown() override { TheZipLocationManager().Clear(); }

  const suchparameter& Agent(const std::string& id) {
    EXPECT_TRUE(byId.count(id)) << id;
    static const suchparameter none;
    return byId.count(id) ? *byId[id] : none;
  }

  AgentArray agents;
  std::map<std::string, suchparameter*> byId;
  int hookCalls = 0;
};
