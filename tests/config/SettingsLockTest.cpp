// Worker threads copy the shared texts while the UI thread and the service
// clients replace them. Under AddressSanitizer an unguarded replacement shows up
// as a use of freed memory; a torn update shows up as a value that was never set.
#include "config/ApplicationConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Two generations of every text; long enough to live on the heap.
std::string Gen(const std::string& name, int g) {
  return name + (g == 0 ? "-erste-fassung-mit-einem-langen-text" : "-zweite-fassung-noch-ein-gutes-stueck-laenger-als-die-erste");
}
bool IsGen(const std::string& value, const std::string& name) {
  return value == Gen(name, 0) || value == Gen(name, 1);
}
// The generation a value belongs to, -1 when it is none of the two.
int GenOf(const std::string& value, const std::string& name) {
  if (value == Gen(name, 0)) return 0;
  if (value == Gen(name, 1)) return 1;
  return -1;
}

struct NamedText {
  const char* name;
  std::string ApplicationConfig::*field;
};

const NamedText kAppTexts[] = {
    {"ClientID", &ApplicationConfig::ClientID},
    {"ClientKey", &ApplicationConfig::ClientKey},
    {"liveFeedHost", &ApplicationConfig::liveFeedHost},
    {"serviceCredential", &ApplicationConfig::serviceCredential},
    {"bcaETag", &ApplicationConfig::bcaETag},
    {"EigeneAdressePLZ", &ApplicationConfig::EigeneAdressePLZ},
};

void WriteGeneration(ApplicationConfig& c, int g) {
  // A settings dialog's OK: single texts, then the mail settings and the proxy as sets.
  for (const NamedText& t : kAppTexts) c.SetText(t.field, Gen(t.name, g));
  c.WriteShared([g](ApplicationConfig& w) {
    w.emailadresse = Gen("emailadresse", g);
    w.mail_ServerHost = Gen("mail_ServerHost", g);
    w.mail_Username = Gen("mail_Username", g);
    w.mail_Password = Gen("mail_Password", g);
  });
  ProxySettings p;
  p.useProxy = g == 1;
  p.proxyserver = Gen("proxyserver", g);
  p.proxyPort = Gen("proxyPort", g);
  p.proxyuser = Gen("proxyuser", g);
  p.proxypass = Gen("proxypass", g);
  c.SetProxy(p);
  // The routing reader replaces the whole routing.
  MarketServerConfig m;
  for (auto f : MarketServerConfig::kFields) m.*f = Gen("routing", g);
  c.SetMarkets(m);
  c.SetText(&MarketServerConfig::mobileApiDelay, Gen("routing", g));
}

}  // namespace

TEST(SettingsLock, ReadersAlwaysCopyAWholeValue) {
  auto config = std::make_unique<ApplicationConfig>();
  ApplicationConfig& c = *config;
  WriteGeneration(c, 0);
  c.SetText(&ServiceSession::adSessionId, Gen("session", 0));
  c.SetText(&ServiceSession::searchClientToken, Gen("session", 0));

  constexpr int kReaders = 4;
  constexpr int kReads = 1500;
  std::atomic<int> readersLeft{kReaders};
  std::atomic<int> bad{0};
  std::latch start(kReaders + 3);
  std::vector<std::thread> threads;

  // The UI thread's settings dialog, flipping between two generations.
  threads.emplace_back([&] {
    start.arrive_and_wait();
    for (int i = 0; readersLeft.load() > 0 || i < 50; ++i) WriteGeneration(c, i % 2);
  });
  // Two service clients renewing their session texts from worker threads.
  for (int w = 0; w < 2; ++w) {
    threads.emplace_back([&, w] {
      start.arrive_and_wait();
      for (int i = 0; readersLeft.load() > 0 || i < 50; ++i) {
        c.SetText(w == 0 ? &ServiceSession::adSessionId : &ServiceSession::searchClientToken,
                  Gen("session", i % 2));
      }
    });
  }
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int i = 0; i < kReads; ++i) {
        for (const NamedText& t : kAppTexts) {
          if (!IsGen(c.GetText(t.field), t.name)) ++bad;
        }
        // The mail settings come as one consistent set.
        bool mailOk = c.ReadShared([](const ApplicationConfig& s) {
          int g = GenOf(s.emailadresse, "emailadresse");
          return g >= 0 && s.mail_ServerHost == Gen("mail_ServerHost", g) &&
                 s.mail_Username == Gen("mail_Username", g) && s.mail_Password == Gen("mail_Password", g);
        });
        if (!mailOk) ++bad;
        // A request's proxy copy is one record, flags included.
        ProxySettings p = c.GetProxy();
        int g = GenOf(p.proxyserver, "proxyserver");
        if (g < 0 || p.useProxy != (g == 1) || p.proxyPort != Gen("proxyPort", g) ||
            p.proxyuser != Gen("proxyuser", g) || p.proxypass != Gen("proxypass", g)) {
          ++bad;
        }
        if (!IsGen(c.GetText(&ProxySettings::proxypass), "proxypass")) ++bad;
        MarketServerConfig m = c.GetMarkets();
        int mg = GenOf(m.mobileBridgeAdHost, "routing");
        if (mg < 0 || m.getSearchDestination != Gen("routing", mg)) ++bad;
        if (!IsGen(c.GetText(&MarketServerConfig::mobileApiDelay), "routing")) ++bad;
        if (!IsGen(c.GetText(&ServiceSession::adSessionId), "session")) ++bad;
        ServiceSession s = c.GetSession();
        if (!IsGen(s.searchClientToken, "session") || !IsGen(s.adSessionId, "session")) ++bad;
        std::string url = c.GetOwnAddressForUrl();
        if (url != "+" + Gen("EigeneAdressePLZ", 0) + "+" && url != "+" + Gen("EigeneAdressePLZ", 1) + "+") ++bad;
      }
      --readersLeft;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
}

TEST(SettingsLock, ReadSharedAndWriteSharedPassResultsThrough) {
  ApplicationConfig c;
  int n = c.WriteShared([](ApplicationConfig& w) {
    w.mail_ServerHost = "smtp.example.invalid";
    w.mail_ServerPort = "587";
    return 2;
  });
  EXPECT_EQ(n, 2);
  std::string joined =
      c.ReadShared([](const ApplicationConfig& s) { return s.mail_ServerHost + ":" + s.mail_ServerPort; });
  EXPECT_EQ(joined, "smtp.example.invalid:587");
}

TEST(SettingsLock, SettersReachTheNamedField) {
  ApplicationConfig c;
  c.SetText(&ApplicationConfig::ClientKey, "schluessel");
  c.SetText(&ProxySettings::proxyuser, "benutzer");
  c.SetText(&MarketServerConfig::mobileSpiderHost, "spider.example.invalid");
  c.SetText(&ServiceSession::searchSessionId, "sid");
  EXPECT_EQ(c.ClientKey, "schluessel");
  EXPECT_EQ(c.proxy.proxyuser, "benutzer");
  EXPECT_EQ(c.markets.mobileSpiderHost, "spider.example.invalid");
  EXPECT_EQ(c.session.searchSessionId, "sid");
  EXPECT_EQ(c.GetText(&ApplicationConfig::ClientKey), "schluessel");
  EXPECT_EQ(c.GetText(&ProxySettings::proxyuser), "benutzer");
  EXPECT_EQ(c.GetText(&MarketServerConfig::mobileSpiderHost), "spider.example.invalid");
  EXPECT_EQ(c.GetText(&ServiceSession::searchSessionId), "sid");
  // Neighbouring fields are untouched.
  EXPECT_EQ(c.ClientID, "");
  EXPECT_EQ(c.proxy.proxyserver, "");
  EXPECT_EQ(c.markets.mobileBridgeAdHost, "");
  EXPECT_EQ(c.session.adSessionId, "");
}
