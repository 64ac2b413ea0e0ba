#pragma once
// CWebGrab: the program's HTTP client for marketplace pages and the maker's
// servers. A caller makes one on its own stack, sets its options (time-outs,
// proxy, credentials, reload, client identity), calls one fetch that writes
// the response body into a text of the caller's, and destroys the object.
//
//   CWebGrab grab;
//   grab.SetTimeout(theConfig.httpTimeoutMs);
//   grab.SetProxy(theConfig.GetProxy());
//   std::string page;
//   if (grab.GetFile(url, page, userAgent)) ...
//
// Each object owns at most one session (CWebGrabSession): the agent name, the
// receive time-out and the proxy are taken over when the first fetch makes it;
// options set later do not reach an existing session. Later fetches with the
// same object reuse the session and its connections.
//
// A body over the size cap, or a gzip body that does not inflate (or inflates
// past the cap), ends the fetch with false, an empty body and GetLastError();
// GetStatusCode() still tells the server's status.
//
// Every request is sent once, with its headers. Server credentials
// (SetCredentials) go with the next request only, and only to the server it is
// addressed to; proxy credentials go to the proxy only. Every request has a
// connect, a receive and a total time-out, and the body size is capped. Cookies
// a server sets are kept by the object and sent back only to that server.
//
// Failures reach the caller as false (never an exception); the explanation
// goes to the web error log. An answer with a status of 400 or more is a
// failure: the caller never gets an error page as a result. GetStatusCode()
// tells the status of the last answer.
//
// Not shared between objects, except the one lock of GetFileLocked. An object
// belongs to the thread that uses it.
#include "core/ProxySettings.h"
#include "platform/HttpTransport.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A window whose text shows the progress of a session.
// Why a request failed, in the dealer's words, as agents' status texts name
// it ("Proxy: Anmeldung abgelehnt", "Server: Fehler 503", "Keine Verbindung
// zum Server"); empty for an answer below 400 that came whole and for a
// request the cancel flag ended.
std::string RequestFailureReason(const HttpResult& res, bool viaProxy);

class CWebStatusWindow {
 public:
  virtual ~CWebStatusWindow() = default;
  // Sets the window's text and redraws it at once.
  virtual void SetWindowText(const std::string& text) = 0;
};

// Progress numbers of a session's status callback.
enum WebStatus : unsigned long {
  INTERNET_STATUS_RESOLVING_NAME = 10,
  INTERNET_STATUS_NAME_RESOLVED = 11,
  INTERNET_STATUS_CONNECTING_TO_SERVER = 20,
  INTERNET_STATUS_CONNECTED_TO_SERVER = 21,
  INTERNET_STATUS_SENDING_REQUEST = 30,
  INTERNET_STATUS_REQUEST_SENT = 31,
  INTERNET_STATUS_RECEIVING_RESPONSE = 40,
  INTERNET_STATUS_RESPONSE_RECEIVED = 41,
  INTERNET_STATUS_CLOSING_CONNECTION = 50,
  INTERNET_STATUS_CONNECTION_CLOSED = 51,
  INTERNET_STATUS_HANDLE_CREATED = 60,
  INTERNET_STATUS_HANDLE_CLOSING = 70,
  INTERNET_STATUS_REQUEST_COMPLETE = 100,
};

// The information of INTERNET_STATUS_REQUEST_COMPLETE (8 bytes).
struct INTERNET_ASYNC_RESULT {
  std::uint32_t dwResult;
  std::uint32_t dwError;
};

// The internet session of one CWebGrab: the connections it keeps, the options
// fixed when it was made, and the last progress or error text.
class CWebGrabSession {
 public:
  explicit CWebGrabSession(const std::string& agent);
  CWebGrabSession(const std::string& agent, CWebStatusWindow* statusWnd);
  ~CWebGrabSession();
  CWebGrabSession(const CWebGrabSession&) = delete;
  CWebGrabSession& operator=(const CWebGrabSession&) = delete;

  // Turns a progress number into its text (info: the host name for 10 and
  // 11, an INTERNET_ASYNC_RESULT for 100) and shows it.
  void OnStatusCallback(unsigned long context, unsigned long status, const void* info, unsigned long infoLength);
  // Keeps at most 511 characters; shows them in the status window when there is one.
  void SetStatusText(const std::string& text);
  const std::string& GetStatusText() const { return m_strStatus; }
  // Drops the kept connections.
  void Close();

  const std::string& AgentName() const { return m_strAgent; }
  HttpTransport& Transport();

  CWebStatusWindow* m_pStatusWnd = nullptr;  // not owned, may be null
  std::string m_strStatus;
  // Fixed when the session is made (CWebGrab::CreateSession).
  long m_nReceiveTimeoutMs = 0;
  HttpProxy m_proxy;  // how requests leave; credentials are added per request

 private:
  std::string m_strAgent;
  std::unique_ptr<HttpTransport> m_transport;
};

class CWebGrab {
 public:
  // The largest body a fetch accepts (999 blocks of 4095 bytes); exactly this
  // many bytes are fine. A gzip body may inflate to no more than this either.
  static constexpr std::size_t kMaxBodyBytes = 999u * 4095u;
  static constexpr unsigned kDefaultConnectTimeoutMs = 30000;
  static constexpr unsigned kDefaultReceiveTimeoutMs = 60000;  // when SetTimeout gave none
  static constexpr unsigned kDefaultTotalTimeoutMs = 180000;
  static constexpr unsigned kPostReceiveTimeoutMs = 10000;
  // Pages of these hosts come back as one line (their line ends removed); the
  // test is a plain, case-sensitive "contains" on the caller's URL.
  static constexpr const char* kMobileDomain = "mobile.de";

  CWebGrab();
  ~CWebGrab();
  CWebGrab(const CWebGrab&) = delete;
  CWebGrab& operator=(const CWebGrab&) = delete;

  // Receive time-out in milliseconds (longest wait without data); 0 keeps the default.
  void SetTimeout(unsigned milliseconds);
  // Time to open a connection, and longest time of a whole request; 0 keeps the default.
  void SetConnectTimeout(unsigned milliseconds);
  void SetTotalTimeout(unsigned milliseconds);
  // Body size cap (kMaxBodyBytes unless set).
  void SetMaxBodyBytes(std::size_t bytes);
  // Ask caches on the way (proxies) for a fresh copy.
  void SetReload(bool reload) { m_bReload = reload; }
  // Keep the body exactly as sent, whatever the host (pictures).
  void SetBinary(bool binary) { m_bBinary = binary; }
  // A flag that ends a fetch under way early once set (not owned; null: none).
  // The fetch then fails as cancelled.
  void SetCancelFlag(const std::atomic<bool>* cancel) { m_pCancel = cancel; }
  // Takes host, port and the two flags; the account only when a proxy user is
  // set. Requests follow WebRequestProxy (core/WebSupport.h): the named proxy
  // when the proxy is on, no proxy at all when it is off, and the account only
  // ever to the named proxy.
  void SetProxy(ProxySettings proxy);
  // Basic credentials for the next fetch only.
  void SetCredentials(const std::string& user, const std::string& password);

  // GET of url into body. gzip: ask for and read a gzip-compressed body. Pages
  // of AutoScout24, TruckScout24 and the Mobile marketplace come back without
  // line breaks, every other page as sent.
  bool GetFile(const std::string& url, std::string& body, const std::string& agent, bool gzip = false,
               CWebStatusWindow* statusWnd = nullptr);
  // GetFile while holding one process-wide lock (the AutoScout24 search
  // threads fetch one at a time). The time-outs bound how long it is held.
  bool GetFileLocked(const std::string& url, std::string& body, const std::string& agent, bool gzip = false,
                     CWebStatusWindow* statusWnd = nullptr);
  // GetFile with the account of the maker's server. Without its password
  // (the settings give none) nothing is sent: false, and the run log and the
  // web error log say why.
  bool GetFileWithServerLogin(const std::string& url, std::string& body, const std::string& agent,
                              bool gzip = false, CWebStatusWindow* statusWnd = nullptr);
  // GET for the maker's feed servers: the client headers (key and token only
  // when set), the session cookie m_strSessionCookie sent and renewed from
  // the answer, the body as sent.
  bool GetFileZRService(const std::string& url, std::string& body, const std::string& agent,
                        CWebStatusWindow* statusWnd = nullptr);
  // POST of body with the given header lines, through the proxy of the
  // settings; the answer's lines joined, or empty unless the server answered
  // 200. Outcomes go to the SOAP log. The object's session, credentials and
  // client identity are not used; clientName and clientKey are not sent.
  std::string Post(std::string url, std::string headers, std::string body, std::string clientName,
                   std::string clientKey);

  // Closes any session and makes a new one with the agent name, the status
  // window, the receive time-out and the proxy. True when a session exists.
  bool CreateSession(const std::string& agent, CWebStatusWindow* statusWnd);
  void CloseSession();
  // The session's last progress or error text; "Session nicht instanziert" without a session.
  std::string GetStatusText() const;
  // A read failed since the object was made (the message in GetLastError).
  bool HasError() const { return !m_strLastError.empty(); }
  const std::string& GetLastError() const { return m_strLastError; }
  // Status of the last answer; -1 when none came.
  int GetStatusCode() const { return m_nStatus; }
  // Why the last fetch failed, in the dealer's words ("Proxy: Anmeldung
  // abgelehnt", "Server: Fehler 503", "Keine Verbindung zum Server"); empty
  // after a fetch that worked or that the cancel flag ended.
  const std::string& GetFailureReason() const { return m_strFailure; }
  // URL of the last GetFile call.
  const std::string& GetURL() const { return m_strURL; }

  // Client identity of the maker's servers, set by the callers directly.
  std::string m_strClientV;
  std::string m_strClientKey;
  std::string m_strClientID;
  std::string m_strClientToken;  // hashed into "ClientToken"; never sent itself
  bool m_bSendClientHeaders = false;
  // "ASP.NET_SessionId" of the maker's feed server (GetFileZRService only).
  std::string m_strSessionCookie;

 private:
  enum class Kind { GetFile, ZRService };
  bool Fetch(Kind kind, const std::string& url, std::string& body, const std::string& agent, bool gzip,
             CWebStatusWindow* statusWnd);
  std::vector<std::string> BuildHeaders(Kind kind, bool gzip);
  void SetSessionStatus(const std::string& text);

  std::string m_strProxyPassword;
  std::string m_strProxyUser;
  std::string m_strAuthPassword;
  std::string m_strAuthUser;
  std::string m_strHeaders;  // header lines of the last request, CR LF each
  bool m_bProxyAuthSent = false;
  bool m_bProxyAuth = false;
  bool m_bAuthPending = false;
  std::unique_ptr<CWebGrabSession> m_pSession;
  unsigned m_nTimeout = 0;
  bool m_bReload = false;
  bool m_bBinary = false;
  const std::atomic<bool>* m_pCancel = nullptr;
  bool m_bUseProxy = false;
  bool m_bAutoProxy = false;
  std::string m_strProxyPort;
  std::string m_strLastError;
  std::string m_strFailure;
  std::string m_strProxyAddress;
  std::string m_strURL;

  unsigned m_nConnectTimeout = kDefaultConnectTimeoutMs;
  unsigned m_nTotalTimeout = kDefaultTotalTimeoutMs;
  std::size_t m_nMaxBody = kMaxBodyBytes;
  int m_nStatus = -1;
  HttpCookieJar m_cookies;
};
