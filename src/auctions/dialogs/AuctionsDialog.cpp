/*
 * Shows the vehicles of one auction, or of easyautosale, in a sortable list with a search filter,
 * and opens or parks the selected one. A choice in the combo ends in OnCbnSelchangeAuction, which
 * fills the model from the hit container or the catalog, or starts a load. Load results arrive
 * through the delegate methods, are queued to the window's thread and only there change catalog,
 * model and combo. The info text is painted only while the model holds no rows, so a new text
 * clears the model first. Closing the window only hides it.
 */
#include "auctions/dialogs/AuctionsDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

#include "config/ApplicationConfig.h"
#include "config/ViewConfig.h"
#include "core/CarContainer.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/QtColour.h"

namespace av = auction_view;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kOpenedBlue = 0xFF0000;  // COLORREF: blue 255
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kOpenCommand = 40233;
constexpr int kParkCommand = 40236;

// The vehicle list with its status text painted below the header while it
// holds no rows.
class VehicleTable : public QTableView {
 public:
  explicit VehicleTable(const std::string& text, QWidget* parent) : QTableView(parent), text_(text) {
    // Tab leaves the table for the dialog's next control; the arrows move inside.
    setTabKeyNavigation(false);
  }
  QFont hintFont;

 protected:
  // The base class paints first, so the text lands on top of the empty viewport. One row in the
  // model is enough to suppress it, which is why a status text needs a cleared model to be seen.
  void paintEvent(QPaintEvent* event) override {
    QTableView::paintEvent(event);
    if ((model() && model()->rowCount() > 0) || text_.empty()) return;
    QPainter p(viewport());
    p.setFont(hintFont);
    p.setPen(QColor(0, 0, 0));
    p.drawText(viewport()->rect().adjusted(8, 4, -8, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               ToQString(text_));
  }

 private:
  // A reference to the owner's string, read anew at each paint: after the owner changes its text,
  // a viewport update is enough. The string has to outlive every paint of the table.
  const std::string& text_;
};

// The reload button's picture: a green circular arrow on light grey, 36 x 36.
QPixmap ReloadPicture() {
  QPixmap pm(36, 36);
  pm.fill(QColor(0xE6, 0xE6, 0xE6));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0x2E, 0x9E, 0x3A), 4, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  const QRectF ring(8, 8, 20, 20);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
  // starts at 60 degrees and spans 280, so it ends at 340 and leaves a gap of 80 degrees; the
  // arrow head below sits on the 60-degree end, near (23, 9).
  p.drawArc(ring, 60 * 16, 280 * 16);
  QPainterPath head;
  head.moveTo(25, 4);
  head.lineTo(31, 12);
  head.lineTo(21, 13);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2E, 0x9E, 0x3A));
  p.drawPath(head);
  return pm;
}

// The search picture: a blue magnifying glass, 18 x 21.
QPixmap MagnifierPicture() {
  QPixmap pm(18, 21);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1E, 0x5A, 0xC8), 2.5));
  p.drawEllipse(QRectF(2, 3, 10, 10));
  p.setPen(QPen(QColor(0x1E, 0x5A, 0xC8), 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(11, 12), QPointF(16, 18));
  return pm;
}

// The park command's icon: a white P on blue, 16 x 16.
QIcon ParkIcon() {
  QPixmap pm(16, 16);
  pm.fill(QColor(0x1E, 0x5A, 0xC8));
  QPainter p(&pm);
  QFont f(QStringLiteral("Arial"));
  f.setBold(true);
  f.setPixelSize(13);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("P"));
  return QIcon(pm);
}

}  // namespace

// ---- The model ----

int AuctionVehicleModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a child of a cell; a flat table has none, so the answer there must be 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AuctionVehicleModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : av::kColumnCount;
}

QVariant AuctionVehicleModel::data(const QModelIndex& index, int role) const {
  // Indexes without a cell and rows past the end give an empty value, so the unchecked access to
  // rows_ below stays in range.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& r = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return ToQString(av::CellText(*r.vehicle, index.column()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(av::Columns()[static_cast<std::size_t>(index.column())].rightAligned
                                     ? Qt::AlignRight | Qt::AlignVCenter
                                     : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole: return ToQColor(r.colour);
    case Qt::BackgroundRole: return ToQColor(kWhite);
    default: return {};
  }
}

QVariant AuctionVehicleModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= av::kColumnCount) return {};
  const av::Column& c = av::Columns()[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return ToQString(c.header);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(c.rightAligned ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

// Rebuilds all rows from the vehicles that match the prepared search text and returns how many
// there are, which becomes the counter's number. The model reset drops the view's selection, and
// the rows stand in the order of the given array, whatever sorting was in force before.
int AuctionVehicleModel::Fill(const CarContainerArray& vehicles, const std::string& preparedSearch) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(vehicles.size());
  for (const CarContainerPtr& v : vehicles) {
    // Null entries and vehicles that do not match are left out, so a row number is no index into
    // the given array; callers go through Vehicle(row).
    if (!v || !av::MatchesSearchText(*v, preparedSearch)) continue;
    // The sort keys are computed once here, so sorting compares stored keys instead of deriving
    // them from the vehicle at each comparison. The colour follows the seen mark, so an opened
    // vehicle is still blue after a refill.
    rows_.push_back({v, av::KeysOf(*v), v->seen ? kOpenedBlue : kBlack});
  }
  endResetModel();
  return static_cast<int>(rows_.size());
}

void AuctionVehicleModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void AuctionVehicleModel::Sort(int column, bool negated) {
  emit layoutAboutToBeChanged();
  // Descending order swaps the two operands instead of negating the result. Equal rows then still
  // compare as not less, which std::stable_sort requires, and they keep their present order in
  // both directions.
  std::stable_sort(rows_.begin(), rows_.end(), [column, negated](const Row& a, const Row& b) {
    return negated ? av::CompareRows(b.keys, a.keys, column) < 0 : av::CompareRows(a.keys, b.keys, column) < 0;
  });
  emit layoutChanged();
}

// Gives null for a row out of range, -1 included, so callers test the pointer and not the row.
CarContainerPtr AuctionVehicleModel::Vehicle(int row) const {
  return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].vehicle : nullptr;
}

COLORREF AuctionVehicleModel::TextColour(int row) const {
  return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].colour : kBlack;
}

void AuctionVehicleModel::SetTextColour(int row, COLORREF colour) {
  if (row < 0 || row >= rowCount()) return;
  rows_[static_cast<std::size_t>(row)].colour = colour;
  // Names the whole row, from the first to the last column, but only the foreground role, since
  // neither texts nor order have changed.
  emit dataChanged(index(row, 0), index(row, av::kColumnCount - 1), {Qt::ForegroundRole});
}

// ---- The window ----

AuctionsDialog::AuctionsDialog(AuctionsDialogHost* host, QWidget* parent) : ColorDialog(parent), host_(host) {
  setWindowTitle(QStringLiteral("Auktionen"));
  setModal(false);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  reload_ = new QPushButton(this);
  reload_->setObjectName(QStringLiteral("reloadButton"));  // control 1601
  reload_->setFlat(true);
  // Keeps Enter in the dialog from pressing the reload button and starting a load.
  reload_->setAutoDefault(false);
  connect(reload_, &QPushButton::clicked, this, [this] { LoadAuctions(); });
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("auctionCombo"));  // control 1600
  // QComboBox sends activated only for a choice by the user, not for setCurrentIndex.
  // FillAuctionCombo and ShowAuction rely on this to move the selection without starting the
  // handler; ChooseEntry calls the handler itself.
  connect(combo_, &QComboBox::activated, this, [this](int) { OnCbnSelchangeAuction(); });
  auto* table = new VehicleTable(infoText_, this);
  list_ = table;
  list_->setObjectName(QStringLiteral("vehicleList"));  // control 1602
  list_->setModel(&model_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionsClickable(true);
  list_->horizontalHeader()->setSortIndicatorShown(false);
  list_->horizontalHeader()->setHighlightSections(false);
  // In a scroll area the viewport receives the context menu events, so the filter has to sit there
  // and not on the table.
  list_->viewport()->installEventFilter(this);
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { OnHdnItemclickList(column); });
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex&) { OnNMDblclkList(); });
  counter_ = new CColorStatic(this);
  counter_->setObjectName(QStringLiteral("counter"));  // control 1627
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("searchEdit"));  // control 1165
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("searchPicture"));  // control 1460
  picture_->setPixmap(MagnifierPicture());
  picture_->setAlignment(Qt::AlignCenter);
  ok_ = new CButtonST(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("okButton"));
  connect(ok_, &QPushButton::clicked, this, [this] {
    StoreColumnWidths();
    StoreWindowSize();
    hide();
  });
  // The search field is polled, not followed key by key: typing several letters within 1.5 seconds
  // refilters the list once.
  searchTimer_.setInterval(1500);
  connect(&searchTimer_, &QTimer::timeout, this, [this] { CheckSearchText(); });
  // Comes last because it styles, fills and places the controls created above.
  OnInitDialog();
}

AuctionsDialog::~AuctionsDialog() {
  // No load result reaches the window from now on.
  if (catalog_) catalog_->SetDelegate(nullptr);
}

// The first call does the work and later calls return at once. The order inside matters: style_
// has to exist before the fonts are taken, and the combo's own model has to be set before
// FillAuctionCombo casts it.
bool AuctionsDialog::OnInitDialog() {
  if (initialised_) return true;
  setWindowIcon(QApplication::windowIcon());
  style_ = std::make_unique<DialogStyle>(this);
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  reload_->setIcon(QIcon(ReloadPicture()));
  reload_->setIconSize(QSize(36, 36));
  loadingVehicles_ = loadingAuctions_ = false;
  counter_->SetBkColor(ColorDialogGrey());
  counter_->setText(QString());
  counter_->setFont(style_->GetArialFont());
  // Has to be set before ArrangeControls is called below, which does nothing until then. Resize
  // events that come earlier are ignored for the same reason.
  initialised_ = true;
  // The columns and the combo's popup.
  infoText_ = av::kHintText;
  // The cast holds because the constructor creates list_ as a VehicleTable.
  static_cast<VehicleTable*>(list_)->hintFont = style_->GetArialFont();
  list_->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: %1;%2 }")
          .arg(ToQColor(ColorDialogGrey()).name(), SheetTextColour(ToQColor(ColorDialogGrey()), QPalette::ButtonText)));
  for (int c = 0; c < av::kColumnCount; ++c) list_->setColumnWidth(c, 100);
  auto* popup = new QTableView(combo_);
  popup->verticalHeader()->hide();
  popup->horizontalHeader()->hide();
  popup->setSelectionBehavior(QAbstractItemView::SelectRows);
  popup->setShowGrid(false);
  popup->setWordWrap(false);
  // Replaces the combo's default model by one with several columns, so that each entry can carry
  // its key beside the visible cells.
  combo_->setModel(new QStandardItemModel(0, av::kComboColumnCount, combo_));
  combo_->setView(popup);
  // The closed combo shows column 1. Column 0 holds the key that GetSelectedAuctionText and
  // ShowAuction read.
  combo_->setModelColumn(1);
  ApplyColumnWidths();
  FillAuctionCombo();
  ApplyListStyle(theConfig.BigLetters);
  RestoreWindowSize();
  ArrangeControls();
  return true;
}

void AuctionsDialog::SetSearchPollInterval(int milliseconds) { searchTimer_.setInterval(milliseconds); }

// ---- Layout, sizes, styles ----

void AuctionsDialog::ArrangeControls() {
  // The controls hang on the window's edges by fixed offsets. In a window of 800 x 600 the list
  // spans x 5 to 795 and y 44 to 566, and the OK button below it y 571 to 594.
  if (!initialised_) return;
  const int w = width(), h = height();
  reload_->setGeometry(5, 3, 36, 36);
  combo_->setGeometry(53, 9, 220, 20);
  // 78 is the 44 pixels above the list plus 34 for the strip with counter and OK button. The lower
  // bound of 0 avoids negative sizes in a very small window.
  list_->setGeometry(5, 44, std::max(0, w - 10), std::max(0, h - 78));
  picture_->setGeometry(w - 177, 9, 21, 21);
  search_->setGeometry(w - 158, 9, 150, 21);
  ok_->setGeometry(w - 99, h - 29, 93, 23);
  counter_->setGeometry(6, h - 26, 274, 14);
  search_->update();
}

void AuctionsDialog::RestoreWindowSize() {
  const AuctionDialogValues& size = theViewLayout.AuctionDialog;
  // The lower limits keep the window usable when the stored size is zero or too small: 0 x 0 opens
  // as 300 x 200.
  resize(std::max(size.WindowWidth, 300), std::max(size.WindowHeight, 200));
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Puts the window's middle on the middle of the area left free by the taskbar. With a free
    // area of 1920 x 1040 and a window of 800 x 600 the corner goes to (560, 220).
    move(area.center() - rect().center());
  }
}

// Each column names its width field in the layout by a member pointer, so this loop and its mirror
// StoreColumnWidths need no change when a column is added to the table of columns.
void AuctionsDialog::ApplyColumnWidths() {
  for (int c = 0; c < av::kColumnCount; ++c)
    list_->setColumnWidth(c, theViewLayout.AuctionListView.*(av::Columns()[static_cast<std::size_t>(c)].widthKey));
}

void AuctionsDialog::StoreColumnWidths() {
  for (int c = 0; c < av::kColumnCount; ++c)
    theViewLayout.AuctionListView.*(av::Columns()[static_cast<std::size_t>(c)].widthKey) = list_->columnWidth(c);
}

void AuctionsDialog::StoreWindowSize() {
  theViewLayout.AuctionDialog.WindowWidth = frameGeometry().width();
  theViewLayout.AuctionDialog.WindowHeight = frameGeometry().height();
}

// Sets the row height along with the font, at 6 pixels more than the font's height, since the rows
// do not follow a new font by themselves. Does nothing before style_ exists.
void AuctionsDialog::ApplyListStyle(bool large) {
  if (!style_) return;
  const QFont& font = large ? style_->GetLargeArialFont() : style_->GetArialFont();
  list_->setFont(font);
  list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
}

void AuctionsDialog::resizeEvent(QResizeEvent* event) {
  ColorDialog::resizeEvent(event);
  ArrangeControls();
}

void AuctionsDialog::ShowNormal() {
  // The easyautosale entry keeps the count of the combo's last filling.
  showNormal();
  raise();
  activateWindow();
}

// ---- Showing and hiding: the search field starts again ----

void AuctionsDialog::showEvent(QShowEvent* event) {
  ColorDialog::showEvent(event);
  OnShowWindow();
}

void AuctionsDialog::hideEvent(QHideEvent* event) {
  ColorDialog::hideEvent(event);
  OnShowWindow();
}

// Runs on showing and on hiding. CheckSearchText is called directly so that an old filter goes at
// once instead of at the next timer tick; when the last text was already empty, the list is not
// refilled.
void AuctionsDialog::OnShowWindow() {
  search_->clear();
  CheckSearchText();
  searchTimer_.start();
}

void AuctionsDialog::closeEvent(QCloseEvent* event) {
  StoreColumnWidths();
  StoreWindowSize();
  // An ignored close event keeps Qt from closing the window; hide() then only takes it off the
  // screen, and combo, list and running loads keep their object.
  event->ignore();
  hide();
}

// ---- The combo ----

void AuctionsDialog::FillAuctionCombo() {
  auto* m = qobject_cast<QStandardItemModel*>(combo_->model());
  if (!m) return;
  const BCAAuctionList auctions = catalog_ ? catalog_->GetAuctions() : BCAAuctionList{};
  const bool easy = theConfig.filterEasyautosaleVehicles;
  const int easyCount = easy && theHitContainer.HasEasyautosale() ? theHitContainer.GetEasyautosaleCount() : 0;
  const std::vector<av::ComboRow> rows = av::ComboRows(auctions, easy, easyCount);
  // Removes the rows only; clearing the whole model would drop its columns too.
  m->removeRows(0, m->rowCount());
  for (const av::ComboRow& row : rows) {
    QList<QStandardItem*> items;
    for (const std::string& cell : row.cells) items << new QStandardItem(ToQString(cell));
    // The model takes ownership of the items, so nothing is deleted here.
    m->appendRow(items);
  }
  auto* view = qobject_cast<QTableView*>(combo_->view());
  int width = 0;
  for (int c = 0; c < av::kComboColumnCount; ++c) {
    const int w = av::kComboColumnWidths[static_cast<std::size_t>(c)];
    if (view) {
      // A width of 0 in the table hides the column and adds nothing to the popup's width.
      view->setColumnHidden(c, w == 0);
      if (w > 0) view->setColumnWidth(c, w);
    }
    width += w;
  }
  if (view) {
    // The popup needs room for its frame as well and, when there are more entries than it shows at
    // once, for the scroll bar; otherwise the last column would be cut. The screen's width is the
    // upper limit.
    width += 2 * view->frameWidth();
    if (rows.size() > static_cast<std::size_t>(combo_->maxVisibleItems()))
      width += view->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = QApplication::primaryScreen()) width = std::min(width, screen->geometry().width());
    view->setMinimumWidth(width);
  }
  combo_->setCurrentIndex(0);  // no selection-change handling
}

// Reads the key from column 0 of the chosen entry, not the visible text. No choice and a blank key
// both give the empty text, which OnCbnSelchangeAuction takes as nothing to show.
std::string AuctionsDialog::GetSelectedAuctionText() const {
  const int row = combo_->currentIndex();
  if (row < 0) return {};
  const QModelIndex key = combo_->model()->index(row, 0);
  return FromQString(combo_->model()->data(key).toString().trimmed());
}

void AuctionsDialog::ChooseEntry(int index) {
  combo_->setCurrentIndex(index);
  OnCbnSelchangeAuction();
}

// Brings the list in line with the chosen entry, after a choice as well as after a changed search
// text. An auction whose vehicles the catalog holds is shown at once; for another one a load
// starts, and the list is filled when its result arrives.
void AuctionsDialog::OnCbnSelchangeAuction() {
  const std::string key = GetSelectedAuctionText();
  if (key.empty()) {
    SetInfoText({});
    SetCounter(0);
    return;
  }
  if (key == av::kEasyautosaleKey) {
    // The last live search reached no feed: said, as for a failed auction
    // load, until a run reaches them again.
    if (host_ && host_->EasyautosaleLoadFailed()) {
      SetInfoText(av::kEasyautosaleFailed);
      SetCounter(0);
      return;
    }
    // Takes back only the failure text of an earlier run. Any other text stays and is painted
    // again if no vehicle matches.
    if (infoText_ == av::kEasyautosaleFailed) SetInfoText({});
    SetCounter(ShowVehicles(theHitContainer.GetEasyautosaleArray()));
    return;
  }
  if (catalog_ && catalog_->HasAuctionVehicles(key)) {
    SetCounter(ShowVehicles(catalog_->GetAuctionVehicles(key)));
    return;
  }
  LoadAuctionVehicles(key);
}

// ---- The list ----

void AuctionsDialog::SetInfoText(const std::string& text) {
  model_.Clear();
  infoText_ = text;
  list_->viewport()->update();
}

// Applies the current search text and returns the number of matching rows, so the counter tells
// what is listed, not what was loaded. The repaint brings the info text back when nothing matches.
int AuctionsDialog::ShowVehicles(const CarContainerArray& vehicles) {
  const int rows = model_.Fill(vehicles, searchText_);
  list_->viewport()->update();
  return rows;
}

void AuctionsDialog::SetCounter(int rows) { counter_->setText(ToQString(av::CounterText(rows))); }

std::string AuctionsDialog::Counter() const { return FromQString(counter_->text()); }

void AuctionsDialog::SelectVehicle(const CarContainer& vehicle) {
  for (int r = 0; r < model_.rowCount(); ++r) {
    const CarContainerPtr v = model_.Vehicle(r);
    // Compares the identifiers, not the pointers, because the caller's vehicle may be another
    // record of the same car. A vehicle hidden by the search filter is not found, and the
    // selection stays as it is.
    if (!v || v->vehicleId.view() != vehicle.vehicleId.view()) continue;
    list_->selectRow(r);
    list_->setCurrentIndex(model_.index(r, 0));
    list_->scrollTo(model_.index(r, 0));
    list_->setFocus();
    return;
  }
}

CarContainerPtr AuctionsDialog::GetSelectedVehicle() const {
  const QModelIndexList rows = list_->selectionModel() ? list_->selectionModel()->selectedRows() : QModelIndexList{};
  return rows.isEmpty() ? nullptr : model_.Vehicle(rows.front().row());
}

void AuctionsDialog::OnHdnItemclickList(int column) {
  // One flag serves all columns and flips with each click: clicking column 2 and then column 5
  // sorts them in opposite directions.
  sortNegated_ = !sortNegated_;
  model_.Sort(column, sortNegated_);
}

// ---- Loads ----

void AuctionsDialog::LoadAuctions() {
  // While a list load is running, further clicks are ignored; ApplyAuctionsLoaded releases the
  // flag whether the load succeeded or failed.
  if (loadingAuctions_ || !catalog_) return;
  loadingAuctions_ = true;
  SetInfoText(av::kAuctionsLoading);
  // The delegate is set before the load starts, so that even an immediate answer finds the window.
  catalog_->SetDelegate(this);
  catalog_->LoadAuctionList();
}

void AuctionsDialog::LoadAuctionVehicles(const std::string& auctionId) {
  // Vehicle loads have their own flag, so one may run beside a load of the auction list, but not
  // beside another vehicle load.
  if (loadingVehicles_ || !catalog_) return;
  loadingVehicles_ = true;
  SetInfoText({});
  SetInfoText(av::kVehiclesLoading);
  SetCounter(0);
  catalog_->SetDelegate(this);
  catalog_->LoadVehiclesFromAuction(auctionId);
}

void AuctionsDialog::VehiclesLoaded(const std::string& auctionId, std::optional<CarContainerArray> vehicles) {
  // The window object guards the call: it is dropped when the window is gone.
  QMetaObject::invokeMethod(
      this, [this, auctionId, list = std::move(vehicles)]() mutable { ApplyVehiclesLoaded(auctionId, std::move(list)); },
      Qt::QueuedConnection);
}

void AuctionsDialog::AuctionsLoaded(std::optional<BCAAuctionList> auctions) {
  // The queued call runs later in the window's thread, whichever thread delivers the result, so
  // the Apply methods may touch widgets and model. The result is moved into the call, hence the
  // mutable lambda.
  QMetaObject::invokeMethod(
      this, [this, list = std::move(auctions)]() mutable { ApplyAuctionsLoaded(std::move(list)); },
      Qt::QueuedConnection);
}

void AuctionsDialog::ApplyVehiclesLoaded(const std::string& auctionId, std::optional<CarContainerArray> vehicles) {
  loadingVehicles_ = false;
  // No value means the load failed, and an empty array that the auction has no vehicles. Neither
  // marks the auction as loaded.
  if (!vehicles) {
    SetInfoText(av::kVehiclesFailed);
    SetCounter(0);
    return;
  }
  if (vehicles->empty() || !catalog_) {
    SetInfoText({});
    SetCounter(0);
    return;
  }
  // The auction that was asked for, whatever the vehicles say of themselves.
  catalog_->SetAuctionVehiclesLoaded(auctionId, true);
  // The vehicles go into the catalog first and the list is read back from there, so it shows the
  // records the catalog holds and not the delivered array.
  for (const CarContainerPtr& v : *vehicles) catalog_->AddVehicleIfNew(v);
  // The model need not be cleared here, as the next line refills it. Without this the loading text
  // would reappear whenever a search matches no vehicle.
  infoText_.clear();
  SetCounter(ShowVehicles(catalog_->GetAuctionVehicles(auctionId)));
}

void AuctionsDialog::ApplyAuctionsLoaded(std::optional<BCAAuctionList> auctions) {
  if (auctions && catalog_) {
    for (const BCAAuction& a : *auctions)
      if (!catalog_->AddAuctionIfNew(a)) catalog_->SetAuctionVehiclesLoaded(a.id, false);
    SetInfoText(av::kAuctionsLoaded);
  } else {
    SetInfoText(av::kAuctionsFailed);
    SetCounter(0);
  }
  // Runs after a failure too. It selects the first entry without calling the choice handler, so
  // the text set above stays visible.
  FillAuctionCombo();
  loadingAuctions_ = false;
}

// ---- Showing a hit's auction ----

void AuctionsDialog::ShowAuction(const std::optional<BCAAuction>& auction, const CarContainer* vehicle) {
  // Shows the vehicles the catalog has for this auction and starts no load. An auction missing
  // from the combo leaves it without a choice (-1), but its vehicles are listed all the same.
  if (!auction) return;
  int found = -1;
  for (int r = 0; r < combo_->count(); ++r)
    if (FromQString(combo_->model()->data(combo_->model()->index(r, 0)).toString()) == auction->id) {
      found = r;
      break;
    }
  combo_->setCurrentIndex(found);
  SetInfoText({});
  SetCounter(ShowVehicles(catalog_ ? catalog_->GetAuctionVehicles(auction->id) : CarContainerArray{}));
  // Has to follow ShowVehicles, because the vehicle is looked up among the model's rows.
  if (vehicle) SelectVehicle(*vehicle);
}

// ---- The search ----

void AuctionsDialog::CheckSearchText() {
  const std::string text = FromQString(search_->text());
  // The timer calls this again and again; without this test each tick would refill the list and
  // lose the user's selection.
  if (text == lastSearchText_) return;
  lastSearchText_ = text;
  // The text is prepared once here and then used by Fill for each vehicle.
  searchText_ = av::PrepareSearchText(text);
  OnCbnSelchangeAuction();
}

// ---- Opening and parking ----

void AuctionsDialog::OpenVehicle(int row) {
  const CarContainerPtr vehicle = model_.Vehicle(row);
  if (!vehicle) return;
  // The mark on the record makes later fillings paint it blue; the last line of this method
  // recolours the row already on screen. Both happen even when the address cannot be opened.
  vehicle->seen = 1;
  const std::string url = vehicle->detailurl.str();
  if (host_ && av::IsOpenableUrl(url)) host_->OpenUrl(url);
  theHitContainer.MarkSeen(vehicle.get(), kOpenedBlue);
  if (host_) host_->MarkVehicleOpened(*vehicle);
  model_.SetTextColour(row, kOpenedBlue);
}

void AuctionsDialog::OnNMDblclkList() {
  const QModelIndex current = list_->currentIndex();
  // After a double click the current cell is the one clicked. The menu command goes by the
  // selected row instead; both end in OpenVehicle.
  if (current.isValid()) OpenVehicle(current.row());
}

void AuctionsDialog::OnOpenInBrowser() {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  if (!rows.isEmpty()) OpenVehicle(rows.front().row());
}

void AuctionsDialog::OnParkVehicle() {
  const CarContainerPtr vehicle = GetSelectedVehicle();
  if (vehicle && host_) host_->ParkVehicle(*vehicle);
}

// Builds the menu for the selected vehicle and returns it, or null when the position lies outside
// the list or nothing is selected. With show set to false the menu is built but not displayed.
QMenu* AuctionsDialog::OnContextMenu(const QPoint& globalPos, bool show) {
  const QRect listRect(list_->mapToGlobal(QPoint(0, 0)), list_->size());
  if (!listRect.contains(globalPos)) return nullptr;
  const CarContainerPtr vehicle = GetSelectedVehicle();
  if (!vehicle) return nullptr;
  // The menu of the previous call is deleted only now: popup() returns at once, so a menu has to
  // live on after this method, and menu_ keeps the latest one.
  delete menu_;
  menu_ = new QMenu(this);
  QAction* open = menu_->addAction(ToQString("'" + vehicle->Autoname.str() + "' im Browser öffnen"));
  // The number only labels the action; the work is started by the connection below.
  open->setData(kOpenCommand);
  connect(open, &QAction::triggered, this, [this] { OnOpenInBrowser(); });
  QAction* park = menu_->addAction(ParkIcon(), QStringLiteral("Fahrzeug parken"));
  park->setData(kParkCommand);
  connect(park, &QAction::triggered, this, [this] { OnParkVehicle(); });
  menu_->setDefaultAction(open);
  if (show) {
    menu_->adjustSize();
    // Centres the menu under the pointer: a menu 200 wide opened at x = 500 begins at x = 400.
    menu_->popup(globalPos - QPoint(menu_->sizeHint().width() / 2, 0));
  }
  return menu_;
}

bool AuctionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::ContextMenu) {
    OnContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
    // The event counts as handled even when no menu came up, so the table does not process it as
    // well.
    return true;
  }
  return ColorDialog::eventFilter(watched, event);
}
