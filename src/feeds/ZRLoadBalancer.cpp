/*
 * Turns the server's routing answer into market settings by laying it over the values already
 * held. A request yields the document text, the parser walks its Market elements, and static
 * tables map each market type and method name to the settings member it fills. Only the member
 * functions touch the network and the global settings; ApplyRoutingDocument works on its arguments
 * and otherwise only logs. The request and the write are separate steps, so a caller can run them
 * on different threads.
 */
#include "feeds/ZRLoadBalancer.h"

#include <array>

#include "core/Logger.h"
#include "core/WebGrab.h"
#include "platform/XmlDocument.h"

namespace {

constexpr const char* kPlace = "ZRLoadBalancer::GetServerRouting";

// Pairs a method name with a pointer to member, so a new routed method needs only a table row and
// no new branch.
struct MethodField {
  const char* method;
  std::string MarketServerConfig::*field;
};

constexpr std::array kAdMethods{
    MethodField{"CheckDeleted", &MarketServerConfig::checkDeletedDestination},
    MethodField{"GetAd", &MarketServerConfig::getAdDestination},
    MethodField{"GetAdExtras", &MarketServerConfig::getAdExtrasDestination},
    MethodField{"GetAdImages", &MarketServerConfig::getAdImagesDestination},
    MethodField{"GetAdMinimal", &MarketServerConfig::getAdMinimalDestination},
    MethodField{"GetAdReduced", &MarketServerConfig::getAdReducedDestination},
    MethodField{"GetAdSeller", &MarketServerConfig::getAdSellerDestination},
};
constexpr std::array kSearchMethods{
    MethodField{"GetSearch", &MarketServerConfig::getSearchDestination},
    MethodField{"GetSearchCount", &MarketServerConfig::getSearchCountDestination},
    MethodField{"GetSearchCountDetailed", &MarketServerConfig::getSearchCountDetailedDestination},
    MethodField{"GetSearchCustomerStock", &MarketServerConfig::getSearchCustomerStockDestination},
    MethodField{"GetSearchReduced", &MarketServerConfig::getSearchReducedDestination},
};
constexpr std::array kAS24AdMethods{
    MethodField{"CheckDeleted", &MarketServerConfig::as24CheckDeletedDestination},
};

// One recognised market type: its host field and the methods it routes.
struct MarketKind {
  const char* type;
  std::string MarketServerConfig::*host;  // null: recognised and ignored
  const MethodField* methods;
  std::size_t methodCount;
};

// The rows point into the method tables above, which have static storage, so those pointers stay
// valid for the whole run.
constexpr std::array kMarkets{
    MarketKind{"MobileBridgeAd", &MarketServerConfig::mobileBridgeAdHost, kAdMethods.data(), kAdMethods.size()},
    MarketKind{"MobileBridgeSearch", &MarketServerConfig::mobileBridgeSearchHost, kSearchMethods.data(),
               kSearchMethods.size()},
    MarketKind{"MobileSpider", &MarketServerConfig::mobileSpiderHost, nullptr, 0},
    MarketKind{"AutoscoutSpider", &MarketServerConfig::autoscoutSpiderHost, nullptr, 0},
    MarketKind{"KlebaySpider", nullptr, nullptr, 0},
    MarketKind{"AS24BridgeAd", &MarketServerConfig::as24BridgeAdHost, kAS24AdMethods.data(), kAS24AdMethods.size()},
};

// Compares exactly, including case. Null means an unknown type; the result otherwise points into
// the static table.
const MarketKind* FindMarket(const std::string& type) {
  for (const MarketKind& m : kMarkets)
    if (type == m.type) return &m;
  return nullptr;
}

// Plain ranges keep the test independent of the locale and refuse bytes of non-ASCII characters,
// even where char is signed.
bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Reads the Market element at the document's main position (already entered).
void ApplyMarket(XmlDocument& xml, const MarketKind& kind, MarketServerConfig& config) {
  xml.ResetChildPos();
  // A missing Host element reads as the empty text, which passes the check and so clears the
  // stored host.
  const std::string host = xml.FindChildElem("Host") ? xml.GetChildData() : std::string();
  if (IsRoutableHost(host)) {
    config.*kind.host = host;
  } else {
    TheLogger().LogError(kPlace, kind.type, "Ungültiger Host im Serverrouting, Wert bleibt");
  }
  if (kind.methodCount == 0) return;
  // Rewinds the child search, so MethodDestinations is found even when it stands before Host.
  xml.ResetChildPos();
  if (!xml.FindChildElem("MethodDestinations")) return;
  xml.IntoElem();
  while (xml.FindChildElem("MethodDestination")) {
    const std::string method = xml.GetChildAttrib("method");
    for (std::size_t i = 0; i < kind.methodCount; ++i) {
      // Unlisted method names change nothing, and when a method is repeated the last entry wins.
      if (method == kind.methods[i].method) config.*kind.methods[i].field = xml.GetChildAttrib("destination");
    }
  }
  // Returns to the Market level, from which the caller's loop searches for the next Market.
  xml.OutOfElem();
}

}  // namespace

bool IsRoutableHost(std::string_view host) {
  if (host.empty()) return true;
  const std::size_t colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  if (name.empty()) return false;
  for (char c : name)
    if (!IsAsciiAlnum(c) && c != '.' && c != '-') return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return true;
}

MarketServerConfig ApplyRoutingDocument(const std::string& document, MarketServerConfig current) {
  XmlDocument xml;
  xml.SetDoc(document);
  xml.ResetPos();
  if (!xml.FindElem("Markets")) return current;
  xml.IntoElem();
  // A nested Markets element: only the markets after it count.
  const XmlDocument::Pos start = xml.SavePos();
  // Without a nested element the position goes back, so the loop starts at the first child.
  if (!xml.FindElem("Markets")) xml.RestorePos(start);
  while (xml.FindElem("Market")) {
    // Unknown types and types with a null host are both skipped, leaving their settings as they
    // were.
    if (const MarketKind* kind = FindMarket(xml.GetAttrib("Typ")); kind && kind->host) {
      ApplyMarket(xml, *kind, current);
    }
  }
  return current;
}

std::string ZRLoadBalancer::LoadServerRouting(const std::string& baseUrl, const std::string& clientId,
                                              const std::string& clientName, const std::atomic<bool>* cancel) {
  CWebGrab grab;
  grab.SetProxy(theConfig.GetProxy());
  grab.SetCancelFlag(cancel);
  std::string body;
  if (!grab.GetFileWithServerLogin(baseUrl + "server_routing2.php?ID=" + clientId, body, clientName)) return {};
  // Any answer without this literal tag counts as no routing, the same as a failed request.
  if (body.find("<Markets>") == std::string::npos) return {};
  return body;
}

void ZRLoadBalancer::ApplyServerRouting(const std::string& document) {
  // Starts from the current settings, so fields the document does not route keep their values.
  theConfig.SetMarkets(ApplyRoutingDocument(document, theConfig.GetMarkets()));
}

bool ZRLoadBalancer::GetServerRouting(const std::string& baseUrl, const std::string& clientId,
                                      const std::string& clientName, const std::atomic<bool>* cancel) {
  // Runs the request and the write on the calling thread, which waits for the answer.
  return ApplyRoutingAnswer(LoadServerRouting(baseUrl, clientId, clientName, cancel));
}

bool ZRLoadBalancer::ApplyRoutingAnswer(const std::string& document) {
  if (document.empty()) {
    TheLogger().LogError(kPlace, "", "Keine Serverrouting gefunden");
    return false;
  }
  ApplyServerRouting(document);
  // True means an answer came, even if it changed no field.
  return true;
}
