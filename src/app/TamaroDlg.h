#pragma once
// The main window: the agent list, the two hit lists (single-line and
// multi-line), the toggle buttons, the status texts and feed lamps, the quick
// filter and the menus. Windows ran it as a modal dialog; here it is the
// application's main window, and the program ends when it closes.
//
// Controls are placed by code (MainLayout) on every resize. Menu commands
// carry their ids as action data; a handler is attached per id
// (AttachCommand), and commands without one are shown disabled. Window
// timers are numbered as well (SetTimer, KillTimer, AttachTimer).
//
// UI thread only; workers reach the window through the two interfaces below.
#include <QMainWindow>
#include <QByteArray>
#include <QPointer>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "agents/AgentenManager.h"
#include "app/ColumnViews.h"
#include "app/HitCommands.h"
#include "app/MainLayout.h"
#include "app/LiveFeedSupervisor.h"
#include "app/MainMenuModel.h"
#include "app/MainWindowServices.h"
#include "app/StatusLine.h"
#include "config/TableColumnsManagment.h"
#include "config/ViewConfig.h"
#include "core/CarContainerList.h"
#include "core/HitText.h"
#include "core/SmallServices.h"
#include "core/Suchparameter.h"
#include "core/UserMessage.h"
#include "core/WebAccess.h"
#include "lookup/LookupItems.h"
#include "ui/OptionsDialogHost.h"

class AgentDialogFactory;
class BCAAuctionsManager;
class AgentDialogHost;
class AuctionsDialog;
class AuctionsWindowBridge;
class EasyautosaleLiveSearchService;
struct CommandServices;
class QShortcut;
class ParkdeckCarContainer;
using ParkdeckCarContainerPtr = std::shared_ptr<ParkdeckCarContainer>;
class ParkdeckList;
class ParkdeckUpdateRun;
class ParkdeckOfferReader;
class dlg_archivliste;
class dlg_parkplatz;
class VehicleActions;
class ContractConfig;
class QTextDocument;
struct VehicleActionNeighbours;
class BallonManager;
class CallingController;
class CsvAutoExport;
class HitHandOver;
class HitListModel;
class HitReception;
class QTreeView;
class SoundBusyFlag;
class VehicleMailer;
class AgentFileCommands;
class AgentenTableController;
class AgentScheduler;
class AgentSearchThreads;
class CColorStatic;
class FilterImport;
class QModelIndex;
class QTableView;
class SortListAccess;
class SortListHost;
class dlg_sortlist;
class AgentFileHost;
class COwnMenu;
class CZRListCtrl;
class CZRListModel;
class DialogStyle;
class QAbstractButton;
class QLineEdit;
class QMenu;
class QSystemTrayIcon;
class LayoutColumnView;
class MakerServerRequests;
class SkinButton;
class SplitterBar;
class SupportUploadWorker;

class TamaroDlg : public QMainWindow, public HitTextReceiver, public HitListOwner, public OptionsDialogHost {
  Q_OBJECT
 public:
  explicit TamaroDlg(QWidget* parent = nullptr);
  ~TamaroDlg() override;

  // First stage of start-up, as far as it is built: loads the settings
  // (with the daily backup), the column layout and the window layout,
  // applies them to toggles, menus, title and lists, lays the window out,
  // shows it maximised and loads the three result filter lists.
  void OnInitDialog();
  // The hit list's columns as the column layout has them.
  void InitHitListColumns();

  // ---- Layout and view toggles ----
  // Places every control for the client area's present size.
  void LayoutControls();
  // 0 hides the update banner, 5 shows it; other values change nothing.
  // Then LayoutControls.
  void UpdateLayout(int showCommand);
  // Skins and tooltips of the balloon, sound, display and auctions buttons.
  void UpdateToggleButtons();
  void OnToggleBalloon();
  void OnToggleSound();
  void OnToggleMultiLine();
  // Shows the multi-line grid or the single-line list, as the setting says.
  void ShowHitList();
  void UpdateFilterStatusText();
  void ApplyListStyles() override;
  // "Ansicht zurücksetzen": splitter to half height, default column widths.
  void ResetView();
  // Selects every row of the single-line list and gives it the focus; the row count.
  int SelectAllHits();
  // Windows closed any window with the bare product title here; this window
  // leaves other programs' windows alone (a second start is stopped by the
  // instance lock instead), so it does nothing.
  void CloseProductTitledWindow();
  void OnHideWindow();
  // Title: window title + " [" + file + "]".
  void UpdateTitle(const std::string& fileName);
  // The menu items that depend on the auction source.
  void InitAuctionMenuItems();

  // ---- About box ----
  void OnAbout();

  // ---- Settings dialogs ("Extras") ----
  // "Optionen..." and Alt+O: the options dialog; after OK the toggle buttons,
  // the lists and the hit display follow the new settings.
  void OnOptions();
  // "Zusätzliche Filter...": the filter dialog, then the filter status text.
  void OnAdditionalFilters();
  // "Proxy Server konfigurieren...".
  void OnProxyConfig();

  // ---- What the options dialog needs of the window ----
  TableColumnsManagment& TableColumns() override { return m_tableColumns; }
  const ColumnListView& HitListControl() const override;
  const ColumnListView& SortListControl() const override;
  void ShowBalloonButton(bool on) override;
  void ShowSoundButton(bool on) override;

  // ---- "Support" ----
  // Send the agent file (chosen in a file dialog) with the settings, or the
  // two error logs, to the maker's support. The upload runs on a worker under
  // the wait cursor; its messages appear here, one box after the other. While
  // an upload runs, both commands do nothing.
  void OnSendSearchParameters();
  void OnSendErrorLogs();
  // "Datenverzeichnis öffnen": the data folder in the desktop's file manager.
  void OnOpenDataDirectory();
  // Whether a support upload is under way (from its start to its end on the UI thread).
  bool SupportUploadRunning() const { return supportBusy_; }
  // The dialog in which the dealer picks the agent file to send: gets the
  // initial file, gives the chosen path or empty. The default is the
  // system's file-open dialog; tests put their own in.
  using AgentFileChooser = std::function<std::string(const std::string& initialFile)>;
  void SetAgentFileChooser(AgentFileChooser chooser) { chooseAgentFile_ = std::move(chooser); }

  // ---- Closing ----
  // The close box, "Beenden" and Alt+F4: asks first when the setting
  // `warnings` is on, then ends the program.
  void OnClose();
  void OnFileExit();
  // Stops everything, saves the column layout, the settings (pruning their
  // backups), the window layout and the filter lists, and closes the window
  // for good; runs once. Files that start-up did not load are not written.
  // The end opens no box while it saves: what it could not save is gathered
  // and, when the dealer asked for the end at the screen (atScreen), said in
  // one message before the window closes; otherwise it goes to the run log
  // only (standard error when that cannot be written).
  void LogOutAndTerminate(bool atScreen = true);
  // SIGTERM or SIGINT: the same end, without the question and without any
  // box. Whatever box or dialog is open closes as if cancelled (nobody may be
  // there to answer it). During the second start stage the signal waits
  // until the stage has stopped at its next step.
  // The desktop session's end reaches the program as SIGTERM (the session's
  // processes are stopped with it).
  void OnTerminationSignal(int signalNumber);
  bool IsTerminating() const { return terminating_; }

  // A later start asked for the window: show it, restore it, raise it.
  void BringToFront();

  // ---- Developer view (TamaroDlgDeveloperView.cpp) ----
  // Ctrl+Shift+F12 switches the developer view (core/DeveloperView.h) on for
  // the rest of the run.
  void AttachDeveloperViewKey();

  // ---- Commands and timers ----
  void AttachCommand(int id, std::function<void()> handler);
  // Runs the command's handler; false when the id has none.
  bool OnCommand(int id);
  // The action of a menu command; nullptr when the menus do not show it.
  QAction* CommandAction(int id) const;
  QMenu* AgentListMenu() const { return agentListMenu_; }
  QMenu* HitListMenu() const { return hitListMenu_; }
  QMenu* ResultGridMenu() const { return resultGridMenu_; }
  // The multi-line result list and its rows.
  CZRListCtrl* ResultGrid() const { return resultGrid_; }
  CZRListModel* ResultModel() const { return resultModel_.get(); }
  void SetTimer(int id, int milliseconds);
  void KillTimer(int id);
  bool HasTimer(int id) const { return timers_.count(id) != 0; }
  void AttachTimer(int id, std::function<void()> handler);
  // Dispatches a window timer by its id.
  void OnTimer(int id);

  // ---- Agent scheduling (timer 261) ----
  // One tick of the scheduler: starts the search thread of every due agent.
  void ScheduleAgents();
  // Starts the agent's search thread (the scheduler, the agent command
  // "start" and the agent dialogs' OK call it).
  void StartAgentThread(const std::shared_ptr<suchparameter>& agent);
  // The customer data may have become complete (the options closed): the
  // agents that stopped only for lack of them search again at the next tick.
  void RestartAgentsAwaitingCustomerData();
  // Arms timer 261 (5 s) when the search for new vehicles is on; the start-up
  // calls it once the agents are loaded.
  void ArmAgentScheduler();
  // The agents' search threads (stopped and joined by LogOutAndTerminate).
  AgentSearchThreads& SearchThreads() { return *searchThreads_; }
  // ---- Agents: the list, its commands, the agent dialogs and the agent
  // files (AgentCommands.cpp) ----
  // Publishes the agent array to the feed filters (feeds/AgentSnapshot.h)
  // and has the manager's id index rebuilt; every change of the array ends
  // with it.
  void PublishAgents();
  // Every start and stop of an agent: "start", "suspend", "resume", "break",
  // "deaktivate" for the first agent with the id; false when no agent has it
  // or the command is none of these.
  bool SendAgentCommand(std::string agentId, std::string command);
  // A click into the agent list: points the sort list at the agent; a click
  // into "Aktiv" toggles the box and sends the command for the agent's state.
  void OnAgentListClick(const QModelIndex& index);
  void DeleteSelectedAgents(bool skipQuestion);
  void OnDeleteAgent();
  void OnCopyAgent();
  void SetAllAgentsActive(bool on);
  void ColorAllAgents();
  void RemoveAgentColors();
  bool RemoveAgentHits(const std::string& agentId);
  // The agent dialogs by market key (AgentDialogs()).
  void CreateNewAgent(std::string marketKey);
  std::string EditAgent(suchparameter& agent);
  void EditSelectedAgent();
  void OnEditAgent();
  // The agent-file commands (AgentFiles()).
  bool LoadSearchParameters(std::string path, bool adding);
  void OnFileLoadSearchParameters();
  void OnFileAddSearchParameters();
  void OnFileSaveSearchParameters();
  void OnFileSaveSearchParametersAs();
  void SaveSearchParameters(std::string path, bool withDialog);
  void SaveSearchParametersAsync();
  void SaveRecentFile();
  // The stored vehicles of the current agent file (".fahrzeuge" beside it,
  // setting `loadvehiclesonstartup`): the hit container holds them while the
  // file is the current one; they are written only to the file they were
  // read from, and never over a file that failed to load.
  // Reads them into the hit container and the counters (start-up, and a
  // load of another agent file).
  void ReadStoredVehicles(const std::string& agentFile);
  // Writes the hit container beside the agent file, when it may; false
  // only when the write failed.
  bool SaveStoredVehicles(const std::string& agentFile);
  // A load of another agent file: the listed agents' hits leave the hit
  // container, both hit lists and the counters; the duplicate keys of the
  // run are forgotten.
  void LeaveAgentFile();
  // A load made the file current: its stored vehicles come in.
  void EnterAgentFile(const std::string& agentFile);
  // "speichern unter": the vehicles a file already there holds for the
  // agents join the container, then the container is written beside the
  // new agent file, which becomes the file they are written to.
  void StoredVehiclesMoveTo(const std::string& agentFile);
  // Whether the container may be written to this ".fahrzeuge" file: it was
  // read in this run (or is not there), and it did not fail to load.
  bool MayWriteStoredVehicles(const std::string& path) const;
  // A load has taken stored vehicles into the stock: the window's counters
  // follow (CountTotalsFromStock), and a prune of the container is said.
  void AddLoadedVehicleCounts(const VehicleLoadCounts& counts);
  // "Bestand:" and the three suppression totals become what the hit
  // container holds for the window's agents: what a start with these files
  // would show. Every command that takes hits out of the stock or loads
  // stored vehicles into it ends here; new hits count on as they come.
  void CountTotalsFromStock();
  // Selection, context menus, double click, result page, sort list, import.
  std::shared_ptr<suchparameter> GetSelectedAgent() const;
  void OnContextMenu(const QPoint& globalPos);
  // Each shows its menu (non-blocking) and says whether it did.
  bool ShowAgentContextMenu(const QPoint& globalPos);
  bool ShowHitContextMenu(const QPoint& globalPos);
  bool ShowZRListContextMenu(const QPoint& globalPos);
  void OnAgentListDblClk();
  void OnOpenAgentResults();
  void ShowAgentInSortList(const std::string& agentId);
  void ShowSelectedAgentInSortList();
  void OnImportFalvorFilter();
  void RefreshAgentList();
  void SelectAgentById(const std::string& agentId);

  AgentenTableController& AgentTable() { return *agentTable_; }
  AgentFileCommands& AgentFiles() { return *agentFiles_; }
  AgentDialogFactory& AgentDialogs() { return *agentDialogs_; }
  AgentDialogHost& AgentDialogServices() { return *agentDialogHost_; }
  // What an agent dialog's OK runs on its new record: the request data (the
  // request hook when one is set, else CreateSearchUrl) and the thread start
  // (the test starter when one is set, else StartAgentThread).
  void DeriveAgentRequest(suchparameter& agent);
  void StartNewAgentThread(const std::shared_ptr<suchparameter>& agent);
  const ColumnListView& AgentListControl() const;
  // The later windows and services the agent commands use; none until set.
  void SetSortList(SortListAccess* sortList) { sortList_ = sortList; }
  void SetFilterImport(FilterImport* import);
  // Replaces StartAgentThread for "start" (tests record the starts).
  using AgentThreadStarter = std::function<void(const std::shared_ptr<suchparameter>&)>;
  void SetAgentThreadStarter(AgentThreadStarter starter) { startAgentThread_ = std::move(starter); }
  // Builds an agent's search request from its criteria (loads and "start").
  void SetAgentRequestHook(AgentenManager::RequestHook hook);
  // The vehicle selected in the single-line (false) or multi-line (true) hit
  // list; none until the hit lists carry vehicles.
  using SelectedHitSource = std::function<std::shared_ptr<CarContainer>(bool multiLine)>;
  void SetSelectedHitSource(SelectedHitSource source) { selectedHit_ = std::move(source); }
  // Seams the tests answer: the question box ("Ja": true), the save dialog
  // for agent files, and the opener of web pages.
  using QuestionAnswer = std::function<bool(const std::string& caption, const std::string& text)>;
  void SetQuestionAnswer(QuestionAnswer answer) { answerQuestion_ = std::move(answer); }
  void SetAgentFileSaveChooser(AgentFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
  using UrlOpener = std::function<void(std::string url)>;
  void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
  bool AskQuestion(const std::string& caption, const std::string& text, int extraHeight);

  // ---- Search requests of agents (search/SearchUrlDispatcher.h and the builders) ----
  // Rebuilds the agent's request data by its market key.
  void CreateSearchUrl(suchparameter& agent);
  void CreateAutoscoutMotoUrl(suchparameter& agent);
  void CreateCaraworldWohnwagenUrl(suchparameter& agent);
  void CreateCaraworldReisemobilUrl(suchparameter& agent);
  void CreateAutoanzeigenPkwUrl(suchparameter& agent);
  void CreateAutoanzeigenMotorradUrl(suchparameter& agent);
  void CreateAutoanzeigenWohnUrl(suchparameter& agent);
  void CreateTrucksNLUrl(suchparameter& agent);
  void CreateTruckscoutwohnUrl(suchparameter& agent);
  void CreateTruckscoutBusseUrl(suchparameter& agent);
  void CreateTruckscoutLkwUrl(suchparameter& agent);
  void CreateTruckscoutAnhaengerUrl(suchparameter& agent);
  void CreateTruckscoutAufliegerUrl(suchparameter& agent);
  void CreateTruckscoutBaumaschinenUrl(suchparameter& agent);
  void CreateTruckscoutSattelzugmaschineUrl(suchparameter& agent);
  void CreateTruckscoutTransporterUrl(suchparameter& agent);
  std::string AppendTruckscoutCommonCriteria(const suchparameter& agent) const;

  // ---- Vehicle actions: route, pricing, Parkdeck, information boxes, contract, offer, exports (TamaroDlgVehicleActions.cpp) ----
  // Attaches 40153 ... 40150 and installs the row links (constructor, once).
  void AttachVehicleActionCommands();
  // The widget-free actions (other windows call them with their own vehicles).
  VehicleActions& Actions();
  // The Parkdeck, pricing dialog, contract, offer and exports in use; a
  // command whose neighbour is missing stays disabled. The Parkdeck owner
  // defaults to this window.
  void SetVehicleActionNeighbours(const VehicleActionNeighbours& neighbours);
  void ShowRoute(const std::string& destination);
  void PriceVehicle(CarContainer* vehicle);
  // The vehicle is not used.
  void OpenPricingPage(const CarContainer* vehicle);
  void ParkVehicle(const CarContainer* vehicle);
  bool AddToParkdeck(ParkdeckCarContainerPtr record);
  // Both hit lists; the colour is not used (callers pass 0xFF0000).
  void MarkVehicleOpened(const CarContainer& vehicle, COLORREF colour);
  void RemoveFromParkdeck(const std::string& key);
  void SetParkdeckVehicleColor(const std::string& key, COLORREF colour);
  void ShowHitInfo(CarContainer* vehicle);
  void ShowHitListHitInfo();
  void ShowZRListHitInfo();
  void ShowAgentInfo();
  void CreateContract(const CarContainer* vehicle);
  void OnHitListRoute();
  void OnZRListRoute();
  void OnHitListPricing();
  void OnZRListPricing();
  void OnHitListCreateOffer();
  void OnZRListCreateOffer();
  // Selected rows from the last to the first / the multi-line rows in order.
  void OnHitListPark();
  void OnZRListPark();
  void OnHitListCreateContract();
  void OnZRListCreateContract();
  void OnShowParkdeck();
  void OnUpdateParkdeck();
  void OnEmptyParkdeck();
  // The exports hand over the hit archive's rows.
  void OnExportCsv();
  void OnExportHtml();

 private:
  class VehicleActionWindow;
  std::shared_ptr<VehicleActionWindow> vehicleActionWindow_;  // shared: its type is known in its own file only
  std::shared_ptr<VehicleActions> vehicleActions_;

 public:
  // ---- The Parkdeck (TamaroDlgParkdeck.cpp): its list, update run and
  // window, made at start-up and handed to the vehicle actions; start-up and
  // exit load and save it through services_.vehicleStore. ----
  void AttachParkdeck();
  ParkdeckList* Parkdeck() const;
  ParkdeckUpdateRun* ParkdeckRun() const;
  dlg_parkplatz* ParkdeckDialog() const;
  // The marketplace reader of the update run (tests put their own in).
  void SetParkdeckOfferReader(std::shared_ptr<ParkdeckOfferReader> reader);
  // The stored vehicles meet the hit container, the agents and the duplicate
  // keys of the hit reception (after SetUpHitReception).
  void LinkStoredVehicles();
  // The end: asks a running update run to stop (its request ends at once).
  void RaiseParkdeckStop();
  // The end: stops a running update run and joins it within `bound`
  // (its results handed over); false when it still runs.
  bool StopParkdeckRun(std::chrono::milliseconds bound);

 private:
  class ParkdeckParts;
  std::shared_ptr<ParkdeckParts> parkdeckParts_;  // shared: its type is known in its own file only

 public:

  // ---- Start-up stages, timers, keys, status line and shut-down
  // (TamaroDlgStartup.cpp, TamaroDlgTimers.cpp, TamaroDlgStatus.cpp) ----
  // The neighbouring services the stages, timers and exit drive (none owned).
  void SetServices(const MainWindowServices& services) { services_ = services; }
  const MainWindowServices& Services() const { return services_; }
  // The BCA auction manager the window made at start-up (the auctions window
  // loads and queries through it); null when a caller installed its own
  // auction service.
  BCAAuctionsManager* BcaAuctions() const { return ownAuctions_.get(); }
  // Told when the exit has let the workers waiting to hand a hit over go
  // (after ReleaseHitHandOvers; an observer for checks of the exit order).
  void SetHitHandOverRelease(std::function<void()> release) { releaseHitHandOvers_ = std::move(release); }
  // Asks the maker's server for the current version; true when this program
  // is current or the answer says nothing (no marker, failed request). The
  // request itself: the window runs it on a worker (StartVersionCheck), a
  // raised `cancel` ends it within a second.
  static bool CheckVersion(const std::atomic<bool>* cancel = nullptr);
  // The start (atStart) and the hourly timer: CheckVersion on the worker of
  // the maker's requests; its answer comes to OnVersionAnswer. An outdated
  // answer at the start is reported as it comes (after the second stage, when
  // that is running); then the update ends the program.
  void StartVersionCheck(bool atStart);
  void OnVersionAnswer(bool current, bool atStart);
  // The hourly check found the program outdated: the update banner, for the rest of the run.
  void ShowOutdatedBanner();
  // A version check, a routing or the id pool request has not answered yet.
  bool MakerRequestsPending() const;
  // The first stage's answer to an outdated version: the message (updates
  // off) or the question; "OK" opens the update page and ends the program.
  void ReportOutdatedVersion();
  // Second stage (timer 108, once). The hook runs when it has ended (also
  // after a failure); the instance server listens from then on. A SIGTERM or
  // SIGINT stops it at its next step (the agent file's load within a few
  // agents); the end then saves neither the agents nor the stored vehicles,
  // whose files stay as they were read.
  void AfterInitDialog();
  // A signal waits: the stage stops here (see AfterInitDialog).
  bool StopStartForSignal();
  void SetAfterInitHook(std::function<void()> hook) { afterInitHook_ = std::move(hook); }
  void InitServerReaders();
  // With BCA on: asks the auction data server's id pool on the worker of the
  // maker's requests; its answer fills the id pool, then the auctions are
  // loaded. The live search waits for it.
  void InitBcaLookups();
  // ---- Server routing and the maker's feed readers (TamaroDlgServerFeeds.cpp) ----
  // Asks for the routing, then makes the feed readers unless some are installed.
  void InitServerFeeds();
  // The customer id was entered after the start (options dialog, "Erweiterte
  // Einstellungen"): the routing the start could not ask for is asked now,
  // once, and the feed readers take its hosts, each when idle, so that the
  // feed timers start them. Nothing when the start asked already or its
  // stage has not made the readers yet.
  void StartServerFeedsLate();
  // Hands each reader still waiting for the routed hosts its record; a busy
  // one is tried again shortly.
  void RefreshFeedReaderHosts();
  // The routing request on the worker of the maker's requests, and its answer
  // on the UI thread: the hosts are applied and the readers take them. A
  // routing that did not come is asked again at the next close of the
  // options; after the start (late) the status line says how it went.
  void AskServerRouting(bool late);
  void OnServerRoutingAnswer(const std::string& document, bool late);
  std::unique_ptr<MakerServerRequests> makerRequests_;
  bool outdatedAnswerWaiting_ = false;  // "outdated" came while the second stage ran
  bool stageBegan_ = false;             // the second stage has begun (it may have loaded files)
  bool routingAsked_ = false;
  std::vector<ServerFeedReader*> readersAwaitingHosts_;
  std::unique_ptr<ServerFeedReader> ownMobileReader_, ownAutoscoutReader_;
  std::unique_ptr<LiveFeedService> ownLiveFeed_;  // the push feed, unless a caller installed one
  std::unique_ptr<EasyautosaleLiveSearchService> ownEasyautosale_;  // unless a caller installed one
  std::shared_ptr<AuctionsWindowBridge> auctionsBridge_;  // shared: its type is known in its own file only
  // ---- The BCA auctions (TamaroDlgBcaAuctions.cpp) ----
  // Makes the auction manager unless an auction service is installed.
  void InstallBcaAuctions();
  std::unique_ptr<BCAAuctionsManager> ownAuctions_;
  // ----
  void LoadLookups();
  void LoadMobileLookup();
  void OnBcaIdPoolAnswer(const WebAccess::Result& answer);
  bool liveSearchAfterIdPool_ = false;  // the system menu's live search came before the id pool
  // The agent file of the command line, else the remembered one, else the default.
  void LoadAgentFileAtStart();
  // Removes the temporary files of saves cut short beside the agent file and
  // its stored vehicles (the start, before the file is read).
  void RemoveSavesLeftBeside(const std::string& agentFile);
  // Timer handlers.
  void StartAutoscoutServerReader();
  void StartMobileServerReader();
  void RunBcaLiveSearch();
  void LoadEasyautosale();
  void CheckLiveFeedSocket();
  void OnHourlyTimer();
  void LogMemoryStatus();
  void HourlyVersionCheck();
  void UpdateStatusLine();
  void ApplyQuickFilter();
  void OnQuickFilterButton();
  void KillAllTimers();
  // The commands of the system menu by their ids.
  void OnSysCommand(int command);
  // A key pressed in the window (Qt key code, modifiers, the focused widget);
  // true when it goes no further.
  bool HandleMainKey(int key, bool alt, bool ctrl, QWidget* focus);
  void ToggleFullScreen();
  void EnterFullScreen();
  void RestoreWindow();
  // An agent whose new offers come from the feeds has read its stock
  // ("Bestand gelesen"): an AutoScout24 car agent or a Mobile agent.
  bool DirectStockRead() const;
  void ToggleTray();
  // To the tray where the desktop has one; without one the window is
  // minimised to the task bar (and the tray flag stays off).
  void HideToTray();
  void RestoreFromTray();
  // Whether the desktop shows tray icons (QSystemTrayIcon's answer unless
  // replaced, as tests do).
  void SetTrayCheck(std::function<bool()> check) { trayCheck_ = std::move(check); }
  void OnActivateApp(bool active);
  // Message 0x5b0: a link of a multi-line row; always 0.
  long OnZRListAction(int action, int row);
  // Called on the easyautosale worker with the listings a feed gave: they
  // join the hit container's easyautosale list (under its own lock), which
  // the auctions window shows.
  void OnEasyautosaleVehiclesLoaded(const std::string& text, CarContainerArray vehicles);
  // ---- The auction and RSS sources (TamaroDlgAuctions.cpp) ----
  // Start-up: the easyautosale live search becomes services_.easyautosale
  // unless one is installed (after the reader records are filled).
  void InstallEasyautosale();
  // Construction: the auctions window (hidden) becomes the hit commands'
  // auctions service unless one is installed.
  void AttachAuctionsWindow();
  // Start-up with BCA loading on: the window gets the program's BCA manager
  // (with the id pool) and loads the auction list; false (nothing done)
  // without that manager.
  bool ConnectAuctionsWindow();
  // The program's auctions window (null before AttachAuctionsWindow).
  AuctionsDialog* AuctionsWindowDialog() const;
  // The live search the window made (null when another was installed).
  EasyautosaleLiveSearchService* OwnEasyautosale() const { return ownEasyautosale_.get(); }
  // "Fernwartung starten": the remote-support program beside this one; false
  // when it is not there.
  bool OnStartRemoteSupport();
  // Whether the remote-support program lies beside this one.
  static bool RemoteSupportPresent();
  void OnOpenExtrasWebPage();
  const LiveFeedSupervisor& LiveFeed() const { return liveFeed_; }
  // The period a timer was set with last; 0 when it is not set.
  int TimerPeriod(int id) const;
  Laufzeit& Uptime() { return uptime_; }
  // New hits of the run, shown in the status line.
  int m_newHitCount = 0;
  // The remote-support program's file name in the program folder.
  static constexpr const char* kRemoteSupportProgram = "tamaro-fernwartung";
  static constexpr const char* kExtrasWebPage = "https://www.kolibra-software.de/tamaro/extras/";

  // ---- Status ----
  // Writes a start-up or progress text into the status text and repaints it
  // now; a message that still stands (ShowStatusMessage) keeps its place.
  void SetStartupText(const std::string& text);
  // A message for the dealer from a command or a worker ("Fahrzeug geparkt",
  // "E-Mail an ... nicht gesendet: ..."): shown at once, it stands in the
  // status line for `seconds` in place of the run time and the counters,
  // unless a newer message replaces it. UI thread; workers come through
  // RunOnUiThread.
  void ShowStatusMessage(const std::string& text, std::int64_t seconds = kStatusMessageSeconds);
  // The status text as shown.
  std::string StartupText() const;
  // The filter line beside it ("Postleitzahlfilter: n    Ersatzteilfilter ...").
  std::string FilterLineText() const;

  // ---- Messages of the workers ----
  long OnHitText(const std::string& hitText) override;
  long OnRecountAgentHits(std::uintptr_t wParam, std::intptr_t lParam) override;

  // ---- Hit reception, single-line hit list and balloons (TamaroDlgHits.cpp) ----
  // WM_USER+8 on the UI thread: files a hit text (HitReception). Returns 0.
  long InsertToList(const std::string& hitText);
  // A new vehicle into the visible hit lists at once (the sort list calls it
  // too). Filed hits reach the lists, the balloons and the sound together a
  // moment later, kHitDisplayDelayMs after the first of them, or once a
  // burst pauses (FlushHitDisplay).
  void InsertHitRow(const CarContainerPtr& hit);
  void FlushHitDisplay();
  static constexpr int kHitDisplayDelayMs = 100;
  bool ShouldNotifyHit(const CarContainer& hit) const;
  bool PlayHitSound(bool agentSound);
  void ShowHitBalloon(const CarContainerPtr& hit, bool agentBalloon);
  void SendHitMail(const CarContainerPtr& hit, const suchparameter* agent, const std::string& mailFlag);
  bool ShouldMailHit(const std::string& mailFlag) const;
  void ExportHitToCsv(const CarContainer& hit);
  static std::string ReadTagUntrimmed(const std::string& hitText, const std::string& tag);
  // The notice sound file, whether one plays or not (the test-sound command).
  void StartSoundThread();
  // Lets every worker waiting to hand a hit over go, for good; the shut-down
  // calls it before it joins the search threads.
  void ReleaseHitHandOvers();
  void TakeDroppedHits(DroppedHits& dropped) override;
  HitReception& Reception() { return *reception_; }
  BallonManager& Balloons() { return *balloons_; }
  HitListModel* HitModel() const { return hitModel_.get(); }
  QTreeView* HitList() const;
  // The vehicle actions until their subsystem sets its own (not owned).
  void SetVehicleMailer(VehicleMailer* mailer);
  void SetCsvAutoExport(CsvAutoExport* csv);
  void SetCallingController(CallingController* caller);
  // Opens a vehicle in the browser (tests record the openings).
  using VehicleOpener = std::function<void(const CarContainerPtr& hit)>;
  void SetVehicleOpener(VehicleOpener opener);

  // ---- Calling the seller and the telephony (TamaroDlgCalling.cpp) ----
  // Start-up: installs the calling controller and the telephony service
  // unless others were installed before.
  void InstallTelephony();
  // Stops the re-reading of phone numbers and joins its worker (the destructor).
  void StopTelephony();
  // The end: the re-read's stop without waiting, and the join within `bound`
  // after the saves (false when it still runs).
  void RaiseTelephonyStop();
  bool JoinTelephony(std::chrono::milliseconds bound);

  // ---- Offer (exposé) and local detail page (TamaroDlgExpose.cpp) ----
  // Start-up: the exposé generator becomes the vehicle actions' offer, and
  // fresh Mobile hits open as local detail pages.
  void InstallOffers();

  // ---- Hit mail, mail settings and exports (TamaroDlgMail.cpp) ----
  // Start-up: installs the mail queue, the automatic CSV export and the
  // exporter, attaches "E-Mail Versand konfigurieren..." and hands the
  // address limit the agents.
  void InstallMailAndExports();
  // Command 40193: the mail settings dialog, modally.
  void OnMailConfig();
  // After an agent dialog's OK: the agent's recipient is emptied when the
  // agents' distinct addresses pass the limit (the dealer is told).
  void CheckAgentMailLimit(suchparameter& agent);
  // The save dialog of the two exports (tests answer it): the proposed name
  // in, the chosen path out (empty: cancelled).
  void SetExportFileChooser(AgentFileChooser chooser) { exportFileChooser_ = std::move(chooser); }
  // End sequence, before the saves: waits, within a bound, for the queued
  // CSV lines.
  void FinishExports();
  // End sequence, after the saves: waits, within a bound, for the queued
  // mails; then the transfer under way is broken off.
  void FinishMail();

  // ---- Pricing, sales contract and company data (TamaroDlgContract.cpp) ----
  // Start-up: installs the pricing dialog and the contract as neighbours of
  // the vehicle actions, the company data record as services_.contractData
  // (unless one was set) and "Kaufvertragsdaten...".
  void InstallPricingAndContract();
  // Command 40226: the company data dialog, modally.
  void OnContractConfig();
  // The company data record (null before start-up installed it).
  ContractConfig* CompanyData() const;
  // Where a filled contract goes instead of the print preview (tests).
  using ContractPreview = std::function<void(QTextDocument& document)>;
  void SetContractPreview(ContractPreview preview);

 private:
  class HitHost;
  void SetUpHitReception();
  void InsertHitRows(const CarContainerArray& hits);
  void OpenVehicle(const CarContainerPtr& hit);
  std::unique_ptr<HitListModel> hitModel_;
  std::unique_ptr<BallonManager> balloons_;
  std::shared_ptr<HitHost> hitHost_;  // shared: its type is known in TamaroDlgHits.cpp only
  std::unique_ptr<HitReception> reception_;
  std::unique_ptr<HitHandOver> handOver_;
  std::shared_ptr<SoundBusyFlag> soundBusy_;
  VehicleOpener openVehicle_;

 public:
  // ---- Hit commands: menus 221 and 504, double clicks, header clicks, the stock,
  // suppressed-ads and auctions windows and the hit archive (TamaroDlgHitCommands.cpp) ----
  void AttachHitCommands();
  // The commands whose window or store is missing stay disabled.
  void SetHitCommandServices(const HitCommandServices& services);
  void OnShowSuppressedAds();
  void OnShowStock();
  // Shows the auctions window; with a vehicle, its auction and the vehicle in it.
  void ShowAuctionsDialog(const CarContainer* vehicle);
  void OnHitListOpenVehicle();
  void OnZRListOpenVehicle();
  void OnHitListMarkSeen();
  void OnZRListMarkSeen();
  void OnHitListSendMail();
  void OnZRListSendMail();
  void OnHitListCallSeller();
  void OnZRListCallSeller();
  void OnDeleteSelectedHits();
  void OnDeleteAllHits();
  void OnHitListShowAgent();
  void OnZRListShowAgent();
  void OnHitListDblClk();
  void OnZRListDblClk();
  // The text colour of a row of the single-line list.
  void SetHitRowColor(int row, COLORREF colour);
  // Colours the first selected row and opens its vehicle.
  void OpenSelectedHit();
  // Every opening goes through one queue: the first at once, the rest paced
  // (PacedOpenQueue, window timer kOpenQueueTimer).
  void OpenVehicleInBrowser(const CarContainerPtr& vehicle);
  // The seller of the first selected row's vehicle.
  void CallSeller();
  // Removes the selected rows that have a record (and the records from the
  // hit container); the row that moves into the first deleted place is
  // selected afterwards. Nothing selected: nothing changes.
  void DeleteHits();
  static bool IsWithin90Seconds(const std::string& dateTime);
  // A header click of the agent list (true) or the hit list; each list has one
  // direction switch for all its columns (the first click sorts falling).
  void OnHeaderItemClick(bool agentList, int column);
  void SortAgents(int column);
  // The hit list's cell order (HitOrder.h); the parameter carries the column,
  // plus the column count for the falling order.
  int CompareHitRows(const CarContainer& a, const CarContainer& b, int sortParameter) const;
  bool SaveHitArchive();
  // The hits of the hit list that is shown (multi-line or single-line), in row order.
  CarContainerArray ShownHitRows() const;
  bool LoadHitArchive();
  void OnSaveHitArchive();
  void OnLoadHitArchive();
  void OnShowHitArchive();
  const CarContainerArray& ArchiveRows() const { return archiveRows_; }
  // The program's own archive file and window become the hit commands'
  // services (TamaroDlgArchive.cpp); tests replace them with
  // SetHitCommandServices.
  void AttachHitArchive();
  // The archive window the program made (null before AttachHitArchive).
  dlg_archivliste* ArchiveWindow() const;
  // The archive's file dialogs (tests answer them): get the proposed name or
  // the preset, give the chosen path or empty.
  void SetArchiveFileChoosers(AgentFileChooser save, AgentFileChooser open) {
    archiveSaveChooser_ = std::move(save);
    archiveOpenChooser_ = std::move(open);
  }
  // Marks a multi-line row's vehicle as opened in both lists (set by the
  // Parkdeck's owner; until then the multi-line row is coloured).
  using VehicleOpenedMark = std::function<void(const CarContainer& vehicle, COLORREF colour)>;
  void SetVehicleOpenedMark(VehicleOpenedMark mark) { markVehicleOpened_ = std::move(mark); }
  PacedOpenQueue& OpenQueue() { return *openQueue_; }
  std::vector<int> SelectedHitRows() const;
  static constexpr int kOpenQueueTimer = 530;

 private:
  CarContainerArray SelectedGridVehicles() const;
  void MarkGridVehicleOpened(const CarContainer& vehicle);
  HitCommandServices hitServices_;
  class ArchiveParts;
  std::shared_ptr<ArchiveParts> archiveParts_;  // shared: its type is known in its own file only
  std::unique_ptr<PacedOpenQueue> openQueue_;
  CarContainerArray archiveRows_;
  AgentFileChooser archiveSaveChooser_, archiveOpenChooser_;
  VehicleOpenedMark markVehicleOpened_;
  VehicleMailer* mailer_ = nullptr;
  CallingController* caller_ = nullptr;
  struct MailAndExports;
  std::shared_ptr<MailAndExports> mailAndExports_;
  struct TelephonyParts;
  std::shared_ptr<TelephonyParts> telephonyParts_;
  struct ContractParts;
  std::shared_ptr<ContractParts> contractParts_;
  struct OfferParts;
  std::shared_ptr<OfferParts> offerParts_;
  AgentFileChooser exportFileChooser_;
  unsigned char hitSortSwitch_ = 0;
  unsigned char agentSortSwitch_ = 0;

 public:

  // ---- The sort list window "Bestandsverwaltung" (TamaroDlgSortList.cpp) ----
  // Made when first shown or asked for, set up when it first shows. The
  // agent and hit commands (OnShowStock, OnShowSuppressedAds) reach it
  // through SetSortList; until it is made, they find it hidden and the list
  // they point it at is kept for it.
  void PrepareSortList();
  void CreateSortList();
  dlg_sortlist* SortList() {
    CreateSortList();
    return sortListDlg_;
  }
  // The exit: an open sort list writes its sizes into the view values first.
  void CloseSortList();

 private:
  class SortListBridge;
  class SortListOnDemand;
  std::shared_ptr<SortListBridge> sortListBridge_;  // shared: its type is known in TamaroDlgSortList.cpp only
  std::shared_ptr<SortListOnDemand> sortListOnDemand_;
  dlg_sortlist* sortListDlg_ = nullptr;  // a child window: goes with this one

 public:
  // ---- Access for tests and the later stages ----
  QWidget* ClientArea() const { return client_; }
  QWidget* Control(int id) const;
  // The skin id a toggle or auctions button shows now (MainSkin); 0 for none.
  int ButtonSkin(int id) const;
  const MainLayout& CurrentLayout() const { return layout_; }
  bool UpdateLinesShown() const { return updateLines_; }
  bool LayoutReady() const { return layoutReady_; }
  bool StartupComplete() const { return startupComplete_; }
  void SetDiagnosticMode(bool on) { diagnosticMode_ = on; }
  bool DiagnosticMode() const { return diagnosticMode_; }

  // ---- Members the later start-up stages fill ----
  TableColumnsManagment m_tableColumns;
  ViewConfig m_viewConfig;
  AgentArray m_Agents;
  // Built after the array it serves; its construction prunes old backups.
  AgentenManager m_AgentenManager;
  // TruckScout24 and CaraWorld lists filled at start-up (TrucksNL's lists
  // live with their URL builder: TheTrucksNLLists).
  MakeList m_TruckscoutWohnMarken, m_TruckscoutLkwMarken, m_TruckscoutTransporterMarken, m_TruckscoutSzmMarken,
      m_TruckscoutAnhaengerMarken, m_TruckscoutAufliegerMarken, m_TruckscoutBauMarken, m_TruckscoutBusMarken;
  MakeList m_CaraworldWohnwagenMarken;
  ModelList m_CaraworldWohnwagenModelle;
  MakeList m_CaraworldWohnmobilMarken;
  ModelList m_CaraworldWohnmobilModelle;
  // Counts of stored vehicles loaded at start and of hits the three result
  // filters suppressed.
  int m_loadedVehicles = 0;
  // The refresh of the agent list's changing columns.
  static constexpr int kAgentTableTimer = 102;
  static constexpr int kAgentTablePeriodMs = 15000;
  // Vehicles in the hit views (the agents' hit totals summed).
  int m_hitTotal = 0;
  int m_duplicateCount = 0;
  int m_zipCount = 0;
  int m_sparePartCount = 0;

  // Timer of the agent scheduler and the longest wait for the search threads
  // at the end.
  static constexpr int kAgentSchedulerTimer = 261;
  static constexpr int kAgentSchedulerPeriodMs = 5000;
  static constexpr int kSearchThreadStopBoundMs = 5000;
  // The end, from the signal or the close: the saves begin within
  // kEndSavesBegin (the stopped workers that write what is saved are joined
  // before, within what is left of it), and the whole end, the workers
  // joined, is over within kEndBound; kEndExitReserve of it is kept for
  // what follows the joins.
  static constexpr std::chrono::milliseconds kEndSavesBegin{2000};
  static constexpr std::chrono::milliseconds kEndBound{12000};
  static constexpr std::chrono::milliseconds kEndExitReserve{1000};

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A screen smaller than the window: the window shrinks to it.
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void AddMenuEntries(QMenu* menu, const MenuModel& entries);
  void RefreshCommandStates();
  // The enabled state of the commands in `menu` (and its submenus), as the
  // menu opens.
  void RefreshMenuCommandStates(QMenu* menu);
  // The services the commands need, as installed now (CommandServices.h).
  CommandServices InstalledCommandServices() const;
  void OnSplitterMoved(int clientY);
  void LoadLayoutFiles();
  // Copies the hit list's widths into the column layout and saves it.
  void StoreColumnLayout();
  void StartSupportUpload(bool agentFile, std::string path);
  void OnSupportUploadDone();
  void ShowSupportMessage(const std::string& text, const std::string& title);
  void BuildAgentList();
  void AttachAgentCommands();
  bool ShowVehicleMenu(QMenu* menu, bool multiLine, int openId, int pricingId, const QPoint& globalPos);

  QWidget* client_ = nullptr;
  std::unique_ptr<DialogStyle> style_;
  SkinButton* soundButton_ = nullptr;
  SkinButton* balloonButton_ = nullptr;
  SkinButton* displayButton_ = nullptr;
  SkinButton* auctionsButton_ = nullptr;
  SkinButton* filterButton_ = nullptr;
  QTableView* agentList_ = nullptr;
  QTreeView* hitList_ = nullptr;
  CZRListCtrl* resultGrid_ = nullptr;
  std::unique_ptr<CZRListModel> resultModel_;
  CColorStatic* startupText_ = nullptr;
  CColorStatic* filterStatus_ = nullptr;
  CColorStatic* filterLabel_ = nullptr;
  CColorStatic* updateLine1_ = nullptr;
  CColorStatic* updateLine2_ = nullptr;
  CColorStatic* lampPushFeed_ = nullptr;
  CColorStatic* lampAutoscout_ = nullptr;
  CColorStatic* lampMobile_ = nullptr;
  QLineEdit* quickFilter_ = nullptr;
  SplitterBar* splitter_ = nullptr;

  MenuModel mainMenu_;
  std::vector<std::unique_ptr<COwnMenu>> ownMenus_;
  QMenu* agentListMenu_ = nullptr;
  QMenu* hitListMenu_ = nullptr;
  QMenu* resultGridMenu_ = nullptr;
  std::map<int, QPointer<QAction>> actions_;
  std::map<int, std::function<void()>> commands_;
  // Alt+A and Alt+M with the market key of their dialog.
  std::vector<std::pair<QShortcut*, std::string>> newAgentKeys_;  // the window owns the shortcuts
  std::map<int, int> timers_;  // window timer id -> Qt timer id
  std::map<int, std::function<void()>> timerHandlers_;

  std::unique_ptr<TreeColumnView> hitColumnsView_;
  std::unique_ptr<LayoutColumnView> sortColumnsView_;
  std::unique_ptr<ResultGridColumnView> resultGridColumnsView_;
  bool layoutFilesLoaded_ = false;

  // The support upload: its worker (made at the first upload), the flag of a
  // running upload (with the wait cursor shown), its messages waiting for
  // their box, and the chooser of the agent file.
  std::unique_ptr<SupportUploadWorker> supportWorker_;
  bool supportBusy_ = false;
  std::deque<std::pair<std::string, std::string>> supportMessages_;
  bool showingSupportMessage_ = false;
  AgentFileChooser chooseAgentFile_;
  bool statusSinkInstalled_ = false;

  MainLayout layout_;
  int splitterPos_ = 0;
  bool layoutReady_ = false;
  bool startupComplete_ = false;
  bool updateLines_ = false;
  bool diagnosticMode_ = false;
  bool f12Held_ = false;  // F12 is down (the context-menu key then switches the diagnostic view on)
  bool terminating_ = false;
  std::uint64_t endBeganMs_ = 0;  // TheClock().TickMs() when LogOutAndTerminate began
  bool inClose_ = false;
  // From the end's beginning (or a signal's arrival) on: the messages that
  // would open boxes, gathered.
  std::optional<UserMessageGathering> endMessages_;
  // The dealer asked for the end at the screen, and no signal came since.
  bool endAtScreen_ = false;
  // The start's one message when nothing can be saved into the data folder.
  void ReportUnwritableDataFolder();
  // Closes the modal boxes and dialogs and the open menus, as if cancelled.
  void CloseModalWidgets();
  // Says what the end gathered: in the run log, and at the screen in one
  // message when the dealer is there (endAtScreen_).
  void SayEndFailures();

  // After m_Agents: the scheduler reads the list, the threads the records.
  std::unique_ptr<AgentSearchThreads> searchThreads_;
  std::unique_ptr<AgentScheduler> scheduler_;
  // The agent list and what its commands use.
  std::unique_ptr<AgentenTableController> agentTable_;
  std::unique_ptr<ColumnListView> agentColumnsView_;
  std::unique_ptr<AgentDialogFactory> agentDialogs_;
  std::unique_ptr<AgentDialogHost> agentDialogHost_;  // what the agent dialogs ask of the window
  std::unique_ptr<AgentFileHost> agentFileHost_;
  std::unique_ptr<AgentFileCommands> agentFiles_;
  SortListAccess* sortList_ = nullptr;
  FilterImport* filterImport_ = nullptr;
  std::unique_ptr<FilterImport> falvorImport_;  // the program's own, set by AttachAgentCommands
  AgentThreadStarter startAgentThread_;
  AgentenManager::RequestHook agentRequestHook_;
  SelectedHitSource selectedHit_;
  QuestionAnswer answerQuestion_;
  AgentFileChooser chooseSaveFile_;
  UrlOpener openUrl_;

  // Start-up stages, timers and shut-down.
  void AttachMainTimers();
  void StartStageText(const std::string& text);
  void ArmStartupTimers();
  // The saves of the exit, stage by stage (actions/EndSequence.h), shown by
  // services_.endWindow or, without one, by the program's own end window.
  void RunEndSequence();
  void RunEndStage(const EndStageInfo& stage, EndWindowService* window);
  // The end's workers (TamaroDlgEndWorkers.cpp): every stop raised at once
  // before anything is saved, every worker joined after the saves within
  // the time the end has left.
  void RaiseWorkerStops();
  void JoinWorkers();
  // What is left of `mark` (counted from the end's beginning); `mark` itself
  // while the end has not begun.
  std::chrono::milliseconds EndTimeLeft(std::chrono::milliseconds mark) const;
  // The program's own end window (dlg_endefenster) over this window.
  std::unique_ptr<EndWindowService> MakeEndWindow();
  void RunFeedReaderTick(int timerId, ServerFeedReader* reader, bool conditionMet, QWidget* lamp);
  MainWindowServices services_;
  LiveFeedSupervisor liveFeed_;
  std::function<void()> releaseHitHandOvers_;
  std::function<void()> afterInitHook_;
  std::map<int, int> timerPeriods_;  // window timer id -> period in ms
  std::string lastQuickFilter_;
  Laufzeit uptime_;
  // The hint after the first stock read without customer data, and the
  // message that stands in the status line for now.
  StockReadHint stockReadHint_;
  StatusMessageHold statusMessage_;
  // Writes the status text as it is and repaints it now.
  void WriteStatusText(const std::string& text);
  // Keys, the middle button and the application's activation.
  bool FilterMainWindowEvent(QObject* watched, QEvent* event);
  QByteArray savedGeometry_;
  QSystemTrayIcon* trayIcon_ = nullptr;
  std::function<bool()> trayCheck_;
  bool versionOutdated_ = false;
  // The stored-vehicles file that failed to load: never saved over.
  std::string vehicleFileNotLoaded_;
  // The stored-vehicles file the hit container was filled from (read, or
  // not there when it was read): the only one the container is written to.
  std::string storedVehiclesFile_;
  bool parkdeckLoaded_ = false;
  bool agentFileLoadFailed_ = false;
  // The second start stage runs; a signal delivered meanwhile waits in
  // pendingSignal_; the stage stopped early for it.
  bool inStartStage_ = false;
  int pendingSignal_ = 0;
  bool startInterrupted_ = false;

  // Start-up speed.
  bool holdCommandRefresh_ = false;  // while the constructor attaches commands: one refresh at its end
};
