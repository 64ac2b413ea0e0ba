#include "platform/SafeWrite.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(SafeWrite, ReplacesTheFileAndKeepsItsMode) {
  TempDir dir;
  fs::path file = dir.path() / "f.txt";
  ASSERT_TRUE(WriteFileReplacing(file, "first"));
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileReplacing(file, std::string("a\0b", 3)));
  EXPECT_EQ(ReadFileBytes(file), std::string("a\0b", 3));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(SafeWrite, AMissingFolderFailsAndReadReportsAMissingFile) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileReplacing(dir.path() / "no" / "f.txt", "x", &error));
  EXPECT_FALSE(error.empty());
  std::string bytes = "old";
  bool missing = false;
  EXPECT_FALSE(ReadWholeFile(dir.path() / "none", &bytes, &missing));
  EXPECT_TRUE(missing);
  EXPECT_FALSE(ReadWholeFile(dir.path(), &bytes, &missing));  // a folder is no file
  EXPECT_FALSE(missing);
}
