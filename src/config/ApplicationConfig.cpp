/*
 * Defines the program's one settings object, its starting values and the locked access to texts
 * shared between threads. Getters copy under the shared side of textLock_, and setters swap under
 * the exclusive side. The two handovers to the web requests differ: the proxy is fetched through a
 * registered callback, while the server accounts are pushed, so changed account fields need
 * another PushWebAccounts().
 */
#include "config/ApplicationConfig.h"

#include <mutex>

#include "core/WebSupport.h"
#include "platform/Clock.h"

// Must stay above g_webProxyConnected: statics of one source file are initialised in order, so the
// object exists before the callback that reads it is registered.
ApplicationConfig theConfig;

namespace {
// The web requests take the dealer's proxy from these settings.
[[maybe_unused]] const bool g_webProxyConnected = (SetWebProxySource([] { return theConfig.GetProxy(); }), true);
}  // namespace

ApplicationConfig::ApplicationConfig() {
  // tm_year counts from 1900, so 124 means 2024. The value is not refreshed here when the year
  // changes during a run.
  currentYear = NowLocal().tm_year + 1900;
  // The auction source's last pull starts out at noon on New Year's Day 2016.
  bcaLastPullRequest = static_cast<std::int64_t>(MakeLocalTime(2016, 1, 1, 12, 0, 0));
  // The maker's push feed server is built in (never saved).
  liveFeedHost = "push.kolibra-software.de";
  // The server accounts start out as the built-in ones.
  const WebAccount maker = DefaultWebAccount(WebAccountKind::MakerServer);
  const WebAccount auction = DefaultWebAccount(WebAccountKind::AuctionServer);
  const WebAccount lookup = DefaultWebAccount(WebAccountKind::LookupServer);
  const WebAccount bridge = DefaultWebAccount(WebAccountKind::MobileBridge);
  const WebAccount mobileFeed = DefaultWebAccount(WebAccountKind::MobileFeed);
  const WebAccount as24Feed = DefaultWebAccount(WebAccountKind::AS24Feed);
  // The same field pairs appear in PushWebAccounts(); a new account needs an entry in both places.
  makerServerUser = maker.user;
  makerServerPassword = maker.password;
  auctionServerUser = auction.user;
  auctionServerPassword = auction.password;
  lookupServerUser = lookup.user;
  lookupServerPassword = lookup.password;
  mobileBridgeUser = bridge.user;
  mobileBridgePassword = bridge.password;
  mobileFeedUser = mobileFeed.user;
  mobileFeedPassword = mobileFeed.password;
  as24FeedUser = as24Feed.user;
  as24FeedPassword = as24Feed.password;
}

// Reads the fields without textLock_, because the account texts are not among the guarded ones and
// belong to the UI thread.
void ApplicationConfig::PushWebAccounts() const {
  SetWebAccount(WebAccountKind::MakerServer, {makerServerUser, makerServerPassword});
  SetWebAccount(WebAccountKind::AuctionServer, {auctionServerUser, auctionServerPassword});
  SetWebAccount(WebAccountKind::LookupServer, {lookupServerUser, lookupServerPassword});
  SetWebAccount(WebAccountKind::MobileBridge, {mobileBridgeUser, mobileBridgePassword});
  SetWebAccount(WebAccountKind::MobileFeed, {mobileFeedUser, mobileFeedPassword});
  SetWebAccount(WebAccountKind::AS24Feed, {as24FeedUser, as24FeedPassword});
}

// Waits for the background copy first, since destroying a std::thread that is still joinable ends
// the program.
ApplicationConfig::~ApplicationConfig() { FinishBackup(); }

// Joins the three parts under one lock, so they belong to the same address, and replaces the
// blanks after the lock is released. "Am Markt 5", "12345" and "Bonn" give
// "Am+Markt+5+12345+Bonn".
std::string ApplicationConfig::GetOwnAddressForUrl() const {
  std::string address = ReadShared([](const ApplicationConfig& c) {
    return c.EigeneAdresseStrasse + " " + c.EigeneAdressePLZ + " " + c.EigeneAdresseStadt;
  });
  for (char& ch : address) {
    if (ch == ' ') ch = '+';
  }
  return address;
}

// The returned copy is made before the lock is released, so the caller can keep it while other
// threads change the field.
std::string ApplicationConfig::GetText(std::string ApplicationConfig::*field) const {
  std::shared_lock<std::shared_mutex> lock(textLock_);
  return this->*field;
}

// The class of the member pointer picks the overload, and with it the sub-record that is read.
std::string ApplicationConfig::GetText(std::string ProxySettings::*field) const {
  std::shared_lock<std::shared_mutex> lock(textLock_);
  return proxy.*field;
}

std::string ApplicationConfig::GetText(std::string MarketServerConfig::*field) const {
  std::shared_lock<std::shared_mutex> lock(textLock_);
  return markets.*field;
}

std::string ApplicationConfig::GetText(std::string ServiceSession::*field) const {
  std::shared_lock<std::shared_mutex> lock(textLock_);
  return session.*field;
}

// The value is taken by copy or move at the call, before the lock, so readers are held up only for
// a swap.
void ApplicationConfig::SetText(std::string ApplicationConfig::*field, std::string value) {
  std::unique_lock<std::shared_mutex> lock(textLock_);
  // Swap in, so the old text is freed after the lock is released.
  (this->*field).swap(value);
}

void ApplicationConfig::SetText(std::string ProxySettings::*field, std::string value) {
  std::unique_lock<std::shared_mutex> lock(textLock_);
  (proxy.*field).swap(value);
}

void ApplicationConfig::SetText(std::string MarketServerConfig::*field, std::string value) {
  std::unique_lock<std::shared_mutex> lock(textLock_);
  (markets.*field).swap(value);
}

void ApplicationConfig::SetText(std::string ServiceSession::*field, std::string value) {
  std::unique_lock<std::shared_mutex> lock(textLock_);
  (session.*field).swap(value);
}

ProxySettings ApplicationConfig::GetProxy() const {
  std::shared_lock<std::shared_mutex> lock(textLock_);
  return proxy;
}

// Readers see either the old record or the new one. Separate SetText calls would let a reader in
// between them, with a new host beside an old port, say.
void ApplicationConfig::SetProxy(ProxySettings value) {
  std::unique_lock<std::shared_mutex> lock(textLock_);
  std::swap(proxy, value);
}

MarketServerConfig ApplicationConfig::GetMarkets() const {
  std::shared_lock<std::shared_mutex> lock(textLock_);
  return markets;
}

void ApplicationConfig::SetMarkets(MarketServerConfig value) {
  std::unique_lock<std::shared_mutex> lock(textLock_);
  std::swap(markets, value);
}

// Session has no setter for the whole record; its texts are replaced through SetText or
// WriteShared.
ServiceSession ApplicationConfig::GetSession() const {
  std::shared_lock<std::shared_mutex> lock(textLock_);
  return session;
}
