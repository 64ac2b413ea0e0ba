// The main window's start-up beyond the first stage: the version check, the
// second stage (timer 108) with its steps, and the agent file at start.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "agents/AgentFileCommands.h"
#include "app/AutoanzeigenMakeListFill.h"
#include "app/FeedReaderServices.h"
#include "app/MakerServerRequests.h"
#include "app/MainTimers.h"
#include "app/ShutdownSignals.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "app/VersionCheck.h"
#include "config/ApplicationConfig.h"
#include "config/ItemComponent.h"
#include "config/PageOpener.h"
#include "core/AgentFilePaths.h"
#include "core/CarContainerList.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/SystemInfo.h"
#include "core/UserMessage.h"
#include "core/WebGrab.h"
#include "lookup/AutoscoutLookupManager.h"
#include "lookup/CaraworldLookUp.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/ServerLookup.h"
#include "lookup/TruckscoutMakes.h"
#include "lookup/ZipLocationManager.h"
#include "platform/AtomicFile.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "search/AutoanzeigenSearchUrl.h"
#include "search/TrucksNLURLCreator.h"

namespace {

constexpr const char* kVersionUserAgent =
    "Mozilla/5.0 (Windows NT 6.3; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/75.0.3770.100 "
    "Safari/537.36";
constexpr unsigned kVersionTimeoutMs = 5000;

// Also true for a file that cannot be looked at (a folder on the way
// that cannot be searched): such a file is not missing, and never replaced.
bool FileExists(const std::string& path) { return MayExist(ToFsPath(path)); }

// The run-log line of each timer the second stage arms; none for the others.
const char* TimerLogLine(int id) {
  switch (id) {
    case main_timers::kAutoscoutReader: return "Starte Autoscout-Reader-Timer";
    case main_timers::kMobileReader: return "Starte Mobile Spider Timer";
    case main_timers::kLiveFeed: return "Starte Mobile Partner Timer";
    case main_timers::kBcaLiveSearch: return "Starte BCA-Reader-Timer";
    case main_timers::kEasyautosale: return "Starte Easyautosale-Reader-Timer";
    default: return nullptr;
  }
}

}  // namespace

// ---- Version ----

bool TamaroDlg::CheckVersion(const std::atomic<bool>* cancel) {
  CWebGrab grab;
  grab.SetTimeout(kVersionTimeoutMs);
  grab.SetProxy(theConfig.GetProxy());
  grab.SetCancelFlag(cancel);
  std::string answer;
  const bool ok = grab.GetFileWithServerLogin(GetServerBaseUrl() + "version.php", answer, kVersionUserAgent);
  const VersionCheckOutcome outcome = EvaluateVersionAnswer(ok, grab.GetStatusCode(), answer, GetVersionText());
  TheLogger().Log(outcome.logLine);
  return outcome.current;
}

void TamaroDlg::StartVersionCheck(bool atStart) {
  makerRequests_->AskVersion([](const std::atomic<bool>* cancel) { return CheckVersion(cancel); },
                             [this, atStart](bool current) { OnVersionAnswer(current, atStart); });
}

bool TamaroDlg::MakerRequestsPending() const {
  return makerRequests_->VersionPending() || makerRequests_->RoutingPending() || makerRequests_->IdPoolPending();
}

void TamaroDlg::OnVersionAnswer(bool current, bool atStart) {
  if (terminating_) return;
  if (!atStart) {
    if (!current) ShowOutdatedBanner();
    return;
  }
  if (current) return;
  // A box of the second stage is open: the stage ends first.
  if (inStartStage_) {
    outdatedAnswerWaiting_ = true;
    return;
  }
  ReportOutdatedVersion();
}

void TamaroDlg::ReportOutdatedVersion() {
  versionOutdated_ = true;
  if (theConfig.skipUpdate) {
    ShowUserMessage("Sie haben das automatische Update deaktiviert.\nIhr " + GetProductName() + " ist nicht aktuell.",
                    "Update verfügbar", 30);
    return;
  }
  if (!AskQuestion("Update verfügbar",
                   "Ihr " + MainWindowTitle() +
                       " ist nicht mehr aktuell.\n\nBitte laden Sie das neuste Programmupdate herunter.",
                   30))
    return;
  if (openUrl_) openUrl_(GetUpdateUrl());
  else StartOpenUrlThread(GetUpdateUrl());
  // The program ends before its second stage; nothing was loaded that an
  // exit would have to save.
  TheLogger().Log("Programm wird für das Update beendet");
  // The version answered after the second stage had begun: what it loaded is
  // saved by the usual end.
  if (startupComplete_ || startInterrupted_ || stageBegan_) {
    LogOutAndTerminate();
    return;
  }
  terminating_ = true;
  TerminateFlag().store(true);
  KillAllTimers();
  close();
}

// ---- Second stage ----

void TamaroDlg::StartStageText(const std::string& text) {
  SetStartupText(text);
  TheLogger().Log(text);
}

bool TamaroDlg::StopStartForSignal() {
  if (!pendingSignal_ && !ShutdownSignals::Arrived()) return false;
  inStartStage_ = false;
  startInterrupted_ = true;
  QApplication::restoreOverrideCursor();
  TheLogger().Log("Programmstart wegen eines Signals abgebrochen");
  // A signal delivered during the stage ends the program from the event
  // loop; one still in the pipe is delivered there as well.
  if (const int signal = pendingSignal_) {
    pendingSignal_ = 0;
    QTimer::singleShot(0, this, [this, signal] { OnTerminationSignal(signal); });
  }
  return true;
}

void TamaroDlg::AfterInitDialog() {
  if (terminating_ || startupComplete_ || inStartStage_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  inStartStage_ = true;
  stageBegan_ = true;
  try {
    UpdateFilterStatusText();
    if (services_.contractData) services_.contractData->Load();
    ApplyListStyles();
    if (StopStartForSignal()) return;
    LoadLookups();
    InitBcaLookups();
    if (StopStartForSignal()) return;
    StartStageText("Initialisiere Supporter");
    InitServerReaders();
    // The three result filters, each with its status and log line.
    LoadFilterFiles([this](const std::string& text) { SetStartupText(text); });
    if (StopStartForSignal()) return;
    LoadAgentFileAtStart();
    if (StopStartForSignal()) return;
    ReadStoredVehicles(agentFiles_->CurrentFile());
    if (StopStartForSignal()) return;
    if (services_.vehicleStore) {
      TheLogger().Log("Beginne Parkplatz zu laden");
      SetStartupText("Parkplatz laden");
      parkdeckLoaded_ = services_.vehicleStore->LoadParkdeck();
      // A file kept unread (and never saved over) is not called loaded.
      TheLogger().Log(parkdeckLoaded_ ? "Parkplatz geladen" : "Parkplatz nicht geladen");
    }
    if (StopStartForSignal()) return;
    if (services_.telephony && theConfig.Phoner) {
      SetStartupText("Starte Phoner");
      TheLogger().Log(services_.telephony->StartPhoner() ? "Phoner gestartet" : "Zu startended Phoner nicht gefunden");
    } else if (services_.telephony && theConfig.Skype) {
      SetStartupText("Verbinde mit Skype");
      if (services_.telephony->SkypeIsNewVersion()) {
        TheLogger().Log("Neue Skype Version gefunden");
      } else {
        TheLogger().Log("Alte Skype Version gefunden");
        TheLogger().Log(services_.telephony->ConnectSkype() ? "Verbindung mit Skype erfolgreich"
                                                           : "Verbindung mit Skype nicht erfolgreich");
      }
    }
    if (StopStartForSignal()) return;
    SetStartupText("Starte Fahrzeugsuche");
    theHitContainer.SetLimit(theConfig.hitListMaxRows, theConfig.hitListTrimRows);
    theHitContainer.SetOwnerWindow(this);
    ArmStartupTimers();
  } catch (const std::exception& e) {
    inStartStage_ = false;
    QApplication::restoreOverrideCursor();
    const std::string what = std::string(e.what()).substr(0, 255);
    TheLogger().LogError("TamaroDlg::AfterInitDialog", "", what);
    ShowUserMessage(what, GetProductName(), 0);
    if (afterInitHook_) afterInitHook_();
    if (const int signal = pendingSignal_) {
      pendingSignal_ = 0;
      QTimer::singleShot(0, this, [this, signal] { OnTerminationSignal(signal); });
    }
    return;
  }
  inStartStage_ = false;
  QApplication::restoreOverrideCursor();
  startupComplete_ = true;
  TheLogger().Log("Programmstart abgeschlossen");
  if (afterInitHook_) afterInitHook_();
  // A signal delivered during the last steps.
  if (const int signal = pendingSignal_) {
    pendingSignal_ = 0;
    OnTerminationSignal(signal);
  }
  // The start's version answer came while the stage ran.
  if (outdatedAnswerWaiting_ && !terminating_) {
    outdatedAnswerWaiting_ = false;
    ReportOutdatedVersion();
  }
}

void TamaroDlg::ArmStartupTimers() {
  main_timers::SearchSettings s;
  s.useReaderInterfaces = theConfig.UseReaderInterfaces;
  s.useMobileOverSpider = theConfig.useMobileOverSpider;
  s.useMobileOverPartner = theConfig.useMobileOverPartner;
  s.filterBcaVehicles = theConfig.filterBcaVehicles;
  bool searchAnnounced = false;
  for (const auto& [id, period] : main_timers::StartupTimers(s)) {
    if (id == main_timers::kQuickFilter) {
      // The end of the search timers.
      if (s.useReaderInterfaces) {
        SetStartupText("Suche wird gestartet");
      } else {
        ShowUserMessage(
            "Die Suche nach neuen Fahrzeugen wurde deaktiviert!\n\nOptionen: Technische Einstellungen: Neue "
            "Fahrzeuge suchen",
            GetProductName(), 30);
        SetStartupText("Keine Suche nach neuen Fahrzeugen");
      }
    }
    if (s.useReaderInterfaces && !searchAnnounced && id != main_timers::kAgentScheduler &&
        id != main_timers::kAgentTable) {
      SetStartupText("Starte Fahrzeugsuche...");
      searchAnnounced = true;
    }
    if (const char* line = TimerLogLine(id)) TheLogger().Log(line);
    SetTimer(id, period);
    if (id == main_timers::kAgentTable) SetStartupText("Starte Fahrzeugsuche.");
  }
}

void TamaroDlg::InitServerReaders() {
  InitServerFeeds();
  const ProxySettings proxy = theConfig.GetProxy();
  if (services_.mobileReader) services_.mobileReader->Init(FeedReaderSetup(true));
  if (services_.autoscoutReader) services_.autoscoutReader->Init(FeedReaderSetup(false));
  auto fill = [&](SourceReaderRecord& r, const char* tag) {
    r.proxyUser = proxy.proxyuser;
    r.proxyPassword = proxy.proxypass;
    r.agents = &m_Agents;
    r.ownerWindow = this;
    r.baseUrl.clear();
    r.path.clear();
    r.password.clear();
    r.user.clear();
    r.busy = false;
    r.tag = tag;
  };
  if (theConfig.filterBcaVehicles) fill(theBcaReaderRecord, "BCA");
  fill(theEasyautosaleReaderRecord, "easyautosale");
  InstallEasyautosale();
}

void TamaroDlg::LoadLookups() {
  LoadMobileLookup();
  theAutoscoutLookup.LoadFromResource();
  theClassicDriverLookup.LoadFromResource();
  SetStartupText("Lade Lookup Truckscout");
  for (MakeList* list : {&m_TruckscoutLkwMarken, &m_TruckscoutTransporterMarken, &m_TruckscoutSzmMarken,
                         &m_TruckscoutBauMarken, &m_TruckscoutAnhaengerMarken, &m_TruckscoutAufliegerMarken,
                         &m_TruckscoutBusMarken, &m_TruckscoutWohnMarken})
    list->clear();
  ArrayFueller_TR_LKW().FillMakes(&m_TruckscoutLkwMarken);
  ArrayFueller_TR_TRANS().FillMakes(&m_TruckscoutTransporterMarken);
  ArrayFueller_TR_SZM().FillMakes(&m_TruckscoutSzmMarken);
  ArrayFueller_TR_BAU().FillMakes(&m_TruckscoutBauMarken);
  ArrayFueller_TR_ANH().FillMakes(&m_TruckscoutAnhaengerMarken);
  ArrayFueller_TR_AUF().FillMakes(&m_TruckscoutAufliegerMarken);
  ArrayFueller_TR_BUS().FillMakes(&m_TruckscoutBusMarken);
  ArrayFueller_TR_WOHN().FillMakes(&m_TruckscoutWohnMarken);
  // The TrucksNL makes of each category and the bodies, for the agent dialog
  // and the URL builder.
  LoadTrucksNLLists();
  SetStartupText("Lade Lookup Caraworld");
  m_CaraworldWohnwagenMarken.clear();
  m_CaraworldWohnwagenModelle.clear();
  m_CaraworldWohnmobilMarken.clear();
  m_CaraworldWohnmobilModelle.clear();
  theCaraworldLookUp.LoadWohnwagenMarken(m_CaraworldWohnwagenMarken);
  theCaraworldLookUp.LoadWohnwagenModelle(m_CaraworldWohnwagenModelle);
  theCaraworldLookUp.LoadWohnmobilMarken(m_CaraworldWohnmobilMarken);
  theCaraworldLookUp.LoadWohnmobilModelle(m_CaraworldWohnmobilModelle);
  FillAutoanzeigenMakeLists(TheAutoanzeigenMakeLists(), theAutoscoutLookup.CarMakes());
  SetStartupText("Lade PLZ Liste");
  TheZipLocationManager().ParseLocations(ZipLocationManager::LoadZipLocationsFromRescource());
}

void TamaroDlg::LoadMobileLookup() {
  // Always the built-in reference data at start; the server's update is not used here.
  MobileLookup lookup;
  lookup.LoadResource([](const std::string& xml) { theMesaLookup.LoadFromXml(xml); });
  TheLogger().Log(std::string(MobileLookup::kLogName) + ": eingebaute Daten geladen");
}

void TamaroDlg::InitBcaLookups() {
  if (!theConfig.filterBcaVehicles) return;
  TheLogger().LogExtended("BCA Lookup Init");
  // The id pool is asked on a worker; the auctions are loaded once it is in.
  makerRequests_->AskIdPool(
      [etag = theBCALookup.RequestTag()](const std::atomic<bool>* cancel) {
        return theBCALookup.Request(etag, cancel);
      },
      [this](const WebAccess::Result& answer) { OnBcaIdPoolAnswer(answer); });
}

void TamaroDlg::OnBcaIdPoolAnswer(const WebAccess::Result& answer) {
  if (terminating_) return;
  theBCALookup.Apply(answer);
  TheLogger().LogExtended("BCA load Auctions");
  // The auctions window loads the auction list itself when it has the
  // program's manager (one request); otherwise the manager's own load finds
  // no window and its list is dropped.
  if (!ConnectAuctionsWindow() && services_.auctions) services_.auctions->InitLookups();
  if (std::exchange(liveSearchAfterIdPool_, false)) OnSysCommand(IDM_BCA_LIVESEARCH);
}

void TamaroDlg::RemoveSavesLeftBeside(const std::string& agentFile) {
  // A save cut short by a kill leaves its temporary file beside the file it
  // was to replace, also in a folder of the dealer's own; before the load no
  // save of this program is under way there. Only names of the program's own
  // temporary files are touched.
  std::vector<std::filesystem::path> folders;
  for (const std::string& path : {agentFile, AgentFileCompanionPath(agentFile, kVehicleFileSuffix)}) {
    if (path.empty()) continue;
    const std::filesystem::path folder = ToFsPath(path).parent_path();
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  int removed = 0;
  for (const std::filesystem::path& folder : folders) removed += RemoveLeftoverTempFiles(folder);
  if (removed > 0)
    TheLogger().Log("Übrig gebliebene temporäre Dateien neben " + PathText(agentFile) +
                    " entfernt: " + std::to_string(removed));
}

void TamaroDlg::LoadAgentFileAtStart() {
  SetStartupText("Suchparameter laden");
  const std::string commandLine = GetCommandLineText();
  if (!commandLine.empty()) TheLogger().Log("Command Line Parameter: " + commandLine);
  std::string file;
  std::string remembered;
  std::string given;
  for (char c : commandLine)
    if (c != '"') given += c;
  // Stored vehicles opened from the desktop: the agent file they belong to
  // (they are loaded with it).
  const std::string vehiclesExtension = ".fahrzeuge";
  if (given.ends_with(vehiclesExtension) &&
      FileExists(given.substr(0, given.size() - vehiclesExtension.size()) + ".suchparameter"))
    given = given.substr(0, given.size() - vehiclesExtension.size()) + ".suchparameter";
  if (given.find(".suchparameter") != std::string::npos) {
    file = given;
  } else {
    file = GetDefaultSuchparameterFile();
    remembered = GetRecentFile();
    if (remembered.find(".suchparameter") != std::string::npos) {
      // A file remembered inside the program's own folder now lies in the data folder.
      std::string candidate = remembered;
      const std::string oldFolder = GetModuleFolder() + "/Suchparameter";
      if (candidate.rfind(oldFolder, 0) == 0) candidate.replace(0, oldFolder.size(), GetSuchparameterFolder());
      if (FileExists(candidate)) file = candidate;
    }
  }
  RemoveSavesLeftBeside(file);
  // No file yet (the first start): nothing to load and nothing to tell the dealer.
  const bool exists = FileExists(file);
  if (exists && LoadSearchParameters(file, false)) return;
  if (!exists) {
    TheLogger().WriteError("TamaroDlg::AfterInitDialog", "File not found: ", file);
    TheLogger().WriteError("TamaroDlg::AfterInitDialog", "Last Registry File: ", remembered);
  }
  if (exists) {
    // A file that is there but could not be read, or is damaged, is never
    // saved over (the load told the dealer which file and why).
    agentFileLoadFailed_ = true;
    TheLogger().Log("Suchparameter konnten nicht geladen werden und werden beim Beenden nicht gespeichert: " +
                    PathText(file));
  } else {
    // Nothing to lose: new agents go to this file.
    agentFiles_->SetCurrentFile(file);
  }
}
