#pragma once
// AuctionVehicleList: what the auctions window shows, without widgets - the
// twelve columns of its vehicle list (headers, alignment, width keys, cell
// texts), the sort keys of a row and the comparison of two rows per column,
// the search rule, the rows of the auction combo box and the status texts.
//
// The auctions window (auctions/dialogs/AuctionsDialog) fills its model from
// these; the tests check the tables here. Pure functions; any thread.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "auctions/BCAAuction.h"
#include "config/ViewConfig.h"
#include "core/CarContainerList.h"

namespace auction_view {

// ---- the vehicle list ----
struct Column {
  const char* header;
  bool rightAligned;
  int AuctionListViewValues::*widthKey;
  bool sortable;  // false: all rows compare equal
};
inline constexpr int kColumnCount = 12;
std::span<const Column, kColumnCount> Columns();

// The text of a cell: column 0 shows the BCA vehicle id of a "BCA" vehicle only.
std::string CellText(const CarContainer& vehicle, int column);

// A row's keys, read once when the row is made.
struct RowKeys {
  std::string title;            // make, model and model description joined
  long long price = 0;
  std::string body, fuel, gearbox, colour;
  std::int64_t registration = 0;  // year * 100 + month; the lowest value without one
  long long mileage = 0, power = 0;
  long long auctionStart = 0;     // seconds; 0 without one
};
RowKeys KeysOf(const CarContainer& vehicle);
// -1, 0 or 1 for the column (ascending). Columns 0 and 11 and unknown columns
// give 0. Every column is a strict weak ordering: rows without a first
// registration are equal among themselves and come before the others.
int CompareRows(const RowKeys& a, const RowKeys& b, int column);

// ---- the search ----
// The search text as the rule uses it: trimmed, lower case (Windows-1252).
std::string PrepareSearchText(std::string_view typed);
// Both lower-cased and trimmed; true when the search text occurs in the field.
bool ContainsSearchText(std::string_view field, std::string_view search);
// An empty prepared text matches every vehicle; otherwise one of the thirteen
// texts (name, price, first registration, body, mileage, power, colour,
// location, first phone, market, gearbox, fuel, next inspection) must hold it.
bool MatchesSearchText(const CarContainer& vehicle, const std::string& preparedSearch);

// ---- the combo box ----
inline constexpr int kComboColumnCount = 5;
inline constexpr std::array<int, kComboColumnCount> kComboColumnWidths = {0, 480, 140, 140, 120};
inline constexpr const char* kChooseAuction = "Auktion auswählen";
inline constexpr const char* kEasyautosaleKey = "easyautosale";
struct ComboRow {
  std::array<std::string, kComboColumnCount> cells;  // cells[0]: the key
};
// "Auktion auswählen", one row per auction, and the "easyautosale" row when
// `withEasyautosale`; its count column names `easyautosaleCount` listings once
// there is at least one.
std::vector<ComboRow> ComboRows(const BCAAuctionList& auctions, bool withEasyautosale, int easyautosaleCount);

// ---- status texts and the counter ----
inline constexpr const char* kHintText =
    "\nWenn Sie auf die Tabellen Überschriften klicken\nwerden die Fahrzeuge nach den verschiedenen Kriterien "
    "sortiert.";
inline constexpr const char* kAuctionsLoading = "\n\n\n\nAuktionen werden geladen. Bitte warten.";
inline constexpr const char* kAuctionsLoaded = "\n\n\n\nAuktionen wurden geladen.";
inline constexpr const char* kAuctionsFailed = "\n\n\n\nAuktionen konnten nicht geladen werden";
inline constexpr const char* kVehiclesLoading = "\n\n\n\nFahrzeuge werden geladen. Bitte warten.";
inline constexpr const char* kVehiclesFailed = "\n\n\n\nFahrzeuge konnten nicht geladen werden.";
// Under "easyautosale" while the last live search reached no feed.
inline constexpr const char* kEasyautosaleFailed = "\n\n\n\neasyautosale-Fahrzeuge konnten nicht geladen werden";
std::string CounterText(int rows);  // "Angezeigte Fahrzeuge: " + rows

// ---- opening ----
// Only http and https addresses are handed to the browser.
bool IsOpenableUrl(std::string_view url);

}  // namespace auction_view
