/*
 * Starts the push feed once the customer id is ready, filling in its connection data at the first
 * start only.
 */
#include "app/PushFeedService.h"

#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/Product.h"

PushFeedService::PushFeedService(HitTextReceiver* window) { feed_.mainWindow = window; }

// Join follows Stop so that the run has ended before feed_ is destroyed.
PushFeedService::~PushFeedService() {
  feed_.Stop();
  feed_.Join();
}

void PushFeedService::Start() {
  // The feed's greeting names the customer; without the id nothing is sent.
  if (!CustomerDataReady(CustomerDataUse::Id, "Live-Feed")) return;
  if (!configured_) {
    configured_ = true;
    feed_.host = theConfig.GetText(&ApplicationConfig::liveFeedHost);
    // The range is checked before the cast, which would turn 70000 into 4464.
    feed_.port = static_cast<std::uint16_t>(theConfig.liveFeedPort > 0 && theConfig.liveFeedPort < 65536
                                                ? theConfig.liveFeedPort
                                                : 80);
    feed_.customerId = theConfig.GetText(&ApplicationConfig::ClientID);
    feed_.clientVersion = GetVersionText();
  }
  feed_.Start();
}
