/*
 * Holds the logic behind several pages of the options dialog as functions on plain values, so the
 * pages only have to move data in and out of their controls. The browser functions translate
 * between a stored choice and a box number, and the route function builds a map address from its
 * parts. The column functions read the current layout and write only the pending lists of
 * TableColumnsManagment, clearing a list before they refill it. The remaining functions trim text
 * and collect caption and value pairs for the information lists.
 */
#include "ui/OptionsPages.h"

#include <cstdio>
#include <cstring>

#include "config/ColumnListView.h"
#include "config/TableColumnsManagment.h"
#include "core/Product.h"
#include "core/SystemInfo.h"
#include "platform/Cp1252.h"
#include "ui/OptionTreeSettings.h"

// ---- Browser ----

const std::vector<BrowserChoiceBox>& BrowserChoiceBoxes() {
  static const std::vector<BrowserChoiceBox> boxes = {
      {1106, "standard", "Standardbrowser des Desktops verwenden"},
      {1103, "iexplore", "Internet Explorer"},
      {1104, "chrome", "Google Chrome"},
      {1108, "opera", "Opera"},
      {1107, "firefox", "Firefox"},
      {1109, "edge", "Microsoft Edge"},
      {1105, "user", "Benutzerdefiniert (vollständiger Pfad zum Browser)"},
  };
  return boxes;
}

// The box of the stored choice is offered even when that browser is not installed, so the setting
// stays visible: a stored "opera" keeps 1108.
bool BrowserChoiceOffered(const BrowserChoiceBox& box, const std::vector<InstalledBrowser>& installed,
                          const std::string& storedChoice) {
  const std::string choice = box.choice;
  if (choice == "standard" || choice == "user") return true;
  if (BrowserChoiceBoxFor(storedChoice) == box.id) return true;
  for (const InstalledBrowser& b : installed)
    if (b.choice == choice) return true;
  return false;
}

int BrowserChoiceBoxFor(const std::string& choice) {
  // The table has no entry for this value, so it is mapped to the box of the standard browser;
  // other unknown values give 0, which is no box number.
  if (choice == "netscape") return 1106;
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes())
    if (choice == b.choice) return b.id;
  return 0;
}

// The order of this list decides, not that of checkedIds: with 1104 and 1103 both checked the
// result is "iexplore". Nothing checked gives an empty string.
std::string BrowserChoiceFromBoxes(const std::vector<int>& checkedIds) {
  static const std::pair<int, const char*> order[] = {{1103, "iexplore"}, {1104, "chrome"}, {1106, "standard"},
                                                      {1105, "user"},     {1108, "opera"},  {1107, "firefox"},
                                                      {1109, "edge"}};
  for (const auto& [id, choice] : order)
    for (int checked : checkedIds)
      if (checked == id) return choice;
  return {};
}

// ---- Routenplanung ----

std::string RouteTestUrl(const std::string& street, const std::string& postCode, const std::string& town,
                         const std::string& host) {
  const std::string address = street + " " + postCode + " " + town;
  std::string query;
  // Room for the percent sign, two hex digits and the terminating zero. The unsigned char
  // parameter keeps the value within two digits.
  char buf[4];
  auto percent = [&](unsigned char b) {
    std::snprintf(buf, sizeof buf, "%%%02X", b);
    query += buf;
  };
  for (char ch : address) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == ' ') {
      query += '+';
    } else if (u >= 0x80) {
      // The address is in Windows-1252 but the query needs UTF-8, so one character can give
      // several escapes: ü is byte FC, becomes C3 BC and is written as %C3%BC.
      for (char b : cp1252::Cp1252ToUtf8(std::string_view(&ch, 1))) percent(static_cast<unsigned char>(b));
    } else if (u < 0x20 || u == 0x7F || std::strchr("&#%+?\"<>", ch)) {
      // These characters would break or change the query if left bare. A plus sign has to become
      // %2B because a bare one stands for a blank. A zero byte is caught by the range test before
      // strchr could match its own terminator.
      percent(u);
    } else {
      query += ch;
    }
  }
  return host + "/maps?f=q&hl=de&geocode=&q=" + query;
}

// ---- Spalten ----

std::vector<std::string> DefaultColumnCaptions(int list) {
  // A separate object supplies the defaults, so the layout in use is not touched.
  TableColumnsManagment defaults;
  defaults.CreateDefaultColumns();
  return CurrentColumnCaptions(defaults, list);
}

std::vector<std::string> CurrentColumnCaptions(const TableColumnsManagment& columns, int list) {
  std::vector<std::string> captions;
  for (int i = 0; i < columns.GetColumnCount(list); ++i) captions.push_back(columns.GetColumnName(list, i));
  return captions;
}

// Returns the row's new index so that the caller can keep it selected, or -1 when nothing moved.
// With three rows, moving index 2 by 1 gives target 3 and is refused.
int MoveColumnRow(std::vector<std::string>& rows, int selected, int delta) {
  const int count = static_cast<int>(rows.size());
  if (selected < 0 || selected >= count) return -1;
  const int target = selected + delta;
  if (target < 0 || target >= count) return -1;
  // The two rows change places; with a delta beyond 1 the rows between them would stay where they
  // are.
  std::swap(rows[selected], rows[target]);
  return target;
}

void ResetPendingColumns(TableColumnsManagment& columns, int list) {
  TableColumnsManagment defaults;
  defaults.CreateDefaultColumns();
  columns.ClearPendingColumns(list);
  for (int i = 0; i < defaults.GetColumnCount(list); ++i)
    columns.AddPendingColumn(list, defaults.GetColumnName(list, i), defaults.GetColumnOrientation(list, i),
                             defaults.GetColumnWidth(list, i));
}

namespace {

// The row order becomes the column order. Alignment and width are looked up by caption, so they
// travel with a column that was moved; the width comes from the list on screen, not from the
// stored layout.
void FillPending(TableColumnsManagment& columns, int list, const std::vector<std::string>& rows,
                 const ColumnListView& view) {
  columns.ClearPendingColumns(list);
  for (const std::string& caption : rows)
    columns.AddPendingColumn(list, caption, columns.GetColumnOrientationByName(list, caption),
                             TableColumnsManagment::GetColumnWidthByCaption(view, caption));
}

}  // namespace

void StorePendingColumns(TableColumnsManagment& columns, const std::vector<std::string>& hitRows,
                         const ColumnListView& hitList, const std::vector<std::string>& sortRows,
                         const ColumnListView& sortList) {
  FillPending(columns, TableColumnsManagment::kHitList, hitRows, hitList);
  FillPending(columns, TableColumnsManagment::kSortList, sortRows, sortList);
}

// ---- Telefon ----

std::string TrimBlanks(const std::string& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && cp1252::IsSpace(text[a])) ++a;
  while (b > a && cp1252::IsSpace(text[b - 1])) --b;
  // For text of blanks only, a has reached b, and substr returns an empty string even when a
  // equals the size.
  return text.substr(a, b - a);
}

// ---- Versionsinfo ----

std::string BuildDateText() {
  // __DATE__ is "Mmm dd yyyy".
  static const char* const kEnglish[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* const kGerman[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  // The compiler fills this in when it translates this source file, so the date changes only when
  // the file is compiled again.
  const std::string date = __DATE__;
  if (date.size() < 11) return date;
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (date.compare(0, 3, kEnglish[i]) == 0) month = i;
  // The day takes two places and is padded with a blank below 10: "Mar  5 yyyy" gives " 5", and
  // the result is "5. März yyyy".
  std::string day = date.substr(4, 2);
  if (!day.empty() && day[0] == ' ') day.erase(0, 1);
  return day + ". " + kGerman[month] + " " + date.substr(7, 4);
}

// The values are fetched on each call, so the figures for free memory are a snapshot of that
// moment.
std::vector<InfoRow> VersionInfoRows(const ApplicationConfig& config) {
  return {
      {"Version", GetVersionText()},
      {"Build", GetBuildText()},
      {"Datum", BuildDateText()},
      {"ID", config.GetText(&ApplicationConfig::ClientID)},
      {"Computername", GetComputerNameText()},
      {"Vorhandener Arbeitsspeicher", GetTotalPhysicalMemory()},
      {"Freier Arbeitsspeicher", GetFreePhysicalMemory()},
      {"Vorhandener virtueller Speicher", GetTotalVirtualMemory()},
      {"Freier virtueller Speicher", GetFreeVirtualMemory()},
      {"Betriebssystem", GetWindowsVersion()},
  };
}

// The captions are fixed display names and the values come unchanged from the configuration. The
// last caption starts with a std::string because two C strings cannot be joined with a plus sign;
// it reads "API Delay (Mobile)".
std::vector<InfoRow> ServerRoutingRows(const MarketServerConfig& m) {
  return {
      {"MobileBridgeAd", m.mobileBridgeAdHost},
      {"MobileBridgeSearch", m.mobileBridgeSearchHost},
      {"MobileSpider", m.mobileSpiderHost},
      {"AutoscoutSpider", m.autoscoutSpiderHost},
      {"AutoscoutBridgeAd", m.as24BridgeAdHost},
      {"Mobile.CheckDeleted", m.checkDeletedDestination},
      {"Mobile.GetAd", m.getAdDestination},
      {"Mobile.GetAdExtras", m.getAdExtrasDestination},
      {"Mobile.GetAdMinimal", m.getAdMinimalDestination},
      {"Mobile.GetAdReduced", m.getAdReducedDestination},
      {"Mobile.GetAdSeller", m.getAdSellerDestination},
      {"Mobile.GetSearch", m.getSearchDestination},
      {"Mobile.GetSearchCount", m.getSearchCountDestination},
      {"Mobile.GetSearchCountDetailed", m.getSearchCountDetailedDestination},
      {"Mobile.GetSearchCustomerStock", m.getSearchCustomerStockDestination},
      {"Mobile.GetSearchReduced", m.getSearchReducedDestination},
      {"AS24.CheckDeleted", m.as24CheckDeletedDestination},
      {std::string("API Delay (") + kMobileMarketName + ")", m.mobileApiDelay},
  };
}
