// The Mobile semi-trailer dialog offscreen on a recording host: the
// semi-trailer agent of the test agent file in every control, the default
// record, a changed form in the record and the bridge parameters, body types
// that begin one another, a make of another class, and a screenshot.
#include "MobileTruckDialogFixture.h"
#include "dialogs/mobile_trucks/dlg_mobile_auflieger.h"

using namespace mobile_truck_tests;

namespace {

using MobileSemiTrailerDialog = MobileTruckDialogTest<dlg_mobile_auflieger>;

}  // namespace

TEST_F(MobileSemiTrailerDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  // The table is reached through a static function, so a wrong row is reported here without a
  // dialog, before it turns up as a puzzling mismatch in the tests below.
  EXPECT_EQ(CheckBindingTable(dlg_mobile_auflieger::Bindings()), std::vector<std::string>{});
}

TEST_F(MobileSemiTrailerDialog, TheFileAgentShowsEveryFieldAndIsFiledAsShown) {
  // Marke is not overridden, so the "Chereau" expected below comes from the agent file. Variante
  // is emptied on purpose: the box then shows "(beliebig)", and that text is what OK files.
  const FieldValue stored[] = {
      {"Model", "Kipper 2"}, {"Fahrzeugart", "Silo"}, {"Achsen", "3"}, {"Nutzlast", "über 20 t"},
      {"genauPreisbis", "26000"}, {"Preisbis", ""}, {"Preisvon", "17.500"}, {"EZbis", "2020"},
      {"minLicensedWeight", "20000"}, {"maxLicensedWeight", "45000"}, {"Variante", ""}, {"PLZUmkreis", "20"},
      {"PLZ", "12345"}, {"AlterderAnzeige", "3 Tage"}, {"EBS", "1"}, {"Scheibenbremse", "1"}, {"DoShowBallon", "0"},
  };
  const suchparameter agent = FileAgent("MOBAUF0001", stored);
  const auto d = Open(&agent);
  // The upper weight sits in box 1458 here, not in 1736 as in the trailer dialog, so control
  // numbers cannot be carried over from one dialog's tests to the other's.
  const ShownField shown[] = {
      {1121, "Auflieger"}, {1004, "Chereau"}, {1159, "Kipper 2"}, {1026, "Silo"}, {1027, "3"},
      {1031, "über 20 t"}, {1009, "17.500"}, {1010, "26000"}, {1013, "2020"}, {1457, "20.000"},
      {1458, "45.000"}, {1175, "(beliebig)"}, {1080, "20 km"}, {1081, "12345"}, {1030, "3 Tage"},
      {1045, "0"}, {1057, "1"}, {1149, "1"}, {1148, "0"}, {1094, "0"}, {1091, "1"}, {1156, "1"}, {1157, "0"},
  };
  ExpectShown(d.get(), shown);
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  // The stored array cannot serve as the expectation here, because Variante goes in empty and
  // comes out as "(beliebig)".
  ExpectRecord(Last(), std::initializer_list<FieldValue>{
                           {"Marke", "Chereau"}, {"Fahrzeugart", "Silo"}, {"genauPreisbis", "26000"}, {"Preisbis", ""},
                           {"Variante", "(beliebig)"}, {"PLZUmkreis", "20"}, {"maxLicensedWeight", "45000"},
                           {"Kategorie", "Auflieger"}, {"Boerse", "Mobile (Auflieger)"}});
}

TEST_F(MobileSemiTrailerDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const suchparameter& a = UntouchedRecord();
  ExpectRecord(a, kCommonDefaults);
  const FieldValue own[] = {
      {"Fahrzeugart", "(beliebig)"}, {"Achsen", "(beliebig)"},     {"Nutzlast", "(beliebig)"},
      {"Variante", "(beliebig)"},    {"minLicensedWeight", "-1"},  {"maxLicensedWeight", "-1"},
      {"Kategorie", "Auflieger"},    {"Boerse", "Mobile (Auflieger)"}, {"EBS", "0"}, {"Luftfederung", "0"},
  };
  ExpectRecord(a, own);
}

TEST_F(MobileSemiTrailerDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  // "9500" is not filed as a list text: Preisvon stays empty and genauPreisvon takes the number.
  // The bridge gets "9500" all the same, so it reads whichever of the two fields is filled.
  const PutField typed[] = {
      {1004, "Kögel"}, {1026, "Kipper"}, {1027, "über 3"}, {1031, "über 20 t"}, {1009, "9500"},
      {1457, "35.000"}, {1458, "40.000"}, {1013, "2022"}, {1081, "80331"}, {1080, "100 km"},
  };
  PutAll(d.get(), typed);
  for (int id : {1149, 1070}) Tick(d.get(), id, true);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ExpectRecord(Last(), std::initializer_list<FieldValue>{
                           {"Marke", "Kögel"}, {"Fahrzeugart", "Kipper"}, {"Achsen", "über 3"}, {"Preisvon", ""},
                           {"genauPreisvon", "9500"}, {"minLicensedWeight", "35000"}, {"maxLicensedWeight", "40000"},
                           {"Scheibenbremse", "1"}, {"Mwst.ausweisbar", "1"}, {"PLZUmkreis", "100"}});
  const auto bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "SemiTrailer");
  EXPECT_EQ(bridge->Category, std::vector<std::string>{"TipperSemiTrailer"});
  // Only the presence of a make is checked; the value the bridge uses for "Kögel" is left open.
  EXPECT_FALSE(bridge->Make.empty());
  // "über 3" excludes three itself, so the lower bound is 4 and the upper one stays empty.
  EXPECT_EQ(bridge->Axles_min, "4");
  EXPECT_EQ(bridge->Axles_max, "");
  // The same rule in kilograms: "über 20 t" starts one above 20000 and has no upper end.
  EXPECT_EQ(bridge->LoadCapacity_min, "20001");
  EXPECT_EQ(bridge->LoadCapacity_max, "");
  EXPECT_EQ(bridge->Price_min, "9500");
  EXPECT_EQ(bridge->LicensedWeight_min, "35000");
  EXPECT_EQ(bridge->LicensedWeight_max, "40000");
  // As an upper bound the year is sent with December, so that the whole of 2022 is included. A
  // lower bound gets January instead.
  EXPECT_EQ(bridge->FirstRegistrationDate_max, "2022-12");
  EXPECT_TRUE(HasFeature(*bridge, "DISC_BRAKE"));
  EXPECT_FALSE(HasFeature(*bridge, "ABS"));
  EXPECT_EQ(bridge->Vatable, "1");
}

TEST_F(MobileSemiTrailerDialog, BodyTypesThatBeginOneAnotherComeBackAsSaved) {
  // Of these, only "Pritsche" begins another entry. "Tiefkühl" and "Tieflader" share their first
  // four letters, and "Koffer" differs from the end of "Kühlkoffer" in its capital, so they guard
  // against looser matching.
  for (const char* body : {"Pritsche", "Pritsche + Plane", "Tiefkühl", "Tieflader", "Kühlkoffer", "Koffer"}) {
    host = RecordingAgentDialogHost();
    EXPECT_EQ(RoundTrip(1026, body), body);
  }
}

// An agent filed elsewhere with a make of another class shows "(beliebig)".
TEST_F(MobileSemiTrailerDialog, AMakeOfAnotherClassReopensAsAny) {
  // "Böckmann" is a make the trailer dialog knows. It replaces the "Chereau" of the agent file,
  // which this dialog would have found.
  const FieldValue stored[] = {{"Marke", "Böckmann"}};
  const suchparameter agent = FileAgent("MOBAUF0001", stored);
  const auto d = Open(&agent);
  EXPECT_EQ(Shown(d.get(), 1004), "(beliebig)");
  d->OnOK();
  // Opening and confirming therefore drops the foreign make from the filed record, even though the
  // user changed nothing.
  EXPECT_EQ(Last().Marke, "(beliebig)");
}

TEST_F(MobileSemiTrailerDialog, Screenshot) {
  const suchparameter agent = FileAgent("MOBAUF0001");
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobile_auflieger.png");
}
