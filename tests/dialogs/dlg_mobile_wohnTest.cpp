// The Mobile motorhome dialog offscreen on a recording host: the initial
// form and the default record, the agent of the test agent file changed into
// a new record and its bridge parameters, the two checks that keep OK back,
// typed numbers and their restore, the colour boxes, post code and radius,
// the fields the form does not show kept on an edit, the name rule, an edit
// round trip and a screenshot.
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/UiTestHelpers.h"
#include "MobileDialogTestKit.h"
#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "dialogs/mobile/dlg_mobile_wohn.h"
#include "mobile/ServiceParameter.h"
#include "support/AgentFileFixture.h"
#include "ui/CColorStatic.h"

using namespace mobile_dialog_test;

namespace {

// GoogleTest builds a new fixture object for each test, so the recording host starts fresh there.
// Tests that open several dialogs in turn have to reset it themselves.
class MotorhomeDialog : public MobileDialogFixture<dlg_mobile_wohn> {};

using S = suchparameter;

}  // namespace

TEST_F(MotorhomeDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_mobile_wohn::Bindings()), std::vector<std::string>{});
}

TEST_F(MotorhomeDialog, AnUntouchedNewDialogShowsTheInitialFormAndGivesTheDefaultRecord) {
  const auto d = Open();
  // Most lists start on "(beliebig)", but accident vehicles, country, radius, advert age and the
  // two notification boxes have defaults of their own. A new default in the form has to be changed
  // here and in the record checks below.
  const ShownField expected[] = {
      {1026, "(beliebig)"}, {1004, "(beliebig)"}, {1012, "(beliebig)"}, {1031, "(beliebig)"}, {1015, "(beliebig)"},
      {1009, "(beliebig)"}, {1018, "(beliebig)"}, {1019, "(beliebig)"}, {1028, "Auch anzeigen"},
      {1174, "(beliebig)"}, {1176, "(beliebig)"}, {1177, "(beliebig)"}, {1173, "Deutschland"}, {1080, "kein"},
      {1175, "(beliebig)"}, {1030, "3 Tage"},     {1021, "(beliebig)"}, {1094, "1"},          {1091, "1"},
      {1434, "0"},          {1093, "0"},          {1056, "0"},
  };
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  EXPECT_FALSE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  // isHidden() is true for a control that was hidden itself. isVisible() would prove nothing here,
  // as it is false for all children of a dialog that has not been shown.
  EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1024)->isHidden());
  // Sorted lists: "(beliebig)" first, then in alphabetical order.
  EXPECT_EQ(d->Form().Entries(1174),
            (std::vector<std::string>{"(beliebig)", "Klimaanlage oder -automatik", "Klimaautomatik", "ohne"}));
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  // The default name is make, blank, model. With an empty model the blank stays at the end.
  EXPECT_EQ(a.Agentname, "(beliebig) ");
  EXPECT_EQ(a.Marke, "(beliebig)");
  EXPECT_EQ(a.Fahrzeugart, "(beliebig)");
  EXPECT_EQ(a.Unfallfahrzeug, "Auch anzeigen");
  EXPECT_EQ(a.AlterderAnzeige, "3 Tage");
  EXPECT_EQ(a.PLZUmkreis, "kein");
  EXPECT_EQ(a.Farbe, "(beliebig)");
  EXPECT_EQ(a.Boerse, "Mobile (Wohn)");
  // -1 means that no exact number was typed; the bound is then held by the text field.
  EXPECT_EQ(a.genauPreisvon, -1);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
}

TEST_F(MotorhomeDialog, TheFileAgentChangedReachesTheRecordAndTheBridgeParameters) {
  // The host gets the complete list of file agents, so OK has to replace the right one among
  // several.
  host.agents = agents;
  const auto d = Open(&Agent("MOBWOH0001"));
  EXPECT_EQ(Shown(d.get(), 1121), "Wohnmobil");
  // The name is emptied first, which makes OK build it from the new make and model. The post code
  // stands before the radius because the radius list is enabled by five digits.
  const struct {
    int id;
    const char* put;
  } typed[] = {{1121, ""}, {1026, "Teilintegrierter"}, {1004, "Dethleffs"}, {1159, "Trend"}, {1012, "2016"},
               {1032, "80000"}, {1015, "96 kW (130 PS)"}, {1009, "15000"}, {1010, "60.000"}, {1018, "Diesel"},
               {1019, "Automatik"}, {1028, "Nicht anzeigen"}, {1174, "Klimaautomatik"}, {1176, "Euro 6"},
               {1177, "grün"}, {1081, "80331"}, {1080, "100 km"}, {1175, "Händler"}, {1030, "1 Woche"},
               {1021, "neu"}, {1400, "Markise"}};
  for (const auto& t : typed) Put(d.get(), t.id, t.put);
  for (int id : {1045, 1058, 1079, 1076, 1056, 1434}) Tick(d.get(), id, true);
  Tick(d.get(), 1343, true);  // Schwarz
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // The record is found by the id that OK gave it and not by position, since the list also holds
  // the other agents of the file. The first star takes the list element, the second the agent it
  // points to.
  const suchparameter& a = **std::find_if(host.agents.begin(), host.agents.end(),
                                          [&](auto& x) { return x->ID == d->ResultId(); });
  // Pointers to members let one loop compare many fields. The price typed as "15000" leaves
  // Preisvon empty, while "60.000" matches an entry and stays text in Preisbis.
  const struct {
    std::string suchparameter::*field;
    const char* value;
  } texts[] = {{&S::Agentname, "Dethleffs Trend"}, {&S::Fahrzeugart, "Teilintegrierter"}, {&S::Marke, "Dethleffs"},
               {&S::Model, "Trend"}, {&S::EZvon, "2016"}, {&S::kmbis, "80000"}, {&S::kwvon, "96 kW (130 PS)"},
               {&S::Preisvon, ""}, {&S::Preisbis, "60.000"}, {&S::Kraftstoff, "Diesel"}, {&S::Getriebe, "Automatik"},
               {&S::Unfallfahrzeug, "Nicht anzeigen"}, {&S::Klimatisierung, "Klimaautomatik"},
               {&S::Schadstoffklasse, "Euro 6"}, {&S::Feinstaubplakette, "grün"}, {&S::PLZ, "80331"},
               {&S::PLZUmkreis, "100"}, {&S::AlterderAnzeige, "1 Woche"}, {&S::Freitext, "Markise"},
               {&S::Farbe, "schwarz"}, {&S::Land, "Deutschland"}, {&S::Boerse, "Mobile (Wohn)"}};
  for (const auto& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  // The price entries are written with a dot, so "15000" matches none and is kept as an exact
  // number. The mileage entries have no dot, so "80000" is an entry and the exact field stays at
  // -1.
  EXPECT_EQ(a.genauPreisvon, 15000);
  EXPECT_EQ(a.genaukmbis, -1);
  // The seller list has no text field of its own in the record: picking "Händler" sets this flag,
  // just as "neu" sets Neufahrzeug.
  EXPECT_EQ(a.NurHaendler, 1);
  EXPECT_EQ(a.Neufahrzeug, 1);
  EXPECT_EQ(a.Einparkhilfe, 1);
  EXPECT_EQ(a.TV, 1);
  EXPECT_EQ(a.Anhaengerkupplung, 1);
  EXPECT_EQ(a.Mwst_ausweisbar, 1);
  EXPECT_EQ(a.DoSearchOnlyNewAdverts, 1);
  EXPECT_EQ(a.Tempomat, 0);
  // The pointer is loaded once and may be null, so it is checked before the fields are read.
  const auto bridge = a.serviceParameter.load();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Motorhome");
  // The service gets a key for the make, not the name "Dethleffs" that the record keeps.
  EXPECT_EQ(bridge->Make, "900444");
  // The exact price reaches the service even though the text field Preisvon is empty.
  EXPECT_EQ(bridge->Price_min, "15000");
  EXPECT_EQ(bridge->Vatable, "1");
  for (const char* feature : {"ABS", "PARKING_SENSORS", "TV", "TRAILER_COUPLING"})
    EXPECT_NE(std::find(bridge->Feature.begin(), bridge->Feature.end(), feature), bridge->Feature.end()) << feature;
}

// Both checks come before anything is touched: the list of agents, the
// edited agent and its hits stay as they were.
TEST_F(MotorhomeDialog, TheTwoChecksKeepOkBack) {
  struct Case {
    const char* country;
    const char* postCode;
    bool emptyMake;
    const char* message;  // nullptr: OK passes
  };
  // The missing make is refused with and without a post code. Abroad, a post code is refused but
  // an empty one passes. In Germany the four digits of "1234" pass, so OK does not check the
  // length.
  const Case cases[] = {
      {"Deutschland", "", true, dlg_mobile_wohn::kNoMakeMessage},
      {"Deutschland", "80331", true, dlg_mobile_wohn::kNoMakeMessage},
      {"Österreich", "1234", false, dlg_mobile_wohn::kPostCodeAbroadMessage},
      {"Österreich", "", false, nullptr},
      {"Deutschland", "1234", false, nullptr},
  };
  for (const Case& c : cases) {
    // Messages and agents are counted below, so each case needs an empty host.
    host = RecordingAgentDialogHost();
    suchparameter agent;
    agent.ID = "CHECKWOHN1";
    agent.Agentname = "Alt";
    // The reference points to the agent in the host's list, so the test can see what OK does to
    // the old record after a new one has been filed.
    suchparameter& stored = Stored(agent);
    const auto d = Open(&agent);
    Put(d.get(), 1081, c.postCode);
    Put(d.get(), 1173, c.country);  // after the post code, which selects "Deutschland"
    // Index -1 means nothing is selected. That differs from the entry "(beliebig)", which counts
    // as a make and passes the check.
    if (c.emptyMake) Ctl<QComboBox>(d.get(), 1004)->setCurrentIndex(-1);
    d->OnOK();
    if (c.message) {
      ASSERT_EQ(host.messages.size(), 1u) << c.message;
      // The host records a message box as title and text joined by a bar.
      EXPECT_EQ(host.messages[0], std::string("Ungültige Eingabe|") + c.message);
      EXPECT_EQ(host.agents.size(), 1u);
      // After a refused OK the old agent must keep its id and stay visible, no hits may be removed
      // or subtracted, no search started and no result id given.
      EXPECT_EQ(stored.ID, "CHECKWOHN1");
      EXPECT_EQ(stored.visible, 1);
      EXPECT_TRUE(host.hitsRemoved.empty());
      EXPECT_TRUE(host.subtracted.empty());
      EXPECT_TRUE(host.started.empty());
      EXPECT_TRUE(d->ResultId().empty());
    } else {
      EXPECT_TRUE(host.messages.empty()) << host.messages.front();
      // An accepted OK files a new record beside the old one, and the old one is marked with the
      // id "000".
      EXPECT_EQ(host.agents.size(), 2u);
      EXPECT_EQ(stored.ID, "000");
    }
  }
}

TEST_F(MotorhomeDialog, TypedNumbersAndTheirRestore) {
  // Each row gives the control, the typed text, the text field, the exact field and the two values
  // expected in them. The spelling decides: "15.000" is a price entry and stays text with -1,
  // whereas "12.500" is none, so it loses its dot and becomes 12500. The mileage list is written
  // without dots, so there "10000" is the entry and "10.000" the exact number. An empty price
  // turns into "(beliebig)".
  const NumberCase cases[] = {
      {1009, "15000", &S::Preisvon, &S::genauPreisvon, "", 15000},
      {1009, "15.000", &S::Preisvon, &S::genauPreisvon, "15.000", -1},
      {1009, "12.500", &S::Preisvon, &S::genauPreisvon, "", 12500},
      {1009, "", &S::Preisvon, &S::genauPreisvon, "(beliebig)", -1},
      {1010, "60.000", &S::Preisbis, &S::genauPreisbis, "60.000", -1},
      {1009, "60.000", &S::Preisvon, &S::genauPreisvon, "", 60000},  // the "von" list ends at 55.000
      {1031, "10000", &S::kmvon, &S::genaukmvon, "10000", -1},
      {1031, "10.000", &S::kmvon, &S::genaukmvon, "", 10000},
  };
  ExpectNumbers(cases);
  // An exact mileage of 10000 comes back as the entry "10000"; an exact price
  // of 15000 stays an exact number, "15000" being no entry.
  host = RecordingAgentDialogHost();
  // An empty text with a number in the exact field is the way the record keeps a typed number.
  suchparameter agent;
  agent.ID = "EXACTWOHN1";
  agent.kmvon = "";
  agent.genaukmvon = 10000;
  agent.Preisvon = "";
  agent.genauPreisvon = 15000;
  Stored(agent);
  const auto d = Open(&agent);
  EXPECT_EQ(Shown(d.get(), 1031), "10000");
  EXPECT_EQ(Shown(d.get(), 1009), "15000");
  d->OnOK();
  const suchparameter& a = *host.agents[0];
  // An edit can thus move a value without any input: the mileage goes from the exact field to the
  // text field, because the shown "10000" now matches an entry. The search limit itself is the
  // same.
  EXPECT_EQ(a.kmvon, "10000");
  EXPECT_EQ(a.genaukmvon, -1);
  EXPECT_EQ(a.Preisvon, "");
  EXPECT_EQ(a.genauPreisvon, 15000);
}

TEST_F(MotorhomeDialog, ColourBoxesExcludeEachOther) {
  const auto d = Open();
  d->show();
  // The mouse clicks below need a window that is really on screen, so the test stops if it does
  // not appear in time.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  ClickBox(d.get(), 1342);  // Rot
  ClickBox(d.get(), 1347);  // Blau
  EXPECT_EQ(Shown(d.get(), 1342), "0");
  EXPECT_EQ(d->GetFarbe(), "blau");
  // Clicking the ticked box again clears it, so the user can return to no colour at all.
  ClickBox(d.get(), 1347);
  EXPECT_EQ(d->GetFarbe(), "(beliebig)");
  // The motorhome dialog reads Braun and Gelb before Blau.
  Ctl<QCheckBox>(d.get(), 1347)->setChecked(true);
  // setChecked() emits no clicked() signal, so unlike the clicks above it leaves both boxes
  // ticked. The order in which GetFarbe() reads them then decides.
  Ctl<QCheckBox>(d.get(), 1337)->setChecked(true);
  EXPECT_EQ(d->GetFarbe(), "gelb");
  // A name that matches no box also clears the boxes ticked before, so "gelb" does not remain.
  d->SetFarbe("Blau");  // the names are compared exactly
  EXPECT_EQ(d->GetFarbe(), "(beliebig)");
}

TEST_F(MotorhomeDialog, PostCodeLabelAndRadius) {
  const auto d = Open();
  auto* label = Ctl<CColorStatic>(d.get(), 1043);
  auto* radius = Ctl<QComboBox>(d.get(), 1080);
  // The initial caption ends in a blank. The post-code handler writes it without one, so the next
  // check also shows that the handler has run.
  EXPECT_EQ(FromQString(label->text()), "PLZ ");
  Put(d.get(), 1081, "1234");
  EXPECT_EQ(FromQString(label->text()), "PLZ");
  EXPECT_FALSE(radius->isEnabled());
  Put(d.get(), 1081, "12345");
  // Five digits are enough to enable the radius; the code need not be known. For "12345" no town
  // is found and the brackets in the label stay empty.
  EXPECT_TRUE(radius->isEnabled());
  EXPECT_EQ(FromQString(label->text()), "PLZ ()");
  Put(d.get(), 1081, "80331");
  EXPECT_EQ(FromQString(label->text()), "PLZ (München)");
  Put(d.get(), 1080, "alle");
  Put(d.get(), 1081, "");
  // Emptying the post code changes neither label nor radius here, so the chosen "alle" still
  // reaches the record. The tractor-unit dialog differs: it resets both.
  EXPECT_EQ(FromQString(label->text()), "PLZ (München)");
  EXPECT_TRUE(radius->isEnabled());
  d->OnOK();
  EXPECT_EQ(Last().PLZUmkreis, "alle");
}

// Fields the form does not show survive an edit; "(beliebig)" in the seller
// list clears what the agent had.
TEST_F(MotorhomeDialog, AnEditKeepsTheFieldsTheFormDoesNotShow) {
  suchparameter agent;
  agent.ID = "KEEPWOHN01";
  agent.Variante2 = "Alkoven lang";
  agent.Klimaanlage = 1;
  agent.Oldtimer = 1;
  // All three seller flags are set, but the list can show one entry: "Firmenfahrzeuge" wins over
  // the other two.
  agent.NurHaendler = 1;
  agent.NurPrivat = 1;
  agent.Firmenfahrzeuge = 1;
  agent.Kraftstoff = "Holzgas";  // no entry: the initial "(beliebig)"
  agent.EZvon = "1850";
  Stored(agent);
  const auto d = Open(&agent);
  EXPECT_EQ(Shown(d.get(), 1175), "Firmenfahrzeuge");
  EXPECT_EQ(Shown(d.get(), 1018), "(beliebig)");
  // The year 1850 is no entry of the list, so it too falls back to "(beliebig)".
  EXPECT_EQ(Shown(d.get(), 1012), "(beliebig)");
  Put(d.get(), 1175, "(beliebig)");
  d->OnOK();
  const suchparameter& a = *host.agents[0];
  EXPECT_EQ(a.Variante2, "Alkoven lang");
  EXPECT_EQ(a.Klimaanlage, 1);
  EXPECT_EQ(a.Oldtimer, 1);
  // Picking "(beliebig)" must clear all three flags, including the two that the list did not show.
  EXPECT_EQ(a.NurHaendler, 0);
  EXPECT_EQ(a.NurPrivat, 0);
  EXPECT_EQ(a.Firmenfahrzeuge, 0);
  // A stored text without an entry is lost on OK: "Holzgas" is replaced by what the list shows.
  EXPECT_EQ(a.Kraftstoff, "(beliebig)");
}

TEST_F(MotorhomeDialog, TheDefaultNameFollowsMakeAndModel) {
  // The agent is stored as Adria Coral.
  const NameCase cases[] = {
      {"Adria Coral", nullptr, "Adria", "Matrix", "Adria Matrix"},
      {"Adria Coral", nullptr, "Carthago", "Coral", "Carthago Coral"},
      {"Adria Coral", "Familienmobil", "Carthago", "Coral", "Familienmobil"},
      {"Urlaub", nullptr, "Carthago", "Coral", "Urlaub"},
      {"Adria Coral", "", "(beliebig)", "", "(beliebig) "},
  };
  ExpectNames(cases, "Adria", "Coral");
}

TEST_F(MotorhomeDialog, AnUnchangedEditGivesTheSameAgentWithANewId) {
  suchparameter agent;
  agent.ID = "ROUNDWOHN1";
  agent.Agentname = "Integriert";
  agent.Fahrzeugart = "Integrierter";
  agent.Marke = "Carthago";
  agent.Model = "Chic";
  agent.EZvon = "2012";
  agent.EZbis = "2020";
  agent.kmvon = "50000";
  agent.kmbis = "";
  // The record mixes both forms of a bound. 123456, 200 and the price 15000 are exact numbers
  // beside an empty text; the other bounds are list texts with the exact field untouched.
  agent.genaukmbis = 123456;
  agent.kwvon = "110 kW (150 PS)";
  agent.kwbis = "";
  agent.genaukwbis = 200;
  agent.Preisvon = "";
  agent.genauPreisvon = 15000;
  agent.Preisbis = "55.000";
  agent.Kraftstoff = "Autogas (LPG)";
  agent.Getriebe = "Halbautomatik";
  agent.Unfallfahrzeug = "Nur anzeigen";
  agent.Klimatisierung = "ohne";
  agent.Schadstoffklasse = "keine";
  agent.Feinstaubplakette = "gelb";
  agent.Aufbau = "4/5";
  agent.PLZ = "80331";
  agent.PLZUmkreis = "75";
  agent.Land = "Deutschland";
  agent.AlterderAnzeige = "2 Wochen";
  agent.Freitext = "Hubbett";
  agent.emailRecipient = "w@example.de";
  agent.Farbe = "weiß";
  agent.NurPrivat = 1;
  agent.Gebrauchtanzeigen = 1;
  agent.Agentenfarbe = 0xC8C8C8;
  // The helper gets the same binding table as the comparison after OK, so flags set here are
  // checked there.
  SetAlternateFlags(dlg_mobile_wohn::Bindings(), agent, 0);
  Stored(agent);
  const auto d = Open(&agent);
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 2u);
  // The new record takes the old one's place at the front, and the old one follows it with the id
  // "000".
  const suchparameter& a = *host.agents[0];
  EXPECT_EQ(a.ID, d->ResultId());
  EXPECT_EQ(host.agents[1]->ID, "000");
  // The local agent still holds the values from before the edit and serves as the reference.
  // Colour, seller flag, advert type and agent colour are compared one by one afterwards.
  ExpectShownFieldsEqual(dlg_mobile_wohn::Bindings(), a, agent);
  EXPECT_EQ(a.Farbe, "weiß");
  EXPECT_EQ(a.NurPrivat, 1);
  EXPECT_EQ(a.Gebrauchtanzeigen, 1);
  EXPECT_EQ(a.Agentenfarbe, 0xC8C8C8u);
}

TEST_F(MotorhomeDialog, Screenshot) {
  // This is a copy, so the changes below do not alter the agent list of the fixture.
  suchparameter agent(Agent("MOBWOH0001"));
  agent.Marke = "Adria";
  agent.Model = "Coral";
  agent.Farbe = "weiß";
  agent.TV = 1;
  agent.PLZ = "80331";
  const auto d = Open(&agent);
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  const QImage shot = d->grab().toImage();
  // grab() returns device pixels, so the sizes match at a scale factor of 1.
  EXPECT_EQ(shot.size(), d->size());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_mobile_wohn.png"))));
  // A point three pixels from the left edge at half height must show the light grey background,
  // which catches a form that was painted without it.
  EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
}
