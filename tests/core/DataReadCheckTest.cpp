// The start's look at the data folder: what is there but closed to this user
// is named with the reason; what is missing is no problem. Seen as another
// user (support/OtherUser.h), since root reads everything.
#include "core/DataReadCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/OtherUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

}  // namespace

TEST(DataReadCheck, WhatIsThereButClosedIsNamedWithTheReason) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set the scene";
  struct Case {
    const char* what;
    std::function<void(const fs::path& root)> scene;  // root: the data folder, made and given to the other user
    std::vector<std::string> expected;                // relative to root ("" is root itself)
  };
  const Case cases[] = {
      {"all readable, some missing", [](const fs::path&) {}, {}},
      {"settings folder and agent file of root, HTML closed",
       [](const fs::path& root) {
         ASSERT_EQ(::lchown((root / "Config").c_str(), 0, 0), 0);
         ASSERT_EQ(::lchown((root / "Config" / "TamaroConfig.xml").c_str(), 0, 0), 0);
         ASSERT_EQ(::lchown((root / "Suchparameter" / "suchparameter.suchparameter").c_str(), 0, 0), 0);
         fs::permissions(root / "HTML", fs::perms::none);
       },
       {"Config: Permission denied", "HTML: Permission denied", "Config/TamaroConfig.xml: Permission denied",
        "Suchparameter/suchparameter.suchparameter: Permission denied"}},
      {"the data folder of root",
       [](const fs::path& root) { ASSERT_EQ(::lchown(root.c_str(), 0, 0), 0); },
       // Behind a closed folder even a missing file cannot be told from one that is there.
       {": Permission denied", "Config/TamaroConfig.xml: Permission denied",
        "Suchparameter/suchparameter.suchparameter: Permission denied",
        "Suchparameter/nicht da.suchparameter: Permission denied"}},
  };
  for (const Case& c : cases) {
    TempDir base;
    fs::permissions(base.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path root = base.path() / "data";
    for (const char* sub : {"Config", "Suchparameter", "Logs", "HTML"}) {
      fs::create_directories(root / sub);
      fs::permissions(root / sub, fs::perms::owner_all);
    }
    fs::permissions(root, fs::perms::owner_all);
    WriteFileBytes(root / "Config" / "TamaroConfig.xml", "<TamaroConfig/>");
    WriteFileBytes(root / "Suchparameter" / "suchparameter.suchparameter", "x");
    fs::permissions(root / "Config" / "TamaroConfig.xml", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(root / "Suchparameter" / "suchparameter.suchparameter",
                    fs::perms::owner_read | fs::perms::owner_write);
    GiveToOtherUser(root.string());
    c.scene(root);
    const std::string r = root.string();
    std::string seen;
    ASSERT_TRUE(RunAsOtherUser(
        [&] {
          return Joined(UnreadableDataPlaces(
              {r, r + "/Config", r + "/Suchparameter", r + "/Logs", r + "/CSV", r + "/HTML"},
              {r + "/Config/TamaroConfig.xml", r + "/Suchparameter/suchparameter.suchparameter",
               r + "/Suchparameter/nicht da.suchparameter"}));
        },
        &seen))
        << c.what;
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) expected.push_back(e[0] == ':' ? r + e : r + "/" + e);
    EXPECT_EQ(seen, Joined(expected)) << c.what;
  }
}

TEST(DataReadCheck, OneMessageNamesEveryPlace) {
  EXPECT_EQ(UnreadableDataText({}), "");
  const std::string text =
      UnreadableDataText({"/d/Config: Permission denied", "/d/a.suchparameter: Permission denied"});
  EXPECT_EQ(text,
            "Folgende Ordner und Dateien sind vorhanden, können aber nicht gelesen werden:\n"
            "\n/d/Config: Permission denied\n/d/a.suchparameter: Permission denied\n\n"
            "Einstellungen und Suchparameter, die nicht gelesen werden konnten, werden nicht überschrieben; "
            "bis dahin gelten die Standardeinstellungen.");
}

// The places the start's message named are not told again by the loads:
// the path itself, or one inside a named folder; others are.
TEST(DataReadCheck, ThePlacesTheStartNamedAreToldOnce) {
  RememberToldPlaces({"/d/Config: Permission denied", "/d/Suchparameter/a.suchparameter: Permission denied"});
  const struct {
    const char* path;
    bool told;
  } cases[] = {
      {"/d/Config", true},
      {"/d/Config/TamaroConfig.xml", true},
      {"/d/Suchparameter/a.suchparameter", true},
      {"/d/Suchparameter/b.suchparameter", false},
      {"/d/Config2/x.xml", false},
      {"/d", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ToldUnreadable(c.path), c.told) << c.path;
  RememberToldPlaces({});
  EXPECT_FALSE(ToldUnreadable("/d/Config"));
}
