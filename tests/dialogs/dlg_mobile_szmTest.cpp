// The Mobile tractor-unit dialog offscreen on a recording host: the tractor
// agent of the test agent file in every control (its stored country kept
// beside a post code), the default record, a changed form in the record and
// the bridge parameters, the notification boxes with their swapped ids, the
// post-code handler with country and radius, the make and radius checks, the
// colour boxes, and a screenshot.
#include "MobileTruckDialogFixture.h"
#include "dialogs/mobile_trucks/dlg_mobile_szm.h"

using namespace mobile_truck_tests;

namespace {

using MobileTractorDialog = MobileTruckDialogTest<dlg_mobile_szm>;

}  // namespace

// The binding table ties control ids to suchparameter fields. CheckBindingTable returns its
// findings as texts, so comparing with an empty vector prints each finding when the test fails,
// where a plain true or false would not.
TEST_F(MobileTractorDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_mobile_szm::Bindings()), std::vector<std::string>{});
}

TEST_F(MobileTractorDialog, TheFileAgentShowsEveryFieldAndIsFiledAsShown) {
  // This array is both the input and the expected result: it fills the agent and is compared again
  // after OK, so a value that changes on the way through the form fails the test. The number pairs
  // differ on purpose of storage: kwbis is empty while genaukwbis holds 400, and kmbis holds the
  // text "600000" itself.
  const FieldValue stored[] = {
      {"Marke", "Scania"}, {"Model", "R 450"}, {"Fahrzeugart", "Schwerlast"}, {"Klimatisierung", "ohne"},
      {"Fahrerhaus", "Fernverkehr"}, {"Radformel", "6x4"}, {"Schadstoffklasse", "EURO 6"},
      {"Feinstaubplakette", "grün"}, {"Achsen", "3"}, {"kwvon", "235 kW (320 PS)"}, {"kwbis", ""},
      {"genaukwbis", "400"}, {"kmvon", ""}, {"genaukmvon", "250000"}, {"kmbis", "600000"},
      {"Kraftstoff", "Diesel"}, {"Getriebe", "Automatik"}, {"minLicensedWeight", "18000"},
      {"maxLicensedWeight", "9500"}, {"Land", "Österreich"}, {"PLZ", "80331"}, {"PLZUmkreis", "300"},
      {"Variante", "Nur Händleranzeigen"}, {"Unfallfahrzeug", "Auch anzeigen"}, {"Farbe", "silber"},
      {"Metallic", "1"}, {"Alufelgen", "1"}, {"Supersingle", "1"}, {"Intarder", "1"}, {"DoShowBallon", "0"},
      {"DoPlaySound", "1"}, {"emailRecipient", "szm@example.de"},
  };
  const suchparameter agent = FileAgent("MOBSZM0001", stored);
  const auto d = Open(&agent);
  // The form shows one text for each pair of text and exact number, for example "400" from
  // genaukwbis because kwbis is empty. Weights gain a dot, 18000 becoming "18.000", and 9500 shows
  // as "9.500" although the weight list has no such entry. The stored "Österreich" must survive
  // filling in the post code, which selects "Deutschland" when it is typed.
  const ShownField shown[] = {
      {1121, "SZM"}, {1004, "Scania"}, {1159, "R 450"}, {1026, "Schwerlast"}, {1037, "ohne"},
      {1020, "Fernverkehr"}, {1044, "6x4"}, {1019, "EURO 6"}, {1065, "grün"}, {1042, "3"},
      {1015, "235 kW (320 PS)"}, {1016, "400"}, {1031, "250000"}, {1032, "600000"}, {1018, "Diesel"},
      {1256, "Automatik"}, {1457, "18.000"}, {1737, "9.500"}, {1173, "Österreich"}, {1081, "80331"},
      {1080, "300 km"}, {1175, "Nur Händleranzeigen"}, {1028, "Auch anzeigen"}, {1344, "1"}, {1334, "0"},
      {1105, "1"}, {1385, "1"}, {1386, "1"}, {1053, "1"}, {1091, "0"}, {1094, "1"}, {1453, "szm@example.de"},
  };
  ExpectShown(d.get(), shown);
  // The radius list is usable here because the stored post code has five digits.
  EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  d->OnOK();
  // A refused OK records a message and files nothing, so stop here before reading Last(). The
  // front() call is evaluated when the assertion fails, that is, when there is at least one
  // message.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ExpectRecord(Last(), stored);
  // These two fields are not part of the stored array, so the comparison above does not cover
  // them.
  ExpectRecord(Last(),
               std::initializer_list<FieldValue>{{"Kategorie", "Sattelzugmaschinen"}, {"Boerse", "Mobile (SZM)"}});
}

TEST_F(MobileTractorDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  {
    // This dialog goes out of scope at the end of the block, before the untouched record is
    // fetched below.
    const auto d = Open();
    EXPECT_FALSE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
    EXPECT_EQ(Shown(d.get(), 1028), "Nicht anzeigen");
  }
  const suchparameter& a = UntouchedRecord();
  ExpectRecord(a, kCommonDefaults);
  // An unset range bound is the text "(beliebig)" with -1 in its exact field. The licensed weights
  // have a single number field each, so there -1 alone means no limit. Accident vehicles default
  // to "Nicht anzeigen", not to "(beliebig)".
  const FieldValue own[] = {
      {"Fahrzeugart", "(beliebig)"}, {"Fahrerhaus", "(beliebig)"}, {"Radformel", "(beliebig)"},
      {"Achsen", "(beliebig)"}, {"Schadstoffklasse", "(beliebig)"}, {"Feinstaubplakette", "(beliebig)"},
      {"Klimatisierung", "(beliebig)"}, {"Getriebe", "(beliebig)"}, {"Kraftstoff", "(beliebig)"},
      {"kwvon", "(beliebig)"}, {"genaukwvon", "-1"}, {"kmbis", "(beliebig)"}, {"genaukmbis", "-1"},
      {"minLicensedWeight", "-1"}, {"maxLicensedWeight", "-1"}, {"Unfallfahrzeug", "Nicht anzeigen"},
      {"Variante", "(beliebig)"}, {"Farbe", "(beliebig)"}, {"Kategorie", "Sattelzugmaschinen"},
      {"Boerse", "Mobile (SZM)"}, {"Metallic", "0"}, {"Alufelgen", "0"}, {"Vollverkleidung", "0"},
  };
  ExpectRecord(a, own);
}

TEST_F(MobileTractorDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  // The order matters for the last rows: the five-digit post code has to go in before the radius,
  // whose list is disabled until then. The bounds need not be ordered: the mileage runs from
  // 300000 to 250000 and OK still files it.
  const PutField typed[] = {
      {1004, "Volvo"}, {1159, "FH"}, {1026, "Standard-SZM"}, {1016, "162 kW (220 PS)"}, {1015, "150"},
      {1032, "250000"}, {1031, "300000"}, {1457, "18.000"}, {1737, "26000"}, {1042, "4"}, {1020, "Nahverkehr"},
      {1081, "80331"}, {1080, "200 km"}, {1028, "Nur anzeigen"},
  };
  PutAll(d.get(), typed);
  for (int id : {1385, 1051, 1389, 1336}) Tick(d.get(), id, true);  // alloy wheels, fairing, renting, Braun
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // A typed value that is a list entry stays text, any other becomes an exact number. "162 kW (220
  // PS)" is an entry and lands in kwbis with genaukwbis at -1; "150" is none, so kwvon is empty
  // and genaukwvon is 150. Weights become plain numbers with or without the dot, "18.000" giving
  // 18000. The name is built from make and model, and "200 km" loses its unit.
  const FieldValue record[] = {
      {"Agentname", "Volvo FH"}, {"Fahrzeugart", "Standard-SZM"}, {"kwbis", "162 kW (220 PS)"}, {"genaukwbis", "-1"},
      {"kwvon", ""}, {"genaukwvon", "150"}, {"kmbis", ""}, {"genaukmbis", "250000"}, {"kmvon", "300000"},
      {"minLicensedWeight", "18000"}, {"maxLicensedWeight", "26000"}, {"Achsen", "4"}, {"Farbe", "braun"},
      {"Alufelgen", "1"}, {"Vollverkleidung", "1"}, {"Vermietung", "1"}, {"PLZUmkreis", "200"},
  };
  ExpectRecord(Last(), record);
  const auto bridge = Bridge();
  // The parameters are dereferenced from here on, so a null result must end the test.
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "SemiTrailerTruck");
  // The German list text is translated for the service: "Standard-SZM" becomes this category, as
  // "Nahverkehr" becomes LOCAL_TRAFFIC below.
  EXPECT_EQ(bridge->Category, std::vector<std::string>{"StandardTractorAndTrailerUnit"});
  // Requiring just a non-empty value keeps the test independent of the key the make lookup holds
  // for Volvo.
  EXPECT_FALSE(bridge->Make.empty());
  EXPECT_EQ(bridge->ModelDescription, "FH");
  // The bridge has one field per bound, whichever record field the value came from: 150 and 250000
  // were exact numbers in the record.
  EXPECT_EQ(bridge->Power_min, "150");
  EXPECT_EQ(bridge->Mileage_max, "250000");
  EXPECT_EQ(bridge->LicensedWeight_min, "18000");
  EXPECT_EQ(bridge->LicensedWeight_max, "26000");
  EXPECT_EQ(bridge->Axles_min, "4");
  EXPECT_EQ(bridge->DrivingCab, "LOCAL_TRAFFIC");
  for (const char* key : {"ALLOY_WHEELS", "FULL_FAIRING", "RENTING_POSSIBLE"})
    EXPECT_TRUE(HasFeature(*bridge, key)) << key;
  // Boxes left unticked must not turn up, which rules out a feature list that simply names
  // everything.
  for (const char* key : {"ABS", "SUPER_SINGLE_WHEELS"}) EXPECT_FALSE(HasFeature(*bridge, key)) << key;
  EXPECT_EQ(bridge->Zipcode, "80331");
  EXPECT_EQ(bridge->Ambit_radius, "200");
}

// "Ballon anzeigen " sits on 1091 and "Sound abspielen " on 1094 here.
TEST_F(MobileTractorDialog, TheNotificationBoxesKeepTheirIdsAndTexts) {
  const auto d = Open();
  // The captions are compared to the last character, so the trailing blank counts.
  EXPECT_EQ(FromQString(Ctl<QCheckBox>(d.get(), 1091)->text()), "Ballon anzeigen ");
  EXPECT_EQ(FromQString(Ctl<QCheckBox>(d.get(), 1094)->text()), "Sound abspielen ");
  EXPECT_EQ(FromQString(Ctl<QCheckBox>(d.get(), 1385)->text()), "Leichtmetalfelgen");
  // Changing one of the two boxes tells them apart. If the ids were exchanged in the binding,
  // DoShowBallon would come out as 0 and DoPlaySound as 1.
  Tick(d.get(), 1094, false);
  d->OnOK();
  EXPECT_EQ(Last().DoPlaySound, 0);
  EXPECT_EQ(Last().DoShowBallon, 1);
}

TEST_F(MobileTractorDialog, ThePostCodeHandlerSetsCountryAndRadius) {
  const auto d = Open();
  auto* radius = Ctl<QComboBox>(d.get(), 1080);
  // Starting from a foreign country lets the first step prove that even the incomplete "8033"
  // switches the selection to "Deutschland".
  Put(d.get(), 1173, "Österreich");
  struct Step {
    const char* postCode;
    const char* pickRadius;  // picked after the post code; nullptr: none
    const char* country;
    bool radiusEnabled;
    const char* radiusShown;
    const char* label;
  };
  // The steps run on one dialog, each starting from the state the previous one left. So "803311"
  // has to take back the 50 km just picked, disable the list and drop the town from the label.
  // Blanks around the code are ignored: " 80331 " counts as five digits and finds München.
  for (const Step& s : {Step{"8033", nullptr, "Deutschland", false, "kein", "PLZ"},
                        Step{"80331", "50 km", "Deutschland", true, "50 km", "PLZ (München)"},
                        Step{"803311", nullptr, "Deutschland", false, "kein", "PLZ"},
                        Step{" 80331 ", "20 km", "Deutschland", true, "20 km", "PLZ (München)"},
                        Step{"", nullptr, "Deutschland", false, "kein", "PLZ"}}) {
    Put(d.get(), 1081, s.postCode);
    // Each step that picks a radius starts with the list disabled, so the post code has to be
    // entered first.
    if (s.pickRadius) Put(d.get(), 1080, s.pickRadius);
    EXPECT_EQ(Shown(d.get(), 1173), s.country) << s.postCode;
    EXPECT_EQ(radius->isEnabled(), s.radiusEnabled) << s.postCode;
    EXPECT_EQ(Shown(d.get(), 1080), s.radiusShown) << s.postCode;
    EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1043)->text()), s.label) << s.postCode;
  }
  // An emptied post code leaves no radius behind.
  d->OnOK();
  EXPECT_EQ(Last().PLZ, "");
  EXPECT_EQ(Last().PLZUmkreis, "kein");
}

TEST_F(MobileTractorDialog, RadiusCheck) { ExpectRadiusCheck(); }

// The argument is the Classification that this dialog's bridge parameters carry, the same text as
// in the changed-form test above.
TEST_F(MobileTractorDialog, MakeCheck) { ExpectMakeCheck("SemiTrailerTruck"); }

TEST_F(MobileTractorDialog, ColourBoxesExcludeEachOther) {
  const auto d = Open();
  Tick(d.get(), 1336, true);  // Braun
  Tick(d.get(), 1342, true);  // Rot
  // Ticking the second box has cleared the first, so at most one colour is left for the record.
  EXPECT_EQ(Shown(d.get(), 1336), "0");
  EXPECT_EQ(d->GetFarbe(), "rot");
  // With the last box cleared no colour is chosen, and the record must fall back to "(beliebig)"
  // instead of keeping "rot".
  Tick(d.get(), 1342, false);
  d->OnOK();
  EXPECT_EQ(Last().Farbe, "(beliebig)");
}

TEST_F(MobileTractorDialog, Screenshot) {
  const FieldValue stored[] = {{"PLZ", "80331"}, {"Farbe", "blau"}, {"ABS", "1"}};
  const suchparameter agent = FileAgent("MOBSZM0001", stored);
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobile_szm.png");
}

// Typed range and weight texts without digits are no number: OK shows the
// message and files nothing, so no criterion silently becomes 0.
TEST_F(MobileTractorDialog, TypedTextWithoutDigitsKeepsTheDialogOpen) {
  // The last case does contain digits: "3,5 t" is refused all the same, so a weight with a comma
  // and a unit is not reduced to a number the way the dot in "18.000" is dropped.
  const PutField cases[] = {{1009, "ab"}, {1010, "-"}, {1015, "PS"}, {1032, "viel"}, {1457, "t"}, {1737, "3,5 t"}};
  ExpectRefused(cases);
}

// The sorted lists show their entries in the list order, "(beliebig)" on top.
TEST_F(MobileTractorDialog, SortedListsShowTheirOrder) {
  const auto d = Open();
  EXPECT_EQ(Entries(d.get(), 1256),
            (std::vector<std::string>{"(beliebig)", "Automatik", "Halbautomatik", "Schaltgetriebe"}));
  EXPECT_EQ(Entries(d.get(), 1175),
            (std::vector<std::string>{"(beliebig)", "Firmenfahrzeuge", "Nur Händleranzeigen", "Nur Privatanzeigen"}));
  const auto countries = Entries(d.get(), 1173);
  // The size check comes first and is fatal because front() needs a non-empty list.
  ASSERT_EQ(countries.size(), 54u);
  EXPECT_EQ(countries.front(), "(alle Länder)");
  // The preselected country is not the top entry, so the selection must follow the text and not
  // index 0.
  EXPECT_EQ(Shown(d.get(), 1173), "Deutschland");
  // The cab list is not alphabetical: "Nahverkehr" stands before "Fernverkehr".
  EXPECT_EQ(Entries(d.get(), 1020), (std::vector<std::string>{"(beliebig)", "Nahverkehr", "Fernverkehr"}));
  EXPECT_EQ(Entries(d.get(), 1042), (std::vector<std::string>{"(beliebig)", "2", "3", "4"}));
  // The weights are in numeric order. Sorted as text, "18.000" would come before "3.500".
  EXPECT_EQ(Entries(d.get(), 1457),
            (std::vector<std::string>{"(beliebig)", "3.500", "5.000", "7.000", "18.000", "26.000"}));
}
