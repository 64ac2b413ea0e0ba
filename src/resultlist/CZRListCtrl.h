#pragma once
// CZRListCtrl: the multi-line result list of the main window (and later of
// the sort list window). An item view over CZRListModel with five columns and
// uniform 84-pixel rows; one delegate paints each cell from the row's element
// tree and routes clicks into it. A clicked link arrives as action(code, row).
// When a thumbnail download ends, OnPictureLoaded (queued onto the UI thread
// by the download worker) redraws the row of that vehicle.
//
// The view keeps nothing per row: every row has the same height, so a row's
// place is its number times the height, and which rows a screen shows is one
// division. Adding a row at the top of 125,000 costs what it costs at the top
// of ten (no header sections to shift, no layout pass), and painting one
// screen builds and paints only the visible rows. No widget per row, no
// headers (the column widths sit in the view). UI thread only.
#include <QAbstractItemView>
#include <QByteArray>
#include <QStyledItemDelegate>
#include <set>
#include <vector>

#include "resultlist/CZRListModel.h"

class CZRListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit CZRListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // The rows painted since the last reset (for tests and benchmarks).
  mutable std::set<int> paintedRows;
};

class CZRListCtrl : public QAbstractItemView {
  Q_OBJECT
 public:
  explicit CZRListCtrl(QWidget* parent = nullptr);
  // Uses the model (not owned) and connects its actions.
  void SetListModel(CZRListModel* model);
  CZRListModel* ListModel() const { return model_; }
  // Sets the five column widths and the row height.
  void SetupColumns();
  void SetRowHeight(int height);
  int GetColumnCount() const;
  // Null outside the rows or columns.
  CZRDesignElement* GetItemElement(int row, int column);
  void RedrawRow(int row);
  CZRListDelegate* Delegate() const { return delegate_; }

  // Column widths and row geometry (0 / -1 outside the columns and rows).
  int columnWidth(int column) const;
  void setColumnWidth(int column, int width);
  // A width from a stored layout: one below the column's minimum (a layout
  // in which the rows would be cut) is passed over and the column keeps its
  // width. False when passed over.
  bool SetStoredColumnWidth(int column, int width);
  int rowHeight() const { return rowHeight_; }
  // The row at viewport height y, -1 where there is none.
  int rowAt(int y) const;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void setModel(QAbstractItemModel* model) override;
  void reset() override;

 public slots:
  // id: the vehicle's 16-byte GUID.
  void OnPictureLoaded(QByteArray id);

 signals:
  void action(int code, int row);
  void rowRedrawn(int row);

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  bool viewportEvent(QEvent* event) override;

 private:
  int RowCount() const;
  int ColumnLeft(int column) const;  // in content coordinates
  int ColumnAt(int contentX) const;  // -1 outside the columns
  int ContentWidth() const;
  // The viewport rectangle of rows first..last over the columns left..right.
  QRect RowsRect(int first, int last, int left, int right) const;
  // Repaints what moved after rows from `start` on were inserted or removed.
  void RowsMoved(int start);
  void UpdateScrollBars();
  // The viewport's background is one opaque colour, filled by Qt: the list
  // then fills it itself, only where no cell lies, instead of Qt filling all
  // of it under the cells first. Followed on palette and style changes.
  bool PlainBackground() const;
  void FollowBackground();

  CZRListModel* model_ = nullptr;
  QMetaObject::Connection rowsRemoved_;
  CZRListDelegate* delegate_;
  std::vector<int> widths_;
  int rowHeight_ = CZRListModel::kRowHeight;
};
