#pragma once
// AutoscoutPageLoader: fetches one AutoScout24 page (a vehicle's detail page)
// as text for AutoscoutDetailParser. Its callers are the exposé dialog (UI
// thread) and the Parkdeck verifier (its worker thread); each call makes its
// own CWebGrab and its own copy of the dealer's proxy settings, so calls on
// several threads share nothing.
#include <atomic>
#include <string>

class AutoscoutPageLoader {
 public:
  // How long the page may keep silent before the fetch gives up.
  static constexpr unsigned kReceiveTimeoutMs = 8000;
  // The browser the fetch names itself as.
  static constexpr const char* kUserAgent =
      "Mozilla/5.0 (Windows NT 6.3; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/75.0.3770.100 Safari/537.36";

  // receiveTimeoutMs: only tests shorten it.
  explicit AutoscoutPageLoader(unsigned receiveTimeoutMs = kReceiveTimeoutMs) : receiveTimeoutMs_(receiveTimeoutMs) {}

  // The page's text; empty when the fetch failed (time-out, connection, an
  // error status, a body over CWebGrab's cap, a URL that is not http or
  // https). CWebGrab logs why. The proxy of the settings is handed to the
  // fetch only when "Proxy Server verwenden" is on.
  std::string LoadPage(const std::string& url) const { return LoadPage(url, nullptr); }
  // The same; `status` (when given) receives the answer's HTTP status, -1
  // when no answer came, so a caller can tell "not there" (404, 410) from a
  // failed fetch. `stop` (may be null) ends the fetch early once set (the
  // Parkdeck's run at the program's end): then the text is empty too.
  std::string LoadPage(const std::string& url, int* status, const std::atomic<bool>* stop = nullptr) const;

 private:
  unsigned receiveTimeoutMs_;
};
