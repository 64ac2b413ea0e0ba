/*
 * Plays one sound at a time on a detached thread: the starter takes the busy flag, and the
 * thread's body gives it back.
 */
#include "core/NotificationSound.h"

#include <exception>
#include <thread>

#include "core/DesktopLog.h"
#include "platform/SoundPlayer.h"

int PlaySoundThread(std::shared_ptr<SoundBusyFlag> busy, std::string soundFile) {
  // Clears the flag on every way out; the parameter busy outlives this local.
  struct ReleaseAtEnd {
    SoundBusyFlag* flag;
    ~ReleaseAtEnd() {
      if (flag) flag->Release();
    }
  } release{busy.get()};
  try {
    std::string error;
    if (!TheSoundPlayer().PlayWaveSync(soundFile, &error)) DesktopLog("PlaySoundThread", error);
  } catch (const std::exception& e) {
    DesktopLog("PlaySoundThread", e.what());
  }
  return 0;
}

std::string NotificationSoundFile(const std::string& programFolder) { return programFolder + "/sound.wav"; }

bool StartNotificationSound(const std::shared_ptr<SoundBusyFlag>& busy, std::string soundFile) {
  if (!busy || !busy->TryAcquire()) return false;
  try {
    std::thread(PlaySoundThread, busy, std::move(soundFile)).detach();
  } catch (const std::exception& e) {
    // No thread runs to release the flag, so later sounds would be refused.
    busy->Release();
    DesktopLog("StartNotificationSound", e.what());
    return false;
  }
  return true;
}
