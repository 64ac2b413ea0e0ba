// The main window's search-request methods reach the builders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "mobile/ServiceParameter.h"
#include "SettingsDialogFixture.h"

namespace {

class MainWindowSearchUrl : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
  }
};

}  // namespace

TEST_F(MainWindowSearchUrl, MethodsBuildTheAgentsUrls) {
  TamaroDlg dlg;
  const std::string ts24 = "https://www.truckscout24.de";
  // The key goes into Boerse. It matters for CreateSearchUrl, which picks the builder by it; the
  // other methods name their builder themselves and run with an empty market.
  struct Case {
    const char* key;
    std::function<void(TamaroDlg&, suchparameter&)> method;
    std::string expected;
  } cases[] = {
      {"AutoScout24 (Busse)", [](TamaroDlg& d, suchparameter& a) { d.CreateSearchUrl(a); },
       ts24 + "/List?vehicleTypeId=6&substructure_id=44"},
      {"", [](TamaroDlg& d, suchparameter& a) { d.CreateTruckscoutBusseUrl(a); },
       ts24 + "/List?vehicleTypeId=6&substructure_id=44"},
      {"", [](TamaroDlg& d, suchparameter& a) { d.CreateTruckscoutLkwUrl(a); },
       ts24 + "/main/search/index?sub-category-ids[]=246&main-category-ids[]=7&manufacturers[]=MAN"},
      {"", [](TamaroDlg& d, suchparameter& a) { d.CreateCaraworldWohnwagenUrl(a); },
       "http://www.caraworld.de/wohnwagen/MAN"},
      {"", [](TamaroDlg& d, suchparameter& a) { d.CreateTrucksNLUrl(a); },
       "http://www.trucks.nl/SearchResult.asp?&yearfrom=&yearuntil=&country=DE&SearchDescription="},
  };
  // A new agent for each case keeps an address built by one method from passing as the result of
  // the next.
  for (const Case& c : cases) {
    suchparameter agent;
    agent.Boerse = c.key;
    agent.Aufbau = "Stadtbus";
    agent.Marke = "MAN";
    c.method(dlg, agent);
    EXPECT_EQ(agent.searchUrl, c.expected) << c.key;
  }
  suchparameter agent;
  // Prices are typed with a thousands dot, which must not reach the address: "10.000" becomes
  // 10000.
  agent.Preisvon = "10.000";
  EXPECT_EQ(dlg.AppendTruckscoutCommonCriteria(agent), "&price-from=10000");
  // With this key, in lower case and without a group in brackets, the rebuild leaves the agent in
  // state 3.
  agent.Boerse = "autoscout24";
  dlg.CreateSearchUrl(agent);
  EXPECT_EQ(agent.state.load(), 3);
}

TEST_F(MainWindowSearchUrl, SearchRebuildGivesAMobileAgentItsBridgeParameters) {
  TamaroDlg dlg;
  suchparameter agent;
  agent.Boerse = "Mobile (Wohn)";
  agent.Fahrzeugart = "Alkoven";
  agent.Preisbis = "40.000";
  dlg.CreateSearchUrl(agent);
  // A Mobile agent carries its criteria in a parameter record. Here "Alkoven" turns into
  // classification Motorhome with category Alcoves, and "40.000" into 40000.
  const auto record = agent.serviceParameter.load();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Classification, "Motorhome");
  EXPECT_EQ(record->Category, std::vector<std::string>{"Alcoves"});
  EXPECT_EQ(record->Price_max, "40000");
}
