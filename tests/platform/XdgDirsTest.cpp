/*
 * Checks how the user's base folders and desktop folder are found from environment variables and
 * the user-dirs.dirs file. Absolute values win and lose their trailing slash; otherwise defaults
 * under HOME are used.
 */
#include "platform/XdgDirs.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(XdgDirs, BaseFoldersFollowTheEnvironment) {
  ScopedEnv home("HOME", "/home/dealer/");
  {
    ScopedEnv data("XDG_DATA_HOME", "/xdg/data/");
    ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
    EXPECT_EQ(UserHomeFolder(), "/home/dealer");
    EXPECT_EQ(XdgDataHome(), "/xdg/data");
    EXPECT_EQ(XdgConfigHome(), "/xdg/config");
  }
  // Relative values are not valid XDG folders and are ignored.
  ScopedEnv data("XDG_DATA_HOME", "relative/data");
  ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(XdgDataHome(), "/home/dealer/.local/share");
  EXPECT_EQ(XdgConfigHome(), "/home/dealer/.config");
}

TEST(XdgDirs, DesktopFolder) {
  // The second argument stands in for $HOME. A missing entry or a relative path gives an empty
  // result.
  EXPECT_EQ(ParseUserDirsDesktop("# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/d"),
            "/home/d/Schreibtisch");
  EXPECT_EQ(ParseUserDirsDesktop("XDG_DESKTOP_DIR=\"/srv/desk/\"\n", "/home/d"), "/srv/desk");
  EXPECT_EQ(ParseUserDirsDesktop("XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/home/d"), "");
  EXPECT_EQ(ParseUserDirsDesktop("XDG_DESKTOP_DIR=relative\n", "/home/d"), "");

  TempDir dir;
  ScopedEnv home("HOME", dir.str());
  // The config folder is the same temporary folder, so the user-dirs.dirs written below is the one
  // that gets read.
  ScopedEnv config("XDG_CONFIG_HOME", dir.str());
  // No user-dirs.dirs exists yet: the default applies.
  EXPECT_EQ(XdgDesktopFolder(), dir.str() + "/Desktop");
  WriteFileBytes(dir.path() / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
  // The same call now gives another folder, so an earlier result must not be kept.
  EXPECT_EQ(XdgDesktopFolder(), dir.str() + "/Arbeitsfläche");
}
