// The program's search-request dispatcher: the direct search's steps with the
// Mobile bridge's parameters put in, on a whole agent file and as the agent
// managers' request hook.
#include "app/ProgramSearchUrls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "agents/AgentenManager.h"
#include "core/Suchparameter.h"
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
