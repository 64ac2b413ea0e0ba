#pragma once
// A temporary data folder with its Config folder for the tests of the layout
// and filter files, the messages those files show to the dealer, and a plain
// list control.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/ColumnListView.h"
#include "config/LayoutFileIo.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    SetLayoutMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
  void TearDown() override { SetLayoutMessageHandler(nullptr); }

  std::filesystem::path ConfigPath(const std::string& name) const { return ToFsPath(GetConfigFolder()) / name; }
  std::string ConfigFile(const std::string& name) const { return GetConfigFolder() + "/" + name; }
  void WriteConfig(const std::string& name, const std::string& bytes) const { WriteFileBytes(ConfigPath(name), bytes); }
  std::string ReadConfig(const std::string& name) const { return ReadFileBytes(ConfigPath(name)); }
  std::string RunLog() const { return ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()); }
  // Files in the Config folder whose name begins with `prefix`.
  std::vector<std::string> ConfigFilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(ToFsPath(GetConfigFolder()))) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

  ScopedDataDir data;
  std::vector<std::string> messages;
};

// Every line of the text ending in CR CR LF instead of CR LF.
inline std::string WithCrCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\r\r\n";
    else if (c != '\r') out += c;
  }
  return out;
}

class FakeColumnList : public ColumnListView {
 public:
  struct Column {
    std::string header;
    int width;
  };
  explicit FakeColumnList(std::vector<Column> columns) : columns_(std::move(columns)) {}
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  std::string ColumnHeaderText(int c) const override { return Valid(c) ? columns_[c].header : std::string(); }
  int ColumnWidth(int c) const override { return Valid(c) ? columns_[c].width : 0; }
  void SetColumnWidth(int c, int width) override {
    if (Valid(c)) columns_[c].width = width;
  }

 private:
  bool Valid(int c) const { return c >= 0 && c < ColumnCount(); }
  std::vector<Column> columns_;
};
