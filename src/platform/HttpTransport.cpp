#include "platform/HttpTransport.h"

#include "platform/HttpRedirect.h"
#include "platform/TlsTrust.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <libpsl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace {
std::atomic<long> g_defaultTotalTimeoutMs{kHttpDefaultTotalTimeoutMs};
}  // namespace

long HttpDefaultTotalTimeoutMs() { return g_defaultTotalTimeoutMs.load(); }

void SetHttpDefaultTotalTimeoutMs(long milliseconds) {
  if (milliseconds > 0) g_defaultTotalTimeoutMs.store(milliseconds);
}

void CurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kMaxHeaderBytes = 1024 * 1024;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Name of a header line ("Name: value" -> "Name"); empty when the line is not clean.
std::string_view HeaderName(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string_view name = line.substr(0, colon);
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return {};
  }
  return name;
}

bool IsCleanHeaderLine(std::string_view line) {
  if (HeaderName(line).empty()) return false;
  for (char c : line)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

// Percent-encodes the bytes a URL may not carry as they are (blanks, control
// characters, bytes above 0x7F and a few delimiters), as browsers do.
std::string EscapeUrl(std::string_view url) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
        c == '`' || c == '{' || c == '|' || c == '}') {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlDeleter>;

std::string UrlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return {};
  std::string out(text);
  curl_free(text);
  return out;
}

struct ParsedUrl {
  bool ok = false;
  std::string url;        // normalised
  std::string scheme;     // lower case
  std::string host;       // lower case
  std::string port;       // explicit port, empty when none
  std::string effectivePort;
  std::string path;       // path and query
  std::string Authority() const { return port.empty() ? host : host + ":" + port; }
  std::string Origin() const { return scheme + "://" + host + ":" + effectivePort; }
};

ParsedUrl ParseUrl(const std::string& text, const std::string* base = nullptr) {
  ParsedUrl p;
  CurlUrlPtr u(curl_url());
  if (!u) return p;
  if (base && curl_url_set(u.get(), CURLUPART_URL, base->c_str(), 0) != CURLUE_OK) return p;
  if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return p;
  p.scheme = AsciiLowerText(UrlPart(u.get(), CURLUPART_SCHEME));
  if (p.scheme != "http" && p.scheme != "https") return p;
  p.host = AsciiLowerText(UrlPart(u.get(), CURLUPART_HOST));
  if (p.host.empty()) return p;
  p.port = UrlPart(u.get(), CURLUPART_PORT);
  p.effectivePort = UrlPart(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  p.path = UrlPart(u.get(), CURLUPART_PATH);
  std::string query = UrlPart(u.get(), CURLUPART_QUERY);
  if (!query.empty()) p.path += "?" + query;
  p.url = UrlPart(u.get(), CURLUPART_URL);
  p.ok = !p.url.empty();
  return p;
}

bool ValidPort(const std::string& port) {
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  long v = std::strtol(port.c_str(), nullptr, 10);
  return v >= 1 && v <= 65535;
}

struct CurlSlist {
  curl_slist* list = nullptr;
  ~CurlSlist() { curl_slist_free_all(list); }
  bool Append(const std::string& line) {
    curl_slist* next = curl_slist_append(list, line.c_str());
    if (!next) return false;
    list = next;
    return true;
  }
};

// State of one hop, shared with libcurl's callbacks.
struct Hop {
  CURL* curl = nullptr;
  std::string headers;
  std::string body;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  bool headersTooLarge = false;
  // The header block of the latest answer ended with its empty line. libcurl
  // takes a connection that closes inside the headers for the end of the
  // answer, so this is what tells a complete header block from a cut one.
  bool headersComplete = false;
  const std::atomic<bool>* cancel = nullptr;
  long receiveTimeoutMs = 0;
  long connectTimeoutMs = 0;
  SteadyClock::time_point start;
  bool connected = false;
  SteadyClock::time_point lastActivity;
  curl_off_t lastDown = -1, lastUp = -1;
  bool idleTimedOut = false;
  bool cancelled = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  const size_t n = size * count;
  hop->lastActivity = SteadyClock::now();
  if (n > hop->maxBody - hop->body.size()) {
    hop->tooLarge = true;
    return 0;  // ends the transfer
  }
  hop->body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  const size_t n = size * count;
  hop->lastActivity = SteadyClock::now();
  // A new status line starts a new answer (interim 1xx, the proxy's tunnel answer).
  if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) hop->headers.clear();
  if (hop->headers.size() + n > kMaxHeaderBytes) {
    hop->headersTooLarge = true;
    return 0;
  }
  hop->headers.append(data, n);
  hop->headersComplete = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
  auto* hop = static_cast<Hop*>(user);
  if (hop->cancel && hop->cancel->load()) {
    hop->cancelled = true;
    return 1;
  }
  const auto now = SteadyClock::now();
  if (!hop->connected) {
    // The idle clock starts once the connection stands; the connect time-out
    // covers the time before. A connection taken over from an earlier request
    // may show no connect time, so having got past the connect time-out counts too.
    curl_off_t connectUs = 0, pretransferUs = 0;
    curl_easy_getinfo(hop->curl, CURLINFO_CONNECT_TIME_T, &connectUs);
    curl_easy_getinfo(hop->curl, CURLINFO_PRETRANSFER_TIME_T, &pretransferUs);
    if (connectUs > 0 || pretransferUs > 0 || down > 0 || up > 0 ||
        (hop->connectTimeoutMs > 0 && now - hop->start > std::chrono::milliseconds(hop->connectTimeoutMs))) {
      hop->connected = true;
      hop->lastActivity = now;
    }
    return 0;
  }
  if (down != hop->lastDown || up != hop->lastUp) {
    hop->lastDown = down;
    hop->lastUp = up;
    hop->lastActivity = now;
    return 0;
  }
  if (hop->receiveTimeoutMs > 0 &&
      now - hop->lastActivity > std::chrono::milliseconds(hop->receiveTimeoutMs)) {
    hop->idleTimedOut = true;
    return 1;
  }
  return 0;
}

HttpError MapCurlError(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpError::BadUrl;
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::BadProxy;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return HttpError::Connect;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK: return HttpError::Cancelled;
    default: return HttpError::Protocol;
  }
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A connection to the server (or the proxy) stood during the last transfer.
bool ReachedServer(CURL* curl) {
  char* ip = nullptr;
  return curl_easy_getinfo(curl, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip && *ip;
}

HttpResult Fail(HttpResult res, HttpError error, std::string text) {
  res.error = error;
  res.errorText = std::move(text);
  return res;
}

HttpResult SendWith(CURL* curl, const HttpRequest& req) {
  HttpResult res;
  res.finalUrl = req.url;
  if (!curl) return Fail(std::move(res), HttpError::Protocol, "HTTP library not available");

  ParsedUrl current = ParseUrl(EscapeUrl(req.url));
  if (!current.ok) return Fail(std::move(res), HttpError::BadUrl, "Not an http or https URL");
  const std::string firstOrigin = current.Origin();

  std::string proxyUrl;
  if (req.proxy.mode == HttpProxy::Mode::Named) {
    const std::string port = req.proxy.port.empty() ? std::string("80") : req.proxy.port;
    if (req.proxy.host.empty() || !ValidPort(port))
      return Fail(std::move(res), HttpError::BadProxy, "Proxy host or port not usable");
    for (char c : req.proxy.host)
      if (static_cast<unsigned char>(c) <= 0x20 || c == '/' || c == '@' || c == '?' || c == '#')
        return Fail(std::move(res), HttpError::BadProxy, "Proxy host not usable");
    proxyUrl = "http://" + req.proxy.host + ":" + port;
  }

  std::string method = req.method.empty() ? std::string("GET") : req.method;
  std::string body = req.body;
  const auto start = SteadyClock::now();
  const long totalTimeoutMs =
      req.totalTimeoutMs == kHttpTotalTimeoutDefault ? HttpDefaultTotalTimeoutMs() : req.totalTimeoutMs;

  for (int hops = 0;; ++hops) {
    const bool sameOrigin = current.Origin() == firstOrigin;
    const ParsedUrl target = ParseUrl(MapHttpRedirect(current.url));
    if (!target.ok) return Fail(std::move(res), HttpError::BadUrl, "Redirect table gives an unusable URL");

    long totalLeftMs = 0;
    if (totalTimeoutMs > 0) {
      auto used = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
      totalLeftMs = totalTimeoutMs - static_cast<long>(used);
      if (totalLeftMs <= 0) return Fail(std::move(res), HttpError::Timeout, "Total time-out reached");
    }

    // Header lines to the server and to the proxy.
    CurlSlist serverHeaders, proxyHeaders;
    bool hasAuthorization = false, hasHost = false, hasContentType = false;
    std::string cookieLine;
    for (const std::string& line : req.headers) {
      std::string_view name = HeaderName(line);
      if (EqualsNoCase(name, "Proxy-Authorization")) {
        // Only the proxy the dealer named ever sees a proxy account.
        if (req.proxy.mode == HttpProxy::Mode::Named && !req.proxy.auth) proxyHeaders.Append(line);
        continue;  // never to the server itself
      }
      if (EqualsNoCase(name, "Authorization")) {
        if (!sameOrigin) continue;
        hasAuthorization = true;
      }
      if (EqualsNoCase(name, "Cookie")) {
        if (!sameOrigin) continue;
        std::string_view value = TrimBlanks(std::string_view(line).substr(name.size() + 1));
        if (!value.empty()) cookieLine += (cookieLine.empty() ? "" : "; ") + std::string(value);
        continue;
      }
      if (EqualsNoCase(name, "Host")) hasHost = true;
      if (EqualsNoCase(name, "Content-Type")) hasContentType = true;
      // libcurl drops "Name:" with nothing after it; "Name;" sends the empty value.
      if (TrimBlanks(std::string_view(line).substr(name.size() + 1)).empty()) {
        serverHeaders.Append(std::string(name) + ";");
        continue;
      }
      serverHeaders.Append(line);
    }
    if (req.auth && sameOrigin && !hasAuthorization)
      serverHeaders.Append("Authorization: Basic " + HttpBase64(req.auth->user + ":" + req.auth->password));
    if (req.proxy.mode == HttpProxy::Mode::Named && req.proxy.auth)
      proxyHeaders.Append("Proxy-Authorization: Basic " +
                          HttpBase64(req.proxy.auth->user + ":" + req.proxy.auth->password));
    // A request sent elsewhere by the redirect table still names its own host.
    if (!hasHost && target.Authority() != current.Authority())
      serverHeaders.Append("Host: " + current.Authority());
    if (req.cookies) {
      std::string jar = req.cookies->CookiesFor(current.url);
      if (!jar.empty()) cookieLine += (cookieLine.empty() ? "" : "; ") + jar;
    }
    if (!cookieLine.empty()) serverHeaders.Append("Cookie: " + cookieLine);
    const bool sendsBody = method != "GET" && method != "HEAD" && (method == "POST" || !body.empty());
    if (sendsBody) {
      serverHeaders.Append("Expect:");  // no 100-continue round trip
      if (!hasContentType) serverHeaders.Append("Content-Type:");  // no form type of our own
    }

    curl_easy_reset(curl);
    Hop hop;
    hop.curl = curl;
    hop.maxBody = req.maxBodyBytes;
    hop.cancel = req.cancel;
    hop.receiveTimeoutMs = req.receiveTimeoutMs;
    hop.connectTimeoutMs = req.connectTimeoutMs;
    hop.start = hop.lastActivity = SteadyClock::now();
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, target.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A stop while the host name is still being looked up ends the request
    // at once: the lookup's thread is left to finish on its own.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_HTTP09_ALLOWED, 0L);  // an answer starts with a status line
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    ApplyTlsTrust(curl);
    if (method == "GET") {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
      if (method == "POST") curl_easy_setopt(curl, CURLOPT_POST, 1L);
      else curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
      if (sendsBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
      }
    }
    if (!req.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, req.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, serverHeaders.list);
    curl_easy_setopt(curl, CURLOPT_PROXYHEADER, proxyHeaders.list);
    switch (req.proxy.mode) {
      case HttpProxy::Mode::Direct: curl_easy_setopt(curl, CURLOPT_PROXY, ""); break;
      case HttpProxy::Mode::Named:
        curl_easy_setopt(curl, CURLOPT_PROXY, proxyUrl.c_str());
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
        break;
      case HttpProxy::Mode::Environment: break;
    }
    if (req.connectTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, req.connectTimeoutMs);
    if (totalLeftMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalLeftMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &hop);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &hop);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(curl);

    long status = 0, connectStatus = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    // Nothing that points into this hop may outlive it.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_PROXYHEADER, nullptr);

    res.finalUrl = hops == 0 ? req.url : current.url;
    res.rawHeaders = std::move(hop.headers);
    res.body = std::move(hop.body);
    // The size cap gives one result whether the length was announced (libcurl
    // stops at the Content-Length line) or not (the body outgrew the cap): the
    // status the server answered, no body, the error.
    const bool tooLarge = code != CURLE_OK && (hop.tooLarge || code == CURLE_FILESIZE_EXCEEDED);
    if (tooLarge) {
      if (!hop.headersComplete && status > 0) res.rawHeaders += "\r\n";
      res.body.clear();
    }
    // An answer whose header block never ended (the connection closed or
    // stalled inside it, or only a status line came) is no answer. libcurl
    // may even report such an answer as complete, with whatever status line
    // it saw and an empty body.
    const bool headersCut = !tooLarge && !hop.headersComplete && (code == CURLE_OK || status > 0);
    if (headersCut) res.status = -1;
    else if (status > 0) res.status = static_cast<int>(status);
    else if (connectStatus > 0 && connectStatus != 200) res.status = static_cast<int>(connectStatus);
    else res.status = -1;
    if (res.status == -1) res.rawHeaders.clear();
    if (headersCut) res.body.clear();
    if (headersCut && code == CURLE_OK)
      return Fail(std::move(res), HttpError::Protocol, "Connection closed before the response headers were complete");

    if (req.cookies && res.status > 0)
      for (const std::string& v : FindHttpHeaders(res.rawHeaders, "Set-Cookie")) req.cookies->Received(current.url, v);

    if (code != CURLE_OK) {
      if (tooLarge)
        return Fail(std::move(res), HttpError::TooLarge,
                    "Antwort zu groß: mehr als " + std::to_string(req.maxBodyBytes) + " Bytes");
      if (hop.headersTooLarge) return Fail(std::move(res), HttpError::Protocol, "Response headers too large");
      if (hop.idleTimedOut)
        return Fail(std::move(res), HttpError::Timeout,
                    "No data received for " + std::to_string(req.receiveTimeoutMs) + " ms");
      if (hop.cancelled) return Fail(std::move(res), HttpError::Cancelled, "Request cancelled");
      std::string text = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
      if (code == CURLE_SSL_CACERT_BADFILE || code == CURLE_PEER_FAILED_VERIFICATION) {
        const std::string problem = TlsTrustProblem();
        if (!problem.empty()) text = problem;
      }
      HttpError error = MapCurlError(code);
      // The URL was checked before; a server that answers without a status
      // line (HTTP/0.9 style, refused) ends the transfer with the same code.
      if (code == CURLE_UNSUPPORTED_PROTOCOL && ReachedServer(curl)) error = HttpError::Protocol;
      return Fail(std::move(res), error, std::move(text));
    }

    std::string location;
    if (!req.followRedirects || !IsRedirect(res.status) ||
        !FindHttpHeader(res.rawHeaders, "Location", location) || location.empty())
      return res;
    if (hops >= req.maxRedirects)
      return Fail(std::move(res), HttpError::TooManyRedirects, "Too many redirects");
    ParsedUrl next = ParseUrl(EscapeUrl(location), &current.url);
    // A redirect the transport does not follow is no answer: the caller would
    // take the redirect page for the document it asked for.
    if (!next.ok) return Fail(std::move(res), HttpError::Redirect, "Redirect to a URL that is not followed");
    if (res.status == 303 || ((res.status == 301 || res.status == 302) && method == "POST")) {
      if (method != "HEAD") method = "GET";
      body.clear();
    }
    current = std::move(next);
  }
}

}  // namespace

bool HttpRequest::AddHeader(std::string_view line) {
  if (!IsCleanHeaderLine(line)) return false;
  headers.emplace_back(line);
  return true;
}

void HttpRequest::AddHeaderBlock(std::string_view block, bool onlyIfNew) {
  while (!block.empty()) {
    std::size_t end = block.find_first_of("\r\n");
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
    if (line.empty()) continue;
    if (onlyIfNew && HasHeader(HeaderName(line))) continue;
    AddHeader(line);
  }
}

bool HttpRequest::HasHeader(std::string_view name) const {
  if (name.empty()) return false;
  for (const std::string& line : headers)
    if (EqualsNoCase(HeaderName(line), name)) return true;
  if (EqualsNoCase(name, "User-Agent") && !userAgent.empty()) return true;
  return false;
}

HttpResult HttpSend(const HttpRequest& request) {
  HttpTransport transport;
  return transport.Send(request);
}

HttpTransport::HttpTransport() {
  CurlGlobalInit();
  curl_ = curl_easy_init();
}

HttpTransport::~HttpTransport() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

HttpResult HttpTransport::Send(const HttpRequest& request) { return SendWith(static_cast<CURL*>(curl_), request); }

bool FindHttpHeader(std::string_view rawHeaders, std::string_view name, std::string& value) {
  std::vector<std::string> all = FindHttpHeaders(rawHeaders, name);
  if (all.empty()) return false;
  value = std::move(all.front());
  return true;
}

std::vector<std::string> FindHttpHeaders(std::string_view rawHeaders, std::string_view name) {
  std::vector<std::string> out;
  while (!rawHeaders.empty()) {
    std::size_t end = rawHeaders.find('\n');
    std::string_view line = rawHeaders.substr(0, end);
    rawHeaders = end == std::string_view::npos ? std::string_view() : rawHeaders.substr(end + 1);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (!EqualsNoCase(TrimBlanks(line.substr(0, colon)), name)) continue;
    out.emplace_back(TrimBlanks(line.substr(colon + 1)));
  }
  return out;
}

std::string HttpBase64(std::string_view bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// ---------------------------------------------------------------------------
// Cookie jar

namespace {

std::string DefaultCookiePath(const std::string& path) {
  std::string p = path.substr(0, path.find('?'));
  if (p.empty() || p[0] != '/') return "/";
  std::size_t slash = p.rfind('/');
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

bool HasControlCharacter(std::string_view text) {
  for (char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    if ((u < 0x20 && u != '\t') || u == 0x7F) return true;
  }
  return false;
}

bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
  std::string_view p(requestPath);
  p = p.substr(0, p.find('?'));
  if (p.empty()) p = "/";
  if (p.substr(0, cookiePath.size()) != cookiePath) return false;
  return p.size() == cookiePath.size() || cookiePath.back() == '/' || p[cookiePath.size()] == '/';
}

bool DomainMatches(const std::string& host, const std::string& domain, bool hostOnly) {
  if (host == domain) return true;
  if (hostOnly || host.size() <= domain.size()) return false;
  return host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

// A host given as an address (IPv4, or IPv6 in brackets), not as a name.
bool IsIpHost(const std::string& host) {
  unsigned char addr[16];
  if (inet_pton(AF_INET, host.c_str(), addr) == 1) return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), addr) == 1;
  return false;
}

// The Public Suffix List: the newer of libpsl's built-in list and the
// system's file (Debian's publicsuffix package). Made once, never freed.
const psl_ctx_t* SuffixList() {
  static const psl_ctx_t* const list = [] {
    const psl_ctx_t* l = psl_latest(nullptr);
    return l ? l : psl_builtin();
  }();
  return list;
}

// A domain under which anybody may register names ("de", "co.uk",
// "github.io"), so a cookie for it would reach unrelated sites. Without any
// list every domain counts as one: cookies then stay with their host.
bool IsPublicSuffix(const std::string& domain) {
  const psl_ctx_t* list = SuffixList();
  if (!list) return true;
  return psl_is_public_suffix2(list, domain.c_str(), PSL_TYPE_ANY) != 0;
}

}  // namespace

std::string HttpCookieJar::CookiesFor(const std::string& url) {
  ParsedUrl u = ParseUrl(EscapeUrl(url));
  if (!u.ok) return {};
  std::lock_guard<std::mutex> lock(mu_);
  std::string out;
  for (const Cookie& c : cookies_) {
    if (!DomainMatches(u.host, c.domain, c.hostOnly) || !PathMatches(u.path, c.path)) continue;
    if (c.secure && u.scheme != "https") continue;
    if (!out.empty()) out += "; ";
    out += c.name + "=" + c.value;
  }
  return out;
}

void HttpCookieJar::Received(const std::string& url, const std::string& setCookie) {
  ParsedUrl u = ParseUrl(EscapeUrl(url));
  if (!u.ok) return;
  std::string_view rest = setCookie;
  std::size_t semi = rest.find(';');
  std::string_view pair = TrimBlanks(rest.substr(0, semi));
  rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
  std::size_t eq = pair.find('=');
  if (eq == std::string_view::npos) return;
  Cookie c;
  c.name = std::string(TrimBlanks(pair.substr(0, eq)));
  c.value = std::string(TrimBlanks(pair.substr(eq + 1)));
  if (c.name.empty()) return;
  // Name and value go back in a Cookie header: a control character there (a
  // CR, a NUL) would end or split that header. Browsers refuse such cookies too.
  if (HasControlCharacter(c.name) || HasControlCharacter(c.value)) return;
  c.domain = u.host;
  c.path = DefaultCookiePath(u.path);
  bool remove = false;
  while (!rest.empty()) {
    semi = rest.find(';');
    std::string_view attr = TrimBlanks(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    std::size_t aeq = attr.find('=');
    std::string_view key = TrimBlanks(attr.substr(0, aeq));
    std::string_view val = aeq == std::string_view::npos ? std::string_view() : TrimBlanks(attr.substr(aeq + 1));
    if (EqualsNoCase(key, "Domain") && !val.empty()) {
      std::string d = AsciiLowerText(val);
      if (d.front() == '.') d.erase(0, 1);
      if (d.empty() || !DomainMatches(u.host, d, false)) return;  // not for this host: refused
      // An address has no parent domain, and a public suffix ("de", "co.uk")
      // is shared by unrelated sites: such a cookie is refused, as browsers
      // refuse it, unless the attribute names the host itself (host-only then).
      if (IsIpHost(u.host) || IsPublicSuffix(d)) {
        if (d != u.host) return;
        continue;
      }
      c.domain = d;
      c.hostOnly = false;
    } else if (EqualsNoCase(key, "Path") && !val.empty() && val.front() == '/') {
      c.path = std::string(val);
    } else if (EqualsNoCase(key, "Secure")) {
      c.secure = true;
    } else if (EqualsNoCase(key, "Max-Age")) {
      std::string v(val);
      if (!v.empty() && (v[0] == '-' || v.find_first_not_of('0') == std::string::npos)) remove = true;
    }
  }
  std::lock_guard<std::mutex> lock(mu_);
  cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                [&](const Cookie& o) {
                                  return o.name == c.name && o.domain == c.domain && o.path == c.path;
                                }),
                 cookies_.end());
  if (!remove) cookies_.push_back(std::move(c));
}

void HttpCookieJar::Set(const std::string& url, const std::string& name, const std::string& value) {
  Received(url, name + "=" + value + "; Path=/");
}

std::string HttpCookieJar::Get(const std::string& url, const std::string& name) {
  ParsedUrl u = ParseUrl(EscapeUrl(url));
  if (!u.ok) return {};
  std::lock_guard<std::mutex> lock(mu_);
  for (const Cookie& c : cookies_)
    if (c.name == name && DomainMatches(u.host, c.domain, c.hostOnly) && PathMatches(u.path, c.path)) return c.value;
  return {};
}

void HttpCookieJar::Clear() {
  std::lock_guard<std::mutex> lock(mu_);
  cookies_.clear();
}
