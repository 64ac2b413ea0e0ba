// Whether a path may be there: only a path known to be missing counts as
// missing; one behind a folder this user may not search counts as there.
// Seen as another user (support/OtherUser.h), since root reads everything.
#include "platform/SafeWrite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/OtherUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(ProbePath, OnlyAPathKnownToBeMissingIsMissing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set the scene";
  TempDir base;
  fs::permissions(base.path(), fs::perms::owner_all | fs::perms::others_exec);
  const fs::path own = base.path() / "eigen";
  const fs::path closed = base.path() / "fremd";
  fs::create_directories(own);
  fs::create_directories(closed);
  WriteFileBytes(own / "da.xml", "x");
  WriteFileBytes(closed / "da.xml", "x");
  GiveToOtherUser(own.string());
  fs::permissions(closed, fs::perms::owner_all);  // root's, closed to the other user
  struct Case {
    fs::path path;
    char expected;
  } cases[] = {
      {own / "da.xml", '1'},
      {own / "nicht da.xml", '0'},
      {closed / "da.xml", '1'},
      {closed / "nicht da.xml", '1'},  // cannot be told from one that is there
      {base.path() / "nicht da" / "x.xml", '0'},
  };
  std::string seen;
  ASSERT_TRUE(RunAsOtherUser(
      [&] {
        std::string answers;
        for (const Case& c : cases) answers += MayExist(c.path) ? '1' : '0';
        return answers;
      },
      &seen));
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(seen[i], cases[i].expected) << cases[i].path;
}
