#pragma once
// Common ground of the web request tests: a fresh data folder (so the log
// files of each test can be read), the web error and SOAP logs switched on,
// the product names set as start-up sets them, and no proxy or redirect table
// from the environment.
#include "core/Logger.h"
#include "core/Product.h"
#include "core/WebSupport.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

class WebTest : public ::testing::Test {
 protected:
  WebTest() : oldProduct_(GetProductName()), oldClient_(GetClientName()) {
    SetProductName("Kolibra Tamaro");
    SetClientName("Kolibra Tamaro Client");
    TheLogger().SetWriteWebErrorLog(1);
    TheLogger().SetWriteSoapLog(1);
  }
  ~WebTest() override {
    TheLogger().SetWriteWebErrorLog(0);
    TheLogger().SetWriteSoapLog(0);
    SetWebProxySource({});
    for (WebAccountKind k : {WebAccountKind::MakerServer, WebAccountKind::AuctionServer, WebAccountKind::LookupServer})
      SetWebAccount(k, DefaultWebAccount(k));
    SetProductName(oldProduct_);
    SetClientName(oldClient_);
  }

  std::filesystem::path Logs() const { return data_.path() / "Logs"; }
  std::string WebLog() const { return ReadFileBytes(Logs() / kWebErrorLogFile); }
  std::string SoapLog() const { return ReadFileBytes(Logs() / TheLogger().SoapLogName()); }
  // Every byte of every file in the logs folder.
  std::string AllLogs() const {
    std::string all;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Logs(), ec))
      if (e.is_regular_file()) all += ReadFileBytes(e.path());
    return all;
  }
  // One web error log entry as the logger writes it (without its time).
  static std::string Entry(const std::string& what, const std::string& where, const std::string& detail) {
    return " -> " + what + "\r\n" + where + "\r\n" + detail + "\r\n\r\n";
  }

  ScopedDataDir data_;
  ScopedEnv e1_{"http_proxy", std::nullopt}, e2_{"HTTP_PROXY", std::nullopt}, e3_{"https_proxy", std::nullopt},
      e4_{"HTTPS_PROXY", std::nullopt}, e5_{"all_proxy", std::nullopt}, e6_{"ALL_PROXY", std::nullopt},
      e7_{"no_proxy", std::nullopt}, e8_{"NO_PROXY", std::nullopt}, e9_{"TAMARO_REDIRECT", std::nullopt};

 private:
  std::string oldProduct_, oldClient_;
};

using Steady = std::chrono::steady_clock;

inline long MsSince(Steady::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
}
