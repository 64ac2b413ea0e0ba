/*
 * Keeps one column layout for each of two result lists and moves them between memory and an XML
 * file. Load replaces both current lists, from the file when each group has the expected number of
 * columns and from the built-in table otherwise. The getters and the width setter work on the
 * current lists, while a reordered layout gathers in separate pending lists that Save prefers when
 * they hold columns. loadFailed_ carries a read or parse failure from Load to the next successful
 * Save.
 */
#include "config/TableColumnsManagment.h"

#include <stdexcept>
#include <utility>

#include "config/ColumnListView.h"
#include "config/LayoutFileIo.h"
#include "core/Convert.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/XmlDocument.h"

namespace {

// One built-in column. The caption is also the key that BuiltInColumnWidth compares, so changing
// it changes which stored columns count as built-in.
struct DefaultColumn {
  const char* caption;
  int width;
  int orientation;
};

// In display order; the last one, "Quelle", is shown by the sort list only.
constexpr DefaultColumn kDefaultColumns[] = {
    {"Datum - Uhrzeit", 110, 0}, {"Fahrzeugname", 200, 0}, {"Preis", 80, 1},       {"EZ", 80, 1},
    {"kW", 80, 1},               {"km", 80, 1},            {"Aufbau", 70, 0},       {"Farbe", 100, 0},
    {"Getriebeart", 100, 0},     {"Kraftstoff", 100, 0},   {"Ort", 70, 0},          {"Entfernung", 100, 1},
    {"Telefon", 100, 1},         {"HU", 100, 1},           {"Standtage", 100, 1},   {"Autobörse", 100, 0},
    {"Quelle", 100, 0},
};

// Expects the document to stand on the group element and steps back out at the end, so the caller
// can go on searching its siblings. Nothing is counted here; Load checks the totals once both
// groups are read.
void ReadGroup(XmlDocument& doc, std::vector<TableColumnContainer>& into) {
  doc.IntoElem();
  while (doc.FindElem("Column")) {
    // A bad number costs only its own value and the column still counts: a width of 1500 reads as
    // 100, an orientation of 7 as 0.
    into.emplace_back(doc.GetChildDataByName("Name"),
                      TableColumnsManagment::ParseColumnOrientation(doc.GetChildDataByName("Orientation")),
                      TableColumnsManagment::ParseColumnWidth(doc.GetChildDataByName("Width")));
  }
  doc.OutOfElem();
}

// The vector's order becomes the order of the columns at the next Load. Range limits are applied
// on reading, not here.
void WriteGroup(XmlDocument& doc, const char* name, const std::vector<TableColumnContainer>& columns) {
  doc.AddElem(name);
  doc.IntoElem();
  for (const TableColumnContainer& c : columns) {
    doc.AddElem("Column");
    doc.AddChildElem("Name", c.caption);
    doc.AddChildElem("Orientation", IntToString(c.orientation));
    doc.AddChildElem("Width", IntToString(c.width));
  }
  doc.OutOfElem();
}

}  // namespace

TableColumnContainer::TableColumnContainer(std::string caption_, int orientation_, int width_)
    : orientation(orientation_), caption(std::move(caption_)), width(width_) {}

int TableColumnsManagment::BuiltInColumnWidth(const std::string& caption) {
  for (const DefaultColumn& c : kDefaultColumns)
    if (caption == c.caption) return c.width;
  return -1;
}

std::string TableColumnsManagment::FilePath() { return GetConfigFolder() + "/" + kFileName; }

// Appends without clearing, so the lists must be empty beforehand, as Load sees to; otherwise the
// defaults would follow the old columns.
void TableColumnsManagment::CreateDefaultColumns() {
  for (const DefaultColumn& c : kDefaultColumns) {
    // Leaving out one of the 17 table entries gives the 16 that kHitColumnCount demands. A column
    // added to the table needs both count constants raised too, or Load would reject the saved
    // layout.
    if (std::string_view(c.caption) != "Quelle") hits_.emplace_back(c.caption, c.orientation, c.width);
    sort_.emplace_back(c.caption, c.orientation, c.width);
  }
}

void TableColumnsManagment::Load() {
  hits_.clear();
  sort_.clear();
  // defaultLayout_ is set to true up front and turns false only on the last line, so each early
  // return below reports the default layout.
  loadFailed_ = false;
  defaultLayout_ = true;

  const std::string path = FilePath();
  XmlDocument doc;
  std::string error;
  switch (LoadLayoutFile(path, doc, &error)) {
    // A file that is not there is no failure: loadFailed_ stays false, and the next Save has
    // nothing to keep aside.
    case LayoutFileLoad::Missing:
      CreateDefaultColumns();
      return;
    case LayoutFileLoad::Unreadable:
      loadFailed_ = true;
      ShowLayoutMessage(error);
      CreateDefaultColumns();
      return;
    case LayoutFileLoad::Malformed:
      loadFailed_ = true;
      TheLogger().Log("tablesconfig.xml fehlerhaft, Standardspalten: " + error);
      CreateDefaultColumns();
      return;
    case LayoutFileLoad::Loaded:
      break;
  }

  if (doc.FindElem("TablesConfig")) {
    doc.IntoElem();
    if (doc.FindElem("Hits")) ReadGroup(doc, hits_);
    // Without the reset the search would go on behind Hits and miss a Sort group standing before
    // it.
    doc.ResetMainPos();
    if (doc.FindElem("Sort")) ReadGroup(doc, sort_);
  }
  // The two groups stand or fall together: 16 hit columns beside 16 sort columns discard the hit
  // columns as well, so stored and default lists never mix. A document with another root element
  // also ends here, with 0 columns. loadFailed_ stays false, since the file itself could be
  // parsed.
  if (static_cast<int>(hits_.size()) != kHitColumnCount || static_cast<int>(sort_.size()) != kSortColumnCount) {
    hits_.clear();
    sort_.clear();
    CreateDefaultColumns();
    return;
  }
  defaultLayout_ = false;
}

bool TableColumnsManagment::Save() {
  XmlDocument doc;
  doc.StartHouseDocument("TablesConfig", "1.1", CreatedTimeNow());
  doc.IntoElem();
  // Each group chooses for itself, so a pending sort list can be written beside the current hit
  // list. The pending lists are not emptied afterwards; a second Save writes them again.
  WriteGroup(doc, "Hits", pendingHits_.empty() ? hits_ : pendingHits_);
  WriteGroup(doc, "Sort", pendingSort_.empty() ? sort_ : pendingSort_);

  TheLogger().Log("tablesconfig.xml speichern");
  std::string error;
  if (!SaveLayoutFile(doc, FilePath(), loadFailed_, &error)) {
    ShowLayoutMessage(error);
    return false;
  }
  // Cleared only after a successful write, so a Save repeated after a failure still passes the
  // flag on.
  loadFailed_ = false;
  TheLogger().Log("tablesconfig.xml gespeichert");
  return true;
}

const TableColumnContainer& TableColumnsManagment::At(int list, int index) const {
  const std::vector<TableColumnContainer>& columns = Current(list);
  if (index < 0 || index >= static_cast<int>(columns.size()))
    throw std::invalid_argument("Spaltenindex " + std::to_string(index) + " außerhalb der Liste");
  return columns[static_cast<size_t>(index)];
}

int TableColumnsManagment::GetColumnCount(int list) const { return static_cast<int>(Current(list).size()); }

std::string TableColumnsManagment::GetColumnName(int list, int index) const { return At(list, index).caption; }

int TableColumnsManagment::GetColumnOrientation(int list, int index) const { return At(list, index).orientation; }

int TableColumnsManagment::GetColumnWidth(int list, int index) const { return At(list, index).width; }

void TableColumnsManagment::SetColumnWidth(int list, int index, int width) {
  // Current takes any number but 0 for the sort list; without this check a list number of 5 would
  // change the sort list's widths.
  if (list != kHitList && list != kSortList) return;
  At(list, index);  // throws for an index out of range
  Current(list)[static_cast<size_t>(index)].width = width;
}

int TableColumnsManagment::FindColumn(int list, const std::string& caption) const {
  if (list == kHitList || list == kSortList) {
    const std::vector<TableColumnContainer>& columns = Current(list);
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].caption == caption) return static_cast<int>(i);
  }
  // Reached for an unknown list number as well as for a caption not found, so each failed lookup
  // gives a message.
  ShowLayoutMessage("Spaltenbezeichnung " + caption + " nicht in Auflistung");
  return -1;
}

int TableColumnsManagment::GetColumnOrientationByName(int list, const std::string& caption) const {
  const int index = FindColumn(list, caption);
  // The -1 has to be caught here, because At throws for it.
  return index < 0 ? 0 : GetColumnOrientation(list, index);
}

int TableColumnsManagment::ParseColumnOrientation(const std::string& text) {
  const long value = TextToLong(text);
  return value >= 0 && value <= 2 ? static_cast<int>(value) : 0;
}

int TableColumnsManagment::ParseColumnWidth(const std::string& text) {
  const long value = TextToLong(text);
  // 0 is within the range, so a missing or empty width gives 0 and not 100; -5 and 1001 give 100.
  return value >= 0 && value <= 1000 ? static_cast<int>(value) : 100;
}

int TableColumnsManagment::GetColumnWidthByCaption(const ColumnListView& list, const std::string& caption) {
  const int count = list.ColumnCount();
  for (int i = 0; i < count; ++i)
    if (list.ColumnHeaderText(i) == caption) return list.ColumnWidth(i);
  return 100;
}

void TableColumnsManagment::ClearPendingColumns(int list) {
  if (list == kHitList) pendingHits_.clear();
  else if (list == kSortList) pendingSort_.clear();
}

void TableColumnsManagment::AddPendingColumn(int list, const std::string& caption, int orientation, int width) {
  if (list == kHitList) pendingHits_.emplace_back(caption, orientation, width);
  else if (list == kSortList) pendingSort_.emplace_back(caption, orientation, width);
}

int TableColumnsManagment::GetPendingColumnCount(int list) const {
  if (list == kHitList) return static_cast<int>(pendingHits_.size());
  if (list == kSortList) return static_cast<int>(pendingSort_.size());
  return 0;
}

const std::vector<TableColumnContainer>& TableColumnsManagment::PendingColumns(int list) const {
  // Static, so that the returned reference stays valid after the call.
  static const std::vector<TableColumnContainer> kNone;
  if (list == kHitList) return pendingHits_;
  if (list == kSortList) return pendingSort_;
  return kNone;
}
