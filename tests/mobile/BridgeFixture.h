#pragma once
// The bridge client's tests: a FakeBridge reached through routed host names,
// the settings the client reads (customer id and key, routing, the bridge
// account, an empty session), the logs switched on in a private data folder,
// and a sleeper that records every wait instead of waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/LogMask.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/WebSupport.h"
#include "mobile/MobileService.h"
#include "platform/HttpRedirect.h"
#include "support/FakeBridge.h"
#include "support/TempDir.h"
#include "support/TestSleepers.h"

// Records each wait and returns at once.
class RecordingSleeper : public Sleeper {
 public:
  bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>*) override {
    std::lock_guard<std::mutex> lock(mu_);
    waits_.push_back(d.count());
    return true;
  }
  std::vector<long long> Waits() {
    std::lock_guard<std::mutex> lock(mu_);
    return waits_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mu_);
    waits_.clear();
  }

 private:
  std::mutex mu_;
  std::vector<long long> waits_;
};

inline constexpr const char* kTestClientId = "K-4711";
inline constexpr const char* kTestClientKey = "schluessel-9f3ab2";
inline constexpr const char* kTestBridgeUser = "bridgeuser";
inline constexpr const char* kTestBridgePassword = "Br1dgePasswort";

// Puts the settings the client reads into theConfig and the account store.
inline void SetBridgeSettings() {
  theConfig.WriteShared([](ApplicationConfig& c) {
    c.ClientID = kTestClientId;
    c.ClientKey = kTestClientKey;
    c.session = ServiceSession();
    c.markets = MarketServerConfig();
    c.markets.mobileBridgeSearchHost = FakeBridge::kSearchHost;
    c.markets.mobileBridgeAdHost = FakeBridge::kAdHost;
    c.proxy = ProxySettings();
  });
  SetWebAccount(WebAccountKind::MobileBridge, {kTestBridgeUser, kTestBridgePassword});
  SetProductName("Kolibra Tamaro");
}

// Takes back what SetBridgeSettings put in.
inline void ClearBridgeSettings() {
  SetWebAccount(WebAccountKind::MobileBridge, {});
  theConfig.WriteShared([](ApplicationConfig& c) {
    c.session = ServiceSession();
    c.markets = MarketServerConfig();
    c.ClientID.clear();
    c.ClientKey.clear();
    c.proxy = ProxySettings();
  });
}

class BridgeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBridgeSettings();
    Logger& log = TheLogger();
    log.SetWriteSoapLog(1);
    log.SetWriteWebErrorLog(1);
    log.SetWriteErrorLog(1);
    BridgeTransportLimits limits;
    limits.totalTimeoutMs = 20000;
    SetBridgeTransportLimits(limits);
  }
  void TearDown() override {
    Logger& log = TheLogger();
    log.SetWriteSoapLog(0);
    log.SetWriteWebErrorLog(0);
    log.SetWriteErrorLog(0);
    ClearBridgeSettings();
    SetBridgeTransportLimits(BridgeTransportLimits());
  }

  std::string LogFile(const std::string& name) const {
    return ReadFileBytes(std::filesystem::path(GetLogsFolder()) / name);
  }
  std::string SoapLog() const { return LogFile(TheLogger().SoapLogName()); }
  std::string WebErrorLog() const { return LogFile(kWebErrorLogFile); }
  // Every file of the Logs folder, one after the other.
  std::string AllLogs() const {
    std::string all;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(GetLogsFolder(), ec))
      if (e.is_regular_file()) all += ReadFileBytes(e.path());
    return all;
  }

  ScopedDataDir data_;
  FakeBridge bridge_{kTestClientId};
  ScopedHttpRedirects routes_{bridge_.RedirectTable()};
  RecordingSleeper sleeper_;
  ScopedSleeper sleeperInstalled_{&sleeper_};
};

// A parameter record shared as the agent holds it.
inline std::shared_ptr<const ServiceParameter> Shared(ServiceParameter p) {
  return std::make_shared<const ServiceParameter>(std::move(p));
}
