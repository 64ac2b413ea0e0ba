// The Mobile car dialog offscreen on a recording host: the agent of the test
// agent file shown and changed into a new record, its Mobile search URL and
// bridge parameters; the default record of an untouched dialog; the
// equipment grid; typed against chosen numbers; days in stock; body types
// and colours; post code, country and radius; the restore; the name rule; an
// edit round trip; the copy item; and a screenshot.
#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/UiTestHelpers.h"
#include "../ui/TextContrast.h"
#include "MobileDialogTestKit.h"
#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"
#include "dialogs/mobile/MobilePassengerLists.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "mobile/ServiceParameter.h"
#include "support/AgentFileFixture.h"
#include "ui/CColorStatic.h"

using namespace mobile_dialog_test;

namespace {

// GoogleTest builds a new fixture object for each test, so the recording host starts empty in
// each. Tests that run several cases in a loop replace the host themselves before each case,
// because counts such as one filed agent would otherwise add up.
class CarDialog : public MobileDialogFixture<dlg_mobile> {};

// A row pairs a pointer to member with the expected value, so one table can name any text field of
// the record without a comparison written out for each.
struct TextIs {
  std::string suchparameter::*field;
  const char* value;
};
struct NumberIs {
  int suchparameter::*field;
  int value;
};
// Flags need their own row type: the record keeps them as unsigned char, and a pointer to such a
// member does not convert to a pointer to an int member.
struct FlagIs {
  unsigned char suchparameter::*field;
  unsigned char value;
};

// Compares just the fields named in the rows. The checks are EXPECT, so one run reports all
// mismatches of a record. The failure text carries the expected value and not the field name, so
// rows that share a value, such as two -1 numbers, look alike in it.
void ExpectRecord(const suchparameter& a, std::initializer_list<TextIs> texts, std::initializer_list<NumberIs> numbers,
                  std::initializer_list<FlagIs> flags) {
  for (const TextIs& t : texts) EXPECT_EQ(a.*t.field, t.value) << "text " << t.value;
  for (const NumberIs& n : numbers) EXPECT_EQ(a.*n.field, n.value) << "number " << n.value;
  // Without the cast the stream would print the flag as a character, and 0 or 1 would be
  // unreadable in the output.
  for (const FlagIs& f : flags) EXPECT_EQ(a.*f.field, f.value) << "flag " << int(f.value);
}

using S = suchparameter;

}  // namespace

TEST_F(CarDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  // The check returns its complaints as texts. Comparing them with an empty list, rather than
  // testing for emptiness, prints each complaint when the test fails.
  EXPECT_EQ(CheckBindingTable(dlg_mobile::Bindings()), std::vector<std::string>{});
}

TEST_F(CarDialog, AnUntouchedNewDialogShowsTheInitialChoices) {
  const auto d = Open();
  // Pairs of control id and shown text. Check boxes read as "0" or "1", so one table covers edits,
  // lists and boxes alike.
  const ShownField expected[] = {
      {1121, ""},         {1004, "(beliebig)"}, {1005, "(beliebig)"}, {1518, "1"},         {1122, ""},
      {1009, "(beliebig)"}, {1010, "(beliebig)"}, {1398, "1"},        {1399, "0"},         {1071, "1"},
      {1012, "(beliebig)"}, {1072, "12"},       {1013, "(beliebig)"}, {1031, "(beliebig)"}, {1032, "(beliebig)"},
      {1015, "(beliebig)"}, {1016, "(beliebig)"}, {1068, "(beliebig)"}, {1026, "(beliebig)"}, {1018, "(beliebig)"},
      {1047, "(beliebig)"}, {1078, "(beliebig)"}, {1024, "(beliebig)"}, {1025, "(beliebig)"}, {1073, "(beliebig)"},
      {1028, "Nicht anzeigen"}, {1041, "(beliebig)"}, {1034, "(beliebig)"}, {1019, "(beliebig)"},
      {1173, "Deutschland"}, {1081, ""},       {1080, "alle"},       {1164, ""},          {1039, "(beliebig)"},
      {1030, "1 Woche"},  {1021, "(beliebig)"}, {1453, ""},           {1094, "1"},         {1091, "1"},
      {1093, "0"},        {1434, "0"},        {1659, "1"},          {1323, "1"},         {1325, "0"},
      {1105, "0"},        {1675, "0"},        {1603, "0"},          {1346, "0"},
  };
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  // While no make is chosen the model list holds its "(beliebig)" entry and nothing else.
  EXPECT_EQ(Ctl<QComboBox>(d.get(), 1005)->count(), 1);
  // The radius opens only with a five-digit post code, and the new form has an empty one.
  EXPECT_FALSE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  EXPECT_FALSE(Ctl<QLineEdit>(d.get(), 1453)->isHidden());
  // The year lists run from the current year down to 1900.
  const std::vector<std::string> years = d->Form().Entries(1012);
  // 2 + 2026 - 1900 = 128 entries: the 127 years from 2026 to 1900 and the "(beliebig)" before
  // them. ASSERT stops here on an empty list, which years[1] and back() below could not stand.
  ASSERT_EQ(years.size(), 2u + 2026 - 1900);
  EXPECT_EQ(years[1], "2026");
  EXPECT_EQ(years.back(), "1900");
  EXPECT_EQ(d->Form().Entries(1173).size(), 54u);
  EXPECT_EQ(d->Form().Entries(1009).size(), 48u);
}

TEST_F(CarDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  // The default name is make, blank, model, blank, variant. With both lists on "(beliebig)" and no
  // variant that gives "(beliebig) (beliebig) ", and the blank at the end belongs to it. In the
  // numbers -1 stands for no typed value.
  ExpectRecord(a,
               {{&S::Agentname, "(beliebig) (beliebig) "}, {&S::Marke, "(beliebig)"}, {&S::Model, "(beliebig)"},
                {&S::Variante, ""}, {&S::Fahrzeugart, "(beliebig)"}, {&S::Farbe, ""},
                {&S::Unfallfahrzeug, "Nicht anzeigen"}, {&S::AlterderAnzeige, "1 Woche"}, {&S::Land, "Deutschland"},
                {&S::PLZ, ""}, {&S::PLZUmkreis, "alle"}, {&S::ezVonMonth, "1"}, {&S::ezBisMonth, "12"},
                {&S::Boerse, "Mobile (PKW)"}, {&S::Preisvon, "(beliebig)"}, {&S::kmbis, "(beliebig)"}},
               {{&S::genauPreisvon, -1}, {&S::genauPreisbis, -1}, {&S::genaukmvon, -1}, {&S::genaukmbis, -1},
                {&S::genaukwvon, -1}, {&S::genaukwbis, -1}, {&S::standtageMin, -1}, {&S::standtageMax, -1}},
               {{&S::Bruttopreis, 1}, {&S::Nettpreis, 0}, {&S::DoShowBallon, 1}, {&S::DoPlaySound, 1},
                {&S::DoFilterFromAuctions, 1}, {&S::ModelMatchOnlyAtTextStart, 1}, {&S::DoSendEmail, 0},
                {&S::NurHaendler, 0}, {&S::Neufahrzeug, 0}, {&S::ABS, 0}, {&S::visible, 1}});
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  // The running state is read through load(), so it does not fit the flag rows and is checked
  // apart from them.
  EXPECT_EQ(a.Agentaktiv.load(), 1);
  EXPECT_EQ(d->ResultId(), a.ID);
  // OK also starts the new agent, once, and under the same id that the dialog hands back as its
  // result.
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

// The agent of the agent file as the dialog shows it, then a form changed in
// every part and the record, the search URL and the bridge parameters OK
// makes of it.
TEST_F(CarDialog, TheFileAgentIsShownAndAChangedFormReachesRecordUrlAndBridge) {
  // The host gets the agents of the file so that OK finds the edited one in the list and can
  // replace it at its place.
  host.agents = agents;
  const suchparameter& stored = Agent("MOBPKW0001");
  const auto d = Open(&stored);
  const ShownField shown[] = {
      {1121, "Audi TT"}, {1004, "Audi"}, {1005, "TT"}, {1173, "Deutschland"}, {1081, "80331"}, {1080, "50 km"},
      {1030, "1 Tag"},  // the file's "24 Stunden", as the agent file reader takes it
      {1071, "1"}, {1072, "12"}, {1323, "1"}, {1398, "1"},
  };
  for (const ShownField& f : shown) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1042)->text()), "PLZ (München)");
  EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());

  // The rows are applied from top to bottom, and make has to come before model, because a change
  // of make refills the model list. The empty name in the first row asks for the default name,
  // which OK then builds from the new make, model and variant.
  const struct {
    int id;
    const char* put;
  } typed[] = {{1121, ""}, {1004, "BMW"}, {1005, "320"}, {1122, " touring "}, {1009, "12500"}, {1010, "20.000"},
               {1071, "3"}, {1012, "2015"}, {1072, "6"}, {1013, "2020"}, {1031, "12 345"}, {1032, "150.000"},
               {1015, "74 kW (100 PS)"}, {1016, "250"}, {1068, "20"}, {1026, "10"}, {1018, "Diesel"},
               {1047, "Automatik"}, {1078, "12"}, {1024, "4/5"}, {1025, "4"}, {1073, "5"}, {1028, "Nur anzeigen"},
               {1041, "Grün"}, {1034, "EURO 6"}, {1019, "Klimaautomatik"}, {1080, "100 km"},
               {1164, " Anhängerkupplung "}, {1039, "Händler"}, {1030, "2 Wochen"}, {1021, "gebraucht"},
               {1453, "verkauf@example.de"}};
  for (const auto& t : typed) Put(d.get(), t.id, t.put);
  // Kombi (1327) is ticked before Limousine (1325), and Weiß (1346) after Blau (1347). The words
  // in the record follow the table order, so the body types come out as "Limousine Kombi ".
  for (int id : {1327, 1325, 1347, 1346, 1105, 1675, 1045, 1038, 1844, 1841, 1606, 1093, 1434}) Tick(d.get(), id, true);
  for (int id : {1518, 1094, 1659}) Tick(d.get(), id, false);
  // One click on the net price box also has to clear the gross box: the record below expects
  // Bruttopreis 0 and Nettpreis 1.
  Ctl<QCheckBox>(d.get(), 1399)->click();  // Nettopreis
  // The place has to be looked up before OK, since afterwards no agent at this index carries the
  // old id any more.
  const size_t at = static_cast<size_t>(
      std::find_if(host.agents.begin(), host.agents.end(), [](auto& a) { return a->ID == "MOBPKW0001"; }) -
      host.agents.begin());
  d->OnOK();
  // The message is read only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = *host.agents[at];
  // A number box fills one of two fields. "12500" is no entry of the price list, so Preisvon is
  // empty and genauPreisvon is 12500; "20.000" is an entry, so Preisbis keeps the text and
  // genauPreisbis is -1. The free text loses its outer blanks while the variant keeps them, yet
  // the name built from it has single blanks. The radius "100 km" is filed as "100".
  ExpectRecord(a,
               {{&S::Agentname, "BMW 320 touring"}, {&S::Marke, "BMW"}, {&S::Model, "320"}, {&S::Variante, " touring "},
                {&S::Preisvon, ""}, {&S::Preisbis, "20.000"}, {&S::ezVonMonth, "3"}, {&S::EZvon, "2015"},
                {&S::ezBisMonth, "6"}, {&S::EZbis, "2020"}, {&S::kmvon, ""}, {&S::kmbis, "150.000"},
                {&S::kwvon, "74 kW (100 PS)"}, {&S::kwbis, ""}, {&S::Kraftstoff, "Diesel"}, {&S::Getriebe, "Automatik"},
                {&S::MonthsTillInspection, "12"}, {&S::Aufbau, "4/5"}, {&S::Sitzevon, "4"}, {&S::Sitzebis, "5"},
                {&S::Unfallfahrzeug, "Nur anzeigen"}, {&S::Feinstaubplakette, "Grün"}, {&S::Schadstoffklasse, "EURO 6"},
                {&S::Klimatisierung, "Klimaautomatik"}, {&S::Land, "Deutschland"}, {&S::PLZ, "80331"},
                {&S::PLZUmkreis, "100"}, {&S::Freitext, "Anhängerkupplung"}, {&S::AlterderAnzeige, "2 Wochen"},
                {&S::emailRecipient, "verkauf@example.de"}, {&S::Fahrzeugart, "Limousine Kombi "},
                {&S::Farbe, "blau weiß "}, {&S::Boerse, "Mobile (PKW)"}},
               {{&S::genauPreisvon, 12500}, {&S::genauPreisbis, -1}, {&S::genaukmvon, 12345}, {&S::genaukmbis, -1},
                {&S::genaukwvon, -1}, {&S::genaukwbis, 250}, {&S::standtageMin, 20}, {&S::standtageMax, -1}},
               {{&S::Bruttopreis, 0}, {&S::Nettpreis, 1}, {&S::Metallic, 1}, {&S::HasFullLeatherInterior, 1},
                {&S::HasPartLeatherInterior, 0}, {&S::ABS, 1}, {&S::Navigationssystem, 1}, {&S::HasEinparkhilfe360, 1},
                {&S::hasEinparkhilfeSensorVorne, 1}, {&S::HasEinparkhilfeSensorHinten, 0}, {&S::HasKeylessEntry, 1},
                {&S::Zentralverriegelung, 0}, {&S::ModelMatchOnlyAtTextStart, 0}, {&S::DoShowBallon, 0},
                {&S::DoPlaySound, 1}, {&S::DoSendEmail, 1}, {&S::DoSearchOnlyNewAdverts, 1},
                {&S::DoFilterFromAuctions, 0}, {&S::NurHaendler, 1}, {&S::NurPrivat, 0}, {&S::Firmenfahrzeuge, 0},
                {&S::Neufahrzeug, 0}, {&S::Gebrauchtanzeigen, 1}});
  EXPECT_NE(a.ID, "MOBPKW0001");
  // The new record took the old place, and the replaced agent moved one place down with "000" as
  // its id.
  EXPECT_EQ(host.agents[at + 1]->ID, "000");
  // The Mobile search URL: the make and model ids of the reference data, the
  // typed price.
  const std::string url = a.secondUrl;
  // Both kinds of price reach the URL as plain digits: the typed 12500 as it is, the entry
  // "20.000" without its dot.
  for (const char* part : {"makeModelVariant1.makeId=3500", "minPrice=12500", "maxPrice=20000"})
    EXPECT_NE(url.find(part), std::string::npos) << part << " in " << url;
  const auto bridge = a.serviceParameter.load();
  // The checks below read through this pointer, so the test has to stop here if the record carries
  // no parameters.
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Car");
  EXPECT_EQ(bridge->Make, "BMW");
  EXPECT_EQ(bridge->Price_min, "12500");
  // The bridge takes its numbers as text without separators: "12 345" was typed, 12345 was filed,
  // and "12345" arrives here.
  EXPECT_EQ(bridge->Mileage_min, "12345");
  EXPECT_EQ(bridge->Zipcode, "80331");
  EXPECT_EQ(bridge->Ambit_radius, "100");
  // The ticked ABS and navigation boxes arrive as names in a feature list. Their order does not
  // matter here, so each is searched for.
  for (const char* feature : {"ABS", "NAVIGATION_SYSTEM"})
    EXPECT_NE(std::find(bridge->Feature.begin(), bridge->Feature.end(), feature), bridge->Feature.end()) << feature;
}

TEST_F(CarDialog, TheEquipmentGridFollowsItsFormula) {
  const auto d = Open();
  // The left edge is read from the combo box 1039 and not written as a number, so the expected
  // places move along if that control moves.
  const int left = Ctl<QComboBox>(d.get(), 1039)->geometry().left();
  EXPECT_EQ(d->GetGridLeft(), left);
  // Box k: column k / 26 at left + 215 * column, row k % 26 at 10 + 17 * row.
  const struct {
    // The samples sit where the column changes: 1700 is box 25, the last of column 0 (25 / 26 = 0,
    // row 25), and 1844 is box 26, the first of column 1 (26 / 26 = 1, row 0).
    int id;
    const char* label;
    int column, row;
  } boxes[] = {{1603, "Abstandstempomat", 0, 0},
               {1844, "Einparkhile, 360° Kamera", 1, 0},
               {1512, "Multifunktionslenkrad", 2, 0},
               {1500, "Sportfahrwerk", 3, 0},
               {1606, "Zentralverriegelung (Keyless)", 3, 22},
               {1700, "Einparkhile, selbstlenkend", 0, 25},
               {1496, "Kurvenlicht", 1, 25}};
  for (const auto& b : boxes) {
    auto* box = Ctl<QCheckBox>(d.get(), b.id);
    ASSERT_NE(box, nullptr);
    // For box 1606 in column 3, row 22 this gives x = left + 645 and y = 10 + 374 = 384.
    EXPECT_EQ(box->geometry(), QRect(left + 215 * b.column, 10 + 17 * b.row, 185, 20)) << b.label;
    EXPECT_EQ(FromQString(box->text()), b.label);
  }
  EXPECT_EQ(FromQString(Ctl<QCheckBox>(d.get(), 1841)->text()), "Einparkhile, vorne");
  EXPECT_EQ(FromQString(Ctl<QCheckBox>(d.get(), 1842)->text()), "EInparkhilfe, hinten");
  // 101 boxes fill three columns of 26, which is 78, and 23 rows of the fourth. Box 1606 in row 22
  // is therefore the last one.
  EXPECT_EQ(mobile_passenger::CarFeatureBoxes().size(), 101u);
  // The grid stays inside the dialog.
  const QRect last = Ctl<QCheckBox>(d.get(), 1606)->geometry();
  // The fourth column is the rightmost, so one of its boxes is enough to check the width. A
  // further column would need a wider dialog.
  EXPECT_LE(last.right(), d->width());
}

// A text typed into a number list is a number; a text equal to an entry is
// the entry.
TEST_F(CarDialog, TypedAgainstChosenNumbers) {
  // Each row gives the control, the typed text, the text field, the number field and what both
  // must hold after OK. An emptied box files "(beliebig)", not an empty text. Entries match by
  // their exact spelling: the mileage list has "5000" without a dot but "10.000" with one.
  const NumberCase cases[] = {
      {1009, "12500", &S::Preisvon, &S::genauPreisvon, "", 12500},
      {1009, "12.000", &S::Preisvon, &S::genauPreisvon, "12.000", -1},
      {1010, "", &S::Preisbis, &S::genauPreisbis, "(beliebig)", -1},
      {1031, "12 345", &S::kmvon, &S::genaukmvon, "", 12345},
      {1031, "10.000", &S::kmvon, &S::genaukmvon, "10.000", -1},
      {1032, "5000", &S::kmbis, &S::genaukmbis, "5000", -1},
      {1015, "74 kW (100 PS)", &S::kwvon, &S::genaukwvon, "74 kW (100 PS)", -1},
      {1016, "150", &S::kwbis, &S::genaukwbis, "", 150},
  };
  ExpectNumbers(cases);
  // A typed text that reads as no number is the dealer's to mend: OK keeps
  // the dialog open and files nothing, rather than a search without a bound.
  const auto km = mobile_passenger::CarMileageList();
  const NumberChoice abc = SaveNumberChoice(std::vector<std::string>(km.begin(), km.end()), "abc");
  // The saving rule reports no error for "abc": it gives back no number and no text, so the
  // mistyped bound would be lost in silence. That is why the dialog has to refuse the input before
  // it files anything.
  EXPECT_EQ(abc.cache, -1);
  EXPECT_EQ(abc.text, "");
  for (const char* typed : {"abc", "12a", "-5"}) {
    host = RecordingAgentDialogHost();
    const auto d = Open();
    // The mileage box serves here because the digit filter does not cover it, so texts like these
    // can reach OK from the keyboard.
    Put(d.get(), 1031, typed);
    d->OnOK();
    EXPECT_TRUE(host.agents.empty()) << typed;
    ASSERT_EQ(host.messages.size(), 1u) << typed;
    // rfind with start position 0 tests whether the message begins with this title. The text after
    // the bar is left open.
    EXPECT_EQ(host.messages[0].rfind("Ungültige Eingabe|", 0), 0u) << typed;
    EXPECT_TRUE(d->ResultId().empty());
  }
}

// Typing into the price and power lists keeps digits only, up to 7 and 3.
TEST_F(CarDialog, TheDigitFilterCutsTypedPricesAndPowers) {
  struct Case {
    int id;
    const char* typed;
    const char* kept;
  };
  // "12a.5 00" keeps its digits 1, 2, 5, 0, 0. "12345678" is cut after seven digits and "2345"
  // after three. The mileage row is the counter-check: its blank stays, because that list has no
  // filter.
  for (const Case& c : {Case{1009, "12a.5 00", "12500"}, Case{1010, "12345678", "1234567"},
                        Case{1015, "2345", "234"}, Case{1016, "9x9", "99"}, Case{1031, "12 345", "12 345"}}) {
    const auto d = Open();
    QLineEdit* edit = Ctl<QComboBox>(d.get(), c.id)->lineEdit();
    // A new dialog shows "(beliebig)" in these boxes; without clearing, the keys would be added to
    // that text.
    edit->clear();
    // Real key events are needed, because the filter is about typing. A choice from the list,
    // checked at the end of this test, must pass unfiltered.
    QTest::keyClicks(edit, ToQString(c.typed));
    EXPECT_EQ(FromQString(edit->text()), c.kept) << c.typed;
  }
  // Choosing an entry is no typing: the letters stay.
  const auto d = Open();
  Ctl<QComboBox>(d.get(), 1015)->setCurrentIndex(6);
  EXPECT_EQ(Shown(d.get(), 1015), "74 kW (100 PS)");
}

TEST_F(CarDialog, DaysInStock) {
  struct Case {
    const char* from;
    const char* to;
    int min, max;
  };
  // An upper bound below the lower one is dropped: 20 to 10 files 20 and -1. Equal bounds are
  // kept, so 5 to 5 files 5 and 5. "(beliebig)" on either side files -1.
  for (const Case& c : {Case{"20", "10", 20, -1}, Case{"(beliebig)", "10", -1, 10}, Case{"5", "5", 5, 5},
                        Case{"1", "200", 1, 200}, Case{"(beliebig)", "(beliebig)", -1, -1}}) {
    host = RecordingAgentDialogHost();
    const auto d = Open();
    Put(d.get(), 1068, c.from);
    Put(d.get(), 1026, c.to);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    EXPECT_EQ(Last().standtageMin, c.min) << c.from << "-" << c.to;
    EXPECT_EQ(Last().standtageMax, c.max) << c.from << "-" << c.to;
  }
}

TEST_F(CarDialog, BodyTypesAndColoursAreWordsInTableOrder) {
  const auto d = Open();
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  ClickBox(d.get(), 1327);  // Kombi
  ClickBox(d.get(), 1325);  // Limousine
  // Picking a body type takes the tick from the box for all types, which a new dialog has set.
  EXPECT_EQ(Shown(d.get(), 1323), "0");
  EXPECT_EQ(Shown(d.get(), 1327), "1");
  EXPECT_EQ(Shown(d.get(), 1325), "1");
  Tick(d.get(), 1346, true);  // Weiß
  Tick(d.get(), 1347, true);  // Blau: the car's colours do not exclude each other
  EXPECT_EQ(Shown(d.get(), 1346), "1");
  Tick(d.get(), 1332, true);  // Andere
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  // Kombi was clicked before Limousine, but the words come out in table order. Each word is
  // followed by a blank, the last one too, so the blank at the end is part of the expected text.
  EXPECT_EQ(Last().Fahrzeugart, "Limousine Kombi andere ");
  EXPECT_EQ(Last().Farbe, "blau weiß ");

  const auto e = Open();
  Tick(e.get(), 1327, true);
  Ctl<QCheckBox>(e.get(), 1323)->click();  // Alle Fahrzeugtypen clears the types
  EXPECT_EQ(Shown(e.get(), 1327), "0");
  EXPECT_EQ(Shown(e.get(), 1323), "1");
  Ctl<QCheckBox>(e.get(), 1323)->click();  // a click on the ticked box keeps it
  EXPECT_EQ(Shown(e.get(), 1323), "1");
  Tick(e.get(), 1330, true);
  Tick(e.get(), 1330, false);  // the last type unticked: no box at all
  EXPECT_EQ(Shown(e.get(), 1323), "0");
  e->OnOK();
  // No tick at all files an empty text, whereas the untouched dialog with its "all" box ticked
  // files "(beliebig)".
  EXPECT_EQ(Last().Fahrzeugart, "");
}

TEST_F(CarDialog, PostCodeCountryAndRadius) {
  const auto d = Open();
  auto* label = Ctl<CColorStatic>(d.get(), 1042);
  auto* radius = Ctl<QComboBox>(d.get(), 1080);
  Put(d.get(), 1173, "Österreich");
  // Any post code text pulls the country back to Deutschland, even one that is too short. Four
  // digits do not open the radius and name no town, so the label stays plain.
  Put(d.get(), 1081, "8033");
  EXPECT_EQ(FromQString(label->text()), "PLZ");
  EXPECT_EQ(Shown(d.get(), 1173), "Deutschland");
  EXPECT_FALSE(radius->isEnabled());
  EXPECT_EQ(Shown(d.get(), 1080), "alle");
  Put(d.get(), 1081, "80331");
  EXPECT_EQ(FromQString(label->text()), "PLZ (München)");
  EXPECT_TRUE(radius->isEnabled());
  Put(d.get(), 1080, "50 km");
  Put(d.get(), 1081, "");  // an empty box changes nothing
  EXPECT_EQ(FromQString(label->text()), "PLZ (München)");
  EXPECT_TRUE(radius->isEnabled());
  EXPECT_EQ(Shown(d.get(), 1080), "50 km");
  Put(d.get(), 1081, "99999");
  // Five digits without a known town still count as a post code: the label gets its brackets with
  // nothing between them.
  EXPECT_EQ(FromQString(label->text()), "PLZ ()");
  Put(d.get(), 1173, "Österreich");  // another country: no post code, no radius
  EXPECT_EQ(Shown(d.get(), 1081), "");
  EXPECT_FALSE(radius->isEnabled());
  EXPECT_EQ(Shown(d.get(), 1080), "alle");
  EXPECT_EQ(Shown(d.get(), 1173), "Österreich");
  Put(d.get(), 1173, "Deutschland");  // changes nothing
  // The way back to Deutschland does not restore what the other country cleared. The radius stays
  // closed until a post code is typed again.
  EXPECT_FALSE(radius->isEnabled());
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  EXPECT_EQ(Last().PLZ, "");
  EXPECT_EQ(Last().Land, "Deutschland");
}

// A radius the list lacks ("5" from the car master) is shown as stored,
// never widened to "alle".
TEST_F(CarDialog, TheStoredRadiusIsShownWithItsUnit) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Records hold the radius as a bare number and the box shows it with " km". A text that already
  // has the unit does not get a second one, and "(beliebig)" becomes "alle", the word this list
  // uses for no limit.
  for (const Case& c : {Case{"50", "50 km"}, Case{"10", "10 km"}, Case{"alle", "alle"}, Case{"500", "500 km"},
                        Case{"50 km", "50 km"}, Case{"7", "7 km"}, Case{"5", "5 km"}, Case{"(beliebig)", "alle"}}) {
    suchparameter agent;
    agent.ID = "RADIUSTEST";
    // The country is set to one that does not go with a post code, so the check for Deutschland
    // below proves that the restore corrects it.
    agent.Land = "Österreich";
    agent.PLZ = "80331";
    agent.PLZUmkreis = c.stored;
    const auto d = Open(&agent);
    EXPECT_EQ(Shown(d.get(), 1080), c.shown) << c.stored;
    // A stored post code searches in Germany; five digits enable the radius.
    EXPECT_EQ(Shown(d.get(), 1173), "Deutschland");
    EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
    EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1042)->text()), "PLZ (München)");
  }
  suchparameter agent;
  agent.ID = "RADIUSTEST";
  agent.PLZ = "8033";
  agent.PLZUmkreis = "20";
  const auto d = Open(&agent);
  // With four digits the stored radius is still shown as "20 km", though the box is disabled.
  // Opening an agent does not reset the radius to "alle" as typing a short post code does in a new
  // form.
  EXPECT_EQ(Shown(d.get(), 1080), "20 km");
  EXPECT_FALSE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
}

// Stored texts that no entry fits show an entry of the list, never none.
TEST_F(CarDialog, ARestoreThatFindsNoEntryFallsBack) {
  suchparameter agent;
  agent.ID = "FALLBACK01";
  agent.Land = "Atlantis";
  agent.Unfallfahrzeug = "Vielleicht";
  // The dialog itself does not know this older wording and falls back to "(beliebig)". Turning "24
  // Stunden" into "1 Tag" is the work of the agent file reader.
  agent.AlterderAnzeige = "24 Stunden";
  agent.Kraftstoff = "Kohle";
  agent.ezVonMonth = "13";
  // 250 matches no entry and falls back to "(beliebig)", while the 7 in the next field comes up as
  // "70", an entry that starts with the same digit.
  agent.standtageMin = 250;
  agent.standtageMax = 7;
  agent.Marke = "Unbekannte Marke";
  agent.Model = "601";
  agent.Fahrzeugart = "";
  const auto d = Open(&agent);
  const ShownField expected[] = {{1173, "Deutschland"}, {1028, "Nicht anzeigen"}, {1030, "(beliebig)"},
                                 {1018, "(beliebig)"},  {1071, "1"},              {1068, "(beliebig)"},
                                 {1026, "70"},          {1004, "(beliebig)"},     {1005, "(beliebig)"},
                                 {1323, "1"}};
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  // OK files what the form shows, so the fallback replaces the stored "Atlantis" for good.
  EXPECT_EQ(Last().Land, "Deutschland");
  EXPECT_EQ(Last().Unfallfahrzeug, "Nicht anzeigen");
}

TEST_F(CarDialog, TheModelListFollowsEveryMakeChange) {
  const auto d = Open();
  auto* make = Ctl<QComboBox>(d.get(), 1004);
  auto* model = Ctl<QComboBox>(d.get(), 1005);
  make->setCurrentIndex(make->findText(QStringLiteral("BMW")));  // as the arrow keys do, without a close-up
  ASSERT_GT(model->count(), 10);
  EXPECT_EQ(FromQString(model->itemText(0)), "(beliebig)");
  EXPECT_EQ(Shown(d.get(), 1005), "(beliebig)");
  EXPECT_GE(model->findText(QStringLiteral("320")), 0);
  std::vector<std::string> entries = d->Form().Entries(1005);
  // The copy is sorted with the program's own list order; if that changes nothing, the entries
  // were already in order.
  std::vector<std::string> sorted = entries;
  SortListEntries(sorted);
  EXPECT_EQ(entries, sorted);
  make->setCurrentIndex(0);
  EXPECT_EQ(model->count(), 1);
  // The make list is sorted, "(beliebig)" first, without empty names.
  const std::vector<std::string> makes = d->Form().Entries(1004);
  EXPECT_EQ(makes.front(), "(beliebig)");
  EXPECT_EQ(std::count(makes.begin(), makes.end(), std::string()), 0);
}

// The name follows make, model and variant while the dealer keeps the name
// the agent was opened with and that name is its default.
TEST_F(CarDialog, TheDefaultNameFollowsMakeModelAndVariant) {
  struct Case {
    const char* storedName;
    const char* box;       // nullptr: untouched
    const char* model;     // chosen before OK
    const char* expected;
  };
  // Make BMW, model 320 and variant touring give the default name "BMW 320 touring". Row one has
  // that name untouched, so it follows to 330. An emptied box also yields the default. A retyped
  // name differing only in case counts as the dealer's own and stays, as do stored names that are
  // not the default.
  const Case cases[] = {
      {"BMW 320 touring", nullptr, "330", "BMW 330 touring"},
      {"BMW 320 touring", "", "320", "BMW 320 touring"},
      {"BMW 320 touring", "bmw 320 touring", "330", "bmw 320 touring"},
      {"Mein BMW", nullptr, "330", "Mein BMW"},
      {"BMW 320", nullptr, "330", "BMW 320"},  // no trailing blank: not the default
  };
  for (const Case& c : cases) {
    host = RecordingAgentDialogHost();
    suchparameter agent;
    agent.ID = "NAMETEST01";
    agent.Agentname = c.storedName;
    agent.Marke = "BMW";
    agent.Model = "320";
    agent.Variante = "touring";
    // The dialog is opened on a separate object, not on the one in the host's list, so the id is
    // what ties the two together. It therefore has to be set on the copy by hand.
    host.agents.push_back(std::make_shared<suchparameter>(agent));
    host.agents.back()->ID = agent.ID;  // a copy takes no id
    const auto d = Open(&agent);
    if (c.box) Put(d.get(), 1121, c.box);
    Put(d.get(), 1005, c.model);
    d->OnOK();
    // Two agents: the new record at place 0 and the replaced one behind it.
    ASSERT_EQ(host.agents.size(), 2u);
    EXPECT_EQ(host.agents[0]->Agentname, c.expected) << c.storedName << " / " << (c.box ? c.box : "-");
  }
  // A new dialog with a typed name keeps it, blanks included.
  host = RecordingAgentDialogHost();
  const auto d = Open();
  Put(d.get(), 1121, " Mein Wagen ");
  EXPECT_FALSE(d->IsDefaultAgentName());
  d->OnOK();
  EXPECT_EQ(Last().Agentname, " Mein Wagen ");
}

// A fully set agent, opened and confirmed unchanged, comes back equal on
// every field the form shows, with a new id, at its old place.
TEST_F(CarDialog, AnUnchangedEditGivesTheSameAgentWithANewId) {
  suchparameter agent;
  agent.ID = "ROUNDTRIP1";
  agent.Agentname = "Vollausstattung";
  agent.Marke = "Volkswagen";
  agent.Model = "Golf";
  agent.Variante = "GTI";
  agent.Preisvon = "";
  // Number pairs are set the way OK writes them, either the text or the exact value. A pair with
  // both filled could not come back unchanged.
  agent.genauPreisvon = 12500;
  agent.Preisbis = "20.000";
  agent.EZvon = "2015";
  agent.EZbis = "2020";
  agent.ezVonMonth = "4";
  agent.ezBisMonth = "9";
  agent.kmvon = "";
  agent.genaukmvon = 12345;
  agent.kmbis = "150.000";
  agent.kwvon = "74 kW (100 PS)";
  agent.kwbis = "";
  agent.genaukwbis = 250;
  agent.standtageMin = 5;
  agent.standtageMax = 30;
  agent.Kraftstoff = "Hybrid (Benzin/Elektro)";
  agent.Getriebe = "Halbautomatik";
  agent.MonthsTillInspection = "Neu";
  agent.Aufbau = "2/3";
  agent.Sitzevon = "2";
  agent.Sitzebis = "10";
  agent.Unfallfahrzeug = "Nur anzeigen";
  agent.Feinstaubplakette = "keine";
  agent.Schadstoffklasse = "EURO 6d-TEMP";
  agent.Klimatisierung = "Klimaanlage oder -automatik";
  agent.Land = "Deutschland";
  agent.PLZ = "80331";
  agent.PLZUmkreis = "150";
  agent.Freitext = "Panorama";
  agent.AlterderAnzeige = "3 Tage";
  agent.emailRecipient = "a@example.de";
  // The words stand in table order with the blank at the end, because OK writes them that way;
  // another order would come back changed and fail the comparison.
  agent.Fahrzeugart = "Van/Kleinbus Cabrio/Roadster andere ";
  agent.Farbe = "beige gold silber ";
  agent.NurPrivat = 1;
  agent.Neufahrzeug = 1;
  agent.Bruttopreis = 0;
  agent.Nettpreis = 1;
  agent.Agentenfarbe = 0x7171FF;
  SetAlternateFlags(dlg_mobile::Bindings(), agent, 0);
  // The price pair is set again after the flag pattern, so that exactly one of the two is on. With
  // both on, the form would show gross alone and the record would not come back equal.
  agent.Bruttopreis = 0;
  agent.Nettpreis = 1;
  // An agent in front puts the edited one at place 1, which tells "at its old place" apart from
  // "put at the front".
  host.agents.push_back(std::make_shared<suchparameter>());
  host.agents.push_back(std::make_shared<suchparameter>(agent));
  host.agents.front()->ID = "FIRSTAGENT";
  host.agents.back()->ID = agent.ID;  // a copy takes no id
  const auto d = Open(&agent);
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 3u);
  const suchparameter& a = *host.agents[1];
  EXPECT_NE(a.ID, "ROUNDTRIP1");
  EXPECT_EQ(a.ID, d->ResultId());
  EXPECT_EQ(host.agents[2]->ID, "000");
  ExpectShownFieldsEqual(dlg_mobile::Bindings(), a, agent);
  ExpectRecord(a,
               {{&S::Fahrzeugart, "Van/Kleinbus Cabrio/Roadster andere "}, {&S::Farbe, "beige gold silber "},
                {&S::PLZUmkreis, "150"}},
               {{&S::standtageMin, 5}, {&S::standtageMax, 30}},
               {{&S::NurPrivat, 1}, {&S::NurHaendler, 0}, {&S::Neufahrzeug, 1}, {&S::Gebrauchtanzeigen, 0},
                {&S::Bruttopreis, 0}, {&S::Nettpreis, 1}});
  EXPECT_EQ(a.Agentenfarbe, 0x7171FFu);
  // The hits filed under the old id are removed once, since the agent goes on under a new one.
  EXPECT_EQ(host.hitsRemoved, std::vector<std::string>{"ROUNDTRIP1"});
}

TEST_F(CarDialog, GrossWinsWhenBothPriceBoxesAreStored) {
  suchparameter agent;
  agent.ID = "GROSSNET01";
  agent.Bruttopreis = 1;
  agent.Nettpreis = 1;
  const auto d = Open(&agent);
  // The two boxes exclude each other on the form, so a record with both flags set has to be
  // settled while it is shown.
  EXPECT_EQ(Shown(d.get(), 1398), "1");
  EXPECT_EQ(Shown(d.get(), 1399), "0");
}

TEST_F(CarDialog, TheCopyItemAddsAnAgentAndLeavesTheEditedOne) {
  host.agents = agents;
  // Holding the agent by its own shared pointer keeps it at hand for the checks at the end,
  // however the list changes.
  const std::shared_ptr<suchparameter> edited = *std::find_if(
      host.agents.begin(), host.agents.end(), [](auto& a) { return a->ID == "MOBPKW0001"; });
  const size_t before = host.agents.size();
  const auto d = Open(edited.get());
  QAction* copy = d->findChild<QAction*>(ControlName(AgentDialog::kCopyAsNewCommand));
  ASSERT_NE(copy, nullptr);
  // Triggering the action runs the copy without opening a menu. OK is not pressed, so what follows
  // comes from this item alone.
  copy->trigger();
  ASSERT_EQ(host.agents.size(), before + 1);
  EXPECT_EQ(Last().Agentname, "Audi TT");
  EXPECT_EQ(Last().Marke, "Audi");
  // Unlike OK, which leaves the replaced agent with the id "000", the copy item keeps the edited
  // agent's id and visibility.
  EXPECT_EQ(edited->ID, "MOBPKW0001");
  EXPECT_EQ(edited->visible, 1);
}

TEST_F(CarDialog, Screenshot) {
  // The test changes a copy, so the agent of the test file stays as it was read.
  suchparameter agent(Agent("MOBPKW0001"));
  agent.Fahrzeugart = "Limousine ";
  agent.Farbe = "blau ";
  agent.ABS = 1;
  agent.HasEinparkhilfe360 = 1;
  const auto d = Open(&agent);
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  const QImage shot = d->grab().toImage();
  EXPECT_EQ(shot.size(), d->size());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_mobile.png"))));
  // A point three pixels from the left edge at half height lies on the bare background, so this
  // checks the dialog's own grey, not a control.
  EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
}

// Under a dark desktop every text of the dialog reads as under a light one,
// the drop-downs' values and their open lists too.
TEST_F(CarDialog, EveryTextReadsUnderADarkDesktop) {
  suchparameter agent(Agent("MOBPKW0001"));
  agent.Fahrzeugart = "Limousine ";
  agent.Farbe = "blau ";
  agent.ABS = 1;
  // The light measurements are the yardstick for the dark ones, so they are taken first and kept
  // beyond the block that closes the light dialog.
  std::vector<textcontrast::MeasuredText> light, lightLists;
  {
    const auto d = Open(&agent);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    light = textcontrast::MeasureTexts(d.get());
    lightLists = textcontrast::MeasureDropDowns(d.get());
  }
  // The dark desktop has to be in place before the second dialog is built. Being declared first,
  // it is also undone last, after that dialog is gone.
  const ScopedDarkDesktop dark;
  const auto d = Open(&agent);
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  // The three texts named here, a label and two chosen values, must be among those measured, so a
  // run that finds no texts cannot pass.
  textcontrast::ExpectEveryTextReadable(d.get(), "dlg_mobile_dark.png", light,
                                        {QStringLiteral("Marke"), QStringLiteral("Audi"), QStringLiteral("TT")});
  textcontrast::ExpectReadable(textcontrast::MeasureDropDowns(d.get(), "dlg_mobile_dropdown_dark.png"), lightLists,
                               "dlg_mobile_dropdown_dark.png");
}
