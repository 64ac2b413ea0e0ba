#include "app/TamaroApp.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "app/ShutdownSignals.h"
#include "app/SingleInstance.h"
#include "app/TamaroDlg.h"
#include "config/SettingsFile.h"
#include "core/DataFolders.h"
#include "core/DataReadCheck.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/SystemInfo.h"
#include "core/UserMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "ui/ODMessageBox.h"
#include "ui/QtTranslation.h"

namespace {

// Build values: the maker's server and the name of the update file on it.
constexpr const char* kMakerServerHost = "service.kolibra-software.de";
constexpr const char* kUpdateFileName = "kolibra-tamaro-update.tar.gz";

std::string& CommandLine() {
  static std::string text;
  return text;
}

// A save cut off by a kill leaves its temporary file behind. The instance
// guard is held, so no save of this program can be under way.
void RemoveLeftoverSaves() {
  int removed = 0;
  for (const std::string& folder : {GetDataRootFolder(), GetLogsFolder(), GetSuchparameterFolder(), GetCsvFolder(),
                                    GetHtmlFolder(), GetConfigFolder()})
    removed += RemoveLeftoverTempFiles(ToFsPath(folder));
  const std::filesystem::path registryFolder = RegistryStore::DefaultFile().parent_path();
  if (registryFolder != ToFsPath(GetDataRootFolder())) removed += RemoveLeftoverTempFiles(registryFolder);
  if (removed > 0) TheLogger().Log("Übrig gebliebene temporäre Dateien entfernt: " + std::to_string(removed));
}

// A registry file that is not ours (cut off, binary, huge) would be read
// and rewritten at every value: it is put aside once, and the values start
// afresh. The dealer is told where the old file lies.
void KeepDamagedRegistryAside() {
  const RegistryStore registry = RegistryStore::Default();
  const RegistryStore::DamageCheck check = registry.KeepDamagedFileAside(NowTime());
  using State = RegistryStore::DamageCheck::State;
  const std::string file = PathText(registry.file().string());
  if (check.state == State::KeptAside) {
    const std::string aside = PathText(check.keptAs.string());
    TheLogger().Log("registry.ini beschädigt (" + check.problem + "), beiseitegelegt als " + aside);
    ShowUserMessage("Die Datei " + file + " war beschädigt (" + check.problem + ") und wurde als\n" + aside +
                        "\nbeiseitegelegt. Eine neue Datei wird angelegt.",
                    GetProductName(), 30);
  } else if (check.state == State::Damaged) {
    TheLogger().Log("registry.ini beschädigt (" + check.problem + ") und nicht beiseitegelegt: " + file);
    ShowUserMessage("Die Datei " + file + " ist beschädigt (" + check.problem +
                        ") und konnte nicht beiseitegelegt werden. Sie wird nicht überschrieben.",
                    GetProductName(), 30);
  } else if (check.state == State::Unreadable) {
    TheLogger().Log("registry.ini nicht lesbar, nicht verwendet: " + check.problem);
  }
}

// A data folder, settings or agent file that is there but cannot be read
// must not look like a first start: the dealer is told once, with the reason.
void TellUnreadableDataOnce() {
  const std::string root = GetDataRootFolder();
  std::vector<std::string> files{SettingsFilePath(), GetDefaultSuchparameterFile()};
  const std::string recent = GetRecentFile();
  if (recent.find(".suchparameter") != std::string::npos && recent != files.back()) files.push_back(recent);
  const std::vector<std::string> places = UnreadableDataPlaces(
      {root, GetConfigFolder(), GetSuchparameterFolder(), GetLogsFolder(), GetCsvFolder(), GetHtmlFolder()}, files);
  if (places.empty()) return;
  for (const std::string& place : places) TheLogger().Log("Nicht lesbar: " + place);
  RememberToldPlaces(places);
  ShowUserMessage(UnreadableDataText(places), GetProductName(), 40);
}

}  // namespace

void InitProductStrings() {
  SetProductName("Kolibra Tamaro");
  SetClientName(GetProductName() + " Client");
}

std::string MainWindowTitle() { return GetProductName() + " Version " + GetBuildText(); }
std::string GetSettingsRootName() { return kSettingsRootName; }
std::string GetServerBaseUrl() { return std::string("http://") + kMakerServerHost + "/kbphp/"; }
std::string GetUpdateUrl() { return std::string("http://") + kMakerServerHost + "/pub/" + kUpdateFileName; }
std::string GetCommandLineText() { return CommandLine(); }
void SetCommandLineText(const std::string& text) { CommandLine() = text; }

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) {
    if (!text.empty()) text += ' ';
    if (a.find(' ') != std::string::npos) text += '"' + a + '"';
    else text += a;
  }
  return text;
}

std::atomic<bool>& TerminateFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

std::string AlreadyRunningText() {
  return GetProductName() + " wird bereits ausgeführt.\nSie können das Programm nicht mehrfach starten.";
}

std::string NoInstanceLockText(const std::string& reason) {
  return "Die Sperre gegen einen zweiten Start auf demselben Datenordner ist nicht verfügbar (" + reason +
         ").\n" + GetProductName() + " startet ohne sie; starten Sie das Programm nicht ein zweites Mal.";
}

std::string NoDisplayText(const char* platform, const char* display, const char* waylandDisplay) {
  auto set = [](const char* v) { return v && *v; };
  if (set(platform) || set(display) || set(waylandDisplay)) return {};
  return "Kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt; ohne Bildschirm mit "
         "QT_QPA_PLATFORM=offscreen starten. / No display: neither DISPLAY nor WAYLAND_DISPLAY is set; "
         "to run without one, set QT_QPA_PLATFORM=offscreen.";
}

int TamaroApp::InitInstance(QApplication& app, const std::function<void()>& setUpServices,
                            const std::function<void()>& beforeEventLoop,
                            const std::function<void()>& afterStartup) {
  InitProductStrings();

  // The guard comes first: a second start must not write anything.
  SingleInstanceGuard guard(GetDataRootFolder(), {}, SingleInstanceGuard::PrivateFolderFor(GetDataRootFolder()));
  std::string guardProblem;
  const SingleInstanceGuard::Result held = guard.TryAcquire(&guardProblem);
  if (held == SingleInstanceGuard::Result::HeldByOther) {
    AskRunningInstanceToRaise(guard.SocketPath(), 2000);
    const std::string text = AlreadyRunningText();
    std::fprintf(stderr, "Mutex Error\n%s\n", cp1252::Cp1252ToUtf8(text).c_str());
    const char* noDialogs = std::getenv("TAMARO_NO_DIALOGS");
    if (!(noDialogs && std::string(noDialogs) == "1")) ShowODMessageBox(text, "", 0);
    return 1;
  }

  CreateDataFolders();
  if (setUpServices) setUpServices();
  // Qt's file, print and standard dialogs in German, whatever the desktop's language.
  InstallGermanQtTranslation(app);
  TheLogger().Log("InitInstance " + GetProcessIdText());
  if (held == SingleInstanceGuard::Result::Unavailable) {
    TheLogger().Log("Einzelstart-Sperre nicht verfügbar: " + guardProblem);
    ShowUserMessage(NoInstanceLockText(PathText(guardProblem)), GetProductName(), 0);
  } else if (guard.InFallbackFolder()) {
    TheLogger().Log("Einzelstart-Sperre im Datenordner (" + PathText(guard.LockPath()) + "): " + guardProblem);
  }
  TellUnreadableDataOnce();
  TheLogger().CleanUpLogs();
  RemoveLeftoverSaves();
  KeepDamagedRegistryAside();
  RegisterFileTypes();

  std::vector<std::string> arguments;
  const QStringList args = app.arguments();
  // Arguments are file paths: the file system's bytes, as the system gave them.
  for (qsizetype i = 1; i < args.size(); ++i) arguments.push_back(QFile::encodeName(args[i]).toStdString());
  SetCommandLineText(JoinCommandLine(arguments));

  TamaroDlg dlg;
  InstanceServer server;
  QObject::connect(&server, &InstanceServer::raiseRequested, &dlg, [&dlg] { dlg.BringToFront(); });
  ShutdownSignals shutdownSignals;
  QObject::connect(&shutdownSignals, &ShutdownSignals::terminationRequested, &dlg,
                   [&dlg](int number) { dlg.OnTerminationSignal(number); });
  // A later start finds this one once its start-up has ended.
  dlg.SetAfterInitHook([&] {
    std::string listenProblem;
    if (held == SingleInstanceGuard::Result::Acquired && !server.Listen(guard.SocketPath(), &listenProblem))
      TheLogger().Log("Einzelstart-Socket nicht verfügbar: " + listenProblem);
    if (afterStartup) afterStartup();
  });
  dlg.OnInitDialog();
  // Ended for an update before the event loop ran: nothing more to do.
  if (dlg.IsTerminating()) return 0;
  if (beforeEventLoop) beforeEventLoop();
  app.exec();
  return 0;
}
