#pragma once
// The plain rules of the options dialog's pages "Browser", "Spalten",
// "Routenplanung" and "Versionsinfo", without widgets.
#include <string>
#include <utility>
#include <vector>

#include "config/ApplicationConfig.h"
#include "platform/BrowserDetector.h"

class ColumnListView;
class TableColumnsManagment;

// ---- Browser ----
// The seven choice boxes in display order: box id and browser choice.
struct BrowserChoiceBox {
  int id;
  const char* choice;
  const char* label;  // Windows-1252
};
const std::vector<BrowserChoiceBox>& BrowserChoiceBoxes();
// Whether the page offers the box: the desktop's default browser and the
// dealer's own program always, a named browser when it was found on this
// system or when it is the stored choice (which is never dropped unseen).
bool BrowserChoiceOffered(const BrowserChoiceBox& box, const std::vector<InstalledBrowser>& installed,
                          const std::string& storedChoice);
// The box that shows a stored choice ("netscape" shows as the default
// browser); 0 for a choice no box stands for.
int BrowserChoiceBoxFor(const std::string& choice);
// The choice OK stores: the first checked box in the order 1103, 1104, 1106,
// 1105, 1108, 1107, 1109; empty when none is checked (the choice stays).
std::string BrowserChoiceFromBoxes(const std::vector<int>& checkedIds);
inline constexpr int kBrowserUserBox = 1105;

// ---- Routenplanung ----
// The host of the map page of the route test.
inline constexpr const char* kRouteMapHost = "https://maps.google.de";
// Host + "/maps?f=q&hl=de&geocode=&q=" + street " " post code " " town with
// every blank as "+". Characters that would end or change the query ('&',
// '#', '%', control characters, non-ASCII) are percent-encoded (non-ASCII
// as UTF-8).
std::string RouteTestUrl(const std::string& street, const std::string& postCode, const std::string& town,
                         const std::string& host = kRouteMapHost);

// ---- Spalten ----
// The default columns of list 0 (16) or 1 (17).
std::vector<std::string> DefaultColumnCaptions(int list);
// The current captions of list 0 or 1.
std::vector<std::string> CurrentColumnCaptions(const TableColumnsManagment& columns, int list);
// Moves row `selected` one place up (delta -1) or down (+1). Returns the new
// row of the moved caption, or -1 when nothing moved (no selection, first row
// up, last row down).
int MoveColumnRow(std::vector<std::string>& rows, int selected, int delta);
// Empties the pending list and fills it with the default columns (widths and
// orientations of the defaults).
void ResetPendingColumns(TableColumnsManagment& columns, int list);
// The lists as shown become the pending lists: each caption with the
// orientation of the current column of that caption and the width the list
// control shows for it (100 when it shows no such column).
void StorePendingColumns(TableColumnsManagment& columns, const std::vector<std::string>& hitRows,
                         const ColumnListView& hitList, const std::vector<std::string>& sortRows,
                         const ColumnListView& sortList);

// ---- Telefon ----
// White space at both ends removed.
std::string TrimBlanks(const std::string& text);

// ---- Versionsinfo ----
using InfoRow = std::pair<std::string, std::string>;
// The ten rows of version and system information.
std::vector<InfoRow> VersionInfoRows(const ApplicationConfig& config);
// The eighteen server routing rows.
std::vector<InfoRow> ServerRoutingRows(const MarketServerConfig& markets);
// The build date as "16. Dezember 2026".
std::string BuildDateText();
