// The AutoScout24 car dialog offscreen on a recording host: an agent of the
// test agent file shown in every control, a changed form in the record and
// its search address, the untouched default record, the two grids, the
// version box, the colour boxes, typed numbers, the name rule, the model
// list, the digit filter, and a screenshot.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "../ui/UiTestHelpers.h"
#include "AgentDialogTestKit.h"
#include "DispatchingDialogTest.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "ui/CColorStatic.h"

using namespace agent_dialog_test;

namespace {

const std::string kTail = "&page=1&maxresults=500&results=80&sort=age&desc=1&um=True&size=20";

class AutoscoutCarDialog : public DispatchingDialogTest<dlg_autoscout> {
 protected:
  // The agent of the file with a value in every control.
  suchparameter Filled() {
    suchparameter a(Agent("AS24PKW001"));
    a.ID = "AS24PKW001";
    a.Preisvon = "12.500";
    a.Preisbis = "";
    a.genauPreisbis = 30000;
    a.kwvon = "110 (150 PS)";
    a.genaukwbis = 200;
    a.kmvon = "10.000";
    a.genaukmbis = 150000;
    a.EZvon = "2015";
    a.EZbis = "2020";
    a.ezVonMonth = "3";
    a.ezBisMonth = "6";
    a.Kraftstoff = "Diesel";
    a.Getriebe = "Automatik";
    a.Aufbau = "Kombi";
    a.Fahrzeugart = "Gebrauchtwagen";
    a.Unfallfahrzeug = "Auch anzeigen";
    a.Tuerenbis = "4/5";
    a.Schadstoffklasse = "EURO 6";
    a.Feinstaubplakette = "Grün";
    a.Land = "Österreich";
    a.PLZ = "80331";
    a.PLZUmkreis = "50";
    a.NurHaendler = 1;
    a.AlterderAnzeige = "3 Tage";
    a.Farbe = "rot schwarz ";
    a.ABS = 1;
    a.Metallic = 1;
    a.HasUsb = 1;
    a.ModelMatchOnlyAtTextStart = 0;
    a.DoFilterFromAuctions = 0;
    a.DoSearchOnlyNewAdverts = 1;
    a.emailRecipient = "einkauf@example.de";
    return a;
  }
};

}  // namespace

TEST_F(AutoscoutCarDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_autoscout::Bindings()), std::vector<std::string>{});
  EXPECT_EQ(dlg_autoscout::FeatureBoxIds().size(), 83u);
  EXPECT_EQ(dlg_autoscout::ColourBoxIds().size(), 14u);
}

TEST_F(AutoscoutCarDialog, AnEditedAgentShowsEveryFieldAndOkFilesTheChangedForm) {
  const suchparameter agent = Filled();
  const auto d = Open(&agent);
  EXPECT_EQ(FromQString(d->windowTitle()), "Agent für AutoScout24");
  const ShownField expected[] = {
      {1121, "BMW 118"}, {1004, "BMW"},     {1005, "118"},           {1122, "118d"},  {1009, "12.500"},
      {1010, "30000"},   {1015, "110 (150 PS)"}, {1016, "200"},      {1031, "10.000"}, {1032, "150000"},
      {1012, "2015"},    {1013, "2020"},    {1091, "3"},             {1092, "6"},     {1018, "Diesel"},
      {1020, "Automatik"}, {1024, "Kombi"}, {1026, "Gebrauchtwagen"}, {1027, "Auch anzeigen"}, {1068, "4/5"},
      {1059, "EURO 6"},  {1065, "Grün"},    {1173, "Österreich"},    {1081, "80331"}, {1080, "50 km"},
      {1044, "Nur Händlerangebote"}, {1030, "3 Tage"}, {1453, "einkauf@example.de"},
      {1742, "1"},       {1738, "1"},       {1743, "0"},             {1045, "1"},     {1105, "1"},
      {1732, "1"},       {1046, "0"},       {1519, "0"},             {1659, "0"},     {1434, "1"},
      {1094, "1"},       {1752, "1"},       {1093, "0"},
  };
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  EXPECT_TRUE(Ctl<QLineEdit>(d.get(), 1122)->isEnabled());
  EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1687)->text()), "PLZ (München)");

  Put(d.get(), 1004, "Audi");
  EXPECT_EQ(Shown(d.get(), 1005), "(beliebig)");
  Put(d.get(), 1005, "A4");
  Put(d.get(), 1122, "Avant");
  Put(d.get(), 1009, "13000");
  Put(d.get(), 1016, "45");
  Put(d.get(), 1032, "12.345 km");
  Put(d.get(), 1044, "Nur Privatangebote");
  Put(d.get(), 1080, "5 km");
  Tick(d.get(), 1742, false);  // Rot
  Tick(d.get(), 1743, true);   // Blau
  host.agents = agents;
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const auto saved = std::find_if(host.agents.begin(), host.agents.end(), [&](auto& a) { return a->ID == d->ResultId(); });
  ASSERT_NE(saved, host.agents.end());
  const suchparameter& a = **saved;
  struct Text {
    std::string suchparameter::*field;
    const char* value;
  };
  const Text texts[] = {
      // The name differs from make, model and version: the dealer's own.
      {&suchparameter::Agentname, "BMW 118"}, {&suchparameter::Marke, "Audi"},   {&suchparameter::Model, "A4"},
      {&suchparameter::Variante, "Avant"},    {&suchparameter::Preisvon, "12500"}, {&suchparameter::Preisbis, "30000"},
      {&suchparameter::kwvon, "110 (150 PS)"}, {&suchparameter::kwbis, "55 (75 PS)"},
      {&suchparameter::kmvon, "10.000"},      {&suchparameter::kmbis, "25.000"}, {&suchparameter::PLZUmkreis, "5"},
      {&suchparameter::Farbe, "blau schwarz "}, {&suchparameter::Boerse, "AutoScout24"},
      {&suchparameter::ezVonMonth, "3"},      {&suchparameter::Tuerenbis, "4/5"},
  };
  for (const Text& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  EXPECT_EQ(a.genauPreisvon, 13000);
  EXPECT_EQ(a.genauPreisbis, 30000);
  EXPECT_EQ(a.genaukwvon, -1);
  EXPECT_EQ(a.genaukwbis, 45);
  EXPECT_EQ(a.genaukmvon, -1);
  EXPECT_EQ(a.genaukmbis, 12345);
  EXPECT_EQ(a.NurPrivat, 1);
  EXPECT_EQ(a.NurHaendler, 0);
  EXPECT_EQ(a.searchUrl,
            "https://www.autoscout24.de/lst/audi/a4/ve_avant?&mmvco=1&fregfrom=2015&fregto=2020&pricefrom=13000"
            "&priceto=30000&kmfrom=10000&kmto=25000&powertype=kw&powerfrom=110&powerto=55&fuel=D&body=5"
            "&doorfrom=4&doorto=5&bcol=11,2,&gear=A&offer=U&ustate=A,N,U&adage=3&cy=A&ensticker=4&eq=1&eq=161"
            "&custtype=P&ptype=M&zipr=5&zip=80331&zipc=D" + kTail);
  // The edited agent is retired in place.
  const auto old = saved + 1;
  ASSERT_NE(old, host.agents.end());
  EXPECT_EQ((*old)->ID, "000");
}

TEST_F(AutoscoutCarDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  struct Text {
    std::string suchparameter::*field;
    const char* value;
  };
  const Text texts[] = {
      {&suchparameter::Marke, "(beliebig)"},   {&suchparameter::Model, "(beliebig)"},
      {&suchparameter::Agentname, "(beliebig) (beliebig)"}, {&suchparameter::Farbe, ""},
      {&suchparameter::Land, "Deutschland"},   {&suchparameter::AlterderAnzeige, "1 Tag"},
      {&suchparameter::ezVonMonth, "1"},       {&suchparameter::ezBisMonth, "12"},
      {&suchparameter::PLZUmkreis, "Alle"},    {&suchparameter::Unfallfahrzeug, "Nicht anzeigen"},
      {&suchparameter::Preisvon, "(beliebig)"}, {&suchparameter::kmbis, "(beliebig)"},
      {&suchparameter::kwvon, "(beliebig)"},   {&suchparameter::Variante, ""},
      {&suchparameter::Boerse, "AutoScout24"},
  };
  for (const Text& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  for (int suchparameter::*n : {&suchparameter::genauPreisvon, &suchparameter::genauPreisbis, &suchparameter::genaukwvon,
                                &suchparameter::genaukwbis, &suchparameter::genaukmvon, &suchparameter::genaukmbis})
    EXPECT_EQ(a.*n, -1);
  EXPECT_EQ(a.ModelMatchOnlyAtTextStart, 1);
  EXPECT_EQ(a.DoFilterFromAuctions, 1);
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
  EXPECT_EQ(a.NurHaendler, 0);
  EXPECT_EQ(a.NurPrivat, 0);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  EXPECT_EQ(a.searchUrl, "https://www.autoscout24.de/lst/?&mmvco=1&pricefrom=0&powertype=kw&ustate=N,U&adage=1&cy=D" + kTail);
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

TEST_F(AutoscoutCarDialog, TheGridsStandBesideTheSellerList) {
  const auto d = Open();
  const int left = d->GetGridLeft();
  EXPECT_EQ(left, Ctl<QComboBox>(d.get(), 1044)->geometry().left());
  EXPECT_EQ(left, DluX(355));
  const struct {
    int id;
    QRect place;
  } boxes[] = {
      // Each box as wide as its column step leaves (178 of 180): the longest
      // texts ("Einparkhilfe, Selbstlenkend") show whole.
      {1045, QRect(left, 20, 178, 20)},             // ABS: column 1, row 1
      {1515, QRect(left, 20 + 17 * 21, 178, 20)},   // Einparkhilfe, Kamera: column 1, row 22
      {1700, QRect(left + 180, 20, 178, 20)},       // column 2, row 1
      {1105, QRect(left + 360, 20, 178, 20)},       // Metallic: column 3, row 1
      {1614, QRect(left + 540, 20, 178, 20)},       // Sportpaket: column 4, row 1
      {1050, QRect(left + 540, 20 + 17 * 16, 178, 20)},  // Zentralverriegelung: column 4, row 17
      {1746, QRect(left, 430, 178, 20)},            // Beige
      {1739, QRect(left + 180, 430, 178, 20)},      // Grau: column 2, row 1
      {1742, QRect(left + 360, 430, 178, 20)},      // Rot
      {1740, QRect(left + 540, 430 + 17, 178, 20)}, // Weiß: column 4, row 2
  };
  for (const auto& b : boxes) EXPECT_EQ(Ctl<QCheckBox>(d.get(), b.id)->geometry(), b.place) << b.id;
  auto* label = Ctl<CColorStatic>(d.get(), 1021);
  EXPECT_EQ(label->geometry(), QRect(left, 410, 200, 30));
  EXPECT_EQ(FromQString(label->text()), "Außenfarbe");
  EXPECT_TRUE(label->font().bold());
}

TEST_F(AutoscoutCarDialog, TheVersionBoxFollowsTheMakeAndTheModelEveryMakeChange) {
  const auto d = Open();
  auto* version = Ctl<QLineEdit>(d.get(), 1122);
  EXPECT_FALSE(version->isEnabled());
  Put(d.get(), 1004, "BMW");
  EXPECT_TRUE(version->isEnabled());
  Put(d.get(), 1122, "118d");
  Put(d.get(), 1005, "118");
  // Closing the list without a change keeps the model.
  auto* make = Ctl<QComboBox>(d.get(), 1004);
  make->showPopup();
  make->hidePopup();
  EXPECT_EQ(Shown(d.get(), 1005), "118");
  EXPECT_EQ(Shown(d.get(), 1122), "118d");
  // The model list follows the new make.
  Put(d.get(), 1004, "Audi");
  EXPECT_NE(Ctl<QComboBox>(d.get(), 1005)->findText(QStringLiteral("A4")), -1);
  EXPECT_EQ(Ctl<QComboBox>(d.get(), 1005)->findText(QStringLiteral("118")), -1);
  EXPECT_EQ(Shown(d.get(), 1122), "118d");
  Put(d.get(), 1004, "(beliebig)");
  EXPECT_FALSE(version->isEnabled());
  EXPECT_EQ(Shown(d.get(), 1122), "");
  EXPECT_EQ(Ctl<QComboBox>(d.get(), 1005)->count(), 1);
}

TEST_F(AutoscoutCarDialog, ColourBoxesCombineInTheStoredOrder) {
  suchparameter agent;
  agent.ID = "AAAAAAAAAA";
  agent.Farbe = "rot schwarz ";
  const auto d = Open(&agent);
  for (int id : dlg_autoscout::ColourBoxIds())
    EXPECT_EQ(Shown(d.get(), id), (id == 1742 || id == 1738) ? "1" : "0") << id;
  Tick(d.get(), 1740, true);  // Weiß
  Tick(d.get(), 1746, true);  // Beige
  Tick(d.get(), 1750, true);  // Bronze
  EXPECT_EQ(d->GetFarbe(), "beige bronze rot schwarz weiß ");
}

// Text that is no number is refused at OK (AgentDialogTypedInputTest).
TEST_F(AutoscoutCarDialog, TypedNumbersGoToTheMarketplaceStepsWithTheirExactValue) {
  const struct {
    int id;
    const char* typed;
    std::string suchparameter::*text;
    int suchparameter::*exact;
    const char* step;
    int number;
  } rows[] = {
      {1031, "12.345", &suchparameter::kmvon, &suchparameter::genaukmvon, "5.000", 12345},
      {1032, "12.345", &suchparameter::kmbis, &suchparameter::genaukmbis, "25.000", 12345},
      {1031, "180000", &suchparameter::kmvon, &suchparameter::genaukmvon, "175.000", 180000},
      {1010, "300", &suchparameter::Preisbis, &suchparameter::genauPreisbis, "500", 300},
      {1009, "300", &suchparameter::Preisvon, &suchparameter::genauPreisvon, "(beliebig)", 300},
      {1015, "999", &suchparameter::kwvon, &suchparameter::genaukwvon, "257 (350 PS)", 999},
      {1016, "40", &suchparameter::kwbis, &suchparameter::genaukwbis, "44 (60 PS)", 40},
      {1031, "20.000", &suchparameter::kmvon, &suchparameter::genaukmvon, "20.000", -1},
  };
  for (const auto& r : rows) {
    ResetHost();
    const auto d = Open();
    Put(d.get(), r.id, r.typed);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u) << r.typed;
    EXPECT_EQ(Last().*r.text, r.step) << r.id << " " << r.typed;
    EXPECT_EQ(Last().*r.exact, r.number) << r.id << " " << r.typed;
  }
}

TEST_F(AutoscoutCarDialog, TheNameFollowsMakeAndModelOnlyWhileItIsTheirs) {
  const struct {
    const char* name;
    const char* variant;
    const char* box;   // nullptr: as shown
    const char* saved;
  } rows[] = {
      {"BMW 118", "", nullptr, "Audi A4"},
      {"BMW 118 118d", "118d", nullptr, "Audi A4"},
      {"BMW 118", "118d", nullptr, "BMW 118"},
      {"Mein BMW", "", nullptr, "Mein BMW"},
      {"BMW 118", "", "", "Audi A4"},
      {"BMW 118", "", "bmw 118", "bmw 118"},
  };
  for (const auto& r : rows) {
    ResetHost();
    suchparameter agent;
    agent.ID = "BBBBBBBBBB";
    agent.Agentname = r.name;
    agent.Marke = "BMW";
    agent.Model = "118";
    agent.Variante = r.variant;
    const auto d = Open(&agent);
    Put(d.get(), 1004, "Audi");
    Put(d.get(), 1005, "A4");
    if (r.box) Put(d.get(), 1121, r.box);
    d->OnOK();
    ASSERT_FALSE(host.agents.empty());
    EXPECT_EQ(host.agents.front()->Agentname, r.saved) << r.name << "/" << r.variant;
  }
  // A new agent keeps a typed name even when it is make and model.
  ResetHost();
  const auto d = Open();
  Put(d.get(), 1121, "Audi A4");
  Put(d.get(), 1004, "BMW");
  d->OnOK();
  EXPECT_EQ(Last().Agentname, "Audi A4");
}

TEST_F(AutoscoutCarDialog, TheDigitFilterKeepsDigitsUpToTheListsLength) {
  const auto d = Open();
  const struct {
    int id;
    const char* typed;
    const char* kept;
  } rows[] = {{1009, "1a2b3", "123"}, {1010, "12 500", "12500"}, {1009, "123456789", "1234567"},
              {1015, "1234", "123"},  {1016, "7x5", "75"},       {1031, "12.345 km", "12.345 km"}};
  for (const auto& r : rows) {
    auto* combo = Ctl<QComboBox>(d.get(), r.id);
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), ToQString(r.typed));
    EXPECT_EQ(FromQString(combo->currentText()), r.kept) << r.id << " " << r.typed;
  }
}

TEST_F(AutoscoutCarDialog, RestoresThatFindNoEntryKeepTheInitialEntry) {
  suchparameter agent;
  agent.ID = "CCCCCCCCCC";
  agent.Marke = "Trabbi";
  agent.Variante = "601";
  agent.AlterderAnzeige = "9 Tage";
  agent.Preisvon = "ab 5";
  agent.Preisbis = "123.456";
  const auto d = Open(&agent);
  EXPECT_EQ(Shown(d.get(), 1004), "(beliebig)");
  EXPECT_EQ(Shown(d.get(), 1030), "1 Tag");
  EXPECT_EQ(Shown(d.get(), 1009), "(beliebig)");
  // A number the list lacks is a bound the agent searches: shown as stored.
  EXPECT_EQ(Shown(d.get(), 1010), "123.456");
  // The stored version stays visible, greyed with the make.
  EXPECT_EQ(Shown(d.get(), 1122), "601");
  EXPECT_FALSE(Ctl<QLineEdit>(d.get(), 1122)->isEnabled());
}

TEST_F(AutoscoutCarDialog, Screenshot) {
  suchparameter agent = Filled();
  const auto d = Open(&agent);
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  const QImage shot = d->grab().toImage();
  EXPECT_EQ(shot.size(), d->size());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_autoscout.png"))));
  EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
}

TEST_F(AutoscoutCarDialog, CopyItemFilesANewAgentAndLeavesTheEditedOneRunning) {
  host.agents = agents;
  const std::shared_ptr<suchparameter> edited = *std::find_if(
      host.agents.begin(), host.agents.end(), [](auto& a) { return a->ID == "AS24PKW001"; });
  const size_t before = host.agents.size();
  const auto d = Open(edited.get());
  Put(d.get(), 1009, "2500");
  QAction* copy = d->findChild<QAction*>(ControlName(AgentDialog::kCopyAsNewCommand));
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  ASSERT_EQ(host.agents.size(), before + 1);
  EXPECT_EQ(Last().Preisvon, "2500");
  EXPECT_EQ(Last().genauPreisvon, 2500);
  EXPECT_NE(Last().ID, "AS24PKW001");
  EXPECT_EQ(edited->ID, "AS24PKW001");
  EXPECT_EQ(edited->visible, 1);
  EXPECT_TRUE(host.hitsRemoved.empty());
}
