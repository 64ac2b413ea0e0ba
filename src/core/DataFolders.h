#pragma once
// The data folder of the program and its five fixed subfolders, the default
// and the last agent file, the clean-up of the export folders, and the file
// types of the program on the desktop.
//
// The data root is $TAMARO_DATA_DIR when that is set, else the user's data
// folder ($XDG_DATA_HOME, or ~/.local/share) + "/Kolibra Tamaro". Paths are
// the file system's bytes (see platform/FsPath.h) without a trailing '/'.
#include <string>

std::string GetDataRootFolder();
std::string GetLogsFolder();           // data root + "/Logs"
std::string GetSuchparameterFolder();  // data root + "/Suchparameter"
std::string GetCsvFolder();            // data root + "/CSV"
std::string GetHtmlFolder();           // data root + "/HTML"
std::string GetConfigFolder();         // data root + "/Config"
// Suchparameter folder + "/suchparameter.suchparameter".
std::string GetDefaultSuchparameterFile();
// The user's desktop folder (not created when missing); empty when the system
// cannot name it.
std::string GetDesktopFolder();

// Creates the data root (with the folders above it when missing) and then
// "Logs", "Suchparameter", "CSV", "HTML" and "Config" in it, each 0700 (the
// user's own data); an existing one of them that others may enter is
// tightened to 0700, its contents stay untouched. A folder that cannot be
// created is skipped. True when all six folders exist afterwards. Start-up
// calls it before anything is written. New files of the program are 0600
// (AtomicWriteFile, the logger).
bool CreateDataFolders();
// Whether the program can save into the data folder: a small file is written
// there the way every save writes (AtomicWriteFile) and removed again. False
// with the reason (German, with the system's reason) when it cannot - a
// read-only or full data folder. The start asks once.
bool DataFolderWritable(std::string* error);
// Shows the data root in the desktop's file manager (xdg-open). False when the
// opener could not be started.
bool OpenDataFolder();
// The end of an exposé's file name ("<listing id>_expose.html").
inline constexpr const char* kExposeFileSuffix = "_expose.html";
// Delete every "*.html" file of the HTML folder but the exposés (the local
// detail pages) / every "*.csv" file of the CSV folder; the number of files
// deleted.
int DeleteHtmlFiles();
int DeleteCsvFiles();
// One run-log line: "Erfolgreich verschoben: " + name, or "Nicht  verschoben: " + name.
void LogMoveResult(const std::string& name, bool moved);

// The registry key of the program: "Software\" + product name + "\" + sub.
std::string ProgramRegistryKey(const std::string& sub);
// The agent file loaded or saved last (value "last" of the key "RecentFiles");
// empty when none was remembered or the value is longer than a path may be.
std::string GetRecentFile();
// Remembers the agent file loaded or saved last. False when it could not be stored.
bool SetRecentFile(const std::string& path);

// The desktop's MIME type of a file class of the program:
// "application/x-kolibra-tamaro-" + the class in lower case.
std::string FileClassMimeType(const std::string& className);

// The icons that lie beside the program: its own, and those of its two file
// types (48 x 48 PNG).
inline constexpr const char* kProgramIconFile = "tamaro.png";
inline constexpr const char* kProgramIconName = "kolibra-tamaro";  // its name in the icon theme
inline constexpr const char* kVehicleFileIcon = "fahrzeuge.png";
inline constexpr const char* kAgentFileIcon = "suchparameter.png";

// The file types of the program. Failures are written to the run log and are
// never fatal.
class RegisterFileClass {
 public:
  virtual ~RegisterFileClass() = default;
  // Remembers the program folder (value "path" of the key "Fingerprint").
  void RegisterExePath();
  // Declares the file type: the extension belongs to the class, which has the
  // description and, when iconPath names a .png, .svg or .xpm file, that icon.
  void RegisterExtension(const std::string& extension, const std::string& className, const std::string& description,
                         const std::string& iconPath);
  // Makes programPath the program that opens files of the class, shown under
  // verbText, with the program's icon when kProgramIconFile lies beside it.
  void RegisterOpenCommand(const std::string& className, const std::string& programPath, const std::string& verbText);
};

// The registration of every start: the program folder, ".fahrzeuge" (class
// "Fahrzeuge") and ".suchparameter" (class "Suchparameter", opened by this program).
void RegisterFileTypes();
