#pragma once
// The main window's lists as the column layout and the options dialog see
// them (ColumnListView): a list widget of the window, and the sort list,
// whose window is not built yet, as the layout keeps its columns.
#include <string>

#include "config/ColumnListView.h"

class QTableView;
class QTreeWidget;
class TableColumnsManagment;

// The header captions and widths of a list widget (UI thread only).
class TreeColumnView final : public ColumnListView {
 public:
  explicit TreeColumnView(QTreeWidget* tree) : tree_(tree) {}
  int ColumnCount() const override;
  std::string ColumnHeaderText(int column) const override;
  int ColumnWidth(int column) const override;
  void SetColumnWidth(int column, int width) override;

 private:
  bool Valid(int column) const { return column >= 0 && column < ColumnCount(); }
  QTreeWidget* tree_;
};

// The header captions and widths of a table view (the agent list; UI thread only).
class TableColumnView final : public ColumnListView {
 public:
  explicit TableColumnView(QTableView* table) : table_(table) {}
  int ColumnCount() const override;
  std::string ColumnHeaderText(int column) const override;
  int ColumnWidth(int column) const override;
  void SetColumnWidth(int column, int width) override;

 private:
  bool Valid(int column) const { return column >= 0 && column < ColumnCount(); }
  QTableView* table_;
};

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
