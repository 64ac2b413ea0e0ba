// The search-URL dispatcher: its branch table with spy steps, the direct
// search's steps, and a whole agent file loaded with the dispatcher as request
// hook. The program's dispatcher, with the Mobile bridge's step, is tested in
// tests/ui/ProgramSearchUrlsTest.cpp.
#include "search/SearchUrlDispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SearchUrlTestSupport.h"
#include "agents/AgentenManager.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "lookup/AutoscoutLookupManager.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "lookup/LookupData.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "lookup/ZipLocationManager.h"
#include "platform/FsPath.h"
#include "search/SearchUrlText.h"
#include "support/AgentFileFixture.h"
#include "support/TempDir.h"

namespace {

using StepMember = SearchUrlSteps::Step SearchUrlSteps::*;
struct NamedStep {
  StepMember step;
  const char* name;
};
const NamedStep kSteps[] = {
    {&SearchUrlSteps::assignMobileCarMakeModel, "Mobile car binder"},
    {&SearchUrlSteps::assignMobileTrailerMake, "Mobile trailer binder"},
    {&SearchUrlSteps::assignMobileSemiTrailerMake, "Mobile semi-trailer binder"},
    {&SearchUrlSteps::assignMobileTruckOver7500Make, "Mobile truck binder"},
    {&SearchUrlSteps::assignMobileVanUpTo7500Make, "Mobile van binder"},
    {&SearchUrlSteps::assignMobileConstructionMachineMake, "Mobile machine binder"},
    {&SearchUrlSteps::assignMobileBusMake, "Mobile bus binder"},
    {&SearchUrlSteps::assignMobileSemiTrailerTruckMake, "Mobile tractor binder"},
    {&SearchUrlSteps::assignMobileMotorbikeMake, "Mobile motorbike binder"},
    {&SearchUrlSteps::assignMobileMotorhomeMake, "Mobile motorhome binder"},
    {&SearchUrlSteps::assignMobileAllTrucksMake, "Mobile all-trucks binder"},
    {&SearchUrlSteps::assignAutoscoutCarMakeModel, "AutoScout24 car binder"},
    {&SearchUrlSteps::assignAutoscoutMotorbikeMakeModel, "AutoScout24 motorbike binder"},
    {&SearchUrlSteps::createMobileSearchUrl, "Mobile page"},
    {&SearchUrlSteps::generateServiceParameters, "bridge parameters"},
    {&SearchUrlSteps::createClassicDriverSearchUrl, "Classic Driver"},
    {&SearchUrlSteps::createAutoanzeigenWohnUrl, "Autoanzeigen Wohn"},
    {&SearchUrlSteps::createAutoanzeigenMotorradUrl, "Autoanzeigen Motorrad"},
    {&SearchUrlSteps::createAutoanzeigenPkwUrl, "Autoanzeigen PKW"},
    {&SearchUrlSteps::createCaraworldReisemobilUrl, "CaraWorld motorhomes"},
    {&SearchUrlSteps::createCaraworldWohnwagenUrl, "CaraWorld caravans"},
    {&SearchUrlSteps::createAutoscoutSearchUrl, "AutoScout24 cars"},
    {&SearchUrlSteps::createAutoscoutMotoUrl, "AutoScout24 motorbikes"},
    {&SearchUrlSteps::createTruckscoutwohnUrl, "TruckScout24 caravans"},
    {&SearchUrlSteps::createTruckscoutBaumaschinenUrl, "TruckScout24 machines"},
    {&SearchUrlSteps::createTruckscoutLkwUrl, "TruckScout24 trucks"},
    {&SearchUrlSteps::createTruckscoutSattelzugmaschineUrl, "TruckScout24 tractors"},
    {&SearchUrlSteps::createTruckscoutTransporterUrl, "TruckScout24 vans"},
    {&SearchUrlSteps::createTruckscoutAnhaengerUrl, "TruckScout24 trailers"},
    {&SearchUrlSteps::createTruckscoutAufliegerUrl, "TruckScout24 semi-trailers"},
    {&SearchUrlSteps::createTruckscoutBusseUrl, "TruckScout24 buses"},
    {&SearchUrlSteps::createTrucksNLUrl, "TrucksNL"},
};

// The dispatcher of the direct search's own steps.
const SearchUrlDispatcher& Direct() {
  static const SearchUrlDispatcher dispatcher(DirectSearchUrlSteps());
  return dispatcher;
}

// Steps that only write down their names.
SearchUrlSteps Spies(std::vector<std::string>& calls) {
  SearchUrlSteps steps;
  for (const NamedStep& s : kSteps) {
    const std::string name = s.name;
    steps.*s.step = [&calls, name](suchparameter&) { calls.push_back(name); };
  }
  return steps;
}

}  // namespace

TEST(SearchUrlDispatcher, EveryBranchRunsItsBinderBeforeItsBuilders) {
  struct Row {
    const char* key;
    std::vector<std::string> calls;
    int state;  // after the dispatch; the agent starts with 5
  } rows[] = {
      {"Mobile (PKW)", {"Mobile car binder", "Mobile page", "bridge parameters"}, 5},
      {"Mobile (Anhänger)", {"Mobile trailer binder", "bridge parameters"}, 5},
      {"Mobile (Auflieger)", {"Mobile semi-trailer binder", "bridge parameters"}, 5},
      {"Mobile (LKW über 7,5t)", {"Mobile truck binder", "bridge parameters"}, 5},
      {"Mobile (LKW bis 7,5t)", {"Mobile van binder", "bridge parameters"}, 5},
      {"Mobile (Baumaschinen)", {"Mobile machine binder", "bridge parameters"}, 5},
      {"Mobile (Busse)", {"Mobile bus binder", "bridge parameters"}, 5},
      {"Mobile (SZM)", {"Mobile tractor binder", "bridge parameters"}, 5},
      {"Mobile (Motorrad)", {"Mobile motorbike binder", "bridge parameters"}, 5},
      {"Mobile (Wohn)", {"Mobile motorhome binder", "bridge parameters"}, 5},
      {"Mobile (Alle LKW)", {"Mobile all-trucks binder", "bridge parameters"}, 5},
      {"Classic Driver", {"Classic Driver"}, 5},
      {"Autoanzeigen (Wohn)", {"Autoanzeigen Wohn"}, 5},
      {"Autoanzeigen (Motorrad)", {"Autoanzeigen Motorrad"}, 5},
      {"Autoanzeigen (PKW)", {"Autoanzeigen PKW"}, 5},
      {"Caraworld (Wohn- und Reisemobile)", {"CaraWorld motorhomes"}, 5},
      {"Caraworld (Wohnwagen und Caravans)", {"CaraWorld caravans"}, 5},
      {"AutoScout24", {"AutoScout24 car binder", "AutoScout24 cars"}, 5},
      {"AutoScout24 (Moto)", {"AutoScout24 motorbike binder", "AutoScout24 motorbikes"}, 5},
      {"AutoScout24 (Wohn)", {"TruckScout24 caravans"}, 5},
      {"AutoScout24 (Baumaschinen)", {"TruckScout24 machines"}, 5},
      {"AutoScout24 (LKW)", {"TruckScout24 trucks"}, 5},
      {"AutoScout24 (SZM)", {"TruckScout24 tractors"}, 5},
      {"AutoScout24 (Transporter)", {"TruckScout24 vans"}, 5},
      {"AutoScout24 (Anhänger)", {"TruckScout24 trailers"}, 5},
      {"AutoScout24 (Auflieger)", {"TruckScout24 semi-trailers"}, 5},
      {"AutoScout24 (Busse)", {"TruckScout24 buses"}, 5},
      {AgentenManager::kTrucksNlMarketKey, {"TrucksNL"}, 5},
      {"BCA", {}, 5},
      {"easyautosale", {}, 5},
      // Keys are compared exactly and as a whole.
      {"autoscout24", {}, 3},
      {"AutoScout24 ", {}, 3},
      {"Mobile (Anhaenger)", {}, 3},
      {"Truckscout (LKW)", {}, 3},
      {"", {}, 3},
  };
  for (const Row& row : rows) {
    std::vector<std::string> calls;
    const SearchUrlDispatcher dispatcher(Spies(calls));
    suchparameter agent;
    agent.Boerse = row.key;
    agent.state = 5;
    agent.searchUrl = "alt";
    dispatcher.CreateSearchUrl(agent);
    EXPECT_EQ(calls, row.calls) << row.key;
    EXPECT_EQ(agent.state.load(), row.state) << row.key;
    EXPECT_EQ(agent.searchUrl, "alt") << row.key;
  }
}

// The load's two halves: the binder at once, the builders later; together
// they are the whole dispatch. No request is left to build for an agent the
// binder set aside or for an unknown key.
TEST(SearchUrlDispatcher, BindingAndBuildingAreTheTwoHalvesOfTheDispatch) {
  struct Row {
    const char* key;
    bool revise;  // the binder sets the agent aside
    std::vector<std::string> bound;
    bool toBuild;
    std::vector<std::string> built;
    int state;
  } rows[] = {
      {"Mobile (PKW)", false, {"Mobile car binder"}, true, {"Mobile page", "bridge parameters"}, 5},
      {"Mobile (PKW)", true, {"Mobile car binder"}, false, {}, kAgentStateRevise},
      {"Mobile (Alle LKW)", false, {"Mobile all-trucks binder"}, true, {"bridge parameters"}, 5},
      {"AutoScout24", false, {"AutoScout24 car binder"}, true, {"AutoScout24 cars"}, 5},
      {"AutoScout24", true, {"AutoScout24 car binder"}, false, {}, kAgentStateRevise},
      {"Classic Driver", false, {}, true, {"Classic Driver"}, 5},
      {"AutoScout24 (Busse)", false, {}, true, {"TruckScout24 buses"}, 5},
      {"BCA", false, {}, true, {}, 5},
      {"Autobild", false, {}, false, {}, 3},
  };
  for (const Row& row : rows) {
    std::vector<std::string> calls;
    SearchUrlSteps steps = Spies(calls);
    if (row.revise)
      for (StepMember binder : {&SearchUrlSteps::assignMobileCarMakeModel, &SearchUrlSteps::assignAutoscoutCarMakeModel})
        steps.*binder = [&calls](suchparameter& a) {
          calls.push_back("set aside");
          a.state = kAgentStateRevise;
        };
    const SearchUrlDispatcher dispatcher(steps);
    suchparameter agent;
    agent.Boerse = row.key;
    agent.state = 5;
    agent.searchUrl = "alt";
    const bool toBuild = dispatcher.BindAgent(agent);
    EXPECT_EQ(toBuild, row.toBuild) << row.key;
    EXPECT_EQ(agent.state.load(), row.state) << row.key;
    const std::vector<std::string> bound = row.revise ? std::vector<std::string>{"set aside"} : row.bound;
    EXPECT_EQ(calls, bound) << row.key;
    EXPECT_EQ(agent.searchUrl, row.revise ? "" : "alt") << row.key;
    calls.clear();
    if (toBuild) dispatcher.BuildRequest(agent);
    EXPECT_EQ(calls, row.built) << row.key;
  }
}

// A whole dispatch builds from the criteria as they are now: a build the
// load left waiting is dropped.
TEST(SearchUrlDispatcher, TheWholeDispatchDropsAWaitingBuild) {
  std::vector<std::string> calls;
  const SearchUrlDispatcher dispatcher(Spies(calls));
  suchparameter agent;
  agent.Boerse = "Classic Driver";
  int waiting = 0;
  agent.DeferRequest(std::make_shared<const suchparameter::RequestBuilder>([&](suchparameter&) { ++waiting; }));
  dispatcher.CreateSearchUrl(agent);
  EXPECT_EQ(calls, (std::vector<std::string>{"Classic Driver"}));
  EXPECT_FALSE(agent.IsRequestDeferred());
  agent.EnsureRequest();
  EXPECT_EQ(waiting, 0);
}

TEST(SearchUrlDispatcher, StartDelayFromTheInjectedSource) {
  std::vector<std::pair<int, int>> ranges;
  const SearchUrlDispatcher dispatcher(DirectSearchUrlSteps([&](int low, int high) {
    ranges.emplace_back(low, high);
    return 9;
  }));
  auto agent = AnyAgent();
  agent->Boerse = "AutoScout24";
  dispatcher.CreateSearchUrl(*agent);
  EXPECT_EQ(agent->startDelay, 9);
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 10}}));

  // The program's own source stays inside 1 to 10.
  for (int i = 0; i < 100; ++i) {
    Direct().CreateSearchUrl(*agent);
    EXPECT_GE(agent->startDelay, 1);
    EXPECT_LE(agent->startDelay, 10);
  }
}

TEST(SearchUrlDispatcher, ASecondCallGivesTheSameUrls) {
  const char* keys[] = {"Mobile (PKW)", "Classic Driver", "Caraworld (Wohn- und Reisemobile)",
                        "Caraworld (Wohnwagen und Caravans)", "AutoScout24", "AutoScout24 (Moto)", "AutoScout24 (Wohn)",
                        "AutoScout24 (Baumaschinen)", "AutoScout24 (LKW)", "AutoScout24 (SZM)",
                        "AutoScout24 (Transporter)", "AutoScout24 (Anhänger)", "AutoScout24 (Auflieger)",
                        "AutoScout24 (Busse)", AgentenManager::kTrucksNlMarketKey};
  for (const char* key : keys) {
    auto agent = AnyAgent();
    agent->Boerse = key;
    agent->Marke = "Hobby Wagen";
    agent->Preisvon = "10.000";
    agent->Variante = "Sport, Plus";
    agent->Fahrzeugart = "Kipper";
    agent->Kategorie = "LKW";
    Direct().CreateSearchUrl(*agent);
    const std::string search = agent->searchUrl, page = agent->secondUrl;
    const unsigned char exact = agent->adAgeByMarketplace;
    // Where another test loaded the lookups, the make is unknown to some of
    // them: such an agent is marked for revision and gets no request at all.
    if (agent->state != kAgentStateRevise) EXPECT_FALSE(search.empty() && page.empty()) << key;
    Direct().CreateSearchUrl(*agent);
    EXPECT_EQ(agent->searchUrl, search) << key;
    EXPECT_EQ(agent->secondUrl, page) << key;
    EXPECT_EQ(agent->adAgeByMarketplace, exact) << key;
  }
}

// ---- a failing build ------------------------------------------------------------------

TEST(SearchUrlGuard, AFailedBuildIsLoggedShownAndKeepsTheOldUrl) {
  CreateDataFolders();
  TheLogger().SetWriteErrorLog(1);
  std::vector<std::string> shown;
  SetUserMessageHandler([&](const std::string& text, const std::string&, int) { shown.push_back(text); });

  suchparameter agent;
  agent.searchUrl = "alte Adresse";
  const bool built = search_url::GuardUrlBuild("URLCreator::CreateAutoscoutSearchUrl", [&] {
    std::string url = "neu";
    throw std::length_error("zu lang: 4711");
    agent.searchUrl = url;
  });

  SetUserMessageHandler(nullptr);
  TheLogger().SetWriteErrorLog(0);
  const std::string errors = ReadFileBytes(ToFsPath(GetLogsFolder()) / kErrorLogFile);
  EXPECT_FALSE(built);
  EXPECT_EQ(agent.searchUrl, "alte Adresse");
  EXPECT_EQ(shown, std::vector<std::string>{"zu lang: 4711"});
  EXPECT_NE(errors.find("URLCreator::CreateAutoscoutSearchUrl"), std::string::npos);
  EXPECT_NE(errors.find("zu lang: 4711"), std::string::npos);
}

// ---- a whole agent file -------------------------------------------------------------------

namespace {

class AgentFileWithDispatcher : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { Direct().CreateSearchUrl(agent); }
};

}  // namespace

TEST_F(AgentFileWithDispatcher, EveryAgentGetsItsRequest) {
  ASSERT_EQ(agents.size(), 33u);
  EXPECT_EQ(hookCalls, 33);
  const std::string as24 = "https://www.autoscout24.de/";
  const std::string as24Tail = "&page=1&maxresults=500&results=80&sort=age&desc=1&um=True&size=20";
  const std::string ts24 = "https://www.truckscout24.de";
  const std::string aa = "http://www.autoanzeigen.de/isa/autoanzeigen/";
  const std::string aaRanges =
      "&price_geq=-1&price_leq=Alle&kilometres_geq=Alle&kilometres_leq=Alle&firstRegistration_geq=Alle"
      "&firstRegistration_leq=Alle&enginePerformance_geq=Alle&enginePerformance_leq=Alle";
  const std::string aaTail = "&sortOrder=price&adsPerPage=100";
  struct Expected {
    const char* id;
    std::string searchUrl;
    std::string page;
    int state;
    unsigned char active;
  } expected[] = {
      {"MOBPKW0001", "",
       "https://suchen.mobile.de/fahrzeuge/search.html?&ambitCountry=DE&damageUnrepaired=ALSO_DAMAGE_UNREPAIRED"
       "&daysAfterCreation=1&isSearchRequest=true&ll=48.1372%2C11.5755&makeModelVariant1.makeId=1900"
       "&makeModelVariant1.modelId=23&rd=50&scopeId=C&zipcode=80331&zipcodeRadius=50",
       0, 1},
      {"MOBANH0001", "", "", 0, 1},
      {"MOBAUF0001", "", "", 0, 1},
      {"MOBLKW0001", "", "", 0, 1},
      {"MOBLKW0002", "", "", 0, 1},
      {"MOBBAU0001", "", "", 0, 1},
      {"MOBBUS0001", "", "", 0, 1},
      {"MOBSZM0001", "", "", 0, 1},
      {"MOBMOT0001", "", "", 0, 1},
      {"MOBWOH0001", "", "", 0, 1},
      {"MOBALL0001", "", "", 0, 1},
      {"CLASSIC001",
       "https://www.classicdriver.com/de/api/search/cars/?make=900017&model=900019&price_from=10000&price_to=50000"
       "&nit=500",
       "https://www.classicdriver.com/de/cars/Alfa-Romeo/1900?price_from=10000&price_to=50000&currency=EUR&page=1", 0,
       1},
      // The make lists are empty until start-up fills them: "&make=" goes out empty.
      {"AAWOHN0001",
       aa + "v_searchCaravan?reserved=1&category=5&make=&model_ilike=(beliebig)&zipcode=&perimeter=&country=DE" +
           aaRanges + "&constructionType=&fuelType=Alle&doors=&color_ilike=&ageInDays=Alle" + aaTail,
       "", 0, 1},
      {"AAMOTO0001",
       aa + "b_searchBike?reserved=1&category=7&make=&model_ilike=(beliebig)&zipcode=&perimeter=&country=DE" +
           aaRanges + "&displacement_geq=Alle&displacement_leq=Alle&constructionType=&driveType=Alle&fuelType=Alle"
           "&color_ilike=&ageInDays=Alle" + aaTail,
       "", 0, 1},
      {"AAPKW00001",
       aa + "c_searchCar?category=1&make=&model_ilike=(beliebig)&zipcode=&perimeter=&city=&country=DE" + aaRanges +
           "&fuelType=Alle&doors=&color_ilike=&ageInDays=Alle" + aaTail,
       "", 0, 1},
      {"CARARM0001", "http://www.caraworld.de/Wohnmobile/Hymer/leistung:kw/100%7C*", "", 0, 1},
      {"CARAWW0001", "http://www.caraworld.de/wohnwagen/Knaus%20Tabbert/preis:vk-brutto/15000%7C*", "", 0, 1},
      {"AS24PKW001", as24 + "lst/bmw/118/ve_118d?&mmvco=1&pricefrom=0&powertype=kw&ustate=A,N,U&cy=D" + as24Tail,
       "", 0, 1},
      // Its make is unknown to the lookup: no request rather than one without the make.
      {"AS24PKW002", "", "", 8, 0},
      {"AS24MOT001",
       as24 +
           "ergebnisse?&mmvmk0=13&make=13&mmvmd0=75522&model=75522&mmvco=1&pricefrom=0&powertype=kw"
           "&ustate=A,N,U&cy=D&page=1&maxresults=500&results=80&atype=B&sort=age&desc=1&um=True&size=20",
       "", 0, 1},
      {"TS24WOH001",
       ts24 +
           "/main/search/index?main-category-ids[]=2357&sub-category-ids[]=249&substructure_id=0&make=679&model="
           "&powerfrom=0&powerto=0&yearfrom=0&yearto=0&totweightfrom=-1&totweightto=-1&price_type=2"
           "&sort=dateofinsertion&countryId=D&color_id=0&gearingtype_id=0&catalysator_id=0&fuel_id=0&age=0"
           "&language=ger&vehicleTypeId=10",
       "", 0, 1},
      {"TS24BAU001",
       ts24 +
           "/main/search/index?main-category-ids[]=8&sub-category-ids[]=105&sub-sub-category-ids[]=865"
           "&language=ger&vehicleTypeId=7",
       "", 0, 1},
      {"TS24LKW001",
       ts24 +
           "/main/search/index?sub-category-ids[]=246&main-category-ids[]=7&sub-sub-category-ids[]=1868"
           "&manufacturers[]=MAN",
       "", 0, 1},
      {"TS24SZM001", ts24 + "/main/search/index?main-category-ids[]=7&sub-category-ids[]=252&sub-sub-category-ids[]=1798",
       "", 0, 1},
      {"TS24TRA001", ts24 + "/main/search/index?main-category-ids[]=7&sub-category-ids[]=249", "", 0, 1},
      {"TS24ANH001", ts24 + "/main/search/index?main-category-ids[]=7&sub-category-ids[]=241&sub-sub-category-ids[]=1790",
       "", 0, 1},
      {"TS24AUF001", ts24 + "/main/search/index?main-category-ids[]=7&sub-category-ids[]=783&sub-sub-category-ids[]=1844",
       "", 0, 1},
      {"TS24BUS001", ts24 + "/List?vehicleTypeId=6&substructure_id=43", "", 0, 1},
      {"TRUCKSNL01",
       "http://www.trucks.nl/SearchResult.asp?category=TRCK&make=&construction=&yearfrom=&yearuntil=&country=DE"
       "&SearchDescription=Kran%20%26%20Co",
       "", 0, 0},
      {"BCA0000001", "", "", 0, 1},
      {"EASY000001", "", "", 0, 1},
      {"UNKNOWN001", "", "", 3, 1},
      // An old key reaches its current branch.
      {"OLDKEY0001", ts24 + "/List?vehicleTypeId=6&substructure_id=44", "", 0, 1},
  };
  for (const Expected& e : expected) {
    const suchparameter& a = Agent(e.id);
    EXPECT_EQ(a.searchUrl, e.searchUrl) << e.id;
    EXPECT_EQ(a.secondUrl, e.page) << e.id;
    EXPECT_EQ(a.state.load(), e.state) << e.id;
    EXPECT_EQ(a.Agentaktiv.load(), e.active) << e.id;
  }
  // The file's "24 Stunden" was migrated to "1 Tag", which the page shows exactly.
  EXPECT_EQ(Agent("MOBPKW0001").AlterderAnzeige, "1 Tag");
  EXPECT_EQ(Agent("MOBPKW0001").adAgeByMarketplace, 1);
  EXPECT_EQ(Agent("OLDKEY0001").Boerse, "AutoScout24 (Busse)");
}

TEST_F(AgentFileWithDispatcher, BindersSetRecordsAndSetAsideUnknownMakes) {
  const suchparameter& semiTrailer = Agent("MOBAUF0001");
  ASSERT_NE(semiTrailer.makeEntry, nullptr);
  EXPECT_EQ(semiTrailer.makeEntry, theMesaLookup.FindSemiTrailerMake("Chereau"));
  EXPECT_EQ(theMesaLookup.FindCarMake("Chereau"), nullptr);  // so only the semi-trailer list could bind it

  const suchparameter& car = Agent("AS24PKW001");
  EXPECT_EQ(car.makeEntry, theAutoscoutLookup.FindCarMake("BMW"));
  EXPECT_GE(car.startDelay, 1);
  EXPECT_LE(car.startDelay, 10);

  // The make the lookup lacks stays as stored; the agent gets no request at
  // all rather than one that would search every make.
  const suchparameter& revised = Agent("AS24PKW002");
  EXPECT_EQ(revised.Marke, "Trabbi");
  EXPECT_EQ(revised.Agentname, "_Überarbeiten_ Alt");
  EXPECT_EQ(revised.state.load(), kAgentStateRevise);
  EXPECT_EQ(revised.Agentaktiv.load(), 0);
  EXPECT_TRUE(revised.searchUrl.empty());
}
