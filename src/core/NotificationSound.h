#pragma once
// The notification sound of new hits, played on a short-lived thread of its
// own so the user interface never waits for it; at most one at a time.
#include <atomic>
#include <memory>
#include <string>

// The main window's sound-busy flag. Shared with the sound thread, which
// keeps it alive until it has cleared it.
class SoundBusyFlag {
 public:
  // Marks a sound as playing; false when one plays already.
  bool TryAcquire() {
    bool expected = false;
    return busy_.compare_exchange_strong(expected, true);
  }
  void Release() { busy_.store(false); }
  bool IsBusy() const { return busy_.load(); }

 private:
  std::atomic<bool> busy_{false};
};

// The thread's body: plays the wave file synchronously through
// TheSoundPlayer() and then clears the busy flag, also when the file is
// missing or no player exists. Returns 0.
int PlaySoundThread(std::shared_ptr<SoundBusyFlag> busy, std::string soundFile);

// The file of the notification sound: "sound.wav" in the program folder.
std::string NotificationSoundFile(const std::string& programFolder);

// Starts PlaySoundThread unless a sound plays already (the flag is taken
// here, before the thread starts). True when a sound was started.
bool StartNotificationSound(const std::shared_ptr<SoundBusyFlag>& busy, std::string soundFile);
