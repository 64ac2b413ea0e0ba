// The parameter generator: one agent per Mobile market key with every
// equipment flag set and a typical set of criteria, compared as the GetSearch
// envelope the bridge client writes from it (golden files); then the cases
// where the category rules differ.
#include "mobile/ServiceParameterGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BridgeFixture.h"
#include "ServiceParameterText.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "lookup/LookupData.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

// Feeds agents through ServiceParameterGenerator::Generate and checks both the record it stores in
// the agent and the agent fields it changes on the way. TypicalAgent and a row of kCategories
// build a full agent, Generated returns its record, and SearchParameters turns that into text for
// the golden files. CategoryRules instead starts from a nearly empty agent and compares the filled
// fields, so one rule shows at a time. The fixed delay and the fake clock keep results the same
// from run to run. Agents point into the fixture's Lookup, which has to outlive them.
int FixedDelay(int, int) { return 5; }

struct Lookup {
  HierarchicalLookupData make{"17200", "Mercedes-Benz", "17200", "Mercedes-Benz"};
  HierarchicalLookupData model{"42", "E-Klasse", "42", "E-Klasse"};
  // The two keys differ on purpose: a search by this group is expected to carry Modelgroup=1009,
  // not g1009.
  HierarchicalLookupData group{"1009", "E-Klasse (alle)", "g1009", "E-Klasse (alle)"};
  Lookup() { group.isGroup = true; }
};

// Every equipment flag set and the criteria a dealer typically fills in.
std::unique_ptr<suchparameter> TypicalAgent(const std::string& marketKey, const Lookup& lookup) {
  auto a = std::make_unique<suchparameter>();
#define TAMARO_SET_FLAG(m, name, init) a->m = 1;
  // Expands to one assignment of 1 per listed flag; the macro's name and init arguments are not
  // used. The seller flags come after it so that their values stand.
  TAMARO_AGENT_EQUIPMENT_FLAGS(TAMARO_SET_FLAG)
#undef TAMARO_SET_FLAG
  a->NurHaendler = 0;
  a->NurPrivat = 1;
  a->Firmenfahrzeuge = 0;
  a->Boerse = marketKey;
  a->Marke = "Mercedes-Benz";
  // Only the address is stored, so the Lookup must live as long as the agent is used.
  a->makeEntry = &lookup.make;
  a->Model = "Sprinter 316";
  // Contradicts NurPrivat = 1 on purpose. Vans take the seller from this text, cars and buses from
  // the flags, so an envelope shows which source was used.
  a->Variante = "Nur Händleranzeigen";
  a->Preisvon = "5.000";
  // A plain number beside the formatted text in Preisvon, so the two ways of giving a price limit
  // are both exercised.
  a->genauPreisbis = 30000;
  a->kmbis = "150.000";
  a->kwvon = "55 kW (75 PS)";
  a->EZvon = "2015";
  a->EZbis = "2020";
  a->Getriebe = "Automatik";
  a->Unfallfahrzeug = "Nicht anzeigen";
  a->Farbe = "schwarz/silber";
  a->Schadstoffklasse = "Euro6";
  a->Feinstaubplakette = "grün";
  a->Klimatisierung = "Klimaautomatik";
  a->Land = "Deutschland";
  a->PLZ = "10115";
  a->PLZUmkreis = "100 km";
  a->AlterderAnzeige = "2 Tage";
  a->Kraftstoff = "Diesel";
  a->Achsen = "3";
  a->Nutzlast = "4,501 bis 10 t";
  a->Radformel = "6x4";
  a->Fahrerhaus = "Fernverkehr";
  a->Sitzevon = "3";
  a->Sitzebis = "9";
  a->Hubvon = "von 751 bis 1000";
  a->minLicensedWeight = 7500;
  a->maxLicensedWeight = 18000;
  a->MonthsTillInspection = "Neu";
  return a;
}

struct Category {
  const char* file;
  const char* marketKey;
  // Applied after TypicalAgent, so it can replace what that set. A plain function pointer suffices
  // because the lambdas capture nothing; the Lookup is passed in for the car row, which needs a
  // model entry.
  void (*adjust)(suchparameter&, const Lookup&);
};

const Category kCategories[] = {
    {"car", "Mobile (PKW)",
     [](suchparameter& a, const Lookup& l) {
       // Replaces the typical "Sprinter 316" with a model the lookup knows; text and entry are set
       // together.
       a.Model = "E-Klasse";
       a.modelEntry = &l.model;
       a.Variante = " E 220 d, E 300 ";
       a.Fahrzeugart = "Kombi, Limousine";
       a.Aufbau = "4/5";
     }},
    {"van", "Mobile (LKW bis 7,5t)", [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Kastenwagen"; }},
    {"truck", "Mobile (LKW über 7,5t)", [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Kipper"; }},
    {"trailer", "Mobile (Anhänger)", [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Koffer"; }},
    {"semitrailer", "Mobile (Auflieger)", [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Kühlkoffer"; }},
    {"tractor", "Mobile (SZM)", [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Standard-SZM"; }},
    {"construction", "Mobile (Baumaschinen)",
     [](suchparameter& a, const Lookup&) {
       a.Kategorie = "Radlader";
       a.Fahrzeugart = "von 1001 bis 5000";
     }},
    {"motorhome", "Mobile (Wohn)", [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Teilintegrierter"; }},
    {"motorbike", "Mobile (Motorrad)",
     [](suchparameter& a, const Lookup&) {
       a.Kategorie = "Tourer";
       a.Aufbau = "Kardan";
     }},
    {"bus", "Mobile (Busse)",
     [](suchparameter& a, const Lookup&) {
       a.Fahrzeugart = "Reisebus";
       a.Aufbau = "40-49";
       // Turns the typical seller flags round, so the bus envelope is built from a dealer search
       // instead of a private one.
       a.NurHaendler = 1;
       a.NurPrivat = 0;
     }},
    {"alltrucks", "Mobile (Alle LKW)", [](suchparameter& a, const Lookup&) { a.Kategorie = "alle LKW über 7,5t"; }},
};

std::shared_ptr<const ServiceParameter> Generated(suchparameter& agent) {
  ServiceParameterGenerator::Generate(agent, FixedDelay);
  // The returned pointer shares ownership, so the record stays valid after the agent is destroyed,
  // as happens in the generate lambda below.
  return agent.serviceParameter.load();
}

// Counts instead of searching because some lists are expected to hold the same entry twice.
std::size_t Count(const std::vector<std::string>& list, const std::string& entry) {
  return static_cast<std::size_t>(std::count(list.begin(), list.end(), entry));
}

class ServiceParameterGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBridgeSettings();
    // The envelopes are compared byte for byte, so any time derived from the clock has to come out
    // the same in each run.
    clock_.SetLocal(2024, 3, 3, 14, 30, 0);
  }
  FakeClock clock_;
  ScopedClock installed_{&clock_};
  Lookup lookup_;
};

// The envelope's search parameters, a line for every element that follows
// another one (list entries stay on their list's line).
std::string SearchParameters(const ServiceParameter& p) {
  std::string e;
  for (char c : MobileService::CreateGetSearchEnvelope(p, "20", "creationTime", "DESCENDING", 1))
    if (c != '\r' && c != '\n') e += c;
  // The tag is searched without its closing bracket, so attributes on it do not matter.
  const std::size_t from = e.find("<SearchParameter");
  const std::size_t to = e.find("</SearchParameter>");
  // A visible marker makes the golden comparison fail with a readable text when the element is
  // missing.
  if (from == std::string::npos || to == std::string::npos) return "<no SearchParameter>";
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    out += e[i];
    // Breaks between "</Feature>" and "<Make>", but not before a closing tag or "<string>", so
    // "<Feature><string>ABS</string><string>EBS</string></Feature>" stays on one line. Looking two
    // characters ahead stays inside e, because the loop stops before the closing tag found above.
    if (e[i] == '>' && e[i + 1] == '<' && e[i + 2] != '/' && e.compare(i + 1, 8, "<string>") != 0) out += '\n';
  }
  // The loop stopped in front of the closing tag, so it is put back here.
  return out + "\n</SearchParameter>\n";
}

}  // namespace

// Set TAMARO_WRITE_GOLDEN=1 to write the files anew after a deliberate change
// and review the difference before committing it.
TEST_F(ServiceParameterGeneratorTest, EveryMarketKeyGivesItsGoldenSearchEnvelope) {
  // Only the variable's presence counts: a value of 0 switches writing on as well.
  const bool write = std::getenv("TAMARO_WRITE_GOLDEN") != nullptr;
  for (const Category& c : kCategories) {
    // A fresh agent for each category, since Generate can rewrite seller flags and these must not
    // carry over to the next row.
    auto agent = TypicalAgent(c.marketKey, lookup_);
    c.adjust(*agent, lookup_);
    const auto record = Generated(*agent);
    ASSERT_TRUE(record) << c.marketKey;
    // The 5 comes from FixedDelay, which shows that Generate takes the start delay from the
    // function passed in.
    EXPECT_EQ(agent->startDelay, 5) << c.marketKey;
    const std::string actual = SearchParameters(*record);
    const std::filesystem::path golden =
        std::filesystem::path(TAMARO_TEST_DATA) / "mobile" / "generated" / (std::string(c.file) + ".xml");
    if (write) {
      ASSERT_TRUE(AtomicWriteFile(golden, actual)) << golden;
    }
    // In a writing run this reads back the file just written, so it says nothing about the former
    // golden content.
    EXPECT_EQ(actual, ReadFileBytes(golden)) << c.marketKey;
  }
}

TEST_F(ServiceParameterGeneratorTest, EquipmentEntriesStandWhereTheCategoryPutsThem) {
  // The key has to be spelled exactly as in kCategories; for any other the lambda returns an empty
  // pointer, which the lines below would dereference.
  const auto generate = [&](const char* key) {
    for (const Category& c : kCategories)
      if (std::string(c.marketKey) == key) {
        auto agent = TypicalAgent(key, lookup_);
        c.adjust(*agent, lookup_);
        return Generated(*agent);
      }
    return std::shared_ptr<const ServiceParameter>();
  };
  const auto car = generate("Mobile (PKW)");
  // The total counts repeated entries, so the seat entry checked next contributes two. ASSERT ends
  // the test here on a mismatch, before back() could meet an empty list.
  ASSERT_EQ(car->Feature.size(), 73u);
  EXPECT_EQ(Count(car->Feature, "ELECTRIC_ADJUSTABLE_SEATS"), 2u);
  EXPECT_EQ(car->Feature.back(), "METALLIC");
  EXPECT_EQ(car->Vatable, "1");

  const auto truck = generate("Mobile (LKW über 7,5t)");
  // The list is not made unique: METALLIC stands in it twice for this category.
  EXPECT_EQ(Count(truck->Feature, "METALLIC"), 2u);
  EXPECT_EQ(truck->Vatable, "1");

  const auto motorhome = generate("Mobile (Wohn)");
  EXPECT_EQ(Count(motorhome->Feature, "PARKING_SENSORS"), 1u);
  // The record holds the entry but the envelope leaves it out, so the omission happens when the
  // envelope is written, not in the generator.
  EXPECT_EQ(SearchParameters(*motorhome).find("PARKING_SENSORS"), std::string::npos);

  // Both agents have the same VAT flag set that gives the car "1", so the empty value comes from
  // the category.
  EXPECT_EQ(generate("Mobile (Motorrad)")->Vatable, "");
  EXPECT_EQ(generate("Mobile (Alle LKW)")->Vatable, "");
  // No equipment reaches the record here, although TypicalAgent set every flag.
  EXPECT_EQ(generate("Mobile (Alle LKW)")->Feature.size(), 0u);
}

namespace {

// An agent with nothing but the market key, no country and what the case
// sets.
struct GenerationCase {
  const char* name;
  const char* marketKey;
  std::function<void(suchparameter&, const Lookup&)> agent;
  // Compared as a whole string, so a field that is filled unexpectedly fails the case just like a
  // missing one.
  const char* filled;  // FilledFields of the record, without CreationTime_min
};

}  // namespace

TEST_F(ServiceParameterGeneratorTest, CategoryRules) {
  // Several cases set conflicting or superfluous inputs, so that the expected text shows which one
  // wins. Kastenwagen appears under two market keys because its category depends on the key:
  // VanMotorhome for motorhomes, BoxTypeDeliveryVan for vans.
  const GenerationCase cases[] = {
      {"a model group gives the group key only", "Mobile (PKW)",
       [](suchparameter& a, const Lookup& l) {
         a.Marke = "Mercedes-Benz";
         a.makeEntry = &l.make;
         a.Model = "E-Klasse (alle)";
         a.modelEntry = &l.group;
       },
       "Make=17200; Modelgroup=1009; Classification=Car"},
      {"any make: no model although the lookup has one", "Mobile (PKW)",
       [](suchparameter& a, const Lookup& l) {
         // The text "(beliebig)" outranks the entries: make and model are both resolved, yet
         // neither reaches the record.
         a.Marke = "(beliebig)";
         a.makeEntry = &l.make;
         a.Model = "E-Klasse";
         a.modelEntry = &l.model;
       },
       "Classification=Car"},
      {"a make the lookup could not resolve", "Mobile (PKW)",
       [](suchparameter& a, const Lookup& l) {
         // makeEntry stays unset, so no make is written, and the model is dropped with it even
         // though its own entry is resolved.
         a.Marke = "Tatra";
         a.Model = "E-Klasse";
         a.modelEntry = &l.model;
       },
       "Classification=Car"},
      {"any model", "Mobile (PKW)",
       [](suchparameter& a, const Lookup& l) {
         a.Marke = "Mercedes-Benz";
         a.makeEntry = &l.make;
         // Model is left untouched, and an entry without the matching text does not count as a
         // chosen model.
         a.modelEntry = &l.model;
       },
       "Make=17200; Classification=Car"},
      {"variant trimmed, comma kept", "Mobile (PKW)",
       [](suchparameter& a, const Lookup&) { a.Variante = "  320d, 330d "; },
       "ModelDescription=320d, 330d; Classification=Car"},
      {"car seller from the flags", "Mobile (PKW)",
       [](suchparameter& a, const Lookup&) {
         a.NurHaendler = 1;
         // For cars this is ordinary search text and lands in ModelDescription, while the flag
         // alone decides the seller.
         a.Variante = "Nur Privatanzeigen";
       },
       "ModelDescription=Nur Privatanzeigen; SellerType=DEALER; Classification=Car"},
      {"bus seller from the flags, not from Variante", "Mobile (Busse)",
       [](suchparameter& a, const Lookup&) {
         a.NurHaendler = 1;
         // Unlike for cars, the text goes nowhere: it sets neither the seller nor a
         // ModelDescription.
         a.Variante = "Nur Privatanzeigen";
       },
       "SellerType=DEALER; Classification=Bus"},
      {"van seller from Variante alone", "Mobile (LKW bis 7,5t)",
       [](suchparameter& a, const Lookup&) {
         a.NurHaendler = 1;
         // Opposite to the flag above: the text wins and gives FOR_SALE_BY_OWNER, together with
         // Commercial=0.
         a.Variante = "Nur Privatanzeigen";
       },
       "SellerType=FOR_SALE_BY_OWNER; Classification=VanUpTo7500; Commercial=0"},
      {"construction machines count years of construction", "Mobile (Baumaschinen)",
       [](suchparameter& a, const Lookup&) {
         a.EZvon = "2005";
         a.EZbis = "2010";
         // Mileage and power are given but expected to be missing from the record; of these inputs
         // only the years pass.
         a.kmbis = "100.000";
         a.genaukwvon = 50;
       },
       "Classification=ConstructionMachine; ConstructionYear_min=2005; ConstructionYear_max=2010"},
      {"all trucks without a known category", "Mobile (Alle LKW)",
       [](suchparameter& a, const Lookup&) {
         // A category without a mapping leaves the whole record empty, so the body type, ABS and
         // VAT set below are not passed either.
         a.Kategorie = "alle Traktoren";
         a.Fahrzeugart = "Kipper";
         a.ABS = 1;
         a.Mwst_ausweisbar = 1;
       },
       ""},
      {"all trucks: forklifts", "Mobile (Alle LKW)",
       [](suchparameter& a, const Lookup&) { a.Kategorie = "alle Stapler"; }, "Classification=ForkliftTruck"},
      {"motorbikes never pass VAT", "Mobile (Motorrad)",
       [](suchparameter& a, const Lookup&) { a.Mwst_ausweisbar = 1; }, "Classification=Motorbike"},
      {"trucks over 7.5 t pass VAT after their flags", "Mobile (LKW über 7,5t)",
       [](suchparameter& a, const Lookup&) {
         a.Mwst_ausweisbar = 1;
         a.EBS = 1;
       },
       "Vatable=1; Classification=TruckOver7500; Feature=EBS"},
      {"motorhome category: Kastenwagen", "Mobile (Wohn)",
       [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Kastenwagen"; },
       "Classification=Motorhome; Category=VanMotorhome"},
      {"van category: Kastenwagen", "Mobile (LKW bis 7,5t)",
       [](suchparameter& a, const Lookup&) { a.Fahrzeugart = "Kastenwagen"; },
       "Classification=VanUpTo7500; Category=BoxTypeDeliveryVan"},
      {"motorbike category from Kategorie", "Mobile (Motorrad)",
       [](suchparameter& a, const Lookup&) {
         a.Kategorie = "(beliebig)";
         // A valid motorbike category in the wrong field: Fahrzeugart is not consulted, so no
         // Category appears.
         a.Fahrzeugart = "Tourer";
       },
       "Classification=Motorbike"},
  };
  for (const GenerationCase& c : cases) {
    suchparameter agent;
    agent.Boerse = c.marketKey;
    agent.Land = "(alle Länder)";
    // Runs after the common settings, so a case could override the market key or the country.
    c.agent(agent, lookup_);
    ServiceParameterGenerator::Generate(agent, FixedDelay);
    const auto record = agent.serviceParameter.load();
    ASSERT_TRUE(record) << c.name;
    // The record is shared as const, so the time is cleared in a copy. It is left out because the
    // expected texts do not list it.
    ServiceParameter withoutTime = *record;
    withoutTime.CreationTime_min.clear();
    EXPECT_EQ(FilledFields(withoutTime), c.filled) << c.name;
  }
}

TEST_F(ServiceParameterGeneratorTest, SellerChoiceRewritesTheFlagsOfCommercialAgentsButNotOfBuses) {
  for (const char* key : {"Mobile (LKW bis 7,5t)", "Mobile (LKW über 7,5t)", "Mobile (SZM)", "Mobile (Anhänger)",
                          "Mobile (Auflieger)", "Mobile (Baumaschinen)", "Mobile (Alle LKW)"}) {
    suchparameter agent;
    agent.Boerse = key;
    agent.NurHaendler = 1;
    // Choosing company vehicles has to change the agent itself: NurHaendler goes from 1 to 0,
    // while NurPrivat and Firmenfahrzeuge become 1. The record's Commercial is "1" to match.
    agent.Variante = "Firmenfahrzeuge";
    ServiceParameterGenerator::Generate(agent, FixedDelay);
    EXPECT_EQ(agent.NurHaendler, 0) << key;
    EXPECT_EQ(agent.NurPrivat, 1) << key;
    EXPECT_EQ(agent.Firmenfahrzeuge, 1) << key;
    EXPECT_EQ(agent.serviceParameter.load()->Commercial, "1") << key;
  }
  // The same input as in the loop, but the bus agent keeps its flags, in line with its seller
  // being read from them.
  suchparameter bus;
  bus.Boerse = "Mobile (Busse)";
  bus.NurHaendler = 1;
  bus.Variante = "Firmenfahrzeuge";
  ServiceParameterGenerator::Generate(bus, FixedDelay);
  EXPECT_EQ(bus.NurHaendler, 1);
  EXPECT_EQ(bus.Firmenfahrzeuge, 0);
}

TEST_F(ServiceParameterGeneratorTest, CarVariantIsSplitIntoTheAgentsModelTerms) {
  suchparameter agent;
  agent.Boerse = "Mobile (PKW)";
  agent.Variante = "320d,330d";
  ServiceParameterGenerator::Generate(agent, FixedDelay);
  // The terms are stored in the agent, separately from the record, where ModelDescription keeps
  // the comma.
  EXPECT_EQ(agent.modelTexts, (std::vector<std::string>{"320d", "330d"}));
}

TEST_F(ServiceParameterGeneratorTest, UnknownMarketKeyLogsAndKeepsAgentAndRecord) {
  CreateDataFolders();
  // The logger is shared by the whole process, so error logging is switched on for this test and
  // off again at its end.
  TheLogger().SetWriteErrorLog(1);
  const std::filesystem::path log = std::filesystem::path(GetLogsFolder()) / kErrorLogFile;
  // The last key differs from a known one only in case, which shows that market keys are matched
  // case-sensitively.
  for (const char* key : {"Mobile (Agrarfahrzeug)", "AutoScout24", "mobile (pkw)"}) {
    suchparameter agent;
    agent.Boerse = key;
    // This text with the flag below would make the seller rule rewrite NurHaendler on a commercial
    // key, so an unchanged flag shows that the rule did not run.
    agent.Variante = "Nur Privatanzeigen";
    agent.NurHaendler = 1;
    agent.startDelay = 2;
    const auto old = std::make_shared<const ServiceParameter>();
    agent.serviceParameter.store(old);
    ServiceParameterGenerator::Generate(agent, FixedDelay);
    // Compares the pointers: the agent must still hold the very same record, not an equal new one.
    EXPECT_EQ(agent.serviceParameter.load(), old) << key;
    EXPECT_EQ(agent.startDelay, 2) << key;
    EXPECT_EQ(agent.NurHaendler, 1) << key;
    // The log collects the messages of all loop passes, so the key is part of the searched text.
    EXPECT_NE(ReadFileBytes(log).find(std::string("Unbekannte Börse: ServiceParameterGenerator: ") + key),
              std::string::npos)
        << key;
  }
  TheLogger().SetWriteErrorLog(0);
}

TEST_F(ServiceParameterGeneratorTest, ARequestKeepsItsRecordWhileTheAgentGetsANewOne) {
  suchparameter agent;
  agent.Boerse = "Mobile (Wohn)";
  agent.Preisvon = "10.000";
  ServiceParameterGenerator::Generate(agent, FixedDelay);
  const auto inRequest = agent.serviceParameter.load();
  agent.Preisvon = "20.000";
  ServiceParameterGenerator::Generate(agent, FixedDelay);
  // The second Generate stored a new record instead of changing the first, so the earlier pointer
  // still reads the old price. "10.000" loses its separator and becomes "10000".
  EXPECT_EQ(inRequest->Price_min, "10000");
  EXPECT_EQ(agent.serviceParameter.load()->Price_min, "20000");
}
