// The main window's timers, system-menu commands and keys.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "agents/AgentFileCommands.h"
#include "app/AgentenTableController.h"
#include "app/MainKeys.h"
#include "app/MainTimers.h"
#include "app/MakerServerRequests.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/ItemComponent.h"
#include "core/AgentFilePaths.h"
#include "dialogs/actions/dlg_endefenster.h"
#include "core/Logger.h"
#include "core/NotificationSound.h"
#include "core/SystemInfo.h"
#include "platform/FsPath.h"
#include "core/Product.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "ui/CColorStatic.h"

namespace {

// Lamp colours of the feed readers: green while the blink flag is set.
constexpr COLORREF kLampOn = 0x64D94C;
constexpr COLORREF kLampOff = 0xEBEBEB;

void PaintLamp(QWidget* lamp, COLORREF colour) {
  if (auto* s = dynamic_cast<CColorStatic*>(lamp)) s->SetBkColor(colour);
}

}  // namespace

void TamaroDlg::AttachMainTimers() {
  using namespace main_timers;
  AttachTimer(kAfterInit, [this] {
    KillTimer(kAfterInit);
    AfterInitDialog();
  });
  AttachTimer(kHourly, [this] { OnHourlyTimer(); });
  AttachTimer(kStatusLine, [this] { UpdateStatusLine(); });
  AttachTimer(kAutoscoutReader, [this] { StartAutoscoutServerReader(); });
  AttachTimer(kMobileReader, [this] { StartMobileServerReader(); });
  AttachTimer(kBcaLiveSearch, [this] { RunBcaLiveSearch(); });
  AttachTimer(kEasyautosale, [this] { LoadEasyautosale(); });
  AttachTimer(kLiveFeed, [this] { CheckLiveFeedSocket(); });
  AttachTimer(kQuickFilter, [this] { ApplyQuickFilter(); });
  AttachCommand(IDC_FILTERBUTTON, [this] { OnQuickFilterButton(); });
  AttachCommand(ID_FULLSCREEN, [this] { ToggleFullScreen(); });
  AttachCommand(ID_MINIMIZE_TO_TRAY, [this] { ToggleTray(); });
  AttachCommand(ID_REMOTE_SUPPORT, [this] { OnStartRemoteSupport(); });
  AttachCommand(ID_PARTNER_WEBSITE, [this] { OnOpenExtrasWebPage(); });
  AttachCommand(IDM_TESTSOUND, [this] { OnSysCommand(IDM_TESTSOUND); });
  AttachCommand(IDM_BCA_LIVESEARCH, [this] { OnSysCommand(IDM_BCA_LIVESEARCH); });
  AttachCommand(IDM_AUCTIONFILTER_ON, [this] { OnSysCommand(IDM_AUCTIONFILTER_ON); });
  AttachCommand(IDM_AUCTIONFILTER_OFF, [this] { OnSysCommand(IDM_AUCTIONFILTER_OFF); });
  // The links of the multi-line rows (message 0x5b0).
  connect(resultGrid_, &CZRListCtrl::action, this, [this](int code, int row) { OnZRListAction(code, row); });
  // Keys, the middle button and activation reach the window from every child.
  qApp->installEventFilter(this);
}

// ---- Feed readers, auctions, easyautosale ----

void TamaroDlg::RunFeedReaderTick(int timerId, ServerFeedReader* reader, bool conditionMet, QWidget* lamp) {
  const main_timers::ReaderTick tick =
      main_timers::FeedReaderTick(TerminateFlag().load() || terminating_, conditionMet && reader, reader && reader->IsBusy());
  if (tick.kill) KillTimer(timerId);
  if (tick.start) {
    reader->ToggleBlink();
    reader->Start();
  }
  if (tick.paintLamp) PaintLamp(lamp, reader->Blink() ? kLampOn : kLampOff);
  if (tick.rearm) SetTimer(timerId, main_timers::kReaderRepeatMs);
}

namespace {
bool BcaGate(const AgentenManager& agents, const AuctionService* auctions) {
  return main_timers::BcaGateOpen(agents.HasBcaAgent(), theConfig.filterBcaVehicles,
                                  auctions == nullptr || auctions->FirstLiveSearchEnded());
}
}  // namespace

void TamaroDlg::StartAutoscoutServerReader() {
  const bool condition = m_AgentenManager.HasActiveAutoscoutAgent() && BcaGate(m_AgentenManager, services_.auctions);
  RunFeedReaderTick(main_timers::kAutoscoutReader, services_.autoscoutReader, condition, lampAutoscout_);
}

void TamaroDlg::StartMobileServerReader() {
  const bool condition = m_AgentenManager.HasActiveMobileAgent() && BcaGate(m_AgentenManager, services_.auctions);
  RunFeedReaderTick(main_timers::kMobileReader, services_.mobileReader, condition, lampMobile_);
}

void TamaroDlg::RunBcaLiveSearch() {
  if (!m_AgentenManager.HasBcaAgent()) return;
  // The live search names its vehicles from the id pool: it waits for it.
  if (makerRequests_->IdPoolPending()) return;
  KillTimer(main_timers::kBcaLiveSearch);
  if (terminating_) return;
  if (services_.auctions && !services_.auctions->IsBusy() && theConfig.filterBcaVehicles)
    services_.auctions->StartLiveSearch();
  SetTimer(main_timers::kBcaLiveSearch, main_timers::kBcaRepeatMs);
}

void TamaroDlg::LoadEasyautosale() {
  KillTimer(main_timers::kEasyautosale);
  if (terminating_) return;
  if (services_.easyautosale && !services_.easyautosale->IsBusy() && theConfig.filterEasyautosaleVehicles)
    services_.easyautosale->StartLiveSearch();
  SetTimer(main_timers::kEasyautosale, main_timers::kEasyautosaleRepeatMs);
}

// ---- Push feed ----

void TamaroDlg::CheckLiveFeedSocket() {
  if (terminating_ || !services_.liveFeed) return;
  LiveFeedService& feed = *services_.liveFeed;
  const LiveFeedSupervisor::Step step =
      liveFeed_.Tick(m_AgentenManager.HasActiveMobileAgent(), feed.Status(), feed.IsRunning());
  if (!step.supervised) return;
  KillTimer(main_timers::kLiveFeed);
  if (!step.runLogLine.empty()) TheLogger().Log(step.runLogLine);
  if (!step.socketLogLine.empty()) TheLogger().LogSocket(step.socketLogLine);
  if (step.start != LiveFeedSupervisor::Start::None) feed.Start();
  PaintLamp(lampPushFeed_, liveFeed_.GetStatusColor());
  SetTimer(main_timers::kLiveFeed, step.intervalMs);
}

// ---- Hourly ----

void TamaroDlg::OnHourlyTimer() {
  KillTimer(main_timers::kHourly);
  LogMemoryStatus();
  HourlyVersionCheck();
  if (!terminating_) SetTimer(main_timers::kHourly, main_timers::kHourlyPeriodMs);
}

void TamaroDlg::LogMemoryStatus() {
  // A file of the kernel: no size to trust, read as a stream.
  std::ifstream in("/proc/meminfo");
  std::string meminfo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string& line : main_timers::MemoryLogLines(meminfo)) TheLogger().Log(line);
}

void TamaroDlg::HourlyVersionCheck() {
  TheLogger().Log("Stündliche Versionsüberprüfung");
  // The answer shows the banner when the program is outdated (OnVersionAnswer).
  StartVersionCheck(false);
}

void TamaroDlg::ShowOutdatedBanner() {
  versionOutdated_ = true;
  updateLine1_->setText(ToQString("Ihr " + MainWindowTitle() + " ist nicht mehr aktuell."));
  updateLine2_->setText(ToQString("Bitte starten Sie das Programm neu um ein Softwareupdate zu installieren."));
  UpdateLayout(5);
}

// ---- Exit ----

void TamaroDlg::KillAllTimers() {
  for (int id : main_timers::TimersKilledAtExit()) KillTimer(id);
  // Whatever else runs ends here too.
  while (!timers_.empty()) KillTimer(timers_.begin()->first);
}

// ---- System menu ----

void TamaroDlg::OnSysCommand(int command) {
  switch (command) {
    case IDM_BCA_LIVESEARCH:
      // Asked before the id pool is in: it runs once the id pool has come.
      if (makerRequests_->IdPoolPending()) {
        liveSearchAfterIdPool_ = true;
        return;
      }
      if (services_.auctions && !services_.auctions->IsBusy() && theConfig.filterBcaVehicles) {
        services_.auctions->ClearLiveSearch();
        services_.auctions->StartLiveSearch();
      }
      return;
    case IDM_TESTSOUND: {
      const std::string file = NotificationSoundFile(GetModuleFolder());
      std::error_code ec;
      if (std::filesystem::exists(ToFsPath(file), ec)) {
        static const auto busy = std::make_shared<SoundBusyFlag>();
        StartNotificationSound(busy, file);
      } else {
        TheLogger().WriteError("IDM_TESTSOUND", "sound.wav nicht gefunden", file);
      }
      return;
    }
    case IDM_AUCTIONFILTER_ON:
    case IDM_AUCTIONFILTER_OFF:
      m_AgentenManager.SetAuctionSearch(command == IDM_AUCTIONFILTER_ON ? 1 : 0);
      RefreshAgentList();
      SaveSearchParametersAsync();
      return;
    default:
      OnCommand(command);
  }
}

// ---- Keys ----

bool TamaroDlg::HandleMainKey(int key, bool alt, bool ctrl, QWidget* focus) {
  using namespace main_keys;
  KeyPress press;
  press.key = key;
  press.alt = alt;
  press.ctrl = ctrl;
  press.fullScreen = theConfig.fullScreen;
  press.f12Held = f12Held_;
  auto within = [focus](const QWidget* w) { return focus && w && (focus == w || w->isAncestorOf(focus)); };
  if (within(quickFilter_)) press.focus = Focus::QuickFilter;
  else if (within(hitList_)) press.focus = Focus::HitList;
  else if (within(resultGrid_)) press.focus = Focus::ResultGrid;
  else if (within(agentList_)) press.focus = Focus::AgentList;
  const KeyDecision d = DecideKey(press);
  switch (d.action) {
    case Action::None:
      break;
    case Action::BalloonAndSoundOff:
      theConfig.ballon = false;
      theConfig.sound = false;
      theConfig.soundwav = false;
      UpdateToggleButtons();
      break;
    case Action::OpenSelected:
      OnCommand(theConfig.showVehicleDetailList ? ID_ZRLIST_OPENVEHICLE : ID_HITLIST_OPENVEHICLE);
      break;
    case Action::LeaveFullScreen:
      RestoreWindow();
      break;
    case Action::ShowParkdeck:
      OnCommand(ID_SHOW_PARKDECK);
      break;
    case Action::ShowAgentStock:
      OnCommand(ID_AGENT_SHOWSTOCK);
      break;
    case Action::RefreshAgents:
      RefreshAgentList();
      break;
    case Action::DeleteHits: {
      // Nothing selected: nothing to delete. Several: the question of "Auswahl löschen" first.
      const int selected = static_cast<int>(hitList_->selectionModel()->selectedRows().size());
      if (selected == 0) break;
      if (theConfig.warnings && selected > 1 &&
          !AskQuestion("Fahrzeuge löschen", "Sollen die markierten Fahrzeuge gelöscht werden?", 0))
        break;
      DeleteHits();
      break;
    }
    case Action::DeleteGridRows: {
      const int selected = resultModel_->CountSelected();
      if (selected == 0) break;
      if (theConfig.warnings && selected > 1 &&
          !AskQuestion("Fahrzeuge löschen", "Sollen die markierten Fahrzeuge gelöscht werden?", 0))
        break;
      resultModel_->DeleteSelectedRows();
      break;
    }
    case Action::ShowHitInfo:
      if (press.focus == Focus::ResultGrid) ShowZRListHitInfo();
      else ShowHitListHitInfo();
      break;
    case Action::ShowAgentInfo:
      ShowAgentInfo();
      break;
    case Action::ContextMenu:
      OnContextMenu(QCursor::pos());
      break;
    case Action::DiagnosticMode:
      SetDiagnosticMode(true);
      LayoutControls();
      break;
    case Action::SelectAllHits:
      SelectAllHits();
      break;
    case Action::SelectAllGridRows:
      resultModel_->SelectAll();
      break;
    case Action::ToggleTray:
      ToggleTray();
      break;
  }
  return d.handled;
}

bool TamaroDlg::FilterMainWindowEvent(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ApplicationStateChange:
      if (watched == qApp) {
        // A key let go while another program had the keyboard is never seen.
        if (QApplication::applicationState() != Qt::ApplicationActive) f12Held_ = false;
        OnActivateApp(QApplication::applicationState() == Qt::ApplicationActive);
      }
      return false;
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F12 && !key->isAutoRepeat()) f12Held_ = false;
      return false;
    }
    case QEvent::KeyPress: {
      auto* w = qobject_cast<QWidget*>(watched);
      if (!w || w->window() != this || QApplication::activeModalWidget()) return false;
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F12) f12Held_ = true;  // goes on: Ctrl+Shift+F12 has its own shortcut
      return HandleMainKey(key->key(), key->modifiers() & Qt::AltModifier, key->modifiers() & Qt::ControlModifier,
                           w);
    }
    case QEvent::MouseButtonPress: {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && w->window() == this && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
          !terminating_)
        RefreshAgentList();
      return false;
    }
    default:
      return false;
  }
}

void TamaroDlg::RunEndSequence() {
  // The workers that write files end first (each within its bound), so no
  // stage saves a file one of them is still writing. The Parkdeck's run was
  // stopped when the end began: it hands its results over now, or, should
  // it miss the time before the saves, the Parkdeck is saved with what it
  // handed over so far. The mails wait for their server only after every
  // file is saved.
  FinishExports();
  StopParkdeckRun(EndTimeLeft(kEndSavesBegin));
  std::unique_ptr<EndWindowService> ownWindow;
  EndWindowService* window = services_.endWindow;
  if (!window) {
    ownWindow = MakeEndWindow();
    window = ownWindow.get();
  }
  if (window) window->Open();
  for (const EndStageInfo& stage : kEndStages) {
    // A stage that fails is logged; the next one follows all the same.
    try {
      RunEndStage(stage, window);
    } catch (const std::exception& e) {
      TheLogger().LogError("TamaroDlg::RunEndSequence", stage.text, e.what());
    }
  }
  if (window) window->Close();
  FinishMail();
}

std::unique_ptr<EndWindowService> TamaroDlg::MakeEndWindow() { return std::make_unique<dlg_endefenster>(this); }

void TamaroDlg::RunEndStage(const EndStageInfo& stage, EndWindowService* window) {
  VehicleStoreService* store = services_.vehicleStore;
  switch (stage.stage) {
    case EndStage::kVehicles:
      if (!theConfig.loadvehiclesonstartup) return;
      break;
    case EndStage::kParkdeck:
      if (!theConfig.SaveParkdeck) return;
      break;
    default:
      break;
  }
  if (stage.announce == EndAnnounce::kLoggedThenShown) TheLogger().Log(stage.text);
  if (window) window->ShowStage(stage.text);
  if (stage.announce == EndAnnounce::kShownThenLogged) TheLogger().Log(stage.text);
  switch (stage.stage) {
    case EndStage::kSettings:
      theConfig.SaveAndLog();
      theConfig.PruneBackups();
      if (layoutFilesLoaded_) m_viewConfig.Save();
      break;
    case EndStage::kAgents:
      // A start stopped by a signal changed no agent: the file stays as read
      // (saving a large file back would hold the end up for long).
      if (startInterrupted_) {
        TheLogger().Log("Suchparameter nicht gespeichert: Programmstart wurde abgebrochen");
        break;
      }
      // Without a current file the agents go to the default file. Logged
      // as saved only when written (a failure logs its reason).
      if (agentFiles_->SaveAtExit()) TheLogger().Log(kAgentsSavedLog);
      break;
    case EndStage::kSparePartFilter:
    case EndStage::kZipFilter:
    case EndStage::kPhoneFilter: {
      const FilterFile& file =
          kFilterFiles[static_cast<int>(stage.stage) - static_cast<int>(EndStage::kSparePartFilter)];
      // A list that was never loaded is not saved over its file.
      if (file.terms->WasLoaded()) file.terms->Save(FilterFilePath(file));
      else TheLogger().Log(std::string(file.fileName) + " wurde nicht geladen und wird nicht gespeichert");
      break;
    }
    case EndStage::kVehicles: {
      if (!store || agentFiles_->CurrentFile().empty()) break;
      if (startInterrupted_) {
        // Perhaps never loaded: the file is not saved over.
        TheLogger().Log("Fahrzeuge nicht gespeichert: Programmstart wurde abgebrochen");
        break;
      }
      // Empty when it would be the agent file itself (logged there).
      const std::string path = AgentFileCompanionPath(agentFiles_->CurrentFile(), kVehicleFileSuffix);
      // Only the file the hit container was filled from (logged otherwise).
      if (!MayWriteStoredVehicles(path)) break;
      store->SaveVehicles(path);
      break;
    }
    case EndStage::kParkdeck:
      if (store && parkdeckLoaded_) store->SaveParkdeck();
      break;
    case EndStage::kTemporaryFiles:
      if (store) store->DeleteTemporaryFiles();
      break;
  }
}

int TamaroDlg::TimerPeriod(int id) const {
  auto it = timerPeriods_.find(id);
  return it == timerPeriods_.end() ? 0 : it->second;
}
