// The parameter generator: one agent per Mobile market key with every
// equipment flag set and a typical set of criteria, compared as the GetSearch
// envelope the bridge client writes from it (golden files); then the cases
// where the category rules differ.
#include "mobile/ServiceParameterGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

int FixedDelay(int, int) { return 5; }

struct Lookup {
  HierarchicalLookupData make{"17200", "Mercedes-Benz", "17200", "Mercedes-Benz"};
  HierarchicalLookupData model{"42", "E-Klasse", "42", "E-Klasse"};
  HierarchicalLookupData group{"1009", "E-Klasse (alle)", "g1009", "E-Klasse (alle)"};
  Lookup() { group.isGroup = true; }
};

// Every equipment flag set and the criteria a dealer typically fills in.
std::unique_ptr<suchparameter> TypicalAgent(const std::string& marketKey, const Lookup& lookup) {
  auto a = std::make_unique<suchparameter>();
#define TAMARO_SET_FLAG(m, name, init) a->m = 1;
  TAMARO_AGENT_EQUIPMENT_FLAGS(TAMARO_SET_FLAG)
#undef TAMARO_SET_FLAG
  a->NurHaendler = 0;
  a->NurPrivat = 1;
  a->Firmenfahrzeuge = 0;
  a->Boerse = marketKey;
  a->Marke = "Mercedes-Benz";
  a->makeEntry = &lookup.make;
  a->Model = "Sprinter 316";
  a->Variante = "Nur Händleranzeigen";
  a->Preisvon = "5.000";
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
  void (*adjust)(suchparameter&, const Lookup&);
};

const Category kCategories[] = {
    {"car", "Mobile (PKW)",
     [](suchparameter& a, const Lookup& l) {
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
       a.NurHaendler = 1;
       a.NurPrivat = 0;
     }},
    {"alltrucks", "Mobile (Alle LKW)", [](suchparameter& a, const Lookup&) { a.Kategorie = "alle LKW über 7,5t"; }},
};

std::shared_ptr<const ServiceParameter> Generated(suchparameter& agent) {
  ServiceParameterGenerator::Generate(agent, FixedDelay);
  return agent.serviceParameter.load();
}

std::size_t Count(const std::vector<std::string>& list, const std::string& entry) {
  return static_cast<std::size_t>(std::count(list.begin(), list.end(), entry));
}

class ServiceParameterGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBridgeSettings();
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
  const std::size_t from = e.find("<SearchParameter");
  const std::size_t to = e.find("</SearchParameter>");
  if (from == std::string::npos || to == std::string::npos) return "<no SearchParameter>";
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    out += e[i];
    if (e[i] == '>' && e[i + 1] == '<' && e[i + 2] != '/' && e.compare(i + 1, 8, "<string>") != 0) out += '\n';
  }
  return out + "\n</SearchParameter>\n";
}

}  // namespace

// Set TAMARO_WRITE_GOLDEN=1 to write the files anew after a deliberate change
// and review the difference before committing it.
TEST_F(ServiceParameterGeneratorTest, EveryMarketKeyGivesItsGoldenSearchEnvelope) {
  const bool write = std::getenv("TAMARO_WRITE_GOLDEN") != nullptr;
  for (const Category& c : kCategories) {
    auto agent = TypicalAgent(c.marketKey, lookup_);
    c.adjust(*agent, lookup_);
    const auto record = Generated(*agent);
    ASSERT_TRUE(record) << c.marketKey;
    EXPECT_EQ(agent->startDelay, 5) << c.marketKey;
    const std::string actual = SearchParameters(*record);
    const std::filesystem::path golden =
        std::filesystem::path(TAMARO_TEST_DATA) / "mobile" / "generated" / (std::string(c.file) + ".xml");
    if (write) {
      ASSERT_TRUE(AtomicWriteFile(golden, actual)) << golden;
    }
    EXPECT_EQ(actual, ReadFileBytes(golden)) << c.marketKey;
  }
}

TEST_F(ServiceParameterGeneratorTest, EquipmentEntriesStandWhereTheCategoryPutsThem) {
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
  ASSERT_EQ(car->Feature.size(), 73u);
  EXPECT_EQ(Count(car->Feature, "ELECTRIC_ADJUSTABLE_SEATS"), 2u);
  EXPECT_EQ(car->Feature.back(), "METALLIC");
  EXPECT_EQ(car->Vatable, "1");

  const auto truck = generate("Mobile (LKW über 7,5t)");
  EXPECT_EQ(Count(truck->Feature, "METALLIC"), 2u);
  EXPECT_EQ(truck->Vatable, "1");

  const auto motorhome = generate("Mobile (Wohn)");
  EXPECT_EQ(Count(motorhome->Feature, "PARKING_SENSORS"), 1u);
  EXPECT_EQ(SearchParameters(*motorhome).find("PARKING_SENSORS"), std::string::npos);

  EXPECT_EQ(generate("Mobile (Motorrad)")->Vatable, "");
  EXPECT_EQ(generate("Mobile (Alle LKW)")->Vatable, "");
  EXPECT_EQ(generate("Mobile (Alle LKW)")->Feature.size(), 0u);
}
