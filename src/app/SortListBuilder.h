#pragma once
// The rules of the sort list window "Bestandsverwaltung", without a widget:
// which vehicles of the hit container a list key selects, the search text and
// range filter, the sort by one of the window's keys, which suppressed
// vehicles stay hidden, the counter text, the rows of the selection combo,
// the entries of the range combos and the window's layout table.
//
// The window (dlg_sortlist) owns one SortListBuilder and one current
// SortListFilter; the builder only reads the filter it is pointed at. The
// vehicles are the container's shared records: the lists the builder returns
// hold references to them, never copies.
//
// UI thread only (the hit container belongs to the UI thread).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CarContainerList.h"
#include "core/Suchparameter.h"

// The list keys of the four fixed lists; any other key is an agent id.
inline constexpr const char* kSortListComplete = "sortlistcomplete";
inline constexpr const char* kSortListNew = "sortlistnew";
inline constexpr const char* kSortListNewStock = "sortlistnewstock";
inline constexpr const char* kSortListSuppressed = "sortlistsuppressed";

// The search text and the ten range bounds in force (-1: not set).
struct SortListFilter {
  std::string searchText;  // trimmed; "" = no text filter
  int priceFrom = -1, priceTo = -1;      // whole euros
  int yearFrom = -1, yearTo = -1;        // first registration, four-digit years
  int mileageFrom = -1, mileageTo = -1;  // kilometres
  int powerFrom = -1, powerTo = -1;      // kW
  int daysFrom = -1, daysTo = -1;        // days in stock

  // True when the texts differ (exactly) or any bound differs.
  bool Differs(const SortListFilter& other) const;
  // No text and no bound: every vehicle passes.
  bool IsEmpty() const { return !Differs(SortListFilter{}); }
};

// Which suppressed vehicles the lists show although they are suppressed, and
// how rows are coloured (the dealer's settings).
struct SortListSettings {
  bool showSuppressedZip = true;         // ShowSuppressedZipFilterInSortlist
  bool showSuppressedSpareParts = true;  // ShowSuppressedSparePartsInSortlist
  bool showSuppressedDuplicates = true;  // ShowSuppressedDuplicatesInSortlist
  bool markLoaded = true;                // "Geladene Fahrzeuge farbig markieren"
  COLORREF loadedColor = 0x6E6E6E;
  bool markSuppressed = true;            // "Unterdrücke Fahrzeuge farbig markieren"
  COLORREF suppressedColor = 0xD670DA;

  // The values of theConfig.
  static SortListSettings FromConfig();
};

// What ShowList gives the window: the rows in order and the counter.
struct SortListShown {
  CarContainerArray vehicles;  // the rows, top first
  // RowRefillStateOf of each row, taken while the suppression filter reads
  // the records; empty when no filter pass ran ("sortlistsuppressed").
  std::vector<std::uint8_t> rowStates;
  int hidden = 0;              // suppressed vehicles left out
  std::string counterText;     // "Angezeigte Fahrzeuge: n[    Unterdrückte Fahrzeuge: m]"
};

class SortListBuilder {
 public:
  SortListBuilder() = default;

  // One of the window's sort keys ("Preis", "Kilometerstand", ...); any other
  // key leaves the order as built.
  void SetSortKey(std::string key) { sortKey_ = std::move(key); }
  const std::string& SortKey() const { return sortKey_; }
  void SetAscending(bool ascending) { ascending_ = ascending; }
  bool Ascending() const { return ascending_; }
  // The filter in use (the window owns it; null: no filter).
  void SetFilter(const SortListFilter* filter) { filter_ = filter; }
  void SetSettings(const SortListSettings& settings) { settings_ = settings; }
  const SortListSettings& Settings() const { return settings_; }

  // Whether `part` occurs in `text` (both as given).
  static bool ContainsText(const std::string& text, const std::string& part);
  // The search text (lower-cased, trimmed) in any of the vehicle's shown
  // fields, and every set range holds.
  static bool MatchesFilter(const SortListFilter& filter, const CarContainer& vehicle);
  // A suppressed vehicle whose kind the settings do not show.
  bool IsHiddenSuppressed(const CarContainer& vehicle) const;

  // The vehicles of `hits` that the list keys select and the filter passes,
  // sorted. The first key decides the kind: the four fixed lists, else the
  // agents whose ids are the keys (key by key, each in container order).
  CarContainerArray BuildList(const std::vector<std::string>& keys, const CarContainerArray& hits) const;
  // BuildList without the suppressed vehicles the settings hide (unless the
  // first key is "sortlistsuppressed"), and the counter text.
  SortListShown ShowList(const std::vector<std::string>& keys, const CarContainerArray& hits) const;
  void SortVehicles(CarContainerArray& vehicles) const;

  // The duplicates alone (suppression 3); no list key selects it.
  CarContainerArray BuildDuplicateList(const CarContainerArray& hits) const;

 private:
  std::string sortKey_ = "Preis";
  bool ascending_ = true;
  const SortListFilter* filter_ = nullptr;
  SortListSettings settings_;
};

// The text colour of a vehicle's single-line row: the loaded colour for
// loaded vehicles, the suppressed colour for suppressed ones (each when the
// settings mark them), else black.
COLORREF SortListRowTextColour(const CarContainer& vehicle, const SortListSettings& settings);
// The text of a single-line cell by its column caption ("Datum - Uhrzeit",
// "Fahrzeugname", "Preis", "EZ", ..., "Quelle"); "" for an unknown caption.
std::string SortListCellText(const CarContainer& vehicle, const std::string& caption);
// The sort key of a single-line column caption ("km" -> "Kilometerstand");
// "Datum - Uhrzeit" for any caption without one.
std::string SortKeyOfCaption(const std::string& caption);
// After a click on a column or a choice of the sort combo: a new key sorts
// ascending, the same key again turns the direction.
void ChooseSortKey(SortListBuilder& builder, const std::string& key);

// ---- The selection combo ----
struct SortListSelectionRow {
  std::string name;
  std::string market;
  std::string key;    // the hidden list-key column
  std::string count;  // "Anzahl: ..." or empty
};
// The four fixed rows, then every listed agent that is active or has hits.
std::vector<SortListSelectionRow> SortListSelectionRows(const AgentArray& agents, int hitTotal,
                                                        int suppressedTotal, const HitCountOptions& options);
// The row to select: 1 without a list key, else the row whose key is the
// first list key; -1 when none is.
int SortListSelectionIndex(const std::vector<SortListSelectionRow>& rows, const std::vector<std::string>& keys);

// ---- The sort combo and the range combos ----
// The 16 entries of the sort combo, in order.
const std::vector<std::string>& SortComboEntries();
enum class SortListRange { Price, Registration, Mileage, Power, Days };
inline constexpr const char* kAnyValue = "(beliebig)";
// The entries of a range combo, "(beliebig)" first; registration years run
// from `currentYear` down to 1960.
std::vector<std::string> SortListRangeEntries(SortListRange range, int currentYear);
// -1 for "(beliebig)" or an empty text, else the trimmed text without "." as
// a whole number.
int GetComboNumber(const std::string& text);
// The power combos' "110 kW (150 PS)": the number before the first blank.
int GetPowerComboValue(const std::string& text);
// The texts of the ten range combos in the order price from/to, year
// from/to, mileage from/to, power from/to, days from/to.
using SortListRangeTexts = std::array<std::string, 10>;
// A new filter from the controls: the trimmed search text and, only with the
// extended filter shown, the ten bounds.
SortListFilter ReadSortListFilter(const std::string& searchText, const SortListRangeTexts& ranges, bool extended);

// ---- Layout ----
// Control ids of the window.
enum SortListControl : int {
  kSortOk = 1,
  kSortSelectionCombo = 1086,
  kSortSingleList = 1087,
  kSortCounter = 1088,
  kSortMultiList = 1090,
  kSortSortCombo = 1092,
  kSortRefresh = 1116,
  kSortSearchEdit = 1218,
  kSortDisplayMode = 1734,
  kSortAgentsLabel = 1740,
  kSortSortLabel = 1741,
  kSortFilterLabel = 1742,
  kSortDirection = 1743,
  kSortResetFilters = 1744,
  kSortSeparator = 1774,
};
// The range combos in the order of SortListRangeTexts.
inline constexpr std::array<int, 10> kSortRangeCombos = {1457, 1763, 1461, 1775, 1459, 1767, 1458, 1764, 1460, 1770};
// The label of a range combo has the combo's id + this.
inline constexpr int kSortRangeLabelOffset = 10000;
// The labels of the range combos, in the same order.
const std::array<const char*, 10>& SortListRangeLabels();

struct SortListPlace {
  int id;
  int x, y, width, height;
};
// Every control's place for a client area of right edge `right` and bottom
// edge `bottom`; the range groups and the separator only with `extended`.
std::vector<SortListPlace> SortListLayout(int right, int bottom, bool extended);
