// The Mobile light-truck dialog offscreen on a recording host: an agent of
// the test agent file shown in every control, the default record of an
// untouched dialog, a changed form in the record and in the bridge
// parameters, the radius check, a make the binder does not know, the colour
// boxes, the copy item, and a screenshot.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "MobileTruckDialogFixture.h"
#include "app/ProgramSearchUrls.h"
#include "core/ChoiceList.h"
#include "dialogs/mobile_trucks/dlg_mobile_lkwbis7.h"
#include "lookup/LookupMessages.h"
#include "lookup/XmlResources.h"
#include "mobile/ServiceParameter.h"
#include "platform/TextCodec.h"
#include "support/AgentFileFixture.h"
#include "ui/CColorStatic.h"
#include "ui/SettingsDialogKit.h"

using namespace mobile_truck_tests;

namespace {

using LightTruckDialog = MobileTruckDialogTest<dlg_mobile_lkwbis7>;

}  // namespace

// Each test opens the dialog through the fixture, new or over a given agent, changes controls by
// their numeric id with Put and Tick, and confirms with OnOK. The recording host then holds what
// the dialog filed, started or reported, and Shown and Last read the controls and the newest
// record back. The fixture object is new for each test, so just a loop that opens several dialogs
// has to reset the host. This first test needs no open dialog, as Bindings is static.
TEST_F(LightTruckDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  // CheckBindingTable returns its findings as text; comparing with an empty list instead of asking
  // for empty() makes a failure print the entries at fault.
  EXPECT_EQ(CheckBindingTable(dlg_mobile_lkwbis7::Bindings()), std::vector<std::string>{});
}

// The agent of the agent file with its stored values in every field.
TEST_F(LightTruckDialog, AnEditedAgentShowsEveryField) {
  // The test changes a local copy, so the agent of the fixture's list keeps its stored values.
  suchparameter agent(Agent("MOBLKW0002"));
  agent.ID = "MOBLKW0002";
  agent.Marke = "Iveco";
  agent.Model = "Daily";
  agent.Fahrzeugart = "Kastenwagen";
  agent.Freitext = "Hochdach";
  agent.Klimatisierung = "Klimaautomatik";
  agent.Fahrerhaus = "Doppelkabine";
  // A limit lives in two fields: a list entry is kept as text, a freely typed number in the
  // matching genau field with the text empty. Here 12500 with an empty Preisvon is shown as
  // "12500", while Preisbis is shown with its own text "17.500".
  agent.genauPreisvon = 12500;
  agent.Preisvon = "";
  agent.Preisbis = "17.500";
  agent.Schadstoffklasse = "EURO 5";
  agent.Feinstaubplakette = "grün";
  agent.EZvon = "2015";
  agent.EZbis = "2020";
  agent.genaukwvon = 150;
  agent.kwvon = "";
  agent.kwbis = "162 kW (220 PS)";
  agent.genaukmvon = 5000;
  agent.kmvon = "";
  agent.kmbis = "150000";
  agent.Kraftstoff = "Diesel";
  agent.Getriebe = "Automatik";
  agent.Sitzevon = "1";
  agent.Sitzebis = "12";  // not in the seat list
  // The weights have no text twin; the number itself is shown with a thousands dot, 3500 as
  // "3.500" and 18000 as "18.000".
  agent.minLicensedWeight = 3500;
  agent.maxLicensedWeight = 18000;
  agent.Land = "Österreich";
  agent.PLZ = "80331";
  agent.PLZUmkreis = "10";
  agent.Variante = "Nur Privatanzeigen";
  agent.AlterderAnzeige = "3 Tage";
  agent.Unfallfahrzeug = "Nur anzeigen";
  agent.emailRecipient = "haendler@example.de";
  agent.Farbe = "weiß";
  // Both price flags are set on purpose. The controls can show just one of them, and the restore
  // settles on net: 1157 is ticked and 1156 is not.
  agent.Bruttopreis = 1;
  agent.Nettpreis = 1;
  agent.ABS = 1;
  agent.Kran = 1;
  agent.Metallic = 1;
  agent.DoShowBallon = 0;
  agent.DoSendEmail = 1;
  const auto d = Open(&agent);
  const ShownField expected[] = {
      {1121, "LKW klein"}, {1004, "Iveco"},  {1159, "Daily"},   {1026, "Kastenwagen"}, {1400, "Hochdach"},
      {1037, "Klimaautomatik"}, {1020, "Doppelkabine"}, {1009, "12500"}, {1010, "17.500"}, {1019, "EURO 5"},
      {1065, "grün"}, {1012, "2015"}, {1013, "2020"}, {1015, "150"}, {1016, "162 kW (220 PS)"}, {1031, "5000"},
      {1032, "150000"}, {1018, "Diesel"}, {1047, "Automatik"}, {1221, "1"}, {1222, "(beliebig)"},
      {1457, "3.500"}, {1737, "18.000"}, {1173, "Österreich"}, {1081, "80331"}, {1080, "10 km"},
      {1175, "Nur Privatanzeigen"}, {1030, "3 Tage"}, {1028, "Nur anzeigen"}, {1453, "haendler@example.de"},
      {1156, "0"}, {1157, "1"}, {1045, "1"}, {1056, "1"}, {1105, "1"}, {1067, "0"}, {1758, "0"}, {1759, "1"},
      {1093, "1"}, {1434, "0"}, {1346, "1"}, {1339, "0"}, {1334, "0"},
  };
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  // The restore shows the town without running the post-code handler.
  EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1043)->text()), "PLZ (München)");
  // Confirmed untouched, the new record keeps what was shown.
  host.agents = agents;
  d->OnOK();
  // The saved record is found by its agent name, and the first match in the host's list counts.
  const suchparameter& saved = *host.agents[static_cast<size_t>(
      std::find_if(host.agents.begin(), host.agents.end(), [](auto& a) { return a->Agentname == "LKW klein"; }) -
      host.agents.begin())];
  // The number makes the round trip through the control text: "12500" is read back into the number
  // field and the text field stays empty.
  EXPECT_EQ(saved.genauPreisvon, 12500);
  EXPECT_EQ(saved.Preisvon, "");
  EXPECT_EQ(saved.minLicensedWeight, 3500);
  // The dot added for display has to be taken out again, so "18.000" must come back as 18000 and
  // not as 18.
  EXPECT_EQ(saved.maxLicensedWeight, 18000);
  EXPECT_EQ(saved.Farbe, "weiß");
  // The record holds the bare number; the unit in "10 km" belongs to the list entry alone.
  EXPECT_EQ(saved.PLZUmkreis, "10");
  // The stored 12 is lost here: the list could not show it, and the record takes what the control
  // shows.
  EXPECT_EQ(saved.Sitzebis, "(beliebig)");
  EXPECT_EQ(saved.Nettpreis, 1);
  // The stored record had both price flags; after the round trip one is left, since the flags are
  // read from two boxes that exclude each other.
  EXPECT_EQ(saved.Bruttopreis, 0);
}

TEST_F(LightTruckDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  // Pointers to members let one loop check many fields of the record. The default name "(beliebig)
  // " ends in a space because it is the make, a space and the empty model.
  struct Text {
    std::string suchparameter::*field;
    const char* value;
  };
  const Text texts[] = {
      {&suchparameter::Marke, "(beliebig)"},     {&suchparameter::Model, ""},
      {&suchparameter::Agentname, "(beliebig) "}, {&suchparameter::Fahrzeugart, "(beliebig)"},
      {&suchparameter::Preisvon, "(beliebig)"},  {&suchparameter::Preisbis, "(beliebig)"},
      {&suchparameter::EZvon, "(beliebig)"},     {&suchparameter::EZbis, "(beliebig)"},
      {&suchparameter::kwvon, "(beliebig)"},     {&suchparameter::kmbis, "(beliebig)"},
      {&suchparameter::Kraftstoff, "(beliebig)"}, {&suchparameter::Getriebe, "(beliebig)"},
      {&suchparameter::Sitzevon, "(beliebig)"},  {&suchparameter::Klimatisierung, "(beliebig)"},
      {&suchparameter::Fahrerhaus, "(beliebig)"}, {&suchparameter::Schadstoffklasse, "(beliebig)"},
      {&suchparameter::Feinstaubplakette, "(beliebig)"}, {&suchparameter::Variante, "(beliebig)"},
      {&suchparameter::Land, "Deutschland"},     {&suchparameter::AlterderAnzeige, "1 Woche"},
      {&suchparameter::Unfallfahrzeug, "Auch anzeigen"}, {&suchparameter::PLZUmkreis, "kein"},
      {&suchparameter::Farbe, "(beliebig)"},     {&suchparameter::Kategorie, "LKW bis 7,5t"},
      {&suchparameter::Boerse, "Mobile (LKW bis 7,5t)"}, {&suchparameter::PLZ, ""},
  };
  for (const Text& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  struct Number {
    int suchparameter::*field;
    int value;
  };
  // -1 means that no number was typed; 0 would be a real limit.
  for (const Number& n : {Number{&suchparameter::genauPreisvon, -1}, Number{&suchparameter::genauPreisbis, -1},
                          Number{&suchparameter::genaukmvon, -1}, Number{&suchparameter::genaukmbis, -1},
                          Number{&suchparameter::genaukwvon, -1}, Number{&suchparameter::genaukwbis, -1},
                          Number{&suchparameter::minLicensedWeight, -1},
                          Number{&suchparameter::maxLicensedWeight, -1}})
    EXPECT_EQ(a.*n.field, n.value);
  EXPECT_EQ(a.Bruttopreis, 1);
  EXPECT_EQ(a.Nettpreis, 0);
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
  EXPECT_EQ(a.DoSendEmail, 0);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  // The id the dialog reports, the id of the filed record and the id handed to the host for
  // starting must be one and the same.
  EXPECT_EQ(d->ResultId(), a.ID);
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

TEST_F(LightTruckDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  // The inputs cover both ways a limit is stored. "12.500" becomes the number 12500 with an empty
  // text, "17.500" is a list entry and stays text with the number at -1. "125.000 km" shows that a
  // unit is accepted, and " 80331 " that blanks around a post code are dropped.
  const struct {
    int id;
    const char* put;
  } typed[] = {{1121, "Kleiner Kasten"}, {1004, "Iveco"}, {1159, "Daily"}, {1026, "Kastenwagen"},
               {1009, "12.500"}, {1010, "17.500"}, {1015, "150"}, {1031, "125.000 km"}, {1457, "3500"},
               {1737, "7.000"}, {1221, "2"}, {1222, "3"}, {1018, "Diesel"}, {1047, "Schaltgetriebe"},
               {1019, "EURO 6"}, {1020, "Doppelkabine"}, {1081, " 80331 "}, {1080, "50 km"},
               {1175, "Nur Händleranzeigen"}, {1030, "1 Tag"}, {1453, "disposition@example.de"}};
  for (const auto& t : typed) Put(d.get(), t.id, t.put);
  // The ids stand for ABS, Kran, Standheizung and the e-mail flag, in the order in which the
  // record is checked below.
  for (int id : {1045, 1056, 1152, 1093}) Tick(d.get(), id, true);
  Tick(d.get(), 1342, true);  // Rot
  d->OnOK();
  // The message is built only when the assertion fails, so front() is not called on an empty list.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = Last();
  EXPECT_EQ(a.Agentname, "Kleiner Kasten");
  EXPECT_EQ(a.Marke, "Iveco");
  EXPECT_EQ(a.Fahrzeugart, "Kastenwagen");
  EXPECT_EQ(a.genauPreisvon, 12500);
  EXPECT_EQ(a.Preisvon, "");
  EXPECT_EQ(a.Preisbis, "17.500");
  EXPECT_EQ(a.genauPreisbis, -1);
  EXPECT_EQ(a.genaukwvon, 150);
  EXPECT_EQ(a.genaukmvon, 125000);
  EXPECT_EQ(a.minLicensedWeight, 3500);
  EXPECT_EQ(a.maxLicensedWeight, 7000);
  EXPECT_EQ(a.PLZ, "80331");
  EXPECT_EQ(a.PLZUmkreis, "50");
  EXPECT_EQ(a.Variante, "Nur Händleranzeigen");
  EXPECT_EQ(a.Farbe, "rot");
  EXPECT_EQ(a.emailRecipient, "disposition@example.de");
  EXPECT_EQ(a.ABS, 1);
  EXPECT_EQ(a.Kran, 1);
  EXPECT_EQ(a.Standheizung, 1);
  EXPECT_EQ(a.DoSendEmail, 1);
  // The local keeps hold of one loaded object for all checks below, and the assertion stops the
  // test before a null is dereferenced.
  const auto bridge = a.serviceParameter.load();
  ASSERT_TRUE(bridge);
  // The bridge takes keys instead of the German list texts: "Kastenwagen" turns into
  // "BoxTypeDeliveryVan", and the weights typed as "3500" and "7.000" into plain digits.
  EXPECT_EQ(bridge->Classification, "VanUpTo7500");
  EXPECT_EQ(bridge->Category, std::vector<std::string>{"BoxTypeDeliveryVan"});
  EXPECT_EQ(bridge->LicensedWeight_min, "3500");
  EXPECT_EQ(bridge->LicensedWeight_max, "7000");
  // Each feature is searched for by itself, so neither the order nor further features matter.
  for (const char* feature : {"ABS", "CRANE", "AUXILIARY_HEATING"})
    EXPECT_NE(std::find(bridge->Feature.begin(), bridge->Feature.end(), feature), bridge->Feature.end()) << feature;
  EXPECT_EQ(bridge->Zipcode, "80331");
  EXPECT_EQ(bridge->Ambit_radius, "50");
}

TEST_F(LightTruckDialog, RadiusCheck) {
  struct Case {
    const char* radius;
    const char* postCode;
    bool refused;
  };
  // A radius other than "kein" needs a post code of five characters once the blanks are cut: "50
  // km" with "1234" is refused, "20 km" with " 12345 " passes. With "kein" the post code is not
  // checked, so "1234" and an empty one pass.
  for (const Case& c : {Case{"10 km", "1234", true}, Case{"alle", "", true}, Case{"50 km", "1234", true},
                        Case{"50 km", "12345", false}, Case{"kein", "", false}, Case{"kein", "1234", false},
                        Case{"20 km", " 12345 ", false}}) {
    // A fresh host for each case; otherwise agents and messages of the case before would be
    // counted again.
    host = RecordingAgentDialogHost();
    const auto d = Open();
    Put(d.get(), 1080, c.radius);
    Put(d.get(), 1081, c.postCode);
    d->OnOK();
    EXPECT_EQ(host.agents.empty(), c.refused) << c.radius << "/" << c.postCode;
    if (c.refused) {
      ASSERT_EQ(host.messages.size(), 1u);
      // The host records a message as title, bar and text, so this compares both parts at once.
      EXPECT_EQ(host.messages[0], std::string("Ungültige Eingabe|") + kMobileRadiusMessage);
      EXPECT_TRUE(d->ResultId().empty());
    }
  }
}

TEST_F(LightTruckDialog, TypedTextThatIsNoNumberOrNoAddressKeepsTheDialogOpen) {
  // The values fail in different ways: no digits, a minus sign, a decimal comma with a unit,
  // twelve digits that do not fit the int field (its largest value is 2147483647), and a recipient
  // without an at sign.
  const PutField cases[] = {{1009, "abc"}, {1015, "-50"}, {1457, "3,5 t"}, {1031, "123456789012"},
                            {1453, "kein-empfaenger"}};
  ExpectRefused(cases);
}

// A make the binder's list lacks: the binder's log line, run state 8, the
// agent filed but not started.
TEST_F(LightTruckDialog, AMakeTheBinderDoesNotKnowIsFiledWithoutAThread) {
  std::string xml;
  ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, xml));
  const std::string vans = "MesaKey=\"VanUpTo7500\"";
  // The search starts at the vehicle class, so the new make lands in the list of this class and
  // not in that of another. If the class key is missing, find starts at npos and returns npos
  // again, which the assertion catches.
  const size_t makes = xml.find("<Makes>", xml.find(vans));
  ASSERT_NE(makes, std::string::npos);
  // 7 is the length of "<Makes>", so the entry becomes the first child of the list.
  xml.insert(makes + 7,
             "<Make MesaKey=\"999001\" MesaValue=\"Tempo\" HomepageKey=\"999001\" HomepageValue=\"Tempo\"/>");
  // The manager is declared before the dialog and is therefore destroyed after it; the host gets
  // just a pointer to it. With this lookup the make can be chosen in the dialog although the
  // binder's own list does not have it.
  MESALookUpManager newer;
  ASSERT_TRUE(newer.LoadFromXml(xml));
  host.lookup = &newer;
  std::vector<std::string> lines;
  // The first sink drops its messages, the second collects the log lines by reference, so the
  // vector has to be declared before the sinks.
  ScopedLookupSinks sinks([](const std::string&) {}, [&](const std::string& l) { lines.push_back(l); });
  const auto d = Open();
  Put(d.get(), 1004, "Tempo");
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  EXPECT_EQ(Last().state.load(), 8);
  EXPECT_EQ(Last().Agentaktiv.load(), 0);
  EXPECT_TRUE(host.started.empty());
  // Comparing the whole list also proves that the sink received no second line.
  EXPECT_EQ(lines,
            std::vector<std::string>{
                "Fehlende Marke bei mobile LKW bis 7,5t Tempo nicht gefunden, Agent zum Überarbeiten abgeschaltet"});
}

TEST_F(LightTruckDialog, ColourBoxesExcludeEachOther) {
  const auto d = Open();
  Tick(d.get(), 1342, true);  // Rot
  Tick(d.get(), 1347, true);  // Blau
  // Ticking Blau has to clear Rot, as the record holds a single colour text.
  EXPECT_EQ(Shown(d.get(), 1342), "0");
  EXPECT_EQ(d->GetFarbe(), "blau");
  // With the last box cleared the colour falls back to "(beliebig)" and not to an empty text.
  Tick(d.get(), 1347, false);
  EXPECT_EQ(d->GetFarbe(), "(beliebig)");
  d->SetFarbe("Blau");  // exact comparison: no box
  EXPECT_EQ(d->GetFarbe(), "(beliebig)");
  // The price pair acts as two radio buttons.
  Ctl<QCheckBox>(d.get(), 1157)->click();
  EXPECT_EQ(Shown(d.get(), 1156), "0");
  // A plain check box would be cleared by the second click; this one stays ticked, so one of the
  // two prices remains chosen.
  Ctl<QCheckBox>(d.get(), 1157)->click();
  EXPECT_EQ(Shown(d.get(), 1157), "1");
}

TEST_F(LightTruckDialog, PostCodeLabel) {
  const auto d = Open();
  auto* label = Ctl<CColorStatic>(d.get(), 1043);
  struct Case {
    const char* typed;
    const char* label;
  };
  // The cases run one after the other in the same dialog, so they also check that an earlier town
  // disappears. Five characters after trimming start the town search: "80331" finds a name,
  // "99999" finds none and leaves empty brackets, while "1234" and "123456" give the bare label.
  for (const Case& c : {Case{"80331", "PLZ (München)"}, Case{"1234", "PLZ"}, Case{" 80331", "PLZ (München)"},
                        Case{"123456", "PLZ"}, Case{"99999", "PLZ ()"}, Case{"", "PLZ"}}) {
    Put(d.get(), 1081, c.typed);
    EXPECT_EQ(FromQString(label->text()), c.label) << c.typed;
  }
}

TEST_F(LightTruckDialog, CopyItemFilesANewAgentAndLeavesTheEditedOne) {
  host.agents = agents;
  // The shared pointer keeps the record alive for the checks at the end, whatever happens to the
  // host's list in between.
  const std::shared_ptr<suchparameter> edited = *std::find_if(
      host.agents.begin(), host.agents.end(), [](auto& a) { return a->ID == "MOBLKW0002"; });
  const size_t before = host.agents.size();
  const auto d = Open(edited.get());
  Put(d.get(), 1121, "Kopie");
  // The menu item is found by the object name made from its command number, so the test does not
  // depend on its caption or position.
  QAction* copy = d->findChild<QAction*>(ControlName(AgentDialog::kCopyAsNewCommand));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(FromQString(copy->text()), "Agent als Kopie übernehmen");
  copy->trigger();
  ASSERT_EQ(host.agents.size(), before + 1);
  EXPECT_EQ(Last().Agentname, "Kopie");
  // Copying must not retire the source: it keeps its id, stays visible, and the host is not asked
  // to remove any hits.
  EXPECT_EQ(edited->ID, "MOBLKW0002");
  EXPECT_EQ(edited->visible, 1);
  EXPECT_TRUE(host.hitsRemoved.empty());
}

TEST_F(LightTruckDialog, ARestoreThatFindsNoEntryKeepsTheInitialEntry) {
  suchparameter agent;
  agent.ID = "AAAAAAAAAA";
  agent.Fahrzeugart = "Sattelzug";  // no such body
  agent.AlterderAnzeige = "9 Tage";
  agent.Marke = "Tempo";
  const auto d = Open(&agent);
  EXPECT_EQ(Shown(d.get(), 1026), "(beliebig)");
  // The fallback is the entry each list starts with, which is not "(beliebig)" everywhere: the age
  // of the advert returns to "1 Woche".
  EXPECT_EQ(Shown(d.get(), 1030), "1 Woche");
  EXPECT_EQ(Shown(d.get(), 1004), "(beliebig)");
}

TEST_F(LightTruckDialog, Screenshot) {
  suchparameter agent(Agent("MOBLKW0002"));
  agent.ID = "MOBLKW0002";
  agent.Marke = "Iveco";
  agent.PLZ = "80331";
  // Make, post code, colour and ABS are set so that the picture shows filled controls instead of
  // defaults alone.
  agent.Farbe = "blau";
  agent.ABS = 1;
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobile_lkwbis7.png");
}
