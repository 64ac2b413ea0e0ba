// The TruckScout24 search mask on bare widgets, without a dialog: the lists
// it fills, a new agent's defaults, the restore by prefix, the seller flags,
// the radius rule and what empty slots read as.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingAgentDialogHost.h"
#include "core/Suchparameter.h"
#include "dialogs/common/FieldBinding.h"
#include "dialogs/truckscout/TruckscoutAnhaengerSuchmaske.h"
#include "platform/TextCodec.h"

namespace {

// A trailer mask with every slot it can have bound to a widget of its own.
struct BoundMask {
  // The host has to be declared before the mask: members are built in declaration order and the
  // mask takes a reference to the host in its constructor.
  RecordingAgentDialogHost host;
  TruckscoutAnhaengerSuchmaske mask{host};
  std::vector<std::unique_ptr<QWidget>> widgets;

  // Creates a widget, keeps ownership in the vector and hands back a raw pointer for the slot. The
  // pointer stays good while the vector grows, because only the owning pointers move, not the
  // widgets. The cast is sound since the last element was just made as a W.
  template <class W>
  W* Make() {
    widgets.push_back(std::make_unique<W>());
    return static_cast<W*>(widgets.back().get());
  }
  BoundMask() {
    // The loops run over addresses of the mask's pointer members, so each assignment binds a slot
    // in the mask itself and not in a copy.
    for (QComboBox** slot : {&mask.preisVon, &mask.preisBis, &mask.ezVon, &mask.ezBis, &mask.alterDerAnzeige,
                             &mask.land, &mask.umkreis, &mask.farbe, &mask.anbieter, &mask.marke,
                             &mask.fahrzeugart, &mask.gewichtVon, &mask.gewichtBis, &mask.achsen})
      *slot = Make<QComboBox>();
    for (QCheckBox** slot : {&mask.unfall, &mask.sendEmail, &mask.showBallon, &mask.playSound, &mask.ladebordwand,
                             &mask.kran, &mask.anhaengerkupplung, &mask.abs})
      *slot = Make<QCheckBox>();
    for (QLineEdit** slot : {&mask.plz, &mask.model, &mask.agentName}) *slot = Make<QLineEdit>();
    // The make and vehicle lists are set before the combos are filled from them, and the defaults
    // come last because a default such as "Deutschland" can only be selected once its row exists.
    mask.makes = {"(beliebig)", "Humbaur", "Krone"};
    mask.vehicleTypes = {"(beliebig)", "Kipper", "PKW-Anhänger"};
    mask.boerse = "AutoScout24 (Anhänger)";
    mask.FillCombos();
    mask.SetDefaults();
  }
};

std::string Shown(const QComboBox* c) { return FromQString(c->currentText()); }

TEST(TruckscoutSuchmaske, DefaultsOfANewTrailerAgent) {
  BoundMask m;
  auto& k = m.mask;
  EXPECT_EQ(Shown(k.umkreis), "(beliebig)");
  EXPECT_EQ(Shown(k.alterDerAnzeige), "1 Tag");
  EXPECT_EQ(Shown(k.land), "Deutschland");
  for (const QComboBox* c : {k.preisVon, k.preisBis, k.ezVon, k.ezBis, k.farbe, k.anbieter, k.marke, k.fahrzeugart,
                             k.gewichtVon, k.gewichtBis, k.achsen})
    EXPECT_EQ(Shown(c), "(beliebig)");
  EXPECT_TRUE(k.showBallon->isChecked());
  EXPECT_TRUE(k.playSound->isChecked());
  EXPECT_FALSE(k.unfall->isChecked());
  EXPECT_FALSE(k.sendEmail->isChecked());
  // The lists as filled: sizes and ends that a changed row would move.
  EXPECT_EQ(k.preisVon->count(), 15);
  // Index 14 is the last of the 15 rows, so the count and this text together pin the end of the
  // price list.
  EXPECT_EQ(FromQString(k.preisVon->itemText(14)), "100.000");
  EXPECT_EQ(k.land->count(), 48);
  EXPECT_EQ(FromQString(k.land->itemText(0)), "(ganz Europa)");
  EXPECT_EQ(k.farbe->count(), 21);
  EXPECT_EQ(FromQString(k.farbe->itemText(20)), "Sonstige");
  EXPECT_EQ(k.gewichtVon->count(), 10);
  // The weight lists hold a real "0" besides "(beliebig)", so a limit of zero and no limit are
  // different choices.
  EXPECT_EQ(FromQString(k.gewichtBis->itemText(1)), "0");
  EXPECT_EQ(FromQString(k.gewichtBis->itemText(9)), "39.000");
  EXPECT_EQ(k.achsen->count(), 4);
  EXPECT_EQ(k.umkreis->count(), 7);
  EXPECT_EQ(k.alterDerAnzeige->count(), 9);
  EXPECT_EQ(k.anbieter->count(), 3);
}

TEST(TruckscoutSuchmaske, YearListEndsWithTheOlderYearsAfter1990) {
  BoundMask m;
  const auto& y = m.mask.years;
  // Guards the reads below: y[0], y[1] and the iterator five before the end need at least this
  // many entries.
  ASSERT_GE(y.size(), 6u);
  EXPECT_EQ(y[0], "(beliebig)");
  EXPECT_EQ(y[1], std::to_string(m.host.CurrentYear()));
  const std::vector<std::string> tail(y.end() - 5, y.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"1990", "1985", "1980", "1970", "1940"}));
  // The final 5 stands for "(beliebig)" and the four years older than 1990. With a host year of
  // 2026 that makes 2026 - 1990 + 1 = 37 single years plus 5, so 42 entries.
  EXPECT_EQ(y.size(), static_cast<size_t>(m.host.CurrentYear() - 1990 + 1 + 5));
}

TEST(TruckscoutSuchmaske, StoredTextsSelectTheFirstEntryBeginningWithThem) {
  struct Case {
    const char* field;
    const char* stored;
    const char* shown;
  };
  // List order decides between several matches: "10" gives "10.000" as a price although "100.000"
  // begins with it too, and "10 km" as a radius although "100 km" does. Case is ignored, umlauts
  // included, so "österreich" finds "Österreich".
  const Case cases[] = {
      {"Preisvon", "1.000", "1.000"},   {"Preisbis", "10", "10.000"},     {"Farbe", "Grau", "Grau"},
      {"Achsen", "3 Achsen", "3 Achsen"}, {"PLZUmkreis", "10", "10 km"},  {"PLZUmkreis", "20", "20 km"},
      {"PLZUmkreis", "100", "100 km"},  {"PLZUmkreis", "alle", "alle"},   {"Land", "österreich", "Österreich"},
      {"EZvon", "1985", "1985"},        {"GesammtGewichtbis", "0", "0"},  {"Fahrzeugart", "PKW", "PKW-Anhänger"},
  };
  for (const Case& c : cases) {
    BoundMask m;
    suchparameter agent;
    // The lookup turns the field's name into a pointer to a string member. The same pointer writes
    // the stored text into one record and reads the result from another, so one loop body serves
    // all the fields.
    const AgentFieldRef f = FindAgentField(c.field);
    // A name without a text member must stop the test here, as the next line would go through a
    // null member pointer.
    ASSERT_TRUE(f.text) << c.field;
    agent.*f.text = c.stored;
    m.mask.LoadAgent(agent);
    // A fresh record, so what is read from it can only have come through the widgets.
    suchparameter back;
    m.mask.SaveAgent(back);
    const std::string stored = back.*f.text;
    // What is shown goes back in "km"-less form.
    std::string expected = c.shown;
    if (const auto at = expected.find(" km"); at != std::string::npos) expected.erase(at);
    EXPECT_EQ(stored, expected) << c.field << " " << c.stored;
  }
}

TEST(TruckscoutSuchmaske, AStoredTextNoEntryBeginsWithLeavesNoChoiceAndReadsAsAny) {
  BoundMask m;
  suchparameter agent;
  // The price list has no row beginning with "3.000", so the load clears the selection instead of
  // keeping the default.
  agent.Preisvon = "3.000";
  m.mask.LoadAgent(agent);
  EXPECT_EQ(m.mask.preisVon->currentIndex(), -1);
  suchparameter back;
  m.mask.SaveAgent(back);
  // A bound combo without a selection is saved as "(beliebig)". The unknown "3.000" is therefore
  // lost after one load and save, whereas a slot with no combo at all saves an empty text.
  EXPECT_EQ(back.Preisvon, "(beliebig)");
}

TEST(TruckscoutSuchmaske, SellerFlagsBothWays) {
  struct Case {
    unsigned char dealers, privates;
    const char* shown;
  };
  // When both flags are set the dealers win: {1, 1} shows "Gewerblicher Anbieter", the same as {1,
  // 0}.
  const Case loads[] = {{1, 0, "Gewerblicher Anbieter"}, {0, 1, "Privater Anbieter"}, {1, 1, "Gewerblicher Anbieter"},
                        {0, 0, "(beliebig)"}};
  for (const Case& c : loads) {
    BoundMask m;
    suchparameter agent;
    agent.NurHaendler = c.dealers;
    agent.NurPrivat = c.privates;
    m.mask.LoadAgent(agent);
    EXPECT_EQ(Shown(m.mask.anbieter), c.shown) << int(c.dealers) << int(c.privates);
  }
  struct Save {
    const char* shown;
    unsigned char before;  // both flags of the record before
    unsigned char dealers, privates;
  };
  // A named seller type overwrites both flags, so exactly one is set afterwards. "(beliebig)"
  // writes neither: a record with 1/1 keeps 1/1 and one with 0/0 keeps 0/0, which is why both
  // starting values are tried.
  const Save saves[] = {{"Gewerblicher Anbieter", 0, 1, 0}, {"Privater Anbieter", 1, 0, 1},
                        {"(beliebig)", 1, 1, 1}, {"(beliebig)", 0, 0, 0}};
  for (const Save& s : saves) {
    BoundMask m;
    m.mask.anbieter->setCurrentText(ToQString(s.shown));
    suchparameter record;
    record.NurHaendler = record.NurPrivat = s.before;
    m.mask.SaveAgent(record);
    EXPECT_EQ(record.NurHaendler, s.dealers) << s.shown;
    EXPECT_EQ(record.NurPrivat, s.privates) << s.shown;
  }
}

TEST(TruckscoutSuchmaske, SaveRemovesEveryKmAndWritesTheMarketKey) {
  const char* const radii[][2] = {{"10 km", "10"}, {"200 km", "200"}, {"alle", "alle"}, {"(beliebig)", "(beliebig)"}};
  for (const auto& r : radii) {
    BoundMask m;
    m.mask.umkreis->setCurrentText(ToQString(r[0]));
    suchparameter record;
    m.mask.SaveAgent(record);
    EXPECT_EQ(record.PLZUmkreis, r[1]);
    EXPECT_EQ(record.Boerse, "AutoScout24 (Anhänger)");
  }
  // Any combo, not just the radius.
  BoundMask m;
  m.mask.fahrzeugart->addItem(ToQString("Tieflader 40 km Spezial km"));
  // Adding a row to a filled combo does not select it, so the new last row is chosen explicitly.
  m.mask.fahrzeugart->setCurrentIndex(m.mask.fahrzeugart->count() - 1);
  suchparameter record;
  m.mask.SaveAgent(record);
  // The text is cut at both places, in the middle and at the end, and each cut takes the space
  // before "km" with it, so a single space remains between "40" and "Spezial".
  EXPECT_EQ(record.Fahrzeugart, "Tieflader 40 Spezial");
}

TEST(TruckscoutSuchmaske, RadiusRule) {
  struct Case {
    const char* radius;
    const char* plz;
    const char* country;
    bool valid;
  };
  // For Deutschland, a radius other than "(beliebig)" needs a postcode of exactly five characters:
  // four and six fail, while "abcde" passes because only the length counts. "alle" is a radius
  // like the others here. For Österreich the postcode may stay empty.
  const Case cases[] = {
      {"50 km", "1234", "Deutschland", false}, {"50 km", "12345", "Deutschland", true},
      {"50 km", "abcde", "Deutschland", true}, {"alle", "", "Deutschland", false},
      {"alle", "", "Österreich", true},        {"10 km", "", "Österreich", true},
      {"(beliebig)", "", "Deutschland", true}, {"(beliebig)", "1", "Deutschland", true},
      {"10 km", "123456", "Deutschland", false},
  };
  for (const Case& c : cases) {
    BoundMask m;
    m.mask.umkreis->setCurrentText(ToQString(c.radius));
    m.mask.plz->setText(ToQString(c.plz));
    m.mask.land->setCurrentText(ToQString(c.country));
    EXPECT_EQ(m.mask.IsUmkreisValid(), c.valid) << c.radius << " '" << c.plz << "' " << c.country;
  }
}

TEST(TruckscoutSuchmaske, EmptySlotsAreSkippedAndReadAsNothing) {
  RecordingAgentDialogHost host;
  TruckscoutAnhaengerSuchmaske mask{host};
  mask.boerse = "AutoScout24 (Anhänger)";
  // No widget is bound, so filling, defaults, load and save each have to step over every slot.
  mask.FillCombos();
  mask.SetDefaults();
  suchparameter agent;
  agent.Unfall = 1;
  agent.Preisvon = "1.000";
  mask.LoadAgent(agent);
  suchparameter record;
  // The flags start at 1 so that the zeros expected below prove that the save wrote them, and did
  // not just leave a new record's values.
  record.Unfall = 1;
  record.ABS = 1;
  record.NurHaendler = 1;
  mask.SaveAgent(record);
  EXPECT_EQ(record.Preisvon, "");
  EXPECT_EQ(record.PLZUmkreis, "");
  EXPECT_EQ(record.GesammtGewichtvon, "");
  EXPECT_EQ(record.PLZ, "");
  EXPECT_EQ(record.Unfall, 0);
  EXPECT_EQ(record.ABS, 0);
  EXPECT_EQ(record.DoShowBallon, 0);
  EXPECT_EQ(record.NurHaendler, 1);  // no seller slot: the flags stay
  EXPECT_EQ(record.Boerse, "AutoScout24 (Anhänger)");
  EXPECT_TRUE(mask.IsUmkreisValid());
}

TEST(TruckscoutSuchmaske, LoadShowsBoxesAndTexts) {
  BoundMask m;
  suchparameter agent;
  // The values are chosen against the defaults: balloon and sound start ticked and are loaded as
  // 0, mail and "Unfall" start unticked and are loaded as 1. A load that skipped one of these
  // boxes would show.
  agent.DoSendEmail = 1;
  agent.DoShowBallon = 0;
  agent.DoPlaySound = 0;
  agent.Unfall = 1;
  agent.ABS = 1;
  agent.Kran = 1;
  agent.Ladebordwand = 0;
  agent.Anhaengerkupplung = 1;
  agent.PLZ = "80331";
  agent.Model = "HTK";
  m.mask.LoadAgent(agent);
  suchparameter back;
  m.mask.SaveAgent(back);
  EXPECT_EQ(back.DoSendEmail, 1);
  EXPECT_EQ(back.DoShowBallon, 0);
  EXPECT_EQ(back.DoPlaySound, 0);
  EXPECT_EQ(back.Unfall, 1);
  EXPECT_EQ(back.ABS, 1);
  EXPECT_EQ(back.Kran, 1);
  EXPECT_EQ(back.Ladebordwand, 0);
  EXPECT_EQ(back.Anhaengerkupplung, 1);
  EXPECT_EQ(back.PLZ, "80331");
  EXPECT_EQ(back.Model, "HTK");
}

}  // namespace
