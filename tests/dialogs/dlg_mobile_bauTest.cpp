// The Mobile construction-machine dialog offscreen on a recording host: the
// machine agent of the test agent file in every control, the default record,
// a changed form in the record and the bridge parameters (category,
// operating hours, years of construction), the radius check, and a
// screenshot.
#include "MobileTruckDialogFixture.h"
#include "dialogs/mobile_trucks/dlg_mobile_bau.h"

using namespace mobile_truck_tests;

namespace {

using MobileConstructionDialog = MobileTruckDialogTest<dlg_mobile_bau>;

}  // namespace

TEST_F(MobileConstructionDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_mobile_bau::Bindings()), std::vector<std::string>{});
}

TEST_F(MobileConstructionDialog, TheFileAgentShowsEveryFieldAndIsFiledAsShown) {
  // Two fields have another use here than in the trailer dialogs: Kategorie holds the chosen kind
  // of machine instead of a fixed class name, and Fahrzeugart holds the operating hours.
  const FieldValue stored[] = {
      {"Marke", "Bobcat"},         {"Model", "E10"},        {"Kategorie", "Mini-/Kompaktbagger"},
      {"Fahrzeugart", "über 5000"}, {"EZvon", "2005"},      {"genauPreisvon", "1234"}, {"Preisvon", ""},
      {"Variante", "Firmenfahrzeuge"}, {"PLZ", "80331"},    {"PLZUmkreis", "alle"},   {"Land", "Deutschland"},
      {"BSS", "1"},                {"Schnellwechsel", "1"}, {"ZSA", "0"},           {"DoSearchOnlyNewAdverts", "1"},
  };
  const suchparameter agent = FileAgent("MOBBAU0001", stored);
  const auto d = Open(&agent);
  // Box 1027 is the kind of machine in this dialog, while the trailer dialogs use the same number
  // for the axles. The hours have their own box, 1208.
  const ShownField shown[] = {
      {1121, "Bagger"}, {1004, "Bobcat"}, {1159, "E10"}, {1027, "Mini-/Kompaktbagger"}, {1208, "über 5000"},
      {1012, "2005"}, {1013, "(beliebig)"}, {1009, "1234"}, {1175, "Firmenfahrzeuge"}, {1081, "80331"},
      {1080, "alle"}, {1045, "0"}, {1046, "1"}, {1047, "1"}, {1048, "0"}, {1434, "1"}, {1094, "1"}, {1091, "1"},
  };
  ExpectShown(d.get(), shown);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ExpectRecord(Last(), stored);
  EXPECT_EQ(Last().Boerse, "Mobile (Baumaschinen)");
}

TEST_F(MobileConstructionDialog, AnEmptyCategoryOrSellerOpensAsAny) {
  // Both fields are emptied in a stored agent, and the boxes must still land on a real entry
  // instead of staying blank.
  const FieldValue stored[] = {{"Kategorie", ""}, {"Variante", ""}};
  const suchparameter agent = FileAgent("MOBBAU0001", stored);
  const auto d = Open(&agent);
  EXPECT_EQ(Shown(d.get(), 1027), "(beliebig)");
  EXPECT_EQ(Shown(d.get(), 1175), "(beliebig)");
}

TEST_F(MobileConstructionDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const suchparameter& a = UntouchedRecord();
  ExpectRecord(a, kCommonDefaults);
  // Because Kategorie is a choice here, its default is "(beliebig)", where the trailer dialogs
  // file their class name. The class is then carried by Boerse alone.
  const FieldValue own[] = {
      {"Kategorie", "(beliebig)"}, {"Fahrzeugart", "(beliebig)"}, {"Variante", "(beliebig)"},
      {"Boerse", "Mobile (Baumaschinen)"}, {"ABS", "0"}, {"BSS", "0"}, {"ZSA", "0"}, {"Schnellwechsel", "0"},
  };
  ExpectRecord(a, own);
}

TEST_F(MobileConstructionDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  const PutField typed[] = {
      {1004, "Caterpillar"}, {1027, "Radlader"}, {1208, "von 1001 bis 5000"}, {1012, "2010"}, {1013, "2018"},
      {1009, "10.000"}, {1081, "80331"}, {1080, "75 km"}, {1175, "Nur Händleranzeigen"},
  };
  PutAll(d.get(), typed);
  // These are ABS and the quick-change attachment. Boxes 1046 and 1048 lie between and after them
  // and stay clear, so a shifted control number would show up in the feature checks below.
  for (int id : {1045, 1047}) Tick(d.get(), id, true);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ExpectRecord(Last(), std::initializer_list<FieldValue>{{"Kategorie", "Radlader"},
                                                         {"Fahrzeugart", "von 1001 bis 5000"},
                                                         {"Schnellwechsel", "1"},
                                                         {"PLZUmkreis", "75"}});
  const auto bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "ConstructionMachine");
  EXPECT_EQ(bridge->Category, std::vector<std::string>{"WheeledLoader"});
  // Both ends are taken from the text: "von 1001 bis 5000" gives 1001 and 5000.
  EXPECT_EQ(bridge->OperatingHours_min, "1001");
  EXPECT_EQ(bridge->OperatingHours_max, "5000");
  // The years come from the same boxes, 1012 and 1013, that feed the first registration in the
  // trailer dialogs. Here they are sent as years of construction without a month, and the
  // registration date has to stay empty.
  EXPECT_EQ(bridge->ConstructionYear_min, "2010");
  EXPECT_EQ(bridge->ConstructionYear_max, "2018");
  EXPECT_EQ(bridge->FirstRegistrationDate_min, "");
  EXPECT_EQ(bridge->Price_min, "10000");
  EXPECT_EQ(bridge->SellerType, "DEALER");
  for (const char* key : {"ABS", "QUICK_CHANGE_ATTACHMENT"}) EXPECT_TRUE(HasFeature(*bridge, key)) << key;
  for (const char* key : {"BSS", "ZSA"}) EXPECT_FALSE(HasFeature(*bridge, key)) << key;
}

TEST_F(MobileConstructionDialog, OperatingHoursComeBackAsSaved) {
  // The three entries cover the possible shapes: open below, closed at both ends and open above.
  for (const char* hours : {"bis 1000", "von 1001 bis 5000", "über 5000"}) {
    host = RecordingAgentDialogHost();
    EXPECT_EQ(RoundTrip(1208, hours), hours);
  }
}

// The steps are in the fixture, shared by the dialogs that have this check; the trailer dialog
// files without one and must not run it.
TEST_F(MobileConstructionDialog, RadiusCheck) { ExpectRadiusCheck(); }

TEST_F(MobileConstructionDialog, Screenshot) {
  // Nothing is laid over the agent, so the picture shows it as it stands in the agent file.
  const suchparameter agent = FileAgent("MOBBAU0001");
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobile_bau.png");
}
