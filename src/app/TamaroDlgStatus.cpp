// The main window's status line, quick filter, full screen and tray,
// activation, the links of the multi-line rows,
// remote support and the extras web page.
#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QSystemTrayIcon>
#include <filesystem>

#include "agents/AgentSearchThread.h"
#include "app/AgentenTableController.h"
#include "app/MainArtwork.h"
#include "app/StatusLine.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "config/PageOpener.h"
#include "core/CarContainerList.h"
#include "core/DataVolumeCounter.h"
#include "core/Logger.h"
#include "core/SystemInfo.h"
#include "platform/FsPath.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "ui/CColorStatic.h"

namespace {
// The controls full screen hides.
constexpr int kFullScreenHidden[] = {IDC_BALLOONBUTTON, IDC_SOUNDBUTTON,  IDC_DISPLAYBUTTON, IDC_QUICKFILTER,
                                     IDC_FILTERBUTTON,  IDC_FILTERLABEL, IDC_AUCTIONSBUTTON};
}  // namespace

// ---- Status line (timer 101) ----

bool TamaroDlg::DirectStockRead() const {
  for (const auto& agent : m_Agents) {
    if (!agent || !NewOffersComeFromFeeds(agent->Boerse)) continue;
    // The car search marks the end of its stock read, the bridge search
    // counts its rounds.
    if (agent->firstRoundDone.load() != 0 || agent->roundCount.load() >= 1) return true;
  }
  return false;
}

void TamaroDlg::UpdateStatusLine() {
  CloseProductTitledWindow();
  // Once: a search has read the stock, but the feeds that bring the new
  // offers lack the customer data (they send the id and the key).
  if (stockReadHint_.ShouldShow(DirectStockRead(), CustomerDataComplete(CustomerDataUse::IdAndKey))) {
    TheLogger().Log(kStockReadFeedHint);
    ShowStatusMessage(kStockReadFeedHint, kStockReadHintSeconds);
  }
  // A message for the dealer stands until its time is up.
  if (statusMessage_.Holds()) {
    WriteStatusText(statusMessage_.Text());
    UpdateFilterStatusText();
    return;
  }
  StatusLineState s;
  s.elapsedSeconds = uptime_.GetElapsed();
  s.searchOn = theConfig.UseReaderInterfaces;
  s.listedAgents = m_AgentenManager.CountListedAgents();
  s.maxThreads = theConfig.maxConcurrentSearchThreadCount;
  s.runningThreads = RunningSearchThreadCount().load();
  s.hitTotal = m_hitTotal;
  s.newHits = m_newHitCount;
  s.showTraffic = theConfig.show_traffic;
  s.dataBytes = static_cast<double>(TheDataVolumeCounter().Bytes());
  const StatusLineView view = ComposeStatusLine(s);
  if (view.colour) startupText_->SetTextColor(*view.colour);
  WriteStatusText(view.text);
  UpdateFilterStatusText();
}

// ---- Quick filter (timer 381, button 1745) ----

void TamaroDlg::ApplyQuickFilter() {
  const std::string text = FromQString(quickFilter_->text());
  if (text == lastQuickFilter_) return;
  lastQuickFilter_ = text;
  std::string trimmed = text;
  trimmed.erase(0, trimmed.find_first_not_of(" \t"));
  trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
  agentTable_->SetFilter(trimmed);
  agentTable_->Fill();
}

void TamaroDlg::OnQuickFilterButton() {
  quickFilter_->setText(QString());
  ApplyQuickFilter();
}

// ---- Full screen and tray ----

void TamaroDlg::ToggleFullScreen() {
  if (theConfig.fullScreen) {
    RestoreWindow();
  } else {
    RestoreFromTray();
    EnterFullScreen();
  }
}

void TamaroDlg::EnterFullScreen() {
  theConfig.fullScreen = true;
  theConfig.listTop = 2;
  for (int id : kFullScreenHidden)
    if (QWidget* w = Control(id)) w->hide();
  savedGeometry_ = saveGeometry();
  showFullScreen();
  LayoutControls();
}

void TamaroDlg::RestoreWindow() {
  const bool wasFullScreen = theConfig.fullScreen;
  theConfig.fullScreen = false;
  theConfig.listTop = 42;
  for (int id : kFullScreenHidden) {
    // The auctions button is there only with the auction source.
    if (id == IDC_AUCTIONSBUTTON && !theConfig.filterBcaVehicles) continue;
    if (QWidget* w = Control(id)) w->show();
  }
  if (wasFullScreen) {
    showNormal();
    if (!savedGeometry_.isEmpty()) restoreGeometry(savedGeometry_);
  }
  LayoutControls();
}

void TamaroDlg::ToggleTray() {
  if (theConfig.inTray) {
    RestoreFromTray();
  } else {
    RestoreWindow();
    HideToTray();
  }
}

void TamaroDlg::HideToTray() {
  // A desktop without a notification area would leave no way back to a
  // hidden window: there the window goes to the task bar instead.
  if (!(trayCheck_ ? trayCheck_() : QSystemTrayIcon::isSystemTrayAvailable())) {
    TheLogger().Log("Kein Infobereich (Tray) auf diesem Desktop: Fenster wird minimiert");
    showMinimized();
    return;
  }
  theConfig.inTray = true;
  if (!trayIcon_) {
    trayIcon_ = new QSystemTrayIcon(ProgramIcon(), this);
    trayIcon_->setToolTip(ToQString(MainWindowTitle()));
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger) RestoreFromTray();
    });
  }
  trayIcon_->show();
  hide();
}

void TamaroDlg::RestoreFromTray() {
  if (!theConfig.inTray) return;
  theConfig.inTray = false;
  if (trayIcon_) trayIcon_->hide();
  show();
}

// ---- Activation ----

void TamaroDlg::OnActivateApp(bool active) {
  if (!startupComplete_ || terminating_ || !active) return;
  // The sort list and the Parkdeck are windows of their own; the window
  // manager gives the focus back to the one that had it.
}

// ---- Links of the multi-line rows (message 0x5b0) ----

long TamaroDlg::OnZRListAction(int action, int row) {
  const CarContainerPtr vehicle = resultModel_->GetVehicle(row);
  if (!vehicle || !services_.rowLinks) return 0;
  RowLinkCommands& links = *services_.rowLinks;
  switch (action) {
    case 1: links.ShowRoute(*vehicle); break;
    case 2: links.PriceVehicle(*vehicle); break;
    case 3: links.OpenPricingPage(*vehicle); break;
    case 100: links.OpenVehicleAndCallSeller(*vehicle); break;
    case 101: links.ShowAuctionsDialog(*vehicle); break;
    default: break;
  }
  return 0;
}

// ---- Remote support and the extras page ----

bool TamaroDlg::RemoteSupportPresent() {
  std::error_code ec;
  return std::filesystem::is_regular_file(ToFsPath(GetModuleFolder() + "/" + kRemoteSupportProgram), ec);
}

bool TamaroDlg::OnStartRemoteSupport() {
  const std::string program = GetModuleFolder() + "/" + kRemoteSupportProgram;
  if (!RemoteSupportPresent()) {
    // The command is greyed then; a call that comes anyway leaves a trace.
    TheLogger().Log("Fernwartung nicht vorhanden: " + PathText(program));
    return false;
  }
  // Started from its path without a shell.
  const bool started = TheLauncher().Run({program}, false);
  if (!started) TheLogger().Log("Fernwartung konnte nicht gestartet werden: " + PathText(program));
  return started;
}

void TamaroDlg::OnOpenExtrasWebPage() {
  if (openUrl_) openUrl_(kExtrasWebPage);
  else StartOpenUrlThread(kExtrasWebPage);
}
