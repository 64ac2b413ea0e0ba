#include "platform/Launcher.h"

#include <gtest/gtest.h>

TEST(SystemLauncher, ArgumentsReachTheProgramLiterallyNeverThroughAShell) {
  SystemLauncher launcher;
  // test(1) compares its arguments; a shell would have split or expanded them.
  const std::string tricky = "a;b $(echo x) `id` \"q\" *";
  EXPECT_TRUE(launcher.Run({"test", tricky, "=", tricky}, true));
  EXPECT_FALSE(launcher.Run({"test", tricky, "=", "a"}, true));
  EXPECT_FALSE(launcher.Run({"no-such-program-for-tamaro"}, true));
  EXPECT_FALSE(launcher.Run({}, true));
  EXPECT_TRUE(launcher.Run({"true"}, false));
}

TEST(SystemLauncher, AvailabilityLooksOnThePath) {
  SystemLauncher launcher;
  EXPECT_TRUE(launcher.IsAvailable("sh"));
  EXPECT_TRUE(launcher.IsAvailable("/bin/sh"));
  EXPECT_FALSE(launcher.IsAvailable("no-such-program-for-tamaro"));
  EXPECT_FALSE(launcher.IsAvailable(""));
}

TEST(RecordingLauncher, NotesCallsWhileInstalled) {
  RecordingLauncher rec;
  rec.available = {"xdg-open"};
  {
    ScopedLauncher scope(&rec);
    EXPECT_TRUE(TheLauncher().IsAvailable("xdg-open"));
    EXPECT_FALSE(TheLauncher().IsAvailable("sh"));
    TheLauncher().Run({"xdg-open", "/data"}, false);
  }
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0], (std::vector<std::string>{"xdg-open", "/data"}));
  EXPECT_NE(&TheLauncher(), static_cast<Launcher*>(&rec));
}
