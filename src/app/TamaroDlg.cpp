#include "app/TamaroDlg.h"
#include "app/AuctionSources.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QCoreApplication>
#include <QPointer>
#include <QShortcut>
#include <QTableView>
#include <QTimerEvent>
#include <QTreeView>

#include "auctions/BCAAuctionsManager.h"
#include "agents/AgentDialogFactory.h"
#include "app/CommandServices.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentListServices.h"
#include "dialogs/actions/dlg_archivliste.h"
#include "dialogs/actions/dlg_parkplatz.h"
#include "dialogs/common/AgentDialogHost.h"
#include "agents/AgentScheduler.h"
#include "search/AutoscoutSearch.h"
#include "search/MarketSearch.h"
#include "lookup/MobileMesaHelper.h"
#include "mobile/MobileAdParser.h"
#include "mobile/MobileBridgeSearch.h"
#include "agents/AgentSearchThread.h"
#include "app/AboutDlg.h"
#include "app/AgentenTableController.h"
#include "app/ColumnViews.h"
#include "app/BallonDlg.h"
#include "app/HitListModel.h"
#include "app/HitReception.h"
#include "app/MainArtwork.h"
#include "app/MainListHint.h"
#include "app/MainListSheet.h"
#include "app/MainTimers.h"
#include "app/MakerServerRequests.h"
#include "app/dlg_sortlist.h"
#include "app/TamaroApp.h"
#include "config/ApplicationConfig.h"
#include "config/FTPUploader.h"
#include "config/ItemComponent.h"
#include "config/PageOpener.h"
#include "config/SettingsFile.h"
#include "platform/Clock.h"
#include "config/SupportUploadWorker.h"
#include "config/ViewConfig.h"
#include "core/DataFolders.h"
#include "core/HitHandOver.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/SystemInfo.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "ui/BandedScrollBar.h"
#include "ui/CColorStatic.h"
#include "ui/CaptionSizeHeader.h"
#include "ui/COwnMenu.h"
#include "ui/DialogStyle.h"
#include "ui/FileDialogs.h"
#include "ui/ODMessageBox.h"
#include "ui/QtColour.h"
#include "ui/ScreenFit.h"
#include "ui/UiThread.h"
#include "ui/dlg_additionalFilters.h"
#include "ui/dlg_options.h"
#include "ui/dlg_proxyConfig.h"

// ---------------------------------------------------------------------------
// Widgets of the main window.

// A button drawn from one picture in every state.
class SkinButton : public QAbstractButton {
 public:
  explicit SkinButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
  }
  // The picture is drawn when the button shows it: a skin the start-up
  // replaces before the window opens, or one of a hidden button, is never drawn.
  void SetSkin(int skin) {
    if (skin == skin_) return;
    skin_ = skin;
    pixmap_.reset();
    if (isVisible()) Picture();
    update();
  }
  int Skin() const { return skin_; }
  // A button whose command is not built yet is shown faded and does nothing.
  void SetCommandAvailable(bool available) {
    setEnabled(available);
    setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!isEnabled()) p.setOpacity(0.35);
    const int shift = isDown() ? 1 : 0;
    p.drawPixmap(shift, shift, Picture());
    if (isEnabled() && underMouse() && !isDown()) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(255, 255, 255, 200), 1));
      p.setBrush(QColor(255, 255, 255, 40));
      p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
  }
  QSize sizeHint() const override { return Picture().size(); }
  void showEvent(QShowEvent* e) override {
    Picture();
    QAbstractButton::showEvent(e);
  }

 private:
  const QPixmap& Picture() const {
    if (!pixmap_) pixmap_ = MainSkinPixmap(skin_);
    return *pixmap_;
  }

  int skin_ = 0;
  mutable std::optional<QPixmap> pixmap_;
};

// The bar between the agent list and the hit lists; dragged up and down
// within its range.
class SplitterBar : public QWidget {
 public:
  SplitterBar(QWidget* parent, std::function<void(int)> moved) : QWidget(parent), moved_(std::move(moved)) {
    setCursor(Qt::SizeVerCursor);
  }
  void SetRange(SplitterRange range) { range_ = range; }
  SplitterRange Range() const { return range_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(200, 200, 200));
    p.drawLine(0, 0, width(), 0);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 1, width(), 1);
  }
  void mousePressEvent(QMouseEvent* e) override {
    dragging_ = e->button() == Qt::LeftButton;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_) return;
    const int y = mapToParent(e->position().toPoint()).y();
    move(x(), std::clamp(y, range_.minimum, std::max(range_.minimum, range_.maximum)) - height() / 2);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (!dragging_) return;
    dragging_ = false;
    if (moved_) moved_(y());
  }

 private:
  std::function<void(int)> moved_;
  SplitterRange range_;
  bool dragging_ = false;
};

namespace {

// A list that shows a hint while it has no rows, as the old list controls did.
class HintTree : public QTreeView {
 public:
  HintTree(QWidget* parent, QString hint) : QTreeView(parent), hint_(std::move(hint)) {
    CaptionSizeHeader::InstallOn(this);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setHighlightSections(false);
    setStyleSheet(MainListSheet("QTreeView"));
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QTreeView::paintEvent(e);
    PaintEmptyListHint(*this, hint_);
  }

 private:
  QString hint_;
};

// A list's header and its column count, for tree and table views alike.
QHeaderView* HeaderOf(QTreeView* view) { return view->header(); }
QHeaderView* HeaderOf(QTableView* view) { return view->horizontalHeader(); }
int ColumnsOf(const QAbstractItemView* view) { return view->model() ? view->model()->columnCount() : 0; }

template <class View>
int NeededColumnWidth(View* view, int c) {
  return ::NeededColumnWidth(view, HeaderOf(view), c);
}

// Gives every column of the list its reset width, widened to what it needs.
template <class View>
void ResetColumnWidths(View* view, ResetList list) {
  for (int c = 0; c < ColumnsOf(view); ++c) {
    const int reset = ResetColumnWidth(list, c);
    if (reset >= 0) view->setColumnWidth(c, FitColumnWidth(reset, NeededColumnWidth(view, c)));
  }
}

// The multi-line list's reset widths, as they are.
void ResetColumnWidths(CZRListCtrl* view, ResetList list) {
  for (int c = 0; view->model() && c < view->model()->columnCount(); ++c) {
    const int reset = ResetColumnWidth(list, c);
    if (reset >= 0) view->setColumnWidth(c, reset);
  }
}

// Widens the columns of a default layout to what they need.
template <class View>
void FitDefaultColumnWidths(View* view) {
  for (int c = 0; c < ColumnsOf(view); ++c)
    view->setColumnWidth(c, FitColumnWidth(view->columnWidth(c), NeededColumnWidth(view, c)));
}

void Place(QWidget* w, const LayoutRect& r) {
  w->setGeometry(QRect(r.left, r.top, r.Width(), r.Height()));
  w->update();
}

CColorStatic* MakeStatic(QWidget* parent, int id, const QString& text = {}) {
  auto* s = new CColorStatic(text, parent);
  s->setProperty("controlId", id);
  s->SetBkColor(ColorDialogGrey());
  return s;
}

constexpr const char* kHitListHint =
    "\nIn dieser Liste werden alle neuen Inserate angezeigt.\n\nWählen Sie die Menüpunkte 'Verwaltung' und dann "
    "'Bestandsverwaltung'\num den gesamten Bestand mit allen Inseraten zu sehen.";
// Menu items are at least 200 pixels wide; a little more keeps the longest
// captions clear of the submenu arrows.
constexpr int kMenuMinimumWidth = 230;

// The two home pages of the Extras menu.
constexpr const char* kProductHomepage = "https://www.kolibra-software.de/tamaro/";
constexpr const char* kPhonerHomepage = "https://www.phoner.de/";

}  // namespace

// ---------------------------------------------------------------------------

TamaroDlg::TamaroDlg(QWidget* parent) : QMainWindow(parent), m_AgentenManager(m_Agents) {
  AgentenManager::PruneBackups();
  setWindowIcon(ProgramIcon());
  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  QPalette pal = client_->palette();
  pal.setColor(QPalette::Window, ToQColor(0xEFEFEF));
  KeepTextReadable(pal, QPalette::Window, QPalette::WindowText);
  client_->setPalette(pal);
  client_->installEventFilter(this);
  setCentralWidget(client_);
  style_ = std::make_unique<DialogStyle>(this);
  // Answers of the maker's server reach this window on the UI thread, or
  // nothing when it is gone by then.
  makerRequests_ = std::make_unique<MakerServerRequests>([self = QPointer<TamaroDlg>(this)](std::function<void()> fn) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, fn = std::move(fn)] {
          if (self) fn();
        },
        Qt::QueuedConnection);
  });
  // The secondary windows start from the default layout until the file is read.
  ViewConfig::SetAuctionListViewDefaults();
  ViewConfig::SetSortListViewDefaults();
  ViewConfig::SetZRSortListViewDefaults();
  ViewConfig::SetSortDialogDefaults();
  ViewConfig::SetAuctionDialogDefaults();
  ViewConfig::SetParkdeckListViewDefaults();
  ViewConfig::SetParkdeckDialogDefaults();
  // The menus measure no text: they are built while the font thread fills
  // the font database, which the lists' first caption waits for.
  holdCommandRefresh_ = true;  // one refresh once every command is attached
  BuildMenus();
  BuildControls();

  AttachCommand(IDC_BALLOONBUTTON, [this] { OnToggleBalloon(); });
  AttachCommand(IDC_SOUNDBUTTON, [this] { OnToggleSound(); });
  AttachCommand(IDC_DISPLAYBUTTON, [this] { OnToggleMultiLine(); });
  AttachCommand(ID_ABOUT, [this] { OnAbout(); });
  AttachCommand(IDM_ABOUTBOX, [this] { OnAbout(); });
  AttachCommand(ID_FILE_EXIT, [this] { OnFileExit(); });
  AttachCommand(IDM_RESETVIEW, [this] { ResetView(); });
  AttachCommand(ID_HIDE_WINDOW, [this] { OnHideWindow(); });
  AttachCommand(ID_HOMEPAGE, [] { StartOpenUrlThread(kProductHomepage); });
  AttachCommand(ID_PHONER_HOMEPAGE, [] { StartOpenUrlThread(kPhonerHomepage); });
  AttachCommand(ID_OPTIONS, [this] { OnOptions(); });
  AttachCommand(ID_ADDITIONAL_FILTERS, [this] { OnAdditionalFilters(); });
  AttachCommand(ID_PROXY_CONFIG, [this] { OnProxyConfig(); });
  AttachCommand(ID_SEND_SEARCHPARAMETERS, [this] { OnSendSearchParameters(); });
  AttachCommand(ID_SEND_ERRORLOGS, [this] { OnSendErrorLogs(); });
  AttachCommand(ID_OPEN_DATADIR, [this] { OnOpenDataDirectory(); });
  AttachAgentCommands();
  AttachVehicleActionCommands();
  // Alt+O opens the options wherever the focus is.
  auto* optionsKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_O), this);
  connect(optionsKey, &QShortcut::activated, this, [this] { OnOptions(); });
  AttachDeveloperViewKey();

  RegisterAutoscoutSearchProcedures();
  RegisterMarketSearchProcedures();
  RegisterMobileSearchProcedures();
  // The bridge search's ad-age check reads the Mobile time windows (local
  // time without the zone offset, as the ad documents write it).
  MobileAdParser::SetCreationTimeMinFunction([](const std::string& choice) {
    return MobileMesaHelper::GetCreationTimeMin(choice).substr(0, 19);
  });
  searchThreads_ = std::make_unique<AgentSearchThreads>(&TerminateFlag());
  scheduler_ = std::make_unique<AgentScheduler>(m_Agents, *searchThreads_);
  scheduler_->SetOwner(this);
  AttachTimer(kAgentSchedulerTimer, [this] { ScheduleAgents(); });
  SetUpHitReception();
  LinkStoredVehicles();
  AttachMainTimers();
  AttachHitCommands();
  holdCommandRefresh_ = false;
  RefreshCommandStates();

  UpdateTitle("");
  UpdateToggleButtons();
  UpdateFilterStatusText();
  ApplyListStyles();
  ShowHitList();
  UpdateLayout(0);
  PrepareSortList();
  resize(1024, 700);
}

TamaroDlg::~TamaroDlg() {
  // A request to the maker's server still under way ends now.
  makerRequests_.reset();
  // No re-read number comes back to a window that is going.
  StopTelephony();
  // No search thread may hand a hit to a window that is going.
  ReleaseHitHandOvers();
  searchThreads_->StopAll(std::chrono::milliseconds(kSearchThreadStopBoundMs));
  ownMobileReader_.reset();  // joins a feed run under way
  if (services_.liveFeed == ownLiveFeed_.get()) services_.liveFeed = nullptr;
  ownLiveFeed_.reset();  // stops and joins the push feed's run
  ownAutoscoutReader_.reset();
  // The easyautosale run ends and is joined; the auctions window leaves its
  // BCA client before the client goes.
  if (services_.easyautosale == static_cast<EasyautosaleService*>(ownEasyautosale_.get())) services_.easyautosale = nullptr;
  ownEasyautosale_.reset();
  if (hitServices_.auctions == static_cast<AuctionsWindow*>(auctionsBridge_.get())) hitServices_.auctions = nullptr;
  auctionsBridge_.reset();
  if (services_.auctions == ownAuctions_.get()) services_.auctions = nullptr;
  ownAuctions_.reset();  // joins the auction loads and a live search under way
  // The program-wide records forget this window.
  if (theHitContainer.GetOwnerWindow() == this) theHitContainer.SetOwnerWindow(nullptr);
  // The ad-age check installed at construction goes with the window (the
  // searches are stopped above).
  MobileAdParser::SetCreationTimeMinFunction(nullptr);
  if (offerParts_) SetLocalDetailPageFunction(nullptr);
  for (SourceReaderRecord* r : {&theBcaReaderRecord, &theEasyautosaleReaderRecord})
    if (r->ownerWindow == this) {
      r->ownerWindow = nullptr;
      r->agents = nullptr;
    }
  // Waits for a running upload; its last messages are dropped with the window.
  supportWorker_.reset();
  if (supportBusy_) QApplication::restoreOverrideCursor();
  if (statusSinkInstalled_) SetSettingsStatusSink({});
  ownMenus_.clear();
  theConfig.FinishBackup();  // the start-up's copy of the settings
}

void TamaroDlg::BuildControls() {
  QWidget* c = client_;
  const QFont& font = style_->GetArialFont();
  auto makeSkin = [&](int id) {
    auto* b = new SkinButton(c);
    b->setProperty("controlId", id);
    connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    return b;
  };
  soundButton_ = makeSkin(IDC_SOUNDBUTTON);
  balloonButton_ = makeSkin(IDC_BALLOONBUTTON);
  displayButton_ = makeSkin(IDC_DISPLAYBUTTON);
  auctionsButton_ = makeSkin(IDC_AUCTIONSBUTTON);
  filterButton_ = makeSkin(IDC_FILTERBUTTON);
  filterButton_->SetSkin(SKIN_CLEARFILTER);

  BuildAgentList();
  FitDefaultColumnWidths(agentList_);

  hitList_ = new HintTree(c, ToQString(kHitListHint));
  hitList_->setProperty("controlId", IDC_HITLIST);
  hitList_->setToolTip(ToQString(kHitListHint).trimmed());
  hitModel_ = std::make_unique<HitListModel>();
  // The font before the columns: the header measures its captions once.
  hitList_->setFont(font);
  hitList_->setModel(hitModel_.get());
  // The default layout until the start-up loads the dealer's.
  m_tableColumns.CreateDefaultColumns();
  InitHitListColumns();
  hitColumnsView_ = std::make_unique<TreeColumnView>(hitList_);
  FitDefaultColumnWidths(hitList_);
  sortColumnsView_ = std::make_unique<LayoutColumnView>(m_tableColumns, TableColumnsManagment::kSortList);
  resultGrid_ = new CZRListCtrl(c);
  resultGrid_->setProperty("controlId", IDC_RESULTGRID);
  resultModel_ = std::make_unique<CZRListModel>();
  resultGrid_->SetListModel(resultModel_.get());
  resultGridColumnsView_ = std::make_unique<ResultGridColumnView>(resultGrid_);

  startupText_ = MakeStatic(c, IDC_STARTUPTEXT);
  startupText_->setFont(font);
  filterStatus_ = MakeStatic(c, IDC_FILTERSTATUS);
  filterStatus_->SetTextColor(ColorRed());
  filterStatus_->setFont(font);
  filterStatus_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  filterLabel_ = MakeStatic(c, IDC_FILTERLABEL, QStringLiteral("Filter"));
  filterLabel_->setFont(font);
  QFont bannerFont(QString::fromLatin1(kProgramFontFamily));
  bannerFont.setPointSize(13);
  updateLine1_ = MakeStatic(c, IDC_UPDATELINE1);
  updateLine2_ = MakeStatic(c, IDC_UPDATELINE2);
  for (CColorStatic* s : {updateLine1_, updateLine2_}) {
    s->setFont(bannerFont);
    s->SetTextColor(ColorRed());
  }
  lampPushFeed_ = MakeStatic(c, IDC_LAMP_PUSHFEED, QStringLiteral(" "));
  lampAutoscout_ = MakeStatic(c, IDC_LAMP_AUTOSCOUT, QStringLiteral(" "));
  lampMobile_ = MakeStatic(c, IDC_LAMP_MOBILE, QStringLiteral(" "));
  for (CColorStatic* lamp : {lampPushFeed_, lampAutoscout_, lampMobile_}) lamp->setFrameStyle(QFrame::NoFrame);
  lampPushFeed_->setToolTip(QStringLiteral("Live-Feed"));
  lampAutoscout_->setToolTip(QStringLiteral("AutoScout24-Reader"));
  lampMobile_->setToolTip(QStringLiteral("Mobile-Reader"));

  quickFilter_ = new QLineEdit(c);
  quickFilter_->setProperty("controlId", IDC_QUICKFILTER);
  quickFilter_->setFont(font);
  quickFilter_->setPlaceholderText(QStringLiteral("Agenten filtern"));

  splitter_ = new SplitterBar(c, [this](int y) { OnSplitterMoved(y); });
  splitter_->setProperty("controlId", IDC_SPLITTER);

  // Tab goes from the agents to their quick filter and on to the hits (the
  // one of the two hit lists that shows); Shift+Tab back.
  QWidget::setTabOrder(agentList_, quickFilter_);
  QWidget::setTabOrder(quickFilter_, hitList_);
  QWidget::setTabOrder(hitList_, resultGrid_);
}

void TamaroDlg::InitHitListColumns() {
  const TableColumnsManagment& columns = m_tableColumns;
  const int n = columns.GetColumnCount(TableColumnsManagment::kHitList);
  std::vector<HitListModel::Column> captions;
  for (int i = 0; i < n; ++i)
    captions.push_back({columns.GetColumnName(TableColumnsManagment::kHitList, i),
                        columns.GetColumnOrientation(TableColumnsManagment::kHitList, i)});
  hitModel_->SetColumns(std::move(captions));
  for (int i = 0; i < n; ++i) hitList_->setColumnWidth(i, columns.GetColumnWidth(TableColumnsManagment::kHitList, i));
}

QWidget* TamaroDlg::Control(int id) const {
  for (QWidget* w : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->property("controlId").toInt() == id) return w;
  return nullptr;
}

int TamaroDlg::ButtonSkin(int id) const {
  if (auto* b = dynamic_cast<SkinButton*>(Control(id))) return b->Skin();
  return 0;
}

// ---- Menus ----

namespace {

// The menu bar as the window shows it with the current settings.
MenuModel MainMenuFromSettings() {
  MenuModel menu = BuildMainMenu();
  PrepareMainMenu(menu);
  ApplyAuctionMenuItems(menu, theConfig.filterBcaVehicles);
  return menu;
}

}  // namespace

void TamaroDlg::BuildMenus() {
  ownMenus_.clear();
  menuBar()->clear();
  actions_.clear();
  mainMenu_ = MainMenuFromSettings();
  MenuModel bar = mainMenu_;
  // The commands Windows kept in the system menu get a menu of their own.
  bar.push_back(BuildSystemMenu(MainWindowTitle()));
  for (const MenuEntry& top : bar) {
    QMenu* menu = menuBar()->addMenu(ToQString(top.text));
    menu->setMinimumWidth(kMenuMinimumWidth);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { RefreshMenuCommandStates(menu); });
    AddMenuEntries(menu, top.children);
  }

  auto makeContext = [this](QMenu*& menu, const MenuModel& model) {
    delete menu;
    menu = new QMenu(this);
    AddMenuEntries(menu, model);
  };
  makeContext(agentListMenu_, BuildAgentListContextMenu());
  makeContext(hitListMenu_, BuildHitListContextMenu());
  makeContext(resultGridMenu_, BuildResultGridContextMenu());
  RefreshCommandStates();
}

void TamaroDlg::AddMenuEntries(QMenu* menu, const MenuModel& entries) {
  for (const MenuEntry& e : entries) {
    if (e.separator) {
      menu->addSeparator();
    } else if (e.IsPopup()) {
      QMenu* sub = menu->addMenu(ToQString(e.text));
      sub->setMinimumWidth(kMenuMinimumWidth);
      AddMenuEntries(sub, e.children);
    } else {
      QAction* a = menu->addAction(ToQString(e.text));
      a->setData(e.id);
      const int id = e.id;
      connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
      actions_[id] = a;
    }
  }
}

void TamaroDlg::RefreshCommandStates() {
  if (holdCommandRefresh_) return;
  const CommandServices services = InstalledCommandServices();
  for (auto& [id, action] : actions_)
    if (action) action->setEnabled(commands_.count(id) != 0 && CommandServiceReady(id, services));
  for (auto& [shortcut, marketKey] : newAgentKeys_)
    if (shortcut) shortcut->setEnabled(services.hasAgentDialog(marketKey));
  for (SkinButton* b : {soundButton_, balloonButton_, displayButton_, auctionsButton_, filterButton_})
    if (b) b->SetCommandAvailable(commands_.count(b->property("controlId").toInt()) != 0);
  // The menu look takes the items' states when it converts them.
  ownMenus_.clear();
  auto bar = std::make_unique<COwnMenu>(menuBar());
  bar->ConvertToOwnerDraw(1);
  ownMenus_.push_back(std::move(bar));
  for (QMenu* m : {agentListMenu_, hitListMenu_, resultGridMenu_}) {
    if (!m) continue;
    auto own = std::make_unique<COwnMenu>(m);
    own->ConvertToOwnerDraw(0);
    ownMenus_.push_back(std::move(own));
  }
}

void TamaroDlg::RefreshMenuCommandStates(QMenu* menu) {
  if (holdCommandRefresh_ || !menu) return;
  const CommandServices services = InstalledCommandServices();
  for (QAction* a : menu->actions()) {
    if (a->menu()) RefreshMenuCommandStates(a->menu());
    const int id = a->data().toInt();
    if (a->isSeparator() || a->menu() || id <= 0) continue;
    a->setEnabled(commands_.count(id) != 0 && CommandServiceReady(id, services));
  }
}

CommandServices TamaroDlg::InstalledCommandServices() const {
  CommandServices services;
  const AgentDialogFactory* dialogs = agentDialogs_.get();
  services.hasAgentDialog = [dialogs](const std::string& marketKey) {
    return dialogs && dialogs->HasDialog(marketKey);
  };
  services.vehicleMailer = mailer_ != nullptr;
  services.callingService = caller_ != nullptr;
  services.remoteSupport = RemoteSupportPresent();
  services.hasAgents = std::any_of(m_Agents.begin(), m_Agents.end(),
                                   [](const std::shared_ptr<suchparameter>& a) { return a && a->visible != 0; });
  return services;
}

void TamaroDlg::AttachCommand(int id, std::function<void()> handler) {
  if (handler) commands_[id] = std::move(handler);
  else commands_.erase(id);
  RefreshCommandStates();
}

bool TamaroDlg::OnCommand(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end()) return false;
  auto handler = it->second;  // the handler may replace itself
  handler();
  return true;
}

QAction* TamaroDlg::CommandAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second.data();
}

void TamaroDlg::InitAuctionMenuItems() {
  // The constructor built the menus with the settings' defaults; the loaded
  // settings seldom change them, and rebuilding costs the start-up time.
  if (MainMenuFromSettings() == mainMenu_) return;
  BuildMenus();
}

// ---- Timers ----

void TamaroDlg::SetTimer(int id, int milliseconds) {
  KillTimer(id);
  timers_[id] = startTimer(std::max(0, milliseconds));
  timerPeriods_[id] = milliseconds;
}

void TamaroDlg::KillTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  killTimer(it->second);
  timers_.erase(it);
  timerPeriods_.erase(id);
}

void TamaroDlg::AttachTimer(int id, std::function<void()> handler) { timerHandlers_[id] = std::move(handler); }

void TamaroDlg::timerEvent(QTimerEvent* event) {
  for (const auto& [id, qtId] : timers_) {
    if (qtId == event->timerId()) {
      OnTimer(id);
      return;
    }
  }
  QMainWindow::timerEvent(event);
}

void TamaroDlg::OnTimer(int id) {
  auto it = timerHandlers_.find(id);
  if (it == timerHandlers_.end()) return;
  auto handler = it->second;
  handler();
}

// ---- Agent scheduling ----

void TamaroDlg::ScheduleAgents() {
  if (terminating_) return;
  scheduler_->ScheduleAgents();
}

void TamaroDlg::StartAgentThread(const std::shared_ptr<suchparameter>& agent) { scheduler_->StartAgentThread(agent); }

void TamaroDlg::RestartAgentsAwaitingCustomerData() {
  if (terminating_) return;
  if (scheduler_->RestartAgentsAwaitingCustomerData() > 0) agentTable_->Refresh();
}

void TamaroDlg::ArmAgentScheduler() {
  // The agents' own searches run also while the search for new vehicles is off.
  SetTimer(kAgentSchedulerTimer, kAgentSchedulerPeriodMs);
}

// ---- Start-up ----

void TamaroDlg::OnInitDialog() {
  TheLogger().Log("OnInitDialog");
  // Messages of the settings file (a damaged file kept aside, a failed save)
  // go to the status text, from whichever thread they come.
  QPointer<TamaroDlg> self(this);
  SetSettingsStatusSink([self](const std::string& text) {
    RunOnUiThread(
        [self, text] {
          if (self) self->ShowStatusMessage(text);
        },
        false);
  });
  statusSinkInstalled_ = true;
  theConfig.Init();
  theConfig.BackupInBackground();
  InstallMailAndExports();
  InstallTelephony();
  InstallPricingAndContract();
  InstallBcaAuctions();
  InstallOffers();
  TheLogger().Log("AppDataDirectory: " + PathText(GetDataRootFolder()));
  ReportUnwritableDataFolder();
  // Answered on the UI thread when the server answers (OnVersionAnswer).
  StartVersionCheck(true);
  LoadLayoutFiles();
  InitAuctionMenuItems();
  CZRListModel::BuildStaticTexts(style_->GetArialFont());
  resultModel_->SetRowLimit(theConfig.hitListMaxRows, theConfig.hitListTrimRows);
  UpdateToggleButtons();
  UpdateTitle("");
  UpdateFilterStatusText();
  ApplyListStyles();
  layoutReady_ = true;
  UpdateLayout(0);
  ShowHitList();
  showMaximized();
  uptime_.Restart();
  SetTimer(main_timers::kHourly, main_timers::kHourlyPeriodMs);
  // The second stage once the window is up.
  SetTimer(main_timers::kAfterInit, main_timers::kAfterInitDelayMs);
}

void TamaroDlg::ReportUnwritableDataFolder() {
  std::string why;
  if (DataFolderWritable(&why)) return;
  // Said once here; each save that fails later says its own file.
  LogOrTellStandardError("Datenverzeichnis nicht beschreibbar: " + why);
  ShowUserMessage("In das Datenverzeichnis " + PathText(GetDataRootFolder()) +
                      " kann nicht geschrieben werden:\n" + why +
                      "\n\nEinstellungen, Suchparameter, Fahrzeuge und Parkplatz werden nicht gespeichert, "
                      "solange das so bleibt.",
                  "Datenverzeichnis", 60);
}

void TamaroDlg::LoadLayoutFiles() {
  TheLogger().Log("Lade tableconfig.xml");
  const bool dealersLayout = MayExist(ToFsPath(TableColumnsManagment::FilePath()));
  m_tableColumns.Load();
  TheLogger().Log("tableconfig.xml geladen");
  InitHitListColumns();
  // The dealer's widths stand as stored; the default layout fits its captions.
  if (!dealersLayout || m_tableColumns.LoadFailed()) FitDefaultColumnWidths(hitList_);
  m_viewConfig.SetAgentList(agentColumnsView_.get());
  m_viewConfig.SetResultGrid(resultGridColumnsView_.get());
  if (m_viewConfig.Exists()) m_viewConfig.Load();
  layoutFilesLoaded_ = true;
}

void TamaroDlg::StoreColumnLayout() {
  if (!layoutFilesLoaded_) return;  // never write defaults over a layout that was not read
  const int columns = std::min(hitModel_->columnCount(), m_tableColumns.GetColumnCount(TableColumnsManagment::kHitList));
  for (int c = 0; c < columns; ++c)
    m_tableColumns.SetColumnWidth(TableColumnsManagment::kHitList, c, hitList_->columnWidth(c));
  // The sort window keeps its widths in the layout itself (LayoutColumnView).
  m_tableColumns.Save();
}

void TamaroDlg::UpdateTitle(const std::string& fileName) {
  setWindowTitle(ToQString(MainWindowTitle() + " [" + fileName + "]"));
}

void TamaroDlg::SetStartupText(const std::string& text) {
  // Progress passes; the dealer's message is to be read.
  if (statusMessage_.Holds()) return;
  WriteStatusText(text);
}

void TamaroDlg::ShowStatusMessage(const std::string& text, std::int64_t seconds) {
  statusMessage_.Show(text, seconds);
  startupText_->SetTextColor(ColorBlack2());
  WriteStatusText(text);
}

void TamaroDlg::WriteStatusText(const std::string& text) {
  startupText_->setText(ToQString(text));
  startupText_->repaint();
}

std::string TamaroDlg::StartupText() const { return FromQString(startupText_->text()); }
std::string TamaroDlg::FilterLineText() const { return FromQString(filterStatus_->text()); }

// ---- Layout ----

void TamaroDlg::LayoutControls() {
  if (!agentList_) return;
  MainLayoutInput in;
  in.width = client_->width();
  in.height = client_->height();
  in.tableHeight = TableHeightFromText(theConfig.tableheight);
  in.listTop = theConfig.listTop;
  in.fullScreen = theConfig.fullScreen;
  in.updateLines = updateLines_;
  layout_ = ComputeMainLayout(in);
  const MainLayout& l = layout_;
  Place(soundButton_, l.soundButton);
  Place(balloonButton_, l.balloonButton);
  Place(displayButton_, l.displayButton);
  Place(auctionsButton_, l.auctionsButton);
  Place(agentList_, l.agentList);
  Place(hitList_, l.hitList);
  Place(resultGrid_, l.hitList);
  Place(startupText_, l.startupText);
  Place(lampAutoscout_, l.lampAutoscout);
  Place(lampPushFeed_, l.lampPushFeed);
  Place(lampMobile_, l.lampMobile);
  Place(filterStatus_, l.statusLine);
  Place(splitter_, l.splitter);
  splitterPos_ = in.tableHeight;
  if (layoutReady_) {
    const int centre = l.splitter.top + l.splitter.Height() / 2;
    splitter_->SetRange(ComputeSplitterRange(centre, in.tableHeight, in.height));
  }
  if (diagnosticMode_) {
    agentList_->setColumnWidth(0, 50);
    agentList_->setColumnWidth(6, 50);
    agentList_->setColumnWidth(12, 200);
  }
  Place(updateLine1_, l.updateLine1);
  Place(updateLine2_, l.updateLine2);
  updateLine1_->SetBkColor(ColorDialogGrey());
  updateLine2_->SetBkColor(ColorDialogGrey());
  Place(filterButton_, l.filterButton);
  Place(quickFilter_, l.quickFilter);
  Place(filterLabel_, l.filterLabel);
  // A bigger font: the labels get the height their text needs.
  RaiseControlsToTheirTexts(client_);
}

bool TamaroDlg::eventFilter(QObject* watched, QEvent* event) {
  // The client area's WM_SIZE.
  if (watched == client_ && event->type() == QEvent::Resize) LayoutControls();
  if (FilterMainWindowEvent(watched, event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

void TamaroDlg::UpdateLayout(int showCommand) {
  if (showCommand == 0) {
    updateLine1_->hide();
    updateLine2_->hide();
    updateLines_ = false;
  } else if (showCommand == 5) {
    updateLine1_->show();
    updateLine2_->show();
    updateLines_ = true;
  }
  LayoutControls();
}

void TamaroDlg::OnSplitterMoved(int clientY) {
  theConfig.tableheight = std::to_string(std::max(0, clientY));
  LayoutControls();
}

void TamaroDlg::UpdateToggleButtons() {
  balloonButton_->SetSkin(theConfig.ballon ? SKIN_BALLOON_ON : SKIN_BALLOON_OFF);
  balloonButton_->setToolTip(ToQString(theConfig.ballon ? "Benachrichtigungsballon für neue Inserate ausschalten"
                                                        : "Benachrichtigungsballon für neue Inserate einschalten"));
  soundButton_->SetSkin(theConfig.sound ? SKIN_SOUND_ON : SKIN_SOUND_OFF);
  soundButton_->setToolTip(ToQString(theConfig.sound ? "Akustische Benachrichtigung für neue Inserate ausschalten"
                                                     : "Akustische Benachrichtigung für neue Inserate einschalten"));
  displayButton_->SetSkin(theConfig.showVehicleDetailList ? SKIN_MULTILINE : SKIN_SINGLELINE);
  displayButton_->setToolTip(ToQString(theConfig.showVehicleDetailList
                                           ? "Zur einzeiligen Fahrzeugdarstellung wechseln"
                                           : "Zur mehrzeiligen Fahrzeugdarstellung wechseln"));
  if (theConfig.filterBcaVehicles) {
    // Shown by the window itself; here only its picture and tooltip.
    auctionsButton_->SetSkin(SKIN_AUCTIONS);
    auctionsButton_->setToolTip(QStringLiteral("BCA Autoauktionen"));
  } else {
    auctionsButton_->hide();
  }
}

void TamaroDlg::OnToggleBalloon() {
  theConfig.ballon = !theConfig.ballon;
  UpdateToggleButtons();
}

void TamaroDlg::OnToggleSound() {
  theConfig.sound = !theConfig.sound;
  UpdateToggleButtons();
}

void TamaroDlg::OnToggleMultiLine() {
  theConfig.showVehicleDetailList = !theConfig.showVehicleDetailList;
  ShowHitList();
  UpdateToggleButtons();
}

void TamaroDlg::ShowHitList() {
  const bool multi = theConfig.showVehicleDetailList;
  resultGrid_->setVisible(multi);
  hitList_->setVisible(!multi);
}

void TamaroDlg::UpdateFilterStatusText() {
  FilterStatus s;
  s.zipFilter = theConfig.Postleitzahlfilter;
  s.sparePartFilter = theConfig.Ersatzteilfilter;
  s.duplicateFilter = theConfig.supress.IsActive;
  s.zipCount = m_zipCount;
  s.sparePartCount = m_sparePartCount;
  s.duplicateCount = m_duplicateCount;
  filterStatus_->setText(ToQString(FilterStatusText(s)));
}

void TamaroDlg::ApplyListStyles() {
  const QFont& font = theConfig.BigLetters ? style_->GetLargeArialFont() : style_->GetArialFont();
  agentList_->setFont(font);
  hitList_->setFont(font);
  resultGrid_->setFont(style_->GetArialFont());
  agentList_->viewport()->update();
  hitList_->viewport()->update();
  if (sortListDlg_) sortListDlg_->ApplyListStyle(theConfig.BigLetters);
  if (dlg_archivliste* archive = ArchiveWindow()) archive->SetListStyle(theConfig.BigLetters);
  if (dlg_parkplatz* parkdeck = ParkdeckDialog()) parkdeck->SetListStyle(theConfig.BigLetters);
  if (AuctionsDialog* auctions = AuctionsWindowDialog()) auctions->ApplyListStyle(theConfig.BigLetters);
}

void TamaroDlg::ResetView() {
  // Default sizes and columns of the auction and sort windows.
  theViewLayout.AuctionDialog = AuctionDialogValues{};
  theViewLayout.SortDialog = SortDialogValues{};
  theViewLayout.AuctionListView = AuctionListViewValues{};
  theViewLayout.ZRSortListView = ZRSortListViewValues{};
  if (sortListDlg_ && sortListDlg_->IsSetUp()) sortListDlg_->RestoreColumnWidths();
  if (AuctionsDialog* auctions = AuctionsWindowDialog()) auctions->ApplyColumnWidths();

  const ResetViewLayout r = ComputeResetViewLayout(client_->width(), client_->height(), theConfig.listTop);
  theConfig.tableheight = std::to_string(r.tableHeight);
  splitterPos_ = r.tableHeight;
  Place(agentList_, r.agentList);
  Place(hitList_, r.hitList);
  Place(resultGrid_, r.hitList);
  Place(splitter_, r.splitter);

  ResetColumnWidths(agentList_, ResetList::Agents);
  ResetColumnWidths(hitList_, ResetList::Hits);
  ResetColumnWidths(resultGrid_, ResetList::ResultGrid);
  agentList_->viewport()->update();
  hitList_->viewport()->update();
  resultGrid_->viewport()->update();
}

int TamaroDlg::SelectAllHits() {
  const int rows = hitModel_->rowCount();
  hitList_->setFocus();
  hitList_->selectAll();
  if (rows > 0) hitList_->selectionModel()->setCurrentIndex(hitModel_->index(rows - 1, 0), QItemSelectionModel::NoUpdate);
  hitList_->setFocus();
  return rows;
}

void TamaroDlg::CloseProductTitledWindow() {}

void TamaroDlg::OnHideWindow() { hide(); }

// ---- About ----

void TamaroDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

// ---- Settings dialogs ----

void TamaroDlg::OnOptions() {
  if (terminating_) return;
  dlg_options dlg(this, this);
  const int result = dlg.DoModal();
  // The customer data of "Erweiterte Einstellungen" count even when the
  // options are cancelled: entered for the first time, the feeds start now
  // and the Mobile agents they stopped search again.
  StartServerFeedsLate();
  RestartAgentsAwaitingCustomerData();
  if (result == IDCANCEL || terminating_) return;
  PublishAgents();  // the feed filters take the new IgnoreConfig switches
  UpdateToggleButtons();
  // The balloon corner (ballon_links) is read by the notification balloons
  // as they appear; the agent list is rebuilt by its own refresh.
  hitList_->viewport()->update();
  agentList_->viewport()->update();
  ShowHitList();
}

void TamaroDlg::OnAdditionalFilters() {
  if (terminating_) return;
  dlg_additionalFilters dlg(this);
  dlg.DoModal();
  if (!terminating_) UpdateFilterStatusText();
}

void TamaroDlg::OnProxyConfig() {
  if (terminating_) return;
  dlg_proxyConfig dlg(this);
  dlg.DoModal();
}

const ColumnListView& TamaroDlg::HitListControl() const { return *hitColumnsView_; }

const ColumnListView& TamaroDlg::SortListControl() const { return *sortColumnsView_; }

void TamaroDlg::ShowBalloonButton(bool on) { balloonButton_->SetSkin(on ? SKIN_BALLOON_ON : SKIN_BALLOON_OFF); }

void TamaroDlg::ShowSoundButton(bool on) { soundButton_->SetSkin(on ? SKIN_SOUND_ON : SKIN_SOUND_OFF); }

// ---- Support ----

void TamaroDlg::OnSendSearchParameters() {
  if (supportBusy_ || terminating_) return;
  const std::string initial = GetRecentFile();
  std::string file =
      chooseAgentFile_ ? chooseAgentFile_(initial) : ChooseOpenFile(this, kSuchparameterFileFilter, initial);
  if (terminating_) return;
  if (file.empty()) {
    // Cancelled: nothing is sent and nothing is said, as before.
    TheLogger().Log("Einsenden der Suchparameter und Config fehlgeschlagen");
    return;
  }
  StartSupportUpload(true, std::move(file));
}

void TamaroDlg::OnSendErrorLogs() {
  if (supportBusy_ || terminating_) return;
  StartSupportUpload(false, {});
}

void TamaroDlg::StartSupportUpload(bool agentFile, std::string path) {
  if (!supportWorker_) {
    // Called on the worker: the box is handed to the UI thread, and the
    // worker goes on at once. A call still queued when the window goes is
    // dropped with it.
    supportWorker_ = std::make_unique<SupportUploadWorker>([this](const std::string& text, const std::string& title) {
      QMetaObject::invokeMethod(
          this, [this, text, title] { ShowSupportMessage(text, title); }, Qt::QueuedConnection);
    });
  }
  auto done = [this](bool) {
    QMetaObject::invokeMethod(this, [this] { OnSupportUploadDone(); }, Qt::QueuedConnection);
  };
  supportBusy_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool started = agentFile ? supportWorker_->StartSuchparameter(std::move(path), done)
                                 : supportWorker_->StartErrorLogs(done);
  if (!started) OnSupportUploadDone();
}

void TamaroDlg::OnSupportUploadDone() {
  if (!supportBusy_) return;
  supportBusy_ = false;
  QApplication::restoreOverrideCursor();
}

void TamaroDlg::ShowSupportMessage(const std::string& text, const std::string& title) {
  supportMessages_.emplace_back(text, title);
  // A message that comes while a box is open waits for it to close.
  if (showingSupportMessage_) return;
  showingSupportMessage_ = true;
  while (!supportMessages_.empty() && !terminating_) {
    const auto [boxText, boxTitle] = supportMessages_.front();
    supportMessages_.pop_front();
    ODMessageBox box(this);
    box.text = boxText;
    box.caption = boxTitle;
    box.DoModal();
  }
  supportMessages_.clear();
  showingSupportMessage_ = false;
}

void TamaroDlg::OnOpenDataDirectory() {
  if (!OpenDataFolder())
    TheLogger().Log("Datenverzeichnis konnte nicht geöffnet werden: " + PathText(GetDataRootFolder()));
}

// ---- Closing ----

void TamaroDlg::showEvent(QShowEvent* event) {
  KeepWindowOnScreen(this);
  QMainWindow::showEvent(event);
}

void TamaroDlg::closeEvent(QCloseEvent* event) {
  if (terminating_) {
    event->accept();
    return;
  }
  event->ignore();
  OnClose();
  // The end ran inside this close: its own close() was a no-op while this one
  // is handled, so this close ends the window (and with it the event loop).
  if (terminating_) event->accept();
}

void TamaroDlg::OnClose() {
  if (inClose_ || terminating_) return;
  inClose_ = true;
  bool end = true;
  if (theConfig.warnings) {
    const std::string product = GetProductName();
    ODQuestionBox box(this);
    box.caption = product + " beenden?";
    box.text = "Wollen Sie den " + product + " beenden?";
    box.SetButtonTexts("Ja", "Nein");
    end = box.DoModal() != IDCANCEL;
  }
  if (end) LogOutAndTerminate();
  TheLogger().Log("Close " + GetProcessIdText());
  inClose_ = false;
}

void TamaroDlg::OnFileExit() { OnClose(); }

void TamaroDlg::LogOutAndTerminate(bool atScreen) {
  if (terminating_) return;
  terminating_ = true;
  endBeganMs_ = TheClock().TickMs();
  TerminateFlag().store(true);
  // No box holds the end up: what would open one is gathered, the settings'
  // status messages as well (nobody reads the status line now).
  if (!endMessages_) endMessages_.emplace();
  endAtScreen_ = atScreen;
  if (statusSinkInstalled_) SetSettingsStatusSink([](const std::string& text) { ShowUserMessage(text, "", 0); });
  // Every worker's stop before anything else: their requests end now,
  // whatever the servers do; they are joined after the saves.
  RaiseWorkerStops();
  KillAllTimers();
  // Workers waiting to hand a hit over are let go before the threads are joined.
  ReleaseHitHandOvers();
  if (releaseHitHandOvers_) releaseHitHandOvers_();
  // Stopped above: its waits end at once and a hit it hands over is let go.
  if (services_.liveFeed && liveFeed_.Started()) services_.liveFeed->Join();
  // The searches write into their agents: joined before the agent file is
  // saved, within the time before the saves (one that misses it is joined
  // after them).
  searchThreads_->StopAll(EndTimeLeft(kEndSavesBegin));
  CloseSortList();
  StoreColumnLayout();
  RunEndSequence();
  JoinWorkers();
  SayEndFailures();
  // A box still open (the about box, say) closes with the window.
  CloseModalWidgets();
  close();
}

void TamaroDlg::SayEndFailures() {
  const std::vector<std::string> failures = endMessages_->Take();
  for (const std::string& failure : failures) LogOrTellStandardError("Beim Beenden: " + failure);
  if (failures.empty() || !endAtScreen_) return;
  const EndFailureMessage message = ComposeEndFailureMessage(failures);
  ShowUserMessageNow(message.text, kEndFailureCaption, message.extraHeight);
}

void TamaroDlg::CloseModalWidgets() {
  for (int i = 0; i < 16; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !popup->close()) break;
  }
  for (int i = 0; i < 16; ++i) {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal || modal == this) break;
    // A dialog ends its own loop as cancelled; one that refuses still hides.
    if (auto* dialog = qobject_cast<QDialog*>(modal.data())) dialog->reject();
    else modal->close();
    if (modal && modal->isVisible()) modal->hide();
  }
}

void TamaroDlg::OnTerminationSignal(int signalNumber) {
  // Nobody may be at the screen: no box waits for an answer, none opens
  // from now on.
  if (!endMessages_) endMessages_.emplace();
  endAtScreen_ = false;
  CloseModalWidgets();
  if (terminating_) return;
  if (inStartStage_) {
    pendingSignal_ = signalNumber;
    return;
  }
  TheLogger().Log("Signal " + std::to_string(signalNumber) + " empfangen, Programm wird beendet");
  LogOutAndTerminate(false);
  TheLogger().Log("Close " + GetProcessIdText());
}

void TamaroDlg::BringToFront() {
  if (terminating_) return;
  if (!isVisible()) show();
  if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}
