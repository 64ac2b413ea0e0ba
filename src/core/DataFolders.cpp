#include "core/DataFolders.h"

#include "core/Logger.h"
#include "core/Product.h"
#include "core/SystemInfo.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/DesktopFiles.h"
#include "platform/FsPath.h"
#include "platform/Launcher.h"
#include "platform/Registry.h"
#include "platform/XdgDirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder name of the data root; a fixed text equal to the product name.
constexpr const char* kDataFolderName = "Kolibra Tamaro";

std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string ProductNameOrDefault() {
  std::string name = GetProductName();
  return name.empty() ? std::string(kDataFolderName) : name;
}

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
  return name.size() > suffix.size() &&
         cp1252::EqualsNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

// Files whose name ends with `keep` (when given) stay.
int DeleteFilesWithExtension(const std::string& folder, const std::string& extension, const std::string& keep = {}) {
  int deleted = 0;
  std::error_code ec;
  fs::directory_iterator it(ToFsPath(folder), ec);
  if (ec) return 0;
  for (const fs::directory_entry& entry : it) {
    std::error_code sec;
    fs::file_status st = entry.symlink_status(sec);
    if (sec || fs::is_directory(st)) continue;
    if (!EndsWithNoCase(entry.path().filename().native(), extension)) continue;
    if (!keep.empty() && EndsWithNoCase(entry.path().filename().native(), keep)) continue;
    std::error_code rec;
    if (fs::remove(entry.path(), rec) && !rec) ++deleted;
  }
  return deleted;
}

// Class names and extensions become file names and MIME types: letters,
// digits, '_' and '-' only.
bool IsPlainName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::string AsciiLower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string DesktopFileBase(const std::string& className) { return "kolibra-tamaro-" + AsciiLower(className); }

void LogFileTypeProblem(const std::string& what, const std::string& why) {
  TheLogger().Log("Dateityp " + what + " nicht registriert: " + why);
}

}  // namespace

std::string GetDataRootFolder() {
  if (const char* v = std::getenv("TAMARO_DATA_DIR"); v && *v) return WithoutTrailingSlash(v);
  std::string base = XdgDataHome();
  if (base.empty()) {
    // No home folder at all: the data folder goes into the current folder.
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string(kDataFolderName) : FromFsPath(cwd) + "/" + kDataFolderName;
  }
  return base + "/" + kDataFolderName;
}

std::string GetLogsFolder() { return GetDataRootFolder() + "/Logs"; }
std::string GetSuchparameterFolder() { return GetDataRootFolder() + "/Suchparameter"; }
std::string GetCsvFolder() { return GetDataRootFolder() + "/CSV"; }
std::string GetHtmlFolder() { return GetDataRootFolder() + "/HTML"; }
std::string GetConfigFolder() { return GetDataRootFolder() + "/Config"; }
std::string GetDefaultSuchparameterFile() { return GetSuchparameterFolder() + "/suchparameter.suchparameter"; }

std::string GetDesktopFolder() { return XdgDesktopFolder(); }

namespace {

// The dealer's logs, agents, hits and settings are for the dealer's eyes
// only: each data folder is made 0700, and one that an older version (or the
// umask) left open to others is tightened. A folder of another owner is left
// as it is.
void MakePrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
  if ((st.st_mode & 077) != 0) ::chmod(folder.c_str(), st.st_mode & 0700);
}

}  // namespace

bool CreateDataFolders() {
  const std::string root = GetDataRootFolder();
  const fs::path rootPath = ToFsPath(root);
  std::error_code ec;
  // The folders above the root are the system's (~/.local/share): their usual
  // permissions stay; the root and its sub-folders are private.
  if (rootPath.has_parent_path()) fs::create_directories(rootPath.parent_path(), ec);
  MakePrivateFolder(rootPath);
  bool all = fs::is_directory(rootPath, ec);
  for (const char* sub : {"Logs", "Suchparameter", "CSV", "HTML", "Config"}) {
    fs::path p = ToFsPath(root + "/" + sub);
    MakePrivateFolder(p);
    std::error_code dec;
    if (!fs::is_directory(p, dec)) all = false;
  }
  return all;
}

bool OpenDataFolder() {
  CreateDataFolders();
  return TheLauncher().Run({"xdg-open", ToFsPath(GetDataRootFolder()).native()}, false);
}

// The local detail pages are temporary; the exposés the dealer made are his.
int DeleteHtmlFiles() { return DeleteFilesWithExtension(GetHtmlFolder(), ".html", kExposeFileSuffix); }
int DeleteCsvFiles() { return DeleteFilesWithExtension(GetCsvFolder(), ".csv"); }

void LogMoveResult(const std::string& name, bool moved) {
  TheLogger().Log(moved ? "Erfolgreich verschoben: " + name : "Nicht  verschoben: " + name);
}

std::string ProgramRegistryKey(const std::string& sub) { return "Software\\" + ProductNameOrDefault() + "\\" + sub; }

std::string GetRecentFile() {
  std::string value;
  if (!RegistryStore::Default().ReadString(ProgramRegistryKey("RecentFiles"), "last", &value)) return {};
  if (value.size() >= PATH_MAX) return {};
  return value;
}

bool SetRecentFile(const std::string& path) {
  std::string error;
  if (RegistryStore::Default().WriteString(ProgramRegistryKey("RecentFiles"), "last", path, &error)) return true;
  TheLogger().Log("Letzte Suchparameter-Datei nicht gespeichert: " + error);
  return false;
}

std::string FileClassMimeType(const std::string& className) {
  return "application/x-kolibra-tamaro-" + AsciiLower(className);
}

void RegisterFileClass::RegisterExePath() {
  std::string error;
  if (!RegistryStore::Default().WriteString(ProgramRegistryKey("Fingerprint"), "path", GetModuleFolder(), &error))
    TheLogger().Log("Programmverzeichnis nicht gespeichert: " + error);
}

void RegisterFileClass::RegisterExtension(const std::string& extension, const std::string& className,
                                          const std::string& description, const std::string& iconPath) {
  if (extension.size() < 2 || extension[0] != '.' || !IsPlainName(extension.substr(1)) || !IsPlainName(className)) {
    LogFileTypeProblem(extension, "ungültiger Name");
    return;
  }
  const std::string mimeType = FileClassMimeType(className);
  std::string iconName;
  if (!iconPath.empty()) {
    // Icon themes know .png, .svg and .xpm files only.
    std::string ext = AsciiLower(FromFsPath(ToFsPath(iconPath).extension()));
    std::error_code ec;
    if ((ext == ".png" || ext == ".svg" || ext == ".xpm") && fs::is_regular_file(ToFsPath(iconPath), ec)) {
      std::string name = mimeType;
      for (char& c : name)
        if (c == '/') c = '-';
      const std::string folder = ext == ".png" ? "icons/hicolor/48x48/mimetypes" : "icons/hicolor/scalable/mimetypes";
      std::string error;
      bool changed = false;
      if (InstallUserDataCopy(ToFsPath(iconPath).native(), folder, name + ext, &changed, &error)) iconName = name;
      else LogFileTypeProblem(extension, "Symbol: " + error);
    }
  }
  const std::string xml = MimePackageXml(mimeType, "*" + extension, cp1252::Cp1252ToUtf8(description), iconName);
  bool changed = false;
  std::string error;
  if (!InstallUserDataFile("mime/packages", DesktopFileBase(className) + ".xml", xml, &changed, &error)) {
    LogFileTypeProblem(extension, error);
    return;
  }
  if (changed) RefreshUserDatabase("update-mime-database", "mime");
}

void RegisterFileClass::RegisterOpenCommand(const std::string& className, const std::string& programPath,
                                            const std::string& verbText) {
  if (!IsPlainName(className)) {
    LogFileTypeProblem(className, "ungültiger Name");
    return;
  }
  // The program's icon lies beside it; the desktop finds it under its theme name.
  std::string iconName;
  const fs::path icon = ToFsPath(programPath).parent_path() / kProgramIconFile;
  std::error_code ec;
  if (fs::is_regular_file(icon, ec)) {
    std::string error;
    bool copied = false;
    if (InstallUserDataCopy(icon.native(), "icons/hicolor/48x48/apps", std::string(kProgramIconName) + ".png",
                            &copied, &error))
      iconName = kProgramIconName;
    else
      LogFileTypeProblem(className, "Symbol: " + error);
  }
  const std::string entry = DesktopEntryText(cp1252::Cp1252ToUtf8(verbText), ToFsPath(programPath).native(),
                                             FileClassMimeType(className), iconName);
  bool changed = false;
  std::string error;
  if (!InstallUserDataFile("applications", DesktopFileBase(className) + ".desktop", entry, &changed, &error)) {
    LogFileTypeProblem(className, error);
    return;
  }
  if (changed) RefreshUserDatabase("update-desktop-database", "applications");
}

void RegisterFileTypes() {
  const std::string product = ProductNameOrDefault();
  const std::string folder = GetModuleFolder();
  RegisterFileClass files;
  files.RegisterExePath();
  files.RegisterExtension(".fahrzeuge", "Fahrzeuge", product + " Fahrzeuge", folder + "/" + kVehicleFileIcon);
  files.RegisterExtension(".suchparameter", "Suchparameter", product + " Suchparameter",
                          folder + "/" + kAgentFileIcon);
  // The running program opens the agent files and the stored vehicles (with
  // the agent file beside them); its file is not named after the product on
  // this system.
  files.RegisterOpenCommand("Suchparameter", GetModulePath(), product);
  files.RegisterOpenCommand("Fahrzeuge", GetModulePath(), product);
}

bool DataFolderWritable(std::string* error) {
  const std::string probe = GetDataRootFolder() + "/.schreibprobe";
  if (!AtomicWriteFile(probe, "Kolibra Tamaro: Probe, ob das Datenverzeichnis beschrieben werden kann\n", error))
    return false;
  std::error_code ec;
  std::filesystem::remove(ToFsPath(probe), ec);
  return true;
}
