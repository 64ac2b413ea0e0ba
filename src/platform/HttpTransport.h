#pragma once
// The one road to the network: a small blocking HTTP/1.1 client on libcurl.
//
// One HttpRequest describes everything that goes with one request (method,
// URL, header lines, body, proxy, Basic credentials, time-outs, size cap,
// cookies); nothing of one request is carried over to the next, so
// credentials never leak from one request into another. The response body
// comes back exactly as the server sent it: the transport never asks for or
// decodes a compressed body (core/HttpFileEx.h reads gzip bodies).
//
// TLS certificates and host names are always verified. Only http and https
// URLs are accepted. Redirects are followed here, one hop at a time, so the
// redirect table (HttpRedirect.h) applies to every hop; a redirect to any
// other URL (ftp:, file:, ...) ends the request with HttpError::Redirect.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HttpBasicCredentials {
  std::string user;
  std::string password;
};

// How a request reaches the server.
struct HttpProxy {
  enum class Mode {
    Direct,       // no proxy, whatever the environment says
    Named,        // the proxy host:port below
    Environment,  // the proxy of the environment (http_proxy, https_proxy, no_proxy)
  };
  Mode mode = Mode::Direct;
  std::string host;  // host name or address (Named)
  std::string port;  // decimal text as the settings hold it; empty means 80
  // Basic credentials sent to the proxy with every request (and every CONNECT).
  std::optional<HttpBasicCredentials> auth;
};

// Hook for a cookie store. URLs are the caller's URLs (before the redirect table).
class HttpCookieHook {
 public:
  virtual ~HttpCookieHook() = default;
  // Value of the Cookie header for a request to url ("a=1; b=2"), or empty.
  virtual std::string CookiesFor(const std::string& url) = 0;
  // One Set-Cookie header value received in the answer from url.
  virtual void Received(const std::string& url, const std::string& setCookie) = 0;
};

// totalTimeoutMs of a request that takes the process-wide default.
inline constexpr long kHttpTotalTimeoutDefault = -1;
// The process-wide default total time-out: five minutes, enough for the
// largest download on a slow line.
inline constexpr long kHttpDefaultTotalTimeoutMs = 300000;
long HttpDefaultTotalTimeoutMs();
// Replaces the process-wide default (milliseconds, > 0); tests shorten it.
void SetHttpDefaultTotalTimeoutMs(long milliseconds);

struct HttpRequest {
  std::string method = "GET";  // GET, HEAD, POST or another verb
  std::string url;
  // Complete header lines "Name: value" in the order they are sent. A line
  // without a colon, or with a line break inside, is never sent.
  std::vector<std::string> headers;
  std::string body;             // sent with Content-Length when not empty or when method is POST
  std::string userAgent;        // User-Agent header; empty sends none (unless a line above gives one)
  HttpProxy proxy;
  std::optional<HttpBasicCredentials> auth;  // Basic credentials for the server, this request only

  long connectTimeoutMs = 30000;  // time to open the connection; 0: libcurl's default
  // Longest wait without a byte in either direction once connected; 0: none.
  // libcurl looks at it about once a second, so a stall ends up to ~1 s later.
  long receiveTimeoutMs = 60000;
  // Whole request including redirects; 0: none. The default is the
  // process-wide total time-out (HttpDefaultTotalTimeoutMs), so a request that
  // says nothing still ends when a server trickles its answer byte by byte.
  long totalTimeoutMs = kHttpTotalTimeoutDefault;
  std::size_t maxBodyBytes = 32u * 1024 * 1024;  // a larger body ends the request (exactly this many is fine)

  bool followRedirects = true;
  int maxRedirects = 10;
  HttpCookieHook* cookies = nullptr;              // not owned
  const std::atomic<bool>* cancel = nullptr;      // set to end the request early

  // Adds one header line; false (and nothing added) when it is not a clean "Name: value" line.
  bool AddHeader(std::string_view line);
  // Adds the lines of a CR LF separated block, skipping empty lines. With
  // onlyIfNew a line whose header name is already present is left out (the
  // first one wins), so a block that repeats its lines sends each once.
  void AddHeaderBlock(std::string_view block, bool onlyIfNew = true);
  bool HasHeader(std::string_view name) const;
};

enum class HttpError {
  None,
  BadUrl,        // not an http or https URL, or not a URL at all
  BadProxy,      // proxy host or port unusable
  Connect,       // name not resolved, connection refused, TLS failure ...
  Timeout,       // connect, receive or total time-out
  TooLarge,      // body larger than maxBodyBytes
  Cancelled,     // the cancel flag was set
  TooManyRedirects,
  Redirect,      // a redirect to a URL that is not followed (not http or https, or unusable)
  Protocol,      // broken answer or connection lost in the middle
};

struct HttpResult {
  // Status code of the last answer (after redirects); -1 when no answer came.
  // An answer whose header block never ended (the connection closed or
  // stalled before the empty line after the headers) or that had no status
  // line at all counts as none: -1, with a Protocol or Timeout error.
  // A proxy's refusal of a tunnel (CONNECT) also lands here (e.g. 407).
  int status = -1;
  // Status line and header lines of the last answer as received, each ending
  // in CR LF, closed by an empty line. Empty when no answer came.
  std::string rawHeaders;
  std::string body;      // bytes as received (not decoded); may be partial after an error
  HttpError error = HttpError::None;
  std::string errorText;  // short English explanation; empty on success; never holds credentials
  std::string finalUrl;   // the caller's URL after redirects (before the redirect table)

  // The request completed: an answer came and its whole body was read.
  // A status such as 404 or 500 is still ok(); check status as well.
  bool ok() const { return error == HttpError::None; }
};

// libcurl's process-wide set-up, done once before the first handle is made.
// Every user of libcurl in the program (HTTP here, the FTP upload) calls it.
void CurlGlobalInit();

// One request with a fresh handle.
HttpResult HttpSend(const HttpRequest& request);

// A handle kept for a series of requests, so connections to the same server
// are reused. Requests share nothing else: every option is reset between
// them. One thread at a time.
class HttpTransport {
 public:
  HttpTransport();
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  HttpResult Send(const HttpRequest& request);

 private:
  void* curl_;  // CURL*
};

// First value of a header in a raw header block (case-insensitive name,
// blanks around the value removed); false when it is missing.
bool FindHttpHeader(std::string_view rawHeaders, std::string_view name, std::string& value);
// Every value of a header in a raw header block.
std::vector<std::string> FindHttpHeaders(std::string_view rawHeaders, std::string_view name);
// Standard Base64 (with "=" padding) of the bytes of a text.
std::string HttpBase64(std::string_view bytes);

// A simple in-memory cookie store: cookies by host (or Domain attribute) and
// name; path prefixes and the Secure flag are honoured; Max-Age=0 removes.
// A cookie without a Domain attribute goes back to its host only. A Domain
// attribute must name the host or a parent of it that is not a public suffix
// (checked against the Public Suffix List with libpsl) and is refused for a
// host given as an IP address; a refused cookie is dropped.
// Expiry dates are not kept (the store lives as long as the program).
// Thread-safe.
class HttpCookieJar final : public HttpCookieHook {
 public:
  std::string CookiesFor(const std::string& url) override;
  void Received(const std::string& url, const std::string& setCookie) override;
  // Stores a cookie for the host of url, as a browser would from a page script.
  void Set(const std::string& url, const std::string& name, const std::string& value);
  // Value of a stored cookie for the host of url; empty when none.
  std::string Get(const std::string& url, const std::string& name);
  void Clear();

 private:
  struct Cookie {
    std::string domain;  // lower-case host or domain
    bool hostOnly = true;
    std::string path = "/";
    bool secure = false;
    std::string name, value;
  };
  std::mutex mu_;
  std::vector<Cookie> cookies_;
};
