#pragma once
// MobileService: the client of the maker's SOAP bridge to the Mobile
// marketplace. Two services: the search service (GetSearch, one page of
// results for a ServiceParameter) and the ad service (GetAd, the document of
// one listing). A request builds its envelope, posts it over HTTP
// (platform/HttpTransport.h), keeps the rolling client token up to date,
// unwraps the answer and condenses every outcome into one status number of a
// ServiceResponse (lookup/MobileValueMaps.h):
//
//   0 unknown: the request threw, or a search fault with code 8 (retry at once)
//   1 ok: the answer was read          2 bad request (search)
//   3 error: search fault codes 2, 3, 5, 6 or HTTP 400, 404, 500; every ad failure
//   4 old cache object: fault "1", the search token was reset
//   5 quota exceeded: any other search fault code
//   6 refused: fault "4"               7 no answer (search)
//   8 bridge failure: negative HTTP code or "quota exceeded" in the fault
//
// Callers (the Mobile search thread, the ad document loader, the seller-phone
// lookup) make their own object on their own thread and keep it while they
// work; the paging fields carry from one search answer to the next request of
// the same object. Nothing else is kept between requests.
//
// Process-wide: at most one GetSearch and one GetAd are on their way at any
// time (one lock per service); the client tokens and the session ids live in
// theConfig's session (config/ApplicationConfig.h) and are written under the
// service's lock through the settings lock. The waits a fault asks for (1 s,
// 30 s) are taken after the service's lock is released, through the sleeper,
// so a thread that waits never holds up another thread's request.
//
// Secrets: the bridge account, the ClientKey, every token and session id are
// registered with the log masking (core/LogMask.h) before any log line could
// show them; Authorization lines never reach a log.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "lookup/MobileValueMaps.h"
#include "mobile/ServiceParameter.h"

class suchparameter;

// One service of the bridge: its URL and the Basic credential sent to it.
struct BridgeEndpoint {
  std::string url;         // "http://" + routed host + "/SearchService.asmx" or "/AdService.asmx"
  std::string credential;  // Base64 of bridge user ":" password; empty while the account is incomplete
};

// The fault code of an answer that carries an ExceptionMessage, and the wait
// its code asks of the caller (taken after the service's lock is released).
struct BridgeFault {
  long code = 0;
  std::chrono::milliseconds wait{0};
};

// Limits of one bridge request (tests shorten them).
struct BridgeTransportLimits {
  long connectTimeoutMs = 30000;
  long receiveTimeoutMs = 10000;   // no byte for this long ends the request
  long totalTimeoutMs = 120000;    // the whole request
  std::size_t maxBodyBytes = 16u * 1024 * 1024;
};
BridgeTransportLimits GetBridgeTransportLimits();
void SetBridgeTransportLimits(BridgeTransportLimits limits);

// GetSearch requests sent since start (all threads).
long BridgeSearchRequestCount();

class MobileService {
 public:
  // Takes the routed hosts of the settings and the bridge account as they are
  // now; an object made before the routing arrived keeps empty hosts.
  MobileService();

  // The stop flag that ends a fault's wait and a request under way early
  // (the program's terminate flag); none by default. Not owned.
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
  // Kept for callers that pass them; the requests take the proxy account from
  // the settings.
  void SetProxyCredentials(const std::string& user, const std::string& password);

  // ---- requests ----
  // One GetSearch with the agent's current parameters, taken once for the
  // whole request. An agent without parameters gets status 3.
  ServiceResponse TrySendSearchRequest(const suchparameter& agent);
  // One GetSearch; the record stays alive for the request. Catches every
  // exception: error-log entry, empty text, status 0.
  ServiceResponse TrySendSearchRequest(std::shared_ptr<const ServiceParameter> parameters);
  ServiceResponse SendSearchRequest(const ServiceParameter& parameters);
  // One GetAd for a listing; the same wrapper.
  ServiceResponse TrySendAdRequest(const std::string& adId);
  ServiceResponse SendAdRequest(const std::string& adId);
  // GetAd for several listings (no part of the program sends it): the joined
  // ReturnedBuffers, empty when the answer holds "Error".
  std::string SendAdRequestForKeys(const std::vector<std::string>& adIds);

  // The fault code of an answer with an ExceptionMessage: HTTP code first
  // (below 0: -1; 400, 404; 500 with a 1 s wait), then the message ("quota
  // exceeded": -1 with a 1 s wait; "1": 1 with a 30 s wait and the search
  // token cleared; "4": 4; otherwise its number). A code other than 0 goes to
  // the web error log with the place as subject.
  static BridgeFault HandleException(const std::string& answer, const std::string& label, const std::string& place);

  // ---- envelopes (static: they read the settings and the routing) ----
  static std::string CreateGetSearchEnvelope(const ServiceParameter& parameters, const std::string& pageSize,
                                             const std::string& sortField, const std::string& sortOrder,
                                             int pageNumber);
  static std::string CreateGetAdEnvelope(const std::string& adId);
  static std::string CreateGetAdReducedEnvelope(const std::string& adId);
  static std::string CreateGetAdMinimalEnvelope(const std::string& adId);
  static std::string CreateGetAdKeysEnvelope(const std::vector<std::string>& adIds);
  // "http://" + the maker's web host + "/MobileInterfaceBridge".
  static std::string BridgeNamespace();
  // The namespace + "/" + operation.
  static std::string SoapAction(const std::string& operation);

  // ---- answers ----
  // A well-formed XML answer that carries the bridge's ReturnedBuffer: a
  // search or ad answer. Anything else (a maintenance page, a bare
  // soap:Fault, a cut-off answer) is no answer at all.
  static bool IsBridgeAnswer(const std::string& answer);
  // The ReturnedBuffer of a search answer; sets MaxPages, CurrentPage, Total.
  std::string ExtractBufferGetSearch(const std::string& answer);
  std::string ExtractBufferGetAd(const std::string& answer);
  std::string ExtractBufferFromAdArray(const std::string& answer);

  // ---- transport ----
  // The answer text; empty on every failure (never a half answer).
  std::string RequestSoapSearchWithProxy(const BridgeEndpoint& endpoint, const std::string& envelope,
                                         const std::string& soapAction);
  std::string RequestSoapAdWithProxy(const BridgeEndpoint& endpoint, const std::string& envelope,
                                     const std::string& soapAction);

  // ---- client tokens (32 lower-case hex digits, MD5) ----
  static std::string CreateSearchClientToken(const std::string& answer);
  static std::string CreateAdClientToken(const std::string& adId, const std::string& answer);
  static std::string CreateClientIdToken();
  static std::string CreateAdArrayClientToken(const std::string& answer);

  // ---- paging and state ----
  std::string pageSize = "20";
  std::string sortField = "creationTime";
  std::string sortOrder = "DESCENDING";
  int MaxPages = -1;
  int CurrentPage = -1;
  int Total = 0;        // kept from the last answer that had one
  int nextPage = 1;     // written by the caller, sent as Page_number
  std::string exceptionText;
  // The last GetAd's fault carried the marketplace's HTTP 404 or 410: the
  // listing is gone. Cleared by every GetAd.
  bool adGone = false;
  // The last request was not sent for lack of the customer data: they refused
  // it, or the bridge's host is missing because the routing, which names the
  // customer id, was never asked. Set by every request.
  bool unsentForCustomerData = false;
  // Why the last request got no answer to read, in the dealer's words
  // (RequestFailureReason; "Proxy: Anmeldung abgelehnt"), and where it went.
  // Empty when it was answered, or not sent at all. Set by every request.
  std::string lastFailure;
  std::string lastFailureUrl;

  const BridgeEndpoint& SearchEndpoint() const { return searchEndpoint_; }
  const BridgeEndpoint& AdEndpoint() const { return adEndpoint_; }

 private:
  enum class Service { Search, Ad };
  std::string RequestSoap(Service service, const BridgeEndpoint& endpoint, const std::string& envelope,
                          const std::string& soapAction);
  void Wait(std::chrono::milliseconds duration) const;

  BridgeEndpoint searchEndpoint_;
  BridgeEndpoint adEndpoint_;
  std::string proxyUser_, proxyPassword_;
  const std::atomic<bool>* stop_ = nullptr;
};

// The ReturnedBuffer between its tags, unescaped as XML text in one pass and
// turned from UTF-8 into Windows-1252; empty without the tags.
std::string ReturnedBufferText(const std::string& answer);
// The text after the tag up to the next "<" (the tag included in `tag`, e.g.
// "<Total>"); empty when the tag is missing.
std::string BridgeAnswerValue(const std::string& answer, const std::string& tag);
