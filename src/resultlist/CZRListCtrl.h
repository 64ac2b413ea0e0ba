#pragma once
// CZRListCtrl: the multi-line result list of the main window (and later of
// the sort list window). A QTableView over CZRListModel with five columns and
// uniform 84-pixel rows; one delegate paints each cell from the row's element
// tree and routes clicks into it. A clicked link arrives as action(code, row).
// When a thumbnail download ends, OnPictureLoaded (queued onto the UI thread
// by the download worker) redraws the row of that vehicle.
//
// No widget per row: 125,000 rows cost only their model entries, and only
// visible rows are built and painted. UI thread only.
#include <QByteArray>
#include <QStyledItemDelegate>
#include <QTableView>
#include <set>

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

class CZRListCtrl : public QTableView {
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

 public slots:
  // id: the vehicle's 16-byte GUID.
  void OnPictureLoaded(QByteArray id);

 signals:
  void action(int code, int row);
  void rowRedrawn(int row);

 private:
  CZRListModel* model_ = nullptr;
  CZRListDelegate* delegate_;
};
