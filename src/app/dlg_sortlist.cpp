/*
 * Runs the stock window, which shows the vehicles of a chosen list, sorted and filtered, in a
 * single-line table or a multi-line list. The constructor builds the controls and menus;
 * OnInitDialog later puts in the stored layout, the sort defaults and the range entries. The
 * handlers for list choice, sorting, filter and display mode change keys_, builder_, filter_ or
 * displayMode_ and then come together in FillList, which has builder_ work out the rows and gives
 * them to ShowVehicles. Closing by any route ends in OnClose, which stores the layout and hides
 * the window for its next showing.
 */
#include "app/dlg_sortlist.h"

#include "app/ColumnViews.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTableView>
#include <QTreeView>

#include "app/SortListHost.h"
#include "app/SortListModel.h"
#include "config/ApplicationConfig.h"
#include "config/RecordSettings.h"
#include "config/TableColumnsManagment.h"
#include "config/ViewConfig.h"
#include "core/Logger.h"
#include "core/RecordConvert.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "ui/CButtonST.h"
#include "ui/ScreenFit.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/QtColour.h"
#include "ui/TabOrder.h"

using record_convert::RemoveAll;
using record_convert::Trim;

namespace {

// A COLORREF holds blue, green and red from the high byte down; in these greys the three are
// equal, so the order makes no difference.
constexpr COLORREF kBackground = 0xEFEFEF;
constexpr COLORREF kHeaderGrey = 0xEBEBEB;
constexpr const char* kEmptyListHint =
    "\nWenn Sie auf die Tabellen Überschriften klicken\nwerden die Fahrzeuge nach den verschiedenen Kriterien "
    "sortiert.";

// The single-line list: a table without row headers that shows a hint while
// it has no rows. A table keeps nothing per row, so a refill of 125,000 rows
// costs the view no layout pass.
class HintTable : public QTableView {
 public:
  using QTableView::QTableView;
  QString hint;

 protected:
  // The table paints first and the hint goes on top of it. The painter is opened on the viewport,
  // because a scroll area draws its content there and not on itself.
  void paintEvent(QPaintEvent* event) override {
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(Qt::darkGray);
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop, hint);
  }
};

// The small pictures of the window's buttons, painted here.
enum class ButtonPicture { SingleLine, MultiLine, Refresh, Ascending, Descending, Reset };

// Draws one picture into a square of the given size. SingleLine needs a size of at least 6, since
// below that its step size / 6 is 0 and the loop would not end.
QIcon Picture(ButtonPicture kind, int size) {
  QPixmap pm(size, size);
  // A new pixmap has undefined content, so it is cleared before anything is drawn.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  // The margin and the steps are whole-number divisions. For size 28 the margin is 5: SingleLine
  // draws lines at 5, 9, 13, 17 and 21, and MultiLine draws boxes 7 high at 5 and 14.
  const int m = size / 5;
  switch (kind) {
    case ButtonPicture::SingleLine:
      for (int y = m; y < size - m; y += size / 6) p.drawLine(m, y, size - m, y);
      break;
    case ButtonPicture::MultiLine:
      for (int y = m; y < size - m; y += size / 3) p.drawRect(m, y, size - 2 * m, size / 4);
      break;
    case ButtonPicture::Refresh:
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: the
      // arc starts at 30 degrees and runs 300, which leaves a gap of 60 degrees on the right.
      p.drawArc(QRect(m, m, size - 2 * m, size - 2 * m), 30 * 16, 300 * 16);
      p.drawLine(size - m, m, size - m, size / 2 - 2);
      break;
    case ButtonPicture::Ascending:
    case ButtonPicture::Descending: {
      const bool up = kind == ButtonPicture::Ascending;
      QPolygon tri;
      // The y axis points down, so the tip of the ascending triangle is at the small value m and
      // that of the descending one at size - m.
      tri << QPoint(size / 2, up ? m : size - m) << QPoint(m, up ? size - m : m) << QPoint(size - m, up ? size - m : m);
      p.setBrush(QColor(60, 60, 60));
      p.drawPolygon(tri);
      break;
    }
    case ButtonPicture::Reset:
      p.setPen(QPen(QColor(200, 30, 30), 2));
      p.drawLine(m, m, size - m, size - m);
      p.drawLine(size - m, m, m, size - m);
      break;
  }
  return QIcon(pm);
}

QLabel* MakeLabel(QWidget* parent, const char* text, const QFont& font) {
  auto* label = new CColorStatic(ToQString(text), parent);
  label->SetBkColor(kBackground);
  label->setFont(font);
  return label;
}

}  // namespace

dlg_sortlist::dlg_sortlist(SortListHost& host, TableColumnsManagment& columns, QWidget* parent)
    : QDialog(parent), host_(host), columns_(columns), filter_(std::make_unique<SortListFilter>()) {
  setObjectName(QStringLiteral("dlg_sortlist"));
  setModal(false);
  BuildControls();
}

// The models are members and die right after this body, while child widgets would be deleted only
// later by the QWidget destructor. Deleting both views here keeps them from outliving their
// models.
dlg_sortlist::~dlg_sortlist() {
  // The views go before the models they show, and tell this filter nothing
  // while they go.
  for (QWidget* w : {static_cast<QWidget*>(singleList_), static_cast<QWidget*>(multiList_), singleViewport_,
                     multiViewport_})
    w->removeEventFilter(this);
  delete singleList_;
  delete multiList_;
}

// Gives null for an id that was not registered by BuildControls.
QWidget* dlg_sortlist::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second.data();
}

QAction* dlg_sortlist::MenuAction(int id) const {
  const auto it = menuActions_.find(id);
  return it == menuActions_.end() ? nullptr : it->second;
}

void dlg_sortlist::BuildControls() {
  style_ = std::make_unique<DialogStyle>(this);
  menuBar_ = new QMenuBar(this);
  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  QPalette pal = client_->palette();
  pal.setColor(QPalette::Window, ToQColor(kBackground));
  KeepTextReadable(pal, QPalette::Window, QPalette::WindowText);
  client_->setPalette(pal);
  QWidget* c = client_;
  const QFont& labelFont = style_->GetNormalFont();
  // Registers a control under its id. LayoutControls and ShowExtendedFilter find the controls
  // through this map, so one that is not added here gets neither a place nor a visibility from
  // them.
  const auto add = [this](int id, QWidget* w) {
    w->setProperty("controlId", id);
    controls_[id] = w;
  };

  displayButton_ = new QPushButton(c);
  add(kSortDisplayMode, displayButton_);
  auto* refresh = new QPushButton(c);
  refresh->setIcon(Picture(ButtonPicture::Refresh, 24));
  refresh->setIconSize(QSize(24, 24));
  refresh->setToolTip(QStringLiteral("Aktualisieren"));
  add(kSortRefresh, refresh);
  add(kSortAgentsLabel, MakeLabel(c, "Agenten", labelFont));
  add(kSortSortLabel, MakeLabel(c, "Sortierung", labelFont));
  add(kSortFilterLabel, MakeLabel(c, "Filter", labelFont));

  // The selection combo: name, market key, list key (hidden), count.
  selectionCombo_ = new QComboBox(c);
  selectionModel_ = new QStandardItemModel(0, 4, selectionCombo_);
  auto* popup = new QTreeView(selectionCombo_);
  popup->setRootIsDecorated(false);
  popup->setHeaderHidden(true);
  popup->setAllColumnsShowFocus(true);
  selectionCombo_->setModel(selectionModel_);
  selectionCombo_->setView(popup);
  // Widths and the hidden column can be set only now: the popup has no columns until setView has
  // given it the combo's model.
  popup->setColumnWidth(0, 200);
  popup->setColumnWidth(1, 120);
  popup->setColumnWidth(3, 110);
  // The hidden column stays in the model, and OnSelectionComboChange reads the list key from it.
  popup->setColumnHidden(2, true);
  // The three visible columns take 200 + 120 + 110 = 430 pixels; with the extra 20 the popup is at
  // least 450 wide, even when the combo is narrower.
  popup->setMinimumWidth(200 + 120 + 110 + 20);
  add(kSortSelectionCombo, selectionCombo_);

  sortCombo_ = new QComboBox(c);
  for (const std::string& e : SortComboEntries()) sortCombo_->addItem(ToQString(e));
  add(kSortSortCombo, sortCombo_);
  directionButton_ = new QPushButton(c);
  add(kSortDirection, directionButton_);
  searchEdit_ = new QLineEdit(c);
  add(kSortSearchEdit, searchEdit_);
  auto* reset = new QPushButton(c);
  reset->setIcon(Picture(ButtonPicture::Reset, 14));
  reset->setToolTip(QStringLiteral("Filter zurücksetzen"));
  add(kSortResetFilters, reset);
  auto* separator = new QFrame(c);
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  add(kSortSeparator, separator);
  for (std::size_t i = 0; i < rangeCombos_.size(); ++i) {
    rangeCombos_[i] = new QComboBox(c);
    add(kSortRangeCombos[i], rangeCombos_[i]);
    // The label's id is the combo's id plus a fixed offset; ShowExtendedFilter uses the same sum
    // to show or hide the pair together.
    add(kSortRangeCombos[i] + kSortRangeLabelOffset, MakeLabel(c, SortListRangeLabels()[i], labelFont));
  }

  auto* single = new HintTable(c);
  single->hint = ToQString(kEmptyListHint);
  singleList_ = single;
  singleModel_ = std::make_unique<SortListModel>();
  singleList_->setModel(singleModel_.get());
  singleList_->verticalHeader()->hide();
  singleList_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row heights are fixed and do not follow the font by themselves, so SetSingleListFont has to
  // set this value again for a new font.
  singleList_->verticalHeader()->setDefaultSectionSize(QFontMetrics(singleList_->font()).height() + 4);
  singleList_->setShowGrid(false);
  singleList_->setWordWrap(false);
  singleList_->horizontalHeader()->setHighlightSections(false);
  singleList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  singleList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  singleList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the window's next control; the arrows move inside.
  singleList_->setTabKeyNavigation(false);
  singleList_->horizontalHeader()->setSectionsClickable(true);
  singleList_->horizontalHeader()->setSectionsMovable(false);
  {
    QPalette hp = singleList_->horizontalHeader()->palette();
    hp.setColor(QPalette::Button, ToQColor(kHeaderGrey));
    KeepTextReadable(hp, QPalette::Button, QPalette::ButtonText);
    singleList_->horizontalHeader()->setPalette(hp);
  }
  singleList_->setContextMenuPolicy(Qt::CustomContextMenu);
  add(kSortSingleList, singleList_);

  multiList_ = new CZRListCtrl(c);
  multiModel_ = std::make_unique<CZRListModel>();
  multiList_->SetListModel(multiModel_.get());
  multiList_->setContextMenuPolicy(Qt::CustomContextMenu);
  add(kSortMultiList, multiList_);

  auto* ok = new CButtonST(QStringLiteral("OK"), c);
  ok->ApplyOkStyle();
  add(kSortOk, ok);
  counter_ = MakeLabel(c, "", style_->GetMediumFont());
  add(kSortCounter, counter_);

  searchTimer_ = new QTimer(this);
  searchTimer_->setInterval(kSearchPollMs);

  connect(displayButton_, &QPushButton::clicked, this, [this] { OnToggleDisplayMode(); });
  connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
  connect(directionButton_, &QPushButton::clicked, this, [this] { OnToggleSortDirection(); });
  connect(reset, &QPushButton::clicked, this, [this] { OnResetFilters(); });
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  // The signal activated comes only from a choice by the user, so setting the index of these two
  // combos in code starts no refill.
  connect(selectionCombo_, &QComboBox::activated, this, [this](int row) { OnSelectionComboChange(row); });
  connect(sortCombo_, &QComboBox::activated, this, [this](int row) { OnSortComboChange(row); });
  // Unlike activated, currentIndexChanged also fires when code fills or resets a combo. Such code
  // sets filling_ around its changes to keep the filter from being applied halfway through.
  for (QComboBox* combo : rangeCombos_)
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      if (!filling_) OnRangeFilterChange();
    });
  connect(singleList_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) { OnHeaderItemClick(col); });
  // This fires for widths set in code as well as for those dragged by the user, so a width fitted
  // by FitDefaultColumnWidths also reaches columns_. The bound keeps out sections that columns_
  // does not know.
  connect(singleList_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
    if (col < columns_.GetColumnCount(TableColumnsManagment::kSortList))
      columns_.SetColumnWidth(TableColumnsManagment::kSortList, col, width);
  });
  connect(searchTimer_, &QTimer::timeout, this, [this] { PollSearchText(); });
  connect(singleList_, &QAbstractItemView::doubleClicked, this, [this] { OnListDblClk(); });
  connect(multiList_, &QAbstractItemView::doubleClicked, this, [this] { OnZRListDblClk(); });
  connect(multiList_, &CZRListCtrl::action, this, [this](int code, int row) { OnZRListAction(code, row); });
  for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(singleList_),
                                  static_cast<QAbstractItemView*>(multiList_)}) {
    // For a scroll area the signal's position is relative to the viewport, not to the whole widget
    // with its header, so the viewport has to map it to the screen.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { OnContextMenu(list->viewport()->mapToGlobal(pos)); });
    // Key events go to the list and mouse events to its viewport, so the filter is installed on
    // both.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  // Kept for the destructor, which takes the event filter off the viewports as well.
  singleViewport_ = singleList_->viewport();
  multiViewport_ = multiList_->viewport();
  BuildMenus();
}

void dlg_sortlist::BuildMenus() {
  QMenu* file = menuBar_->addMenu(QStringLiteral("Datei"));
  menuActions_[40147] = file->addAction(ToQString("Die angezeigten Fahrzeuge als CSV exportieren"));
  menuActions_[40148] = file->addAction(ToQString("Die angezeigten Fahrzeuge als HTML exportieren"));
  connect(menuActions_[40147], &QAction::triggered, this, [this] { OnExportCsv(); });
  connect(menuActions_[40148], &QAction::triggered, this, [this] { OnExportHtml(); });
  QMenu* view = menuBar_->addMenu(QStringLiteral("Ansicht"));
  extendedFilterAction_ = view->addAction(ToQString("Erweiterten Filter anzeigen"));
  menuActions_[40240] = extendedFilterAction_;
  connect(extendedFilterAction_, &QAction::triggered, this, [this] { OnToggleExtendedFilter(); });

  // Menu 210, the context menu of both lists.
  contextMenu_ = new QMenu(this);
  struct Entry {
    int id;
    const char* text;
    void (dlg_sortlist::*handler)();
  };
  const Entry entries[] = {
      {40138, "Fahrzeug im Brower öffnen", &dlg_sortlist::OnContextOpenInBrowser},
      {40171, "Fahrzeug als gesehen markieren", &dlg_sortlist::OnMarkSeen},
      {40057, "In Trefferfenster übernehmen", &dlg_sortlist::OnCopyToHitList},
      {40061, "Als eMail versenden", &dlg_sortlist::OnContextSendEmail},
      {40131, "Anbieter anrufen", &dlg_sortlist::OnCallSeller},
      {40154, "Route anzeigen", &dlg_sortlist::OnRoute},
      {40167, "Fahrzeug parken", &dlg_sortlist::OnPark},
      {40199, "Angebot erstellen...", &dlg_sortlist::OnCreateOffer},
      {40229, "Kaufvertrag erstellen...", &dlg_sortlist::OnCreateContract},
      {40245, "Fahrzeug einpreisen...", &dlg_sortlist::OnPricing},
      {0, nullptr, nullptr},
      {40046, "Auswahl löschen", &dlg_sortlist::OnDeleteSelection},
      {40105, "Alle Löschen", &dlg_sortlist::OnDeleteAll},
  };
  for (const Entry& e : entries) {
    // An entry without text stands for a separator and puts nothing into menuActions_.
    if (!e.text) {
      contextMenu_->addSeparator();
      continue;
    }
    QAction* a = contextMenu_->addAction(ToQString(e.text));
    a->setData(e.id);
    menuActions_[e.id] = a;
    // The handler is captured by value, because the entries array is gone when the menu is used.
    connect(a, &QAction::triggered, this, [this, h = e.handler] { (this->*h)(); });
  }
  // Must follow the loop that stores this action; before it, the lookup would insert a null entry.
  contextMenu_->setDefaultAction(menuActions_[40138]);
}

// Sets the window up from the stored layout. The order matters: columns exist before their widths
// are restored, the list has its font before the widths are fitted, and builder_ has its direction
// before the direction button is drawn.
void dlg_sortlist::OnInitDialog() {
  dragging_ = false;
  // Any stored value other than 1 becomes 0. OnToggleDisplayMode relies on this, since 1 -
  // displayMode_ switches properly only between 0 and 1.
  displayMode_ = theViewLayout.SortDialog.ListSelection == 1 ? 1 : 0;
  setWindowTitle(QStringLiteral("Bestandsverwaltung"));
  if (parentWidget()) setWindowIcon(parentWidget()->windowIcon());
  InitColumns();
  CZRListModel::CreateFonts(style_->GetArialFont());
  multiList_->SetupColumns();
  RestoreColumnWidths();
  OnResetView();
  UpdateDisplayModeButton();
  counter_->setText(QString());
  SetSingleListFont(style_->GetArialFont());
  FitDefaultColumnWidths();
  multiList_->setFont(style_->GetArialFont());
  FillRangeCombos();
  builder_.SetAscending(true);
  builder_.SetSortKey("Preis");
  builder_.SetFilter(filter_.get());
  filling_ = true;
  sortCombo_->setCurrentIndex(0);
  filling_ = false;
  ShowExtendedFilter();
  // Set before the size is restored, so that the resize events that follow lay out the controls.
  // From here on OnClose also stores the layout.
  initialised_ = true;
  RestoreWindowSize();
  LayoutControls();
  UpdateSortDirectionButton();
  // A list chosen before the first showing is shown in the stored display mode.
  if (!keys_.empty()) FillList();
}

void dlg_sortlist::InitColumns() {
  std::vector<SortListModel::Column> cols;
  const int count = columns_.GetColumnCount(TableColumnsManagment::kSortList);
  for (int i = 0; i < count; ++i)
    cols.push_back({columns_.GetColumnName(TableColumnsManagment::kSortList, i),
                    columns_.GetColumnOrientation(TableColumnsManagment::kSortList, i)});
  // The model needs its columns first, as the table ignores a width for a column it does not have.
  singleModel_->SetColumns(std::move(cols));
  for (int i = 0; i < count; ++i)
    singleList_->setColumnWidth(i, columns_.GetColumnWidth(TableColumnsManagment::kSortList, i));
}

void dlg_sortlist::FitDefaultColumnWidths() {
  // A column whose stored width is still the built-in one was never resized
  // by the dealer (the end stores the layout also when this window was not
  // opened): it is fitted to its caption and usual content at every opening.
  // The dealer's own widths stand as stored.
  const bool defaults = columns_.DefaultLayout();
  for (int i = 0; i < singleModel_->columnCount(); ++i) {
    const int width = singleList_->columnWidth(i);
    const std::string caption = columns_.GetColumnName(TableColumnsManagment::kSortList, i);
    if (!defaults && width != TableColumnsManagment::BuiltInColumnWidth(caption)) continue;
    // Fitting only widens: a width of 80 with 95 needed becomes 95, while with 60 needed it stays
    // 80.
    singleList_->setColumnWidth(
        i, std::max(width, NeededColumnWidth(singleList_, singleList_->horizontalHeader(), i)));
  }
}

void dlg_sortlist::RestoreColumnWidths() {
  const ZRSortListViewValues& v = theViewLayout.ZRSortListView;
  // The position in this array is the column number in the multi-line list. SaveColumnWidths uses
  // the same order, and a change in one without the other would swap stored widths.
  const int widths[5] = {v.Picture, v.Data, v.Phone, v.Portal, v.Einpreiser};
  for (int i = 0; i < 5; ++i) multiList_->SetStoredColumnWidth(i, widths[i]);
}

void dlg_sortlist::SaveColumnWidths() {
  ZRSortListViewValues& v = theViewLayout.ZRSortListView;
  // Pointers into the layout values, so the loop writes straight into theViewLayout.
  int* widths[5] = {&v.Picture, &v.Data, &v.Phone, &v.Portal, &v.Einpreiser};
  for (int i = 0; i < 5; ++i) *widths[i] = multiList_->columnWidth(i);
}

void dlg_sortlist::RestoreWindowSize() {
  const SortDialogValues& v = theViewLayout.SortDialog;
  // Width and height fall back separately: a stored width of 0 gives 800, whatever height is
  // stored.
  resize(v.WindowWidth > 0 ? v.WindowWidth : 800, v.WindowHeight > 0 ? v.WindowHeight : 500);
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Centres the window. On an area of 1920 x 1080 at the origin, a window of 800 x 500 gives
    // (959, 539) - (399, 249), so it moves to (560, 290).
    move(area.center() - rect().center());
  }
  KeepWindowOnScreen(this);
}

void dlg_sortlist::SaveWindowSize() {
  theViewLayout.SortDialog.WindowWidth = width();
  theViewLayout.SortDialog.WindowHeight = height();
}

// Refills the range combos and puts each on its first entry, the one OnResetFilters also returns
// to. Clearing and adding entries changes the current index, so filling_ is held meanwhile.
void dlg_sortlist::FillRangeCombos() {
  filling_ = true;
  const SortListRange kinds[5] = {SortListRange::Price, SortListRange::Registration, SortListRange::Mileage,
                                  SortListRange::Power, SortListRange::Days};
  for (int g = 0; g < 5; ++g) {
    const std::vector<std::string> entries = SortListRangeEntries(kinds[g], theConfig.currentYear);
    for (int k = 0; k < 2; ++k) {
      // Two neighbouring combos share one kind and the same entries: Mileage is g = 2 and fills
      // combos 4 and 5. The order of kinds must therefore match the order of the combos.
      QComboBox* combo = rangeCombos_[2 * g + k];
      combo->clear();
      for (const std::string& e : entries) combo->addItem(ToQString(e));
      combo->setCurrentIndex(0);
    }
  }
  filling_ = false;
}

// ---- Lists ----

void dlg_sortlist::SelectList(const std::string& key) {
  keys_ = {key};
  FillSelectionCombo();
}

void dlg_sortlist::FillSelectionCombo() {
  filling_ = true;
  // Removes the rows only. Clearing the whole model would also drop its columns, and with them the
  // popup's widths and hidden column.
  selectionModel_->removeRows(0, selectionModel_->rowCount());
  const auto rows = SortListSelectionRows(host_.Agents(), host_.HitTotal(), host_.SuppressedTotal(),
                                          HitCountOptionsFrom(theConfig));
  for (const SortListSelectionRow& r : rows) {
    QList<QStandardItem*> items;
    for (const std::string* text : {&r.name, &r.market, &r.key, &r.count}) {
      auto* item = new QStandardItem(ToQString(*text));
      item->setEditable(false);
      items << item;
    }
    selectionModel_->appendRow(items);
  }
  selectionCombo_->setCurrentIndex(SortListSelectionIndex(rows, keys_));
  filling_ = false;
}

void dlg_sortlist::OnSelectionComboChange(int row) {
  if (host_.Agents().empty()) return;
  if (row < 0 || row >= selectionModel_->rowCount()) return;
  // The choice replaces the former keys, so keys_ holds exactly one afterwards.
  keys_ = {FromQString(selectionModel_->item(row, 2)->text())};
  FillList();
}

// Works out the rows anew from the hit container. The settings are read from the configuration at
// each call, so a changed setting takes effect with the next fill.
void dlg_sortlist::FillList() {
  builder_.SetFilter(filter_.get());
  builder_.SetSettings(SortListSettings::FromConfig());
  ShowVehicles(builder_.ShowList(keys_, theHitContainer.GetArray()));
}

void dlg_sortlist::ShowVehicles(SortListShown shown) {
  // Only the visible list holds rows. Both lists repaint what the reset
  // changed when the events run: their rows, and the scroll bars only when
  // the range moved.
  if (displayMode_ == 0) {
    if (multiModel_->GetCount() > 0) multiModel_->Clear();
    // The colour function keeps its own copy of the settings, so rows are coloured by the settings
    // they were filled with, even when builder_ gets others later.
    singleModel_->SetVehicles(std::move(shown.vehicles), [settings = builder_.Settings()](const CarContainer& v) {
      return SortListRowTextColour(v, settings);
    });
  } else {
    if (singleModel_->RowCount() > 0) singleModel_->Clear();
    multiModel_->SetVehicles(std::move(shown.vehicles), std::move(shown.rowStates));
  }
  singleList_->viewport()->update();
  multiList_->viewport()->update();
  // The moves above took the vehicles and row states out of shown; the counter text is a separate
  // member and still whole.
  SetCounterText(shown.counterText);
}

void dlg_sortlist::SetCounterText(const std::string& text) { counter_->setText(ToQString(text)); }

std::string dlg_sortlist::CounterText() const { return FromQString(counter_->text()); }

void dlg_sortlist::FocusList() { singleList_->setFocus(); }

void dlg_sortlist::ApplyListStyle(bool largeFont) {
  SetSingleListFont(largeFont ? style_->GetLargeArialFont() : style_->GetArialFont());
}

void dlg_sortlist::SetSingleListFont(const QFont& font) {
  singleList_->setFont(font);
  // The fixed row height follows the font: a font 15 pixels high gives rows of 19.
  singleList_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
  singleList_->viewport()->update();
}

void dlg_sortlist::ShowNormal() {
  // Showing triggers showEvent, which reads the controls and may fill the list, so the set-up
  // comes first.
  EnsureSetUp();
  showNormal();
  raise();
  activateWindow();
}

// ---- Sorting ----

void dlg_sortlist::OnHeaderItemClick(int column) {
  const int count = columns_.GetColumnCount(TableColumnsManagment::kSortList);
  const std::string caption =
      column >= 0 && column < count ? columns_.GetColumnName(TableColumnsManagment::kSortList, column) : "";
  ChooseSortKey(builder_, SortKeyOfCaption(caption));
  UpdateSortDirectionButton();
  SelectSortComboEntry();
  FillList();
}

void dlg_sortlist::OnSortComboChange(int row) {
  if (row < 0) return;
  ChooseSortKey(builder_, FromQString(sortCombo_->itemText(row)));
  UpdateSortDirectionButton();
  FillList();
}

void dlg_sortlist::OnToggleSortDirection() {
  builder_.SetAscending(!builder_.Ascending());
  UpdateSortDirectionButton();
  FillList();
}

void dlg_sortlist::UpdateSortDirectionButton() {
  const bool up = builder_.Ascending();
  directionButton_->setIcon(Picture(up ? ButtonPicture::Ascending : ButtonPicture::Descending, 14));
  directionButton_->setToolTip(up ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend"));
  directionButton_->update();
}

void dlg_sortlist::SelectSortComboEntry() {
  // A key that has no entry in the combo gives -1, and the combo then keeps its old choice
  // although builder_ sorts by the new key.
  const int index = sortCombo_->findText(ToQString(builder_.SortKey()), Qt::MatchExactly);
  if (index >= 0) sortCombo_->setCurrentIndex(index);
}

// ---- Display mode ----

void dlg_sortlist::OnToggleDisplayMode() {
  displayMode_ = 1 - displayMode_;
  theViewLayout.SortDialog.ListSelection = displayMode_;
  UpdateDisplayModeButton();
  // The list that has just become visible was emptied while hidden, so it has to be filled again.
  FillList();
}

void dlg_sortlist::UpdateDisplayModeButton() {
  const bool multi = displayMode_ == 1;
  // The button shows the mode a click leads to, not the present one.
  displayButton_->setIcon(Picture(multi ? ButtonPicture::SingleLine : ButtonPicture::MultiLine, 28));
  displayButton_->setIconSize(QSize(28, 28));
  displayButton_->setToolTip(ToQString(multi ? "Zur einzeiligen Fahrzeugdarstellung wechseln"
                                             : "Zur mehrzeiligen Fahrzeugdarstellung wechseln"));
  singleList_->setVisible(!multi);
  multiList_->setVisible(multi);
}

QWidget* dlg_sortlist::VisibleList() const {
  return displayMode_ == 1 ? static_cast<QWidget*>(multiList_) : static_cast<QWidget*>(singleList_);
}

// ---- Filter ----

void dlg_sortlist::ApplyFilterControls() {
  SortListRangeTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = FromQString(rangeCombos_[i]->currentText());
  auto next = std::make_unique<SortListFilter>(
      ReadSortListFilter(FromQString(searchEdit_->text()), texts, theConfig.showAdvancedFilterForStockView));
  // Compared before the move, which deletes the old filter and leaves next empty.
  const bool differs = next->Differs(*filter_);
  filter_ = std::move(next);
  // builder_ was last given a pointer to the filter just deleted, so it must get the new one
  // before anything builds rows.
  builder_.SetFilter(filter_.get());
  if (differs) FillList();
}

void dlg_sortlist::OnRangeFilterChange() { ApplyFilterControls(); }

void dlg_sortlist::OnResetFilters() {
  // Without the flag, each combo that jumps back would apply the filter on its own; now it is
  // applied once, after the last change.
  filling_ = true;
  for (QComboBox* combo : rangeCombos_) combo->setCurrentIndex(0);
  searchEdit_->clear();
  filling_ = false;
  ApplyFilterControls();
}

// Runs at each tick of the search timer. Several keystrokes between two ticks lead to a single
// refill, and an unchanged text to none.
void dlg_sortlist::PollSearchText() {
  const std::string text = FromQString(searchEdit_->text());
  if (text == lastSearchText_) return;
  lastSearchText_ = text;
  // The filter is changed in place, so the pointer held by builder_ stays valid. The raw text is
  // kept for the comparison and the trimmed one for the search.
  filter_->searchText = Trim(text);
  FillList();
}

void dlg_sortlist::OnToggleExtendedFilter() {
  // Flipped first, because both calls below read the flag.
  theConfig.showAdvancedFilterForStockView = !theConfig.showAdvancedFilterForStockView;
  LayoutControls();
  ShowExtendedFilter();
}

void dlg_sortlist::ShowExtendedFilter() {
  const bool on = theConfig.showAdvancedFilterForStockView;
  if (QWidget* sep = Control(kSortSeparator)) sep->setVisible(on);
  for (int id : kSortRangeCombos) {
    // Not tested for null: BuildControls must have registered each range combo and its label.
    Control(id)->setVisible(on);
    Control(id + kSortRangeLabelOffset)->setVisible(on);
  }
  // The menu text names what the next click does, so it changes with the state.
  extendedFilterAction_->setText(ToQString(on ? "Erweiterter Filter ausblenden" : "Erweiterter Filter anzeigen"));
}

void dlg_sortlist::LayoutControls() {
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), menuHeight);
  // The client area takes what the menu bar leaves: with a window height of 500 and a bar of 22 it
  // starts at 22 and is 478 high. The places below are relative to it.
  client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
  for (const SortListPlace& p : SortListLayout(client_->width(), client_->height(),
                                               theConfig.showAdvancedFilterForStockView))
    if (QWidget* w = Control(p.id)) w->setGeometry(p.x, p.y, std::max(0, p.width), std::max(0, p.height));
  // Buttons grown to their texts (a bigger font) keep apart.
  MakeRoomInButtonRows(client_);
}

// ---- Window events ----

void dlg_sortlist::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, for instance after minimising. The search
  // text must survive that, so only a showing by the program starts afresh.
  if (event->spontaneous()) return;
  OrderTabsByLayout(this);
  searchEdit_->clear();
  // Emptied together with the field, so that the first tick sees no change and does not refill.
  lastSearchText_.clear();
  ApplyFilterControls();
  searchTimer_->start();
}

void dlg_sortlist::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Before the set-up is done a resize leaves the controls where they are; OnInitDialog lays them
  // out itself.
  if (initialised_) LayoutControls();
}

void dlg_sortlist::OnClose() {
  searchTimer_->stop();
  // Without the set-up the widths and size are not the stored ones, and saving them would
  // overwrite the dealer's layout.
  if (initialised_) {
    SaveColumnWidths();
    SaveWindowSize();
  }
  hide();
}

void dlg_sortlist::closeEvent(QCloseEvent* event) {
  OnClose();
  event->accept();
}

// Escape ends here. The QDialog version is not called, so neither this nor accept sets a result or
// emits finished.
void dlg_sortlist::reject() { OnClose(); }

void dlg_sortlist::accept() { OnClose(); }

void dlg_sortlist::OnRefresh() {
  // The combo is filled first, so its counts are read anew from the host along with the rows.
  FillSelectionCombo();
  FillList();
}
