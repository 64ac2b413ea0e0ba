/*
 * Presents a filtered list of agents to a Qt table view, one row per agent. Fill copies the
 * matching entries of the shared agent array into rows_, and the row numbers used by the selection
 * helpers and by data() are positions in rows_, not in the array. Refresh only announces changed
 * cells, so an agent that starts or stops matching the filter appears or disappears at the next
 * Fill. The view pointer may be null, and the methods that use it then do nothing or report no
 * selection.
 */
#include "app/AgentenTableController.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "agents/AgentTable.h"
#include "core/ColourScheme.h"
#include "platform/TextCodec.h"
#include "ui/QtColour.h"

AgentenTableController::AgentenTableController(AgentArray& agents, QObject* parent)
    : QAbstractTableModel(parent), agents_(agents) {}

void AgentenTableController::InitColumns() {
  if (!view_) return;
  // The model goes in first because the header has no sections to size until it knows the column
  // count.
  view_->setModel(this);
  for (int c = 0; c < kAgentTableColumnCount; ++c) view_->setColumnWidth(c, AgentTableColumnAt(c).width);
}

void AgentenTableController::Fill() {
  // Read before the reset, which drops the view's selection. The selection returns by row number,
  // so a different agent may be selected if the rows shifted, and several selected rows shrink to
  // the first.
  const int selected = FirstSelectedRow();
  beginResetModel();
  rows_.clear();
  for (const auto& a : agents_)
    if (a && a->visible == 1 && MatchesFilter(*a, filter_)) rows_.push_back(a);
  endResetModel();
  SelectOnly(selected);
}

void AgentenTableController::Refresh() {
  // With no rows, the last index below would be row -1.
  if (rows_.empty()) return;
  const int selected = FirstSelectedRow();
  emit dataChanged(index(0, kAgentColumnHits), index(static_cast<int>(rows_.size()) - 1, kAgentColumnActive));
  SelectOnly(selected);
}

void AgentenTableController::SelectAll() {
  if (!view_) return;
  view_->setFocus();
  view_->selectAll();
  // Makes the last row current; NoUpdate keeps the full selection just made.
  if (!rows_.empty())
    view_->selectionModel()->setCurrentIndex(index(static_cast<int>(rows_.size()) - 1, 0),
                                             QItemSelectionModel::NoUpdate);
}

void AgentenTableController::SelectOnly(int row) {
  if (!view_ || !view_->selectionModel()) return;
  QItemSelectionModel* sel = view_->selectionModel();
  // Callers may pass -1 for "no row", and a row beyond a shortened list also ends up here.
  if (row < 0 || row >= rowCount()) {
    sel->clearSelection();
    return;
  }
  const QModelIndex at = index(row, 0);
  sel->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::shared_ptr<suchparameter> AgentenTableController::AgentAt(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[row];
}

// Compares by address, and gives -1 for an agent the filter left out.
int AgentenTableController::RowOf(const suchparameter* agent) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == agent) return static_cast<int>(i);
  return -1;
}

int AgentenTableController::FirstSelectedRow() const {
  if (!view_ || !view_->selectionModel()) return -1;
  int first = -1;
  // selectedRows() promises no order, so the minimum is searched for: 4, 2, 7 gives 2.
  for (const QModelIndex& i : view_->selectionModel()->selectedRows())
    if (first < 0 || i.row() < first) first = i.row();
  return first;
}

std::vector<std::shared_ptr<suchparameter>> AgentenTableController::SelectedAgents() const {
  std::vector<std::shared_ptr<suchparameter>> out;
  if (!view_ || !view_->selectionModel()) return out;
  std::vector<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows.push_back(i.row());
  // Sorting returns the agents in table order, not in the order they were clicked.
  std::sort(rows.begin(), rows.end());
  for (int r : rows)
    if (auto a = AgentAt(r)) out.push_back(std::move(a));
  return out;
}

int AgentenTableController::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AgentenTableController::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kAgentTableColumnCount;
}

QVariant AgentenTableController::data(const QModelIndex& index, int role) const {
  // An invalid index has row -1, which AgentAt turns into null.
  const auto agent = AgentAt(index.row());
  if (!agent) return {};
  const suchparameter& a = *agent;
  const int c = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return c == kAgentColumnActive ? QVariant() : QVariant(ToQString(AgentCellText(a, c)));
    case Qt::CheckStateRole:
      if (c != kAgentColumnActive) return {};
      return a.Agentaktiv.load() == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
      // 0xFFFFFF counts as no colour of its own, so the view's default background shows.
      if (c == kAgentColumnName && a.Agentenfarbe != 0xFFFFFF) return ToQColor(a.Agentenfarbe);
      if (c == kAgentColumnHits) return ToQColor(a.GetStateColour());
      return {};
    case Qt::ForegroundRole:
      if (c == kAgentColumnName || c == kAgentColumnHits) return QColor(Qt::black);
      return {};
    case Qt::DecorationRole:
      if (c != kAgentColumnName) return {};
      return images_[AgentRowImage(a)];
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((AgentTableColumnAt(c).right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant AgentenTableController::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kAgentTableColumnCount) return {};
  if (role == Qt::DisplayRole) return ToQString(AgentTableColumnAt(section).caption);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((AgentTableColumnAt(section).right ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags AgentenTableController::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The box is toggled by the window's click handler, which sends the command.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
