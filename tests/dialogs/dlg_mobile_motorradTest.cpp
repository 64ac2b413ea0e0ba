// The Mobile motorbike dialog offscreen on a recording host: the default
// record of an untouched dialog, the agent of the test agent file changed
// into a new record and its bridge parameters, typed numbers, the colour
// boxes that exclude each other, post code and radius, the seller list, the
// name rule, the restore, an edit round trip and a screenshot.
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/UiTestHelpers.h"
#include "MobileDialogTestKit.h"
#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "dialogs/mobile/dlg_mobile_motorrad.h"
#include "mobile/ServiceParameter.h"
#include "support/AgentFileFixture.h"
#include "ui/CColorStatic.h"

using namespace mobile_dialog_test;

namespace {

// Opens the motorbike dialog on a recording host, changes its controls by numeric id and checks
// the record that OnOK files. The base fixture supplies the helpers and the host; the class adds
// nothing but the name for the tests. A confirmed edit files a new record with its own id and
// leaves the old one in the list under the id "000", so tests pick the result by ResultId or by
// position. Loops that open several dialogs in one test reset the host for each case, because
// otherwise earlier agents and messages would stay in it.
class MotorbikeDialog : public MobileDialogFixture<dlg_mobile_motorrad> {};

using S = suchparameter;

}  // namespace

TEST_F(MotorbikeDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_mobile_motorrad::Bindings()), std::vector<std::string>{});
}

TEST_F(MotorbikeDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  // Without a post code the radius has nothing to refer to, so its list is locked and stands at
  // "kein".
  EXPECT_FALSE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  EXPECT_EQ(Shown(d.get(), 1080), "kein");
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  const struct {
    std::string suchparameter::*field;
    const char* value;
  } texts[] = {{&S::Marke, "(beliebig)"}, {&S::Model, ""}, {&S::Agentname, "(beliebig) "},
               {&S::Preisvon, "(beliebig)"}, {&S::Preisbis, "(beliebig)"}, {&S::kmvon, "(beliebig)"},
               {&S::kmbis, "(beliebig)"}, {&S::kwvon, "(beliebig)"}, {&S::kwbis, "(beliebig)"},
               {&S::EZvon, "(beliebig)"}, {&S::EZbis, "(beliebig)"}, {&S::Aufbau, "(beliebig)"},
               {&S::Kategorie, "(beliebig)"}, {&S::Kraftstoff, "(beliebig)"}, {&S::Getriebe, "(beliebig)"},
               {&S::Hubvon, "(beliebig)"}, {&S::Unfallfahrzeug, "Nicht anzeigen"}, {&S::AlterderAnzeige, "1 Woche"},
               {&S::Land, "Deutschland"}, {&S::PLZ, ""}, {&S::PLZUmkreis, "kein"}, {&S::Farbe, "(beliebig)"},
               {&S::Boerse, "Mobile (Motorrad)"}, {&S::Freitext, ""}, {&S::emailRecipient, ""}};
  for (const auto& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  // A limit without a typed number is -1 in the record, so 0 stays usable as a value.
  for (int S::*n : {&S::genauPreisvon, &S::genauPreisbis, &S::genaukmvon, &S::genaukmbis, &S::genaukwvon,
                    &S::genaukwbis})
    EXPECT_EQ(a.*n, -1);
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
  // The flags are listed one by one so that a control whose default changes is noticed here, also
  // for flags that several controls or a list stand for.
  for (unsigned char S::*f : {&S::ABS, &S::Elektrostarter, &S::Katalysator, &S::Kickstarter, &S::Mwst_ausweisbar,
                              &S::Scheckheftgepflegt, &S::Behindertengerecht, &S::Sturzbuegel, &S::HuNeu,
                              &S::Koffer, &S::Scheibe, &S::DoSendEmail, &S::Metallic, &S::NurHaendler, &S::NurPrivat,
                              &S::Firmenfahrzeuge, &S::DoSearchOnlyNewAdverts, &S::Neufahrzeug,
                              &S::Gebrauchtanzeigen})
    EXPECT_EQ(a.*f, 0);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

TEST_F(MotorbikeDialog, TheFileAgentChangedReachesTheRecordAndTheBridgeParameters) {
  host.agents = agents;
  const suchparameter& stored = Agent("MOBMOT0001");
  const auto d = Open(&stored);
  // These checks fix the starting point, so that the values found after OnOK are known to come
  // from the changes below and not from the stored agent.
  const ShownField shown[] = {{1121, "Motorrad"}, {1004, "(beliebig)"}, {1159, "(beliebig)"}, {1027, "(beliebig)"},
                              {1024, "(beliebig)"}, {1173, "Deutschland"}, {1080, "kein"}, {1753, "1"}};
  for (const ShownField& f : shown) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  // The post code is put in before the radius, because the radius list is locked until a
  // five-digit post code stands in the field. Some numbers are spelled differently from the list
  // entries on purpose, such as "40 000" with a blank.
  const struct {
    int id;
    const char* put;
  } typed[] = {{1121, "Tourer"}, {1027, "Tourer"}, {1004, "BMW"}, {1159, "R 1250 RT"}, {1012, "2018"},
               {1013, "2022"}, {1031, "5000"}, {1032, "40 000"}, {1015, "55 kW (75 PS)"}, {1016, "97 kW (132 PS)"},
               {1009, "12.500"}, {1010, "20.000"}, {1023, "von 1001 bis 1500"}, {1024, "Kardan"},
               {1018, "Benzin"}, {1047, "Schaltgetriebe"}, {1028, "Auch anzeigen"}, {1081, "80331"},
               {1080, "50 km"}, {1400, "Navi"}, {1039, "Privatanbieter"}, {1030, "3 Tage"}, {1019, "gebraucht"},
               {1453, "moto@example.de"}};
  for (const auto& t : typed) Put(d.get(), t.id, t.put);
  for (int id : {1045, 1129, 1133, 1056, 1105, 1094, 1093}) Tick(d.get(), id, true);
  // The balloon box is ticked in the stored agent; clearing it checks that a flag can also go from
  // 1 to 0.
  Tick(d.get(), 1753, false);
  Tick(d.get(), 1344, true);  // Silber
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // The list holds the agents of the file as well, so the new record is picked by the id the
  // dialog reports.
  const suchparameter& a = **std::find_if(host.agents.begin(), host.agents.end(),
                                          [&](auto& x) { return x->ID == d->ResultId(); });
  const struct {
    std::string suchparameter::*field;
    const char* value;
  } texts[] = {{&S::Agentname, "Tourer"}, {&S::Kategorie, "Tourer"}, {&S::Marke, "BMW"}, {&S::Model, "R 1250 RT"},
               {&S::EZvon, "2018"}, {&S::EZbis, "2022"}, {&S::kmvon, "5000"}, {&S::kmbis, ""},
               {&S::kwvon, "55 kW (75 PS)"}, {&S::kwbis, "97 kW (132 PS)"}, {&S::Preisvon, ""},
               {&S::Preisbis, "20.000"}, {&S::Hubvon, "von 1001 bis 1500"}, {&S::Aufbau, "Kardan"},
               {&S::Kraftstoff, "Benzin"}, {&S::Getriebe, "Schaltgetriebe"}, {&S::Unfallfahrzeug, "Auch anzeigen"},
               {&S::PLZ, "80331"}, {&S::PLZUmkreis, "50"}, {&S::Land, "Deutschland"}, {&S::Freitext, "Navi"},
               {&S::AlterderAnzeige, "3 Tage"}, {&S::Farbe, "silber"}, {&S::emailRecipient, "moto@example.de"},
               {&S::Boerse, "Mobile (Motorrad)"}};
  for (const auto& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  // "5000" is an entry of the list and stays text, so the number is -1. "40 000" is not an entry:
  // the blank is dropped, the number becomes 40000 and the text kmbis is empty.
  EXPECT_EQ(a.genaukmvon, -1);
  EXPECT_EQ(a.genaukmbis, 40000);
  EXPECT_EQ(a.genauPreisvon, 12500);  // a typed thousands dot is no end of the number
  EXPECT_EQ(a.genauPreisbis, -1);
  // NurPrivat and Gebrauchtanzeigen have no box of their own here; they come from the list entries
  // "Privatanbieter" and "gebraucht".
  const struct {
    unsigned char suchparameter::*field;
    unsigned char value;
  } flags[] = {{&S::ABS, 1},       {&S::Koffer, 1},      {&S::Sturzbuegel, 1},  {&S::Mwst_ausweisbar, 1},
               {&S::Metallic, 1},  {&S::Kickstarter, 0}, {&S::DoSearchOnlyNewAdverts, 1},
               {&S::DoShowBallon, 0}, {&S::DoPlaySound, 1}, {&S::DoSendEmail, 1}, {&S::NurPrivat, 1},
               {&S::NurHaendler, 0}, {&S::Firmenfahrzeuge, 0}, {&S::Gebrauchtanzeigen, 1}, {&S::Neufahrzeug, 0}};
  // The cast makes a failure print 0 or 1; an unsigned char would be streamed as a character.
  for (const auto& f : flags) EXPECT_EQ(a.*f.field, f.value) << int(f.value);
  const auto bridge = a.serviceParameter.load();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Motorbike");
  // The bridge gets the key of the make and not the name chosen in the list.
  EXPECT_EQ(bridge->Make, "900383");
  // The typed "12.500" arrives as plain digits; a dot left in would change the number.
  EXPECT_EQ(bridge->Price_min, "12500");
  EXPECT_EQ(bridge->Zipcode, "80331");
  for (const char* feature : {"ABS", "BOX", "ROLL_OVER_BAR"})
    EXPECT_NE(std::find(bridge->Feature.begin(), bridge->Feature.end(), feature), bridge->Feature.end()) << feature;
}

TEST_F(MotorbikeDialog, TypedNumbersAreReadWhole) {
  // Each row gives the control, the typed text, the text field, the number field and what both
  // must hold afterwards. A text that equals a list entry stays text with -1 as the number, like
  // "12.000". Any other whole number goes to the number field, like "12.500", which becomes 12500.
  // The lists of the lower and upper limit differ, so "200.000" is text in one and a number in the
  // other.
  const NumberCase cases[] = {
      {1009, "12500", &S::Preisvon, &S::genauPreisvon, "", 12500},
      {1009, "12.500", &S::Preisvon, &S::genauPreisvon, "", 12500},
      {1009, "12.000", &S::Preisvon, &S::genauPreisvon, "12.000", -1},
      {1031, "12 345", &S::kmvon, &S::genaukmvon, "", 12345},
      {1032, "200.000", &S::kmbis, &S::genaukmbis, "200.000", -1},
      {1031, "200.000", &S::kmvon, &S::genaukmvon, "", 200000},  // the "von" list ends at 150.000
      {1015, "96 kW (131 PS)", &S::kwvon, &S::genaukwvon, "96 kW (131 PS)", -1},
      {1016, "97 kW (132 PS)", &S::kwbis, &S::genaukwbis, "97 kW (132 PS)", -1},
  };
  ExpectNumbers(cases);
  // No whole number: the dialog stays open instead of searching from 0 or 96.
  for (const auto& [id, typed] : {std::pair{1009, "abc"}, std::pair{1016, "96 kW (131 PS)"}}) {
    host = RecordingAgentDialogHost();
    const auto d = Open();
    // "96 kW (131 PS)" is an entry of the list for the lower limit but not of the one for the
    // upper limit, where it counts as typed text and is no number.
    Put(d.get(), id, typed);
    d->OnOK();
    EXPECT_TRUE(host.agents.empty()) << typed;
    ASSERT_EQ(host.messages.size(), 1u) << typed;
    // rfind with position 0 can match only at the start, so this checks the title and leaves the
    // text after the bar open.
    EXPECT_EQ(host.messages[0].rfind("Ungültige Eingabe|", 0), 0u);
  }
}

TEST_F(MotorbikeDialog, ColourBoxesExcludeEachOther) {
  const auto d = Open();
  d->show();
  // The box clicks follow only when the window is really on the screen of the platform in use; the
  // assertion ends the test if it does not appear.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  ClickBox(d.get(), 1342);  // Rot
  ClickBox(d.get(), 1347);  // Blau
  // The second click must clear the first box as well as tick its own, otherwise two colours would
  // be set.
  EXPECT_EQ(Shown(d.get(), 1342), "0");
  EXPECT_EQ(Shown(d.get(), 1347), "1");
  EXPECT_EQ(d->GetFarbe(), "blau");
  ClickBox(d.get(), 1339);  // Grau
  EXPECT_EQ(d->GetFarbe(), "grau");
  ClickBox(d.get(), 1339);  // unticked: no colour
  EXPECT_EQ(d->GetFarbe(), "(beliebig)");
  // The motorbike dialog reads Grau before Gold.
  Ctl<QCheckBox>(d.get(), 1338)->setChecked(true);
  // setChecked emits no clicked signal, unlike the user clicks above. With both boxes set in code,
  // the order in which GetFarbe reads them decides the result.
  Ctl<QCheckBox>(d.get(), 1339)->setChecked(true);
  EXPECT_EQ(d->GetFarbe(), "grau");
}

TEST_F(MotorbikeDialog, PostCodeLabelCountryAndRadius) {
  const auto d = Open();
  auto* label = Ctl<CColorStatic>(d.get(), 1043);
  auto* radius = Ctl<QComboBox>(d.get(), 1080);
  Put(d.get(), 1173, "Österreich");
  // Even an incomplete post code sets the country back to Deutschland, while the label and the
  // locked radius wait for five digits.
  Put(d.get(), 1081, "1234");
  EXPECT_EQ(FromQString(label->text()), "PLZ");
  EXPECT_EQ(Shown(d.get(), 1173), "Deutschland");
  EXPECT_FALSE(radius->isEnabled());
  EXPECT_EQ(Shown(d.get(), 1080), "kein");
  Put(d.get(), 1081, "80331");
  EXPECT_EQ(FromQString(label->text()), "PLZ (München)");
  EXPECT_TRUE(radius->isEnabled());
  Put(d.get(), 1080, "50 km");
  // A complete post code without a known town gives empty brackets, but the radius stays open.
  Put(d.get(), 1081, "99999");
  EXPECT_EQ(FromQString(label->text()), "PLZ ()");
  Put(d.get(), 1081, "");
  // Clearing the field does not undo what the last complete post code did: the label keeps its
  // brackets and the radius list stays enabled.
  EXPECT_EQ(FromQString(label->text()), "PLZ ()");
  EXPECT_TRUE(radius->isEnabled());
  Put(d.get(), 1081, "80331");
  Put(d.get(), 1173, "Österreich");  // a post code searches in Germany
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  EXPECT_EQ(Last().Land, "Deutschland");
  // The radius chosen before the post code was changed, cleared and typed again is still there,
  // saved without its unit.
  EXPECT_EQ(Last().PLZUmkreis, "50");
  host = RecordingAgentDialogHost();
  const auto e = Open();
  Put(e.get(), 1173, "Österreich");
  e->OnOK();
  // Without a post code the chosen country is kept, which shows that the change to Deutschland
  // depends on the post code alone.
  EXPECT_EQ(Last().Land, "Österreich");
}

// The seller list stands for three flags; "(beliebig)" clears what the
// edited agent had.
TEST_F(MotorbikeDialog, SellerAndCondition) {
  struct Case {
    const char* seller;
    const char* condition;
    unsigned char dealer, privat, company, neu, used;
  };
  // Each row gives the two list entries and the five flags they must leave behind. Every case
  // starts from the same agent with dealer, company and new set, so the zeros prove that old flags
  // are cleared and not just new ones added.
  for (const Case& c : {Case{"Händler", "neu", 1, 0, 0, 1, 0}, Case{"Privatanbieter", "gebraucht", 0, 1, 0, 0, 1},
                        Case{"Firmenfahrzeuge", "(beliebig)", 0, 0, 1, 0, 0},
                        Case{"(beliebig)", "(beliebig)", 0, 0, 0, 0, 0}}) {
    host = RecordingAgentDialogHost();
    suchparameter agent;
    agent.ID = "SELLER0001";
    agent.NurHaendler = 1;
    agent.Firmenfahrzeuge = 1;
    agent.Neufahrzeug = 1;
    Stored(agent);
    const auto d = Open(&agent);
    EXPECT_EQ(Shown(d.get(), 1039), "Firmenfahrzeuge");  // the last set flag wins
    EXPECT_EQ(Shown(d.get(), 1019), "neu");
    Put(d.get(), 1039, c.seller);
    Put(d.get(), 1019, c.condition);
    d->OnOK();
    // The new record takes the first place in the list, ahead of the edited one.
    const suchparameter& a = *host.agents[0];
    EXPECT_EQ(a.NurHaendler, c.dealer) << c.seller;
    EXPECT_EQ(a.NurPrivat, c.privat) << c.seller;
    EXPECT_EQ(a.Firmenfahrzeuge, c.company) << c.seller;
    EXPECT_EQ(a.Neufahrzeug, c.neu) << c.condition;
    EXPECT_EQ(a.Gebrauchtanzeigen, c.used) << c.condition;
  }
}

// A name that still equals make, blank and model counts as generated and is built again after a
// change: "BMW R 1200" becomes "BMW R 1250". A name of the user's own, stored or typed, is left
// alone. An emptied name is generated too, and without a model it ends in the blank, as in "Honda
// ".
TEST_F(MotorbikeDialog, TheDefaultNameFollowsMakeAndModel) {
  // The agent is stored as BMW R 1200.
  const NameCase cases[] = {
      {"BMW R 1200", nullptr, "BMW", "R 1250", "BMW R 1250"},
      {"BMW R 1200", nullptr, "Ducati", "R 1200", "Ducati R 1200"},
      {"BMW R 1200", "Mein Motorrad", "Ducati", "Monster", "Mein Motorrad"},
      {"Tourer", nullptr, "Ducati", "Monster", "Tourer"},
      {"BMW R 1200", "", "Honda", "", "Honda "},
  };
  // The two texts are the make and model stored in the agent before each case; nullptr in a row
  // means that the name field is not touched.
  ExpectNames(cases, "BMW", "R 1200");
}

TEST_F(MotorbikeDialog, TheRestoreShowsStoredValuesAndFallsBack) {
  suchparameter agent;
  agent.ID = "RESTORE001";
  // The stored country contradicts the post code; the restore follows the same rule as typing and
  // shows Deutschland.
  agent.Land = "Österreich";
  agent.PLZ = "80331";
  agent.PLZUmkreis = "10";
  agent.EZvon = "1850";  // no entry begins with it
  // An empty text in the record must appear as "(beliebig)" and not as an empty list line.
  agent.Kategorie = "";
  agent.Aufbau = "";
  agent.Farbe = "rot";
  agent.genauPreisvon = 12500;
  agent.Preisvon = "";
  const auto d = Open(&agent);
  const ShownField expected[] = {{1173, "Deutschland"}, {1080, "10 km"}, {1012, "(beliebig)"}, {1027, "(beliebig)"},
                                 {1024, "(beliebig)"},  {1342, "1"},     {1009, "12500"}};
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  // The restore has to unlock the radius itself, as nobody types a post code here; otherwise the
  // stored "10 km" could not be changed.
  EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1043)->text()), "PLZ (München)");
}

TEST_F(MotorbikeDialog, AnUnchangedEditGivesTheSameAgentWithANewId) {
  suchparameter agent;
  agent.ID = "ROUNDMOTO1";
  agent.Agentname = "Reiseenduro";
  agent.Marke = "KTM";
  agent.Model = "1290";
  agent.Kategorie = "Enduro/Reiseenduro";
  agent.EZvon = "2019";
  agent.EZbis = "2023";
  agent.kmvon = "10.000";
  // Listed texts and free numbers are mixed within each pair of limits, so both ways of storing a
  // limit pass through the dialog in one run: 10.000 to 45000 km, 70 to 85 kW, 5.000 to 15999 in
  // price.
  agent.kmbis = "";
  agent.genaukmbis = 45000;
  agent.kwvon = "";
  agent.genaukwvon = 70;
  agent.kwbis = "85 kW (116 PS)";
  agent.Preisvon = "5.000";
  agent.Preisbis = "";
  agent.genauPreisbis = 15999;
  agent.Hubvon = "von 751 bis 1000";
  agent.Aufbau = "Kette";
  agent.Kraftstoff = "Elektro";
  agent.Getriebe = "Halbautomatik";
  agent.Unfallfahrzeug = "Nur anzeigen";
  agent.AlterderAnzeige = "2 Wochen";
  agent.PLZ = "80331";
  agent.PLZUmkreis = "200";
  agent.Land = "Deutschland";
  agent.Freitext = "Koffer";
  agent.emailRecipient = "m@example.de";
  agent.Farbe = "orange";
  agent.NurHaendler = 1;
  agent.Gebrauchtanzeigen = 1;
  agent.Agentenfarbe = 0x71DE71;
  // The flags are set before the agent is stored and opened, so the dialog and the later
  // comparison start from the same values.
  SetAlternateFlags(dlg_mobile_motorrad::Bindings(), agent, 1);
  Stored(agent);
  const auto d = Open(&agent);
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 2u);
  const suchparameter& a = *host.agents[0];
  EXPECT_EQ(a.ID, d->ResultId());
  EXPECT_NE(a.ID, "ROUNDMOTO1");
  // The edited record is not erased from the list; it stays behind the new one with "000" in place
  // of its id.
  EXPECT_EQ(host.agents[1]->ID, "000");
  // The comparison walks the binding table; the colour, the seller, the condition and the agent
  // colour are checked separately below.
  ExpectShownFieldsEqual(dlg_mobile_motorrad::Bindings(), a, agent);
  EXPECT_EQ(a.Farbe, "orange");
  EXPECT_EQ(a.NurHaendler, 1);
  EXPECT_EQ(a.Gebrauchtanzeigen, 1);
  EXPECT_EQ(a.Agentenfarbe, 0x71DE71u);
}

TEST_F(MotorbikeDialog, Screenshot) {
  suchparameter agent(Agent("MOBMOT0001"));
  agent.Marke = "BMW";
  agent.Model = "R 1250 GS";
  agent.Farbe = "blau";
  agent.ABS = 1;
  agent.PLZ = "80331";
  const auto d = Open(&agent);
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  const QImage shot = d->grab().toImage();
  // A grab is measured in device pixels, so the sizes agree at a pixel ratio of 1.
  EXPECT_EQ(shot.size(), d->size());
  // save returns false if the file cannot be written, which makes a missing picture fail the test.
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_mobile_motorrad.png"))));
  // The point lies three pixels from the left edge at half height and has to show the grey of the
  // dialog background, so a black or unpainted picture fails.
  EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
}
