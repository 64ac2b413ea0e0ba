#pragma once
// WebAccess: single GET (and HEAD) requests to the maker's auction data server
// and lookup server, described by a request record, with status, response
// headers and body reported back. Update checks send a conditional header
// ("If-Modified-Since: ", "if-none-match: ") in extraHeader and treat 304 as
// "unchanged".
//
//   auto req = WebAccess::GetLookupCredentials(url);
//   req->extraHeader = "If-Modified-Since: " + httpDate;
//   WebAccess web;
//   auto res = web.GetResult(*req);
//   if (res->status == 200 && !res->sendFailed) ... res->body ...
//
// Failures never throw: the result tells (status -1 when no complete answer
// came, the server's status otherwise) and the web error log explains. The
// body is only ever filled from a complete 200 answer; an answer whose body
// passes the transport's size cap keeps its status, with sendFailed set. No log entry shows a
// password, the Basic credentials or a session id; response headers written
// to the log lose their Set-Cookie and Authorization lines.
//
// A caller makes a WebAccess on its stack per request (or, for GetKeepAlive, per
// series of requests on one thread).
#include "platform/HttpTransport.h"

#include <atomic>
#include <memory>
#include <string>

class WebAccess {
 public:
  static constexpr long kConnectTimeoutMs = 30000;
  static constexpr long kReceiveTimeoutMs = 10000;
  static constexpr long kTotalTimeoutMs = 120000;

  struct Request {
    bool useProxy = false;
    bool isAutoProxy = false;   // with useProxy: the system's proxy instead of the named one
    std::string url;
    std::string authorization;  // Base64 of user ":" password for the server, or empty
    std::string proxyserver;
    std::string proxyPort;
    std::string proxyuser;
    std::string proxypass;
    std::string userAgent;      // empty: the program's name
    std::string extraHeader;    // one header line without line end, or empty
    // Set when the server account is incomplete (the settings give no user or
    // no password): the log text saying so. Such a request is not sent.
    std::string missingAccount;
    // Time-outs of the request in milliseconds.
    long connectTimeoutMs = kConnectTimeoutMs;
    long receiveTimeoutMs = kReceiveTimeoutMs;
    long totalTimeoutMs = kTotalTimeoutMs;
    // A flag that ends the request under way once set (not owned; null: none).
    const std::atomic<bool>* cancel = nullptr;
  };

  struct Result {
    std::string body;     // lines joined without their line ends; empty unless status 200
    std::string headers;  // raw response headers, or empty
    int status = 0;       // HTTP status; -1 when no complete answer came
    int sendFailed = 0;   // 1 when the request could not be sent, its answer broke off or was too large
    // The server's "ASP.NET_SessionId" when the answer set one (never logged).
    std::string sessionId;
  };

  WebAccess();
  ~WebAccess();
  WebAccess(const WebAccess&) = delete;
  WebAccess& operator=(const WebAccess&) = delete;

  // A GET request for the auction data server (lookup server): the url, the
  // proxy of the settings, the program's client name as user agent and the
  // server account's Basic credentials. Without a complete account the
  // request is marked (missingAccount) and GetResult, Get and GetHead send
  // nothing: they write why into the run log and the web error log and
  // report sendFailed.
  static std::unique_ptr<Request> GetBCACredentials(const std::string& url);
  static std::unique_ptr<Request> GetLookupCredentials(const std::string& url);

  std::unique_ptr<Result> GetResult(const Request& request);
  // The body of a 200 answer, else empty (no extraHeader line).
  std::string Get(const Request& request);
  // Like Get, reusing this object's connections from call to call; no
  // Authorization and no extraHeader line.
  std::string GetKeepAlive(const Request& request);
  // HEAD request: the raw response headers when the status is 200, else empty.
  std::string GetHead(const Request& request);

  // Status of the last answer of Get, GetKeepAlive or GetHead; -1 when none.
  int GetLastStatus() const { return lastStatus_; }

 private:
  struct Variant;
  std::unique_ptr<Result> Run(const Request& request, const Variant& v);

  std::unique_ptr<HttpTransport> session;  // GetKeepAlive only
  std::unique_ptr<HttpCookieJar> cookies;  // GetKeepAlive only
  int lastStatus_ = -1;
};
