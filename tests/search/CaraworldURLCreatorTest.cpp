// CaraWorld caravan and motorhome addresses.
#include "search/CaraworldURLCreator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SearchUrlTestSupport.h"

namespace {

// Each base is also the whole expected address when no criterion is set; further segments are
// appended to it. The comparison is exact, so the lower-case wohnwagen and the capital W of
// Wohnmobile both matter.
const std::string kCaravans = "http://www.caraworld.de/wohnwagen";
const std::string kMotorhomes = "http://www.caraworld.de/Wohnmobile";

struct Case {
  const char* name;
  // Sets only the criteria the row is about; the other fields stay as AnyAgent returns them.
  std::function<void(suchparameter&)> setUp;
  std::string expected;
};

}  // namespace

// CreateWohnwagenUrl leaves its result in the agent's searchUrl. A range open on one side gets a
// star there: a price from 15.000 becomes 15000%7C*, a price to 30.000 becomes *%7C30000.
TEST(CaraworldUrl, CaravanSegments) {
  const Case cases[] = {
      {"nothing set", [](suchparameter&) {}, kCaravans},
      {"make only", [](suchparameter& a) { a.Marke = "Hobby"; }, kCaravans + "/Hobby"},
      {"make with a blank", [](suchparameter& a) { a.Marke = "Knaus Tabbert"; }, kCaravans + "/Knaus%20Tabbert"},
      {"model without make", [](suchparameter& a) { a.Model = "De Luxe"; }, kCaravans + "/De%20Luxe"},
      {"price from", [](suchparameter& a) { a.Preisvon = "15.000"; }, kCaravans + "/preis:vk-brutto/15000%7C*"},
      {"price to", [](suchparameter& a) { a.Preisbis = "30.000"; }, kCaravans + "/preis:vk-brutto/*%7C30000"},
      {"weight keeps its dot", [](suchparameter& a) { a.GesammtGewichtbis = "3.500 kg"; },
       kCaravans + "/gewichte:gesamtmasse/*%7C3.500"},
      {"empty criteria count as not set",
       [](suchparameter& a) {
         // An assigned empty string must drop the whole segment, not produce one with an empty
         // value.
         a.pairBond1Von = "";
         a.Variante2 = "";
         a.GesammtGewichtvon = "";
         a.GesammtGewichtbis = "";
         a.pairBond3Von = "";
         a.Marke = "";
       },
       kCaravans},
      {"every common segment in order",
       [](suchparameter& a) {
         // The leading blank and the unit are cut, which gives gewichte:zuladung/500%7C*.
         a.Variante2 = " 500 kg";
         a.ABS = 1;
         a.BSS = 1;
         // Segment order comes from the creator, not from the order of these assignments:
         // gebrauchtfahrzeug precedes neufahrzeug, each in a fahrzeugart segment of its own.
         a.Neufahrzeug = 1;
         a.Gebrauchtanzeigen = 1;
         a.NurHaendler = 1;
         // The unit goes with or without a blank before it, so these two give 500%7C700.
         a.pairBond3Von = "500 cm";
         a.pairBond3Bis = "700cm";
         // Weights keep the thousands dot (1.200) while prices lose it (1.000 becomes 1000), so
         // the two cannot share one clean-up.
         a.GesammtGewichtvon = "1.200kg";
         a.EZvon = "2010";
         a.EZbis = "2015";
         a.pairBond1Von = "4";
         a.Preisvon = "1.000";
         a.Preisbis = "9.000";
       },
       kCaravans +
           "/preis:vk-brutto/1000%7C9000/schlafplaetze/4%7C*/erstzulassung/2010%7C2015"
           "/gewichte:gesamtmasse/1.200%7C*/dimensionen:laenge-cm/500%7C700/gewichte:zuladung/500%7C*"
           "/anbieter/haendler/fahrzeugart/gebrauchtfahrzeug/fahrzeugart/neufahrzeug/betten/einzelbetten%7Cetagenbetten"},
      {"both seller flags: private only",
       [](suchparameter& a) {
         a.NurPrivat = 1;
         a.NurHaendler = 1;
       },
       kCaravans + "/anbieter/privat"},
      {"every bed kind",
       [](suchparameter& a) {
         // Unlike the vehicle kinds, bed kinds share a single segment, joined by %7C.
         a.ABS = 1;
         a.ASR = 1;
         a.ESP = 1;
         a.BSS = 1;
       },
       kCaravans + "/betten/einzelbetten%7Cdoppel-franz-bett%7Calkoven-hubbett%7Cetagenbetten"},
  };
  for (const Case& c : cases) {
    auto a = AnyAgent();
    c.setUp(*a);
    CaraworldURLCreator().CreateWohnwagenUrl(*a);
    EXPECT_EQ(a->searchUrl, c.expected) << c.name;
  }
}

TEST(CaraworldUrl, MotorhomeSegments) {
  // The motorhome address reuses the common segments and puts its own after them.
  const Case cases[] = {
      {"nothing set", [](suchparameter&) {}, kMotorhomes},
      {"power range", [](suchparameter& a) {
         a.kwvon = "100 kW";
         a.kwbis = "150 kW";
       },
       kMotorhomes + "/leistung:kw/100%7C150"},
      {"alcove and integrated", [](suchparameter& a) {
         a.Platzhalter1 = 1;
         a.Platzhalter3 = 1;
       },
       kMotorhomes + "/aufbauart/alkoven%7Cintegriert"},
      {"common part first, then the motorhome segments in order",
       [](suchparameter& a) {
         a.Marke = "Hymer";
         a.Platzhalter5 = 1;
         // Fuel and gearbox texts are turned into address words: here manuelle-schaltung, and
         // autogas-lpg for the fuel below.
         a.Getriebe = "manuelle Schaltung";
         a.Kraftstoff = "Autogas (LPG)";
         a.pairBond2Von = "280 cm";
         a.kmvon = "10.000";
         a.Sitzebis = "4";
         a.Preisvon = "20.000";
       },
       kMotorhomes +
           "/Hymer/preis:vk-brutto/20000%7C*/sitze-mit-gurt/4%7C*/km-stand/10000%7C*/dimensionen:hoehe-cm/280%7C*"
           "/kraftstoff/autogas-lpg/getriebe/manuelle-schaltung/aufbauart/sondermobil"},
      {"unknown fuel and gearbox", [](suchparameter& a) {
         // A text without a known address word drops its segment, so the address stays the bare
         // base.
         a.Kraftstoff = "Elektro";
         a.Getriebe = "Automatik";
       },
       kMotorhomes},
  };
  for (const Case& c : cases) {
    auto a = AnyAgent();
    c.setUp(*a);
    CaraworldURLCreator().CreateReisemobilUrl(*a);
    EXPECT_EQ(a->searchUrl, c.expected) << c.name;
  }
}
