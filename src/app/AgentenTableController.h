#pragma once
// The agent list of the main window as a table model: one row per listed
// agent that matches the quick filter, in the order of the agent array, the
// eighteen columns of agents/AgentTable.h. The model reads the records
// live: the check state of "Aktiv", the agent colour behind the name, the
// state colour behind the hit count and the four pictures of the first column.
//
// Fill rebuilds the rows (after every change of the agents); Refresh tells
// the view that the changing columns ("Treffer" to "Aktiv") changed (timer
// 102). Both keep the first selected row by its index, or select none.
//
// The main window owns one, with its view; UI thread only.
#include <QAbstractTableModel>
#include <QIcon>
#include <QPointer>
#include <QTableView>
#include <array>
#include <string>
#include <vector>

#include "core/Suchparameter.h"

class AgentenTableController : public QAbstractTableModel {
  Q_OBJECT
 public:
  AgentenTableController(AgentArray& agents, QObject* parent = nullptr);

  // The view this model fills; its columns are set by InitColumns.
  void SetView(QTableView* view) { view_ = view; }
  // The four pictures of the first column (plain, e-mail, inactive, home agent).
  void SetImages(std::array<QIcon, 4> images) { images_ = std::move(images); }
  // Captions, alignment and widths of the columns; the header in the dialog grey.
  void InitColumns();
  void Fill();
  void Refresh();
  void SelectAll();

  // The quick filter (trimmed when matched).
  void SetFilter(std::string filter) { filter_ = std::move(filter); }
  const std::string& Filter() const { return filter_; }

  // The agent of a row; nullptr outside the rows.
  std::shared_ptr<suchparameter> AgentAt(int row) const;
  int RowOf(const suchparameter* agent) const;
  // The first selected row of the view; -1 when none.
  int FirstSelectedRow() const;
  // The agents of the selected rows, top to bottom.
  std::vector<std::shared_ptr<suchparameter>> SelectedAgents() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void SelectOnly(int row);

  AgentArray& agents_;
  QPointer<QTableView> view_;
  std::vector<std::shared_ptr<suchparameter>> rows_;
  std::array<QIcon, 4> images_;
  std::string filter_;
};
