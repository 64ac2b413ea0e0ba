// The bridge client's requests (locks, status numbers, waits) and its
// transport (one POST per request over the program's HTTP client).
#include "mobile/MobileService.h"

#include <mutex>

#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/Convert.h"
#include "core/DataVolumeCounter.h"
#include "core/LogMask.h"
#include "core/Logger.h"
#include "core/TextHelpers.h"
#include "core/Product.h"
#include "core/Suchparameter.h"
#include "core/WebGrab.h"
#include "core/WebSupport.h"
#include "platform/HttpTransport.h"
#include "platform/Sleeper.h"

namespace {

// At most one GetSearch and one GetAd on their way in the process.
std::mutex& BridgeSearchLock() {
  // A static inside the function is built on first use, and the language makes that first use safe
  // across threads. All MobileService objects share this one lock.
  static std::mutex lock;
  return lock;
}
std::mutex& BridgeAdLock() {
  static std::mutex lock;
  return lock;
}
// Atomic because BridgeSearchRequestCount reads it without the search lock. It counts attempts,
// including those that RequestSoap ends before sending.
std::atomic<long> g_searchRequests{0};

std::mutex g_limitsLock;
// Callers hold g_limitsLock while they use the reference. Outside this file the limits are handed
// out and taken as copies only, so a request works with one consistent set.
BridgeTransportLimits& Limits() {
  static BridgeTransportLimits limits;
  return limits;
}

// The status of a search fault's code.
int SearchStatusOfFault(long code) {
  switch (code) {
    case -1: return 8;
    case 4: return 6;
    case 2: case 3: case 5: case 6: case 400: case 404: case 500: return 3;
    case 1: return 4;
    case 8: return 0;
    // Codes not listed still give a definite status, so an unfamiliar fault is never left without
    // one.
    default: return 5;
  }
}

// Replaces a token or session id in the settings; the masking knows it first.
void StoreSessionText(std::string ServiceSession::*field, const char* secretName, const std::string& value) {
  SetLogSecret(secretName, value);
  theConfig.SetText(field, value);
}

// An answer that is neither a search nor an ad answer: its first bytes go to
// the SOAP log.
void LogNoBridgeAnswer(const char* place, const std::string& answer) {
  // Bounds the log entry; the full size is in the message beside it.
  constexpr std::size_t kShown = 512;
  TheLogger().LogSoap(place, "Keine Antwort des Dienstes: " + std::to_string(answer.size()) + " Bytes",
                      answer.substr(0, kShown));
}

// The error entry of a request that threw.
ServiceResponse Thrown(const char* place, const std::string& message) {
  TheLogger().LogError(place, "CException", message.substr(0, 255));
  return ServiceResponse();
}

}  // namespace

BridgeTransportLimits GetBridgeTransportLimits() {
  std::lock_guard<std::mutex> lock(g_limitsLock);
  return Limits();
}

void SetBridgeTransportLimits(BridgeTransportLimits limits) {
  std::lock_guard<std::mutex> lock(g_limitsLock);
  Limits() = limits;
}

long BridgeSearchRequestCount() { return g_searchRequests.load(); }

MobileService::MobileService() {
  const MarketServerConfig markets = theConfig.GetMarkets();
  const WebAccount account = GetWebAccount(WebAccountKind::MobileBridge);
  // Stays empty when the account is incomplete. RequestSoap tests for that and ends before
  // sending, so construction itself does not fail.
  std::string credential;
  if (WebAccountComplete(account)) {
    // The "user:password" form in Base64 is what HTTP Basic authentication expects. The encoded
    // text is registered for masking as well, since it can be decoded back to the password.
    credential = HttpBase64(account.user + ":" + account.password);
    SetLogSecret("mobileBridgeCredential", credential);
  }
  // Both endpoints are built here from the settings of this moment, and RequestSoap does not look
  // the hosts or the account up again. The session ids, by contrast, are read for each request.
  searchEndpoint_ = {"http://" + markets.mobileBridgeSearchHost + "/SearchService.asmx", credential};
  adEndpoint_ = {"http://" + markets.mobileBridgeAdHost + "/AdService.asmx", credential};
}

void MobileService::SetProxyCredentials(const std::string& user, const std::string& password) {
  // An empty argument keeps the earlier value, so the two can be set in separate calls.
  if (!user.empty()) proxyUser_ = user;
  if (!password.empty()) proxyPassword_ = password;
}

void MobileService::Wait(std::chrono::milliseconds duration) const {
  if (duration.count() > 0) TheSleeper().Sleep(duration, stop_);
}

// ---- requests --------------------------------------------------------------------------

ServiceResponse MobileService::TrySendSearchRequest(const suchparameter& agent) {
  // Taken once: the UI thread may give the agent new parameters meanwhile.
  return TrySendSearchRequest(agent.serviceParameter.load());
}

// The shared pointer is taken by value and keeps this set of parameters alive through the request,
// even if the agent is given another meanwhile.
ServiceResponse MobileService::TrySendSearchRequest(std::shared_ptr<const ServiceParameter> parameters) {
  static constexpr const char* kPlace = "MobileService::TrySendSearchRequest";
  if (!parameters) {
    TheLogger().LogError(kPlace, "", "Keine Suchparameter");
    ServiceResponse none;
    // No request is made and the counter does not move; the caller sees the same status as for
    // several of the bridge's faults.
    none.status = 3;
    return none;
  }
  try {
    // An exception ends here as an error response. The guard in SendSearchRequest has released the
    // search lock by then, so the next request is not blocked.
    return SendSearchRequest(*parameters);
  } catch (const std::exception& e) {
    return Thrown(kPlace, e.what());
  } catch (...) {
    return Thrown(kPlace, "Unbekannte Ausnahme");
  }
}

ServiceResponse MobileService::SendSearchRequest(const ServiceParameter& parameters) {
  ServiceResponse response;
  // Declared outside the locked block because its wait is served after the lock is released.
  BridgeFault fault;
  {
    // Held from building the envelope until the new token is stored, so no other search can run
    // between an answer and the token that belongs to it.
    std::lock_guard<std::mutex> lock(BridgeSearchLock());
    const long number = ++g_searchRequests;
    // Keeps the text of an earlier fault from being taken for this request's.
    exceptionText.clear();
    const std::string envelope = CreateGetSearchEnvelope(parameters, pageSize, sortField, sortOrder, nextPage);
    const std::string answer = RequestSoapSearchWithProxy(searchEndpoint_, envelope, SoapAction("GetSearch"));
    TheDataVolumeCounter().Add(answer.size());
    // RequestSoap returns empty text for everything that failed: not sent, no connection, or a
    // status other than 200. They all become status 7 here.
    if (answer.empty()) {
      response.status = 7;
    } else if (Contains(answer, "<ExceptionMessage>")) {
      TheLogger().LogSoap("MobileService::SendSearchRequest", envelope, answer);
      // Tested before the fault is interpreted, so this case skips HandleException and
      // SearchStatusOfFault.
      if (Contains(answer, "Bad Request")) {
        response.status = 2;
      } else {
        // The running number in the place text ties the entry to one search among many.
        fault = HandleException(answer, parameters.Make + " " + parameters.Model,
                                "SendSoapSearch " + std::to_string(number));
        response.status = SearchStatusOfFault(fault.code);
      }
    } else if (!IsBridgeAnswer(answer)) {
      // Treated as no answer: the server retry rule, the token kept.
      LogNoBridgeAnswer("MobileService::SendSearchRequest", answer);
      response.status = 7;
    } else {
      // Reached only for a recognised answer; a fault or foreign text leaves the stored token
      // alone.
      StoreSessionText(&ServiceSession::searchClientToken, "searchClientToken", CreateSearchClientToken(answer));
      response.text = ExtractBufferGetSearch(answer);
      response.status = 1;
    }
  }
  // The service is free again while this thread waits.
  Wait(fault.wait);
  return response;
}

ServiceResponse MobileService::TrySendAdRequest(const std::string& adId) {
  static constexpr const char* kPlace = "MobileService::TrySendAdRequest";
  try {
    return SendAdRequest(adId);
  } catch (const std::exception& e) {
    return Thrown(kPlace, e.what());
  } catch (...) {
    return Thrown(kPlace, "Unbekannte Ausnahme");
  }
}

ServiceResponse MobileService::SendAdRequest(const std::string& adId) {
  ServiceResponse response;
  BridgeFault fault;
  // The object may serve several ads, so the mark of the previous one must not carry over.
  adGone = false;
  {
    // A lock of its own, so an ad request does not have to wait for a search that is under way.
    std::lock_guard<std::mutex> lock(BridgeAdLock());
    const std::string envelope = CreateGetAdEnvelope(adId);
    const std::string answer = RequestSoapAdWithProxy(adEndpoint_, envelope, SoapAction("GetAd"));
    if (answer.empty()) {
      // An ad request that returns normally has status 1 or 3 only. A caller that must know
      // whether the ad has disappeared looks at adGone.
      response.status = 3;
    } else if (Contains(answer, "<ExceptionMessage>")) {
      // Its waits and its log entry happen; an ad fails whatever the code.
      fault = HandleException(answer, adId, "SendSoapAd");
      const long httpCode = TextToLong(BridgeAnswerValue(answer, "<ReturnedHttpCode>"));
      // 404 is "Not Found" and 410 "Gone" in HTTP. Any other failure, a lost connection included,
      // leaves the mark false, so a disturbance does not pass for a deleted ad.
      adGone = httpCode == 404 || httpCode == 410;
      response.status = 3;
    } else if (!IsBridgeAnswer(answer)) {
      LogNoBridgeAnswer("MobileService::SendAdRequest", answer);
      response.status = 3;
    } else {
      StoreSessionText(&ServiceSession::adClientToken, "adClientToken", CreateAdClientToken(adId, answer));
      response.text = ExtractBufferGetAd(answer);
      response.status = 1;
    }
  }
  // Outside the locked block, as with the search, so other ad requests can proceed during the
  // wait.
  Wait(fault.wait);
  return response;
}

// Has no catching wrapper like the single ad request: exceptions reach the caller, and empty text
// is the sign of a failed request.
std::string MobileService::SendAdRequestForKeys(const std::vector<std::string>& adIds) {
  std::lock_guard<std::mutex> lock(BridgeAdLock());
  exceptionText.clear();
  const std::string answer = RequestSoapAdWithProxy(adEndpoint_, CreateGetAdKeysEnvelope(adIds), SoapAction("GetAd"));
  // The word "Error" anywhere in the answer rejects all the ads of the request together.
  if (answer.empty() || Contains(answer, "Error")) return {};
  StoreSessionText(&ServiceSession::adClientToken, "adClientToken", CreateClientIdToken());
  return ExtractBufferFromAdArray(answer);
}

// ---- transport -------------------------------------------------------------------------

std::string MobileService::RequestSoapSearchWithProxy(const BridgeEndpoint& endpoint, const std::string& envelope,
                                                      const std::string& soapAction) {
  return RequestSoap(Service::Search, endpoint, envelope, soapAction);
}

std::string MobileService::RequestSoapAdWithProxy(const BridgeEndpoint& endpoint, const std::string& envelope,
                                                  const std::string& soapAction) {
  return RequestSoap(Service::Ad, endpoint, envelope, soapAction);
}

std::string MobileService::RequestSoap(Service service, const BridgeEndpoint& endpoint, const std::string& envelope,
                                       const std::string& soapAction) {
  const bool search = service == Service::Search;
  const std::string place =
      search ? "MobileService::RequestSoapSearchWithProxy" : "MobileService::RequestSoapAdWithProxy";
  // The member pointer selects which session is read and replaced below, so the search and ad
  // services keep separate sessions in this shared code.
  std::string ServiceSession::*sessionField = search ? &ServiceSession::searchSessionId : &ServiceSession::adSessionId;
  const char* sessionSecret = search ? "searchSessionId" : "adSessionId";
  Logger& log = TheLogger();

  // The header lines in the bridge's order. The search service has always
  // been sent its User-Agent without the blank.
  std::string headers = std::string(search ? "User-Agent:" : "User-Agent: ") + GetProductName() + " Client";
  headers += "\r\nAuthorization: Basic " + endpoint.credential;
  headers += "\r\nContent-Type: text/xml; charset=utf-8";
  headers += "\r\nSOAPAction: \"" + soapAction + "\"";

  // These members describe the latest request only. They are reset before the first possible
  // return, so that an early end does not show an older reason.
  unsentForCustomerData = false;
  lastFailure.clear();
  lastFailureUrl = endpoint.url;
  WebUrlParts parts;
  if (!ParseWebUrl(endpoint.url, parts)) {
    // A URL without a server, while the customer id is incomplete, is put down to the customer
    // data and not to a malformed address.
    unsentForCustomerData = parts.server.empty() && !CustomerDataComplete(CustomerDataUse::Id);
    log.LogSoap(place, "Fehler bei AfxParseURL",
                "strURL=" + endpoint.url + " strServer=" + parts.server + " strObject=" + parts.object);
    return {};
  }
  // Checked before the customer data, so with both missing the log names the account and
  // unsentForCustomerData stays false.
  if (endpoint.credential.empty()) {
    const std::string why = WebAccountMissingText(WebAccountKind::MobileBridge) + " Nicht gesendet: " + endpoint.url;
    log.Log(place + ": " + why);
    log.LogSoap(place, why, "");
    return {};
  }
  // The envelope's header carries the customer id and key; without them the
  // bridge would only refuse.
  if (!CustomerDataReady(CustomerDataUse::IdAndKey, "Mobile-Bridge")) {
    unsentForCustomerData = true;
    return {};
  }

  const BridgeTransportLimits limits = GetBridgeTransportLimits();
  HttpRequest req;
  req.method = "POST";
  req.url = endpoint.url;
  req.AddHeaderBlock(headers, true);
  // Read afresh each time, so a session stored by the previous answer goes out with this request.
  // Without one, no cookie is sent.
  const std::string sessionId = theConfig.GetText(sessionField);
  if (!sessionId.empty()) req.AddHeader("Cookie: ASP.NET_SessionId=" + sessionId);
  req.body = envelope;
  req.proxy = WebRequestProxy(GetWebProxy());
  req.connectTimeoutMs = limits.connectTimeoutMs;
  req.receiveTimeoutMs = limits.receiveTimeoutMs;
  req.totalTimeoutMs = limits.totalTimeoutMs;
  req.maxBodyBytes = limits.maxBodyBytes;
  // A redirect then comes back as its own status and ends in the default case below, with empty
  // text, instead of the envelope being sent on to another address.
  req.followRedirects = false;
  req.cancel = stop_;

  HttpResult res = HttpSend(req);
  if (res.status != 200 || !res.ok()) {
    lastFailure = RequestFailureReason(res, req.proxy.mode != HttpProxy::Mode::Direct);
    // Used when the transfer was complete and no other reason was found: a status of 500 gives
    // "Server: Antwort 500".
    if (lastFailure.empty() && res.ok()) lastFailure = "Server: Antwort " + IntToString(res.status);
  }

  if (!res.ok()) {
    // No answer, or one that did not arrive whole: never read as an answer.
    if (res.status == 401)
      log.LogSoap(place, "Catch:Zugang verweigert\n\r" + ResponseHeadersForLog(res.rawHeaders), "");
    else if (res.status == 407)
      log.LogSoap(place, "Catch:Brauche Authentifizierung\n\r" + ResponseHeadersForLog(res.rawHeaders), "");
    else if (res.status >= 0)
      log.LogSoap(place, std::string(search ? "Catch:Verbindung Returncode " : "Catch:Verbindung Returncode") +
                             IntToString(res.status) + "\n" + res.errorText, "");
    else
      log.LogSoap(place, "Exception bei SendRequestEx", RequestHeadersForLog(headers) + "\n" + res.errorText);
    return {};
  }

  std::string newSession;
  // Looked for in any complete answer, also one with an error status. An empty cookie value does
  // not displace the stored session.
  if (FindSessionCookie(res.rawHeaders, newSession) && !newSession.empty()) {
    StoreSessionText(sessionField, sessionSecret, newSession);
    // Comes after StoreSessionText, which has registered the id for masking by the time it is
    // logged.
    log.LogSoap(place, "Session_ID", newSession);
  }

  switch (res.status) {
    case 200:
      log.LogSoap(place, "Zugang erfolgreich", "");
      // The only path that returns an answer's text, which is why callers can treat empty text as
      // failure.
      return JoinBodyLines(std::move(res.body));
    case 401: log.LogSoap(place, "Zugang verweigert\n\r" + ResponseHeadersForLog(res.rawHeaders), ""); break;
    case 407: log.LogSoap(place, "Brauche Authentifizierung\n\r" + ResponseHeadersForLog(res.rawHeaders), ""); break;
    default: log.LogSoap(place, "Verbindung Returncode" + IntToString(res.status), ""); break;
  }
  return {};
}
