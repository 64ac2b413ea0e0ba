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

// Files of every size read whole, also across the first buffer's size; a
// file of exactly the cap is read, one byte more is not.
TEST(SafeWrite, FilesOfEverySizeReadWholeUpToTheCap) {
  TempDir dir;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                           std::size_t{4097}, std::size_t{65537}, std::size_t{300001}}) {
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    const fs::path file = dir.path() / ("f" + std::to_string(size));
    WriteFileBytes(file, text);
    std::string bytes = "old";
    EXPECT_TRUE(ReadWholeFile(file, &bytes)) << size;
    EXPECT_EQ(bytes, text) << size;
    EXPECT_TRUE(ReadWholeFile(file, &bytes, nullptr, nullptr, size)) << size;
    EXPECT_EQ(bytes.size(), size);
    if (size > 0) {
      EXPECT_FALSE(ReadWholeFile(file, &bytes, nullptr, nullptr, size - 1)) << size;
      EXPECT_EQ(bytes, "") << size;
    }
  }
}

// Whatever stands at the path of a file the program reads: only a regular
// file (a link to one counts) of at most the cap is read; nothing blocks.
TEST(SafeWrite, OnlyRegularFilesUpToTheCapAreRead) {
  TempDir dir;
  WriteFileBytes(dir.path() / "plain", "12345");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink("/dev/zero", dir.path() / "zero");
  fs::create_symlink(dir.path() / "plain", dir.path() / "link");
  fs::create_symlink(dir.path() / "none", dir.path() / "dangling");
  using Opened = FileInPieces::Opened;
  struct Case {
    const char* name;
    std::size_t cap;
    bool read;
    const char* errorPart;
    Opened opened;  // the same file read in pieces; kTooLarge: refused for its size alone
  };
  const Case cases[] = {
      {"plain", kReadFileCap, true, "", Opened::kOpen},
      {"link", kReadFileCap, true, "", Opened::kOpen},
      {"plain", 5, true, "", Opened::kOpen},
      {"plain", 4, false, "größer", Opened::kTooLarge},
      {"fifo", kReadFileCap, false, "keine gewöhnliche Datei", Opened::kFailed},
      {"folder", kReadFileCap, false, "keine gewöhnliche Datei", Opened::kFailed},
      {"zero", kReadFileCap, false, "keine gewöhnliche Datei", Opened::kFailed},
      {"dangling", kReadFileCap, false, "nicht gefunden", Opened::kMissing},
  };
  for (const Case& c : cases) {
    std::string bytes = "old", error;
    bool missing = false, tooLarge = false;
    EXPECT_EQ(ReadWholeFile(dir.path() / c.name, &bytes, &missing, &error, c.cap, &tooLarge), c.read) << c.name;
    EXPECT_EQ(missing, c.opened == Opened::kMissing) << c.name;
    EXPECT_EQ(tooLarge, c.opened == Opened::kTooLarge) << c.name;
    if (c.read) {
      EXPECT_EQ(bytes, "12345") << c.name;
    } else {
      EXPECT_EQ(bytes, "") << c.name;
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
    FileInPieces pieces;
    std::string why;
    EXPECT_EQ(pieces.Open(dir.path() / c.name, c.cap, &why), c.opened) << c.name;
    EXPECT_NE(why.find(c.errorPart), std::string::npos) << c.name << ": " << why;
  }
}

// Read in pieces, a file gives the same bytes as read whole, whatever the
// piece size; one that grows past the cap while it is read is refused as
// too large.
TEST(SafeWrite, AFileReadInPiecesGivesItsBytesWithinTheCap) {
  TempDir dir;
  std::string text(300001, 'x');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  const fs::path file = dir.path() / "f";
  WriteFileBytes(file, text);
  for (std::size_t piece : {std::size_t{1}, std::size_t{4096}, std::size_t{65536}, std::size_t{300001},
                            std::size_t{1} << 20}) {
    FileInPieces pieces;
    ASSERT_EQ(pieces.Open(file, text.size()), FileInPieces::Opened::kOpen);
    std::string read;
    bool end = false;
    int calls = 0;
    while (!end && calls < 400000) {
      ASSERT_TRUE(pieces.Next(read, piece, &end)) << piece;
      ++calls;
    }
    EXPECT_TRUE(read == text) << piece;
  }
  FileInPieces growing;
  ASSERT_EQ(growing.Open(file, text.size() + 10), FileInPieces::Opened::kOpen);
  std::string read, error;
  bool end = false, tooLarge = false;
  ASSERT_TRUE(growing.Next(read, 1000, &end, &error, &tooLarge));
  WriteFileBytes(file, text + std::string(100, 'y'));  // written in place: the same file grows
  while (!end && growing.Next(read, 1 << 16, &end, &error, &tooLarge)) {
  }
  EXPECT_TRUE(tooLarge);
  EXPECT_NE(error.find("größer"), std::string::npos) << error;
}
