// The program's search-request dispatcher: the direct search's steps with the
// Mobile bridge's parameters put in, on a whole agent file and as the agent
// managers' request hook.
#include "app/ProgramSearchUrls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "agents/AgentFileFormat.h"
#include "agents/AgentenManager.h"
#include "core/Suchparameter.h"
#include "lookup/LookupData.h"
#include "mobile/ServiceParameter.h"
#include "support/AgentFileFixture.h"

namespace {

class ProgramAgentFile : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
};

}  // namespace

// The rebuild gives every Mobile agent its bridge parameters, after the binder
// has resolved the make; other marketplaces get none.
TEST_F(ProgramAgentFile, MobileAgentsGetTheirBridgeParameters) {
  const struct {
    const char* id;
    const char* classification;
  } cases[] = {
      {"MOBPKW0001", "Car"},         {"MOBANH0001", "Trailer"},          {"MOBAUF0001", "SemiTrailer"},
      {"MOBLKW0002", "VanUpTo7500"}, {"MOBBAU0001", "ConstructionMachine"}, {"MOBBUS0001", "Bus"},
      {"MOBSZM0001", "SemiTrailerTruck"}, {"MOBMOT0001", "Motorbike"}, {"MOBWOH0001", "Motorhome"},
      {"MOBALL0001", "Bus"},
  };
  for (const auto& c : cases) {
    const suchparameter& agent = Agent(c.id);
    const auto record = agent.serviceParameter.load();
    ASSERT_TRUE(record) << c.id;
    EXPECT_EQ(record->Classification, c.classification) << c.id;
    EXPECT_GE(agent.startDelay, 4) << c.id;
    EXPECT_LE(agent.startDelay, 12) << c.id;
  }
  const suchparameter& car = Agent("MOBPKW0001");
  ASSERT_NE(car.makeEntry, nullptr);
  ASSERT_NE(car.modelEntry, nullptr);
  const auto record = car.serviceParameter.load();
  EXPECT_EQ(record->Make, car.makeEntry->key);
  EXPECT_EQ(car.modelEntry->isGroup ? record->Modelgroup : record->Model, car.modelEntry->key);
  EXPECT_EQ(record->Zipcode, "80331");
  EXPECT_EQ(record->Ambit_radius, "50");
  EXPECT_EQ(Agent("MOBAUF0001").serviceParameter.load()->Make, Agent("MOBAUF0001").makeEntry->key);
  EXPECT_FALSE(Agent("AS24PKW001").serviceParameter.load());
  EXPECT_FALSE(Agent("CLASSIC001").serviceParameter.load());
}

TEST(ProgramSearchUrls, InstalledAsTheHookOfManagersWithoutTheirOwn) {
  InstallSearchUrlDispatcher();
  AgentArray agents;
  AgentenManager manager(agents);
  manager.LoadSearchParameterText(
      "<Suchparameter>\n<Fahrzeug>\n<ID>A</ID>\n<Boerse>AutoScout24 (Busse)</Boerse>\n<Aufbau>Kleinbus</Aufbau>\n"
      "</Fahrzeug>\n<Fahrzeug>\n<ID>B</ID>\n<Boerse>Autobild</Boerse>\n</Fahrzeug>\n</Suchparameter>\n");
  AgentenManager::SetDefaultRequestHook(nullptr);
  ASSERT_EQ(agents.size(), 2u);
  agents[0]->EnsureRequest();  // built on first use
  EXPECT_EQ(agents[0]->searchUrl, "https://www.truckscout24.de/List?vehicleTypeId=6&substructure_id=41");
  EXPECT_EQ(agents[1]->state.load(), 3);
}

// One random source serves the AutoScout24 builder and the bridge's
// parameters alike.
TEST(ProgramSearchUrls, StartDelaysFromTheInjectedSource) {
  const struct {
    const char* key;
    std::pair<int, int> range;
  } cases[] = {
      {"AutoScout24", {1, 10}},
      {"Mobile (Wohn)", {4, 12}},
      {"Mobile (Busse)", {4, 12}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, int>> ranges;
    const SearchUrlDispatcher dispatcher(ProgramSearchUrlSteps([&](int low, int high) {
      ranges.emplace_back(low, high);
      return 7;
    }));
    suchparameter agent;
    agent.Boerse = c.key;
    dispatcher.CreateSearchUrl(agent);
    EXPECT_EQ(agent.startDelay, 7) << c.key;
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{c.range})) << c.key;
  }
}

namespace {

// The manager hooks the program installs, for one test.
struct InstalledDispatcher {
  InstalledDispatcher() { InstallSearchUrlDispatcher(); }
  ~InstalledDispatcher() { AgentenManager::SetDefaultRequestHook(nullptr); }
};

}  // namespace

// The program's load leaves the requests to the agents' first use. Straight
// after the load the agents, their list texts and the saved file are those of
// a load that built every request at once; after the first use the requests
// are the same too.
TEST_F(ProgramAgentFile, LoadBuildsTheSameRequestsOnFirstUse) {
  const InstalledDispatcher installed;
  AgentArray lazy;
  AgentenManager manager(lazy);
  ASSERT_TRUE(manager.LoadSearchParameterFile(std::string(TAMARO_TEST_DATA) + "/search/every_market.suchparameter"));
  ASSERT_EQ(lazy.size(), agents.size());
  EXPECT_EQ(WriteAgentFileText(lazy, 0, "K1"), WriteAgentFileText(agents, 0, "K1"));
  int waiting = 0;
  for (std::size_t i = 0; i < lazy.size(); ++i) {
    suchparameter& l = *lazy[i];
    const suchparameter& e = *agents[i];
    SCOPED_TRACE(e.ID);
    EXPECT_EQ(l.ID, e.ID);
    EXPECT_EQ(l.state.load(), e.state.load());
    EXPECT_EQ(l.Agentaktiv.load(), e.Agentaktiv.load());
    EXPECT_EQ(l.makeEntry, e.makeEntry);
    EXPECT_EQ(l.modelEntry, e.modelEntry);
    for (int column = 1; column <= 17; ++column) EXPECT_EQ(l.GetColumnText(column, true), e.GetColumnText(column, true));
    if (l.IsRequestDeferred()) {
      ++waiting;
      EXPECT_EQ(l.searchUrl, "");
      EXPECT_FALSE(l.serviceParameter.load());
    }
    l.EnsureRequest();
    EXPECT_FALSE(l.IsRequestDeferred());
    EXPECT_EQ(l.searchUrl, e.searchUrl);
    EXPECT_EQ(l.secondUrl, e.secondUrl);
    EXPECT_EQ(l.adAgeByMarketplace, e.adAgeByMarketplace);
    EXPECT_EQ(l.unsentCriteria, e.unsentCriteria);
    EXPECT_EQ(l.modelTexts, e.modelTexts);
    const auto lp = l.serviceParameter.load();
    const auto ep = e.serviceParameter.load();
    ASSERT_EQ(lp == nullptr, ep == nullptr);
    if (!lp) continue;
    for (std::string ServiceParameter::*field :
         {&ServiceParameter::Classification, &ServiceParameter::Make, &ServiceParameter::Model,
          &ServiceParameter::Modelgroup, &ServiceParameter::ModelDescription, &ServiceParameter::SellerType,
          &ServiceParameter::Commercial, &ServiceParameter::Zipcode, &ServiceParameter::Ambit_radius,
          &ServiceParameter::Country, &ServiceParameter::CreationTime_min})
      EXPECT_EQ((*lp).*field, (*ep).*field);
  }
  // Every marketplace with a request of its own waits for it.
  EXPECT_GE(waiting, 28);
  EXPECT_EQ(WriteAgentFileText(lazy, 0, "K1"), WriteAgentFileText(agents, 0, "K1"));
}

// The seller choice in Variante is the one criterion a Mobile request
// rewrites (every commercial category but buses): the loaded agent has the
// flags of its choice at once, before its request is built.
TEST_F(ProgramAgentFile, SellerChoiceSetsTheFlagsAtLoad) {
  struct Choice {
    const char* text;
    unsigned char dealersOnly, privateOnly, companyVehicles;
  };
  const Choice choices[] = {
      {"Nur Privatanzeigen", 0, 1, 0}, {"Nur Händleranzeigen", 1, 0, 0}, {"Firmenfahrzeuge", 0, 1, 1}};
  const struct {
    const char* key;
    bool rewritten;
  } keys[] = {
      {"Mobile (LKW bis 7,5t)", true}, {"Mobile (LKW über 7,5t)", true}, {"Mobile (SZM)", true},
      {"Mobile (Anhänger)", true},     {"Mobile (Auflieger)", true},     {"Mobile (Baumaschinen)", true},
      {"Mobile (Alle LKW)", true},     {"Mobile (Busse)", false},        {"Mobile (PKW)", false},
      {"Mobile (Wohn)", false},        {"Mobile (Motorrad)", false},     {"AutoScout24 (LKW)", false},
  };
  const InstalledDispatcher installed;
  for (const auto& k : keys)
    for (const Choice& c : choices) {
      SCOPED_TRACE(std::string(k.key) + " / " + c.text);
      AgentArray loaded;
      AgentenManager manager(loaded);
      manager.LoadSearchParameterText(std::string("<Suchparameter>\n<Fahrzeug>\n<ID>S</ID>\n<Boerse>") + k.key +
                                      "</Boerse>\n<Variante>" + c.text +
                                      "</Variante>\n<Besonderheiten>\n<NurHaendler>Ja</NurHaendler>\n"
                                      "<NurPrivat>Ja</NurPrivat>\n<Firmenfahrzeuge>Ja</Firmenfahrzeuge>\n"
                                      "</Besonderheiten>\n</Fahrzeug>\n</Suchparameter>\n");
      ASSERT_EQ(loaded.size(), 1u);
      suchparameter& a = *loaded[0];
      ASSERT_NE(a.state.load(), kAgentStateRevise);
      ASSERT_TRUE(a.IsRequestDeferred());
      const unsigned char expected[3] = {k.rewritten ? c.dealersOnly : (unsigned char)1,
                                         k.rewritten ? c.privateOnly : (unsigned char)1,
                                         k.rewritten ? c.companyVehicles : (unsigned char)1};
      EXPECT_EQ(a.NurHaendler, expected[0]);
      EXPECT_EQ(a.NurPrivat, expected[1]);
      EXPECT_EQ(a.Firmenfahrzeuge, expected[2]);
      a.EnsureRequest();
      EXPECT_EQ(a.NurHaendler, expected[0]);
      EXPECT_EQ(a.NurPrivat, expected[1]);
      EXPECT_EQ(a.Firmenfahrzeuge, expected[2]);
    }
}

// An agent set aside by its binder, or with a key no marketplace has, gets
// nothing to build; its state shows at once.
TEST(ProgramSearchUrls, NoRequestWaitsForAnAgentWithoutOne) {
  const InstalledDispatcher installed;
  AgentArray agents;
  AgentenManager manager(agents);
  manager.LoadSearchParameterText(
      "<Suchparameter>\n<Fahrzeug>\n<ID>A</ID>\n<Boerse>Autobild</Boerse>\n</Fahrzeug>\n"
      "<Fahrzeug>\n<ID>B</ID>\n<Boerse>Classic Driver</Boerse>\n</Fahrzeug>\n</Suchparameter>\n");
  ASSERT_EQ(agents.size(), 2u);
  EXPECT_EQ(agents[0]->state.load(), 3);
  EXPECT_FALSE(agents[0]->IsRequestDeferred());
  EXPECT_TRUE(agents[1]->IsRequestDeferred());
  EXPECT_EQ(agents[1]->searchUrl, "");
  agents[1]->EnsureRequest();
  EXPECT_NE(agents[1]->searchUrl.find("classicdriver"), std::string::npos) << agents[1]->searchUrl;
}
