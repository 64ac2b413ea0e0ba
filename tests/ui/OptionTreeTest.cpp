// The option tree's rules and its item -> setting table, without widgets.
#include <gtest/gtest.h>

#include <set>

#include "config/ApplicationConfig.h"
#include "ui/OptionTreeModel.h"
#include "ui/OptionTreeSettings.h"

namespace {

OptionTreeModel BuiltTree() {
  OptionTreeModel tree;
  BuildOptionTree(tree);
  return tree;
}

std::vector<int> Selected(const OptionTreeModel& tree, std::initializer_list<int> ids) {
  std::vector<int> on;
  for (int id : ids)
    if (tree.IsChecked(id)) on.push_back(id);
  return on;
}

// Every check flag off, so that one flag on stands out.
void AllFlagsOff(ApplicationConfig& c) {
  for (const OptionTreeRow& r : OptionTreeRows())
    if (r.kind == OptionKind::Check) r.flag(c) = false;
}

}  // namespace

TEST(OptionTree, GroupsItemsAndExpansionAsTheDealerFirstSeesThem) {
  const OptionTreeModel tree = BuiltTree();
  std::vector<std::string> topGroups;
  std::vector<std::string> expandedTop;
  for (const OptionNode& n : tree.Nodes()) {
    if (n.kind == OptionKind::Group && n.parent < 0) {
      topGroups.push_back(n.label);
      if (n.expanded) expandedTop.push_back(n.label);
    }
  }
  EXPECT_EQ(topGroups, (std::vector<std::string>{"Einstellungen", "Darstellung", "Beim Filtern fehlende Werte ignorieren",
                                                 "Bei Doppelklick auf Agenten ...", "Bestandsverwaltung", "Parkplatz",
                                                 "Auktionen", "Einpreisung", "Technische Einstellungen"}));
  EXPECT_EQ(expandedTop, std::vector<std::string>{"Einstellungen"});
  // The inner groups stay open inside their closed parents.
  const OptionNode& bca = tree.Nodes()[tree.FindGroup("Fahrzeuge der BCA-Live-Suche erstmalig abrufen ...")];
  EXPECT_TRUE(bca.expanded);
  EXPECT_EQ(tree.Nodes()[bca.parent].label, "Auktionen");
  const OptionNode& logs = tree.Nodes()[tree.FindGroup("Logs")];
  EXPECT_TRUE(logs.expanded);
  EXPECT_EQ(tree.Nodes()[logs.parent].label, "Technische Einstellungen");

  // Items sit in their groups; 1053-1056 in "Technische Einstellungen", not in "Logs".
  auto groupOf = [&](int id) { return tree.Nodes()[tree.Nodes()[tree.NodeOf(id)].parent].label; };
  EXPECT_EQ(groupOf(1031), "Logs");
  EXPECT_EQ(groupOf(1053), "Technische Einstellungen");
  EXPECT_EQ(groupOf(1056), "Technische Einstellungen");
  EXPECT_EQ(groupOf(9101), "Fahrzeuge der BCA-Live-Suche erstmalig abrufen ...");
  EXPECT_EQ(groupOf(9200), "Beim Filtern fehlende Werte ignorieren");

  // Added checked: 4010, 9000, 4005 and 1032; every radio item deselected.
  std::set<int> checked;
  for (const OptionNode& n : tree.Nodes())
    if (n.kind != OptionKind::Group && n.state) checked.insert(n.id);
  EXPECT_EQ(checked, (std::set<int>{4010, 9000, 4005, 1032}));

  EXPECT_EQ(tree.Nodes()[tree.NodeOf(1003)].label, "Akustisches Signal \xfc" "ber Lautsprecher");
  EXPECT_EQ(tree.Nodes()[tree.NodeOf(1012)].label,
            "Alle ge\xe4nderten Fahrzeuge von Mobile anzeigen (Neustart erforderlich)");
}

TEST(OptionTree, EveryCheckItemShowsAndStoresExactlyItsFlag) {
  for (const OptionTreeRow& row : OptionTreeRows()) {
    if (row.kind != OptionKind::Check) continue;
    SCOPED_TRACE(row.id);
    ApplicationConfig c;
    AllFlagsOff(c);
    row.flag(c) = true;
    OptionTreeModel tree = BuiltTree();
    ShowOptionTreeSettings(tree, c);
    for (const OptionTreeRow& other : OptionTreeRows())
      if (other.kind == OptionKind::Check) {
        EXPECT_EQ(tree.IsChecked(other.id), other.id == row.id) << other.id;
      }

    // Unchecking it in the tree turns exactly this flag off.
    tree.SetCheck(row.id, false);
    StoreOptionTreeSettings(tree, c);
    EXPECT_FALSE(row.flag(c));
    tree.SetCheck(row.id, true);
    StoreOptionTreeSettings(tree, c);
    EXPECT_TRUE(row.flag(c));
    for (const OptionTreeRow& other : OptionTreeRows())
      if (other.kind == OptionKind::Check && other.id != row.id) {
        EXPECT_FALSE(other.flag(c)) << other.id;
      }
  }
}

TEST(OptionTree, SomeItemsStandForTheirNamedSettings) {
  ApplicationConfig c;
  AllFlagsOff(c);
  c.ignore.IgnoreMissingLicenseWeight = true;
  c.config_writeSoapLog2 = true;
  c.UseReaderInterfaces = true;
  OptionTreeModel tree = BuiltTree();
  ShowOptionTreeSettings(tree, c);
  EXPECT_TRUE(tree.IsChecked(9203));
  EXPECT_TRUE(tree.IsChecked(1031));
  EXPECT_TRUE(tree.IsChecked(1056));
  EXPECT_FALSE(tree.IsChecked(9200));
}

TEST(OptionTree, RadioRunsAreTheAdjacentRadioSiblings) {
  OptionTreeModel tree = BuiltTree();
  EXPECT_EQ(tree.RadioRun(9003), (std::vector<int>{9001, 9002, 9003, 9004, 9005, 9006}));
  EXPECT_EQ(tree.RadioRun(4008), (std::vector<int>{4006, 4007, 4008}));
  EXPECT_EQ(tree.RadioRun(3001), (std::vector<int>{3000, 3001, 3002}));
  EXPECT_EQ(tree.RadioRun(9104), (std::vector<int>{9101, 9102, 9103, 9104}));
  EXPECT_EQ(tree.RadioRun(9000), std::vector<int>{9000});  // a check item stands alone
  EXPECT_TRUE(tree.RadioRun(4711).empty());

  tree.SetCheck(9002, true);
  tree.SetCheck(9005, true);
  EXPECT_EQ(Selected(tree, {9001, 9002, 9003, 9004, 9005, 9006}), std::vector<int>{9005});
  EXPECT_TRUE(tree.IsChecked(9000));  // the check item beside the run is not touched
  // A click on a selected radio item keeps it; a click on a check item toggles it.
  EXPECT_TRUE(tree.Click(9005));
  EXPECT_FALSE(tree.Click(9000));
  // A number the tree does not hold does nothing.
  tree.SetCheck(4711, true);
  EXPECT_FALSE(tree.IsChecked(4711));
}

TEST(OptionTree, RadioRunsShowTheirSetting) {
  struct Case {
    const char* doppelklick;
    int storedDays, parkDays, auctionHours;
    std::vector<int> selected;
  };
  const Case cases[] = {
      {"edit", 1, 7, 24, {3000, 9001, 4006, 9101}},
      {"web", 14, 30, 96, {3001, 9005, 4007, 9104}},
      {"bestand", 30, -1, 48, {3002, 9006, 4008, 9102}},
      // Values no item stands for: nothing selected, except the parking run,
      // where every other value means "Fahrzeuge nie löschen".
      {"foo", 5, 14, 12, {4008}},
      {"", 0, 0, 0, {4008}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.doppelklick);
    ApplicationConfig c;
    c.doppelklick = k.doppelklick;
    c.tage_fahrzeuge_speichern = k.storedDays;
    c.tage_parkplatz_speichern = k.parkDays;
    c.bcaFetchFirstBeforeAuctionsStartHours = k.auctionHours;
    OptionTreeModel tree = BuiltTree();
    tree.SetCheck(9103, true);  // an earlier state is replaced
    ShowOptionTreeSettings(tree, c);
    EXPECT_EQ(Selected(tree, {3000, 3001, 3002, 9001, 9002, 9003, 9004, 9005, 9006, 4006, 4007, 4008, 9101, 9102,
                              9103, 9104}),
              k.selected);
  }
}

TEST(OptionTree, ARunWithoutSelectionKeepsItsSetting) {
  ApplicationConfig c;
  c.doppelklick = "foo";
  c.tage_fahrzeuge_speichern = 5;
  c.tage_parkplatz_speichern = 14;
  c.bcaFetchFirstBeforeAuctionsStartHours = 12;
  OptionTreeModel tree = BuiltTree();
  ShowOptionTreeSettings(tree, c);
  StoreOptionTreeSettings(tree, c);
  EXPECT_EQ(c.doppelklick, "foo");
  EXPECT_EQ(c.tage_fahrzeuge_speichern, 5);
  EXPECT_EQ(c.bcaFetchFirstBeforeAuctionsStartHours, 12);
  EXPECT_EQ(c.tage_parkplatz_speichern, -1);  // shown as "nie löschen", stored as such

  // A choice of the dealer is stored.
  tree.SetCheck(3001, true);
  tree.SetCheck(9004, true);
  tree.SetCheck(4007, true);
  tree.SetCheck(9103, true);
  StoreOptionTreeSettings(tree, c);
  EXPECT_EQ(c.doppelklick, "web");
  EXPECT_EQ(c.tage_fahrzeuge_speichern, 7);
  EXPECT_EQ(c.tage_parkplatz_speichern, 30);
  EXPECT_EQ(c.bcaFetchFirstBeforeAuctionsStartHours, 72);
}

TEST(OptionTree, DefaultsSetTheirItemsAndLeaveTheRest) {
  ApplicationConfig c;
  for (const OptionTreeRow& r : OptionTreeRows())
    if (r.kind == OptionKind::Check) r.flag(c) = r.id % 2 == 0;  // a mixed state
  c.doppelklick = "edit";
  c.tage_fahrzeuge_speichern = 30;
  c.tage_parkplatz_speichern = -1;
  c.bcaFetchFirstBeforeAuctionsStartHours = 96;
  OptionTreeModel tree = BuiltTree();
  ShowOptionTreeSettings(tree, c);
  ApplyOptionTreeDefaults(tree);

  for (const OptionTreeRow& r : OptionTreeRows()) {
    if (r.kind != OptionKind::Check) continue;
    SCOPED_TRACE(r.id);
    switch (r.byDefault) {
      case OptionDefault::On: EXPECT_TRUE(tree.IsChecked(r.id)); break;
      case OptionDefault::Off: EXPECT_FALSE(tree.IsChecked(r.id)); break;
      default: EXPECT_EQ(tree.IsChecked(r.id), r.id % 2 == 0); break;
    }
  }
  for (int untouched : {9200, 9201, 9202, 9203, 1031, 1054, 1055})
    EXPECT_EQ(FindOptionRow(untouched)->byDefault, OptionDefault::Untouched) << untouched;
  EXPECT_TRUE(tree.IsChecked(1002));
  EXPECT_FALSE(tree.IsChecked(1001));
  // "... Agent bearbeiten" was selected: afterwards none of the three is.
  EXPECT_TRUE(Selected(tree, {3000, 3001, 3002}).empty());
  EXPECT_EQ(Selected(tree, {9001, 9002, 9003, 9004, 9005, 9006}), std::vector<int>{9002});
  EXPECT_EQ(Selected(tree, {4006, 4007, 4008}), std::vector<int>{4006});
  EXPECT_EQ(Selected(tree, {9101, 9102, 9103, 9104}), std::vector<int>{9101});
  StoreOptionTreeSettings(tree, c);
  EXPECT_EQ(c.doppelklick, "edit");  // no selection: kept

  // "... Bestandsverwaltung öffnen" keeps its selection.
  c.doppelklick = "bestand";
  ShowOptionTreeSettings(tree, c);
  ApplyOptionTreeDefaults(tree);
  EXPECT_EQ(Selected(tree, {3000, 3001, 3002}), std::vector<int>{3002});
}

TEST(OptionTree, TheSpeakerSoundNeverStaysOnWithoutTheHitSound) {
  OptionTreeModel tree = BuiltTree();
  tree.SetCheck(kOptionSound, true);
  tree.SetCheck(kOptionSpeakerSound, true);
  // Unchecking the hit sound unchecks the speaker.
  tree.Click(kOptionSound);
  ApplySoundRule(tree, kOptionSound, false);
  EXPECT_FALSE(tree.IsChecked(kOptionSpeakerSound));
  // Checking the speaker alone is undone at once.
  const bool state = tree.Click(kOptionSpeakerSound);
  ApplySoundRule(tree, kOptionSpeakerSound, state);
  EXPECT_FALSE(tree.IsChecked(kOptionSpeakerSound));
  // With the hit sound on, the speaker may be checked.
  tree.Click(kOptionSound);
  ApplySoundRule(tree, kOptionSound, true);
  ApplySoundRule(tree, kOptionSpeakerSound, tree.Click(kOptionSpeakerSound));
  EXPECT_TRUE(tree.IsChecked(kOptionSpeakerSound));
}
