#pragma once
// CZRListModel: the data side of a multi-line result list (CZRListCtrl).
//
// It keeps the vehicle of every row (CarContainerPtr, shared with the hit
// lists), builds the design-element tree that shows a vehicle in its row,
// adds the price proposal after pricing, recolours a vehicle's row, answers
// selection questions and deletes rows. The main window owns one model for its
// result list; the sort list window will own another.
//
// Rows hold only the record and the few things a row adds to it (background,
// pricing count, thumbnail state); element trees are built on demand for the
// rows being painted or clicked and kept for the last kRowCacheSize of them.
// A refill (SetVehicles) leaves each row's logo and thumbnail state until the
// row is first built or asked for, so that it costs little more than a copy.
// New rows normally go to the top: the rows are a deque, and a GUID -> row
// index (positions counted from a moving base) finds a vehicle's row in
// constant time without renumbering the others.
//
// Trimming: when the row limit is reached, the oldest rows (the bottom ones,
// trim count of them) are deleted before the new row is inserted.
//
// UI thread only. The fonts and the static label texts are program-wide.
#include <QAbstractTableModel>
#include <QFont>
#include <QPointer>
#include <cstdint>
#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CarContainerList.h"
#include "resultlist/DesignElements.h"
#include "resultlist/GuidRowIndex.h"
#include "resultlist/WebPicture.h"

class QAbstractItemView;

// Codes a link of a row sends with action(code, row).
enum ZRAction : int {
  ZRActionRoute = 1,
  ZRActionPricing = 2,
  ZRActionMarketAnalysis = 3,
  ZRActionCall = 100,
  ZRActionAuction = 101,
};

class CZRListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The widths of the data column's own grid (title and price, then label
  // and value pairs); its last entry takes what is left of the column.
  static constexpr int kDataGridColumns[9] = {80, 60, 110, 60, 115, 96, 105, 112, 70};
  // Room the data column keeps before its grid.
  static constexpr int kDataLeftPadding = 3;
  // The widest the data column's grid needs, padding included: below it the
  // right-hand facts (stand days, inspection, distance) are cut off.
  static constexpr int DataColumnMinimum() {
    int sum = kDataLeftPadding;
    for (int w : kDataGridColumns) sum += w;
    return sum;
  }
  // At these widths a row shows whole; the picture and the data column fit
  // the hit list of the window's default size.
  static constexpr int kColumnWidths[5] = {160, 815, 170, 130, 130};
  // The narrowest width a stored layout may give `column` (0 where any goes).
  static int MinimumColumnWidth(int column) { return column == 1 ? DataColumnMinimum() : 0; }
  static constexpr int kRowHeight = 84;
  static constexpr std::size_t kRowCacheSize = 512;
  static constexpr COLORREF kWhite = 0xFFFFFF;
  static constexpr COLORREF kOpenedColour = 0xFFC9A8;

  // The row's title: the vehicle's own name when it holds more than blanks
  // (some marketplaces fill nothing else), else make and model.
  static std::string RowTitle(const CarContainer& vehicle);

  explicit CZRListModel(QObject* parent = nullptr);
  ~CZRListModel() override;

  // The view whose selection the selection questions read.
  void SetList(QAbstractItemView* list) { list_ = list; }
  QAbstractItemView* List() const { return list_; }
  void SetRowLimit(int limit, int trimCount);

  // Program-wide fonts (from the list's font) and label texts; once.
  static void CreateFonts(const QFont& base);
  static void BuildStaticTexts(const QFont& base);

  void BuildVehicleRow(const CarContainerPtr& vehicle, bool redraw, int index);
  // New vehicles at the top in the order they came (the last ends on top),
  // as BuildVehicleRow(v, false, 0) for each, trimming included; the view
  // hears of each run of them at once.
  void InsertVehicleRows(const CarContainerArray& vehicles);
  // Every row at once, in the given order (one model reset; no trimming):
  // the sort list's refill. The records are moved into the rows. `states`
  // may hold each vehicle's RowRefillStateOf (core/RowRefill.h), taken just
  // before by a pass that read the records anyway; without them (or with
  // another count) the records are read here.
  void SetVehicles(CarContainerArray vehicles, std::vector<std::uint8_t> states = {});
  void UpdatePricingCell(const CarContainer* vehicle);
  void SetVehicleColor(const CarContainer* vehicle, COLORREF colour);

  int GetSelectedRows(std::vector<int>& rows) const;
  int GetAllRows(std::vector<int>& rows) const;
  CarContainerPtr GetSelectedVehicle() const;
  void GetSelectedVehicles(CarContainerArray& vehicles) const;
  // Null outside the rows.
  CarContainerPtr GetVehicle(int row) const;
  int GetCount() const { return static_cast<int>(rows_.size()); }
  bool IsSelected(int row) const;
  int CountSelected() const;
  int SelectAll();
  void RemoveVehicle(const CarContainer* vehicle);
  void DeleteSelectedRows();
  // Rows first .. end - 1 as numbered before the call.
  void DeleteRows(int first, int end);
  void Clear();

  // The first row of the vehicle with this id, -1 when none.
  int RowOf(const Guid& id) const;
  // The row's element tree (built when not cached); null outside the rows.
  std::shared_ptr<CZRRowInfo> RowElements(int row);
  // The row's thumbnail state, null without one.
  WebPicturePtr RowPicture(int row) const;
  std::size_t CachedTrees() const { return cache_.size(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 signals:
  // A link of a row was clicked.
  void action(int code, int row);

 private:
  struct Row {
    CarContainerPtr vehicle;
    COLORREF background = kWhite;
    bool pricedAtBuild = false;
    // Logo and thumbnail state set; a refilled row gets them when it is
    // first built or asked for.
    bool prepared = false;
    int pricingAdds = 0;
    WebPicturePtr picture;
    std::uint64_t serial = 0;
  };
  std::shared_ptr<CZRRowInfo> Build(const Row& row);
  // The row of a new vehicle (logo and thumbnail state set).
  Row MakeRow(const CarContainerPtr& vehicle);
  // The row's own parts as of now, logo and thumbnail state left for later.
  Row BareRow(CarContainerPtr vehicle);
  // Makes `row` that bare row, from the vehicle's RowRefillStateOf (whatever
  // it held before is let go).
  void MakeBare(Row& row, CarContainerPtr vehicle, std::uint8_t state);
  // Sets the logo and thumbnail state of a row that has none yet.
  void Prepare(Row& row, bool pictures);
  // Row row (in the rows), prepared as the refill that made it would have.
  const Row& PreparedRow(int row) const;
  // Trims when the list is at its limit.
  void TrimForNewRow();
  void Forget(std::uint64_t serial);
  void Reindex();
  // Reindex when SetVehicles left the index to be built.
  void FreshIndex() const;
  void RedrawRow(int row);
  CarContainerPtr FindRow(const CarContainer* vehicle, int& row) const;

  QPointer<QAbstractItemView> list_;
  int rowLimit_ = -1;
  int trimCount_ = -1;
  std::deque<Row> rows_;
  std::int64_t base_ = 0;  // position of row 0 in the index below
  GuidRowIndex index_;
  bool indexStale_ = false;
  bool refillPictures_ = false;  // the thumbnail setting at the last refill
  std::uint64_t nextSerial_ = 1;
  std::list<std::pair<std::uint64_t, std::shared_ptr<CZRRowInfo>>> cache_;  // most recent first
  std::unordered_map<std::uint64_t, decltype(cache_)::iterator> cacheIndex_;
};

// The data column of a row starts wide enough for its whole grid.
static_assert(CZRListModel::kColumnWidths[1] >= CZRListModel::DataColumnMinimum());
