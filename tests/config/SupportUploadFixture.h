#pragma once
// Shared set-up of the support upload tests: a data folder of its own, a
// fixed clock, the test FTP server as the support server, recorded messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/SupportUpload.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "support/ClosedPort.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestFtpServer.h"

namespace support_upload_test {

namespace fs = std::filesystem;

// Used for the server account and for theConfig, so the login matches. FilesWithPassword()
// searches for the same text, so it has to be one that no file contains by chance.
inline constexpr const char* kPassword = "Ftp-Geheim-93";
inline constexpr const char* kClientId = "K-4711";
// 5 March 2024 14:07:09, a Tuesday.
inline constexpr const char* kTime = "Dienstag März 05 2024 14-07-09";

// A port on 127.0.0.1 on which nothing listens.
inline int ClosedPort() { return ClosedLoopbackPort(); }

using Message = std::pair<std::string, std::string>;  // text, title

class SupportUploadFixture : public ::testing::Test {
 protected:
  // clock_ is declared before scopedClock_ and therefore already exists when its address is taken
  // here; swapping the two members would break that.
  SupportUploadFixture() : scopedClock_(&clock_) {
    clock_.SetLocal(2024, 3, 5, 14, 7, 9);
    server_.SetAccount("tamaro", kPassword);
    // The destructor reads these by index, 0 to 3, so both places must keep the same order.
    saved_ = {theConfig.SupportFtpHost, theConfig.SupportFtpUser, theConfig.SupportFtpPassword, theConfig.ClientID};
    savedPort_ = theConfig.SupportFtpPort;
    theConfig.WriteShared([](ApplicationConfig& c) {
      c.SupportFtpHost = "127.0.0.1";
      c.SupportFtpUser = "tamaro";
      c.SupportFtpPassword = kPassword;
      c.ClientID = kClientId;
    });
    theConfig.SupportFtpPort = server_.Port();
    CreateDataFolders();
  }
  ~SupportUploadFixture() override {
    theConfig.WriteShared([&](ApplicationConfig& c) {
      c.SupportFtpHost = saved_[0];
      c.SupportFtpUser = saved_[1];
      c.SupportFtpPassword = saved_[2];
      c.ClientID = saved_[3];
    });
    theConfig.SupportFtpPort = savedPort_;
  }

  // The callback holds a bare this pointer, so whatever keeps it must end before the fixture does.
  // The lock is needed because an upload worker may report from its own thread.
  SupportMessageSink Sink() {
    return [this](const std::string& text, const std::string& title) {
      std::lock_guard<std::mutex> lock(mu_);
      messages_.emplace_back(text, title);
    };
  }
  std::vector<Message> Messages() {
    std::lock_guard<std::mutex> lock(mu_);
    return messages_;
  }

  fs::path Logs() const { return fs::path(GetLogsFolder()); }
  fs::path ErrorLog() const { return Logs() / kErrorLogFile; }
  fs::path WebErrorLog() const { return Logs() / kWebErrorLogFile; }
  fs::path SettingsFile() const { return fs::path(GetConfigFolder()) / "TamaroConfig.xml"; }
  std::string RunLog() const { return ReadFileBytes(Logs() / TheLogger().RunLogName()); }
  static std::string Remote(const std::string& name) { return "/private/" + name; }
  // A remote name of the program (Windows-1252) as the FTP server receives it.
  static std::string OnServer(const std::string& name) { return cp1252::Cp1252ToUtf8(name); }

  int StoreCount() const {
    int n = 0;
    // Counts only entries with a space on both sides of the verb; text that merely contains the
    // letters is not a store.
    for (const auto& c : server_.Commands())
      if (c.find(" STOR ") != std::string::npos) ++n;
    return n;
  }

  // Every file under the data folder whose bytes hold the password.
  std::vector<std::string> FilesWithPassword() const {
    // Compares raw bytes, so a password written in an encoded form would not be found.
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir_.path()))
      if (entry.is_regular_file() && ReadFileBytes(entry.path()).find(kPassword) != std::string::npos)
        found.push_back(entry.path().string());
    return found;
  }

  // Both spellings are held without a value, so that proxy settings of the machine running the
  // tests cannot redirect the transfer.
  ScopedEnv ftpProxy_{"ftp_proxy", std::nullopt};
  ScopedEnv ftpProxyUpper_{"FTP_PROXY", std::nullopt};
  ScopedEnv allProxy_{"all_proxy", std::nullopt};
  ScopedEnv allProxyUpper_{"ALL_PROXY", std::nullopt};
  ScopedDataDir dataDir_;
  FakeClock clock_;
  ScopedClock scopedClock_;
  TestFtpServer server_;
  std::vector<std::string> saved_;
  int savedPort_ = 21;
  std::mutex mu_;
  std::vector<Message> messages_;
};

}  // namespace support_upload_test
