#include "app/ColumnViews.h"

#include <QTableView>
#include <QTreeWidget>

#include "config/TableColumnsManagment.h"
#include "platform/TextCodec.h"

int TreeColumnView::ColumnCount() const { return tree_ ? tree_->columnCount() : 0; }

std::string TreeColumnView::ColumnHeaderText(int column) const {
  if (!Valid(column) || !tree_->headerItem()) return {};
  return FromQString(tree_->headerItem()->text(column));
}

int TreeColumnView::ColumnWidth(int column) const { return Valid(column) ? tree_->columnWidth(column) : 0; }

void TreeColumnView::SetColumnWidth(int column, int width) {
  if (Valid(column)) tree_->setColumnWidth(column, width);
}

int LayoutColumnView::ColumnCount() const { return columns_.GetColumnCount(list_); }

std::string LayoutColumnView::ColumnHeaderText(int column) const {
  return Valid(column) ? columns_.GetColumnName(list_, column) : std::string();
}

int LayoutColumnView::ColumnWidth(int column) const { return Valid(column) ? columns_.GetColumnWidth(list_, column) : 0; }

void LayoutColumnView::SetColumnWidth(int column, int width) {
  if (Valid(column)) columns_.SetColumnWidth(list_, column, width);
}

int TableColumnView::ColumnCount() const { return table_ && table_->model() ? table_->model()->columnCount() : 0; }

std::string TableColumnView::ColumnHeaderText(int column) const {
  if (!Valid(column)) return {};
  return FromQString(table_->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}

int TableColumnView::ColumnWidth(int column) const { return Valid(column) ? table_->columnWidth(column) : 0; }

void TableColumnView::SetColumnWidth(int column, int width) {
  if (Valid(column)) table_->setColumnWidth(column, width);
}
