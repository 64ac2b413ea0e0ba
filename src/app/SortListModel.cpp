/*
 * Feeds a Qt table view with one row per vehicle. A refill swaps all rows in a single model reset,
 * while later commands recolour or remove the rows of one vehicle and signal just those rows. Cell
 * texts are computed from the shared record whenever the view asks, so no text is stored here.
 */
#include "app/SortListModel.h"

#include "app/ColumnAlignment.h"
#include "app/SortListBuilder.h"
#include "core/RowRefill.h"
#include "platform/TextCodec.h"
#include "ui/QtColour.h"

SortListModel::SortListModel(QObject* parent) : QAbstractTableModel(parent) {}

void SortListModel::SetColumns(std::vector<Column> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

void SortListModel::SetVehicles(CarContainerArray vehicles, TextColourOf textColour) {
  beginResetModel();
  ReleaseRecords(rows_);
  rows_ = std::move(vehicles);
  // Null entries go here because data() and TextColour() dereference a row without checking it.
  std::erase(rows_, nullptr);
  textColour_ = std::move(textColour);
  // The overrides are keyed by raw address, so one left from the old rows could colour a different
  // vehicle later allocated there.
  recoloured_.clear();
  endResetModel();
}

void SortListModel::Clear() { SetVehicles({}, nullptr); }

CarContainerPtr SortListModel::Vehicle(int row) const { return row >= 0 && row < RowCount() ? rows_[row] : nullptr; }

COLORREF SortListModel::TextColour(int row) const {
  if (row < 0 || row >= RowCount()) return 0;
  const CarContainer* v = rows_[row].get();
  // A colour set by SetVehicleColour wins over the colour function; without either the result is
  // 0, black.
  const auto it = recoloured_.find(v);
  if (it != recoloured_.end()) return it->second;
  return textColour_ ? textColour_(*v) : 0;
}

void SortListModel::SetVehicleColour(const CarContainer* vehicle, COLORREF colour) {
  std::vector<int> rows;
  for (int r = 0; r < RowCount(); ++r)
    if (rows_[r].get() == vehicle) rows.push_back(r);
  // A vehicle without a row leaves no override behind.
  if (rows.empty()) return;
  recoloured_[vehicle] = colour;
  for (int r : rows) emit dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1)), {Qt::ForegroundRole});
}

void SortListModel::RemoveVehicle(const CarContainer* vehicle) {
  // Runs from the bottom so that an erase shifts only rows already checked: with the vehicle in
  // rows 1 and 3, row 3 goes first and row 1 keeps its index.
  for (int r = RowCount() - 1; r >= 0; --r) {
    if (rows_[r].get() != vehicle) continue;
    beginRemoveRows({}, r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
  }
  recoloured_.erase(vehicle);
}

// A valid parent is a cell, and cells of a flat table have no children.
int SortListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int SortListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant SortListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= RowCount() || index.column() >= columnCount()) return {};
  const CarContainer& vehicle = *rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return ToQString(SortListCellText(vehicle, columns_[index.column()].caption));
    case Qt::BackgroundRole: return ToQColor(vehicle.StatusBackground);
    case Qt::ForegroundRole: return ToQColor(TextColour(index.row()));
    case Qt::TextAlignmentRole: return QVariant::fromValue(ColumnAlignment(columns_[index.column()].orientation));
    default: return {};
  }
}

QVariant SortListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return ToQString(columns_[section].caption);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(columns_[section].orientation));
  return {};
}
