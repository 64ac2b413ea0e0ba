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
  // A plain tone (the notice of a new hit when no sound file is chosen);
  // returns when it has finished. False with *error set when it could not
  // sound. A player without tones plays nothing.
  virtual bool Beep(int frequencyHz, int durationMs, std::string* error) {
    (void)frequencyHz, (void)durationMs, (void)error;
    return true;
  }
};

// Plays nothing; counts the calls.
class SilentSoundPlayer final : public SoundPlayer {
 public:
  bool PlayWaveSync(const std::string& path, std::string* error) override;
  bool Beep(int frequencyHz, int durationMs, std::string* error) override;
  std::atomic<int> calls{0};
  std::atomic<int> beeps{0};
};

// Plays through the desktop's sound player (paplay, pw-play or aplay, found
// at run time), started with an argument list through TheLauncher().
// A beep is a short wave file of the tone, written once into the system's
// temporary folder and played the same way.
class SystemSoundPlayer final : public SoundPlayer {
 public:
  bool PlayWaveSync(const std::string& path, std::string* error) override;
  bool Beep(int frequencyHz, int durationMs, std::string* error) override;
};

// The bytes of a 16-bit mono wave file (22,050 samples a second) holding a
// sine tone of the frequency and length.
std::string ToneWaveBytes(int frequencyHz, int durationMs);

SoundPlayer& TheSoundPlayer();
// Installs a player (not owned); nullptr restores the silent one.
void SetSoundPlayer(SoundPlayer* player);
