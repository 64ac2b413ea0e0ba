#include "dialogs/actions/dlg_archivliste.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "actions/HitArchiveView.h"
#include "config/ApplicationConfig.h"
#include "core/ColourScheme.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/QtColour.h"

namespace hv = hit_archive_view;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// The list, with the hint painted over its empty area.
class ArchiveTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  QFont hintFont;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QTreeWidget::paintEvent(event);
    if (topLevelItemCount() > 0) return;
    QPainter p(viewport());
    p.setFont(hintFont);
    p.setPen(QColor(0, 0, 0));
    p.drawText(viewport()->rect().adjusted(8, 0, -8, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               ToQString(hv::kEmptyText));
  }
};

}  // namespace

dlg_archivliste::dlg_archivliste(CarContainerArray& archive, QWidget* parent)
    : ColorDialog(parent), archive_(archive) {
  setWindowTitle(ToQString(hv::kTitle));
  setModal(false);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  auto* tree = new ArchiveTree(this);
  list_ = tree;
  list_->setObjectName(QStringLiteral("archiveList"));  // control 1087
  ok_ = new CButtonST(QStringLiteral("OK"), this);
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] { hide(); });
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->installEventFilter(this);
  list_->header()->setSectionsClickable(true);
  list_->header()->setSortIndicatorShown(false);
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderItemClick(column); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { OnDblclkList(); });
  question_ = [this](const std::string& caption, const std::string& text) {
    ODQuestionBox box(this);
    box.caption = caption;
    box.text = text;
    box.SetButtonTexts("Ja", "Nein");
    return box.DoModal() != IDCANCEL;
  };
  OnInitDialog();
}

dlg_archivliste::~dlg_archivliste() = default;

bool dlg_archivliste::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  style_ = std::make_unique<DialogStyle>(this);
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  QStringList titles;
  for (const hv::Column& c : hv::kColumns) titles << ToQString(c.title);
  list_->setHeaderLabels(titles);
  for (int i = 0; i < hv::kColumnCount; ++i) {
    const hv::Column& c = hv::kColumns[static_cast<std::size_t>(i)];
    list_->headerItem()->setTextAlignment(i, c.rightAligned ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
    list_->setColumnWidth(i, c.width);
  }
  list_->header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: %1; }").arg(ToQColor(ColorDialogGrey()).name()));
  static_cast<ArchiveTree*>(list_)->hintFont = style_->GetArialFont();
  SetListStyle(theConfig.BigLetters);
  resize(885, 530);  // 590 x 326 dialog units
  Layout();
  return true;
}

void dlg_archivliste::SetListStyle(bool large) {
  list_->setFont(large ? style_->GetLargeArialFont() : style_->GetArialFont());
}

void dlg_archivliste::Layout() {
  const int w = width(), h = height();
  list_->setGeometry(4, 4, std::max(0, w - 8), std::max(0, h - 39));
  ok_->setGeometry(w - 96, h - 29, 90, 23);
}

void dlg_archivliste::resizeEvent(QResizeEvent* event) {
  ColorDialog::resizeEvent(event);
  Layout();
}

void dlg_archivliste::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

// ---- Rows ----

void dlg_archivliste::FillList(const CarContainerArray& hits) {
  list_->clear();
  rows_.clear();
  for (const CarContainerPtr& v : hits)
    if (v) AddRowAtTop(v);
}

void dlg_archivliste::AddRowAtTop(const CarContainerPtr& vehicle) {
  auto* item = new QTreeWidgetItem();
  for (int c = 0; c < hv::kColumnCount; ++c) {
    item->setText(c, ToQString(hv::CellText(*vehicle, c)));
    item->setTextAlignment(c, hv::kColumns[static_cast<std::size_t>(c)].rightAligned
                                  ? Qt::AlignRight | Qt::AlignVCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter);
    item->setForeground(c, ToQColor(kBlack));
    item->setBackground(c, ToQColor(kWhite));
  }
  list_->insertTopLevelItem(0, item);
  rows_.insert(rows_.begin(), vehicle);
}

void dlg_archivliste::ShowNormal() {
  if (QWidget* p = parentWidget(); p && !isVisible()) move(p->geometry().center() - rect().center());
  showNormal();
  raise();
  activateWindow();
}

int dlg_archivliste::RowCount() const { return list_->topLevelItemCount(); }

CarContainerPtr dlg_archivliste::RowVehicle(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

std::string dlg_archivliste::CellText(int row, int column) const {
  const QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? FromQString(item->text(column)) : std::string();
}

COLORREF dlg_archivliste::CellColour(int row, int column) const {
  const QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? FromQColor(item->foreground(column).color()) : 0;
}

std::vector<int> dlg_archivliste::MarkedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < list_->topLevelItemCount(); ++r)
    if (list_->topLevelItem(r)->isSelected()) rows.push_back(r);
  return rows;
}

void dlg_archivliste::MarkRows(const std::vector<int>& rows) {
  list_->clearSelection();
  for (int r : rows)
    if (QTreeWidgetItem* item = list_->topLevelItem(r)) item->setSelected(true);
  if (!rows.empty()) list_->setCurrentItem(list_->topLevelItem(rows.front()), 0, QItemSelectionModel::NoUpdate);
}

void dlg_archivliste::ColourRow(int row, COLORREF text) {
  if (QTreeWidgetItem* item = list_->topLevelItem(row))
    for (int c = 0; c < hv::kColumnCount; ++c) {
      item->setForeground(c, ToQColor(text));
      item->setBackground(c, ToQColor(kWhite));
    }
}

// ---- Commands ----

void dlg_archivliste::OnHeaderItemClick(int column) {
  const int parameter = hv::SortParameter(column, sortSwitch_);
  sortSwitch_ = !sortSwitch_;
  if (column < 0 || column >= hv::kColumnCount || rows_.size() < 2) return;
  std::vector<std::size_t> order(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return hv::CompareForSort(*rows_[a], *rows_[b], parameter) < 0;
  });
  std::vector<QTreeWidgetItem*> items;
  items.reserve(rows_.size());
  while (list_->topLevelItemCount() > 0) items.push_back(list_->takeTopLevelItem(list_->topLevelItemCount() - 1));
  std::reverse(items.begin(), items.end());
  std::vector<CarContainerPtr> sorted;
  QList<QTreeWidgetItem*> ordered;
  for (std::size_t i : order) {
    sorted.push_back(rows_[i]);
    ordered.push_back(items[i]);
  }
  rows_ = std::move(sorted);
  list_->addTopLevelItems(ordered);
}

void dlg_archivliste::OnDblclkList() {
  const std::vector<int> marked = MarkedRows();
  if (marked.empty()) return;
  const CarContainerPtr vehicle = RowVehicle(marked.front());
  if (!vehicle) return;
  vehicle->seen = 1;
  if (opener_) opener_(vehicle);
  ColourRow(marked.front(), hv::kOpenedColour);
}

void dlg_archivliste::DeleteSelected() {
  const std::vector<int> marked = MarkedRows();
  if (marked.empty()) return;
  if (theConfig.warnings) {
    const bool one = marked.size() == 1;
    if (!question_(one ? "Fahrzeug löschen" : "Fahrzeuge löschen",
                   one ? "Soll das markierte Fahrzeug gelöscht werden?"
                       : "Sollen die markierten Fahrzeuge gelöscht werden?"))
      return;
  }
  const int first = marked.front();
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
    const CarContainerPtr vehicle = rows_[static_cast<std::size_t>(*it)];
    delete list_->takeTopLevelItem(*it);
    rows_.erase(rows_.begin() + *it);
    if (vehicle) hv::RemoveFromArchive(archive_, *vehicle);
  }
  if (first < RowCount()) MarkRows({first});
}

void dlg_archivliste::SelectAll() {
  list_->setFocus();
  list_->selectAll();
}

// ---- Keys ----

bool dlg_archivliste::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
    DeleteSelected();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
    SelectAll();
    return true;
  }
  return false;
}

void dlg_archivliste::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(event->key(), event->modifiers())) return;
  ColorDialog::keyPressEvent(event);
}

bool dlg_archivliste::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (HandleKey(key->key(), key->modifiers())) return true;
  }
  return ColorDialog::eventFilter(watched, event);
}
