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
#include <QPointer>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/MainLayout.h"
#include "app/MainMenuModel.h"
#include "config/TableColumnsManagment.h"
#include "config/ViewConfig.h"
#include "core/CarContainerList.h"
#include "core/HitText.h"
#include "core/Suchparameter.h"
#include "lookup/LookupItems.h"
#include "ui/OptionsDialogHost.h"

class AgentScheduler;
class AgentSearchThreads;
class CColorStatic;
class COwnMenu;
class CZRListCtrl;
class CZRListModel;
class DialogStyle;
class QAbstractButton;
class QLineEdit;
class QMenu;
class QTreeWidget;
class LayoutColumnView;
class SkinButton;
class SplitterBar;
class SupportUploadWorker;
class TreeColumnView;

class TamaroDlg : public QMainWindow, public HitTextReceiver, public HitListOwner, public OptionsDialogHost {
  Q_OBJECT
 public:
  explicit TamaroDlg(QWidget* parent = nullptr);
  ~TamaroDlg() override;

  // First stage of start-up, as far as it is built: loads the settings
  // (with the daily backup), applies them to toggles, menus and title, lays
  // the window out and shows it maximised.
  void OnInitDialog();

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
  // Stops everything and closes the window for good; runs once.
  void LogOutAndTerminate();
  // SIGTERM or SIGINT: the same end, without the question.
  void OnTerminationSignal(int signalNumber);
  bool IsTerminating() const { return terminating_; }

  // A later start asked for the window: show it, restore it, raise it.
  void BringToFront();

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
  // Arms timer 261 (5 s) when the search for new vehicles is on; the start-up
  // calls it once the agents are loaded.
  void ArmAgentScheduler();
  // The agents' search threads (stopped and joined by LogOutAndTerminate).
  AgentSearchThreads& SearchThreads() { return *searchThreads_; }

  // ---- Status ----
  // Writes a start-up or progress text into the status text and repaints it now.
  void SetStartupText(const std::string& text);
  // The status text as shown.
  std::string StartupText() const;

  // ---- Messages of the workers ----
  long OnHitText(const std::string& hitText) override;
  long OnRecountAgentHits(std::uintptr_t wParam, std::intptr_t lParam) override;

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

  // ---- Members the later start-up stages fill ----
  TableColumnsManagment m_tableColumns;
  ViewConfig m_viewConfig;
  AgentArray m_Agents;
  // TruckScout24 and CaraWorld lists filled at start-up, then further lists
  // the agent dialogs read (among them TrucksNL's).
  MakeList m_TruckscoutWohnMarken, m_TruckscoutLkwMarken, m_TruckscoutTransporterMarken, m_TruckscoutSzmMarken,
      m_TruckscoutAnhaengerMarken, m_TruckscoutAufliegerMarken, m_TruckscoutBauMarken, m_TruckscoutBusMarken;
  MakeList m_CaraworldWohnwagenMarken;
  ModelList m_CaraworldWohnwagenModelle;
  MakeList m_CaraworldWohnmobilMarken;
  ModelList m_CaraworldWohnmobilModelle;
  std::array<MakeList, 20> m_FurtherMakeLists;
  ModelList m_FurtherModelList;
  // Counts of stored vehicles loaded at start and of hits the three result
  // filters suppressed.
  int m_loadedVehicles = 0;
  int m_duplicateCount = 0;
  int m_zipCount = 0;
  int m_sparePartCount = 0;

  // Timer of the agent scheduler and the longest wait for the search threads
  // at the end.
  static constexpr int kAgentSchedulerTimer = 261;
  static constexpr int kAgentSchedulerPeriodMs = 5000;
  static constexpr int kSearchThreadStopBoundMs = 5000;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void AddMenuEntries(QMenu* menu, const MenuModel& entries);
  void RefreshCommandStates();
  void OnSplitterMoved(int clientY);
  void StartSupportUpload(bool agentFile, std::string path);
  void OnSupportUploadDone();
  void ShowSupportMessage(const std::string& text, const std::string& title);

  QWidget* client_ = nullptr;
  std::unique_ptr<DialogStyle> style_;
  SkinButton* soundButton_ = nullptr;
  SkinButton* balloonButton_ = nullptr;
  SkinButton* displayButton_ = nullptr;
  SkinButton* auctionsButton_ = nullptr;
  SkinButton* filterButton_ = nullptr;
  QTreeWidget* agentList_ = nullptr;
  QTreeWidget* hitList_ = nullptr;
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
  std::map<int, int> timers_;  // window timer id -> Qt timer id
  std::map<int, std::function<void()>> timerHandlers_;

  std::unique_ptr<TreeColumnView> hitColumnsView_;
  std::unique_ptr<LayoutColumnView> sortColumnsView_;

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
  bool terminating_ = false;
  bool inClose_ = false;

  // After m_Agents: the scheduler reads the list, the threads the records.
  std::unique_ptr<AgentSearchThreads> searchThreads_;
  std::unique_ptr<AgentScheduler> scheduler_;
};
