// The TruckScout24 caravan and motorhome dialog offscreen on a recording
// host: the file agent shown, a changed form in the record and its search
// address, the untouched new dialog's record, the editable price, power and
// mileage lists with their exact numbers, the seller, no radius check, and
// the screenshot.
#include <QTest>
#include <gtest/gtest.h>

#include "../ui/UiTestHelpers.h"
#include "TruckscoutDialogFixture.h"
#include "dialogs/truckscout/dlg_truckscout_wohn.h"

using CaravanDialog = TruckscoutDialogTest;

namespace {

// Types into the edit part of an editable list.
void Type(QWidget* d, int id, const std::string& text) {
  // A failed ASSERT leaves this helper and not the calling test, which then goes on with the list
  // unchanged. setEditText changes the edit text without adding an entry to the list, so a number
  // that is no entry can be typed.
  auto* c = FindControl<QComboBox>(d, id);
  ASSERT_NE(c, nullptr) << id;
  ASSERT_TRUE(c->isEditable()) << id;
  c->setEditText(ToQString(text));
}

}  // namespace

TEST_F(CaravanDialog, TheFileAgentIsShownChangedAndFiledWithItsSearchAddress) {
  host.agents = agents;
  const auto d = Open<dlg_truckscout_wohn>(&Agent("TS24WOH001"));
  const ControlText shown[] = {
      {1121, "Bürstner"}, {1004, "Bürstner"}, {1024, "(beliebig)"}, {1022, "(beliebig)"}, {1009, "(beliebig)"},
      {1025, "(beliebig)"}, {1027, "(beliebig)"}, {1457, "(beliebig)"}, {1173, "Deutschland"}, {1156, "1"},
      {1157, "0"}, {1094, "1"}, {1091, "1"}, {1093, "0"},
  };
  ExpectShown(d.get(), shown);
  const ControlText typed[] = {
      {1121, ""}, {1004, "Adria"}, {1127, "Matrix"}, {1024, "Alkoven"}, {1022, "Blau"}, {1010, "40.000"},
      {1015, "100"}, {1012, "2015"}, {1025, "3.500"}, {1081, "80331"}, {1080, "50 km"}, {1157, "1"},
      {1020, "Halbautomaten"}, {1019, "EURO 4"}, {1018, "Diesel"}, {1045, "1"}, {1041, "1"}, {1054, "1"},
      {1043, "1"}, {1664, "4"}, {1665, "> 6"}, {1457, "Gewerblicher Anbieter"}, {1030, "2 Tage"},
  };
  PutAll(d.get(), typed);
  // These two go through Type because they are meant for the edit part and not as a choice from
  // the list. "12.500 €" has to lose its dot and its euro sign to be filed as 12500.
  Type(d.get(), 1009, "12.500 €");
  Type(d.get(), 1031, "123456");
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  // An editable list fills a pair of fields, and one of the two is in use: Preisvon is empty
  // beside genauPreisvon 12500, while Preisbis holds "40.000" beside genauPreisbis -1. The
  // commercial seller is kept in Firmenfahrzeuge here and leaves NurHaendler at 0, whereas the
  // tractor dialog sets NurHaendler.
  const FieldValue record[] = {
      {"Agentname", "Adria Matrix"}, {"Marke", "Adria"}, {"Model", "Matrix"}, {"Aufbau", "Alkoven"},
      {"Farbe", "Blau"}, {"Preisvon", ""}, {"genauPreisvon", "12500"}, {"Preisbis", "40.000"},
      {"genauPreisbis", "-1"}, {"kwvon", "100"}, {"genaukwvon", "-1"}, {"kmvon", ""}, {"genaukmvon", "123456"},
      {"EZvon", "2015"}, {"EZbis", "(beliebig)"}, {"GesammtGewichtvon", "3.500"}, {"PLZ", "80331"},
      {"PLZUmkreis", "50"}, {"Nettpreis", "1"}, {"Bruttopreis", "0"}, {"Getriebe", "Halbautomaten"},
      {"Schadstoffklasse", "EURO 4"}, {"Kraftstoff", "Diesel"}, {"ABS", "1"}, {"Toilette", "1"}, {"ESP", "1"},
      {"Traktionskontrolle", "0"}, {"Unfall", "1"}, {"Sitzebis", "4"}, {"pairBond1Bis", "> 6"},
      {"Firmenfahrzeuge", "1"}, {"NurHaendler", "0"}, {"NurPrivat", "0"}, {"AlterderAnzeige", "2 Tage"},
      {"Boerse", "AutoScout24 (Wohn)"},
  };
  ExpectRecord(*a, record);
  // Exact numbers and list entries look alike in the address: pricefrom=12500 comes from the exact
  // field, priceto=40000 from the entry "40.000". An open upper end is written as 0 for power and
  // year and as -1 for weight, and for mileage it does not appear.
  EXPECT_EQ(a->searchUrl,
            kTruckscoutSite +
                "/main/search/index?main-category-ids[]=2357&sub-category-ids[]=249&substructure_id=219&make=674"
                "&model=Matrix&pricefrom=12500&priceto=40000&powerfrom=100&powerto=0&mileagefrom=123456"
                "&yearfrom=2015&yearto=0&totweightfrom=3500&totweightto=-1&radius=50&zip=80331&price_type=1"
                "&sort=dateofinsertion&countryId=D&color_id=2&gearingtype_id=2&catalysator_id=5&fuel_id=2"
                "&equi_id=42&equi_id=58&equi_id=43&accidented=1&seats=4&beds=gt6&vendortype=p&age=2"
                "&language=ger&vehicleTypeId=10");

  // Shown again as filed: the exact numbers in the edit parts.
  const auto again = Open<dlg_truckscout_wohn>(a);
  const ControlText back[] = {
      {1009, "12500"}, {1010, "40.000"}, {1031, "123456"}, {1457, "Gewerblicher Anbieter"}, {1054, "1"},
      {1665, "> 6"}, {1080, "50 km"},
  };
  ExpectShown(again.get(), back);
}

TEST_F(CaravanDialog, EditableListsKeepAnEntryOrAnExactNumber) {
  struct Case {
    const char* typed;
    const char* text;
    int number;
  };
  // An entry is kept as text; a number is kept exactly. Text that reads as
  // no number is refused (AgentDialogTypedInputTest).
  const Case cases[] = {
      {"10.000", "10.000", -1}, {"12.500", "", 12500}, {"12.500 €", "", 12500}, {"0", "0", -1},
  };
  for (const Case& c : cases) {
    // A fresh host per text keeps the count of filed agents at one, and its derive callback has to
    // be set anew because the assignment discards the old one.
    host = RecordingAgentDialogHost();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
    const auto d = Open<dlg_truckscout_wohn>();
    Type(d.get(), 1009, c.typed);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u) << c.typed;
    // Text and number exclude each other. "10.000" stays as text with the number -1; "12.500"
    // empties the text and gives 12500. "0" is filed as text too, so its number is -1 and not 0.
    EXPECT_EQ(Last().Preisvon, c.text) << c.typed;
    EXPECT_EQ(Last().genauPreisvon, c.number) << c.typed;
  }
}

TEST_F(CaravanDialog, StoredNumbersAndTextsAreShownAgain) {
  suchparameter agent;
  agent.ID = "AAAAAAAAAA";
  agent.genaukmvon = 123456;
  agent.kmbis = "50.000";
  agent.genaukmbis = -1;
  agent.Aufbau = "Faltcaravan";  // no entry of that name
  agent.NurPrivat = 1;
  agent.Firmenfahrzeuge = 1;
  const auto d = Open<dlg_truckscout_wohn>(&agent);
  const ControlText shown[] = {{1031, "123456"}, {1032, "50.000"}, {1024, "(beliebig)"}, {1457, "Privater Anbieter"}};
  ExpectShown(d.get(), shown);
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  // OnOK files what the controls show. The unknown body name was shown as "(beliebig)", so opening
  // and confirming the dialog replaces the stored "Faltcaravan".
  EXPECT_EQ(Last().Aufbau, "(beliebig)");
  EXPECT_EQ(Last().NurPrivat, 1);
  // Both seller flags were set before loading. The private seller is the one shown, and filing
  // writes that single choice back, which clears Firmenfahrzeuge. In the tractor dialog the dealer
  // is shown when both of its flags are set.
  EXPECT_EQ(Last().Firmenfahrzeuge, 0);
}

TEST_F(CaravanDialog, AnUntouchedNewDialogFilesTheDefaultsWithoutARadiusCheck) {
  const auto d = Open<dlg_truckscout_wohn>();
  // A radius for Deutschland without a post code is refused by the tractor and van dialogs. Here
  // it must go through without a message and be filed as "50" beside an empty PLZ; the other
  // expected values are the dialog's defaults.
  Put(d.get(), 1080, "50 km");
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ASSERT_EQ(host.agents.size(), 1u);
  const FieldValue record[] = {
      {"Agentname", "(beliebig) "}, {"Marke", "(beliebig)"}, {"Aufbau", "(beliebig)"}, {"Preisvon", "(beliebig)"},
      {"genauPreisvon", "-1"}, {"kmbis", "(beliebig)"}, {"genaukmbis", "-1"}, {"PLZ", ""}, {"PLZUmkreis", "50"},
      {"Land", "Deutschland"}, {"AlterderAnzeige", "1 Tag"}, {"Bruttopreis", "1"}, {"Nettpreis", "0"},
      {"Firmenfahrzeuge", "0"}, {"NurPrivat", "0"}, {"NurHaendler", "0"}, {"Sitzebis", "(beliebig)"},
      {"pairBond1Bis", "(beliebig)"}, {"DoShowBallon", "1"}, {"DoPlaySound", "1"}, {"DoSendEmail", "0"},
      {"Boerse", "AutoScout24 (Wohn)"},
  };
  ExpectRecord(Last(), record);
}

TEST_F(CaravanDialog, SortedListsShowTheirOrder) {
  const auto d = Open<dlg_truckscout_wohn>();
  // The expected order ignores case: "mechanisch" stands between "Halbautomaten" and
  // "Vollautomaten", where a plain byte comparison would put the lower-case word last. Whole lists
  // are compared, so a missing or additional entry fails as well.
  const struct {
    int id;
    std::vector<std::string> entries;
  } lists[] = {
      {1457, {"(beliebig)", "Gewerblicher Anbieter", "Privater Anbieter"}},
      {1020, {"(beliebig)", "Halbautomaten", "mechanisch", "Vollautomaten"}},
  };
  for (const auto& l : lists) {
    auto* c = FindControl<QComboBox>(d.get(), l.id);
    ASSERT_NE(c, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < c->count(); ++i) shown.push_back(FromQString(c->itemText(i)));
    EXPECT_EQ(shown, l.entries) << l.id;
  }
}

TEST_F(CaravanDialog, Screenshot) { Screenshot<dlg_truckscout_wohn>("dlg_truckscout_wohn.png"); }
