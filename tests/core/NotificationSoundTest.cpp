/*
 * Checks that one notification sound plays at a time and that its busy flag is freed however
 * playing ends. Each test but the last installs a fake player, which the code under test reaches
 * through a process-wide setting. GatedPlayer keeps the playing thread inside the call until
 * Release, so a test can look at the flag in mid-sound. The flag is shared by pointer between the
 * caller and the playing thread.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/DesktopLog.h"
#include "core/NotificationSound.h"
#include "platform/SoundPlayer.h"

namespace {

// A player that holds the sound until the test lets it end.
class GatedPlayer : public SoundPlayer {
 public:
  bool PlayWaveSync(const std::string& path, std::string* error) override {
    std::unique_lock<std::mutex> l(mu);
    played.push_back(path);
    playing = true;
    cv.notify_all();
    // Once set, released stays true, so a player released before the call goes straight through;
    // the failure test relies on this to play without a second thread.
    cv.wait(l, [this] { return released; });
    playing = false;
    if (fail) {
      if (error) *error = "kein Abspielprogramm";
      return false;
    }
    return true;
  }
  void WaitPlaying() {
    std::unique_lock<std::mutex> l(mu);
    cv.wait(l, [this] { return playing; });
  }
  void Release() {
    std::lock_guard<std::mutex> l(mu);
    released = true;
    cv.notify_all();
  }
  std::mutex mu;
  std::condition_variable cv;
  bool playing = false, released = false, fail = false;
  std::vector<std::string> played;
};

class ThrowingPlayer : public SoundPlayer {
 public:
  bool PlayWaveSync(const std::string&, std::string*) override { throw std::runtime_error("Gerät belegt"); }
};

// Must be declared after the player it installs: it is then destroyed first, and the setting no
// longer points at the player when that goes. DefaultPlayerIsSilent needs the reset too if it runs
// later in the same process.
struct ScopedPlayer {
  explicit ScopedPlayer(SoundPlayer* p) { SetSoundPlayer(p); }
  ~ScopedPlayer() { SetSoundPlayer(nullptr); }
};

struct LogCapture {
  LogCapture() {
    SetDesktopLogSink([this](const std::string& place, const std::string& text) {
      std::lock_guard<std::mutex> l(mu);
      lines.push_back(place + ": " + text);
    });
  }
  ~LogCapture() { SetDesktopLogSink(nullptr); }
  std::mutex mu;
  std::vector<std::string> lines;
};

// Gives up after 5000 waits of at least 1 ms, so a flag that stays busy fails the caller's check
// instead of hanging the run.
void WaitUntilFree(const SoundBusyFlag& flag) {
  for (int i = 0; i < 5000 && flag.IsBusy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(NotificationSound, OnlyOneSoundAtATime) {
  GatedPlayer player;
  ScopedPlayer scoped(&player);
  auto busy = std::make_shared<SoundBusyFlag>();

  ASSERT_TRUE(StartNotificationSound(busy, NotificationSoundFile("/opt/tamaro")));
  player.WaitPlaying();
  EXPECT_TRUE(busy->IsBusy());
  EXPECT_FALSE(StartNotificationSound(busy, "/opt/tamaro/sound.wav"));  // still playing

  player.Release();
  WaitUntilFree(*busy);
  EXPECT_FALSE(busy->IsBusy());
  EXPECT_EQ(player.played, std::vector<std::string>{"/opt/tamaro/sound.wav"});
}

TEST(NotificationSound, FlagOutlivesItsOwner) {
  GatedPlayer player;
  ScopedPlayer scoped(&player);
  auto busy = std::make_shared<SoundBusyFlag>();
  std::weak_ptr<SoundBusyFlag> watch = busy;
  ASSERT_TRUE(StartNotificationSound(busy, "/x/sound.wav"));
  player.WaitPlaying();
  busy.reset();  // the main window went away while the sound plays
  // A weak pointer holds no share, so the flag is alive here only because the playing side keeps
  // its own.
  EXPECT_FALSE(watch.expired());
  player.Release();
  for (int i = 0; i < 5000 && !watch.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(watch.expired());
}

TEST(NotificationSound, FlagIsClearedWhenPlayingFails) {
  LogCapture log;
  {
    GatedPlayer player;
    player.fail = true;
    player.Release();
    ScopedPlayer scoped(&player);
    auto busy = std::make_shared<SoundBusyFlag>();
    ASSERT_TRUE(busy->TryAcquire());
    // Called directly, the thread function runs on the test's own thread. The test must therefore
    // take the flag itself beforehand, and the log is complete on return.
    EXPECT_EQ(PlaySoundThread(busy, "/x/sound.wav"), 0);
    EXPECT_FALSE(busy->IsBusy());
  }
  {
    ThrowingPlayer player;
    ScopedPlayer scoped(&player);
    auto busy = std::make_shared<SoundBusyFlag>();
    ASSERT_TRUE(busy->TryAcquire());
    EXPECT_EQ(PlaySoundThread(busy, "/x/sound.wav"), 0);
    EXPECT_FALSE(busy->IsBusy());
  }
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "PlaySoundThread: kein Abspielprogramm");
}

TEST(NotificationSound, DefaultPlayerIsSilent) {
  SilentSoundPlayer* silent = dynamic_cast<SilentSoundPlayer*>(&TheSoundPlayer());
  ASSERT_NE(silent, nullptr);
  auto busy = std::make_shared<SoundBusyFlag>();
  ASSERT_TRUE(busy->TryAcquire());
  PlaySoundThread(busy, "/nirgends/sound.wav");
  EXPECT_FALSE(busy->IsBusy());
}
