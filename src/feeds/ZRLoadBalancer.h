#pragma once
// ZRLoadBalancer: the server routing of the maker's services. At start-up,
// before the main window's timers run, the program asks the maker's server
// (server_routing2.php) which hosts serve the SOAP bridge and the two vehicle
// feeds and where each bridge operation goes, and writes the answer into the
// settings' MarketServerConfig. Nothing is built in: without a routing the
// hosts stay empty and the readers and bridge clients that need them send
// nothing.
//
// The request (LoadServerRouting) may run on any thread; the routed fields
// are written (ApplyRoutingAnswer, ApplyServerRouting) on the UI thread.
// The class holds no state; the maker-server account is the one of the web
// requests (WebSupport.h), the proxy the one of the settings.
#include <atomic>
#include <string>
#include <string_view>

#include "config/ApplicationConfig.h"

class ZRLoadBalancer {
 public:
  // Loads the routing from `baseUrl` (the maker server's base, ending in
  // "/kbphp/") for customer `clientId` with `clientName` as agent and applies
  // it. False, with one error-log entry, when no routing came. A raised
  // `cancel` (libcurl's progress callback reads it) ends the request within a
  // second.
  bool GetServerRouting(const std::string& baseUrl, const std::string& clientId, const std::string& clientName,
                        const std::atomic<bool>* cancel = nullptr);
  // The routing document, or the empty text when the request failed or the
  // answer holds no "<Markets>".
  std::string LoadServerRouting(const std::string& baseUrl, const std::string& clientId,
                                const std::string& clientName, const std::atomic<bool>* cancel = nullptr);
  // Writes the routed fields of the document into theConfig.
  void ApplyServerRouting(const std::string& document);
  // The answer of LoadServerRouting: applied, or, when empty, the error-log
  // entry of a missing routing. Whether a routing came.
  bool ApplyRoutingAnswer(const std::string& document);
};

// The routed fields of `document` written over `current`. A host that is no
// plain host name or IPv4 address with an optional port keeps the old value
// and gives one error-log line naming the market.
MarketServerConfig ApplyRoutingDocument(const std::string& document, MarketServerConfig current);

// Letters, digits, "." and "-", optionally followed by ":" and 1 to 5 digits;
// the empty text counts as "no host".
bool IsRoutableHost(std::string_view host);
