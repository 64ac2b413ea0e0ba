/*
 * Plays wave files through an outside program and sounds tones by turning them into wave files
 * first. SystemSoundPlayer::Beep stores the bytes of ToneWaveBytes in the temporary folder and
 * hands the file to PlayWaveSync. Callers reach the current player through TheSoundPlayer(), which
 * is the silent one while none is installed.
 */
#include "platform/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/AtomicFile.h"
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
  // A folder, or a path that cannot be examined, counts as missing too.
  if (!std::filesystem::is_regular_file(ToFsPath(path), ec)) return true;
  static const std::vector<std::vector<std::string>> kPlayers = {{"paplay"}, {"pw-play"}, {"aplay", "-q"}};
  Launcher& launcher = TheLauncher();
  bool found = false;
  for (const std::vector<std::string>& player : kPlayers) {
    if (!launcher.IsAvailable(player.front())) continue;
    found = true;
    std::vector<std::string> argv = player;
    argv.push_back(path);
    // A player that fails gives way to the next one; `found` only decides which error text is
    // given.
    if (launcher.Run(argv, true)) return true;
  }
  if (error)
    *error = found ? "Der Klang konnte nicht abgespielt werden: " + PathText(path)
                   : "Kein Programm zum Abspielen von Klängen gefunden (paplay, pw-play, aplay)";
  return false;
}

bool SilentSoundPlayer::Beep(int, int, std::string*) {
  ++beeps;
  return true;
}

std::string ToneWaveBytes(int frequencyHz, int durationMs) {
  constexpr std::uint32_t kRate = 22050;
  // The limit of 10 seconds also keeps the product within 32 bits (at most 220,500,000). 500 ms
  // give 11,025 samples.
  const std::uint32_t samples = kRate * static_cast<std::uint32_t>(std::clamp(durationMs, 0, 10000)) / 1000;
  std::string out;
  // Lowest byte first on any machine, as the format wants: 22050 (0x5622) becomes 22 56 00 00.
  const auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto u16 = [&out](std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  // Counts what follows this field: 36 header bytes and two per sample, so 22,086 for 500 ms.
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  // The upper bound stays below half the sample rate (11,025), beyond which a tone would sound as
  // a lower one.
  const double step = 2.0 * 3.14159265358979323846 * std::clamp(frequencyHz, 1, 11000) / kRate;
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(12000.0 * std::sin(step * i)))));
  return out;
}

bool SystemSoundPlayer::Beep(int frequencyHz, int durationMs, std::string* error) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) {
    if (error) *error = "Kein Ordner für temporäre Dateien";
    return false;
  }
  const std::filesystem::path file =
      folder / ("tamaro-tone-" + std::to_string(frequencyHz) + "-" + std::to_string(durationMs) + ".wav");
  if (!std::filesystem::is_regular_file(file, ec) &&
      !AtomicWriteFile(FromFsPath(file), ToneWaveBytes(frequencyHz, durationMs), error))
    return false;
  return PlayWaveSync(FromFsPath(file), error);
}

SoundPlayer& TheSoundPlayer() {
  SoundPlayer* p = g_player.load();
  return p ? *p : g_silent;
}

void SetSoundPlayer(SoundPlayer* player) { g_player.store(player); }
