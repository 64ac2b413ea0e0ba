#include "platform/DesktopFiles.h"

#include <filesystem>

#include "platform/Launcher.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(DesktopFiles, ExecArgumentQuoting) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"/opt/tamaro/tamaro", "\"/opt/tamaro/tamaro\""},
      {"/opt/Kolibra Tamaro/tamaro", "\"/opt/Kolibra Tamaro/tamaro\""},
      {"/a\"b", "\"/a\\\"b\""},
      {"/a$HOME`x`\\y", "\"/a\\$HOME\\`x\\`\\\\y\""},
      {"/100%/x", "\"/100%%/x\""},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopExecArgument(c.in), c.out) << c.in;
}

TEST(DesktopFiles, DesktopEntryText) {
  EXPECT_EQ(DesktopEntryText("Kolibra Tamaro", "/opt/k t/tamaro", "application/x-kolibra-tamaro-suchparameter"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Kolibra Tamaro\n"
            "Exec=\"/opt/k t/tamaro\" %f\n"
            "MimeType=application/x-kolibra-tamaro-suchparameter;\n"
            "NoDisplay=true\n"
            "Terminal=false\n");
  EXPECT_NE(DesktopEntryText("K", "/p", "m/t", "kolibra-tamaro").find("MimeType=m/t;\nIcon=kolibra-tamaro\n"),
            std::string::npos);
  // A backslash of the path is escaped for the Exec quoting and once more for the file.
  EXPECT_NE(DesktopEntryText("X\nY", "/a\\b", "m/t").find("Name=X\\nY\nExec=\"/a\\\\\\\\b\" %f\n"), std::string::npos);
}

TEST(DesktopFiles, MimePackageXml) {
  EXPECT_EQ(MimePackageXml("application/x-kolibra-tamaro-fahrzeuge", "*.fahrzeuge", "Kolibra Tamaro Fahrzeuge & <Co>",
                           ""),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-kolibra-tamaro-fahrzeuge\">\n"
            "    <comment>Kolibra Tamaro Fahrzeuge &amp; &lt;Co&gt;</comment>\n"
            "    <glob pattern=\"*.fahrzeuge\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  EXPECT_NE(MimePackageXml("a/b", "*.x", "c", "a-b").find("    <icon name=\"a-b\"/>\n"), std::string::npos);
}

TEST(DesktopFiles, InstallWritesUnderTheUserDataFolderOnlyWhenChanged) {
  TempDir home;
  ScopedEnv xdg("XDG_DATA_HOME", home.str());
  bool changed = false;
  std::string error;
  ASSERT_TRUE(InstallUserDataFile("mime/packages", "x.xml", "one", &changed, &error)) << error;
  EXPECT_TRUE(changed);
  EXPECT_EQ(ReadFileBytes(home.path() / "mime/packages/x.xml"), "one");
  ASSERT_TRUE(InstallUserDataFile("mime/packages", "x.xml", "one", &changed, &error));
  EXPECT_FALSE(changed);
  ASSERT_TRUE(InstallUserDataFile("mime/packages", "x.xml", "two", &changed, &error));
  EXPECT_TRUE(changed);
  EXPECT_EQ(ReadFileBytes(home.path() / "mime/packages/x.xml"), "two");
}

// The desktop's files are readable for all: new ones, rewritten ones, and
// unchanged ones an earlier version left at 0600.
TEST(DesktopFiles, InstalledFilesAreReadableForAll) {
  namespace fs = std::filesystem;
  TempDir home;
  ScopedEnv xdg("XDG_DATA_HOME", home.str());
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read;
  const fs::path entry = home.path() / "applications/k.desktop";
  bool changed = false;
  std::string error;
  ASSERT_TRUE(InstallUserDataFile("applications", "k.desktop", "one", &changed, &error)) << error;
  EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all, readable);
  fs::permissions(entry, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  ASSERT_TRUE(InstallUserDataFile("applications", "k.desktop", "one", &changed, &error)) << error;
  EXPECT_FALSE(changed);
  EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all, readable);
  fs::permissions(entry, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  ASSERT_TRUE(InstallUserDataFile("applications", "k.desktop", "two", &changed, &error)) << error;
  EXPECT_TRUE(changed);
  EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all, readable);
}

TEST(DesktopFiles, InstallFailureIsReportedNotThrown) {
  TempDir home;
  WriteFileBytes(home.path() / "applications", "a file where the folder should be");
  ScopedEnv xdg("XDG_DATA_HOME", home.str());
  bool changed = true;
  std::string error;
  EXPECT_FALSE(InstallUserDataFile("applications", "k.desktop", "x", &changed, &error));
  EXPECT_FALSE(changed);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(InstallUserDataCopy((home.path() / "missing.png").string(), "icons", "i.png", &changed, &error));
}

TEST(DesktopFiles, DatabaseToolRunsOnlyWhenInstalled) {
  TempDir home;
  ScopedEnv xdg("XDG_DATA_HOME", home.str());
  RecordingLauncher rec;
  ScopedLauncher scope(&rec);
  EXPECT_FALSE(RefreshUserDatabase("update-mime-database", "mime"));
  EXPECT_TRUE(rec.Calls().empty());
  rec.available = {"update-mime-database"};
  EXPECT_TRUE(RefreshUserDatabase("update-mime-database", "mime"));
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0], (std::vector<std::string>{"update-mime-database", home.str() + "/mime"}));
}
