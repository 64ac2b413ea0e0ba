/*
 * Runs a scripted HTTP/1.1 server on loopback sockets, with one thread accepting and one more per
 * connection. A connection thread reads a request through Reader and ReadRequest, records it, lets
 * Answer choose the scripted response, has BuildAnswer turn that into wire bytes, and sends them
 * whole, cut short or byte by byte. Scripts, recorded requests and the list of open sockets are
 * shared under mu_. Loops that wait look at stop_ between short slices, which is how Stop can join
 * the threads. A request is recorded before it is answered, so a client that holds its answer will
 * find the request in the list.
 */
#include "support/TestHttpServer.h"

#include "support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

using loopback::Steady;
using loopback::kSlice;
using loopback::SendAll;

// Tested only while the blank line after the headers is still missing, so the buffer can pass this
// by up to one read.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;
constexpr std::size_t kMaxBodyBytes = 64u * 1024 * 1024;
// Time for one whole request, not for each read. On a kept-open connection it also covers the idle
// wait for the next request.
constexpr auto kRequestReadLimit = std::chrono::seconds(10);

// ASCII only and independent of the locale; other bytes pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string ReasonFor(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Keeps the status line complete for codes without an entry here.
    default: return "Status";
  }
}

bool HasHeaderNamed(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
  for (const auto& h : headers)
    if (EqualsNoCase(h.first, name)) return true;
  return false;
}

// windowBits selects the wrapping: MAX_WBITS + 16 gives gzip, a negative value raw deflate. Throws
// std::runtime_error when zlib fails.
std::string Compress(std::string_view data, int windowBits) {
  z_stream s{};
  if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // deflateBound covers the worst case for one call, so incompressible or empty input fits too and
  // no output loop is needed.
  std::string out(deflateBound(&s, static_cast<uLong>(data.size())) + 64, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&s, Z_FINISH);
  // Released before the result is tested, so the throw below does not leak zlib's state.
  deflateEnd(&s);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  out.resize(s.total_out);
  return out;
}


// Reads from a connection into a buffer, with a deadline and the stop flag.
class Reader {
 public:
  // Keeps a reference to the stop flag, which must outlive the Reader.
  Reader(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop), until_(Steady::now() + kRequestReadLimit) {}
  // Bytes received but not yet used. Callers erase what they consume from the front; whatever
  // remains belongs to the next part of the stream.
  std::string buf;
  void Restart() { until_ = Steady::now() + kRequestReadLimit; }
  // Appends the bytes of one successful recv and returns true. False means stop, deadline, a
  // closed connection or a socket error, and the callers then give up on the request.
  bool More() {
    char tmp[16384];
    while (!stop_.load() && Steady::now() < until_) {
      pollfd p{fd_, POLLIN, 0};
      int pr = poll(&p, 1, static_cast<int>(kSlice.count()));
      if (pr < 0 && errno != EINTR) return false;
      // A slice without data or an interrupted poll: go round again to test the stop flag and the
      // deadline.
      if (pr <= 0) continue;
      ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;
      buf.append(tmp, static_cast<std::size_t>(n));
      return true;
    }
    return false;
  }
  // Reads until buf holds at least n bytes.
  bool Need(std::size_t n) {
    // One read may bring more than n bytes; the surplus stays in buf.
    while (buf.size() < n)
      if (!More()) return false;
    return true;
  }
  // Reads until a CR LF is in buf past pos; returns its position.
  bool Line(std::size_t pos, std::size_t& eol, std::size_t limit) {
    for (;;) {
      eol = buf.find("\r\n", pos);
      if (eol != std::string::npos) return true;
      // The limit applies to the whole buffer, and only when no line end was found; a complete
      // line is accepted however much data follows it.
      if (buf.size() > limit || !More()) return false;
    }
  }

 private:
  int fd_;
  const std::atomic<bool>& stop_;
  Steady::time_point until_;
};

// Takes exactly one request off the front of in.buf. On false req may be half filled, and Serve
// ends the connection without recording it.
bool ReadRequest(Reader& in, RecordedRequest& req, int fd, const std::atomic<bool>& stop) {
  std::size_t end;
  for (;;) {
    // Searches from the start after each read, because the blank line may be split between two
    // reads.
    end = in.buf.find("\r\n\r\n");
    if (end != std::string::npos) break;
    if (in.buf.size() > kMaxHeaderBytes || !in.More()) return false;
  }
  // head and rest are views into in.buf, so nothing may be read or erased until the header loop
  // below is done.
  std::string_view head(in.buf.data(), end);
  std::size_t eol = head.find("\r\n");
  req.requestLine = std::string(head.substr(0, eol));
  // A request without headers has no CR LF inside head, which leaves rest empty.
  std::string_view rest = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
  // The last header line's CR LF was part of the blank-line match, so it is put back here.
  req.rawHeaders = rest.empty() ? std::string() : std::string(rest) + "\r\n";

  std::string_view line = req.requestLine;
  std::size_t sp1 = line.find(' ');
  // For "GET /x HTTP/1.1" the spaces are at 3 and 6, which gives "GET", "/x" and "HTTP/1.1". A
  // line with fewer than two spaces is rejected.
  std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return false;
  req.method = std::string(line.substr(0, sp1));
  req.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  req.version = std::string(line.substr(sp2 + 1));

  std::string pathQuery = req.target;
  // A CONNECT target is host:port, with no path or query to split.
  if (req.method == "CONNECT") {
    req.path = req.target;
    pathQuery.clear();
  } else if (req.target.rfind("http://", 0) == 0 || req.target.rfind("https://", 0) == 0) {
    req.absoluteForm = true;
    std::size_t hostStart = req.target.find("://") + 3;
    std::size_t slash = req.target.find_first_of("/?", hostStart);
    req.absoluteHost = req.target.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
    pathQuery = slash == std::string::npos ? std::string("/") : req.target.substr(slash);
    if (!pathQuery.empty() && pathQuery[0] == '?') pathQuery = "/" + pathQuery;
  }
  if (req.method != "CONNECT") {
    std::size_t q = pathQuery.find('?');
    req.path = pathQuery.substr(0, q);
    req.query = q == std::string::npos ? std::string() : pathQuery.substr(q + 1);
  }

  while (!rest.empty()) {
    std::size_t e = rest.find("\r\n");
    std::string_view h = rest.substr(0, e);
    rest = e == std::string_view::npos ? std::string_view() : rest.substr(e + 2);
    std::size_t colon = h.find(':');
    // Lines without a colon are left out of headers but can still be seen in rawHeaders.
    if (colon == std::string_view::npos) continue;
    req.headers.emplace_back(std::string(Trim(h.substr(0, colon))), std::string(Trim(h.substr(colon + 1))));
  }
  // Drops the head and its four-byte end mark, so buf now starts with the body.
  in.buf.erase(0, end + 4);

  // Must go out before the body is read, since such a client may hold the body back until it sees
  // this. It is sent before any credentials are checked.
  if (EqualsNoCase(req.Header("Expect"), "100-continue"))
    SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", stop);

  // Tested first, so chunked framing wins when a Content-Length is present too.
  if (EqualsNoCase(req.Header("Transfer-Encoding"), "chunked")) {
    for (;;) {
      std::size_t e;
      if (!in.Line(0, e, 1024)) return false;
      // strtoul stops at the first character that is not a hex digit, so a chunk extension is
      // ignored: "1a;x" gives 26.
      std::size_t size = std::strtoul(in.buf.substr(0, e).c_str(), nullptr, 16);
      in.buf.erase(0, e + 2);
      // Compares with the room left instead of adding, so a huge size cannot wrap around. It comes
      // before Need, so an oversized chunk is refused before its data is awaited.
      if (size > kMaxBodyBytes - std::min(req.body.size(), kMaxBodyBytes)) return false;
      if (size == 0) {
        // Trailer lines up to the empty line.
        for (;;) {
          if (!in.Line(0, e, 64 * 1024)) return false;
          bool empty = e == 0;
          in.buf.erase(0, e + 2);
          if (empty) break;
        }
        break;
      }
      // The two extra bytes are the CR LF that closes the chunk data; they are erased but not
      // stored.
      if (!in.Need(size + 2)) return false;
      req.body.append(in.buf, 0, size);
      in.buf.erase(0, size + 2);
    }
  } else if (req.HasHeader("Content-Length")) {
    // With neither header the body stays empty, and bytes left in buf count as the start of the
    // next request.
    std::size_t len = std::strtoul(req.Header("Content-Length").c_str(), nullptr, 10);
    if (len > kMaxBodyBytes || !in.Need(len)) return false;
    req.body = in.buf.substr(0, len);
    in.buf.erase(0, len);
  }
  return true;
}

// A header set by the script wins: each default is added only when its name is absent. keepAlive
// affects nothing but the Connection header.
std::string BuildAnswer(const TestHttpResponse& r, const RecordedRequest& req, bool keepAlive) {
  if (!r.raw.empty()) return r.raw;
  // Compression comes before chunking and counting, so chunk sizes and Content-Length describe the
  // compressed bytes.
  std::string body = r.gzip ? GzipBytes(r.body) : r.body;
  std::vector<std::pair<std::string, std::string>> headers = r.headers;
  // Holds back only the body bytes at the end; the headers are still built from the body.
  const bool noBody = req.method == "HEAD" || r.status == 204 || r.status == 304 || (r.status >= 100 && r.status < 200);
  if (r.gzip && !HasHeaderNamed(headers, "Content-Encoding")) headers.emplace_back("Content-Encoding", "gzip");
  std::string wireBody = body;
  if (r.chunked) {
    if (!HasHeaderNamed(headers, "Transfer-Encoding")) headers.emplace_back("Transfer-Encoding", "chunked");
    wireBody.clear();
    static const char kHex[] = "0123456789abcdef";
    // A body of 2500 bytes becomes chunks of 1000, 1000 and 500, with the sizes "3e8", "3e8" and
    // "1f4". An empty body yields just the final zero chunk.
    for (std::size_t i = 0; i < body.size(); i += 1000) {
      std::size_t n = std::min<std::size_t>(1000, body.size() - i);
      std::string size;
      // Takes the lowest hex digit first and inserts each one in front. n is at least 1 here, so
      // size is never empty.
      for (std::size_t v = n; v; v >>= 4) size.insert(size.begin(), kHex[v & 15]);
      wireBody += size + "\r\n" + body.substr(i, n) + "\r\n";
    }
    wireBody += "0\r\n\r\n";
  } else if (!r.noContentLength && !HasHeaderNamed(headers, "Content-Length") &&
             !((r.status == 204 || r.status == 304) && body.empty())) {
    // For HEAD this is the length of the body that is held back, as a GET would announce it.
    headers.emplace_back("Content-Length", std::to_string(body.size()));
  }
  if (!HasHeaderNamed(headers, "Connection")) headers.emplace_back("Connection", keepAlive ? "keep-alive" : "close");

  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + (r.reason.empty() ? ReasonFor(r.status) : r.reason) + "\r\n";
  for (const auto& h : headers) out += h.first + ": " + h.second + "\r\n";
  out += "\r\n";
  if (!noBody) out += wireBody;
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

TestHttpResponse TestHttpResponse::Text(std::string body, std::string contentType) {
  TestHttpResponse r;
  r.body = std::move(body);
  r.headers.emplace_back("Content-Type", std::move(contentType));
  return r;
}

TestHttpResponse TestHttpResponse::Status(int status, std::string body) {
  TestHttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

TestHttpResponse TestHttpResponse::Gzip(std::string body) {
  // The body is kept plain here and compressed in BuildAnswer; the content type is Text's default.
  TestHttpResponse r = Text(std::move(body));
  r.gzip = true;
  return r;
}

TestHttpResponse TestHttpResponse::Redirect(int status, std::string location) {
  TestHttpResponse r;
  r.status = status;
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

TestHttpResponse TestHttpResponse::Stalled() {
  TestHttpResponse r;
  // Zero bytes go out, then stall holds the connection for at most stallLimit.
  r.sendOnly = 0;
  r.stall = true;
  return r;
}

TestHttpResponse TestHttpResponse::Dripping(std::string body, std::chrono::milliseconds every,
                                            std::string contentType) {
  TestHttpResponse r = Text(std::move(body), std::move(contentType));
  r.dripEvery = every;
  return r;
}

TestHttpResponse& TestHttpResponse::Header(std::string name, std::string value) {
  // Appends without replacing, so repeating a name sends the header twice. Returning *this allows
  // chained calls.
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& h : headers)
    if (EqualsNoCase(h.first, name)) return h.second;
  // A missing header and an empty one look the same here; HasHeader tells them apart.
  return {};
}

bool RecordedRequest::HasHeader(std::string_view name) const { return HeaderCount(name) > 0; }

int RecordedRequest::HeaderCount(std::string_view name) const {
  int n = 0;
  for (const auto& h : headers)
    if (EqualsNoCase(h.first, name)) ++n;
  return n;
}

// ---------------------------------------------------------------------------

TestHttpServer::TestHttpServer() {
  listenFd_ = loopback::ListenLoopback(port_, 64);
  // Thrown before the thread starts, because the destructor does not run for an object whose
  // constructor failed.
  if (listenFd_ < 0) throw std::runtime_error("bind/listen on 127.0.0.1 failed");
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::Stop() {
  // Only the first call does the work, so the destructor after an explicit Stop returns at once.
  if (stop_.exchange(true)) return;
  // Joined first, so no connection can be added while the lists below are emptied.
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // shutdown wakes threads waiting on their sockets but leaves closing to Serve, which owns the
    // descriptor.
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
    // The threads are moved out and joined without the lock; Serve needs mu_ to finish, so joining
    // under it would deadlock.
    threads.swap(connections_);
  }
  for (std::thread& t : threads) t.join();
}

std::string TestHttpServer::HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
std::string TestHttpServer::Origin() const { return "http://" + HostPort(); }
std::string TestHttpServer::Url(std::string_view pathAndQuery) const { return Origin() + std::string(pathAndQuery); }

void TestHttpServer::On(std::string key, TestHttpResponse response) {
  std::lock_guard<std::mutex> lock(mu_);
  // Replaces an earlier fixed answer for the same key.
  fixed_[std::move(key)] = std::move(response);
}

void TestHttpServer::Queue(std::string key, TestHttpResponse response) {
  std::lock_guard<std::mutex> lock(mu_);
  queued_[std::move(key)].push_back(std::move(response));
}

void TestHttpServer::Queue(TestHttpResponse response) {
  std::lock_guard<std::mutex> lock(mu_);
  anyQueue_.push_back(std::move(response));
}

void TestHttpServer::OnRequest(Handler handler) {
  std::lock_guard<std::mutex> lock(mu_);
  handler_ = std::move(handler);
}

void TestHttpServer::RequireBasicAuth(std::string user, std::string password) {
  std::lock_guard<std::mutex> lock(mu_);
  basicAuth_.emplace(std::move(user), std::move(password));
}

void TestHttpServer::RequireProxyAuth(std::string user, std::string password) {
  std::lock_guard<std::mutex> lock(mu_);
  proxyAuth_.emplace(std::move(user), std::move(password));
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

RecordedRequest TestHttpServer::LastRequest() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_.empty() ? RecordedRequest() : requests_.back();
}

std::size_t TestHttpServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_.size();
}

bool TestHttpServer::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  // Returns whether n was reached, even at the time-out. It looks at the current list, so requests
  // removed by ClearRequests no longer count.
  return cv_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

void TestHttpServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(mu_);
  requests_.clear();
}

void TestHttpServer::AcceptLoop() {
  while (!stop_.load()) {
    int fd = loopback::AcceptWithinSlice(listenFd_);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mu_);
    // Listed before its thread starts, so Serve finds the entry to remove. Finished threads stay
    // in connections_ until Stop joins them.
    openFds_.push_back(fd);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

// True when the time has come; false when the server stops or, with watchPeer, when the client has
// gone.
bool TestHttpServer::WaitUntil(Steady::time_point until, int fd, bool watchPeer) {
  while (!stop_.load()) {
    auto now = Steady::now();
    if (now >= until) return true;
    auto slice = std::min<Steady::duration>(until - now, kSlice);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(slice).count());
    if (!watchPeer) {
      std::this_thread::sleep_for(slice);
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    // A rest below one millisecond rounds down to 0, which would make poll return at once and the
    // loop spin.
    int pr = poll(&p, 1, std::max(ms, 1));
    if (pr > 0) {
      // Incoming bytes are thrown away, so watchPeer suits only connections on which no further
      // request will be read.
      char tmp[4096];
      ssize_t n = recv(fd, tmp, sizeof tmp, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;  // the client has gone
    }
  }
  return false;
}

// Tries proxy credentials, server credentials, queued answers, fixed answers, the keyless queue
// and the handler, in that order, then falls back to 404. The request is already recorded, so
// refused ones appear in Requests too.
TestHttpResponse TestHttpServer::Answer(const RecordedRequest& req) {
  std::unique_lock<std::mutex> lock(mu_);
  if (proxyAuth_ && req.Header("Proxy-Authorization") != "Basic " + TestBase64(proxyAuth_->first + ":" + proxyAuth_->second)) {
    TestHttpResponse r = TestHttpResponse::Status(407, "proxy authentication required");
    r.Header("Proxy-Authenticate", "Basic realm=\"test proxy\"");
    return r;
  }
  // CONNECT addresses the proxy, so it is exempt from the server's own credentials.
  if (basicAuth_ && req.method != "CONNECT" &&
      req.Header("Authorization") != "Basic " + TestBase64(basicAuth_->first + ":" + basicAuth_->second)) {
    TestHttpResponse r = TestHttpResponse::Status(401, "authentication required");
    r.Header("WWW-Authenticate", "Basic realm=\"test\"");
    return r;
  }
  std::vector<std::string> keys{req.target};
  if (req.method != "CONNECT") {
    keys.push_back(req.query.empty() ? req.path : req.path + "?" + req.query);
    keys.push_back(req.path);
  }
  // All keys are tried in the queues before any fixed answer, so one queued for "/a" beats a fixed
  // one for the full URL.
  for (const std::string& k : keys) {
    auto it = queued_.find(k);
    if (it != queued_.end() && !it->second.empty()) {
      TestHttpResponse r = std::move(it->second.front());
      it->second.pop_front();
      return r;
    }
  }
  for (const std::string& k : keys) {
    auto it = fixed_.find(k);
    if (it != fixed_.end()) return it->second;
  }
  if (!anyQueue_.empty()) {
    TestHttpResponse r = std::move(anyQueue_.front());
    anyQueue_.pop_front();
    return r;
  }
  // Copied and called without the lock, so a handler may use methods such as Requests or Queue
  // without deadlock. Several connections can run it at once, so it must guard its own state.
  Handler handler = handler_;
  lock.unlock();
  if (handler) return handler(req);
  return TestHttpResponse::Status(404, "not found");
}

void TestHttpServer::Serve(int fd) {
  // Numbers start at 0 and are taken when the thread runs, so connections opened close together
  // may not be numbered in the order they were accepted.
  const int connection = nextConnection_.fetch_add(1);
  // One Reader for the whole connection, so bytes read past one request are kept for the next.
  Reader in(fd, stop_);
  for (bool more = true; more && !stop_.load();) {
    in.Restart();
    RecordedRequest req;
    if (!ReadRequest(in, req, fd, stop_)) break;
    req.connection = connection;
    {
      std::lock_guard<std::mutex> lock(mu_);
      requests_.push_back(req);
    }
    cv_.notify_all();
    TestHttpResponse r = Answer(req);
    // Another request on this connection only when asked for and when the
    // answer's end is plain to the client.
    const bool keepAlive = keepAlive_.load() && r.raw.empty() && !r.noContentLength && !r.stall &&
                           r.dripEvery.count() <= 0 && r.sendOnly == static_cast<std::size_t>(-1) &&
                           req.method != "CONNECT" &&
                           !EqualsNoCase(req.Header("Connection"), "close");
    // The client is not watched during the delay, because watching would discard a following
    // request it has already sent.
    bool alive = r.delay.count() <= 0 || WaitUntil(Steady::now() + r.delay, fd, false);
    if (alive) {
      std::string wire = BuildAnswer(r, req, keepAlive);
      // Cuts across head and body alike: sendOnly = 10 leaves "HTTP/1.1 2". The default is the
      // largest size_t and cuts nothing.
      if (r.sendOnly < wire.size()) wire.resize(r.sendOnly);
      if (r.dripEvery.count() > 0) {
        // The head at once, then the body byte by byte.
        const std::size_t headEnd = wire.find("\r\n\r\n");
        // If the cut fell inside the head there is no blank line to find, and everything goes out
        // at once.
        const std::size_t bodyAt = headEnd == std::string::npos ? wire.size() : headEnd + 4;
        alive = SendAll(fd, wire.substr(0, bodyAt), stop_);
        // The pause precedes each byte, the first included, so n bytes take at least n times
        // dripEvery.
        for (std::size_t i = bodyAt; alive && i < wire.size(); ++i)
          alive = WaitUntil(Steady::now() + r.dripEvery, fd, true) && SendAll(fd, wire.substr(i, 1), stop_);
      } else {
        alive = SendAll(fd, wire, stop_);
      }
    }
    if (alive && r.stall) WaitUntil(Steady::now() + r.stallLimit, fd, true);
    more = alive && keepAlive;
  }
  // Let the client read the answer to its end before the socket goes away.
  shutdown(fd, SHUT_WR);
  // Ends early when the client closes its side or the server stops.
  WaitUntil(Steady::now() + std::chrono::milliseconds(500), fd, true);
  std::lock_guard<std::mutex> lock(mu_);
  // Unlisting and closing happen under one lock, so Stop cannot shut down a descriptor number that
  // has been closed and reused.
  openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
  close(fd);
}

// ---------------------------------------------------------------------------

std::string GzipBytes(std::string_view data) { return Compress(data, MAX_WBITS + 16); }
std::string DeflateRaw(std::string_view data) { return Compress(data, -MAX_WBITS); }

// Packs three bytes into 24 bits and emits four 6-bit digits, with "=" for missing bytes. "Ma"
// gives 0x4D6100, digits 19, 22 and 4, hence "TWE=".
std::string TestBase64(std::string_view bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast keeps bytes above 127 from being sign-extended into the other bits.
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}
