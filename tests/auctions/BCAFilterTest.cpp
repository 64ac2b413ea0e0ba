// The BCA agent filter: every criterion with its reason, the order in which
// they decide, the equipment wishes, the first-registration switch, and which
// agents see a BCA vehicle at all.
#include "auctions/BCAFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "BcaEquipmentRows.h"
#include "core/CarContainer.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"

namespace {

using AgentEdit = std::function<void(suchparameter&)>;
using VehicleEdit = std::function<void(CarContainer&)>;

// Switches off all four ignore settings, so missing data is judged instead of excused. The rows
// that expect "keine Erstzulassung" depend on this, because with IgnoreMissingFirstRegistration
// set the same vehicle would pass.
IgnoreConfig Strict() { return IgnoreConfig{false, false, false, false}; }

// A BCA vehicle as the reader makes it; every default agent takes it.
std::shared_ptr<CarContainer> Vehicle(const VehicleEdit& edit = {}) {
  auto c = std::make_shared<CarContainer>();
  c->Boerse = "BCA";
  c->Make = "Volkswagen";
  c->Model = "Golf";
  c->modelDes = "1.4 TSI Highline";
  // Prices and mileage are display text with a point between thousands, so this reads as 12500.
  // The price rows sit close around it: a minimum of 13000 and a maximum of 12000 both refuse the
  // vehicle, while a maximum of exactly 12500 passes.
  c->Preis = "12.500 €";
  c->KM = "123.456 km";
  c->KW = "110 kW";
  // Month and two-digit year, so March 2015. A lower bound of 2016 makes the car too old and an
  // upper bound of 2014 too new.
  c->EZ = "03/15";
  c->Kraftstoff = "Diesel";
  c->Getriebeart = "Schaltgetriebe";
  c->Farbe = "Schwarz";
  c->Aufbau = "Limousine";
  c->EmissionClass = "Euro 5";
  c->EmissionSticker = "2 (Rot)";
  c->seats = "2";
  c->doors = "5";
  c->equipment = {"FC001"};
  c->isAuction = 1;
  // The edit runs last, so it can overwrite or blank the values set above. The test guards against
  // an empty std::function, which would throw std::bad_function_call when called.
  if (edit) edit(*c);
  return c;
}

// Builds an agent with just an id and a market; all other wishes keep the defaults of
// suchparameter. The edit runs after both are set, and an empty edit leaves the agent without
// further wishes.
std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& market, const AgentEdit& edit = {}) {
  auto a = std::make_shared<suchparameter>();
  a->ID = id;
  a->Boerse = market;
  if (edit) edit(*a);
  return a;
}

// Runs one agent against one vehicle directly through CheckCarContainer and returns the reason for
// the refusal, or an empty string if the agent takes the vehicle. No snapshot is built here, so
// the choice between agents and the skipping of agents are tested separately through Filter.
std::string Reason(const AgentEdit& agent, const VehicleEdit& vehicle = {}, const IgnoreConfig& ignore = Strict()) {
  // The named pointer keeps the container alive until the check in the last line has finished.
  const std::shared_ptr<CarContainer> v = Vehicle(vehicle);
  const AgentCriteria criteria = PrepareAgentCriteria(Agent("A", "BCA", agent), ignore);
  return BCAFilter().CheckCarContainer(criteria, CarContainerFilterBase::FilterVehicleOf(*v));
}

// One wish per criterion that the base vehicle does not meet, in the filter's order.
struct Row {
  const char* name;
  // An empty edit means the default agent here, and the unchanged base vehicle in the next field.
  AgentEdit agent;
  VehicleEdit vehicle;
  // The exact text expected from the filter; an empty string stands for a vehicle that passes.
  const char* reason;
};
// The order of these rows is part of the test: TheFirstFailingCriterionInOrderDecides applies them
// together from some row to the end. So each row must set a field of its own, must have an agent
// edit, and must fail against the unchanged base vehicle. A new criterion belongs at the position
// where the filter checks it.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"price min exact", [](suchparameter& a) { a.genauPreisvon = 13000; }, {}, "zu billig 1"},
      {"price max exact", [](suchparameter& a) { a.genauPreisbis = 12000; }, {}, "zu teuer 1"},
      {"make", [](suchparameter& a) { a.Marke = "Audi"; }, {}, "Marke"},
      {"model", [](suchparameter& a) { a.Model = "Passat"; }, {}, "Model nicht gefunden. Sollte: PASSAT ist GOLF"},
      {"variant", [](suchparameter& a) { a.Variante = "Comfortline"; }, {}, "Variante"},
      {"km min", [](suchparameter& a) { a.kmvon = "150.000"; }, {}, "km vom Fahrzeug zu gering"},
      {"km max", [](suchparameter& a) { a.kmbis = "100.000"; }, {}, "km vom Fahrzeug zu hoch"},
      {"power min", [](suchparameter& a) { a.kwvon = "150 kW (204 PS)"; }, {}, "Leistung vom Fahrzeug zu gering"},
      {"power max", [](suchparameter& a) { a.kwbis = "100 kW (136 PS)"; }, {}, "Leistung vom Fahrzeug zu hoch"},
      {"fuel", [](suchparameter& a) { a.Kraftstoff = "Benzin"; }, {}, "Kraftstoff DIESEL"},
      {"gearbox", [](suchparameter& a) { a.Getriebe = "Automatik"; }, {}, "Getriebe SCHALTGETRIEBE"},
      {"registration from", [](suchparameter& a) { a.EZvon = "2016"; }, {}, "EZ zu alt"},
      {"registration to", [](suchparameter& a) { a.EZbis = "2014"; }, {}, "EZ zu neu"},
      {"colour", [](suchparameter& a) { a.Farbe = "Rot"; }, {}, "Falsche Farbe"},
      {"category", [](suchparameter& a) { a.Fahrzeugart = "Kombi"; }, {}, "Kategorie"},
      {"equipment", [](suchparameter& a) { a.Bluetooth = 1; }, {}, "Kein Bluetooth"},
      {"emission class", [](suchparameter& a) { a.Schadstoffklasse = "Euro6"; }, {}, "Nicht Euro6"},
      {"sticker", [](suchparameter& a) { a.Feinstaubplakette = "gelb"; }, {}, "Nicht Feinstaub gelb"},
      {"seats", [](suchparameter& a) { a.Sitzevon = "3 bis 6"; }, {}, "nicht 3 bis 6 Sitze"},
      {"doors", [](suchparameter& a) { a.Tuerenvon = "2/3"; }, {}, "Nicht 2/3"},
  };
  return rows;
}

// Further wishes and vehicles, each with its reason (or passing).
const std::vector<Row>& MoreRows() {
  // Here the order has no meaning and a row may change the vehicle too. Many rows pin a boundary:
  // with 123456 km a maximum of 123456 passes and 123455 refuses, and for 03/15 a lower bound of
  // month 3 passes while month 4 gives "EZ zu alt". Reasons ending in 1 come from the exact price
  // fields, those ending in 2 from the text fields. A registration of "2015" is not in the
  // month/year form, so it passes even the contradictory bounds from 2016 and to 2014.
  static const std::vector<Row> rows = {
      {"default agent", {}, {}, ""},
      {"price min text", [](suchparameter& a) { a.Preisvon = "15.000"; }, {}, "zu billig 2"},
      {"price max text", [](suchparameter& a) { a.Preisbis = "10.000"; }, {}, "zu teuer 2"},
      {"price max text above", [](suchparameter& a) { a.Preisbis = "15.000"; }, {}, ""},
      {"exact price wins over text", [](suchparameter& a) { a.genauPreisvon = 12000; a.Preisvon = "15.000"; }, {}, ""},
      {"no price, no price wish", [](suchparameter& a) { a.genauPreisvon = 13000; a.Preisbis = "1.000"; },
       [](CarContainer& c) { c.Preis = ""; }, ""},
      {"decimal price read whole", [](suchparameter& a) { a.genauPreisbis = 12500; }, {}, ""},
      {"make contained", [](suchparameter& a) { a.Marke = "VW"; }, [](CarContainer& c) { c.Make = "VW Nutzfahrzeuge"; }, ""},
      {"model not at start", [](suchparameter& a) { a.Model = "olf"; a.ModelMatchOnlyAtTextStart = 1; }, {},
       "Model nicht am Anfang gefunden. Sollte: OLF ist GOLF"},
      {"model description without model", [](suchparameter& a) { a.Model = "1.4TSI"; },
       [](CarContainer& c) { c.Model = ""; }, ""},
      {"variant list", [](suchparameter& a) { a.Variante = "TSI,Comfortline"; }, {}, "Varianten"},
      {"variant list met", [](suchparameter& a) { a.Variante = "TSI,High line"; }, {}, ""},
      {"exact km", [](suchparameter& a) { a.genaukmbis = 123456; }, {}, ""},
      {"exact km below", [](suchparameter& a) { a.genaukmbis = 123455; }, {}, "km vom Fahrzeug zu hoch"},
      {"registration missing", [](suchparameter& a) { a.EZvon = "2010"; }, [](CarContainer& c) { c.EZ = ""; },
       "keine Erstzulassung"},
      {"registration missing to", [](suchparameter& a) { a.EZbis = "2020"; }, [](CarContainer& c) { c.EZ = ""; },
       "keine Erstzulassung"},
      {"registration in another form", [](suchparameter& a) { a.EZvon = "2016"; a.EZbis = "2014"; },
       [](CarContainer& c) { c.EZ = "2015"; }, ""},
      {"registration month bound", [](suchparameter& a) { a.EZvon = "2015"; a.ezVonMonth = "4"; }, {}, "EZ zu alt"},
      {"registration month met", [](suchparameter& a) { a.EZvon = "2015"; a.ezVonMonth = "3"; }, {}, ""},
      {"no colour", [](suchparameter& a) { a.Farbe = "Schwarz"; }, [](CarContainer& c) { c.Farbe = ""; },
       "Fahrzeug hat keine Farbe"},
      {"metallic", [](suchparameter& a) { a.Farbe = "Schwarz"; a.Metallic = 1; }, {}, "Metallic"},
      {"metallic met", [](suchparameter& a) { a.Farbe = "Schwarz"; a.Metallic = 1; },
       [](CarContainer& c) { c.Farbe = "Schwarz Metallic"; }, ""},
      {"category without body", [](suchparameter& a) { a.Fahrzeugart = "Kombi"; },
       [](CarContainer& c) { c.Aufbau = ""; }, ""},
      {"category contains body", [](suchparameter& a) { a.Fahrzeugart = "Limousine, Kombi"; }, {}, ""},
      {"emission class higher", [](suchparameter& a) { a.Schadstoffklasse = "Euro4"; }, {}, ""},
      {"sticker red takes red", [](suchparameter& a) { a.Feinstaubplakette = "rot"; }, {}, ""},
      {"sticker green", [](suchparameter& a) { a.Feinstaubplakette = "grün"; }, {}, "Nicht Feinstaub grün"},
      {"seats 6 of 3 to 6", [](suchparameter& a) { a.Sitzevon = "3 bis 6"; }, [](CarContainer& c) { c.seats = "6"; },
       ""},
      {"no seats", [](suchparameter& a) { a.Sitzevon = "2"; }, [](CarContainer& c) { c.seats = ""; }, "keine Sitze"},
      {"no doors", [](suchparameter& a) { a.Tuerenvon = "4/5"; }, [](CarContainer& c) { c.doors = ""; },
       "keine Türen"},
      {"doors met", [](suchparameter& a) { a.Tuerenvon = "4/5"; }, {}, ""},
  };
  return rows;
}

TEST(BCAFilter, EachCriterionWithItsReason) {
  // The list holds pointers because it cannot hold references, and lists of vectors would copy
  // both tables. The pointers stay valid since the tables are static.
  for (const std::vector<Row>* table : {&Rows(), &MoreRows()})
    for (const Row& row : *table) EXPECT_EQ(Reason(row.agent, row.vehicle), row.reason) << row.name;
}

// An agent with every failing wish: the earliest criterion gives the reason;
// without it, the next one does, and so on down the order.
TEST(BCAFilter, TheFirstFailingCriterionInOrderDecides) {
  const std::vector<Row>& rows = Rows();
  // Each round drops one more wish from the front. With first = 0 all wishes fail and the reason
  // is "zu billig 1"; with first = 2 both price wishes are gone and "Marke" decides; the last
  // round leaves just the doors.
  for (std::size_t first = 0; first < rows.size(); ++first) {
    // Calls the row edits without testing for an empty one, and captures first by reference, which
    // is fine because Reason uses the lambda within the same round.
    const AgentEdit all = [&](suchparameter& a) {
      for (std::size_t i = first; i < rows.size(); ++i) rows[i].agent(a);
    };
    EXPECT_EQ(Reason(all), rows[first].reason) << "from " << rows[first].name;
  }
}

TEST(BCAFilter, MissingFirstRegistrationFollowsTheSetting) {
  IgnoreConfig ignore = Strict();
  const VehicleEdit none = [](CarContainer& c) { c.EZ = ""; };
  // The lambdas are wrapped in AgentEdit because each has a type of its own, and the braced list
  // needs one common type.
  for (const AgentEdit& wish : {AgentEdit([](suchparameter& a) { a.EZvon = "2010"; }),
                                AgentEdit([](suchparameter& a) { a.EZbis = "2020"; })}) {
    // Set back explicitly, since the second wish starts with the true left over from the first.
    ignore.IgnoreMissingFirstRegistration = false;
    EXPECT_EQ(Reason(wish, none, ignore), "keine Erstzulassung");
    ignore.IgnoreMissingFirstRegistration = true;
    EXPECT_EQ(Reason(wish, none, ignore), "");
  }
}

// Generated from the equipment table: one flag set, the vehicle has every
// other code; and with all codes, every flag set, it passes.
TEST(BCAFilter, EveryEquipmentRow) {
  // Collects the codes of the whole table first, so that each row can then be tested against
  // everything but its own code.
  std::vector<std::string> all;
  for (const CheckRow& row : kCheckOrder) all.push_back(row.code);
  for (const CheckRow& row : kCheckOrder) {
    std::vector<std::string> others;
    for (const std::string& code : all)
      if (code != row.code) others.push_back(code);
    // FlagOf turns the flag of the row into a pointer to a member of suchparameter, through which
    // the wish is set. The vehicle's equipment is replaced as a whole, so a reason other than this
    // row's would show that the flag is tied to a different code.
    EXPECT_EQ(Reason([&](suchparameter& a) { a.*FlagOf(row.flag) = 1; },
                     [&](CarContainer& c) { c.equipment = others; }),
              row.reason)
        << row.flag;
  }
  EXPECT_EQ(Reason(
                [](suchparameter& a) {
                  // With all flags set, a single code that is not recognised would be enough to
                  // give a reason.
                  for (const CheckRow& row : kCheckOrder) a.*FlagOf(row.flag) = 1;
                },
                [&](CarContainer& c) { c.equipment = all; }),
            "");
  // Codes match in any case after trimming.
  EXPECT_EQ(Reason(
                [](suchparameter& a) {
                  // Both wishes must be met for an empty result, so the lower-case code with a
                  // trailing space and the one with spaces on both sides each have to match.
                  a.Xenonscheinwerfer = 1;
                  a.Zentralverriegelung = 1;
                },
                [](CarContainer& c) { c.equipment = {"fc046 ", " FC047 "}; }),
            "");
  // The earlier row of two missing wishes gives the reason.
  EXPECT_EQ(Reason([](suchparameter& a) {
              // Set before Bluetooth on purpose: the reason is still "Kein Bluetooth", so the
              // table decides and not the order in which the wishes were set.
              a.Navigationssystem = 1;
              a.Bluetooth = 1;
            }),
            "Kein Bluetooth");
}

// Which agents a BCA vehicle reaches: the hit goes to the first agent, in
// array order, that is not skipped and takes the vehicle.
TEST(BCAFilter, WhichAgentsSeeABcaVehicle) {
  const AgentEdit kNoAuctions = [](suchparameter& a) { a.DoFilterFromAuctions = 0; };
  struct Case {
    const char* name;
    std::shared_ptr<suchparameter> agent;
    // Whether the filter must produce a hit for this agent when it is the sole one in the
    // snapshot.
    bool sees;
  };
  const Case cases[] = {
      {"BCA", Agent("BCAAGENT", "BCA"), true},
      {"Mobile car without auction flag", Agent("MOBILE", "Mobile (PKW)", kNoAuctions), false},
      {"Mobile car with auction flag", Agent("MOBILE", "Mobile (PKW)", [](suchparameter& a) { a.DoFilterFromAuctions = 1; }),
       true},
      {"AutoScout24 without auction flag", Agent("AS24", "AutoScout24", kNoAuctions), false},
      {"AutoScout24 with auction flag", Agent("AS24", "AutoScout24", [](suchparameter& a) { a.DoFilterFromAuctions = 1; }),
       true},
      {"Mobile motorbike with auction flag",
       Agent("MOTO", "Mobile (Motorrad)", [](suchparameter& a) { a.DoFilterFromAuctions = 1; }), false},
      {"easyautosale", Agent("EASY", "easyautosale"), false},
      {"inactive BCA", Agent("OFF", "BCA", [](suchparameter& a) { a.Agentaktiv = 0; }), false},
      {"unlisted BCA", Agent("HIDDEN", "BCA", [](suchparameter& a) { a.visible = 0; }), false},
  };
  const std::shared_ptr<CarContainer> v = Vehicle();
  for (const Case& c : cases) {
    // One snapshot for each case, so a hit can come from no other agent and an empty result means
    // this agent was skipped or refused.
    const std::shared_ptr<const AgentSnapshot> snapshot = BuildAgentSnapshot({c.agent}, Strict());
    const std::string hit = BCAFilter().Filter(*v, *snapshot);
    EXPECT_EQ(!hit.empty(), c.sees) << c.name;
    if (c.sees) EXPECT_NE(hit.find("<agentid>" + c.agent->ID + "</agentid>"), std::string::npos) << c.name;
  }
  // Array order: a skipped agent and one that refuses come before the taker.
  const AgentArray agents = {Agent("MOBILE", "Mobile (PKW)", kNoAuctions), Agent("AUDI", "BCA", [](suchparameter& a) { a.Marke = "Audi"; }),
                             Agent("FIRST", "BCA"), Agent("SECOND", "BCA")};
  // MOBILE is skipped for its missing auction flag, AUDI refuses a Volkswagen, and FIRST takes the
  // vehicle. SECOND would take it as well but comes later in the array.
  const std::string hit = BCAFilter().Filter(*v, *BuildAgentSnapshot(agents, Strict()));
  // Searching backwards from position 0 can match just at the start, so this checks that the hit
  // text begins with the marker for a new hit.
  EXPECT_EQ(hit.rfind("<treffer>neu</treffer>", 0), 0u);
  EXPECT_NE(hit.find("<agentid>FIRST</agentid>"), std::string::npos);
}

}  // namespace
