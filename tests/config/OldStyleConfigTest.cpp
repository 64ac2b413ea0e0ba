#include "config/OldStyleConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DataFolders.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class OldStyleConfigTest : public ::testing::Test {
 protected:
  OldStyleConfigTest() { CreateDataFolders(); }
  fs::path File() const { return data_.path() / "Config" / "config.klb"; }
  void Write(const std::string& bytes) const { WriteFileBytes(File(), bytes); }

  ScopedDataDir data_;
  OldStyleConfig config_{"config.klb"};
};

TEST_F(OldStyleConfigTest, GetValueFindsTheKeyExactly) {
  Write("proxy_address=host:8080\r\n"
        " proxy_name=blank davor\r\n"
        "Proxy_Name=gross\r\n"
        "proxy_name=  admin  \r\n"
        "a=b=c\r\n"
        "tabs=\t wert \t\r\n"
        "ohne gleichheitszeichen\r\n"
        "leer=\r\n"
        "doppelt=erster\r\n"
        "doppelt=zweiter\r\n");
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"proxy_address", "host:8080"},
      {"proxy_name", "admin"},   // the line with a blank before the key does not match
      {"Proxy_Name", "gross"},   // case counts
      {" proxy_name", "blank davor"},
      {"a", "b=c"},              // a value may hold "="
      {"tabs", "wert"},
      {"leer", ""},
      {"doppelt", "erster"},
      {"fehlt", ""},
      {"ohne gleichheitszeichen", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(config_.GetValue(c.key), c.value) << c.key;
}

TEST_F(OldStyleConfigTest, LinesEndingInLfAloneReadToo) {
  Write("proxy_address=host:8080\nproxy_name=admin");
  EXPECT_EQ(config_.GetValue("proxy_address"), "host:8080");
  EXPECT_EQ(config_.GetValue("proxy_name"), "admin");
}

TEST_F(OldStyleConfigTest, GetValueOnAMissingFileLeavesAnEmptyFile) {
  ASSERT_FALSE(fs::exists(File()));
  EXPECT_EQ(config_.GetValue("proxy_address"), "");
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(fs::file_size(File()), 0u);
}

TEST_F(OldStyleConfigTest, SetValueRewritesEveryLineOfTheKeyInPlace) {
  Write("a=1\r\nohne\r\nb=2\r\na=3\r\n");
  config_.SetValue("a", "neu");
  EXPECT_EQ(ReadFileBytes(File()), "a=neu\r\nohne\r\nb=2\r\na=neu\r\n");
  config_.SetValue("c", 42);
  EXPECT_EQ(ReadFileBytes(File()), "a=neu\r\nohne\r\nb=2\r\na=neu\r\nc=42\r\n");
  EXPECT_EQ(config_.GetValue("c"), "42");
}

TEST_F(OldStyleConfigTest, SetValueOnAMissingFileWritesOneLine) {
  config_.SetValue("proxy_name", "Jörg");
  EXPECT_EQ(ReadFileBytes(File()), "proxy_name=J\xF6rg\r\n");
}

TEST_F(OldStyleConfigTest, AFailingWriteLeavesTheOldFile) {
  Write("a=1\r\n");
  {
    ScopedAtomicFileFault fault({AtomicFileFault::Step::Write, 2});
    config_.SetValue("a", "2");
  }
  EXPECT_EQ(ReadFileBytes(File()), "a=1\r\n");
}

TEST(OldStyleConfig, MakeEmptyStringIsEmpty) { EXPECT_TRUE(MakeEmptyString().empty()); }

}  // namespace
