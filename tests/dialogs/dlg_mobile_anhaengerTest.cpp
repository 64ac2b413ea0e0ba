// The Mobile trailer dialog offscreen on a recording host: the trailer agent
// of the test agent file in every control, the default record, a changed
// form in the record and the bridge parameters, the weight boxes, the body
// types that begin one another, no check before filing, and a screenshot.
#include "MobileTruckDialogFixture.h"
#include "dialogs/mobile_trucks/dlg_mobile_anhaenger.h"

using namespace mobile_truck_tests;

namespace {

using MobileTrailerDialog = MobileTruckDialogTest<dlg_mobile_anhaenger>;

}  // namespace

TEST_F(MobileTrailerDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  // An empty list means the check has no complaint. Comparing with an empty vector, rather than
  // testing for emptiness, makes a failure print the complaints themselves.
  EXPECT_EQ(CheckBindingTable(dlg_mobile_anhaenger::Bindings()), std::vector<std::string>{});
}

TEST_F(MobileTrailerDialog, TheFileAgentShowsEveryFieldAndIsFiledAsShown) {
  // A price lives in two fields: a list text with a thousands dot, such as "9.000" in Preisbis, or
  // a freely typed number in the matching genau field with the list field left empty. Here box
  // 1009 has to take its value from genauPreisvon and show "2500" without a dot.
  const FieldValue stored[] = {
      {"Marke", "Böckmann"}, {"Model", "HTK"}, {"Freitext", " Plane "}, {"Fahrzeugart", "Tieflader"},
      {"Achsen", "über 3"}, {"Preisvon", ""}, {"genauPreisvon", "2500"}, {"Preisbis", "9.000"},
      {"Nutzlast", "4,501 bis 10 t"}, {"Variante", "Nur Privatanzeigen"}, {"EZvon", "2010"}, {"EZbis", "2024"},
      {"minLicensedWeight", "3500"}, {"maxLicensedWeight", "18000"}, {"Land", "Österreich"}, {"PLZ", "80331"},
      {"PLZUmkreis", "150"}, {"AlterderAnzeige", "2 Wochen"}, {"emailRecipient", "a@b.de"}, {"ABS", "1"},
      {"Luftfederung", "1"}, {"Mwst.ausweisbar", "1"}, {"Bruttopreis", "0"}, {"Nettpreis", "1"},
      {"DoPlaySound", "0"}, {"DoSendEmail", "1"}, {"DoSearchOnlyNewAdverts", "1"},
  };
  // The values are laid over the agent with this ID, so whatever is not listed comes from the
  // agent file, for example the name "Anhänger" expected in 1121.
  const suchparameter agent = FileAgent("MOBANH0001", stored);
  const auto d = Open(&agent);
  // Some values change their form between record and control: the weights "3500" and "18000" gain
  // a dot, and the radius "150" gains its unit and shows as "150 km".
  const ShownField shown[] = {
      {1121, "Anhänger"}, {1004, "Böckmann"}, {1159, "HTK"}, {1400, " Plane "}, {1026, "Tieflader"},
      {1027, "über 3"}, {1009, "2500"}, {1010, "9.000"}, {1031, "4,501 bis 10 t"}, {1175, "Nur Privatanzeigen"},
      {1012, "2010"}, {1013, "2024"}, {1457, "3.500"}, {1736, "18.000"}, {1173, "Österreich"}, {1081, "80331"},
      {1080, "150 km"}, {1030, "2 Wochen"}, {1453, "a@b.de"}, {1045, "1"}, {1057, "0"}, {1148, "1"},
      {1070, "1"}, {1156, "0"}, {1157, "1"}, {1094, "1"}, {1091, "0"}, {1093, "1"}, {1434, "1"},
  };
  ExpectShown(d.get(), shown);
  EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1043)->text()), "PLZ (München)");
  // The edited agent has to be in the host's list for the new record to replace it. Tests that
  // leave the list empty get the record added instead and can expect a size of one.
  host.agents = agents;
  d->OnOK();
  // gtest evaluates the streamed front() only when the assertion fails, which is when there is a
  // message to read, so front() is not called on an empty list.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // The new record takes the edited agent's place and keeps what was shown;
  // free text with blanks is kept with them.
  const auto at = std::find_if(host.agents.begin(), host.agents.end(), [&](auto& a) { return a->ID == d->ResultId(); });
  // This has to stop the test, because the next lines dereference the iterator.
  ASSERT_NE(at, host.agents.end());
  // Comparing with the same array covers the way back: "18.000" in the box is filed as "18000"
  // again, and "150 km" as "150".
  ExpectRecord(**at, stored);
  ExpectRecord(**at, std::initializer_list<FieldValue>{{"Kategorie", "Anhänger"}, {"Boerse", "Mobile (Anhänger)"}});
}

TEST_F(MobileTrailerDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const suchparameter& a = UntouchedRecord();
  ExpectRecord(a, kCommonDefaults);
  // An unset weight is filed as "-1", while the list fields hold the text "(beliebig)".
  const FieldValue own[] = {
      {"Fahrzeugart", "(beliebig)"}, {"Achsen", "(beliebig)"},     {"Nutzlast", "(beliebig)"},
      {"Variante", "(beliebig)"},    {"minLicensedWeight", "-1"},  {"maxLicensedWeight", "-1"},
      {"Kategorie", "Anhänger"},     {"Boerse", "Mobile (Anhänger)"}, {"ABS", "0"}, {"Scheibenbremse", "0"},
  };
  ExpectRecord(a, own);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  // OK also starts the agent: the host saw one start, with the ID of the record just filed.
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

TEST_F(MobileTrailerDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  // The price "5.000" is a list text, so it goes to Preisvon and genauPreisvon stays "-1". Weights
  // have one field, and both "3.500" and "12000" end there as bare digits.
  const PutField typed[] = {
      {1121, "Tieflader groß"}, {1026, "Pritsche + Plane"}, {1027, "3"}, {1009, "5.000"}, {1010, "27.500"},
      {1031, "1,501 bis 2,5 t"}, {1175, "Nur Händleranzeigen"}, {1012, "2015"}, {1457, "3.500"}, {1736, "12000"},
      {1081, "80331"}, {1080, "50 km"}, {1030, "1 Tag"},
  };
  PutAll(d.get(), typed);
  for (int id : {1045, 1057, 1148, 1093}) Tick(d.get(), id, true);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const FieldValue record[] = {
      {"Agentname", "Tieflader groß"}, {"Fahrzeugart", "Pritsche + Plane"}, {"Achsen", "3"},
      {"Preisvon", "5.000"}, {"genauPreisvon", "-1"}, {"Nutzlast", "1,501 bis 2,5 t"},
      {"Variante", "Nur Händleranzeigen"}, {"EZvon", "2015"}, {"minLicensedWeight", "3500"},
      {"maxLicensedWeight", "12000"}, {"PLZ", "80331"}, {"PLZUmkreis", "50"}, {"AlterderAnzeige", "1 Tag"},
      {"ABS", "1"}, {"EBS", "1"}, {"Luftfederung", "1"}, {"Kran", "0"}, {"DoSendEmail", "1"},
  };
  ExpectRecord(Last(), record);
  const auto bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Trailer");
  // The entry "Pritsche" is the beginning of the chosen "Pritsche + Plane", so a lookup that
  // accepts a matching beginning could deliver the wrong category.
  EXPECT_EQ(bridge->Category, std::vector<std::string>{"StakeBodyAndTarpaulinTrailer"});
  // A plain axle count sets both bounds to the same number. An open entry such as "über 3" behaves
  // differently, as the semi-trailer test shows.
  EXPECT_EQ(bridge->Axles_min, "3");
  EXPECT_EQ(bridge->Axles_max, "3");
  // Tonnes with a decimal comma become whole kilograms: "1,501 bis 2,5 t" gives 1501 and 2500.
  EXPECT_EQ(bridge->LoadCapacity_min, "1501");
  EXPECT_EQ(bridge->LoadCapacity_max, "2500");
  EXPECT_EQ(bridge->LicensedWeight_min, "3500");
  EXPECT_EQ(bridge->LicensedWeight_max, "12000");
  EXPECT_EQ(bridge->Price_min, "5000");
  // The form knows only the year; as a lower bound it is sent with its first month.
  EXPECT_EQ(bridge->FirstRegistrationDate_min, "2015-01");
  for (const char* key : {"ABS", "EBS", "AIR_SUSPENSION"}) EXPECT_TRUE(HasFeature(*bridge, key)) << key;
  for (const char* key : {"CRANE", "TAIL_LIFT", "DISC_BRAKE"}) EXPECT_FALSE(HasFeature(*bridge, key)) << key;
  EXPECT_EQ(bridge->Zipcode, "80331");
  EXPECT_EQ(bridge->Ambit_radius, "50");
}

// The weight rule: a typed or chosen weight, "(beliebig)" and an emptied box.
TEST_F(MobileTrailerDialog, WeightBoxes) {
  // One pass puts a text into box id, then compares the record field with stored and the box of
  // the reopened dialog with reshown.
  struct Case {
    int id;
    const char* put;
    const char* field;
    const char* stored;
    const char* reshown;
  };
  // "(beliebig)" in either case, an empty text and a text of blanks are all filed as "-1" and
  // reopen as "(beliebig)". The "45000" for box 1736 lies above the last entry of that list, so it
  // shows that a typed weight need not be a list entry, and that it comes back with a dot.
  for (const Case& c : {Case{1457, "12.500", "minLicensedWeight", "12500", "12.500"},
                        Case{1457, "45.000", "minLicensedWeight", "45000", "45.000"},
                        Case{1457, "", "minLicensedWeight", "-1", "(beliebig)"},
                        Case{1457, "(beliebig)", "minLicensedWeight", "-1", "(beliebig)"},
                        Case{1736, "45000", "maxLicensedWeight", "45000", "45.000"},
                        Case{1736, "  ", "maxLicensedWeight", "-1", "(beliebig)"},
                        Case{1736, "(BELIEBIG)", "maxLicensedWeight", "-1", "(beliebig)"}}) {
    // A fresh host for each case keeps the size check below at one; otherwise the records of
    // earlier passes would add up.
    host = RecordingAgentDialogHost();
    EXPECT_EQ(RoundTrip(c.id, c.put), c.reshown) << c.put;
    ASSERT_EQ(host.agents.size(), 1u) << c.put;
    EXPECT_EQ(FieldText(*host.agents.front(), c.field), c.stored) << c.put;
  }
}

TEST_F(MobileTrailerDialog, TheWeightListsEndAsTheyShould) {
  const auto d = Open();
  // The lower box goes further up than the upper one although both have ten entries, so neither
  // list is simply the other with an entry added.
  EXPECT_EQ(Entries(d.get(), 1457).back(), "45.000");
  EXPECT_EQ(Entries(d.get(), 1736).back(), "40.000");
  EXPECT_EQ(Entries(d.get(), 1457).size(), 10u);
  EXPECT_EQ(Entries(d.get(), 1736).size(), 10u);
}

TEST_F(MobileTrailerDialog, BodyTypesThatBeginOneAnotherComeBackAsSaved) {
  // The first two are the delicate pair: a saved "Pritsche + Plane" must not reopen as the shorter
  // "Pritsche", nor the other way round.
  for (const char* body : {"Pritsche", "Pritsche + Plane", "alle Anhänger", "andere Anhänger"}) {
    host = RecordingAgentDialogHost();
    EXPECT_EQ(RoundTrip(1026, body), body);
  }
}

// No check before filing: another country with a post code, a radius without one.
TEST_F(MobileTrailerDialog, NothingIsCheckedBeforeFiling) {
  const auto d = Open();
  Put(d.get(), 1173, "Österreich");
  Put(d.get(), 1081, "12345");
  Put(d.get(), 1081, "");
  // The country is put again after the post code edits, so the value expected below does not
  // depend on what those edits did to the country box.
  Put(d.get(), 1173, "Österreich");
  Put(d.get(), 1080, "alle");
  d->OnOK();
  EXPECT_TRUE(host.messages.empty());
  ASSERT_EQ(host.agents.size(), 1u);
  EXPECT_EQ(Last().Land, "Österreich");
  // "alle" has no unit to strip and is filed as it stands, unlike "50 km", which is filed as "50".
  EXPECT_EQ(Last().PLZUmkreis, "alle");
}

TEST_F(MobileTrailerDialog, Screenshot) {
  const FieldValue stored[] = {{"Fahrzeugart", "Tieflader"}, {"PLZ", "80331"}, {"ABS", "1"}};
  const suchparameter agent = FileAgent("MOBANH0001", stored);
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobile_anhaenger.png");
}

// Stored texts that begin no entry (an imported agent) open the initial entry
// and are filed as shown.
TEST_F(MobileTrailerDialog, StoredTextsThatBeginNoEntryOpenTheInitialEntry) {
  // None of these texts is the beginning of an entry in its list. The initial entry differs from
  // box to box: the age of the advert falls back to "1 Woche", the others to "(beliebig)".
  const FieldValue stored[] = {
      {"Fahrzeugart", "Sattelzug"}, {"Achsen", "5"}, {"Nutzlast", "40 t"}, {"AlterderAnzeige", "9 Tage"},
      {"Marke", "Tempo"},
  };
  const suchparameter agent = FileAgent("MOBANH0001", stored);
  const auto d = Open(&agent);
  const ShownField shown[] = {
      {1026, "(beliebig)"}, {1027, "(beliebig)"}, {1031, "(beliebig)"}, {1030, "1 Woche"}, {1004, "(beliebig)"},
  };
  ExpectShown(d.get(), shown);
  // Pressing OK without touching the form still rewrites the record: the stored "Sattelzug" is
  // replaced by the "(beliebig)" that was on show.
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  ExpectRecord(Last(), std::initializer_list<FieldValue>{{"Fahrzeugart", "(beliebig)"},
                                                         {"Achsen", "(beliebig)"},
                                                         {"AlterderAnzeige", "1 Woche"},
                                                         {"Marke", "(beliebig)"}});
}
