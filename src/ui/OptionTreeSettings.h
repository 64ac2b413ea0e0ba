#pragma once
// The switches of the options dialog's tab "Allgemein": which item of the
// option tree shows which setting, how the settings fill the tree, how OK
// writes them back, what "Standardeinstellungen" sets, and the rule that keeps
// the two sound items consistent. Plain data and logic, without widgets.
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "ui/OptionTreeModel.h"

// The name under which the dialogs show the Mobile marketplace.
inline constexpr const char* kMobileMarketName = "Mobile";

// What the defaults button does to an item.
enum class OptionDefault { Untouched, Off, On, Selected, Deselected };

// One row of the tree, in display order.
struct OptionTreeRow {
  OptionKind kind;
  int id;                      // items only
  std::string label;           // Windows-1252
  std::string parent;          // label of the parent group; empty for the root
  OptionDefault byDefault;     // items only
  bool addedChecked;           // check items that are added checked
  bool& (*flag)(ApplicationConfig&);       // check items: the flag shown (checked = on)
};

// The rows of the tree, groups and items, in display order.
const std::vector<OptionTreeRow>& OptionTreeRows();
// The row of an item; nullptr for a number the table does not hold.
const OptionTreeRow* FindOptionRow(int id);
// Every check item, in the order in which OK stores them.
const std::vector<int>& OptionCheckStoreOrder();

// The radio runs and the values their items stand for.
struct OptionRadioChoice {
  int id;
  int number;        // for the number settings
  const char* text;  // for doppelklick
};
const std::vector<OptionRadioChoice>& DoubleClickChoices();       // 3000-3002: "edit", "web", "bestand"
const std::vector<OptionRadioChoice>& StoredVehicleDayChoices();  // 9001-9006: 1, 2, 3, 7, 14, 30
const std::vector<OptionRadioChoice>& ParkdeckDayChoices();       // 4006-4008: 7, 30, -1
const std::vector<OptionRadioChoice>& AuctionHourChoices();       // 9101-9104: 24, 48, 72, 96

// Builds the groups and items of the table into an empty model, with their
// initial states and expansion (only "Einstellungen" open at the top).
void BuildOptionTree(OptionTreeModel& tree);
// Puts the settings into the tree. A stored value that matches no item of a
// radio run leaves that run without a selection ("Fahrzeuge nie löschen"
// stands for every parking time but 7 and 30).
void ShowOptionTreeSettings(OptionTreeModel& tree, const ApplicationConfig& config);
// Writes the tree back: every check item into its flag; each radio run's
// setting from its first selected item, unchanged when none is selected.
void StoreOptionTreeSettings(const OptionTreeModel& tree, ApplicationConfig& config);
// The states of the defaults button.
void ApplyOptionTreeDefaults(OptionTreeModel& tree);
// After the dealer changed an item: unchecking "Akustisches Signal bei
// Treffer" unchecks the speaker item; the speaker item cannot be checked
// while the hit sound is off.
void ApplySoundRule(OptionTreeModel& tree, int id, bool newState);

// Item numbers the dialog and the main window need by name.
inline constexpr int kOptionBalloon = 1001;
inline constexpr int kOptionSound = 1002;
inline constexpr int kOptionSpeakerSound = 1003;
