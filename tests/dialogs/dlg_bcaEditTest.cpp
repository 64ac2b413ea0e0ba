// The BCA agent dialog offscreen on a recording host: the BCA agent of the
// test agent file in every control and back, the record of an untouched new
// dialog, the mileage and power bounds, the month without a year, the 36
// equipment boxes, the selection of stored list texts, the models following
// the make, the name rule, cancel, edit and a screenshot.
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "DialogControls.h"
#include "AgentDialogFixture.h"
#include "auctions/BcaEquipment.h"
#include "auctions/dialogs/dlg_bcaEdit.h"
#include "lookup/ServerLookup.h"

using namespace dialog_controls;

namespace {

// Six groups of the auction data server's id pool; the ids put "Diesel
// Hybrid" before "Diesel".
constexpr const char* kIdPool =
    "<idpool><elements>"
    "<element><id>F01</id><text>Diesel Hybrid</text><name>fuel_type</name></element>"
    "<element><id>F02</id><text>Diesel</text><name>fuel_type</name></element>"
    "<element><id>F03</id><text>Benzin</text><name>fuel_type</name></element>"
    "<element><id>G01</id><text>Schaltgetriebe</text><name>gear_type</name></element>"
    "<element><id>G02</id><text>Automatik</text><name>gear_type</name></element>"
    "<element><id>C01</id><text>Schwarz</text><name>body_colorgroup</name></element>"
    "<element><id>C02</id><text>Blau</text><name>body_colorgroup</name></element>"
    "<element><id>B01</id><text>Limousine</text><name>body</name></element>"
    "<element><id>B02</id><text>Kombi</text><name>body</name></element>"
    "<element><id>S01</id><text>Grün</text><name>sticker</name></element>"
    "<element><id>S02</id><text>Gelb</text><name>sticker</name></element>"
    "<element><id>K01</id><text>Euro 6</text><name>class</name></element>"
    "<element><id>K02</id><text>Euro 5</text><name>class</name></element>"
    "</elements></idpool>";

class BcaDialog : public AgentDialogFixture<dlg_bcaEdit> {
 protected:
  void SetUp() override {
    AgentDialogFixture::SetUp();
    ASSERT_TRUE(theBCALookup.Parse(kIdPool));
  }
  // The BCA agent of the agent file with a value in every field.
  suchparameter StoredAgent() {
    suchparameter a(Agent("BCA0000001"));
    a.ID = "BCA0000001";
    a.Marke = "Audi";
    a.Model = "A4";
    a.Variante = "Avant";
    a.Agentname = "Audi A4 Avant";
    a.ezVonMonth = "3";
    a.EZvon = "2015";
    a.ezBisMonth = "11";
    a.EZbis = "2020";
    a.genaukwvon = 110;
    a.genaukwbis = 1500;
    a.genaukmvon = 5000;
    a.genaukmbis = 150000;
    a.Kraftstoff = "Diesel";
    a.Getriebe = "automatik";
    a.Farbe = "Blau";
    a.Fahrzeugart = "Kombi";
    a.Tuerenvon = "4/5";
    a.Sitzevon = "3 bis 6";
    a.Feinstaubplakette = "Grün";
    a.Schadstoffklasse = "Euro 6";
    a.emailRecipient = "einkauf@example.de";
    a.Navigationssystem = 1;
    a.SkiBag = 1;
    a.DoShowBallon = 0;
    a.DoSendEmail = 1;
    a.Agentenfarbe = 0x00FF00;
    return a;
  }
};

}  // namespace

TEST_F(BcaDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_bcaEdit::Bindings()), std::vector<std::string>{});
}

TEST_F(BcaDialog, AnEditedAgentShowsEveryFieldAndOkKeepsIt) {
  const suchparameter stored = StoredAgent();
  const auto d = Open(&stored);
  EXPECT_EQ(FromQString(d->windowTitle()), "BCA Autoauktionen");
  ExpectShown(d.get(), {{1121, "Audi A4 Avant"}, {1004, "Audi"},     {1005, "A4"},        {1122, "Avant"},
                        {1071, "3"},             {1012, "2015"},     {1072, "11"},        {1013, "2020"},
                        {1015, "110"},           {1016, "1500"},     {1031, "5.000"},     {1032, "150.000"},
                        {1018, "Diesel"},        {1047, "Automatik"}, {1026, "Blau"},     {1027, "Kombi"},
                        {1024, "4/5"},           {1025, "3 bis 6"},  {1457, "Grün"},      {1661, "Euro 6"},
                        {1453, "einkauf@example.de"}, {1642, "1"},   {1649, "1"},         {1650, "0"},
                        {1045, "0"},             {1094, "0"},        {1091, "1"},         {1093, "1"}});
  Put(d.get(), 1453, "  einkauf@example.de ");
  host.agents = agents;
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ASSERT_LT(IndexOf(d->ResultId()), host.agents.size());
  const suchparameter& a = *host.agents[IndexOf(d->ResultId())];
  // The name was made of make, model and variant: it stays so.
  EXPECT_EQ(a.Agentname, "Audi A4 Avant");
  EXPECT_EQ(a.Boerse, "BCA");
  EXPECT_EQ(a.genaukwvon, 110);
  EXPECT_EQ(a.genaukwbis, 1500);
  EXPECT_EQ(a.genaukmvon, 5000);
  EXPECT_EQ(a.genaukmbis, 150000);
  EXPECT_EQ(a.kmvon, "(beliebig)");
  EXPECT_EQ(a.Kraftstoff, "Diesel");
  EXPECT_EQ(a.Getriebe, "Automatik");
  EXPECT_EQ(a.Tuerenvon, "4/5");
  EXPECT_EQ(a.Agentenfarbe, 0x00FF00u);
  EXPECT_EQ(a.emailRecipient, "einkauf@example.de");
  EXPECT_EQ(a.Navigationssystem, 1);
  EXPECT_EQ(a.SkiBag, 1);
  EXPECT_EQ(a.DoShowBallon, 0);
  EXPECT_EQ(a.DoSendEmail, 1);
}

// Nothing chosen, no name: the record of a new BCA agent.
TEST_F(BcaDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  const struct {
    std::string suchparameter::*field;
    const char* value;
  } texts[] = {
      {&suchparameter::Agentname, "(beliebig) (beliebig) "},
      {&suchparameter::Boerse, "BCA"},
      {&suchparameter::Marke, "(beliebig)"},
      {&suchparameter::Model, "(beliebig)"},
      {&suchparameter::Variante, ""},
      {&suchparameter::ezVonMonth, "(beliebig)"},
      {&suchparameter::EZvon, "(beliebig)"},
      {&suchparameter::ezBisMonth, "(beliebig)"},
      {&suchparameter::EZbis, "(beliebig)"},
      {&suchparameter::Kraftstoff, "(beliebig)"},
      {&suchparameter::Getriebe, "(beliebig)"},
      {&suchparameter::Sitzevon, "(beliebig)"},
      {&suchparameter::Tuerenvon, "(beliebig)"},
      {&suchparameter::Farbe, "(beliebig)"},
      {&suchparameter::Fahrzeugart, "(beliebig)"},
      {&suchparameter::Schadstoffklasse, "(beliebig)"},
      {&suchparameter::Feinstaubplakette, "(beliebig)"},
      {&suchparameter::emailRecipient, ""},
  };
  for (const auto& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  for (int suchparameter::*n : {&suchparameter::genaukwvon, &suchparameter::genaukwbis, &suchparameter::genaukmvon,
                                &suchparameter::genaukmbis})
    EXPECT_EQ(a.*n, -1);
  for (const BcaEquipmentFlag& f : BcaEquipmentFlags()) EXPECT_EQ(a.*f.flag, 0) << f.element;
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
  EXPECT_EQ(a.DoSendEmail, 0);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  EXPECT_EQ(d->ResultId(), a.ID);
}

TEST_F(BcaDialog, MileageAndPowerBounds) {
  const struct {
    int id;
    const char* typed;
    int suchparameter::*field;
    int value;
  } cases[] = {
      {1031, "10.000", &suchparameter::genaukmvon, 10000}, {1031, "10000", &suchparameter::genaukmvon, 10000},
      {1032, "10 000", &suchparameter::genaukmbis, 10000}, {1032, "", &suchparameter::genaukmbis, -1},
      {1031, "(beliebig)", &suchparameter::genaukmvon, -1}, {1015, "110", &suchparameter::genaukwvon, 110},
      {1016, "1.500", &suchparameter::genaukwbis, 1500},   {1031, "7500", &suchparameter::genaukmvon, 7500},
  };
  for (const auto& c : cases) {
    host = RecordingAgentDialogHost();
    const auto d = Open();
    Put(d.get(), c.id, c.typed);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u) << c.typed;
    EXPECT_TRUE(host.messages.empty()) << c.typed;
    EXPECT_EQ(Last().*c.field, c.value) << c.id << " " << c.typed;
  }
  // Letters keep the dialog open: the dealer meant a bound, not none.
  for (const auto& [id, typed] : {std::pair{1031, "zehn"}, std::pair{1016, "viel"}, std::pair{1032, "12345678"}}) {
    host = RecordingAgentDialogHost();
    const auto d = Open();
    Put(d.get(), id, typed);
    d->OnOK();
    EXPECT_TRUE(host.agents.empty()) << typed;
    EXPECT_EQ(host.messages, std::vector<std::string>{"Ungültige Eingabe|Bitte geben Sie eine ganze Zahl ohne "
                                                      "Vorzeichen (höchstens 7 Stellen) ein: " +
                                                      std::string(typed)})
        << typed;
  }
}

TEST_F(BcaDialog, AStoredMileageShowsWithThousandsDotsAndReadsBack) {
  suchparameter stored;
  stored.ID = "BCA0000009";
  stored.Boerse = "BCA";
  stored.genaukmvon = 5000;
  const auto d = Open(&stored);
  EXPECT_EQ(Shown(d.get(), 1031), "5.000");
  EXPECT_EQ(Shown(d.get(), 1032), "(beliebig)");
  d->OnOK();
  EXPECT_EQ(Last().genaukmvon, 5000);
  EXPECT_EQ(Last().genaukmbis, -1);
}

TEST_F(BcaDialog, AMonthWithoutAYearIsNotRestored) {
  const struct {
    const char* yearFrom;
    const char* monthFrom;
    const char* shownFrom;
    const char* yearTo;
    const char* monthTo;
    const char* shownTo;
  } cases[] = {
      {"(beliebig)", "5", "(beliebig)", "", "7", "(beliebig)"},
      {"2018", "5", "5", "(beliebig)", "12", "(beliebig)"},
      {"", "1", "(beliebig)", "2021", "12", "12"},
  };
  for (const auto& c : cases) {
    host = RecordingAgentDialogHost();
    suchparameter stored;
    stored.ID = "BCA0000009";
    stored.EZvon = c.yearFrom;
    stored.ezVonMonth = c.monthFrom;
    stored.EZbis = c.yearTo;
    stored.ezBisMonth = c.monthTo;
    const auto d = Open(&stored);
    EXPECT_EQ(Shown(d.get(), 1071), c.shownFrom) << c.yearFrom;
    EXPECT_EQ(Shown(d.get(), 1072), c.shownTo) << c.yearTo;
    d->OnOK();
    EXPECT_EQ(Last().ezVonMonth, c.shownFrom);
    EXPECT_EQ(Last().ezBisMonth, c.shownTo);
  }
}

// The boxes from top left, column by column, and the flag each one sets alone.
TEST_F(BcaDialog, TheEquipmentBoxesSetTheirFlagsInTheirOrder) {
  const struct {
    const char* text;
    const char* flag;
  } boxes[] = {
      {"ABS", "ABS"},
      {"Allrad", "Allrad"},
      {"Anhängerkupplung", "Anhaengerkupplung"},
      {"Bluetooth", "Bluetooth"},
      {"Bordcomputer", "Bordcomputer"},
      {"Einparkhilfe", "Einparkhilfe"},
      {"Elektr. Fensterheber", "Elek.Fenster"},
      {"Elektr. Seitenspiegel", "ElekSpiegel"},
      {"Elektr. Sitzeinstellung", "Elek.Sitze"},
      {"Elektr. Wegfahrsperre", "Wegfahrsperre"},
      {"ESP", "ESP"},
      {"Freisprecheinrichtung", "HandsFree"},
      {"Head-Up Display", "isHeadUpDisplay"},
      {"Isofix (Kindersitzbefestigung)", "Isofix"},
      {"Kurvenlicht", "BendingLights"},
      {"Lichtsensor", "LightSensor"},
      {"MP3-Schnittstelle", "MP3"},
      {"Multifunktionslenkrad", "MultifunctionWheel"},
      {"Navigationssystem", "Navigationssystem"},
      {"Nebelscheinwerfer", "Nebelscheinwerfer"},
      {"Panorama-Dach", "PanoramicGlassRoof"},
      {"Partikelfilter", "Partikelfilter"},
      {"Regensensor", "Rainsensor"},
      {"Schiebedach", "Schiebedach"},
      {"Servolenkung", "Servolenkung"},
      {"Sitzheizung", "Sitzheizung"},
      {"Sportfahrwerk", "PerformaceHandlingSystem"},
      {"Skisack", "SkiBag"},
      {"Sportpaket", "SportPackage"},
      {"Sportsitze", "Sportsitze"},
      {"Standheizung", "Standheizung"},
      {"Start/Stopp-Automatik", "StartStop"},
      {"Tagfahrlicht", "DaytimeRunningLights"},
      {"Tempomat", "Tempomat"},
      {"Xenonscheinwerfer", "Xenonscheinwerfer"},
      {"Zentralverriegelung", "Zentralverriegelung"},
  };
  const auto d = Open();
  // The equipment boxes are the check boxes right of the left block.
  std::vector<QCheckBox*> shown;
  for (QCheckBox* b : d->findChildren<QCheckBox*>())
    if (b->x() >= DluX(240)) shown.push_back(b);
  std::sort(shown.begin(), shown.end(), [](QCheckBox* a, QCheckBox* b) {
    return a->x() != b->x() ? a->x() < b->x() : a->y() < b->y();
  });
  ASSERT_EQ(shown.size(), std::size(boxes));
  std::map<std::string, unsigned char suchparameter::*> flagOf;
  for (const auto& f : suchparameter::FlagFields()) flagOf[f.name] = f.member;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(FromQString(shown[i]->text()), boxes[i].text) << i;
    host = RecordingAgentDialogHost();
    const auto one = Open();
    FindControl<QCheckBox>(one.get(), shown[i]->objectName().toInt())->click();
    one->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    for (const BcaEquipmentFlag& f : BcaEquipmentFlags())
      EXPECT_EQ(Last().*f.flag, std::string(f.element) == boxes[i].flag ? 1 : 0) << boxes[i].text << " " << f.element;
  }
}

// "Diesel" reopens as "Diesel", not as the earlier "Diesel Hybrid"; a text
// no entry equals falls back to the first entry that begins with it.
TEST_F(BcaDialog, AStoredTextSelectsTheEqualEntryFirst) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"Diesel", "Diesel"}, {"diesel hybrid", "Diesel Hybrid"}, {"Dies", "Diesel Hybrid"},
               {"Elektro", "(beliebig)"}, {"", "(beliebig)"}};
  for (const auto& c : cases) {
    suchparameter stored;
    stored.ID = "BCA0000009";
    stored.Kraftstoff = c.stored;
    const auto d = Open(&stored);
    EXPECT_EQ(Entries(d.get(), 1018), (std::vector<std::string>{"(beliebig)", "Diesel Hybrid", "Diesel", "Benzin"}));
    EXPECT_EQ(Shown(d.get(), 1018), c.shown) << c.stored;
  }
}

// A make changed by the keyboard (no drop-down) refills the models too.
TEST_F(BcaDialog, TheModelsFollowEveryChangeOfTheMake) {
  const auto d = Open();
  EXPECT_EQ(Entries(d.get(), 1005), std::vector<std::string>{"(beliebig)"});
  auto* make = FindControl<QComboBox>(d.get(), 1004);
  make->setFocus();
  make->setCurrentIndex(make->findText(QStringLiteral("Audi")));
  const std::vector<std::string> audi = Entries(d.get(), 1005);
  EXPECT_EQ(audi.front(), "(beliebig)");
  EXPECT_NE(std::find(audi.begin(), audi.end(), "A4 Allroad"), audi.end());
  QTest::keyClick(make, Qt::Key_Down);
  EXPECT_NE(Shown(d.get(), 1004), "Audi");
  EXPECT_NE(Entries(d.get(), 1005), audi);
}

TEST_F(BcaDialog, NameRule) {
  const struct {
    const char* storedName;
    const char* typed;  // nullptr: the name box as opened
    const char* expected;
  } cases[] = {
      {"Audi A4 Avant", nullptr, "BMW (beliebig) Avant"},  // made automatically: follows the new make
      {"Mein Audi", nullptr, "Mein Audi"},                 // typed by the dealer: stays
      {"Mein Audi", "", "BMW (beliebig) Avant"},           // emptied: made anew
      {"Audi A4 Avant", "Neuer Name", "Neuer Name"},
  };
  for (const auto& c : cases) {
    suchparameter stored = StoredAgent();
    stored.Agentname = c.storedName;
    EXPECT_EQ(NameAfterEdit(stored, "BMW", c.typed), c.expected) << c.storedName;
  }
  // A new agent keeps a typed name.
  host = RecordingAgentDialogHost();
  const auto d = Open();
  Put(d.get(), 1121, "Kombis");
  d->OnOK();
  EXPECT_EQ(Last().Agentname, "Kombis");
}

TEST_F(BcaDialog, CancelChangesNothingAndAnEditReplacesTheAgentInPlace) {
  const suchparameter& a =
      CancelThenConfirmEdit("BCA0000001", [](dlg_bcaEdit& d) { Put(&d, 1004, "BMW"); });
  EXPECT_EQ(a.Marke, "BMW");
}

TEST_F(BcaDialog, Screenshot) {
  const suchparameter stored = StoredAgent();
  const auto d = Open(&stored);
  SaveScreenshot(*d, QStringLiteral("dlg_bcaEdit.png"));
}
