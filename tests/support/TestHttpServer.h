#pragma once
// An HTTP/1.1 server inside the test process, on 127.0.0.1 with a port the
// system picks. It answers with scripted responses (per path, as a queue, or
// from a handler), records every request it receives, and also plays a
// forward proxy (absolute-URI request lines, CONNECT), with or without proxy
// authentication.
//
//   TestHttpServer srv;
//   srv.On("/feed.xml", TestHttpResponse::Text("<feed/>"));
//   HttpResult r = HttpSend(request with url srv.Url("/feed.xml"));
//   EXPECT_EQ(srv.LastRequest().Header("User-Agent"), "...");
//
// Every wait inside the server is bounded; the destructor stops it and all
// its connections, so a test never hangs on it. Each answer closes its
// connection (Connection: close) unless SetKeepAlive(true) was called.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct TestHttpResponse {
  int status = 200;
  std::string reason;  // empty: the usual text for the status
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool gzip = false;             // send the body gzip-compressed with "Content-Encoding: gzip"
  bool chunked = false;          // "Transfer-Encoding: chunked" instead of Content-Length
  bool noContentLength = false;  // neither: the body ends when the connection closes
  std::chrono::milliseconds delay{0};  // wait before sending anything
  // Send only the first sendOnly bytes of the whole answer (status line,
  // headers, body as they go on the wire); then close, or stall.
  std::size_t sendOnly = static_cast<std::size_t>(-1);
  // After sending, keep the connection open without sending more until the
  // client gives up or the server stops (at most stallLimit).
  bool stall = false;
  std::chrono::milliseconds stallLimit{10000};
  // When set: the status line and the headers go at once, then the body one
  // byte every dripEvery (until it is out, the client goes or the server
  // stops).
  std::chrono::milliseconds dripEvery{0};
  // When not empty: exactly these bytes go out instead of a built answer.
  std::string raw;

  static TestHttpResponse Text(std::string body, std::string contentType = "text/plain");
  static TestHttpResponse Status(int status, std::string body = {});
  static TestHttpResponse Gzip(std::string body);
  static TestHttpResponse Redirect(int status, std::string location);
  // Answer that sends nothing and holds the connection (the client's time-out ends it).
  static TestHttpResponse Stalled();
  // A 200 answer whose headers come at once and whose body drips (dripEvery).
  static TestHttpResponse Dripping(std::string body, std::chrono::milliseconds every,
                                   std::string contentType = "text/html");
  TestHttpResponse& Header(std::string name, std::string value);
};

struct RecordedRequest {
  std::string requestLine;  // "GET /x?a=1 HTTP/1.1"
  std::string method;
  std::string target;       // as in the request line
  std::string path;         // path without query ("/x"); for CONNECT the authority
  std::string query;        // text after "?" (without it)
  std::string version;      // "HTTP/1.1"
  bool absoluteForm = false;  // request line with a full URL (sent to a proxy)
  std::string absoluteHost;   // host[:port] of that URL
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as received
  std::string rawHeaders;   // header lines as received (without the request line), CR LF each
  std::string body;         // de-chunked
  int connection = 0;       // number of the connection it came on (same number: same connection)

  // First value of a header (case-insensitive name); empty when missing.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  int HeaderCount(std::string_view name) const;
};

class TestHttpServer {
 public:
  using Handler = std::function<TestHttpResponse(const RecordedRequest&)>;

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return port_; }
  std::string HostPort() const;           // "127.0.0.1:port"
  std::string Origin() const;             // "http://127.0.0.1:port"
  std::string Url(std::string_view pathAndQuery) const;  // Origin() + path

  // Fixed answer for a request target. The key is compared with the request
  // target as sent, then with its path and query, then with its path alone,
  // so "http://maker.example/a" (proxy form), "/a?x=1" and "/a" all work.
  // For CONNECT the key is the authority ("maker.example:443").
  void On(std::string key, TestHttpResponse response);
  // One-shot answers for a key, used in order before its fixed answer.
  void Queue(std::string key, TestHttpResponse response);
  // One-shot answers for any request that no key matches, in order.
  void Queue(TestHttpResponse response);
  // Called for requests nothing above answers (default: 404).
  void OnRequest(Handler handler);

  // Requests without these Basic credentials get 401 with WWW-Authenticate.
  void RequireBasicAuth(std::string user, std::string password);
  // Requests without these proxy credentials get 407 with Proxy-Authenticate
  // (checked before everything else).
  void RequireProxyAuth(std::string user, std::string password);

  std::vector<RecordedRequest> Requests() const;
  RecordedRequest LastRequest() const;  // empty record when there is none
  std::size_t RequestCount() const;
  // Waits (at most timeout) until n requests have been recorded.
  bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;
  void ClearRequests();

  // Answers keep their connection open for further requests (HTTP/1.1
  // persistent connections), except answers that stall, are cut short, are
  // raw or end with the connection.
  void SetKeepAlive(bool on) { keepAlive_ = on; }

  // Stops listening and ends every connection; the destructor calls it.
  void Stop();

 private:
  void AcceptLoop();
  void Serve(int fd);
  TestHttpResponse Answer(const RecordedRequest& req);
  bool WaitUntil(std::chrono::steady_clock::time_point until, int fd, bool watchPeer);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> keepAlive_{false};
  std::atomic<int> nextConnection_{0};
  std::thread acceptThread_;

  mutable std::mutex mu_;
  mutable std::condition_variable_any cv_;
  std::map<std::string, TestHttpResponse> fixed_;
  std::map<std::string, std::deque<TestHttpResponse>> queued_;
  std::deque<TestHttpResponse> anyQueue_;
  Handler handler_;
  std::optional<std::pair<std::string, std::string>> basicAuth_, proxyAuth_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::thread> connections_;
  std::vector<int> openFds_;
};

// gzip (one member) of bytes, for scripted answers and reader tests.
std::string GzipBytes(std::string_view data);
// Raw deflate data of bytes (no gzip wrapping).
std::string DeflateRaw(std::string_view data);
// Base64 (standard alphabet, "=" padding).
std::string TestBase64(std::string_view bytes);
