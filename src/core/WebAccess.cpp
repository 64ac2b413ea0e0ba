/*
 * Turns a request record into one HTTP exchange and reports status, headers, body and session id.
 * RequestFor fills the record from the settings, the public operations each pick a constant
 * Variant, and Run does the work for all of them by reading that table. Run goes through fixed
 * stages: account check, proxy, URL check, headers, sending, transport errors, then the status.
 * Only GetKeepAlive keeps a connection and cookies in the object; Get, GetKeepAlive and GetHead
 * also store the status for GetLastStatus.
 */
#include "core/WebAccess.h"

#include "core/Convert.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/SmallServices.h"
#include "core/WebSupport.h"

#include <utility>

// How the four request operations differ.
struct WebAccess::Variant {
  const char* place;
  const char* method;
  bool authorization;        // send the server's Authorization line
  bool extraHeader;          // send the caller's extra header line
  bool keepAlive;            // reuse the object's connections
  bool readBody;
  bool takeSessionId;
  const char* successText;   // entry for status 200, or none
  bool quiet304;             // 304 ("unchanged") writes no entry
  const char* deniedText;    // 401, followed by the response headers
  bool own407;               // 407 has its own entry
  const char* returncodeText;
  bool returncodeWithUrl;    // the URL as detail of the return-code entry
  const char* sendFailedText;
};

namespace {

// Copies the current settings into the record, so later changes to them do not touch a request
// already made. Either authorization or missingAccount is filled: user "a" with password "b" gives
// the Base64 of "a:b", which is "YTpi", while an incomplete account gives the text that makes Run
// refuse to send.
std::unique_ptr<WebAccess::Request> RequestFor(const std::string& url, WebAccountKind kind) {
  auto req = std::make_unique<WebAccess::Request>();
  const ProxySettings proxy = GetWebProxy();
  req->useProxy = proxy.useProxy;
  req->isAutoProxy = proxy.isAutoProxy;
  req->url = url;
  req->proxyserver = proxy.proxyserver;
  req->proxyPort = proxy.proxyPort;
  req->proxyuser = proxy.proxyuser;
  req->proxypass = proxy.proxypass;
  req->userAgent = GetClientName();
  const WebAccount account = GetWebAccount(kind);
  if (WebAccountComplete(account))
    req->authorization = BaseCoder::Encode(account.user + ":" + account.password);
  else
    req->missingAccount = WebAccountMissingText(kind);
  return req;
}

}  // namespace

WebAccess::WebAccess() = default;
WebAccess::~WebAccess() = default;

std::unique_ptr<WebAccess::Request> WebAccess::GetBCACredentials(const std::string& url) {
  return RequestFor(url, WebAccountKind::AuctionServer);
}

std::unique_ptr<WebAccess::Request> WebAccess::GetLookupCredentials(const std::string& url) {
  return RequestFor(url, WebAccountKind::LookupServer);
}

std::unique_ptr<WebAccess::Result> WebAccess::GetResult(const Request& request) {
  // The fields are set by position, so their order must match Variant. This is the operation that
  // sends extraHeader, and it therefore takes 304 as a normal outcome without a log entry.
  static const Variant v{"WebAccess::GetResult", "GET", true, true, false, true, true, nullptr, true,
                         "Zugang verweigert\n\r", true, "Verbindung Returncode ", true, "Exception bei SendRequestEx"};
  return Run(request, v);
}

std::string WebAccess::Get(const Request& request) {
  static const Variant v{"WebAccess::Get", "GET", true, false, false, true, true, "Zugang erfolgreich", false,
                         "Zugang verweigert\n\r", true, "Verbindung Returncode ", false, "Exception bei SendRequestEx"};
  auto result = Run(request, v);
  lastStatus_ = result->status;
  // The body is a member of a heap object, which a plain return would copy; the explicit move
  // avoids that.
  return std::move(result->body);
}

std::string WebAccess::GetKeepAlive(const Request& request) {
  static const Variant v{"WebAccess::GetKeepAlive", "GET", false, false, true, true, true, "Zugang erfolgreich",
                         false, "Zugang verweigert\n\r", true, "Verbindung Returncode ", false,
                         "Exception bei SendRequestEx"};
  auto result = Run(request, v);
  lastStatus_ = result->status;
  return std::move(result->body);
}

std::string WebAccess::GetHead(const Request& request) {
  static const Variant v{"WebAccess::GetHead", "HEAD", true, false, false, false, false, "Zugang erfolgreich", false,
                         "Zugang verweigert\n\r ", false, "Verbindung Returncode", false,
                         "Fehler: Exception bei SendRequest"};
  auto result = Run(request, v);
  lastStatus_ = result->status;
  // The status is kept in lastStatus_ even when the headers are withheld, so a caller can tell a
  // 404 from a request that got no answer (-1).
  return result->status == 200 ? std::move(result->headers) : std::string();
}

std::unique_ptr<WebAccess::Result> WebAccess::Run(const Request& request, const Variant& v) {
  Logger& log = TheLogger();
  auto result = std::make_unique<Result>();
  // Every early return below hands this -1 on unless it sets a status itself.
  result->status = -1;
  // Only variants that send the Authorization line stop here. GetKeepAlive sends none and goes
  // ahead without an account.
  if (v.authorization && !request.missingAccount.empty()) {
    // Without the account the server would only refuse: nothing is sent.
    log.Log(std::string(v.place) + ": " + request.missingAccount + " Nicht gesendet: " + request.url);
    log.LogWebError(v.place, request.missingAccount, request.url);
    result->sendFailed = 1;
    return result;
  }

  ProxySettings proxySettings;
  proxySettings.useProxy = request.useProxy;
  proxySettings.isAutoProxy = request.isAutoProxy;
  proxySettings.proxyserver = request.proxyserver;
  proxySettings.proxyPort = request.proxyPort;
  proxySettings.proxyuser = request.proxyuser;
  proxySettings.proxypass = request.proxypass;
  const HttpProxy proxy = WebRequestProxy(proxySettings);

  // The header text as the request carries it (the log shows it without its
  // authorisation lines).
  std::string headerText;
  // This text serves the log entry of a failed send only; the real headers are added to req
  // further down. Each later part brings its own leading line break because the agent part ends
  // without one.
  if (!request.userAgent.empty()) headerText += "User-Agent:" + request.userAgent;
  const bool sendsAuthorization = v.authorization && !request.authorization.empty();
  if (sendsAuthorization) headerText += "\r\nAuthorization: Basic " + request.authorization;
  const bool sendsExtra = v.extraHeader && !request.extraHeader.empty();
  if (sendsExtra) headerText += "\r\n" + request.extraHeader;
  if (proxy.auth)
    headerText += "\r\nProxy-Authorization: Basic " + BaseCoder::Encode(request.proxyuser + ":" + request.proxypass);

  WebUrlParts parts;
  auto logBadUrl = [&] {
    log.LogWebError(v.place, "Fehler bei AfxParseURL",
                    "strURL=" + request.url + " strServer=" + parts.server + " strObject=" + parts.object);
  };
  // Checked before anything is built or sent. The lambda captures parts by reference, so its entry
  // shows whatever the parser had filled in by then.
  if (!ParseWebUrl(request.url, parts)) {
    logBadUrl();
    return result;
  }

  HttpRequest req;
  req.method = v.method;
  req.url = request.url;
  // Without an agent of its own the request names the program.
  req.userAgent = request.userAgent.empty() ? GetProductName() : request.userAgent;
  // A refused header line does not stop the request: it goes out without that line, and the log
  // names the line but not its credentials.
  if (sendsAuthorization && !req.AddHeader("Authorization: Basic " + request.authorization))
    log.LogWebError(v.place, "Kopfzeile nicht gesendet", "Authorization " + request.url);
  if (sendsExtra && !req.AddHeader(request.extraHeader))
    log.LogWebError(v.place, "Kopfzeile nicht gesendet",
                    request.extraHeader.substr(0, request.extraHeader.find(':')) + " " + request.url);
  req.proxy = proxy;
  req.connectTimeoutMs = request.connectTimeoutMs;
  req.receiveTimeoutMs = request.receiveTimeoutMs;
  req.totalTimeoutMs = request.totalTimeoutMs;
  req.cancel = request.cancel;

  HttpResult res;
  if (v.keepAlive) {
    // Both are made at the first call and kept, so later calls on this object reuse the connection
    // and send the cookies collected so far.
    if (!session) session = std::make_unique<HttpTransport>();
    if (!cookies) cookies = std::make_unique<HttpCookieJar>();
    req.cookies = cookies.get();
    res = session->Send(req);
  } else {
    // A fresh jar for each request, so no cookie passes from one call to the next. It must live
    // until HttpSend returns, since req holds only its address.
    HttpCookieJar jar;
    req.cookies = &jar;
    res = HttpSend(req);
  }

  if (res.error == HttpError::BadUrl) {
    logBadUrl();
    return result;
  }
  if (res.error == HttpError::TooLarge) {
    // The server answered, but its body passed the cap: its status, no body.
    result->status = res.status;
    result->headers = res.rawHeaders;
    result->sendFailed = 1;
    log.LogWebError(v.place, "Antwort zu groß", res.errorText + " " + request.url);
    return result;
  }
  // Catches a 200 whose body broke off: status stays -1 and the body empty, so half a page cannot
  // pass for a full one. An error status such as 503 goes on even if its body was cut, because the
  // status alone is the news.
  if (!res.ok() && res.status < 400) {
    // No complete answer: never reported as a status, never a body.
    result->sendFailed = 1;
    log.LogWebError(v.place, v.sendFailedText, RequestHeadersForLog(headerText) + "\n" + res.errorText);
    return result;
  }

  result->headers = res.rawHeaders;
  result->status = res.status;
  const std::string status = IntToString(res.status);
  // The order of the cases matters with the flags: a 407 in GetHead has no entry of its own and
  // falls through to the last branch, which writes "Verbindung Returncode407". A 304 in Get ends
  // there too.
  if (res.status == 200) {
    if (v.successText) log.LogWebError(v.place, v.successText, "");
    if (v.readBody) result->body = JoinBodyLines(std::move(res.body));
  } else if (res.status == 401) {
    log.LogWebError(v.place, v.deniedText + ResponseHeadersForLog(res.rawHeaders), "");
  } else if (res.status == 407 && v.own407) {
    log.LogWebError(v.place, "Brauche Authentifizierung\n\r" + ResponseHeadersForLog(res.rawHeaders), "");
  } else if (res.status == 304 && v.quiet304) {
    // unchanged
  } else {
    log.LogWebError(v.place, v.returncodeText + status, v.returncodeWithUrl ? request.url : std::string());
  }

  if (v.takeSessionId) {
    std::string id;
    // Looked for after the status cases, so an answer with an error status can also deliver a
    // session id. The log entry gives the URL and leaves out the id.
    if (FindSessionCookie(res.rawHeaders, id)) {
      result->sessionId = id;
      log.LogWebError(v.place, "Session_ID", request.url);
    }
  }
  return result;
}
