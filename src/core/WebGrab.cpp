/*
 * Fetches web pages for CWebGrab over a session that holds the transport, the proxy and the status
 * text, and posts SOAP texts on a separate path. GetFile and GetFileZRService both end in Fetch,
 * which opens a session if there is none, builds the headers, sends, sorts out the failures and
 * only then decodes or joins the body. Cookies, client headers and login data belong to CWebGrab
 * and so outlast a session. Post shares the connect and total time-outs, the size limit and the
 * cancel flag with Fetch, but neither its session nor its cookies.
 */
#include "core/WebGrab.h"

#include "core/Convert.h"
#include "core/HttpFileEx.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/SmallServices.h"
#include "core/WebSupport.h"
#include "platform/HttpFile.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// The one lock of GetFileLocked.
std::mutex g_getFileLock;

constexpr std::size_t kMaxStatusText = 511;
constexpr std::size_t kMaxErrorDetail = 254;

std::string Cut(const std::string& text, std::size_t n) { return text.size() > n ? text.substr(0, n) : text; }

// The web error log's message for an answer with an error status.
std::string StatusMessage(int status) {
  if (status == 401) return "Zugang verweigert";
  if (status == 407) return "Brauche Authentifizierung";
  return "Verbindung Returncode " + IntToString(status);
}

}  // namespace

// Gives the short reason shown for a failed request; empty means success or a cancelled request,
// which needs no explanation. The status is judged before the transport error, as it says more: a
// 503 whose body broke off yields "Server: Fehler 503", not "Antwort abgebrochen". A 404 yields
// "Server: Antwort 404".
std::string RequestFailureReason(const HttpResult& res, bool viaProxy) {
  if (res.error == HttpError::Cancelled) return {};
  if (res.status == 407) return "Proxy: Anmeldung abgelehnt";
  if (res.status == 401) return "Server: Anmeldung abgelehnt (401)";
  if (res.status == 403) return "Server: Zugriff verweigert (403)";
  if (res.status >= 500) return "Server: Fehler " + IntToString(res.status);
  if (res.status >= 400) return "Server: Antwort " + IntToString(res.status);
  switch (res.error) {
    case HttpError::None: return {};
    case HttpError::BadUrl: return "Adresse nicht verwendbar";
    case HttpError::BadProxy: return "Proxy: Einstellung nicht verwendbar";
    // Without a proxy the text must not send the user looking for one; with a proxy the two causes
    // cannot be told apart here.
    case HttpError::Connect: return viaProxy ? "Keine Verbindung zum Proxy oder Server" : "Keine Verbindung zum Server";
    case HttpError::Timeout: return "Zeitüberschreitung";
    case HttpError::TooLarge: return "Antwort zu groß";
    case HttpError::TooManyRedirects:
    case HttpError::Redirect: return "Weiterleitung nicht gefolgt";
    default: return "Antwort abgebrochen";
  }
}

namespace {

// Pages of these hosts are read as one line.
bool JoinsLines(const std::string& url) {
  return url.find(CWebGrab::kMobileDomain) != std::string::npos || url.find("autoscout") != std::string::npos ||
         url.find("truckscout") != std::string::npos;
}

std::string BasicCredentials(const std::string& user, const std::string& password) {
  return BaseCoder::Encode(user + ":" + password);
}

}  // namespace

// ---------------------------------------------------------------------------
// CWebGrabSession

CWebGrabSession::CWebGrabSession(const std::string& agent) : CWebGrabSession(agent, nullptr) {}

CWebGrabSession::CWebGrabSession(const std::string& agent, CWebStatusWindow* statusWnd)
    : m_pStatusWnd(statusWnd), m_strAgent(agent) {}

CWebGrabSession::~CWebGrabSession() = default;

// Makes the transport at first use. After Close the next call makes a new one, so a reference
// obtained earlier must not be kept across Close.
HttpTransport& CWebGrabSession::Transport() {
  if (!m_transport) m_transport = std::make_unique<HttpTransport>();
  return *m_transport;
}

void CWebGrabSession::Close() { m_transport.reset(); }

void CWebGrabSession::OnStatusCallback(unsigned long /*context*/, unsigned long status, const void* info,
                                       unsigned long infoLength) {
  // Reads at most infoLength bytes and stops at the first zero byte, so the text may come with or
  // without a terminator: the six bytes "abc", zero, "xy" give "abc".
  auto infoText = [&]() -> std::string {
    if (!info || infoLength == 0) return {};
    const char* s = static_cast<const char*>(info);
    return std::string(s, strnlen(s, infoLength));
  };
  char buffer[96];
  switch (status) {
    case INTERNET_STATUS_RESOLVING_NAME: SetStatusText("Resolving name for " + infoText()); break;
    case INTERNET_STATUS_NAME_RESOLVED: SetStatusText("Resolved name for " + infoText()); break;
    case INTERNET_STATUS_CONNECTING_TO_SERVER: SetStatusText("Connecting to socket address "); break;
    case INTERNET_STATUS_CONNECTED_TO_SERVER: SetStatusText("Connected to socket address"); break;
    case INTERNET_STATUS_SENDING_REQUEST: SetStatusText("Sending request..."); break;
    case INTERNET_STATUS_REQUEST_SENT: SetStatusText("Request sent"); break;
    case INTERNET_STATUS_RECEIVING_RESPONSE: break;
    case INTERNET_STATUS_RESPONSE_RECEIVED: SetStatusText("Response received"); break;
    case INTERNET_STATUS_CLOSING_CONNECTION: SetStatusText("Closing the connection to the server"); break;
    case INTERNET_STATUS_CONNECTION_CLOSED: SetStatusText("Connection to the server closed"); break;
    case INTERNET_STATUS_HANDLE_CREATED: SetStatusText(""); break;
    case INTERNET_STATUS_HANDLE_CLOSING: break;
    case INTERNET_STATUS_REQUEST_COMPLETE:
      // The size is compared before the bytes are taken as a structure, and memcpy is used because
      // a void pointer promises no alignment. The format pads to eight hex digits: 42 appears as
      // 0000002A.
      if (info && infoLength == sizeof(INTERNET_ASYNC_RESULT)) {
        INTERNET_ASYNC_RESULT result;
        std::memcpy(&result, info, sizeof result);
        std::snprintf(buffer, sizeof buffer, "Request complete, dwResult = %8.8X, dwError = %8.8X",
                      static_cast<unsigned>(result.dwResult), static_cast<unsigned>(result.dwError));
        SetStatusText(buffer);
      } else {
        SetStatusText("Request complete");
      }
      break;
    default:
      std::snprintf(buffer, sizeof buffer, "Unknown status: %lu", status);
      SetStatusText(buffer);
      break;
  }
}

void CWebGrabSession::SetStatusText(const std::string& text) {
  // The shortened text is stored even without a window, so that GetStatusText can return it later.
  m_strStatus = Cut(text, kMaxStatusText);
  if (m_pStatusWnd) m_pStatusWnd->SetWindowText(m_strStatus);
}

// ---------------------------------------------------------------------------
// CWebGrab

CWebGrab::CWebGrab() = default;

CWebGrab::~CWebGrab() { CloseSession(); }

// Read only by CreateSession, so a new value has no effect on a session already open. The connect
// and total time-outs below are read anew by every Fetch.
void CWebGrab::SetTimeout(unsigned milliseconds) { m_nTimeout = milliseconds; }

void CWebGrab::SetConnectTimeout(unsigned milliseconds) {
  // Zero selects the default and does not mean "no limit"; the same holds for the total time-out.
  m_nConnectTimeout = milliseconds ? milliseconds : kDefaultConnectTimeoutMs;
}

void CWebGrab::SetTotalTimeout(unsigned milliseconds) {
  m_nTotalTimeout = milliseconds ? milliseconds : kDefaultTotalTimeoutMs;
}

void CWebGrab::SetMaxBodyBytes(std::size_t bytes) { m_nMaxBody = bytes; }

// Address, port and the two switches reach the session only in CreateSession, so set them before
// the first fetch or open a new session afterwards. The account is different: Fetch reads it for
// each request.
void CWebGrab::SetProxy(ProxySettings proxy) {
  m_strProxyAddress = std::move(proxy.proxyserver);
  m_strProxyPort = std::move(proxy.proxyPort);
  m_bUseProxy = proxy.useProxy;
  m_bAutoProxy = proxy.isAutoProxy;
  if (!proxy.proxyuser.empty()) {
    m_strProxyPassword = std::move(proxy.proxypass);
    m_strProxyUser = std::move(proxy.proxyuser);
    m_bProxyAuth = true;
  }
}

// Arms the login for the next request only. BuildHeaders uses it up, so a caller that needs it
// again must set it again.
void CWebGrab::SetCredentials(const std::string& user, const std::string& password) {
  m_strAuthUser = user;
  m_strAuthPassword = password;
  m_bAuthPending = true;
}

bool CWebGrab::CreateSession(const std::string& agent, CWebStatusWindow* statusWnd) {
  // The old session goes first, together with its open connections, so the new one starts with the
  // settings as they are now.
  CloseSession();
  m_pSession = std::make_unique<CWebGrabSession>(agent, statusWnd);
  m_pSession->m_nReceiveTimeoutMs = m_nTimeout ? static_cast<long>(m_nTimeout) : kDefaultReceiveTimeoutMs;
  // The rule of every web request; the account is added per request.
  ProxySettings proxy;
  proxy.useProxy = m_bUseProxy;
  proxy.isAutoProxy = m_bAutoProxy;
  proxy.proxyserver = m_strProxyAddress;
  proxy.proxyPort = m_strProxyPort;
  m_pSession->m_proxy = WebRequestProxy(proxy);
  return m_pSession != nullptr;
}

void CWebGrab::CloseSession() {
  // Makes repeated calls harmless, as when the destructor follows an explicit close.
  if (!m_pSession) return;
  m_pSession->Close();
  m_pSession.reset();
}

std::string CWebGrab::GetStatusText() const {
  if (!m_pSession) return "Session nicht instanziert";
  return m_pSession->GetStatusText();
}

void CWebGrab::SetSessionStatus(const std::string& text) {
  if (m_pSession) m_pSession->SetStatusText(text);
}

bool CWebGrab::GetFileLocked(const std::string& url, std::string& body, const std::string& agent, bool gzip,
                             CWebStatusWindow* statusWnd) {
  // Held for the whole transfer, so callers of this method run one after another across all
  // CWebGrab objects. Plain GetFile calls do not wait for it.
  std::lock_guard<std::mutex> lock(g_getFileLock);
  return GetFile(url, body, agent, gzip, statusWnd);
}

bool CWebGrab::GetFileWithServerLogin(const std::string& url, std::string& body, const std::string& agent,
                                      bool gzip, CWebStatusWindow* statusWnd) {
  const WebAccount account = GetWebAccount(WebAccountKind::MakerServer);
  if (!WebAccountComplete(account)) {
    // Without the account the server would only refuse: nothing is sent.
    const std::string text = WebAccountMissingText(WebAccountKind::MakerServer);
    TheLogger().Log("CWebGrab::GetFileWithServerLogin: " + text + " Nicht gesendet: " + url);
    TheLogger().LogWebError("CWebGrab::GetFileWithServerLogin", text, url);
    // Fetch is not reached on this path, so the body and status of an earlier call are reset here.
    body.clear();
    m_nStatus = -1;
    return false;
  }
  // Must directly precede the fetch: the credentials go to whichever request builds its headers
  // next.
  SetCredentials(account.user, account.password);
  return GetFile(url, body, agent, gzip, statusWnd);
}

bool CWebGrab::GetFile(const std::string& url, std::string& body, const std::string& agent, bool gzip,
                       CWebStatusWindow* statusWnd) {
  m_strURL = url;
  return Fetch(Kind::GetFile, url, body, agent, gzip, statusWnd);
}

bool CWebGrab::GetFileZRService(const std::string& url, std::string& body, const std::string& agent,
                                CWebStatusWindow* statusWnd) {
  return Fetch(Kind::ZRService, url, body, agent, false, statusWnd);
}

// Builds the header lines of one request. It changes state by clearing the pending login, so call
// it exactly once per request.
std::vector<std::string> CWebGrab::BuildHeaders(Kind kind, bool gzip) {
  std::vector<std::string> lines;
  if (m_bSendClientHeaders) {
    lines.push_back("ClientV: " + m_strClientV);
    lines.push_back("ClientID: " + m_strClientID);
    // GetFile sends the ClientKey line even with an empty key; GetFileZRService leaves it out
    // then.
    if (kind == Kind::GetFile || !m_strClientKey.empty()) lines.push_back("ClientKey: " + m_strClientKey);
    // The token itself is not sent, only the MD5 of ID and token written together: ID "12" and
    // token "ab" hash "12ab".
    if (!m_strClientToken.empty()) lines.push_back("ClientToken: " + Md5Hex(m_strClientID + m_strClientToken));
  }
  // Server credentials go with this one request only.
  if (m_bAuthPending) {
    m_bAuthPending = false;
    lines.push_back("Authorization: Basic " + BasicCredentials(m_strAuthUser, m_strAuthPassword));
  }
  if (gzip) lines.push_back("Accept-Encoding: gzip");
  if (m_bReload) {
    lines.push_back("Cache-Control: no-cache");
    lines.push_back("Pragma: no-cache");
  }
  return lines;
}

bool CWebGrab::Fetch(Kind kind, const std::string& url, std::string& body, const std::string& agent, bool gzip,
                     CWebStatusWindow* statusWnd) {
  const char* place = kind == Kind::GetFile ? "CWebGrab::GetFile" : "CWebGrab::GetFileZRService";
  Logger& log = TheLogger();
  // Reset first, so that every early return leaves an empty body, status -1 and no reason from the
  // call before.
  body.clear();
  m_nStatus = -1;
  m_strFailure.clear();
  // The agent counts only when a session is created here. With one already open, the request takes
  // its name from the session and the argument is ignored.
  if (!m_pSession && !CreateSession(agent, statusWnd)) {
    m_strFailure = "Keine Verbindung aufgebaut";
    return false;
  }
  // A null argument keeps the window of the earlier call. The session writes to that window, so it
  // must still exist or be replaced by then.
  if (statusWnd) m_pSession->m_pStatusWnd = statusWnd;

  HttpRequest req;
  req.url = url;
  req.userAgent = m_pSession->AgentName();
  m_strHeaders.clear();
  for (const std::string& line : BuildHeaders(kind, gzip)) {
    // m_strHeaders records just the lines the request accepted. For a refused line the log gets
    // the part before the colon, for example "Authorization", and so no credentials.
    if (req.AddHeader(line)) {
      m_strHeaders += line + "\r\n";
    } else {
      log.LogWebError(place, "Kopfzeile nicht gesendet", line.substr(0, line.find(':')) + " " + url);
    }
  }
  req.proxy = m_pSession->m_proxy;
  // The account goes only to a proxy named in the settings, not to a direct connection or one the
  // system chooses.
  if (m_bProxyAuth && req.proxy.mode == HttpProxy::Mode::Named) {
    req.proxy.auth = HttpBasicCredentials{m_strProxyUser, m_strProxyPassword};
    m_bProxyAuthSent = true;
  }
  req.connectTimeoutMs = m_nConnectTimeout;
  req.receiveTimeoutMs = m_pSession->m_nReceiveTimeoutMs;
  req.totalTimeoutMs = m_nTotalTimeout;
  req.maxBodyBytes = m_nMaxBody;
  req.cookies = &m_cookies;
  req.cancel = m_pCancel;
  // Puts the id from the last GetFileZRService answer into the jar for this URL; it has to happen
  // before Send, which reads the jar.
  if (kind == Kind::ZRService && !m_strSessionCookie.empty()) m_cookies.Set(url, "ASP.NET_SessionId", m_strSessionCookie);

  m_pSession->OnStatusCallback(1, INTERNET_STATUS_SENDING_REQUEST, nullptr, 0);
  HttpResult res = m_pSession->Transport().Send(req);
  m_nStatus = res.status;
  // Set ahead of the branches below, so each of them may return without giving a reason of its
  // own.
  m_strFailure = RequestFailureReason(res, req.proxy.mode != HttpProxy::Mode::Direct);
  // Without a status line nothing was received, so the status text stays at "Sending request..."
  // until the failure branch replaces it.
  if (res.status > 0) m_pSession->OnStatusCallback(1, INTERNET_STATUS_RESPONSE_RECEIVED, nullptr, 0);

  // Binary data must keep its line-end bytes, and a gzip page gets its lines from the reader
  // below, so both are left out of the joining.
  const bool joinLines = kind == Kind::GetFile && !gzip && !m_bBinary && JoinsLines(url);

  // Tested before the status, so an oversized error page is logged as too large and not by its
  // number.
  if (res.error == HttpError::TooLarge) {
    // The status stays the server's; nothing of the body is handed out.
    log.LogWebError(place, "Antwort zu groß", Cut(res.errorText, kMaxErrorDetail) + " " + url);
    m_strLastError = res.errorText;
    SetSessionStatus(res.errorText);
    return false;
  }
  // A redirect to a URL that is not followed (ftp:, file:, ...) is no document.
  if (res.error == HttpError::Redirect) {
    std::string location;
    FindHttpHeader(res.rawHeaders, "Location", location);
    log.LogWebError(place, "Weiterleitung nicht gefolgt", Cut(location, kMaxErrorDetail) + " " + url);
    SetSessionStatus(res.errorText);
    return false;
  }
  // An error page is never handed out as a result.
  if (res.status >= 400) {
    const std::string message = StatusMessage(res.status);
    log.LogWebError(place, message, url);
    SetSessionStatus(message);
    return false;
  }
  // Two cases share this block. With a negative status no answer came and the body stays empty.
  // Otherwise, say a 200 that broke off, the part received is handed out although the result is
  // false, so callers must look at the return value before they use the body.
  if (!res.ok()) {
    if (res.status < 0) {
      // No answer came back: the request could not be opened or sent, or the
      // answer broke off before its headers were complete.
      log.LogWebError(place, "Fehler 1 CInternetException", Cut(res.errorText, kMaxErrorDetail) + " " + url);
      SetSessionStatus(res.errorText);
      return false;
    }
    // The answer broke off while its body was read; the body keeps what came.
    log.LogWebError(place, joinLines ? "Fehler 2 CInternetException" : "Fehler 5 CInternetException",
                    Cut(res.errorText, kMaxErrorDetail) + " " + url);
    m_strLastError = res.errorText;
    SetSessionStatus(res.errorText);
    body = joinLines ? JoinBodyLines(std::move(res.body)) : std::move(res.body);
    return false;
  }

  // Copied now because res may be moved into the file object below, while the session cookie is
  // looked up afterwards.
  std::string rawHeaders = res.rawHeaders;
  if (kind == Kind::GetFile && gzip) {
    CHttpFile file(std::move(res));
    CHttpFileEx::Options options;
    // The transport limited the bytes received; this limits the bytes after unpacking, since a
    // small compressed answer can grow far beyond its size.
    options.maxDecodedBytes = m_nMaxBody;
    CHttpFileEx reader(&file, options);
    std::string text, line;
    // Lines keep a carriage return and lose their line feed.
    while (reader.ReadString(line)) text += line;
    text += line;  // the last line, unfinished
    // The loop ends the same way at the end of the data and on an error, so the two are told apart
    // here. The text has not reached body yet, which therefore stays empty.
    if (reader.HasError() || reader.TooLarge()) {
      // A partly decoded page is no result.
      m_strLastError = reader.TooLarge() ? "Entpackt mehr als " + std::to_string(m_nMaxBody) + " Bytes"
                                         : std::string("Fehlerhafte gzip-Daten");
      log.LogWebError(place, "gzip", m_strLastError + " " + url);
      // Replaces the empty reason from above: for the transport this request was a success.
      m_strFailure = "Antwort nicht lesbar (gzip)";
      SetSessionStatus("gzip");
      return false;
    }
    body = std::move(text);
  } else if (joinLines) {
    body = JoinBodyLines(std::move(res.body));
  } else {
    body = std::move(res.body);
  }

  if (kind == Kind::ZRService) {
    std::string session;
    // Reached only after a complete answer without error status. An answer that sets no session
    // cookie leaves the earlier id in use.
    if (FindSessionCookie(rawHeaders, session)) m_strSessionCookie = session;
  }
  SetSessionStatus("");
  return true;
}

// Sends one POST and returns the joined body of a 200 answer. An empty string stands for every
// failure as well as for an empty 200 body; the SOAP log tells them apart. The proxy comes from
// the program's settings, not from SetProxy, and m_nStatus and m_strFailure keep the values of the
// last fetch.
std::string CWebGrab::Post(std::string url, std::string headers, std::string body, std::string /*clientName*/,
                           std::string /*clientKey*/) {
  static constexpr const char* kPlace = "CWebGrab::Post";
  Logger& log = TheLogger();
  const ProxySettings proxy = GetWebProxy();

  WebUrlParts parts;
  auto logBadUrl = [&] {
    log.LogSoap(kPlace, "Fehler bei AfxParseURL",
                "strURL=" + url + " strServer=" + parts.server + " strObject=" + parts.object);
  };
  if (!ParseWebUrl(url, parts)) {
    logBadUrl();
    return {};
  }

  HttpRequest req;
  req.method = "POST";
  // Copied, not moved like the body, because the log entry for an unusable URL still needs it
  // after the send.
  req.url = url;
  req.AddHeaderBlock(headers, true);
  req.body = std::move(body);
  req.userAgent = GetProductName();
  req.proxy = WebRequestProxy(proxy);
  req.connectTimeoutMs = m_nConnectTimeout;
  req.receiveTimeoutMs = kPostReceiveTimeoutMs;
  req.totalTimeoutMs = m_nTotalTimeout;
  req.maxBodyBytes = m_nMaxBody;
  // Lives for this call only, so a POST neither sees nor changes the cookies of the fetches.
  HttpCookieJar cookies;
  req.cookies = &cookies;
  req.cancel = m_pCancel;

  HttpResult res = HttpSend(req);
  if (res.error == HttpError::BadUrl) {
    logBadUrl();
    return {};
  }
  // Statuses from 400 up pass this test even if their body broke off, and are logged by number
  // below.
  if (!res.ok() && res.status < 400) {
    // A failed send is a failure, never an answer.
    log.LogSoap(kPlace, "Exception bei SendRequestEx", RequestHeadersForLog(headers) + "\n" + res.errorText);
    return {};
  }
  // Only 200 yields a body. Other success codes such as 204 land in the default case, are logged
  // as "Verbindung Returncode204" and give an empty string.
  switch (res.status) {
    case 200:
      log.LogSoap(kPlace, "Zugang erfolgreich HTTP_STATUS_OK", "");
      return JoinBodyLines(std::move(res.body));
    case 401: log.LogSoap(kPlace, "Zugang verweigert\n\r" + ResponseHeadersForLog(res.rawHeaders), ""); break;
    case 407: log.LogSoap(kPlace, "Brauche Authentifizierung\n\r" + ResponseHeadersForLog(res.rawHeaders), ""); break;
    default: log.LogSoap(kPlace, "Verbindung Returncode" + IntToString(res.status), ""); break;
  }
  return {};
}
