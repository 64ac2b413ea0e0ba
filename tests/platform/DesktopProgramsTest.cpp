// The sound player is started with an argument list: a fake player on the
// PATH records the arguments it gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/SoundPlayer.h"
#include "support/TempDir.h"

namespace {

// Puts a folder with fake programs first on the PATH for the life of the object.
class FakeBin {
 public:
  FakeBin() {
    old_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir_.str() + ":/usr/bin:/bin").c_str(), 1);
  }
  ~FakeBin() { setenv("PATH", old_.c_str(), 1); }
  // A program that writes each argument on a line of `name`.args.
  std::filesystem::path AddRecorder(const std::string& name) {
    const auto path = dir_.path() / name;
    WriteFileBytes(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string() + ".args";
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string old_;
};

}  // namespace

TEST(DesktopPrograms, SoundPlayerPassesTheFileAsOneArgument) {
  FakeBin bin;
  const auto args = bin.AddRecorder("paplay");
  const std::string wav = bin.dir().str() + "/Mein Klang; rm -rf ~.wav";
  WriteFileBytes(wav, "RIFF");
  SystemSoundPlayer player;
  std::string error;
  EXPECT_TRUE(player.PlayWaveSync(wav, &error));
  EXPECT_EQ(ReadFileBytes(args), wav + "\n");  // synchronous: done on return
}

TEST(DesktopPrograms, MissingSoundFilePlaysNothing) {
  FakeBin bin;
  const auto args = bin.AddRecorder("paplay");
  SystemSoundPlayer player;
  std::string error;
  EXPECT_TRUE(player.PlayWaveSync(bin.dir().str() + "/sound.wav", &error));
  EXPECT_FALSE(std::filesystem::exists(args));
  EXPECT_EQ(error, "");
}

TEST(DesktopPrograms, NoSoundPlayerIsAnError) {
  FakeBin bin;
  setenv("PATH", bin.dir().str().c_str(), 1);  // nothing to play with
  const std::string wav = bin.dir().str() + "/sound.wav";
  WriteFileBytes(wav, "RIFF");
  SystemSoundPlayer player;
  std::string error;
  EXPECT_FALSE(player.PlayWaveSync(wav, &error));
  EXPECT_NE(error.find("paplay"), std::string::npos);
}

TEST(DesktopPrograms, FailingPlayerIsAnError) {
  FakeBin bin;
  const auto paplay = bin.dir().path() / "paplay";
  WriteFileBytes(paplay, "#!/bin/sh\nexit 1\n");
  std::filesystem::permissions(paplay, std::filesystem::perms::owner_all);
  const std::string wav = bin.dir().str() + "/sound.wav";
  WriteFileBytes(wav, "RIFF");
  SystemSoundPlayer player;
  std::string error;
  EXPECT_FALSE(player.PlayWaveSync(wav, &error));
  EXPECT_EQ(error, "Der Klang konnte nicht abgespielt werden: " + wav);
}
