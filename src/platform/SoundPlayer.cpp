#include "platform/SoundPlayer.h"

#include <filesystem>
#include <vector>

#include "platform/FsPath.h"
#include "platform/Launcher.h"

namespace {
SilentSoundPlayer g_silent;
std::atomic<SoundPlayer*> g_player{nullptr};
}  // namespace

bool SilentSoundPlayer::PlayWaveSync(const std::string&, std::string*) {
  ++calls;
  return true;
}

bool SystemSoundPlayer::PlayWaveSync(const std::string& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(ToFsPath(path), ec)) return true;
  static const std::vector<std::vector<std::string>> kPlayers = {{"paplay"}, {"pw-play"}, {"aplay", "-q"}};
  Launcher& launcher = TheLauncher();
  bool found = false;
  for (const std::vector<std::string>& player : kPlayers) {
    if (!launcher.IsAvailable(player.front())) continue;
    found = true;
    std::vector<std::string> argv = player;
    argv.push_back(path);
    if (launcher.Run(argv, true)) return true;
  }
  if (error)
    *error = found ? "Der Klang konnte nicht abgespielt werden: " + PathText(path)
                   : "Kein Programm zum Abspielen von Klängen gefunden (paplay, pw-play, aplay)";
  return false;
}

SoundPlayer& TheSoundPlayer() {
  SoundPlayer* p = g_player.load();
  return p ? *p : g_silent;
}

void SetSoundPlayer(SoundPlayer* player) { g_player.store(player); }
