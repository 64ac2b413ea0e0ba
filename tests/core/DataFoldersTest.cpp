#include "core/DataFolders.h"

#include "core/Logger.h"
#include "core/Product.h"
#include "core/SystemInfo.h"
#include "platform/Launcher.h"
#include "platform/AtomicFile.h"
#include "platform/Registry.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

namespace fs = std::filesystem;

TEST(DataFolders, PathsUnderTheDataRoot) {
  ScopedDataDir data;
  const std::string root = data.str();
  EXPECT_EQ(GetDataRootFolder(), root);
  EXPECT_EQ(GetLogsFolder(), root + "/Logs");
  EXPECT_EQ(GetSuchparameterFolder(), root + "/Suchparameter");
  EXPECT_EQ(GetCsvFolder(), root + "/CSV");
  EXPECT_EQ(GetHtmlFolder(), root + "/HTML");
  EXPECT_EQ(GetConfigFolder(), root + "/Config");
  EXPECT_EQ(GetDefaultSuchparameterFile(), root + "/Suchparameter/suchparameter.suchparameter");
  // None of them creates anything.
  EXPECT_TRUE(fs::is_empty(data.path()));
  ScopedEnv slash("TAMARO_DATA_DIR", root + "/");
  EXPECT_EQ(GetDataRootFolder(), root);
}

TEST(DataFolders, WithoutTheOverrideTheRootIsInTheUsersDataFolder) {
  ScopedEnv noData("TAMARO_DATA_DIR", std::nullopt);
  ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg-data");
  EXPECT_EQ(GetDataRootFolder(), "/srv/xdg-data/Kolibra Tamaro");
  EXPECT_EQ(GetSuchparameterFolder(), "/srv/xdg-data/Kolibra Tamaro/Suchparameter");
  ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", "/home/dealer");
  EXPECT_EQ(GetDataRootFolder(), "/home/dealer/.local/share/Kolibra Tamaro");
}

TEST(DataFolders, CreateMakesTheRootAndFiveFolders) {
  TempDir tmp;
  ScopedEnv data("TAMARO_DATA_DIR", (tmp.path() / "a" / "b").string());
  WriteFileBytes(tmp.path() / "marker", "");
  ASSERT_TRUE(CreateDataFolders());
  for (const char* sub : {"Logs", "Suchparameter", "CSV", "HTML", "Config"})
    EXPECT_TRUE(fs::is_directory(tmp.path() / "a/b" / sub)) << sub;
  // Existing folders and their files stay untouched.
  WriteFileBytes(tmp.path() / "a/b/Config/TamaroConfig.xml", "<x/>");
  ASSERT_TRUE(CreateDataFolders());
  EXPECT_EQ(ReadFileBytes(tmp.path() / "a/b/Config/TamaroConfig.xml"), "<x/>");
  // A folder that cannot be made is skipped; the others are still made.
  ScopedEnv other("TAMARO_DATA_DIR", (tmp.path() / "c").string());
  fs::create_directory(tmp.path() / "c");
  WriteFileBytes(tmp.path() / "c/CSV", "a file in the way");
  EXPECT_FALSE(CreateDataFolders());
  EXPECT_TRUE(fs::is_directory(tmp.path() / "c/HTML"));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "c/Config"));
}

namespace {
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}
}  // namespace

// Other local users must not read the dealer's logs, agents and hits: the
// folders are private from the start, older open ones are tightened, and the
// program's new files are the user's alone.
TEST(DataFolders, FoldersAndFilesArePrivate) {
  TempDir tmp;
  ScopedEnv data("TAMARO_DATA_DIR", (tmp.path() / "neu").string());
  ASSERT_TRUE(CreateDataFolders());
  EXPECT_EQ(ModeOf(tmp.path() / "neu"), 0700u);
  for (const char* sub : {"Logs", "Suchparameter", "CSV", "HTML", "Config"})
    EXPECT_EQ(ModeOf(tmp.path() / "neu" / sub), 0700u) << sub;

  // An older data folder made 0755 (and a 0777 sub-folder) is tightened at start;
  // its files keep their modes.
  ScopedEnv old("TAMARO_DATA_DIR", (tmp.path() / "alt").string());
  fs::create_directories(tmp.path() / "alt/Logs");
  fs::create_directories(tmp.path() / "alt/HTML");
  WriteFileBytes(tmp.path() / "alt/Logs/errorlog.txt", "x");
  ::chmod((tmp.path() / "alt").c_str(), 0755);
  ::chmod((tmp.path() / "alt/Logs").c_str(), 0755);
  ::chmod((tmp.path() / "alt/HTML").c_str(), 0777);
  ::chmod((tmp.path() / "alt/Logs/errorlog.txt").c_str(), 0644);
  ASSERT_TRUE(CreateDataFolders());
  for (const char* folder : {"alt", "alt/Logs", "alt/HTML", "alt/Config"})
    EXPECT_EQ(ModeOf(tmp.path() / folder), 0700u) << folder;
  EXPECT_EQ(ModeOf(tmp.path() / "alt/Logs/errorlog.txt"), 0644u);
  EXPECT_EQ(ReadFileBytes(tmp.path() / "alt/Logs/errorlog.txt"), "x");

  // New files: the logs and every file written through AtomicWriteFile.
  Logger log;
  log.Log("eine Zeile");
  log.WriteError("A::B", "k", "d");
  log.DumpXml("<a/>", "mobile");
  ASSERT_FALSE(fs::is_empty(tmp.path() / "alt/Logs"));
  for (const auto& e : fs::directory_iterator(tmp.path() / "alt/Logs")) {
    if (e.path().filename() != "errorlog.txt") {
      EXPECT_EQ(ModeOf(e.path()), 0600u) << e.path();
    }
  }
  ASSERT_TRUE(AtomicWriteFile((tmp.path() / "alt/Suchparameter.txt").string(), "x"));
  EXPECT_EQ(ModeOf(tmp.path() / "alt/Suchparameter.txt"), 0600u);
}

TEST(DataFolders, DeleteExportFilesCountsWhatWasDeleted) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  const fs::path csv = data.path() / "CSV";
  for (const char* f : {"a.csv", "b.csv", "C.CSV", "keep.txt", "csv"}) WriteFileBytes(csv / f, "x");
  fs::create_directory(csv / "ordner.csv");
  EXPECT_EQ(DeleteCsvFiles(), 3);
  EXPECT_TRUE(fs::exists(csv / "keep.txt"));
  EXPECT_TRUE(fs::exists(csv / "csv"));
  EXPECT_TRUE(fs::is_directory(csv / "ordner.csv"));
  EXPECT_EQ(DeleteCsvFiles(), 0);

  const fs::path html = data.path() / "HTML";
  // The local detail pages go, the exposés the dealer made stay.
  for (const char* f : {"expose.html", "4711.html", "liste.htm", "x.html.bak", "4711_expose.html", "A-1_EXPOSE.HTML"})
    WriteFileBytes(html / f, "x");
  EXPECT_EQ(DeleteHtmlFiles(), 2);
  EXPECT_FALSE(fs::exists(html / "4711.html"));
  EXPECT_FALSE(fs::exists(html / "expose.html"));
  EXPECT_TRUE(fs::exists(html / "4711_expose.html"));
  EXPECT_TRUE(fs::exists(html / "A-1_EXPOSE.HTML"));
  EXPECT_TRUE(fs::exists(html / "liste.htm"));
  fs::remove_all(html);
  EXPECT_EQ(DeleteHtmlFiles(), 0);  // a missing folder deletes nothing
}

TEST(DataFolders, RecentFileRoundTrip) {
  ScopedDataDir data;
  EXPECT_EQ(GetRecentFile(), "");  // never saved
  ASSERT_TRUE(SetRecentFile("/home/händler/Agenten.suchparameter"));
  EXPECT_EQ(GetRecentFile(), "/home/händler/Agenten.suchparameter");
  std::string v;
  ASSERT_TRUE(RegistryStore::Default().ReadString("Software\\Kolibra Tamaro\\RecentFiles", "last", &v));
  EXPECT_EQ(v, "/home/händler/Agenten.suchparameter");
  // A value longer than any path is not taken.
  ASSERT_TRUE(SetRecentFile("/" + std::string(PATH_MAX, 'x')));
  EXPECT_EQ(GetRecentFile(), "");
}

TEST(DataFolders, OpenDataFolderUsesTheDesktopOpenerWithAnArgumentList) {
  ScopedDataDir data;
  RecordingLauncher rec;
  ScopedLauncher scope(&rec);
  EXPECT_TRUE(OpenDataFolder());
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0], (std::vector<std::string>{"xdg-open", data.str()}));
}

TEST(DataFolders, LogMoveResult) {
  ScopedDataDir data;
  LogMoveResult("a.csv", true);
  LogMoveResult("b.csv", false);
  const std::string run = ReadFileBytes(data.path() / "Logs" / TheLogger().RunLogName());
  EXPECT_NE(run.find(" : Erfolgreich verschoben: a.csv\r\n"), std::string::npos);
  EXPECT_NE(run.find(" : Nicht  verschoben: b.csv\r\n"), std::string::npos);
}

TEST(DataFolders, DesktopFolderComesFromTheUserDirs) {
  TempDir tmp;
  ScopedEnv home("HOME", tmp.str());
  ScopedEnv config("XDG_CONFIG_HOME", tmp.str());
  WriteFileBytes(tmp.path() / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(GetDesktopFolder(), tmp.str() + "/Schreibtisch");
  EXPECT_FALSE(fs::exists(tmp.path() / "Schreibtisch"));
}

TEST(RegisterFileClass, WritesMimePackagesADesktopEntryAndTheProgramFolder) {
  ScopedDataDir data;
  TempDir xdg;
  ScopedEnv xdgData("XDG_DATA_HOME", xdg.str());
  RecordingLauncher rec;
  rec.available = {"update-mime-database", "update-desktop-database"};
  ScopedLauncher scope(&rec);
  RegisterFileTypes();

  const std::string mime = ReadFileBytes(xdg.path() / "mime/packages/kolibra-tamaro-suchparameter.xml");
  EXPECT_NE(mime.find("<mime-type type=\"application/x-kolibra-tamaro-suchparameter\">"), std::string::npos);
  EXPECT_NE(mime.find("<comment>Kolibra Tamaro Suchparameter</comment>"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.suchparameter\"/>"), std::string::npos);
  const std::string cars = ReadFileBytes(xdg.path() / "mime/packages/kolibra-tamaro-fahrzeuge.xml");
  EXPECT_NE(cars.find("<glob pattern=\"*.fahrzeuge\"/>"), std::string::npos);
  EXPECT_NE(cars.find("<comment>Kolibra Tamaro Fahrzeuge</comment>"), std::string::npos);
  // Agent files and stored vehicles each get the program that opens them.
  for (const char* type : {"suchparameter", "fahrzeuge"}) {
    const fs::path path = xdg.path() / ("applications/kolibra-tamaro-" + std::string(type) + ".desktop");
    const std::string entry = ReadFileBytes(path);
    EXPECT_NE(entry.find("Exec=\"" + GetModulePath() + "\" %f\n"), std::string::npos) << type;
    EXPECT_NE(entry.find("MimeType=application/x-kolibra-tamaro-" + std::string(type) + ";\n"), std::string::npos)
        << type;
    EXPECT_NE(entry.find("Name=Kolibra Tamaro\n"), std::string::npos) << type;
  }
  // Every file for the desktop is readable for all (0644), as the desktop's
  // tools and file managers of other accounts need.
  for (const char* file : {"applications/kolibra-tamaro-suchparameter.desktop",
                           "applications/kolibra-tamaro-fahrzeuge.desktop",
                           "mime/packages/kolibra-tamaro-suchparameter.xml",
                           "mime/packages/kolibra-tamaro-fahrzeuge.xml"})
    EXPECT_EQ(fs::status(xdg.path() / file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << file;

  std::string folder;
  ASSERT_TRUE(RegistryStore::Default().ReadString("Software\\Kolibra Tamaro\\Fingerprint", "path", &folder));
  EXPECT_EQ(folder, GetModuleFolder());

  const auto calls = rec.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"update-mime-database", xdg.str() + "/mime"}));
  EXPECT_EQ(calls[2], (std::vector<std::string>{"update-desktop-database", xdg.str() + "/applications"}));
  EXPECT_EQ(calls[3], (std::vector<std::string>{"update-desktop-database", xdg.str() + "/applications"}));
  // The next start finds everything in place and runs no tool.
  RegisterFileTypes();
  EXPECT_EQ(rec.Calls().size(), 4u);
}

TEST(RegisterFileClass, IconsOfAKnownFormatAreInstalledWithTheType) {
  ScopedDataDir data;
  TempDir xdg;
  ScopedEnv xdgData("XDG_DATA_HOME", xdg.str());
  RecordingLauncher rec;
  ScopedLauncher scope(&rec);
  WriteFileBytes(data.path() / "car.png", "PNG");
  RegisterFileClass files;
  files.RegisterExtension(".fahrzeuge", "Fahrzeuge", "Fahrzeuge", (data.path() / "car.png").string());
  EXPECT_EQ(ReadFileBytes(xdg.path() / "icons/hicolor/48x48/mimetypes/application-x-kolibra-tamaro-fahrzeuge.png"),
            "PNG");
  EXPECT_NE(ReadFileBytes(xdg.path() / "mime/packages/kolibra-tamaro-fahrzeuge.xml")
                .find("<icon name=\"application-x-kolibra-tamaro-fahrzeuge\"/>"),
            std::string::npos);
  // No tool installed: nothing was run.
  EXPECT_TRUE(rec.Calls().empty());
}

TEST(RegisterFileClass, TheProgramIconBesideTheProgramGoesIntoTheDesktopEntry) {
  ScopedDataDir data;
  TempDir xdg;
  ScopedEnv xdgData("XDG_DATA_HOME", xdg.str());
  RecordingLauncher rec;
  ScopedLauncher scope(&rec);
  RegisterFileClass files;
  // No icon beside the program: an entry without one.
  files.RegisterOpenCommand("Suchparameter", (data.path() / "tamaro").string(), "Kolibra Tamaro");
  const fs::path entry = xdg.path() / "applications/kolibra-tamaro-suchparameter.desktop";
  EXPECT_EQ(ReadFileBytes(entry).find("Icon="), std::string::npos);
  WriteFileBytes(data.path() / kProgramIconFile, "PNG");
  files.RegisterOpenCommand("Suchparameter", (data.path() / "tamaro").string(), "Kolibra Tamaro");
  EXPECT_NE(ReadFileBytes(entry).find("\nIcon=kolibra-tamaro\n"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(xdg.path() / "icons/hicolor/48x48/apps/kolibra-tamaro.png"), "PNG");
}

TEST(RegisterFileClass, AFailureIsLoggedAndNeverFatal) {
  ScopedDataDir data;
  TempDir xdg;
  WriteFileBytes(xdg.path() / "mime", "a file where the folder should be");
  ScopedEnv xdgData("XDG_DATA_HOME", xdg.str());
  RecordingLauncher rec;
  rec.available = {"update-mime-database", "update-desktop-database"};
  ScopedLauncher scope(&rec);
  RegisterFileClass files;
  files.RegisterExtension(".suchparameter", "Suchparameter", "x", "");
  files.RegisterExtension(".bad/../name", "Suchparameter", "x", "");
  files.RegisterOpenCommand("../evil", "/bin/x", "x");
  EXPECT_TRUE(rec.Calls().empty());
  const std::string run = ReadFileBytes(data.path() / "Logs" / TheLogger().RunLogName());
  EXPECT_NE(run.find("Dateityp .suchparameter nicht registriert: "), std::string::npos);
  EXPECT_NE(run.find("Dateityp .bad/../name nicht registriert: "), std::string::npos);
  EXPECT_NE(run.find("Dateityp ../evil nicht registriert: "), std::string::npos);
  EXPECT_FALSE(fs::exists(xdg.path() / "applications"));
}
