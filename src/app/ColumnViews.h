#pragma once
// The main window's lists as the column layout and the options dialog see
// them (ColumnListView): a list widget of the window, and the sort list,
// whose window is not built yet, as the layout keeps its columns.
#include <string>

#include "config/ColumnListView.h"

class CZRListCtrl;
class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTreeView;
class TableColumnsManagment;

// The header captions and widths of a list widget (a tree or a table view
// of the window; UI thread only).
template <class View>
class ItemViewColumns final : public ColumnListView {
 public:
  explicit ItemViewColumns(View* view) : view_(view) {}
  int ColumnCount() const override;
  std::string ColumnHeaderText(int column) const override;
  int ColumnWidth(int column) const override;
  void SetColumnWidth(int column, int width) override;

 private:
  bool Valid(int column) const { return column >= 0 && column < ColumnCount(); }
  View* view_;
};
using TreeColumnView = ItemViewColumns<QTreeView>;    // the hit list
using TableColumnView = ItemViewColumns<QTableView>;  // the agent list
using ResultGridColumnView = ItemViewColumns<CZRListCtrl>;  // the multi-line result list

// One group of the column layout (TableColumnsManagment::kHitList or
// kSortList) with the widths it holds now. Until the sort window exists this
// stands for its list, so that the widths the layout loaded are kept.
class LayoutColumnView final : public ColumnListView {
 public:
  LayoutColumnView(TableColumnsManagment& columns, int list) : columns_(columns), list_(list) {}
  int ColumnCount() const override;
  std::string ColumnHeaderText(int column) const override;
  int ColumnWidth(int column) const override;
  void SetColumnWidth(int column, int width) override;

 private:
  bool Valid(int column) const { return column >= 0 && column < ColumnCount(); }
  TableColumnsManagment& columns_;
  int list_;
};

// The width column `column` of a list needs in the list's font: its caption
// with the header's margins, and its usual cells (TypicalCellText of its
// caption) with the cell margins. UI thread only.
int NeededColumnWidth(const QAbstractItemView* view, QHeaderView* header, int column);
