#include "dialogs/actions/VehicleListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "core/ColourScheme.h"
#include "platform/TextCodec.h"
#include "ui/QtColour.h"

namespace {

// The keys the list hands to the window, by command.
enum class KeyCommand { kNone, kDelete, kEnter, kSelectAll, kRefresh };
struct KeyRow {
  int key;
  bool control;  // Ctrl held down
  KeyCommand command;
};
constexpr KeyRow kKeys[] = {
    {Qt::Key_Delete, false, KeyCommand::kDelete},   {Qt::Key_Backspace, false, KeyCommand::kDelete},
    {Qt::Key_Return, false, KeyCommand::kEnter},    {Qt::Key_Enter, false, KeyCommand::kEnter},
    {Qt::Key_A, true, KeyCommand::kSelectAll},      {Qt::Key_F5, false, KeyCommand::kRefresh},
};

KeyCommand CommandOf(const QKeyEvent& event) {
  const bool control = event.modifiers() & Qt::ControlModifier;
  for (const KeyRow& row : kKeys)
    if (row.key == event.key() && (!row.control || control)) return row.command;
  return KeyCommand::kNone;
}

Qt::Alignment AlignmentOf(bool right) { return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter; }

}  // namespace

VehicleListCtrl::VehicleListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { HeaderClick(column); });
}

void VehicleListCtrl::SetColumns(const std::vector<vehicle_list::Heading>& headings) {
  headings_ = headings;
  QStringList titles;
  for (const vehicle_list::Heading& h : headings) titles << ToQString(h.title);
  setHeaderLabels(titles);
  for (std::size_t i = 0; i < headings.size(); ++i)
    headerItem()->setTextAlignment(static_cast<int>(i), AlignmentOf(headings[i].rightAligned));
  header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: %1;%2 }")
          .arg(ToQColor(ColorDialogGrey()).name(), SheetTextColour(ToQColor(ColorDialogGrey()), QPalette::ButtonText)));
}

void VehicleListCtrl::SetEmptyText(const std::string& text, const QFont& font) {
  emptyText_ = ToQString(text);
  hintFont_ = font;
  viewport()->update();
}

std::string VehicleListCtrl::EmptyText() const { return FromQString(emptyText_); }

void VehicleListCtrl::SetSorting(vehicle_list::SortSwitch* sortSwitch, SortOrder order) {
  sortSwitch_ = sortSwitch;
  order_ = std::move(order);
}

// ---- Rows ----

void VehicleListCtrl::ClearRows() {
  clear();
  records_.clear();
}

void VehicleListCtrl::AddRow(std::shared_ptr<void> record, const vehicle_list::RowLook& cells, bool atTop) {
  auto* item = new QTreeWidgetItem;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const int column = static_cast<int>(c);
    item->setText(column, ToQString(cells[c].text));
    item->setForeground(column, ToQColor(cells[c].textColour));
    item->setBackground(column, ToQColor(cells[c].background));
    item->setTextAlignment(column, AlignmentOf(c < headings_.size() && headings_[c].rightAligned));
  }
  if (atTop) {
    insertTopLevelItem(0, item);
    records_.insert(records_.begin(), std::move(record));
  } else {
    addTopLevelItem(item);
    records_.push_back(std::move(record));
  }
}

std::shared_ptr<void> VehicleListCtrl::RecordAt(int row) const {
  return row >= 0 && row < RowCount() ? records_[static_cast<std::size_t>(row)] : nullptr;
}

std::shared_ptr<void> VehicleListCtrl::RemoveRow(int row) {
  if (row < 0 || row >= RowCount()) return nullptr;
  std::shared_ptr<void> record = records_[static_cast<std::size_t>(row)];
  delete takeTopLevelItem(row);
  records_.erase(records_.begin() + row);
  return record;
}

std::string VehicleListCtrl::CellText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? FromQString(item->text(column)) : std::string();
}

COLORREF VehicleListCtrl::CellColour(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? FromQColor(item->foreground(column).color()) : 0;
}

COLORREF VehicleListCtrl::CellBackground(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? FromQColor(item->background(column).color()) : 0;
}

void VehicleListCtrl::ColourRow(int row, COLORREF textColour, const std::function<bool(COLORREF)>& keep) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return;
  for (int c = 0; c < columnCount(); ++c) {
    if (keep && keep(FromQColor(item->foreground(c).color()))) continue;
    item->setForeground(c, ToQColor(textColour));
  }
}

// ---- Marking and order ----

std::vector<int> VehicleListCtrl::MarkedRows() const {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : selectedItems()) rows.push_back(indexOfTopLevelItem(item));
  std::sort(rows.begin(), rows.end());
  return rows;
}

void VehicleListCtrl::MarkRows(const std::vector<int>& rows) {
  clearSelection();
  for (int r : rows)
    if (QTreeWidgetItem* item = topLevelItem(r)) item->setSelected(true);
  if (!rows.empty())
    if (QTreeWidgetItem* item = topLevelItem(rows.front())) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
}

void VehicleListCtrl::MarkAll() {
  setFocus();
  selectAll();
}

void VehicleListCtrl::HeaderClick(int column) {
  if (!sortSwitch_) return;
  const bool on = sortSwitch_->Click();
  if (column < 0 || column >= columnCount() || RowCount() < 2 || !order_) return;
  ApplyOrder(order_(column, on));
}

void VehicleListCtrl::ApplyOrder(const std::vector<std::size_t>& order) {
  if (order.size() != records_.size()) return;
  // The marks move with their rows, as the list's own sort keeps them.
  QTreeWidgetItem* current = currentItem();
  std::vector<QTreeWidgetItem*> items;
  items.reserve(records_.size());
  std::vector<QTreeWidgetItem*> marked;
  for (QTreeWidgetItem* item : selectedItems()) marked.push_back(item);
  while (topLevelItemCount() > 0) items.push_back(takeTopLevelItem(topLevelItemCount() - 1));
  std::reverse(items.begin(), items.end());
  std::vector<std::shared_ptr<void>> sorted;
  sorted.reserve(records_.size());
  QList<QTreeWidgetItem*> ordered;
  for (std::size_t i : order) {
    sorted.push_back(records_[i]);
    ordered.push_back(items[i]);
  }
  records_ = std::move(sorted);
  addTopLevelItems(ordered);
  for (QTreeWidgetItem* item : marked) item->setSelected(true);
  if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

// ---- Painting and keys ----

void VehicleListCtrl::paintEvent(QPaintEvent* event) {
  QTreeWidget::paintEvent(event);
  if (topLevelItemCount() > 0 || emptyText_.isEmpty()) return;
  QPainter p(viewport());
  p.setFont(hintFont_);
  // Black on the light list of a light desktop; on a dark list the colour
  // that reads there.
  p.setPen(ReadableTextOn(viewport()->palette().color(viewport()->backgroundRole()), QColor(0, 0, 0)));
  p.drawText(viewport()->rect().adjusted(8, 0, -8, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
}

bool VehicleListCtrl::HandleKey(const QKeyEvent& event) {
  const std::function<void()>* command = nullptr;
  switch (CommandOf(event)) {
    case KeyCommand::kDelete: command = &keys_.deleteMarked; break;
    case KeyCommand::kEnter:
      // Taken even without a command: Enter never reaches the dialog's default button.
      if (keys_.enter) keys_.enter();
      return true;
    case KeyCommand::kSelectAll: command = &keys_.selectAll; break;
    case KeyCommand::kRefresh: command = &keys_.refresh; break;
    case KeyCommand::kNone: break;
  }
  if (!command || !*command) return false;
  (*command)();
  return true;
}

void VehicleListCtrl::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(*event)) {
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}
