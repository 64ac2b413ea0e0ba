// The routing answer of the maker's server (feeds/ZRLoadBalancer.h) with any
// bytes: no crash, applying it twice gives the same result, and every host it
// takes is a plain host name with an optional port.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "feeds/ZRLoadBalancer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, 256 * 1024, text)) return 0;
  FuzzDataFolder();  // error-log lines land in a private folder
  const MarketServerConfig before;
  const MarketServerConfig after = ApplyRoutingDocument(text, before);
  FUZZ_CHECK(ApplyRoutingDocument(text, after) == after);
  for (const std::string* host : {&after.mobileBridgeSearchHost, &after.mobileBridgeAdHost, &after.as24BridgeAdHost,
                                  &after.autoscoutSpiderHost, &after.mobileSpiderHost}) {
    FUZZ_CHECK(IsRoutableHost(*host));
  }
  FUZZ_CHECK(after.mobileApiDelay == before.mobileApiDelay);
  return 0;
}
