/*
 * Moves the window layout to and from XML by walking one table of groups and rows in both
 * directions, so element names, order and limits are set in a single place. A row either reaches a
 * field of theViewLayout or stands for a column of a live list control, found by its position in
 * the group. Load writes into these targets as it reads, and Save collects from them. The controls
 * must be set, with their columns created, before Load or Save for their widths to take part. A
 * failed Load is remembered in loadFailed_ until a Save succeeds.
 */
#include "config/ViewConfig.h"

#include <filesystem>
#include <system_error>

#include "config/ColumnListView.h"
#include "config/LayoutFileIo.h"
#include "core/Convert.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/XmlDocument.h"

// Starts with the member initialisers, so the windows have values to work with even when Load
// finds no file.
ViewLayoutValues theViewLayout;

namespace {

// One stored value: its element, the range Load accepts and what it reads
// outside that range. `value` picks the field of theViewLayout (null for the
// columns of the main window's lists, which are addressed by position).
struct Row {
  const char* element;
  long minimum;
  long maximum;
  long loadDefault;
  // Returns a reference, so the same entry serves Load for writing and Save for reading. It is a
  // plain function pointer; the lambdas in VALUE convert to it because they capture nothing.
  int& (*value)(ViewLayoutValues&);
};

// Where a group's values live: in one of the two list controls, nowhere, or in theViewLayout. Save
// writes a None group as an empty element and Load passes over it.
enum class Source { AgentList, ResultGrid, None, Values };

struct Group {
  const char* name;
  Source source;
  const Row* rows;
  size_t count;
};

// Element and field name come from the same token. Renaming a field therefore renames its XML
// element, and a file written before the change gives the load default for it.
#define VALUE(group, element, lo, hi, def) \
  Row { #element, lo, hi, def, [](ViewLayoutValues& v) -> int& { return v.group.element; } }
// The null pointer marks a column addressed by position; the load default is 200 for each of them.
#define COLUMN(element, lo, hi) \
  Row { #element, lo, hi, 200, nullptr }

// The row's position is the column index in the control: MinPrice, the fourth row, belongs to
// column 3. Inserting or moving a row would hand the widths that follow to other columns. The 17
// rows match kAgentListColumns.
const Row kAgentListRows[] = {
    COLUMN(Name, 0, 2000),       COLUMN(Make, 0, 2000),        COLUMN(Model, 0, 2000),     COLUMN(MinPrice, 0, 2000),
    COLUMN(MaxPrice, 0, 2000),   COLUMN(FirstRegMin, 0, 2000), COLUMN(FirstRegMax, 0, 2000),
    COLUMN(PowerMin, 0, 2000),   COLUMN(PowerMax, 0, 2000),    COLUMN(MileageMin, 0, 2000),
    COLUMN(MileageMax, 0, 2000), COLUMN(Zipcode, 0, 2000),     COLUMN(AmbitRadius, 0, 2000),
    COLUMN(Count, 0, 2000),      COLUMN(Status, 0, 2000),      COLUMN(Market, 0, 2000),    COLUMN(IsAktiv, 0, 2000),
};

// Position is the column index here too, and the 5 rows match kResultGridColumns.
const Row kResultGridRows[] = {
    COLUMN(Picture, 0, 2000), COLUMN(Data, 0, 4000),       COLUMN(Phone, 0, 3000),
    COLUMN(Portal, 0, 3000),  COLUMN(Einpreiser, 0, 3000),
};

const Row kZRSortListViewRows[] = {
    VALUE(ZRSortListView, Picture, 0, 2000, 200), VALUE(ZRSortListView, Data, 0, 4000, 200),
    VALUE(ZRSortListView, Phone, 0, 3000, 200),   VALUE(ZRSortListView, Portal, 0, 3000, 200),
    VALUE(ZRSortListView, Einpreiser, 0, 3000, 200),
};

const Row kAuctionListViewRows[] = {
    VALUE(AuctionListView, AuctionInventoryNumber, 0, 1000, 100),
    VALUE(AuctionListView, AuctionMakeModel, 0, 1000, 100),
    VALUE(AuctionListView, AuctionPrice, 0, 1000, 100),
    VALUE(AuctionListView, AuctionCategory, 0, 1000, 100),
    VALUE(AuctionListView, AuctionFirstRegistration, 0, 1000, 100),
    VALUE(AuctionListView, AuctionFuel, 0, 1000, 100),
    VALUE(AuctionListView, AuctionGear, 0, 1000, 100),
    VALUE(AuctionListView, AuctionMileage, 0, 1000, 100),
    VALUE(AuctionListView, AuctionPower, 0, 1000, 100),
    VALUE(AuctionListView, AuctionColor, 0, 1000, 100),
    VALUE(AuctionListView, AuctionStartTime, 0, 1000, 100),
    VALUE(AuctionListView, AuctionEndTime, 0, 1000, 100),
};

// The load defaults apply to a value that is missing or out of range inside a group that is
// present: a WindowWidth of 100 loads as 500. They are separate from the member initialisers,
// which SetSortDialogDefaults restores and which give 800. When the whole group is missing, the
// fields keep what they hold.
const Row kSortDialogRows[] = {
    VALUE(SortDialog, WindowHeight, 200, 4000, 500),
    VALUE(SortDialog, WindowWidth, 200, 4000, 500),
    VALUE(SortDialog, ListSelection, 0, 1, 0),
};

const Row kAuctionDialogRows[] = {
    VALUE(AuctionDialog, WindowHeight, 200, 4000, 500),
    VALUE(AuctionDialog, WindowWidth, 200, 4000, 500),
};

const Row kParkdeckListViewRows[] = {
    VALUE(ParkdeckListView, Status, 0, 1000, 100),
    VALUE(ParkdeckListView, Found, 0, 1000, 100),
    VALUE(ParkdeckListView, Refresh, 0, 1000, 100),
    VALUE(ParkdeckListView, Vehicle, 0, 1000, 100),
    VALUE(ParkdeckListView, Category, 0, 1000, 100),
    VALUE(ParkdeckListView, PriceCurrent, 0, 1000, 100),
    VALUE(ParkdeckListView, PriceOld, 0, 1000, 100),
    VALUE(ParkdeckListView, FirstRegistrationCurrent, 0, 1000, 100),
    VALUE(ParkdeckListView, FirstRegistrationOld, 0, 1000, 100),
    VALUE(ParkdeckListView, PowerCurrent, 0, 1000, 100),
    VALUE(ParkdeckListView, PowerOld, 0, 1000, 100),
    VALUE(ParkdeckListView, MileageCurrent, 0, 1000, 100),
    VALUE(ParkdeckListView, MileageOld, 0, 1000, 100),
    VALUE(ParkdeckListView, Color, 0, 1000, 100),
    VALUE(ParkdeckListView, Gearbox, 0, 1000, 100),
    VALUE(ParkdeckListView, Fuel, 0, 1000, 100),
    VALUE(ParkdeckListView, Zipcode, 0, 1000, 100),
    VALUE(ParkdeckListView, Distance, 0, 1000, 100),
    VALUE(ParkdeckListView, Phone, 0, 1000, 100),
    VALUE(ParkdeckListView, Note, 0, 1000, 100),
    VALUE(ParkdeckListView, Market, 0, 1000, 100),
    VALUE(ParkdeckListView, PricingPriceWidth, 0, 1000, 100),
};

const Row kParkdeckDialogRows[] = {
    VALUE(ParkdeckDialog, WindowHeight, 200, 4000, 500),
    VALUE(ParkdeckDialog, WindowWidth, 200, 4000, 500),
};

#undef VALUE
#undef COLUMN

// The count comes from sizeof, which works only on the row arrays themselves, not on a pointer.
// That is why the group without rows is spelled out in the table.
#define GROUP(name, source, rows) \
  Group { name, source, rows, sizeof(rows) / sizeof(rows[0]) }

// In file order.
const Group kGroups[] = {
    GROUP("AgentListView", Source::AgentList, kAgentListRows),
    GROUP("ZRListView", Source::ResultGrid, kResultGridRows),
    Group{"SortListView", Source::None, nullptr, 0},
    GROUP("ZRSortListView", Source::Values, kZRSortListViewRows),
    GROUP("AuctionListView", Source::Values, kAuctionListViewRows),
    GROUP("SortDialog", Source::Values, kSortDialogRows),
    GROUP("AuctionDialog", Source::Values, kAuctionDialogRows),
    GROUP("ParkdeckListView", Source::Values, kParkdeckListViewRows),
    GROUP("ParkdeckDialog", Source::Values, kParkdeckDialogRows),
};

#undef GROUP

}  // namespace

// The folder is asked for once, so a later change of GetConfigFolder's answer does not move the
// path of an existing object.
ViewConfig::ViewConfig() : path_(GetConfigFolder() + "/" + kFileName) {}

bool ViewConfig::Exists() const { return MayExist(ToFsPath(path_)); }

void ViewConfig::Load() {
  loadFailed_ = false;
  XmlDocument doc;
  std::string error;
  const LayoutFileLoad result = LoadLayoutFile(path_, doc, &error);
  // Without a file the lists and theViewLayout keep their present values, and loadFailed_ stays
  // false.
  if (result == LayoutFileLoad::Missing) {
    TheLogger().Log("ViewConfig nicht gefunden");
    return;
  }
  TheLogger().Log("ViewConfig laden");
  if (result != LayoutFileLoad::Loaded) {
    // The document is empty: no group is found and nothing changes.
    loadFailed_ = true;
    TheLogger().Log("ViewConfig nicht lesbar, das Fensterlayout bleibt: " + error);
  }

  // The root element is taken whatever its name is.
  if (doc.FindElem()) {
    doc.IntoElem();
    for (const Group& group : kGroups) {
      if (group.source == Source::None) continue;  // nothing stored
      doc.ResetMainPos();
      if (!doc.FindElem(group.name)) continue;
      ColumnListView* list = group.source == Source::AgentList    ? agentList_
                             : group.source == Source::ResultGrid ? resultGrid_
                                                                  : nullptr;
      for (size_t i = 0; i < group.count; ++i) {
        const Row& row = group.rows[i];
        // A failed search keeps the position: the next element is searched
        // after the one found last.
        const std::string text = doc.FindChildElem(row.element) ? doc.GetChildData() : std::string();
        // The largest limit in the tables is 4000, so narrowing to int loses nothing. A Name width
        // of 2500 lies above its limit of 2000 and becomes 200.
        const int value = static_cast<int>(TextToLongInRange(text, row.minimum, row.maximum, row.loadDefault));
        if (row.value) {
          row.value(theViewLayout) = value;
        } else if (list && static_cast<int>(i) < list->ColumnCount()) {
          // Rows beyond the control's columns are read but dropped: with 10 columns, rows 10 to 16
          // have no effect. The same goes for the whole group when its control is not set.
          list->SetColumnWidth(static_cast<int>(i), value);
        }
      }
    }
  }
  TheLogger().Log("ViewConfig geladen");
}

bool ViewConfig::Save(std::string* error) {
  TheLogger().Log("ViewConfig speichern");
  XmlDocument doc;
  doc.StartHouseDocument("ViewConfig", "1.0", CreatedTimeNow());
  doc.IntoElem();
  for (const Group& group : kGroups) {
    const ColumnListView* list = group.source == Source::AgentList    ? agentList_
                                 : group.source == Source::ResultGrid ? resultGrid_
                                                                      : nullptr;
    // Leaving the group out means a later Load does not find it and leaves those widths alone,
    // where zeros would be applied. The check also keeps the column branch below from using a null
    // list.
    if ((group.source == Source::AgentList || group.source == Source::ResultGrid) && !list) continue;
    doc.AddElem(group.name);
    for (size_t i = 0; i < group.count; ++i) {
      const Row& row = group.rows[i];
      int value;
      if (row.value) {
        // Written as it stands; the row's limits are applied at the next Load.
        value = row.value(theViewLayout);
      } else {
        // A column the control does not have is written as 0, so the group keeps its full set of
        // elements in table order, which the forward search in Load relies on.
        value = static_cast<int>(i) < list->ColumnCount() ? list->ColumnWidth(static_cast<int>(i)) : 0;
      }
      doc.AddChildElem(row.element, IntToString(value));
    }
  }

  // A local text is needed because the message is shown even when the caller passes no error
  // pointer.
  std::string why;
  if (!SaveLayoutFile(doc, path_, loadFailed_, &why)) {
    ShowLayoutMessage(why);
    if (error) *error = why;
    return false;
  }
  loadFailed_ = false;
  TheLogger().Log("ViewConfig gespeichert");
  return true;
}

// Each of these assigns a freshly built struct and so restores the member initialisers, here 500
// by 800. Only memory changes; the file follows at the next Save.
void ViewConfig::SetAuctionDialogDefaults() { theViewLayout.AuctionDialog = AuctionDialogValues{}; }
void ViewConfig::SetAuctionListViewDefaults() { theViewLayout.AuctionListView = AuctionListViewValues{}; }
void ViewConfig::SetParkdeckDialogDefaults() { theViewLayout.ParkdeckDialog = ParkdeckDialogValues{}; }
void ViewConfig::SetParkdeckListViewDefaults() { theViewLayout.ParkdeckListView = ParkdeckListViewValues{}; }
void ViewConfig::SetSortDialogDefaults() { theViewLayout.SortDialog = SortDialogValues{}; }
void ViewConfig::SetSortListViewDefaults() {}
void ViewConfig::SetZRSortListViewDefaults() { theViewLayout.ZRSortListView = ZRSortListViewValues{}; }
