// One instance per data folder: the lock, the socket, the signals.
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/ShutdownSignals.h"
#include "app/SingleInstance.h"
#include "app/TamaroApp.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(SingleInstance, SecondGuardOfTheSameFolderIsRefused) {
  TempDir runtime, data;
  auto first = std::make_unique<SingleInstanceGuard>(data.str(), runtime.str());
  EXPECT_EQ(first->TryAcquire(), SingleInstanceGuard::Result::Acquired);
  EXPECT_TRUE(first->Holds());
  SingleInstanceGuard second(data.str(), runtime.str());
  EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Result::HeldByOther);
  EXPECT_FALSE(second.Holds());
  // The same folder spelled differently is the same folder.
  SingleInstanceGuard slash(data.str() + "/", runtime.str());
  EXPECT_EQ(slash.TryAcquire(), SingleInstanceGuard::Result::HeldByOther);
  SingleInstanceGuard dotted(data.str() + "/./", runtime.str());
  EXPECT_EQ(dotted.TryAcquire(), SingleInstanceGuard::Result::HeldByOther);

  // The first instance ends (or dies): its lock file stays, but is free.
  first.reset();
  EXPECT_TRUE(fs::exists(second.LockPath()));
  EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Result::Acquired);
}

TEST(SingleInstance, TwoDataFoldersRunSideBySide) {
  TempDir runtime, a, b;
  SingleInstanceGuard ga(a.str(), runtime.str()), gb(b.str(), runtime.str());
  EXPECT_EQ(ga.TryAcquire(), SingleInstanceGuard::Result::Acquired);
  EXPECT_EQ(gb.TryAcquire(), SingleInstanceGuard::Result::Acquired);
  EXPECT_NE(ga.LockPath(), gb.LockPath());
  EXPECT_NE(ga.SocketPath(), gb.SocketPath());
  EXPECT_EQ(SingleInstanceGuard::KeyFor(a.str()).size(), 16u);
}

TEST(SingleInstance, RuntimeFolderMustBeOurs) {
  TempDir base, data;
  // A folder open to everyone is closed to others before use.
  const fs::path open = base.path() / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);
  SingleInstanceGuard g(data.str(), open.string());
  EXPECT_EQ(g.TryAcquire(), SingleInstanceGuard::Result::Acquired);
  struct stat st {};
  ASSERT_EQ(::stat(open.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link in its place is not followed.
  const fs::path link = base.path() / "link";
  fs::create_directory_symlink(open, link);
  SingleInstanceGuard viaLink(data.str(), link.string());
  std::string error;
  EXPECT_EQ(viaLink.TryAcquire(&error), SingleInstanceGuard::Result::Unavailable);
  EXPECT_FALSE(error.empty());
}

TEST(SingleInstance, DefaultRuntimeFolder) {
  {
    ScopedEnv env("XDG_RUNTIME_DIR", std::string("/run/user/4711"));
    EXPECT_EQ(SingleInstanceGuard::DefaultRuntimeFolder(), "/run/user/4711");
  }
  {
    ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SingleInstanceGuard::DefaultRuntimeFolder(), "/tmp/kolibra-tamaro-" + std::to_string(::getuid()));
  }
  ScopedEnv relative("XDG_RUNTIME_DIR", std::string("run"));
  EXPECT_EQ(SingleInstanceGuard::DefaultRuntimeFolder().rfind("/tmp/", 0), 0u);
}

TEST(SingleInstance, LaterStartAsksTheFirstToRaise) {
  TempDir runtime, data;
  SingleInstanceGuard guard(data.str(), runtime.str());
  ASSERT_EQ(guard.TryAcquire(), SingleInstanceGuard::Result::Acquired);
  // A socket file left by a crashed instance is replaced.
  WriteFileBytes(guard.SocketPath(), "stale");
  InstanceServer server;
  std::string error;
  ASSERT_TRUE(server.Listen(guard.SocketPath(), &error)) << error;
  QSignalSpy spy(&server, &InstanceServer::raiseRequested);
  // The asking side blocks, so it runs beside the server's event loop.
  bool asked = false;
  QTimer::singleShot(0, [&] { asked = AskRunningInstanceToRaise(guard.SocketPath(), 2000); });
  EXPECT_TRUE(spy.wait(3000) || spy.count() > 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(spy.count(), 1);
}

TEST(SingleInstance, NobodyListening) {
  TempDir runtime;
  EXPECT_FALSE(AskRunningInstanceToRaise((runtime.path() / "none.sock").string(), 200));
}

TEST(ShutdownSignals, TermAndIntArriveOnTheUiThread) {
  ShutdownSignals shutdown;
  ASSERT_TRUE(shutdown.Installed());
  ShutdownSignals second;  // only one per process
  EXPECT_FALSE(second.Installed());
  QSignalSpy spy(&shutdown, &ShutdownSignals::terminationRequested);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(spy.wait(2000));
  EXPECT_EQ(spy.takeFirst().at(0).toInt(), SIGTERM);
  ASSERT_EQ(::raise(SIGINT), 0);
  ASSERT_TRUE(spy.count() > 0 || spy.wait(2000));
  EXPECT_EQ(spy.takeFirst().at(0).toInt(), SIGINT);
}

TEST(TamaroApp, ProgramWideTexts) {
  InitProductStrings();
  EXPECT_EQ(AlreadyRunningText(),
            "Kolibra Tamaro wird bereits ausgeführt.\nSie können das Programm nicht mehrfach starten.");
  EXPECT_EQ(GetSettingsRootName(), "TamaroConfig");
  const std::string base = GetServerBaseUrl();
  EXPECT_EQ(base.rfind("http://", 0), 0u);
  EXPECT_EQ(base.substr(base.size() - 7), "/kbphp/");
  EXPECT_NE(GetUpdateUrl().find("/pub/"), std::string::npos);
  EXPECT_EQ(JoinCommandLine({}), "");
  EXPECT_EQ(JoinCommandLine({"/home/h/a.suchparameter"}), "/home/h/a.suchparameter");
  EXPECT_EQ(JoinCommandLine({"/home/h/Meine Agenten.suchparameter"}), "\"/home/h/Meine Agenten.suchparameter\"");
}
