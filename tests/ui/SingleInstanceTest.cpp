// One instance per data folder: the lock, the socket, the signals.
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ShutdownSignals.h"
#include "app/SingleInstance.h"
#include "app/TamaroApp.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// Both guards live in one process, so the lock must also refuse a second holder within the same
// process. A POSIX record lock, which belongs to the process as a whole, would let the second
// guard through.
TEST(SingleInstance, SecondGuardOfTheSameFolderIsRefused) {
  TempDir runtime, data;
  // Held by pointer so that the first instance can be ended in the middle of the test.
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
  // The file's existence therefore says nothing about whether an instance runs; only the lock on
  // it does. The guard refused above is asked again, so a refusal must not be final for the
  // object.
  EXPECT_TRUE(fs::exists(second.LockPath()));
  EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Result::Acquired);
}

TEST(SingleInstance, TwoDataFoldersRunSideBySide) {
  TempDir runtime, a, b;
  // Both guards share the runtime folder, so only the data folder can make their lock and socket
  // names differ.
  SingleInstanceGuard ga(a.str(), runtime.str()), gb(b.str(), runtime.str());
  EXPECT_EQ(ga.TryAcquire(), SingleInstanceGuard::Result::Acquired);
  EXPECT_EQ(gb.TryAcquire(), SingleInstanceGuard::Result::Acquired);
  EXPECT_NE(ga.LockPath(), gb.LockPath());
  EXPECT_NE(ga.SocketPath(), gb.SocketPath());
  // Pins the key's length. A Unix socket path has room for only about a hundred bytes, so names
  // derived from a data folder need to stay short.
  EXPECT_EQ(SingleInstanceGuard::KeyFor(a.str()).size(), 16u);
}

TEST(SingleInstance, RuntimeFolderMustBeOurs) {
  TempDir base, data;
  // A folder open to everyone is closed to others before use.
  const fs::path open = base.path() / "open";
  fs::create_directory(open);
  // Set explicitly, since the umask may have narrowed the rights that create_directory gave.
  fs::permissions(open, fs::perms::all);
  SingleInstanceGuard g(data.str(), open.string());
  EXPECT_EQ(g.TryAcquire(), SingleInstanceGuard::Result::Acquired);
  struct stat st {};
  ASSERT_EQ(::stat(open.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: 0777 before the guard, 0700
  // after it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link in its place is not followed.
  const fs::path link = base.path() / "link";
  // The target is the folder just narrowed to 0700 and accepted above, so the link itself is the
  // only ground for refusal. No fallback folder is passed here, hence Unavailable instead of a
  // lock elsewhere.
  fs::create_directory_symlink(open, link);
  SingleInstanceGuard viaLink(data.str(), link.string());
  std::string error;
  EXPECT_EQ(viaLink.TryAcquire(&error), SingleInstanceGuard::Result::Unavailable);
  EXPECT_FALSE(error.empty());
}

// A runtime folder that is not the user's own (another user made the name
// first, or a link stands there): lock and socket go to the data folder's own
// place, and a second guard of the same data folder is refused there.
TEST(SingleInstance, ARuntimeFolderNotOurOwnSendsTheLockToTheDataFolder) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& runtime, const fs::path& elsewhere)> make;
  };
  // Each entry builds an unusable runtime folder in its own way; the second path is spare room for
  // a link's target.
  const Case cases[] = {
      {"a link to a private folder",
       [](const fs::path& runtime, const fs::path& elsewhere) {
         fs::create_directory(elsewhere);
         fs::permissions(elsewhere, fs::perms::owner_all);
         fs::create_directory_symlink(elsewhere, runtime);
       }},
      {"a folder of another user",
       [](const fs::path& runtime, const fs::path&) {
         fs::create_directory(runtime);
         fs::permissions(runtime, fs::perms::owner_all);
         // Giving a folder away needs root rights, and without them this assertion fails. Root can
         // write to the folder whoever owns it, so the guard has to compare the owner rather than
         // try whether writing works.
         ASSERT_EQ(::chown(runtime.c_str(), ::getuid() + 4711, ::getgid()), 0) << std::strerror(errno);
       }},
  };
  for (const Case& c : cases) {
    TempDir base;
    // The data folder is only named, not created by the test, so the fallback has to work when its
    // parent does not exist yet.
    const fs::path runtime = base.path() / "run", data = base.path() / "Kolibra Tamaro";
    c.make(runtime, base.path() / "elsewhere");
    const std::string own = SingleInstanceGuard::PrivateFolderFor(data.string());
    EXPECT_EQ(own, (data / ".einzelstart").string());
    SingleInstanceGuard first(data.string(), runtime.string(), own);
    std::string why;
    // The reason is filled in although the lock was acquired: it tells why the runtime folder was
    // passed over.
    ASSERT_EQ(first.TryAcquire(&why), SingleInstanceGuard::Result::Acquired) << c.what << ": " << why;
    EXPECT_TRUE(first.InFallbackFolder()) << c.what;
    EXPECT_NE(why.find("kein eigenes Verzeichnis"), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(fs::path(first.LockPath()).parent_path(), fs::path(own)) << c.what;
    EXPECT_EQ(fs::path(first.SocketPath()).parent_path(), fs::path(own)) << c.what;
    struct stat st {};
    // lstat, not stat, so that a link standing in this place would not count as a directory.
    ASSERT_EQ(::lstat(own.c_str(), &st), 0) << c.what;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
    SingleInstanceGuard second(data.string(), runtime.string(), own);
    // The second guard has to pass over the same runtime folder and arrive at the same fallback.
    // If the two chose different places, both would get a lock, and a later start would not find
    // the first one's socket.
    EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Result::HeldByOther) << c.what;
    EXPECT_EQ(second.SocketPath(), first.SocketPath()) << c.what;
  }
}

// Neither place can be used: no lock, and the reason names both.
TEST(SingleInstance, NoPlaceForTheLockSaysWhyForBoth) {
  TempDir base;
  const fs::path data = base.path() / "data";
  fs::create_directories(data);
  // Both links lead to an existing folder of our own, so each place fails only for being a link.
  fs::create_directory_symlink(base.path(), base.path() / "run");
  fs::create_directory_symlink(base.path(), data / ".einzelstart");
  SingleInstanceGuard guard(data.string(), (base.path() / "run").string(),
                            SingleInstanceGuard::PrivateFolderFor(data.string()));
  std::string why;
  EXPECT_EQ(guard.TryAcquire(&why), SingleInstanceGuard::Result::Unavailable);
  EXPECT_FALSE(guard.Holds());
  EXPECT_NE(why.find((base.path() / "run").string() + ": kein eigenes Verzeichnis"), std::string::npos) << why;
  EXPECT_NE(why.find((data / ".einzelstart").string() + ": kein eigenes Verzeichnis"), std::string::npos) << why;
}

TEST(SingleInstance, DefaultRuntimeFolder) {
  {
    // The folder need not exist on the machine: the variable's value is returned as it stands.
    ScopedEnv env("XDG_RUNTIME_DIR", std::string("/run/user/4711"));
    EXPECT_EQ(SingleInstanceGuard::DefaultRuntimeFolder(), "/run/user/4711");
  }
  {
    // Without the variable the name carries the user id, so that users sharing /tmp get different
    // folders.
    ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SingleInstanceGuard::DefaultRuntimeFolder(), "/tmp/kolibra-tamaro-" + std::to_string(::getuid()));
  }
  // A relative path would depend on the working directory, and two starts could then miss each
  // other. The rfind from position 0 tests for the prefix.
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
  // The timer fires only once spy.wait runs the event loop, so the spy is in place before the
  // request is made.
  QTimer::singleShot(0, [&] { asked = AskRunningInstanceToRaise(guard.SocketPath(), 2000); });
  EXPECT_TRUE(spy.wait(3000) || spy.count() > 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(spy.count(), 1);
}

TEST(SingleInstance, NobodyListening) {
  // The path was never created, so the call has to report failure rather than wait for an instance
  // to appear.
  TempDir runtime;
  EXPECT_FALSE(AskRunningInstanceToRaise((runtime.path() / "none.sock").string(), 200));
}

TEST(ShutdownSignals, TermAndIntArriveOnTheUiThread) {
  ShutdownSignals shutdown;
  // Must be asserted before the first raise: with no handler installed, SIGTERM would end the
  // whole test process.
  ASSERT_TRUE(shutdown.Installed());
  ShutdownSignals second;  // only one per process
  EXPECT_FALSE(second.Installed());
  QSignalSpy spy(&shutdown, &ShutdownSignals::terminationRequested);
  ASSERT_EQ(::raise(SIGTERM), 0);
  // The signal is announced from the event loop, not from within raise, so the loop has to run
  // before the spy sees it.
  ASSERT_TRUE(spy.wait(2000));
  // takeFirst also empties the spy, so the count checked after SIGINT cannot come from SIGTERM.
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
  // "/kbphp/" has 7 characters. A shorter base would make the unsigned difference wrap around and
  // substr throw.
  EXPECT_EQ(base.substr(base.size() - 7), "/kbphp/");
  EXPECT_NE(GetUpdateUrl().find("/pub/"), std::string::npos);
  EXPECT_EQ(JoinCommandLine({}), "");
  EXPECT_EQ(JoinCommandLine({"/home/h/a.suchparameter"}), "/home/h/a.suchparameter");
  // Only the path with a space gets quotes; the one before it stays bare.
  EXPECT_EQ(JoinCommandLine({"/home/h/Meine Agenten.suchparameter"}), "\"/home/h/Meine Agenten.suchparameter\"");
}
