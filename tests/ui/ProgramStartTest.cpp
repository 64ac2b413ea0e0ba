// The real program started twice on one data folder: the second start ends
// with the message and changes no file; SIGTERM ends the first one cleanly.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

#include "app/SingleInstance.h"
#include "support/TempDir.h"
#include "UiTestHelpers.h"

namespace fs = std::filesystem;

namespace {

// The program started with this environment; true once it runs.
bool StartProgram(QProcess& process, const QProcessEnvironment& env) {
  process.setProcessEnvironment(env);
  process.setProgram(QStringLiteral(TAMARO_PROGRAM));
  process.start();
  return process.waitForStarted(10000);
}

// Every file under the folder with its size and modification time.
std::map<std::string, std::string> Listing(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    out[fs::relative(e.path(), root).string()] = std::to_string(st.st_size) + "@" +
                                                 std::to_string(st.st_mtim.tv_sec) + "." +
                                                 std::to_string(st.st_mtim.tv_nsec);
  }
  return out;
}

QProcessEnvironment Environment(const TempDir& t) { return ProgramEnvironment(QString::fromStdString(t.str())); }

}  // namespace

TEST(ProgramStart, SecondStartEndsAndChangesNothing) {
  TempDir t;
  fs::create_directories(t.path() / "data");
  fs::create_directories(t.path() / "run");
  fs::permissions(t.path() / "run", fs::perms::owner_all);
  const QProcessEnvironment env = Environment(t);
  const std::string socketPath =
      SingleInstanceGuard((t.path() / "data").string(), (t.path() / "run").string()).SocketPath();

  QProcess first;
  ASSERT_TRUE(StartProgram(first, env));
  // Ready once it listens on its socket (the main window is up by then).
  const bool ready = QTest::qWaitFor(
      [&] {
        if (first.state() != QProcess::Running) return true;
        return InstanceSocketAnswers(socketPath);
      },
      60000);
  ASSERT_TRUE(ready);
  ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
  QTest::qWait(300);  // let the first instance finish its start-up writes
  // The libraries loaded on first use are not loaded by a start whose
  // settings hold no passwords, nor Qt's image-format plugins, which the
  // window has no use for.
  const std::string maps = ReadFileBytes(fs::path("/proc") / std::to_string(first.processId()) / "maps");
  for (const char* library : {"libcurl", "libcrypto", "libssl", "libpsl", "libqsvg", "libqjpeg", "libqgif", "libqico"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
  const auto before = Listing(t.path() / "data");
  EXPECT_TRUE(fs::exists(t.path() / "data" / "Config"));
  // The icons beside the program reached the desktop's icon theme with the
  // file types, so the file manager shows them.
  const fs::path icons = t.path() / "share" / "icons" / "hicolor" / "48x48";
  for (const char* icon : {"mimetypes/application-x-kolibra-tamaro-fahrzeuge.png",
                           "mimetypes/application-x-kolibra-tamaro-suchparameter.png", "apps/kolibra-tamaro.png"})
    EXPECT_GT(ReadFileBytes(icons / icon).size(), 100u) << icon;
  EXPECT_NE(ReadFileBytes(t.path() / "share" / "mime" / "packages" / "kolibra-tamaro-fahrzeuge.xml")
                .find("<icon name=\"application-x-kolibra-tamaro-fahrzeuge\"/>"),
            std::string::npos);

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(TAMARO_PROGRAM), {QStringLiteral("/tmp/agenten.suchparameter")});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(second.exitCode(), 0);
  const QString err = QString::fromUtf8(second.readAllStandardError());
  EXPECT_TRUE(err.contains(QStringLiteral(
      "Kolibra Tamaro wird bereits ausgeführt.\nSie können das Programm nicht mehrfach starten.")))
      << err.toStdString();
  EXPECT_EQ(Listing(t.path() / "data"), before);
  EXPECT_EQ(first.state(), QProcess::Running);

  // SIGTERM: the same orderly end as closing the window.
  first.terminate();
  ASSERT_TRUE(first.waitForFinished(60000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  // The run log tells why it ended.
  bool closeLogged = false;
  for (const auto& e : fs::directory_iterator(t.path() / "data" / "Logs")) {
    if (e.path().filename().string().rfind("run ", 0) != 0) continue;
    const std::string log = ReadFileBytes(e.path());
    closeLogged |= log.find("Signal 15") != std::string::npos && log.find("Close ") != std::string::npos;
  }
  EXPECT_TRUE(closeLogged);

  // With the first instance gone a new start runs again.
  QProcess third;
  ASSERT_TRUE(StartProgram(third, env));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return InstanceSocketAnswers(socketPath) || third.state() != QProcess::Running;
      },
      60000));
  EXPECT_EQ(third.state(), QProcess::Running);
  third.terminate();
  ASSERT_TRUE(third.waitForFinished(60000));
  EXPECT_EQ(third.exitCode(), 0);
}

// The runtime folder's name taken by a link (as another local user could make
// it): the first start takes its lock in the data folder's own place, a second
// start on the same data folder is refused. With that place unusable as well
// the start says once that it runs without the lock.
TEST(ProgramStart, ARuntimeFolderNotOurOwnStillRefusesTheSecondStart) {
  TempDir t;
  fs::create_directories(t.path() / "data");
  fs::create_directories(t.path() / "elsewhere");
  fs::create_directory_symlink(t.path() / "elsewhere", t.path() / "run");
  const QProcessEnvironment env = Environment(t);
  const std::string own = SingleInstanceGuard::PrivateFolderFor((t.path() / "data").string());
  const std::string socketPath = SingleInstanceGuard((t.path() / "data").string(), own).SocketPath();
  const auto runLogs = [&] {
    std::string all;
    for (const auto& e : fs::directory_iterator(t.path() / "data" / "Logs"))
      if (e.path().filename().string().rfind("run ", 0) == 0) all += ReadFileBytes(e.path());
    return all;
  };
  const std::string warning = "ShowUserMessage: Die Sperre gegen einen zweiten Start";

  QProcess first;
  ASSERT_TRUE(StartProgram(first, env));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return first.state() != QProcess::Running || InstanceSocketAnswers(socketPath); }, 60000));
  ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
  EXPECT_TRUE(fs::is_empty(t.path() / "elsewhere"));

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(TAMARO_PROGRAM), {});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_NE(second.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                  .contains(QStringLiteral("Kolibra Tamaro wird bereits ausgeführt.")));
  EXPECT_EQ(first.state(), QProcess::Running);
  first.terminate();
  ASSERT_TRUE(first.waitForFinished(60000));
  EXPECT_EQ(first.exitCode(), 0);
  EXPECT_EQ(runLogs().find(warning), std::string::npos);

  // No place at all: the start goes on and says so once.
  fs::remove_all(own);
  fs::create_directory_symlink(t.path() / "elsewhere", own);
  QProcess alone;
  ASSERT_TRUE(StartProgram(alone, env));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const std::string logs = runLogs();
        const std::string done = "Programmstart abgeschlossen";
        const std::size_t firstDone = logs.find(done);
        return alone.state() != QProcess::Running ||
               (firstDone != std::string::npos && logs.find(done, firstDone + 1) != std::string::npos);
      },
      60000));
  EXPECT_EQ(alone.state(), QProcess::Running) << alone.readAllStandardError().toStdString();
  alone.terminate();
  ASSERT_TRUE(alone.waitForFinished(60000));
  const std::string logs = runLogs();
  const std::size_t said = logs.find(warning);
  ASSERT_NE(said, std::string::npos) << logs;
  EXPECT_EQ(logs.find(warning, said + 1), std::string::npos) << logs;
  EXPECT_NE(logs.find("kein eigenes Verzeichnis", said), std::string::npos) << logs;
}

// Without a display and without a platform the program says so in one line
// and ends with code 2 instead of Qt's abort; it writes nothing.
TEST(ProgramStart, WithoutADisplayItSaysSoAndEndsWithCode2) {
  TempDir t;
  fs::create_directories(t.path() / "run");
  QProcessEnvironment env = Environment(t);
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TAMARO_PROGRAM), QStringList());
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 2);
  const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
  EXPECT_FALSE(err.contains(QLatin1Char('\n'))) << err.toStdString();
  for (const char* word : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen"})
    EXPECT_TRUE(err.contains(QString::fromLatin1(word))) << err.toStdString();
  EXPECT_FALSE(fs::exists(t.path() / "data"));
}
