// The Mobile heavy-truck dialog offscreen on a recording host: the heavy-truck
// agent of the test agent file in every control, its stored country kept
// beside a post code, range boxes whose list text comes back only when an
// entry equals it, the default record, a changed form in the record and the
// bridge parameters, body types that begin one another, the make and radius
// checks, and a screenshot.
#include "MobileTruckDialogFixture.h"
#include "dialogs/mobile_trucks/dlg_mobileOver7500.h"

using namespace mobile_truck_tests;

namespace {

using MobileHeavyTruckDialog = MobileTruckDialogTest<dlg_mobileOver7500>;

}  // namespace

TEST_F(MobileHeavyTruckDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  // The check returns a list of complaints, so an empty list means the table is sound, and a
  // failure prints what is wrong.
  EXPECT_EQ(CheckBindingTable(dlg_mobileOver7500::Bindings()), std::vector<std::string>{});
}

TEST_F(MobileHeavyTruckDialog, TheFileAgentShowsEveryFieldAndIsFiledAsShown) {
  // These values are laid over the agent from the file, and the same list serves as the expected
  // record after saving, so nothing may change on the way through the controls.
  const FieldValue stored[] = {
      {"Marke", "MAN"}, {"Model", "TGS"}, {"Fahrzeugart", "Betonmischer"},
      {"Klimatisierung", "Klimaanlage oder -automatik"},
      {"Fahrerhaus", "Liegeplatz"}, {"Schadstoffklasse", "EURO 5"}, {"Feinstaubplakette", "gelb"},
      {"Unfallfahrzeug", "Nur anzeigen"}, {"Preisvon", "20.000"}, {"genauPreisbis", "95000"}, {"Preisbis", ""},
      {"EZvon", "2012"}, {"kwvon", "309 kW (420 PS)"}, {"kmbis", "500000"}, {"Kraftstoff", "Diesel"},
      {"Getriebe", "Halbautomatik"}, {"Achsen", "4"}, {"Radformel", "8x4"}, {"minLicensedWeight", "32000"},
      {"maxLicensedWeight", "-1"}, {"Land", "Österreich"}, {"PLZ", "80331"}, {"PLZUmkreis", "10"},
      {"Variante", "Firmenfahrzeuge"}, {"Farbe", "weiß"}, {"Kran", "1"}, {"Kommunalfahrzeug", "1"},
      {"Anhaengerkupplung", "1"}, {"DoSendEmail", "1"},
  };
  const suchparameter agent = FileAgent("MOBLKW0001", stored);
  const auto d = Open(&agent);
  // Several controls show another form than the record holds: weight "32000" as "32.000", "-1" as
  // "(beliebig)", radius "10" as "10 km". The upper price has an empty list text, so its box shows
  // the exact value "95000".
  const ShownField shown[] = {
      {1121, "LKW groß"}, {1004, "MAN"}, {1159, "TGS"}, {1026, "Betonmischer"},
      {1037, "Klimaanlage oder -automatik"}, {1020, "Liegeplatz"}, {1019, "EURO 5"}, {1065, "gelb"},
      {1028, "Nur anzeigen"}, {1009, "20.000"}, {1010, "95000"}, {1012, "2012"}, {1015, "309 kW (420 PS)"},
      {1032, "500000"}, {1018, "Diesel"}, {1047, "Halbautomatik"}, {1042, "4"}, {1044, "8x4"},
      {1457, "32.000"}, {1736, "(beliebig)"}, {1173, "Österreich"}, {1081, "80331"}, {1080, "10 km"},
      {1175, "Firmenfahrzeuge"}, {1346, "1"}, {1056, "1"}, {1146, "1"}, {1144, "1"}, {1093, "1"},
      {1758, "1"}, {1759, "1"},
  };
  ExpectShown(d.get(), shown);
  EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  d->OnOK();
  // The streamed part is evaluated on failure alone, so front() is not called on an empty list.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ExpectRecord(Last(), stored);
  ExpectRecord(Last(), std::initializer_list<FieldValue>{{"Kategorie", "LKW über 7,5t"},
                                                         {"Boerse", "Mobile (LKW über 7,5t)"}});
}

// An agent with a post code keeps its stored country: the restore does not
// run the post-code handler, and the radius list follows the code's length.
TEST_F(MobileHeavyTruckDialog, AStoredCountryBesideAPostCodeStays) {
  struct Case {
    const char* postCode;
    bool radiusEnabled;
  };
  // Five digits enable the radius list; four digits or none leave it disabled.
  for (const Case& c : {Case{"80331", true}, Case{"8033", false}, Case{"", false}}) {
    // A fresh host for each round, so that exactly one filed agent can be expected below.
    host = RecordingAgentDialogHost();
    const FieldValue stored[] = {{"Land", "Österreich"}, {"PLZ", c.postCode}, {"PLZUmkreis", "kein"}};
    const suchparameter agent = FileAgent("MOBLKW0001", stored);
    const auto d = Open(&agent);
    EXPECT_EQ(Shown(d.get(), 1173), "Österreich") << c.postCode;
    EXPECT_EQ(Ctl<QComboBox>(d.get(), 1080)->isEnabled(), c.radiusEnabled) << c.postCode;
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    EXPECT_EQ(Last().Land, "Österreich") << c.postCode;
  }
}

// A list text of a range box is shown again only when an entry equals it.
TEST_F(MobileHeavyTruckDialog, RangeTextsComeBackOnlyWhenAnEntryEqualsThem) {
  struct Case {
    int id;
    const char* field;
    const char* stored;
    const char* shown;
  };
  // Pairs that differ by a little: "44" is not an entry of the power list, but "44 kW (60 PS)" is.
  // A text without a matching entry falls back to "(beliebig)" instead of being shown as typed.
  for (const Case& c : {Case{1015, "kwvon", "44", "(beliebig)"}, Case{1015, "kwvon", "44 kW (60 PS)", "44 kW (60 PS)"},
                        Case{1031, "kmvon", "1000", "(beliebig)"}, Case{1031, "kmvon", "100000", "100000"},
                        Case{1009, "Preisvon", "1.000", "1.000"}, Case{1010, "Preisbis", "45.5", "(beliebig)"},
                        Case{1010, "Preisbis", "90.000", "90.000"}}) {
    const FieldValue stored[] = {{c.field, c.stored}};
    const suchparameter agent = FileAgent("MOBLKW0001", stored);
    EXPECT_EQ(Shown(Open(&agent).get(), c.id), c.shown) << c.stored;
  }
}

TEST_F(MobileHeavyTruckDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  // Saves a new dialog as it opens, so each value below is a default of the form.
  const suchparameter& a = UntouchedRecord();
  ExpectRecord(a, kCommonDefaults);
  // What this dialog has beyond the common defaults. A range without a limit is stored twice:
  // "(beliebig)" as list text and "-1" as exact number.
  const FieldValue own[] = {
      {"Fahrzeugart", "(beliebig)"}, {"Fahrerhaus", "(beliebig)"}, {"Radformel", "(beliebig)"},
      {"Achsen", "(beliebig)"}, {"Klimatisierung", "(beliebig)"}, {"kmvon", "(beliebig)"}, {"genaukmvon", "-1"},
      {"kwbis", "(beliebig)"}, {"genaukwbis", "-1"}, {"minLicensedWeight", "-1"}, {"maxLicensedWeight", "-1"},
      {"Unfallfahrzeug", "Nicht anzeigen"}, {"Variante", "(beliebig)"}, {"Farbe", "(beliebig)"},
      {"Kategorie", "LKW über 7,5t"}, {"Boerse", "Mobile (LKW über 7,5t)"}, {"Intarder", "0"}, {"Retarder", "0"},
  };
  ExpectRecord(a, own);
}

TEST_F(MobileHeavyTruckDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  // Mixes entries of the lists with typed numbers, because the two are stored in different fields.
  const PutField typed[] = {
      {1004, "Scania"}, {1026, "Kipper"}, {1009, "45500"}, {1457, "12.500"}, {1736, "26.000"}, {1042, "3"},
      {1031, "150000"}, {1015, "235 kW (320 PS)"}, {1012, "2016"}, {1081, "80331"}, {1080, "100 km"},
      {1175, "Nur Privatanzeigen"},
  };
  PutAll(d.get(), typed);
  for (int id : {1053, 1105, 1144, 1067, 1343}) Tick(d.get(), id, true);  // ... Schwarz
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // The price 45500 is no list entry, so Preisvon stays empty and genauPreisvon takes the number.
  // The mileage 150000 is one, so kmvon holds it and genaukmvon stays "-1". The weights lose their
  // thousands point: "12.500" is stored as "12500".
  const FieldValue record[] = {
      {"Fahrzeugart", "Kipper"}, {"Preisvon", ""}, {"genauPreisvon", "45500"}, {"minLicensedWeight", "12500"},
      {"maxLicensedWeight", "26000"}, {"Achsen", "3"}, {"kmvon", "150000"}, {"genaukmvon", "-1"},
      {"Intarder", "1"}, {"Retarder", "0"}, {"Metallic", "1"}, {"Farbe", "schwarz"}, {"Variante", "Nur Privatanzeigen"},
  };
  ExpectRecord(Last(), record);
  const auto bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "TruckOver7500");
  EXPECT_EQ(bridge->Category, std::vector<std::string>{"TipperTruck"});
  EXPECT_FALSE(bridge->Make.empty());
  EXPECT_EQ(bridge->Price_min, "45500");
  EXPECT_EQ(bridge->LicensedWeight_min, "12500");
  EXPECT_EQ(bridge->LicensedWeight_max, "26000");
  // A single number of axles becomes both ends of the range, so the search finds exactly three.
  EXPECT_EQ(bridge->Axles_min, "3");
  EXPECT_EQ(bridge->Axles_max, "3");
  EXPECT_EQ(bridge->Mileage_min, "150000");
  EXPECT_EQ(bridge->SellerType, "FOR_SALE_BY_OWNER");
  // RETARDER is asked for although the record has Retarder "0": the ticked Intarder leads to the
  // same bridge feature.
  for (const char* key : {"RETARDER", "METALLIC", "TRAILER_COUPLING", "FOUR_WHEEL_DRIVE"})
    EXPECT_TRUE(HasFeature(*bridge, key)) << key;
  // Not ticked in the form, so it must not narrow the search.
  EXPECT_FALSE(HasFeature(*bridge, "CRANE"));
  // A reopened typed price shows the number.
  const suchparameter saved(Last());
  // The value now sits in the exact field, and the reopened box has to read it from there.
  EXPECT_EQ(Shown(Open(&saved).get(), 1009), "45500");
}

TEST_F(MobileHeavyTruckDialog, WeightsAndBodyTypesComeBackAsSaved) {
  struct Case {
    int id;
    const char* put;
    const char* reshown;
  };
  // "Pritsche" is also the beginning of "Pritsche + Plane", so a search by prefix could select the
  // wrong entry; each must come back as itself. A typed "9500" returns with its point as "9.500",
  // and an empty weight returns as "(beliebig)".
  for (const Case& c : {Case{1026, "Pritsche", "Pritsche"}, Case{1026, "Pritsche + Plane", "Pritsche + Plane"},
                        Case{1026, "Kipper", "Kipper"}, Case{1457, "26.000", "26.000"}, Case{1457, "9500", "9.500"},
                        Case{1736, "", "(beliebig)"}, Case{1736, "(beliebig)", "(beliebig)"}}) {
    // Clears what the previous round filed before the next value is saved and reopened.
    host = RecordingAgentDialogHost();
    EXPECT_EQ(RoundTrip(c.id, c.put), c.reshown) << c.put;
  }
}

TEST_F(MobileHeavyTruckDialog, RadiusCheck) { ExpectRadiusCheck(); }

// The argument is the same vehicle class that the bridge parameters carry as Classification.
TEST_F(MobileHeavyTruckDialog, MakeCheck) { ExpectMakeCheck("TruckOver7500"); }

TEST_F(MobileHeavyTruckDialog, Screenshot) {
  // Sets a few fields of different kinds, so the picture shows a filled form.
  const FieldValue stored[] = {{"PLZ", "80331"}, {"Farbe", "rot"}, {"Kran", "1"}, {"Fahrzeugart", "Kipper"}};
  const suchparameter agent = FileAgent("MOBLKW0001", stored);
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobileOver7500.png");
}
