/*
 * Shows an option model as a tree whose check boxes and radio buttons are plain icons. SetModel
 * builds one item per node, and items_ runs parallel to the model's nodes, so a node index finds
 * its item and the index stored in an item finds its node. Mouse clicks and the space bar both end
 * in ClickItem, which changes the model, redraws the icons from it and then emits OptionChanged.
 * The model holds the state; the items only display it.
 */
#include "ui/OptionTreeCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "platform/TextCodec.h"
#include "ui/QtColour.h"

namespace {

// Item data role holding the node's index, the way back from a clicked item to its node.
constexpr int kNodeRole = Qt::UserRole + 1;

// The group image: a small folder in warm colours, painted once.
QIcon MakeGroupIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QColor(150, 110, 30));
  p.setBrush(QColor(240, 200, 90));
  p.drawRoundedRect(QRectF(1.5, 3.5, 6, 3), 1, 1);
  p.setBrush(QColor(250, 215, 110));
  p.drawRoundedRect(QRectF(1.5, 5.5, 13, 9), 1.5, 1.5);
  return QIcon(pm);
}

}  // namespace

OptionTreeCtrl::OptionTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  header()->hide();
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(16, 16));
  groupIcon_ = MakeGroupIcon();
  // The four state icons are drawn once here, with the style and palette the control has at
  // construction, and shared by the items.
  checkOn_ = IndicatorIcon(false, true);
  checkOff_ = IndicatorIcon(false, false);
  radioOn_ = IndicatorIcon(true, true);
  radioOff_ = IndicatorIcon(true, false);
  connect(this, &QTreeWidget::itemClicked, this, &OptionTreeCtrl::OnItemClicked);
}

// Lets the widget style draw its own indicator into a transparent 16-pixel picture, with a margin
// of one pixel on each side.
QIcon OptionTreeCtrl::IndicatorIcon(bool radio, bool on) const {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QStyleOptionButton opt;
  opt.rect = QRect(1, 1, 14, 14);
  opt.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
  opt.palette = palette();
  opt.palette.setColor(QPalette::Base, Qt::white);
  // The mark on the white box stays dark under a dark desktop.
  KeepTextReadable(opt.palette, QPalette::Base, QPalette::Text);
  style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, nullptr);
  return QIcon(pm);
}

void OptionTreeCtrl::SetModel(const OptionTreeModel& model) {
  clear();
  // clear() has just deleted the items, so the pointers to them must go as well.
  items_.clear();
  model_ = model;
  const auto& nodes = model_.Nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const OptionNode& n = nodes[i];
    // items_ holds only the nodes handled so far, so a parent must come before its children. Node
    // 3 with parent 1 hangs under items_[1]; a parent of -1, or one not yet built, puts the node
    // at the top level.
    QTreeWidgetItem* item = n.parent >= 0 && n.parent < static_cast<int>(items_.size())
                                ? new QTreeWidgetItem(items_[n.parent])
                                : new QTreeWidgetItem(this);
    item->setText(0, ToQString(n.label));
    item->setData(0, kNodeRole, static_cast<int>(i));
    // Not user-checkable, so Qt does not toggle anything itself; state changes go through the
    // model.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (n.kind == OptionKind::Group) item->setIcon(0, groupIcon_);
    items_.push_back(item);
  }
  // A second pass, so that each group already has its children when it is opened.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].kind == OptionKind::Group) items_[i]->setExpanded(nodes[i].expanded);
  RefreshStates();
}

// Reads the state of all check and radio nodes again, so callers need not know which nodes a
// change in the model touched.
void OptionTreeCtrl::RefreshStates() {
  const auto& nodes = model_.Nodes();
  for (std::size_t i = 0; i < nodes.size() && i < items_.size(); ++i) {
    const OptionNode& n = nodes[i];
    if (n.kind == OptionKind::Check) items_[i]->setIcon(0, n.state ? checkOn_ : checkOff_);
    else if (n.kind == OptionKind::Radio) items_[i]->setIcon(0, n.state ? radioOn_ : radioOff_);
  }
}

void OptionTreeCtrl::SetCheck(int id, bool on) {
  // Setting a state from code emits no OptionChanged; only ClickItem does.
  model_.SetCheck(id, on);
  RefreshStates();
}

void OptionTreeCtrl::ClickItem(int id) {
  if (!model_.Has(id)) return;
  const bool state = model_.Click(id);
  RefreshStates();
  // Sent after the refresh, so a receiver already finds model and icons in the new state. An
  // unknown id sends nothing.
  emit OptionChanged(id, state);
}

QTreeWidgetItem* OptionTreeCtrl::ItemOf(int id) const {
  // An index outside items_ gives a null pointer, which callers must expect.
  const int n = model_.NodeOf(id);
  return n >= 0 && n < static_cast<int>(items_.size()) ? items_[n] : nullptr;
}

QTreeWidgetItem* OptionTreeCtrl::GroupItem(const std::string& label) const {
  const int n = model_.FindGroup(label);
  return n >= 0 && n < static_cast<int>(items_.size()) ? items_[n] : nullptr;
}

void OptionTreeCtrl::OnItemClicked(QTreeWidgetItem* item, int) {
  if (!item) return;
  const int n = item->data(0, kNodeRole).toInt();
  if (n < 0 || n >= static_cast<int>(model_.Nodes().size())) return;
  const OptionNode& node = model_.Nodes()[n];
  if (node.kind == OptionKind::Group) return;  // groups open and close by their arrow
  ClickItem(node.id);
}

void OptionTreeCtrl::keyPressEvent(QKeyEvent* event) {
  // Holding the key down toggles only once, as repeats go to the base class. A handled press is
  // not passed on, so the tree's own reaction to the space bar does not run as well.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && currentItem()) {
    OnItemClicked(currentItem(), 0);
    return;
  }
  QTreeWidget::keyPressEvent(event);
}
