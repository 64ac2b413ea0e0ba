// The filter of easyautosale listings: its criteria in their order, and which
// agents see a listing at all.
#include "auctions/EasyautosaleFilter.h"

#include <gtest/gtest.h>

#include "../feeds/FeedTestSupport.h"
#include "auctions/EasyautosaleRss.h"
#include "core/CarContainer.h"

namespace {

// A listing as the reader makes it.
CarContainer Listing() {
  // The table's bounds are chosen around these values: 03/19, 85.000 km and 110 kW. Changing one
  // of them here moves the outcome of the rows that sit just beside it, such as 111 and 109 for
  // the power.
  CarContainer c;
  c.Boerse = "easyautosale";
  c.Autoname = "Alfa Romeo Giulia Veloce";
  c.Make = "Alfa Romeo";
  c.modelDes = "Giulia Veloce";
  c.Aufbau = "Kombi";
  c.EZ = "03/19";
  c.KM = "85.000 km";
  c.KW = "110 kW";
  c.isAuction = 1;
  return c;
}

// One case: the wishes put on the agent, an optional change to the listing, and the exact reason
// expected. A nullptr for either edit leaves that side as it is.
struct Row {
  const char* name;
  AgentEdit agent;
  std::function<void(CarContainer&)> listing;
  const char* reason;  // "" = taken
  // Stands last with a default, so that only a row about the ignore switches has to name it.
  IgnoreConfig ignore = IgnoreNothing();
};

TEST(EasyautosaleFilter, CriteriaInTheirOrder) {
  // Builds an edit that assigns one text field. The lambda keeps the bare pointer, which is fine
  // for string literals because they live as long as the program.
  const auto set = [](auto member, const char* value) {
    return [member, value](suchparameter& a) { a.*member = value; };
  };
  const Row rows[] = {
      {"nothing wished", nullptr, nullptr, ""},
      {"two-word make", set(&suchparameter::Marke, "Alfa Romeo"), nullptr, ""},
      {"other make", set(&suchparameter::Marke, "BMW"), nullptr, "Marke"},
      {"empty make never matches a make", set(&suchparameter::Marke, "BMW"),
       [](CarContainer& c) { c.Make = ""; }, "Marke"},
      {"model from the description", set(&suchparameter::Model, "Giulia"), nullptr, ""},
      {"model missing", set(&suchparameter::Model, "Stelvio"), nullptr,
       "Model nicht gefunden. Sollte: STELVIO ist GIULIAVELOCE"},
      {"model not at start",
       [](suchparameter& a) {
         // VELOCE does occur in GIULIAVELOCE, but at position 6 and not at 0, so only the
         // start-of-text switch makes this row fail.
         a.Model = "Veloce";
         a.ModelMatchOnlyAtTextStart = 1;
       },
       nullptr, "Model nicht am Anfang gefunden. Sollte: VELOCE ist GIULIAVELOCE"},
      {"registration too old",
       [](suchparameter& a) {
         // From April 2019 on, the listing's March 2019 is one month short. The month is written
         // without a leading zero.
         a.EZvon = "2019";
         a.ezVonMonth = "4";
       },
       nullptr, "EZ zu alt"},
      {"registration from in month", [](suchparameter& a) {
         // The lower bound is inclusive: March 2019 satisfies a wish from March 2019.
         a.EZvon = "2019";
         a.ezVonMonth = "3";
       },
       nullptr, ""},
      {"registration too new",
       [](suchparameter& a) {
         a.EZbis = "2019";
         a.ezBisMonth = "2";
       },
       nullptr, "EZ zu neu"},
      {"1985 read as nineteen",
       [](suchparameter& a) {
         // Read as 1985, the year 85 lies before the bound of 12/1990. Read as 2085 it would fail
         // as too new.
         a.EZbis = "1990";
         a.ezBisMonth = "12";
       },
       [](CarContainer& c) { c.EZ = "07/85"; }, ""},
      {"no registration, switch off", set(&suchparameter::EZvon, "2010"), [](CarContainer& c) { c.EZ = ""; },
       "keine Erstzulassung"},
      {"no registration, switch on", set(&suchparameter::EZvon, "2010"), [](CarContainer& c) { c.EZ = ""; }, "",
       IgnoreConfig{true, true, true, true}},
      {"km too low", [](suchparameter& a) { a.genaukmvon = 90000; }, nullptr, "km vom Fahrzeug zu gering"},
      {"km too high", [](suchparameter& a) { a.genaukmbis = 80000; }, nullptr, "km vom Fahrzeug zu hoch"},
      {"km at the bound", [](suchparameter& a) { a.genaukmbis = 85000; }, nullptr, ""},
      {"no km counts as 0", [](suchparameter& a) { a.genaukmvon = 1; }, [](CarContainer& c) { c.KM = ""; },
       "km vom Fahrzeug zu gering"},
      {"power too low", [](suchparameter& a) { a.genaukwvon = 111; }, nullptr, "Leistung vom Fahrzeug zu gering"},
      {"power too high", [](suchparameter& a) { a.genaukwbis = 109; }, nullptr, "Leistung vom Fahrzeug zu hoch"},
      {"body among the words", set(&suchparameter::Fahrzeugart, "Kombi Limousine"), nullptr, ""},
      {"body not among them", set(&suchparameter::Fahrzeugart, "Kombi Limousine"),
       [](CarContainer& c) { c.Aufbau = "Cabrio/Roadster"; }, "Kategorie"},
      {"empty body wish takes every body", set(&suchparameter::Fahrzeugart, ""),
       [](CarContainer& c) { c.Aufbau = "Cabrio/Roadster"; }, ""},
      {"make fails before body",
       [](suchparameter& a) {
         // Both wishes fail for an Alfa Romeo with the body Kombi, so the reason reveals which
         // criterion is checked first.
         a.Marke = "BMW";
         a.Fahrzeugart = "Limousine";
       },
       nullptr, "Marke"},
      {"km fails before power",
       [](suchparameter& a) {
         // 85.000 km is below 90000 and 110 kW is below 200; only the mileage is reported.
         a.genaukmvon = 90000;
         a.genaukwvon = 200;
       },
       nullptr, "km vom Fahrzeug zu gering"},
      {"no price criterion", [](suchparameter& a) { a.genauPreisbis = 1; }, nullptr, ""},
  };
  const EasyautosaleFilter filter;
  for (const Row& r : rows) {
    // Every row edits its own new listing, so no change carries over to the next row.
    CarContainer c = Listing();
    if (r.listing) r.listing(c);
    // The market is set before the row's own edit, so a row could still replace it.
    const AgentCriteria agent = Prepared(
        [&](suchparameter& a) {
          a.Boerse = "easyautosale";
          if (r.agent) r.agent(a);
        },
        r.ignore);
    // The filter's vehicle is made from the container here, after the row's edit, so that the edit
    // reaches the check.
    EXPECT_EQ(filter.CheckCarContainer(agent, CarContainerFilterBase::FilterVehicleOf(c)), r.reason) << r.name;
  }
}

TEST(EasyautosaleFilter, WhoSeesAListing) {
  struct Case {
    const char* market;
    int fromAuctions;
    bool takes;
  };
  // An easyautosale agent sees the listing even with the auction flag at 0. Mobile (PKW) and
  // AutoScout24 agents need the flag at 1, while BCA and Mobile (Motorrad) agents get nothing even
  // with it.
  const Case cases[] = {{"easyautosale", 0, true},  {"Mobile (PKW)", 1, true}, {"Mobile (PKW)", 0, false},
                        {"AutoScout24", 1, true},   {"AutoScout24", 0, false}, {"BCA", 1, false},
                        {"Mobile (Motorrad)", 1, false}};
  const EasyautosaleFilter filter;
  const CarContainer listing = Listing();
  for (const Case& k : cases) {
    AgentArray agents;
    auto agent = AddMarketAgent(agents, "A1", k.market);
    agent->DoFilterFromAuctions = k.fromAuctions;
    // Built after the flag is set, since Filter is handed the snapshot and not the agent array.
    const auto snapshot = BuildAgentSnapshot(agents, IgnoreNothing());
    // Filter returns the hit text of the agent that took the listing, or an empty string if none
    // did.
    const std::string hit = filter.Filter(listing, *snapshot);
    EXPECT_EQ(!hit.empty(), k.takes) << k.market << " " << k.fromAuctions;
    if (k.takes) EXPECT_EQ(HitAgentId(hit), "A1");
  }
  // An inactive or hidden agent takes nothing.
  for (int variant = 0; variant < 2; ++variant) {
    AgentArray agents;
    auto agent = AddMarketAgent(agents, "A1", "easyautosale");
    // Each pass switches off just one of the two fields. The same agent with both left alone takes
    // the listing, as the first case above shows, so either field is enough to keep it out.
    if (variant == 0) agent->Agentaktiv = 0;
    else agent->visible = 0;
    EXPECT_EQ(filter.Filter(listing, *BuildAgentSnapshot(agents, IgnoreNothing())), "") << variant;
  }
}

// BMWAGENT stands first but fails on the make, so the search goes on. ALFA1 and ALFA2 would both
// accept the listing; the earlier one gets it, and the single hit text names that agent.
TEST(EasyautosaleFilter, TheFirstAgentInArrayOrderTakesTheListing) {
  AgentArray agents;
  AddMarketAgent(agents, "BMWAGENT", "easyautosale")->Marke = "BMW";
  AddMarketAgent(agents, "ALFA1", "easyautosale")->Marke = "Alfa Romeo";
  AddMarketAgent(agents, "ALFA2", "easyautosale")->Marke = "Alfa Romeo";
  const std::string hit = EasyautosaleFilter().Filter(Listing(), *BuildAgentSnapshot(agents, IgnoreNothing()));
  EXPECT_EQ(HitAgentId(hit), "ALFA1");
  EXPECT_NE(hit.find("<treffer>neu</treffer>"), std::string::npos);
}

}  // namespace
