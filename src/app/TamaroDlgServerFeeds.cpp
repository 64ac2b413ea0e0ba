// The server routing, the feed readers of the maker's servers and the live
// push feed at start-up, and the routing asked later when the customer id
// came only after the start.
#include <QTimer>
#include <algorithm>

#include "app/FeedReaderServices.h"
#include "app/MakerServerRequests.h"
#include "app/PushFeedService.h"
#include "app/ShutdownSignals.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "feeds/ZRLoadBalancer.h"

ServerReaderSetup FeedReaderSetup(bool mobile) {
  const ProxySettings proxy = theConfig.GetProxy();
  if (mobile) return {proxy.proxyuser, proxy.proxypass, "/MobileInterface/GetData.aspx", "New"};
  return {proxy.proxyuser, proxy.proxypass, "/AutoscoutInterface/GetData.aspx", "AS24"};
}

void TamaroDlg::InitServerFeeds() {
  // The routing request names the customer; without the id it is not sent
  // and the built-in hosts stay (until the id is entered). It runs on a
  // worker: the readers take its hosts when it answers.
  if (CustomerDataReady(CustomerDataUse::Id, "Serverrouting")) {
    routingAsked_ = true;
    AskServerRouting(false);
  }
  // Readers a caller installed (tests) stay; otherwise the window runs its own.
  if (!services_.mobileReader) {
    ownMobileReader_ = std::make_unique<ServerFeedReaderService>(ServerFeedReaderService::Feed::Mobile,
                                                                 MobileZRServerReader, this, TerminateFlag());
    services_.mobileReader = ownMobileReader_.get();
  }
  if (!services_.autoscoutReader) {
    ownAutoscoutReader_ = std::make_unique<ServerFeedReaderService>(ServerFeedReaderService::Feed::AutoScout24,
                                                                    AS24ZRServerReader, this, TerminateFlag());
    services_.autoscoutReader = ownAutoscoutReader_.get();
  }
  // Timer 192 starts it once an active Mobile agent exists.
  if (!services_.liveFeed) {
    ownLiveFeed_ = std::make_unique<PushFeedService>(this);
    services_.liveFeed = ownLiveFeed_.get();
  }
}

void TamaroDlg::StartServerFeedsLate() {
  if (routingAsked_ || terminating_ || !CustomerDataComplete(CustomerDataUse::Id)) return;
  if (!services_.mobileReader && !services_.autoscoutReader) return;  // the start asks itself
  // No reader has run with a host yet: without the routing each refused.
  routingAsked_ = true;
  AskServerRouting(true);
}

void TamaroDlg::AskServerRouting(bool late) {
  const std::string baseUrl = GetServerBaseUrl();
  const std::string clientId = theConfig.GetText(&ApplicationConfig::ClientID);
  const std::string clientName = GetClientName();
  const bool asked = makerRequests_->AskRouting(
      [baseUrl, clientId, clientName](const std::atomic<bool>* cancel) {
        return ZRLoadBalancer().LoadServerRouting(baseUrl, clientId, clientName, cancel);
      },
      [this, late](const std::string& document) { OnServerRoutingAnswer(document, late); });
  if (!asked) routingAsked_ = false;
}

void TamaroDlg::OnServerRoutingAnswer(const std::string& document, bool late) {
  if (terminating_) return;
  const bool routed = ZRLoadBalancer().ApplyRoutingAnswer(document);
  // A routing that did not come is asked again at the next close of the options.
  if (!routed) routingAsked_ = false;
  if (late) {
    TheLogger().Log(routed ? "Kundendaten eingetragen: Serverrouting geladen, Fahrzeugserver werden abgefragt"
                           : "Kundendaten eingetragen: kein Serverrouting erhalten");
    ShowStatusMessage(routed ? "Kundendaten übernommen: Fahrzeugserver werden abgefragt"
                             : "Kein Serverrouting erhalten: neuer Versuch beim nächsten OK der Optionen");
  }
  if (!routed) return;
  // The Mobile agents stopped for the customer data search with the routed hosts.
  if (late) RestartAgentsAwaitingCustomerData();
  for (ServerFeedReader* reader : {services_.mobileReader, services_.autoscoutReader})
    if (reader && std::find(readersAwaitingHosts_.begin(), readersAwaitingHosts_.end(), reader) ==
                      readersAwaitingHosts_.end())
      readersAwaitingHosts_.push_back(reader);
  RefreshFeedReaderHosts();
}

void TamaroDlg::RefreshFeedReaderHosts() {
  if (terminating_) return;
  std::vector<ServerFeedReader*> busy;
  for (ServerFeedReader* reader : readersAwaitingHosts_) {
    if (reader->IsBusy()) {
      busy.push_back(reader);  // its run refuses at once without a host
      continue;
    }
    reader->Init(FeedReaderSetup(reader == services_.mobileReader));
  }
  readersAwaitingHosts_ = std::move(busy);
  if (!readersAwaitingHosts_.empty()) QTimer::singleShot(100, this, [this] { RefreshFeedReaderHosts(); });
}
