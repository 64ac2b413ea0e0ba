#pragma once
// Playing a wave file. The program installs SystemSoundPlayer at start; until
// then (and in tests) the player is silent.
#include <atomic>
#include <string>

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays the file and returns when it has finished. A missing file plays
  // nothing and is no error. Returns false with *error set when no sound
  // could be played.
  virtual bool PlayWaveSync(const std::string& path, std::string* error) = 0;
};

// Plays nothing; counts the calls.
class SilentSoundPlayer final : public SoundPlayer {
 public:
  bool PlayWaveSync(const std::string& path, std::string* error) override;
  std::atomic<int> calls{0};
};

// Plays through the desktop's sound player (paplay, pw-play or aplay, found
// at run time), started with an argument list through TheLauncher().
class SystemSoundPlayer final : public SoundPlayer {
 public:
  bool PlayWaveSync(const std::string& path, std::string* error) override;
};

SoundPlayer& TheSoundPlayer();
// Installs a player (not owned); nullptr restores the silent one.
void SetSoundPlayer(SoundPlayer* player);
