// The desktop's programs are started with argument lists: fake programs on
// the PATH record the arguments they get.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/SoundPlayer.h"
#include "platform/UrlLauncher.h"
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

std::string WaitForFile(const std::filesystem::path& p) {
  for (int i = 0; i < 500 && !std::filesystem::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadFileBytes(p);
}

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

TEST(DesktopPrograms, DesktopOpenerAndBrowserGetTheUrlAsOneArgument) {
  FakeBin bin;
  const auto opener = bin.AddRecorder("xdg-open");
  const auto browser = bin.AddRecorder("browser");
  SystemUrlLauncher launcher;
  const std::string url = "https://a.test/x?a=1&b=$(id)";
  ASSERT_TRUE(launcher.OpenWithDesktop(url));
  EXPECT_EQ(WaitForFile(opener), url + "\n");
  ASSERT_TRUE(launcher.StartProgram((bin.dir().path() / "browser").string(), {url}));
  EXPECT_EQ(WaitForFile(browser), url + "\n");
}
