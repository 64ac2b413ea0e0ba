// Where the softphone is looked for, and that the first one found is started.
#include "actions/PhonerStarter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "platform/Launcher.h"
#include "support/TempDir.h"

namespace {

using Argv = std::vector<std::string>;

// The temporary stream is closed at the end of the statement, so the file is on disk before a
// starter looks for it. One byte will do, as the tests need just an existing regular file.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(PhonerStarter, TheSettingComesFirstThenTheProgramFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "prog" / "phoner");
  const std::string setting = dir.str() + "/mein phoner";
  const std::string own = dir.str() + "/prog/phoner/phoner";
  struct Case {
    std::string path;
    bool settingExists;
    bool ownExists;
    bool started;
    std::vector<Argv> calls;
  };
  // When both files exist, the setting wins; when the setting is empty or names a missing file,
  // prog/phoner/phoner is started instead. With neither, Start returns false and the launcher
  // records no call.
  const Case cases[] = {
      {setting, true, true, true, {{setting}}},
      {setting, false, true, true, {{own}}},
      {"", true, true, true, {{own}}},
      {setting, false, false, false, {}},
      {dir.str(), false, false, false, {}},  // a folder is no program
  };
  for (const Case& c : cases) {
    // The cases share one folder, so leftovers of the previous case must go first. Removing a file
    // that is not there is no error.
    std::filesystem::remove(setting);
    std::filesystem::remove(own);
    if (c.settingExists) Touch(setting);
    if (c.ownExists) Touch(own);
    ApplicationConfig config;
    config.PathToPhoner = c.path;
    RecordingLauncher launcher;
    ScopedLauncher scoped(&launcher);
    PhonerStarter starter(config, dir.str() + "/prog");
    EXPECT_EQ(starter.Start(), c.started) << c.path << c.settingExists << c.ownExists;
    EXPECT_EQ(launcher.Calls(), c.calls);
  }
}

TEST(PhonerStarter, AStartThatFailsIsNoSuccess) {
  TempDir dir;
  const std::string setting = dir.str() + "/phoner";
  Touch(setting);
  ApplicationConfig config;
  config.PathToPhoner = setting;
  RecordingLauncher launcher;
  // The file exists, so the lookup succeeds and the false result must come from the launch itself.
  launcher.result = false;
  ScopedLauncher scoped(&launcher);
  EXPECT_FALSE(PhonerStarter(config, dir.str()).Start());
}

}  // namespace
