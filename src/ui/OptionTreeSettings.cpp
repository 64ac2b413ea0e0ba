/*
 * Drives the option tree from one static table of rows, each giving an item's place, its default
 * and, for check items, an accessor to its flag in the configuration. BuildOptionTree has to run
 * first, because the other functions address items by number and the model ignores numbers it does
 * not hold. ShowOptionTreeSettings then copies the configuration into the tree and
 * StoreOptionTreeSettings copies it back, while the defaults and the sound rule change the tree
 * alone. Radio items have no flag; separate choice lists map their numbers to setting values.
 */
#include "ui/OptionTreeSettings.h"

namespace {

// The unary plus turns the captureless lambda into the plain function pointer that
// OptionTreeRow::flag holds. It returns a reference, so one accessor serves for reading and
// writing, and expr may reach into a nested member such as ignore.IgnoreMissingDistance.
#define FLAG(expr) +[](ApplicationConfig& c) -> bool& { return c.expr; }

using K = OptionKind;
using D = OptionDefault;

// D::Untouched matters here: it makes ApplyOptionTreeDefaults pass over group rows, whose id 0
// names no item.
OptionTreeRow Group(const std::string& label, const std::string& parent = {}) {
  return OptionTreeRow{K::Group, 0, label, parent, D::Untouched, false, nullptr};
}
// addedChecked is the state right after building and is independent of d: item 4010 is added
// checked, yet the defaults button turns it off.
OptionTreeRow Check(int id, const std::string& label, const std::string& parent, bool& (*flag)(ApplicationConfig&),
                    OptionDefault d, bool addedChecked = false) {
  return OptionTreeRow{K::Check, id, label, parent, d, addedChecked, flag};
}
// The flag stays null because several radio items share one setting; the choice lists below supply
// the values.
OptionTreeRow Radio(int id, const std::string& label, const std::string& parent, OptionDefault d) {
  return OptionTreeRow{K::Radio, id, label, parent, d, false, nullptr};
}

// A group's row must come before the rows that name it as parent, since BuildOptionTree looks the
// label up among the groups added so far and a miss puts the item at the root. Group labels
// therefore serve as keys and must be unique.
std::vector<OptionTreeRow> MakeRows() {
  const std::string mobile = kMobileMarketName;
  // BuildOptionTree repeats several of these labels as literals to close the groups, so a changed
  // text has to be changed there too. The local name ignore is a label; inside FLAG the same word
  // means the member of ApplicationConfig.
  const std::string settings = "Einstellungen", view = "Darstellung",
                    ignore = "Beim Filtern fehlende Werte ignorieren", dbl = "Bei Doppelklick auf Agenten ...",
                    stock = "Bestandsverwaltung", park = "Parkplatz", auctions = "Auktionen",
                    bca = "Fahrzeuge der BCA-Live-Suche erstmalig abrufen ...", pricing = "Einpreisung",
                    tech = "Technische Einstellungen", logs = "Logs";
  // Radio rows of one setting must stay adjacent. A check item placed between 9003 and 9004 would
  // split the run in two, and 9002 and 9005 could then be selected together.
  return {
      Group(settings),
      Check(1001, "Ballon Benachrichtigung", settings, FLAG(ballon), D::Off),
      Check(1013, "Ballon unten links anzeigen", settings, FLAG(ballon_links), D::Off),
      Check(1002, "Akustisches Signal bei Treffer", settings, FLAG(sound), D::On),
      Check(1003, "Akustisches Signal über Lautsprecher", settings, FLAG(soundwav), D::Off),
      Check(1004, "Warnungen und Abfragen", settings, FLAG(warnings), D::On),
      Check(1009, "Datendurchsatz anzeigen", settings, FLAG(show_traffic), D::On),
      Check(1010, "Browser automatisch öffnen", settings, FLAG(BrowserAutomatisch), D::Off),
      Check(1012, "Alle geänderten Fahrzeuge von " + mobile + " anzeigen (Neustart erforderlich)", settings,
            FLAG(showAllChangedVehicleMobile), D::Off),
      Check(4010, "Treffer als CSV speichern", settings, FLAG(WriteCSVFile), D::Off, true),
      Group(view),
      Check(1011, "Große Schrift", view, FLAG(BigLetters), D::Off),
      Check(1016, "Neue Inserate separat zählen", view, FLAG(useDoubleCountingEX), D::On),
      Check(1017, "Neue Agenten automatisch färben", view, FLAG(automaticColorAgents), D::Off),
      Check(1018, "MwSt. mit Preis anzeigen", view, FLAG(ShowMwst), D::On),
      Check(1033, "Mehrzeilige Fahrzeugdarstellung verwenden", view, FLAG(showVehicleDetailList), D::Off),
      Check(1028, "Beide Fahrzeuglisten füllen", view, FLAG(fillBothVehicleLists2), D::Off),
      Check(1027, "Fahrzeugbilder nachladen", view, FLAG(reloadVehicleImages2), D::On),
      Group(ignore),
      Check(9200, "HU-Datum", ignore, FLAG(ignore.IgnoreMissingInspectionDate), D::Untouched),
      Check(9201, "Entfernung", ignore, FLAG(ignore.IgnoreMissingDistance), D::Untouched),
      Check(9202, "Erstzulassung", ignore, FLAG(ignore.IgnoreMissingFirstRegistration), D::Untouched),
      Check(9203, "Zulässiges Gesamtgewicht", ignore, FLAG(ignore.IgnoreMissingLicenseWeight), D::Untouched),
      Group(dbl),
      Radio(3000, "... Agent bearbeiten", dbl, D::Deselected),
      Radio(3001, "... Trefferliste öffnen", dbl, D::Deselected),
      Radio(3002, "... Bestandsverwaltung öffnen", dbl, D::Untouched),
      Group(stock),
      Check(1029, "Erweiterter Filter anzeigen", stock, FLAG(showAdvancedFilterForStockView), D::Off),
      Check(9000, "Fahrzeugbestand speichern", stock, FLAG(loadvehiclesonstartup), D::Off, true),
      Radio(9001, "Fahrzeuge nach 1 Tag löschen", stock, D::Untouched),
      Radio(9002, "Fahrzeuge nach 2 Tagen löschen", stock, D::Selected),
      Radio(9003, "Fahrzeuge nach 3 Tagen löschen", stock, D::Untouched),
      Radio(9004, "Fahrzeuge nach 7 Tagen löschen", stock, D::Untouched),
      Radio(9005, "Fahrzeuge nach 14 Tagen löschen", stock, D::Untouched),
      Radio(9006, "Fahrzeuge nach 30 Tagen löschen", stock, D::Untouched),
      Group(park),
      Check(4005, "Parkplatz speichern", park, FLAG(SaveParkdeck), D::On, true),
      Radio(4006, "Fahrzeuge nach 7 Tagen löschen", park, D::Selected),
      Radio(4007, "Fahrzeuge nach 30 Tagen löschen", park, D::Untouched),
      Radio(4008, "Fahrzeuge nie löschen", park, D::Untouched),
      Group(auctions),
      Check(9105, "BCA-Fahrzeuge laden", auctions, FLAG(filterBcaVehicles), D::On),
      Check(9107, "easyautosale-Fahrzeuge laden", auctions, FLAG(filterEasyautosaleVehicles), D::On),
      Check(9106, "Ballons und Signal auch für Fahrzeuge nach Programmstart", auctions,
            FLAG(showAuctionNotificationsFirstRound), D::Off),
      Group(bca, auctions),
      Radio(9101, "... 24 Stunden vor der Auktion", bca, D::Selected),
      Radio(9102, "... 48 Stunden vor der Auktion", bca, D::Untouched),
      Radio(9103, "... 72 Stunden vor der Auktion", bca, D::Untouched),
      Radio(9104, "... 96 Stunden vor der Auktion", bca, D::Untouched),
      Group(pricing),
      Check(1032, "Eingepreiste Fahrzeuge automatisch parken", pricing, FLAG(movePricedVehiclesToParkdeck), D::On,
            true),
      Check(1034, "In der Fahrzeugliste die Marge anzeigen (Alternativ wird der Preisvorschlag angezeigt)", pricing,
            FLAG(showPricingMargin), D::Off),
      Check(1035, "Ausstattungen bei der Preisfindung berücksichtigen", pricing, FLAG(includeFeaturesForPricing),
            D::Off),
      Group(tech),
      Group(logs, tech),
      Check(1008, "Erweitertes Runlog schreiben", logs, FLAG(DoWriteExtendedRunLog), D::Off),
      Check(1022, "Errorlog schreiben", logs, FLAG(config_writeErrorLog), D::Off),
      Check(1021, "Web Errorlog schreiben", logs, FLAG(config_writeWebErrorLog), D::Off),
      Check(1031, "Soaplog schreiben", logs, FLAG(config_writeSoapLog2), D::Untouched),
      Check(1053, "Agenten bei zu viele Angeboten abbrechen (nur " + mobile + " u. AS24)", tech,
            FLAG(abortIfTooMuchVehicles), D::On),
      Check(1054, "SMTP Meldungen anzeigen", tech, FLAG(mail_ShowSmtpMessage), D::Untouched),
      Check(1055, "Autoscout24 Bestand einlesen", tech, FLAG(ReadAutoscoutInventory), D::Untouched),
      Check(1056, "Neue Fahrzeuge suchen", tech, FLAG(UseReaderInterfaces), D::On),
  };
}

#undef FLAG

// Shows the run's setting: the item whose value matches is selected, the
// others deselected; no match leaves every item of the run deselected.
void ShowNumberRun(OptionTreeModel& tree, const std::vector<OptionRadioChoice>& run, int value) {
  // Clearing first matters when nothing matches: a stored value of 5 days leaves 9001 to 9006
  // deselected, and StoreNumberRun then keeps the 5.
  for (const OptionRadioChoice& c : run) tree.SetCheck(c.id, false);
  for (const OptionRadioChoice& c : run)
    if (c.number == value) tree.SetCheck(c.id, true);
}

// The value of the first selected item; the setting stays when none is selected.
void StoreNumberRun(const OptionTreeModel& tree, const std::vector<OptionRadioChoice>& run, int& value) {
  for (const OptionRadioChoice& c : run) {
    if (tree.IsChecked(c.id)) {
      value = c.number;
      return;
    }
  }
}

}  // namespace

// Built on the first call and kept until the program ends, so references to the table and the row
// pointers from FindOptionRow stay valid.
const std::vector<OptionTreeRow>& OptionTreeRows() {
  static const std::vector<OptionTreeRow> rows = MakeRows();
  return rows;
}

const OptionTreeRow* FindOptionRow(int id) {
  for (const OptionTreeRow& r : OptionTreeRows())
    if (r.kind != OptionKind::Group && r.id == id) return &r;
  return nullptr;
}

// This list is kept apart from the table: a new check item has to be entered here as well, or OK
// will not write its flag.
const std::vector<int>& OptionCheckStoreOrder() {
  static const std::vector<int> order = {1001, 1002, 9201, 9200, 9202, 9203, 1013, 1016, 1017, 1018,
                                         1033, 1027, 1028, 1003, 1004, 9000, 1008, 1009, 1010, 1011,
                                         1012, 1021, 1022, 1029, 1032, 1034, 1035, 1031, 1053, 1054,
                                         1055, 1056, 9105, 9107, 9106, 4005, 4010};
  return order;
}

// This setting is a text, so number is an unused 0; the lists below use number and leave text
// empty.
const std::vector<OptionRadioChoice>& DoubleClickChoices() {
  static const std::vector<OptionRadioChoice> run = {{3000, 0, "edit"}, {3001, 0, "web"}, {3002, 0, "bestand"}};
  return run;
}

// The last digit of the item number is not the number of days: 9004 stands for 7 and 9006 for 30.
const std::vector<OptionRadioChoice>& StoredVehicleDayChoices() {
  static const std::vector<OptionRadioChoice> run = {{9001, 1, ""},  {9002, 2, ""},  {9003, 3, ""},
                                                     {9004, 7, ""},  {9005, 14, ""}, {9006, 30, ""}};
  return run;
}

// The -1 is what gets stored for "Fahrzeuge nie löschen".
const std::vector<OptionRadioChoice>& ParkdeckDayChoices() {
  static const std::vector<OptionRadioChoice> run = {{4006, 7, ""}, {4007, 30, ""}, {4008, -1, ""}};
  return run;
}

const std::vector<OptionRadioChoice>& AuctionHourChoices() {
  static const std::vector<OptionRadioChoice> run = {{9101, 24, ""}, {9102, 48, ""}, {9103, 72, ""}, {9104, 96, ""}};
  return run;
}

// Appends to the model without clearing it. A second call on the same tree would add every row
// again, while lookups by number or label would still find the first copies.
void BuildOptionTree(OptionTreeModel& tree) {
  for (const OptionTreeRow& r : OptionTreeRows()) {
    const int parent = r.parent.empty() ? -1 : tree.FindGroup(r.parent);
    switch (r.kind) {
      case OptionKind::Group:
        tree.AddGroup(r.label, parent, r.label != "Beim Filtern fehlende Werte ignorieren");
        break;
      case OptionKind::Check:
        // This state lasts until ShowOptionTreeSettings or the defaults overwrite it.
        tree.AddCheck(r.id, r.label, parent, r.addedChecked);
        break;
      case OptionKind::Radio:
        // Radio items start deselected, so no run has a selection until settings or defaults are
        // applied.
        tree.AddRadio(r.id, r.label, parent, false);
        break;
    }
  }
  // Only "Einstellungen" stays open at the top; the inner groups stay open
  // inside their closed parents.
  for (const char* closed : {"Darstellung", "Beim Filtern fehlende Werte ignorieren", "Bei Doppelklick auf Agenten ...",
                             "Bestandsverwaltung", "Parkplatz", "Auktionen", "Einpreisung", "Technische Einstellungen"})
    tree.SetExpanded(tree.FindGroup(closed), false);
}

// Sets states directly and does not run ApplySoundRule, so a stored combination of the two sound
// flags appears just as it is.
void ShowOptionTreeSettings(OptionTreeModel& tree, const ApplicationConfig& config) {
  // The accessors hand out references for writing too; here they are only read.
  auto& c = const_cast<ApplicationConfig&>(config);
  // Calls flag without a null test, which relies on each check row of the table having an
  // accessor.
  for (const OptionTreeRow& r : OptionTreeRows())
    if (r.kind == OptionKind::Check) tree.SetCheck(r.id, r.flag(c));

  // As in ShowNumberRun, the run is cleared first so that an unknown text leaves no item selected.
  // The comparison is exact, including upper and lower case.
  for (const OptionRadioChoice& choice : DoubleClickChoices()) tree.SetCheck(choice.id, false);
  for (const OptionRadioChoice& choice : DoubleClickChoices())
    if (config.doppelklick == choice.text) tree.SetCheck(choice.id, true);

  ShowNumberRun(tree, StoredVehicleDayChoices(), config.tage_fahrzeuge_speichern);
  ShowNumberRun(tree, AuctionHourChoices(), config.bcaFetchFirstBeforeAuctionsStartHours);
  // Every parking time but 7 and 30 days shows "Fahrzeuge nie löschen".
  const int park = config.tage_parkplatz_speichern;
  // No clearing loop is needed, since one of the three items is selected in any case and SetCheck
  // deselects the other two. A stored 14 selects 4008, and storing the tree afterwards writes -1
  // in its place.
  tree.SetCheck(park == 7 ? 4006 : park == 30 ? 4007 : 4008, true);
}

// Reads only the tree and expects it to have been filled from the same configuration; a tree that
// was just built would write its initial check states over the flags.
void StoreOptionTreeSettings(const OptionTreeModel& tree, ApplicationConfig& config) {
  for (int id : OptionCheckStoreOrder()) {
    const OptionTreeRow* r = FindOptionRow(id);
    // The Has test protects the setting: IsChecked returns false for an item the tree lacks, which
    // would otherwise switch its flag off.
    if (r && r->flag && tree.Has(id)) r->flag(config) = tree.IsChecked(id);
  }
  // With no item selected the loop ends without an assignment and doppelklick keeps its text.
  for (const OptionRadioChoice& choice : DoubleClickChoices()) {
    if (tree.IsChecked(choice.id)) {
      config.doppelklick = choice.text;
      break;
    }
  }
  StoreNumberRun(tree, AuctionHourChoices(), config.bcaFetchFirstBeforeAuctionsStartHours);
  StoreNumberRun(tree, StoredVehicleDayChoices(), config.tage_fahrzeuge_speichern);
  StoreNumberRun(tree, ParkdeckDayChoices(), config.tage_parkplatz_speichern);
}

// Changes the tree only; the configuration follows when StoreOptionTreeSettings runs.
void ApplyOptionTreeDefaults(OptionTreeModel& tree) {
  for (const OptionTreeRow& r : OptionTreeRows()) {
    switch (r.byDefault) {
      case OptionDefault::Untouched:
        // An untouched radio item can still change through its neighbours: selecting 9002
        // deselects 9001 and 9003 to 9006. Item 3002 has no selected neighbour in the table and
        // keeps its state.
        break;
      case OptionDefault::Off:
      case OptionDefault::Deselected:
        tree.SetCheck(r.id, false);
        break;
      case OptionDefault::On:
      case OptionDefault::Selected:
        tree.SetCheck(r.id, true);
        break;
    }
  }
}

// Call it after the model holds the new state. It may take back the very change it is told about:
// checking 1003 while 1002 is off leaves 1003 unchecked, so the caller must read the tree again
// and not rely on newState. Checking 1002 does not bring 1003 back.
void ApplySoundRule(OptionTreeModel& tree, int id, bool newState) {
  if (id == kOptionSound && !newState) tree.SetCheck(kOptionSpeakerSound, false);
  if (id == kOptionSpeakerSound && newState && !tree.IsChecked(kOptionSound)) tree.SetCheck(kOptionSpeakerSound, false);
}
