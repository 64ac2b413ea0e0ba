#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

int FilesIn(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOne) {
  TempDir dir;
  fs::path path = dir.path() / "TamaroConfig.xml";
  std::string error;
  const std::string first("erste Fassung \xFC\r\n\0mit Null", 24);
  ASSERT_TRUE(AtomicWriteFile(path.string(), first, &error)) << error;
  EXPECT_EQ(ReadFileBytes(path), first);
  ASSERT_TRUE(AtomicWriteFile(path.string(), "zweite", &error)) << error;
  EXPECT_EQ(ReadFileBytes(path), "zweite");
  ASSERT_TRUE(AtomicWriteFile(path.string(), "", &error)) << error;
  EXPECT_EQ(ReadFileBytes(path), "");
  EXPECT_EQ(FilesIn(dir.path()), 1);  // no temporary file is left behind
}

TEST(AtomicFile, ModeIsSetOrKept) {
  TempDir dir;
  fs::path secret = dir.path() / "geheim.xml";
  ASSERT_TRUE(AtomicWriteFile(secret.string(), "x", nullptr, 0600));
  EXPECT_EQ(ModeOf(secret), 0600u);
  // Without a mode the file keeps the permissions it had.
  ASSERT_EQ(::chmod(secret.c_str(), 0640), 0);
  ASSERT_TRUE(AtomicWriteFile(secret.string(), "y"));
  EXPECT_EQ(ModeOf(secret), 0640u);
  // A mode given replaces them.
  ASSERT_TRUE(AtomicWriteFile(secret.string(), "z", nullptr, 0600));
  EXPECT_EQ(ModeOf(secret), 0600u);
}

TEST(AtomicFile, InjectedFailureLeavesTheOldFileIntact) {
  const AtomicFileFault faults[] = {
      {AtomicFileFault::Step::Write, 0},
      {AtomicFileFault::Step::Write, 7},
      {AtomicFileFault::Step::Write, 100000},  // fails after writing everything
      {AtomicFileFault::Step::Sync, 0},
      {AtomicFileFault::Step::Rename, 0},
  };
  for (const AtomicFileFault& f : faults) {
    TempDir dir;
    fs::path path = dir.path() / "plz.xml";
    const std::string old = "<?xml alt?>\r\n<Teileliste/>\r\n";
    WriteFileBytes(path, old);
    std::string error;
    {
      ScopedAtomicFileFault fault(f);
      EXPECT_FALSE(AtomicWriteFile(path.string(), "ganz neuer und viel laengerer Inhalt", &error));
    }
    EXPECT_NE(error.find("plz.xml"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FilesIn(dir.path()), 1);
    // Without the fault the next write goes through.
    EXPECT_TRUE(AtomicWriteFile(path.string(), "neu", &error)) << error;
    EXPECT_EQ(ReadFileBytes(path), "neu");
  }
}

TEST(AtomicFile, InjectedFailureCreatesNoFile) {
  TempDir dir;
  fs::path path = dir.path() / "neu.xml";
  ScopedAtomicFileFault fault({AtomicFileFault::Step::Rename, 0});
  EXPECT_FALSE(AtomicWriteFile(path.string(), "x"));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(FilesIn(dir.path()), 0);
}

TEST(AtomicFile, ImpossibleTargetsFailWithAReason) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(AtomicWriteFile((dir.path() / "fehlt" / "a.xml").string(), "x", &error));
  EXPECT_NE(error, "");
  error.clear();
  EXPECT_FALSE(AtomicWriteFile(dir.str(), "x", &error));  // a folder
  EXPECT_NE(error, "");
  EXPECT_TRUE(fs::is_directory(dir.path()));
  error.clear();
  EXPECT_FALSE(AtomicWriteFile("", "x", &error));
  EXPECT_NE(error, "");
}

TEST(AtomicFile, RelativePathIsWrittenInTheCurrentFolder) {
  TempDir dir;
  fs::path old = fs::current_path();
  fs::current_path(dir.path());
  EXPECT_TRUE(AtomicWriteFile("relativ.txt", "r"));
  fs::current_path(old);
  EXPECT_EQ(ReadFileBytes(dir.path() / "relativ.txt"), "r");
}

}  // namespace

// What a kill in the middle of a save leaves behind is removed at the next
// start; files that only look similar stay.
TEST(AtomicFile, LeftoverTemporaryFilesAreRemoved) {
  TempDir dir;
  const std::string stays[] = {"TamaroConfig.xml", ".TamaroConfig.xml.tmp-", ".x.tmp-ABCDEFGH", ".x.tmp-abc",
                               "x.tmp-abcd1234", ".x.tmp-abcd12345"};
  const std::string goes[] = {".TamaroConfig.xml.tmp-a1b2c3d4", ".Backup 2026.12.15 TamaroConfig.xml.tmp-zz99zz99"};
  for (const std::string& name : stays) WriteFileBytes(dir.path() / name, "x");
  for (const std::string& name : goes) WriteFileBytes(dir.path() / name, "x");
  std::filesystem::create_directory(dir.path() / ".folder.tmp-abcd1234");  // not a file
  EXPECT_EQ(RemoveLeftoverTempFiles(dir.path()), 2);
  for (const std::string& name : stays) EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  for (const std::string& name : goes) EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".folder.tmp-abcd1234"));
  EXPECT_EQ(RemoveLeftoverTempFiles(dir.path() / "fehlt"), 0);

  // A save cut off after its temporary file was written leaves exactly such a file.
  const std::string target = (dir.path() / "plz.xml").string();
  {
    ScopedAtomicFileFault fault({AtomicFileFault::Step::Rename, 0});
    EXPECT_FALSE(AtomicWriteFile(target, "neu"));
  }
  WriteFileBytes(dir.path() / ".plz.xml.tmp-k1lled00", "halb");
  EXPECT_EQ(RemoveLeftoverTempFiles(dir.path()), 1);
}
