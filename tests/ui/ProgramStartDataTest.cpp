// The real program started on data folders the dealer's system may hold: a
// folder name with characters outside Windows-1252, and whatever may stand in
// place of the files read at start (empty, blank or declaration-only settings,
// a pipe, a folder, a link to /dev/zero). It starts within seconds, keeps the
// day's settings backup, says in its run log what it found and ends cleanly.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UiTestHelpers.h"

#include "app/SingleInstance.h"
#include "core/DateText.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// "łukasz-Ärger" as the file system names it (UTF-8).
const std::string kOddName = reinterpret_cast<const char*>(u8"łukasz-Ärger");

struct ProgramRun {
  bool started = false;  // listening on its socket within the time
  bool ended = false;    // ended on SIGTERM with exit code 0
  std::string stderrText;
};

// Starts the program with the environment, waits until it listens on the
// instance socket of dataRoot, then ends it with SIGTERM.
ProgramRun StartAndEnd(const QProcessEnvironment& env, const fs::path& dataRoot, const fs::path& runDir) {
  ProgramRun run;
  const std::string socketPath = SingleInstanceGuard(dataRoot.string(), runDir.string()).SocketPath();
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProgram(QStringLiteral(TAMARO_PROGRAM));
  p.start();
  if (!p.waitForStarted(10000)) return run;
  run.started = QTest::qWaitFor(
      [&] {
        if (p.state() != QProcess::Running) return true;
        return InstanceSocketAnswers(socketPath);
      },
      30000) &&
                p.state() == QProcess::Running;
  p.terminate();
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished(5000);
  }
  run.ended = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  run.stderrText = p.readAllStandardError().toStdString();
  return run;
}

QProcessEnvironment BaseEnvironment(const fs::path& base) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TAMARO_NO_DIALOGS"), QStringLiteral("1"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((base / "run").string()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((base / "config").string()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((base / "share").string()));
  env.remove(QStringLiteral("TAMARO_DATA_DIR"));
  return env;
}

// StartAndEnd with the data folder root under base; *seconds says how long
// the run took.
ProgramRun StartAndEndOnRoot(const fs::path& base, const fs::path& root, std::time_t* seconds) {
  QProcessEnvironment env = BaseEnvironment(base);
  env.insert(QStringLiteral("TAMARO_DATA_DIR"), QString::fromStdString(root.string()));
  const std::time_t begin = std::time(nullptr);
  ProgramRun run = StartAndEnd(env, root, base / "run");
  *seconds = std::time(nullptr) - begin;
  return run;
}

void MakeRunDir(const fs::path& base) {
  fs::create_directories(base / "run");
  fs::permissions(base / "run", fs::perms::owner_all);
}

std::string RunLogs(const fs::path& root) {
  std::string all;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root / "Logs", ec))
    if (e.path().filename().string().rfind("run ", 0) == 0) all += ReadFileBytes(e.path());
  return all;
}

}  // namespace

// The data folder's name holds "ł", which Windows-1252 lacks: the program
// still works in that very folder and creates nothing under a "?" name.
TEST(ProgramStartData, AFolderNameOutsideTheCodePageIsUsedAsItIs) {
  for (const bool viaXdg : {false, true}) {
    TempDir t;
    MakeRunDir(t.path());
    const fs::path odd = t.path() / kOddName;
    QProcessEnvironment env = BaseEnvironment(t.path());
    fs::path root;
    if (viaXdg) {
      env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(odd.string()));
      root = odd / "Kolibra Tamaro";
    } else {
      env.insert(QStringLiteral("TAMARO_DATA_DIR"), QString::fromStdString(odd.string()));
      root = odd;
    }
    const ProgramRun run = StartAndEnd(env, root, t.path() / "run");
    ASSERT_TRUE(run.started) << viaXdg << run.stderrText;
    EXPECT_TRUE(run.ended) << viaXdg << run.stderrText;
    for (const char* sub : {"Logs", "Suchparameter", "CSV", "HTML", "Config"})
      EXPECT_TRUE(fs::is_directory(root / sub)) << viaXdg << " " << sub;
    EXPECT_TRUE(fs::is_regular_file(root / "Config" / "TamaroConfig.xml")) << viaXdg;
    const std::string log = RunLogs(root);
    // The log is Windows-1252: the name is shown there with '?' for the "ł".
    EXPECT_NE(log.find("AppDataDirectory: "), std::string::npos) << viaXdg;
    EXPECT_NE(log.find("?ukasz-\xc4rger"), std::string::npos) << viaXdg;
    // Nothing anywhere under a replaced name.
    for (const auto& e : fs::recursive_directory_iterator(t.path()))
      EXPECT_EQ(e.path().filename().string().find('?'), std::string::npos) << e.path();
  }
}

// Whatever stands where a file read at start belongs, the start goes on at
// once, keeps the day's settings backup and logs what it found.
TEST(ProgramStartData, WhatStandsInPlaceOfAFileNeverStopsTheStart) {
  using Make = std::function<void(const fs::path&)>;
  struct Case {
    const char* what;
    bool settingsOnly;  // only the settings file; otherwise every file read at start
    Make make;
    const char* logged;  // what the run log says of each file
  };
  const Case cases[] = {
      {"empty", true, [](const fs::path& p) { WriteFileBytes(p, ""); }, "Wurzelelement"},
      {"blank", true, [](const fs::path& p) { WriteFileBytes(p, " \r\n\t\r\n"); }, "Wurzelelement"},
      {"declaration", true,
       [](const fs::path& p) { WriteFileBytes(p, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"); },
       "Wurzelelement"},
      {"fifo", false, [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "keine gew\xf6hnliche Datei"},
      {"folder", false, [](const fs::path& p) { fs::create_directory(p); }, "keine gew\xf6hnliche Datei"},
      {"/dev/zero", false, [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "keine gew\xf6hnliche Datei"},
  };
  const std::string today = FormatLocalTimeText(std::time(nullptr), "%Y.%m.%d");
  for (const Case& c : cases) {
    TempDir t;
    MakeRunDir(t.path());
    const fs::path root = t.path() / "data";
    fs::create_directories(root / "Config");
    const fs::path backup = root / "Config" / ("Backup " + today + " TamaroConfig.xml");
    WriteFileBytes(backup, "gute Sicherung");
    std::vector<fs::path> files = {root / "Config" / "TamaroConfig.xml"};
    if (!c.settingsOnly) {
      for (const char* name : {"config.klb", "tablesconfig.xml", "viewconfig.xml", "content.xml", "plz.xml",
                               "telefon.xml"})
        files.push_back(root / "Config" / name);
      files.push_back(root / "registry.ini");
    }
    for (const fs::path& f : files) c.make(f);

    std::time_t seconds = 0;
    const ProgramRun run = StartAndEndOnRoot(t.path(), root, &seconds);
    ASSERT_TRUE(run.started) << c.what << run.stderrText;
    EXPECT_TRUE(run.ended) << c.what << run.stderrText;
    EXPECT_LT(seconds, 60) << c.what;
    EXPECT_EQ(ReadFileBytes(backup), "gute Sicherung") << c.what;
    const std::string log = RunLogs(root);
    for (const fs::path& f : files) {
      const std::string name = f.filename().string();
      // A line that names the file and what was wrong with it.
      bool found = false;
      for (std::size_t at = log.find(c.logged); at != std::string::npos && !found; at = log.find(c.logged, at + 1)) {
        const std::size_t newline = log.rfind('\n', at);
        const std::size_t lineStart = newline == std::string::npos ? 0 : newline;
        const std::string line = log.substr(lineStart, log.find('\n', at) - lineStart);
        found = line.find(name) != std::string::npos ||
                (name == "TamaroConfig.xml" && line.find("Einstellungsdatei") != std::string::npos);
      }
      EXPECT_TRUE(found) << c.what << ": " << name << "\n" << log;
    }
  }
}

// A registry file that is not the program's own (cut off, binary, 50 MB,
// saved as UTF-8 with its mark) is put aside with its bytes at the start, a
// fresh one takes the start's values, and the start takes no longer for it.
TEST(ProgramStartData, ADamagedRegistryFileIsKeptAsideAndStartedAfresh) {
  const std::string sound = "[Software\\Kolibra Tamaro\\RecentFiles]\nlast=/nirgends/a.suchparameter\n";
  std::string huge;
  huge.reserve((50u << 20) + 64);
  while (huge.size() < (50u << 20)) huge += "[Software\\Kolibra Tamaro\\Alt]\nwert=1234567890\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut off", sound.substr(0, sound.size() - 6)},
      {"binary", sound + std::string("\x00\x01\x02\x03\xff", 5) + "\n"},
      {"50 MB", huge},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + sound},
  };
  for (const Case& c : cases) {
    TempDir t;
    MakeRunDir(t.path());
    const fs::path root = t.path() / "data";
    fs::create_directories(root);
    WriteFileBytes(root / "registry.ini", c.bytes);
    std::time_t seconds = 0;
    const ProgramRun run = StartAndEndOnRoot(t.path(), root, &seconds);
    ASSERT_TRUE(run.started) << c.what << run.stderrText;
    EXPECT_TRUE(run.ended) << c.what << run.stderrText;
    EXPECT_LT(seconds, 30) << c.what;
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(root))
      if (e.path().filename().string().rfind("registry defekt ", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_TRUE(ReadFileBytes(aside[0]) == c.bytes) << c.what;
    const std::string fresh = ReadFileBytes(root / "registry.ini");
    EXPECT_NE(fresh.find("[Software\\Kolibra Tamaro\\Fingerprint]"), std::string::npos) << c.what << ": " << fresh;
    EXPECT_LT(fresh.size(), 4096u) << c.what;
    EXPECT_NE(RunLogs(root).find("registry.ini besch\xe4" "digt"), std::string::npos) << c.what;
  }
}

// A data folder whose settings and agent file are another user's (closed to
// the dealer, or behind a folder closed to him): the start says so once,
// naming each with the reason, runs on the defaults and saves over neither.
// The program runs as an ordinary user; the test, as root, sets the scene.
TEST(ProgramStartData, SettingsAndAgentFileThatCannotBeReadAreNamedAndKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set the scene";
  struct Case {
    const char* what;
    std::vector<std::string> closed;  // under the data folder: made root's own, mode 0700 / 0600
    std::vector<std::string> named;   // under the data folder: each in the start's message
  };
  const std::string settingsFile = "Config/TamaroConfig.xml", agentFile = "Suchparameter/suchparameter.suchparameter";
  const Case cases[] = {
      {"the files closed", {settingsFile, agentFile}, {settingsFile, agentFile}},
      {"their folders closed", {"Config", "Suchparameter"}, {"Config", "Suchparameter", settingsFile, agentFile}},
  };
  for (const Case& c : cases) {
    TempDir t;
    fs::permissions(t.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path root = t.path() / "data";
    for (const char* folder : {"data/Config", "data/Suchparameter", "data/Logs", "run", "config", "share"})
      fs::create_directories(t.path() / folder);
    fs::permissions(t.path() / "run", fs::perms::owner_all);
    const std::string settingsBytes = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<TamaroConfig/>\n";
    const std::string agentBytes = "nicht f\xfcr fremde Augen\n";
    WriteFileBytes(root / settingsFile, settingsBytes);
    WriteFileBytes(root / agentFile, agentBytes);
    for (const char* folder : {"data", "run", "config", "share"}) GiveToOtherUser((t.path() / folder).string());
    for (const std::string& closed : c.closed) {
      ASSERT_EQ(::lchown((root / closed).c_str(), 0, 0), 0);
      fs::permissions(root / closed, fs::is_directory(root / closed)
                                         ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write);
    }
    // Owner and change time of each file, to see that neither was replaced.
    const auto stamp = [&](const std::string& file) {
      struct stat st {};
      if (::stat((root / file).c_str(), &st) != 0) return std::string("gone");
      return std::to_string(st.st_uid) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
             std::to_string(st.st_mtim.tv_nsec) + "#" + std::to_string(st.st_ino);
    };
    const std::string settingsStamp = stamp(settingsFile), agentStamp = stamp(agentFile);
    QProcessEnvironment env = BaseEnvironment(t.path());
    env.insert(QStringLiteral("TAMARO_DATA_DIR"), QString::fromStdString(root.string()));
    env.insert(QStringLiteral("HOME"), QString::fromStdString((t.path() / "share").string()));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(QStringLiteral(TAMARO_PROGRAM));
    p.setChildProcessModifier([] {
      if (!DropToOtherUser()) ::_exit(97);
    });
    p.start();
    ASSERT_TRUE(p.waitForStarted(10000)) << c.what;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return p.state() != QProcess::Running ||
                 RunLogs(root).find("Programmstart abgeschlossen") != std::string::npos;
        },
        60000))
        << c.what;
    EXPECT_EQ(p.state(), QProcess::Running) << c.what << p.readAllStandardError().toStdString();
    p.terminate();
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished(5000);
    }
    EXPECT_EQ(p.exitCode(), 0) << c.what << p.readAllStandardError().toStdString();
    const std::string log = RunLogs(root);
    const std::string message =
        "ShowUserMessage: Folgende Ordner und Dateien sind vorhanden, k\xf6nnen aber nicht gelesen werden";
    const std::size_t said = log.find(message);
    ASSERT_NE(said, std::string::npos) << c.what << "\n" << log;
    EXPECT_EQ(log.find(message, said + 1), std::string::npos) << c.what << "\n" << log;
    for (const std::string& named : c.named)
      EXPECT_NE(log.find((root / named).string() + ": Permission denied", said), std::string::npos)
          << c.what << ": " << named << "\n" << log;
    // The loads log the same, with the reason, and keep off both files; the
    // agent load shows no message of its own after the start's.
    EXPECT_NE(log.find("Suchparameter nicht lesbar, nicht geladen: Datei " + (root / agentFile).string() +
                       " konnte nicht ge\xf6" "ffnet werden: Permission denied"),
              std::string::npos)
        << c.what << "\n" << log;
    EXPECT_EQ(log.find("ShowUserMessage: Datei " + (root / agentFile).string() + " konnte nicht gelesen werden"),
              std::string::npos)
        << c.what << "\n" << log;
    EXPECT_NE(log.find("Die Einstellungsdatei konnte nicht gelesen werden ("), std::string::npos)
        << c.what << "\n" << log;
    EXPECT_NE(log.find("Suchparameter nicht gespeichert: " + (root / agentFile).string() + " wurde nicht geladen"),
              std::string::npos)
        << c.what << "\n" << log;
    for (const std::string& file : {settingsFile, agentFile}) {
      EXPECT_TRUE(ReadFileBytes(root / file) == (file == settingsFile ? settingsBytes : agentBytes))
          << c.what << ": " << file;
      EXPECT_EQ(stamp(file), file == settingsFile ? settingsStamp : agentStamp) << c.what << ": " << file;
    }
  }
}
