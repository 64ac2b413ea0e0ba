#include "app/ColumnViews.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

#include <string>

#include "app/MainLayout.h"
#include "config/TableColumnsManagment.h"
#include "core/Logger.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"

template <class View>
int ItemViewColumns<View>::ColumnCount() const {
  return view_ && view_->model() ? view_->model()->columnCount() : 0;
}

template <class View>
std::string ItemViewColumns<View>::ColumnHeaderText(int column) const {
  if (!Valid(column)) return {};
  return FromQString(view_->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}

template <class View>
int ItemViewColumns<View>::ColumnWidth(int column) const {
  return Valid(column) ? view_->columnWidth(column) : 0;
}

template <class View>
void ItemViewColumns<View>::SetColumnWidth(int column, int width) {
  if (Valid(column)) view_->setColumnWidth(column, width);
}

// The multi-line list keeps a stored width at which its rows would be cut
// off (it is shown without a header to widen the column again).
template <>
void ItemViewColumns<CZRListCtrl>::SetColumnWidth(int column, int width) {
  if (Valid(column) && !view_->SetStoredColumnWidth(column, width))
    TheLogger().Log("Gespeicherte Spaltenbreite " + std::to_string(width) + " der Trefferliste (Spalte " +
                    std::to_string(column) + ") zu klein, die Breite bleibt");
}

template class ItemViewColumns<QTreeView>;
template class ItemViewColumns<QTableView>;
template class ItemViewColumns<CZRListCtrl>;

int LayoutColumnView::ColumnCount() const { return columns_.GetColumnCount(list_); }

std::string LayoutColumnView::ColumnHeaderText(int column) const {
  return Valid(column) ? columns_.GetColumnName(list_, column) : std::string();
}

int LayoutColumnView::ColumnWidth(int column) const { return Valid(column) ? columns_.GetColumnWidth(list_, column) : 0; }

void LayoutColumnView::SetColumnWidth(int column, int width) {
  if (Valid(column)) columns_.SetColumnWidth(list_, column, width);
}

int NeededColumnWidth(const QAbstractItemView* view, QHeaderView* header, int column) {
  constexpr int kCellMargins = 12;
  const int caption = header->sectionSizeHint(column);
  const QString captionText = view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const char* typical = TypicalCellText(FromQString(captionText));
  const int cells = *typical ? QFontMetrics(view->font()).horizontalAdvance(ToQString(typical)) + kCellMargins : 0;
  return std::max(caption, cells);
}
