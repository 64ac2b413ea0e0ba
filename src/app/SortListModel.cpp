#include "app/SortListModel.h"

#include "app/SortListBuilder.h"
#include "platform/TextCodec.h"
#include "ui/QtColour.h"

namespace {

Qt::Alignment AlignmentOf(int orientation) {
  return (orientation == 1 ? Qt::AlignRight : orientation == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

SortListModel::SortListModel(QObject* parent) : QAbstractTableModel(parent) {}

void SortListModel::SetColumns(std::vector<Column> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

void SortListModel::SetVehicles(const CarContainerArray& vehicles, const std::vector<COLORREF>& textColours) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(vehicles.size());
  for (std::size_t i = 0; i < vehicles.size(); ++i)
    rows_.push_back({vehicles[i], i < textColours.size() ? textColours[i] : 0});
  endResetModel();
}

void SortListModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

CarContainerPtr SortListModel::Vehicle(int row) const {
  return row >= 0 && row < RowCount() ? rows_[row].vehicle : nullptr;
}

COLORREF SortListModel::TextColour(int row) const { return row >= 0 && row < RowCount() ? rows_[row].textColour : 0; }

void SortListModel::SetVehicleColour(const CarContainer* vehicle, COLORREF colour) {
  for (int r = 0; r < RowCount(); ++r) {
    if (rows_[r].vehicle.get() != vehicle) continue;
    rows_[r].textColour = colour;
    emit dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1)), {Qt::ForegroundRole});
  }
}

void SortListModel::RemoveVehicle(const CarContainer* vehicle) {
  for (int r = RowCount() - 1; r >= 0; --r) {
    if (rows_[r].vehicle.get() != vehicle) continue;
    beginRemoveRows({}, r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
  }
}

int SortListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int SortListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant SortListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= RowCount() || index.column() >= columnCount()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return ToQString(SortListCellText(*row.vehicle, columns_[index.column()].caption));
    case Qt::BackgroundRole: return ToQColor(row.vehicle->StatusBackground);
    case Qt::ForegroundRole: return ToQColor(row.textColour);
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(columns_[index.column()].orientation));
    default: return {};
  }
}

QVariant SortListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return ToQString(columns_[section].caption);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(columns_[section].orientation));
  return {};
}
