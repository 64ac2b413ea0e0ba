// The Mobile all-trucks dialog offscreen on a recording host: the category
// list that fills the make list with its vehicle class, the all-trucks agent
// of the test agent file ("alle Busse" with a bus make) in every control and
// through the make binder, the default record, a changed form in the record
// and the bridge parameters, a stored category the list lacks, the country
// check, and a screenshot.
#include "MobileTruckDialogFixture.h"
#include "core/ChoiceList.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "dialogs/common/MakeModelLists.h"
#include "dialogs/mobile_trucks/dlg_mobile_alle_lkw.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"

using namespace mobile_truck_tests;

namespace {

using MobileAllTrucksDialog = MobileTruckDialogTest<dlg_mobile_alle_lkw>;
constexpr int kCategory = dlg_mobile_alle_lkw::kCategoryId;

// "(beliebig)" and the makes of a class, in the sorted list's order.
std::vector<std::string> SortedMakes(const LookupTree& makes) {
  std::vector<std::string> entries = MakeEntries(makes);
  SortListEntries(entries);
  return entries;
}

}  // namespace

TEST_F(MobileAllTrucksDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_mobile_alle_lkw::Bindings()), std::vector<std::string>{});
}

// Each category fills the make list with exactly the makes of its vehicle
// class and selects "(beliebig)"; the model text stays.
TEST_F(MobileAllTrucksDialog, EachCategoryFillsTheMakesOfItsClass) {
  struct Case {
    const char* category;
    const LookupTree& (MESALookUpManager::*makes)() const;
  };
  const Case cases[] = {
      {"alle LKW bis 7,5t u. Transporter", &MESALookUpManager::VanUpTo7500Makes},
      {"alle Sattelzugmaschinen", &MESALookUpManager::SemiTrailerTruckMakes},
      {"alle Agrarfahrzeuge", &MESALookUpManager::AgriculturalMakes},
      {"alle Anhänger", &MESALookUpManager::TrailerMakes},
      {"alle Auflieger", &MESALookUpManager::SemiTrailerMakes},
      {"alle Baumaschinen", &MESALookUpManager::ConstructionMachineMakes},
      {"alle Busse", &MESALookUpManager::BusMakes},
      {"alle Stapler", &MESALookUpManager::ForkliftMakes},
      {"alle LKW über 7,5t", &MESALookUpManager::TruckOver7500Makes},
  };
  const auto d = Open();
  EXPECT_EQ(Entries(d.get(), kCategory).size(), std::size(cases));
  EXPECT_EQ(Shown(d.get(), kCategory), "alle LKW über 7,5t");
  EXPECT_EQ(Entries(d.get(), 1004), SortedMakes(theMesaLookup.TruckOver7500Makes()));
  Put(d.get(), 1159, "Sondermodell");
  for (const Case& c : cases) {
    const std::vector<std::string> expected = SortedMakes((theMesaLookup.*c.makes)());
    ASSERT_GT(expected.size(), 2u) << c.category;
    Ctl<QComboBox>(d.get(), 1004)->setCurrentIndex(1);  // a make of the category before
    Put(d.get(), kCategory, c.category);
    EXPECT_EQ(Entries(d.get(), 1004), expected) << c.category;
    EXPECT_EQ(Shown(d.get(), 1004), "(beliebig)") << c.category;
  }
  EXPECT_EQ(Shown(d.get(), 1159), "Sondermodell");
}

TEST_F(MobileAllTrucksDialog, TheFileAgentWithABusMakeRoundTrips) {
  const FieldValue stored[] = {
      {"Marke", "Setra"}, {"Model", "S 431"}, {"Freitext", "Doppelstock"}, {"EZvon", "2008"},
      {"kmvon", "7500"}, {"kmbis", "600000"}, {"kwvon", "25 kW (34 PS)"}, {"kwbis", "333 kW (453 PS)"},
      {"Preisvon", ""}, {"genauPreisvon", "26000"}, {"Preisbis", "90.000"}, {"Kraftstoff", "Diesel"},
      {"Getriebe", "Schaltgetriebe"}, {"Land", "Deutschland"}, {"PLZ", "80331"}, {"PLZUmkreis", "150"},
      {"Variante", "Nur Händleranzeigen"}, {"AlterderAnzeige", "1 Tag"}, {"Unfallfahrzeug", "Nur anzeigen"},
      {"Nettpreis", "1"}, {"Bruttopreis", "0"}, {"Mwst.ausweisbar", "1"}, {"DoSearchOnlyNewAdverts", "1"},
  };
  const suchparameter agent = FileAgent("MOBALL0001", stored);
  ASSERT_EQ(agent.Kategorie, "alle Busse");
  const auto d = Open(&agent);
  const ShownField shown[] = {
      {1121, "Alle LKW"}, {kCategory, "alle Busse"}, {1004, "Setra"}, {1159, "S 431"}, {1400, "Doppelstock"},
      {1012, "2008"}, {1031, "7500"}, {1032, "600000"}, {1015, "25 kW (34 PS)"}, {1016, "333 kW (453 PS)"},
      {1009, "26000"}, {1010, "90.000"}, {1018, "Diesel"}, {1256, "Schaltgetriebe"}, {1081, "80331"},
      {1080, "150 km"}, {1175, "Nur Händleranzeigen"}, {1030, "1 Tag"}, {1028, "Nur anzeigen"},
      {1156, "0"}, {1157, "1"}, {1070, "1"}, {1434, "1"}, {1094, "1"}, {1091, "1"},
  };
  ExpectShown(d.get(), shown);
  EXPECT_EQ(Entries(d.get(), 1004), SortedMakes(theMesaLookup.BusMakes()));
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ExpectRecord(Last(), stored);
  ExpectRecord(Last(), std::initializer_list<FieldValue>{{"Kategorie", "alle Busse"}, {"Boerse", "Mobile (Alle LKW)"}});
  // The binder found the bus make in the bus class; the agent runs.
  EXPECT_EQ(Last().Agentaktiv.load(), 1);
  EXPECT_EQ(host.started, std::vector<std::string>{Last().ID});
  const auto bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Bus");
  EXPECT_FALSE(bridge->Make.empty());
  EXPECT_EQ(bridge->Mileage_min, "7500");
  EXPECT_EQ(bridge->Price_min, "26000");
  // Reopened, the record shows the same category and make.
  const suchparameter saved(Last());
  const auto again = Open(&saved);
  EXPECT_EQ(Shown(again.get(), kCategory), "alle Busse");
  EXPECT_EQ(Shown(again.get(), 1004), "Setra");
}

TEST_F(MobileAllTrucksDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const suchparameter& a = UntouchedRecord();
  ExpectRecord(a, kCommonDefaults);
  const FieldValue own[] = {
      {"Kategorie", "alle LKW über 7,5t"}, {"kmvon", "(beliebig)"}, {"kmbis", "(beliebig)"},
      {"kwvon", "(beliebig)"}, {"kwbis", "(beliebig)"}, {"Kraftstoff", "(beliebig)"}, {"Getriebe", "(beliebig)"},
      {"Unfallfahrzeug", "Nicht anzeigen"}, {"Variante", "(beliebig)"}, {"Boerse", "Mobile (Alle LKW)"},
  };
  ExpectRecord(a, own);
}

TEST_F(MobileAllTrucksDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  const PutField typed[] = {
      {kCategory, "alle Anhänger"}, {1004, "Fliegl"}, {1400, "  Tandem  "}, {1009, "26.000"}, {1031, "5000"},
      {1015, "147 kW (200 PS)"}, {1018, "Diesel"}, {1175, "Nur Privatanzeigen"}, {1080, "50 km"},
  };
  PutAll(d.get(), typed);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const FieldValue record[] = {
      {"Kategorie", "alle Anhänger"}, {"Marke", "Fliegl"}, {"Freitext", "Tandem"}, {"Preisvon", ""},
      {"genauPreisvon", "26000"}, {"kmvon", "5000"}, {"kwvon", "147 kW (200 PS)"},
      {"Variante", "Nur Privatanzeigen"}, {"PLZ", ""}, {"PLZUmkreis", "50"}, {"Agentname", "Fliegl "},
  };
  ExpectRecord(Last(), record);
  const auto bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Trailer");
  EXPECT_FALSE(bridge->Make.empty());
  EXPECT_TRUE(bridge->Category.empty());
  EXPECT_TRUE(bridge->Feature.empty());
  EXPECT_EQ(bridge->Price_min, "26000");
  EXPECT_EQ(bridge->Mileage_min, "5000");
  EXPECT_EQ(bridge->SellerType, "FOR_SALE_BY_OWNER");
}

// A stored category that begins no entry opens the initial one, with a run-log
// line, and OK files that.
TEST_F(MobileAllTrucksDialog, AnUnknownStoredCategoryFallsBackToTheInitialOne) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  const FieldValue stored[] = {{"Kategorie", "alle Traktoren"}, {"Marke", "MAN"}};
  const suchparameter agent = FileAgent("MOBALL0001", stored);
  const auto d = Open(&agent);
  EXPECT_EQ(Shown(d.get(), kCategory), "alle LKW über 7,5t");
  EXPECT_EQ(Entries(d.get(), 1004), SortedMakes(theMesaLookup.TruckOver7500Makes()));
  EXPECT_EQ(Shown(d.get(), 1004), "MAN");
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  EXPECT_EQ(Last().Kategorie, "alle LKW über 7,5t");
  const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
  EXPECT_NE(log.find("Kategorie \"alle Traktoren\" steht nicht in der Liste, gewählt: alle LKW über 7,5t"),
            std::string::npos)
      << log;
}

// A post code searches in Germany only (a post code of blanks counts); a
// radius without a post code is filed as chosen.
TEST_F(MobileAllTrucksDialog, CountryCheck) {
  struct Case {
    const char* country;
    const char* postCode;
    const char* radius;
    bool refused;
  };
  for (const Case& c : {Case{"Österreich", "12345", "kein", true}, Case{"Schweiz", "  ", "kein", true},
                        Case{"Österreich", "", "kein", false}, Case{"Deutschland", "12345", "kein", false},
                        Case{"Deutschland", "", "100 km", false}}) {
    host = RecordingAgentDialogHost();
    host.agents = agents;
    const auto d = Open();
    Put(d.get(), 1173, c.country);
    Put(d.get(), 1081, c.postCode);
    Put(d.get(), 1080, c.radius);
    d->OnOK();
    EXPECT_EQ(host.agents.size(), agents.size() + (c.refused ? 0 : 1)) << c.country << "/" << c.postCode;
    if (c.refused) {
      EXPECT_EQ(host.messages,
                std::vector<std::string>{"Ungültige Eingabe|Eine Postleitzahl-Suche ist nur in Deutschland möglich."});
      EXPECT_TRUE(host.started.empty());
      EXPECT_EQ(Shown(d.get(), 1173), c.country);
    } else {
      ExpectRecord(Last(), std::initializer_list<FieldValue>{{"Land", c.country}, {"PLZ", c.postCode}});
    }
  }
}

TEST_F(MobileAllTrucksDialog, Screenshot) {
  const FieldValue stored[] = {{"Marke", "Setra"}, {"PLZ", "80331"}};
  const suchparameter agent = FileAgent("MOBALL0001", stored);
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobile_alle_lkw.png");
}
