#pragma once
// Loads the ad document of one Mobile listing through the bridge's ad service
// (one GetAd of MobileService), with its prefixes made canonical ("ad",
// "seller"; MobileNameSpace.h), for the bridge search, the Parkdeck and the
// exposé and call dialogs.
//
// Runs on the caller's thread; each attempt makes its own MobileService, so
// the bridge client's ad lock serialises the requests of all threads.
#include <atomic>
#include <string>

class MobileDetailsLoader {
 public:
  // The stop flag that ends the waits early (not owned; may be null).
  explicit MobileDetailsLoader(const std::atomic<bool>* stop = nullptr) : stop_(stop) {}

  // Up to three attempts; after each blank one a wait of 1000 ms (none after
  // a gone answer). The document, or the empty text when none arrived. Never
  // throws.
  std::string GetDetailpage(const std::string& adId);
  // One attempt: the rewritten document for status 1, else the empty text.
  std::string LoadAd(const std::string& adId);

  // The last attempt's answer said the listing is gone (the bridge's fault
  // with the marketplace's 404 or 410).
  bool adGone = false;

 private:
  const std::atomic<bool>* stop_;
};
