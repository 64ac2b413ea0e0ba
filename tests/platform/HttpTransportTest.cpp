#include "platform/HttpRedirect.h"
#include "platform/HttpTransport.h"
#include "support/LoopbackSocket.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

HttpRequest Get(const std::string& url) {
  HttpRequest r;
  r.url = url;
  r.connectTimeoutMs = 2000;
  r.receiveTimeoutMs = 5000;
  r.totalTimeoutMs = 10000;
  return r;
}

HttpProxy ProxyAt(const TestHttpServer& srv) {
  HttpProxy p;
  p.mode = HttpProxy::Mode::Named;
  p.host = "127.0.0.1";
  p.port = std::to_string(srv.Port());
  return p;
}

// Sets an environment variable for the life of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(HttpTransport, SendsTheRequestLineAndHeadersAsGiven) {
  TestHttpServer srv;
  srv.On("/suche", TestHttpResponse::Text("Treffer\r\nZeile 2\n", "text/html"));
  HttpRequest req = Get(srv.Url("/suche?marke=BMW&seite=2"));
  req.userAgent = "Mozilla/4.0 (compatible)";
  req.AddHeaderBlock("\r\nClientV: 5.77.5\r\nClientID: 4711\r\nClientV: 5.77.5\r\nClientID: 4711");
  HttpResult res = HttpSend(req);

  ASSERT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.body, "Treffer\r\nZeile 2\n");
  EXPECT_EQ(res.rawHeaders.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_EQ(res.rawHeaders.substr(res.rawHeaders.size() - 4), "\r\n\r\n");
  std::string type;
  EXPECT_TRUE(FindHttpHeader(res.rawHeaders, "content-type", type));
  EXPECT_EQ(type, "text/html");
  EXPECT_EQ(res.finalUrl, srv.Url("/suche?marke=BMW&seite=2"));

  RecordedRequest got = srv.LastRequest();
  EXPECT_EQ(got.requestLine, "GET /suche?marke=BMW&seite=2 HTTP/1.1");
  EXPECT_EQ(got.Header("Host"), srv.HostPort());
  EXPECT_EQ(got.Header("User-Agent"), "Mozilla/4.0 (compatible)");
  EXPECT_EQ(got.HeaderCount("ClientV"), 1);
  EXPECT_EQ(got.HeaderCount("ClientID"), 1);
  EXPECT_EQ(got.Header("ClientID"), "4711");
  // Nothing the caller did not ask for: no compression, no credentials, no cookies.
  EXPECT_FALSE(got.HasHeader("Accept-Encoding"));
  EXPECT_FALSE(got.HasHeader("Authorization"));
  EXPECT_FALSE(got.HasHeader("Proxy-Authorization"));
  EXPECT_FALSE(got.HasHeader("Cookie"));
}

TEST(HttpTransport, HeaderWithAnEmptyValueIsSent) {
  TestHttpServer srv;
  srv.On("/k", TestHttpResponse::Text("ok"));
  HttpRequest req = Get(srv.Url("/k"));
  req.AddHeader("ClientKey: ");
  req.AddHeader("ClientV:");
  ASSERT_TRUE(HttpSend(req).ok());
  RecordedRequest got = srv.LastRequest();
  EXPECT_TRUE(got.HasHeader("ClientKey"));
  EXPECT_EQ(got.Header("ClientKey"), "");
  EXPECT_TRUE(got.HasHeader("ClientV"));
}

TEST(HttpTransport, HeaderLinesMustBeClean) {
  HttpRequest req;
  EXPECT_TRUE(req.AddHeader("X-Eins: 1"));
  EXPECT_TRUE(req.AddHeader("User-Agent:ohne Blank"));
  EXPECT_FALSE(req.AddHeader("ohne Doppelpunkt"));
  EXPECT_FALSE(req.AddHeader("Zwei Worte: x"));
  EXPECT_FALSE(req.AddHeader("X-Zwei: a\r\nX-Drei: b"));
  EXPECT_FALSE(req.AddHeader(": leer"));
  EXPECT_EQ(req.headers.size(), 2u);
  req.AddHeaderBlock("X-Eins: 2\r\n\r\nX-Vier: 4\nX-Fuenf: 5", true);
  EXPECT_EQ(req.headers, (std::vector<std::string>{"X-Eins: 1", "User-Agent:ohne Blank", "X-Vier: 4", "X-Fuenf: 5"}));
  req.AddHeaderBlock("X-Eins: 2", false);
  EXPECT_EQ(req.headers.back(), "X-Eins: 2");
}

TEST(HttpTransport, CompressedBodiesArriveUndecoded) {
  TestHttpServer srv;
  srv.On("/z", TestHttpResponse::Gzip("Inhalt"));
  TestHttpResponse chunked = TestHttpResponse::Gzip("Inhalt");
  chunked.chunked = true;
  srv.On("/c", chunked);
  for (const char* path : {"/z", "/c"}) {
    HttpResult res = HttpSend(Get(srv.Url(path)));
    ASSERT_TRUE(res.ok()) << res.errorText;
    EXPECT_EQ(res.body, GzipBytes("Inhalt")) << path;
    std::string enc;
    EXPECT_TRUE(FindHttpHeader(res.rawHeaders, "Content-Encoding", enc));
    EXPECT_EQ(enc, "gzip");
  }
}

TEST(HttpTransport, BasicCredentialsGoWithOneRequestOnly) {
  TestHttpServer srv;
  srv.On("/a", TestHttpResponse::Text("ok"));
  HttpTransport transport;  // one handle for both requests, as a session would

  HttpRequest first = Get(srv.Url("/a"));
  first.auth = HttpBasicCredentials{"h\xE4ndler", "geheim"};
  ASSERT_TRUE(transport.Send(first).ok());
  HttpResult second = transport.Send(Get(srv.Url("/a")));
  ASSERT_TRUE(second.ok());

  auto reqs = srv.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  // Windows-1252 bytes of the user name are encoded as they are (0xE4 for the umlaut).
  EXPECT_EQ(reqs[0].Header("Authorization"), "Basic " + TestBase64("h\xE4ndler:geheim"));
  EXPECT_EQ(reqs[0].Header("Authorization"), "Basic aORuZGxlcjpnZWhlaW0=");
  EXPECT_FALSE(reqs[1].HasHeader("Authorization"));
}

TEST(HttpTransport, AuthorizationLineOfTheCallerWinsOverCredentials) {
  TestHttpServer srv;
  HttpRequest req = Get(srv.Url("/a"));
  req.AddHeader("Authorization: Basic dTpw");
  req.auth = HttpBasicCredentials{"x", "y"};
  HttpSend(req);
  RecordedRequest got = srv.LastRequest();
  EXPECT_EQ(got.HeaderCount("Authorization"), 1);
  EXPECT_EQ(got.Header("Authorization"), "Basic dTpw");
}

TEST(HttpTransport, ServerRefusalReachesTheCaller) {
  TestHttpServer srv;
  srv.RequireBasicAuth("konto", "pass");
  srv.On("/geheim", TestHttpResponse::Text("drin"));
  HttpResult refused = HttpSend(Get(srv.Url("/geheim")));
  EXPECT_TRUE(refused.ok());
  EXPECT_EQ(refused.status, 401);
  std::string challenge;
  EXPECT_TRUE(FindHttpHeader(refused.rawHeaders, "WWW-Authenticate", challenge));

  HttpRequest req = Get(srv.Url("/geheim"));
  req.auth = HttpBasicCredentials{"konto", "pass"};
  HttpResult in = HttpSend(req);
  EXPECT_EQ(in.status, 200);
  EXPECT_EQ(in.body, "drin");
}

TEST(HttpTransport, StatusCodesReachTheCaller) {
  TestHttpServer srv;
  struct Case {
    int status;
    std::string body;
  };
  const Case cases[] = {{304, ""}, {401, "nein"}, {404, "weg"}, {407, "proxy"}, {500, "boom"}, {503, ""}};
  for (const Case& c : cases) {
    std::string path = "/s" + std::to_string(c.status);
    srv.On(path, TestHttpResponse::Status(c.status, c.body));
    HttpResult res = HttpSend(Get(srv.Url(path)));
    EXPECT_TRUE(res.ok()) << c.status << ": " << res.errorText;
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(res.body, c.body);
    EXPECT_EQ(res.rawHeaders.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u);
  }
}

TEST(HttpTransport, ConditionalRequestGets304WithoutBody) {
  TestHttpServer srv;
  srv.OnRequest([](const RecordedRequest& r) {
    if (r.Header("If-Modified-Since") == "Sat, 01 Jun 2024 10:00:00 GMT") return TestHttpResponse::Status(304);
    return TestHttpResponse::Text("neu");
  });
  HttpRequest req = Get(srv.Url("/plz.txt"));
  req.AddHeader("If-Modified-Since: Sat, 01 Jun 2024 10:00:00 GMT");
  HttpResult res = HttpSend(req);
  EXPECT_TRUE(res.ok());
  EXPECT_EQ(res.status, 304);
  EXPECT_TRUE(res.body.empty());
}

TEST(HttpTransport, PostSendsBodyAndOnlyTheGivenHeaders) {
  TestHttpServer srv;
  srv.On("/preis", TestHttpResponse::Text("<antwort/>", "text/xml"));
  HttpRequest req = Get(srv.Url("/preis"));
  req.method = "POST";
  req.body = std::string(3000, 'x') + "\xE4";  // large enough for curl to think of 100-continue
  HttpResult res = HttpSend(req);
  ASSERT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.body, "<antwort/>");
  RecordedRequest got = srv.LastRequest();
  EXPECT_EQ(got.requestLine, "POST /preis HTTP/1.1");
  EXPECT_EQ(got.body, req.body);
  EXPECT_EQ(got.Header("Content-Length"), "3001");
  EXPECT_FALSE(got.HasHeader("Expect"));
  EXPECT_FALSE(got.HasHeader("Content-Type"));

  req.body = "<a/>";
  req.AddHeader("Content-Type: text/xml; charset=utf-8");
  HttpSend(req);
  got = srv.LastRequest();
  EXPECT_EQ(got.HeaderCount("Content-Type"), 1);
  EXPECT_EQ(got.Header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_EQ(got.body, "<a/>");
}

TEST(HttpTransport, HeadRequestReadsNoBody) {
  TestHttpServer srv;
  srv.On("/kopf", TestHttpResponse::Text("gibt es"));
  HttpRequest req = Get(srv.Url("/kopf"));
  req.method = "HEAD";
  HttpResult res = HttpSend(req);
  ASSERT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.status, 200);
  EXPECT_TRUE(res.body.empty());
  EXPECT_EQ(srv.LastRequest().requestLine, "HEAD /kopf HTTP/1.1");
}

TEST(HttpTransport, NamedProxyGetsTheAbsoluteUrl) {
  TestHttpServer proxy;
  proxy.On("/feed.xml", TestHttpResponse::Text("<feed/>"));
  HttpRequest req = Get("http://maker.example/feed.xml?id=7");
  req.proxy = ProxyAt(proxy);
  HttpResult res = HttpSend(req);
  ASSERT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.body, "<feed/>");
  RecordedRequest got = proxy.LastRequest();
  EXPECT_EQ(got.requestLine, "GET http://maker.example/feed.xml?id=7 HTTP/1.1");
  EXPECT_TRUE(got.absoluteForm);
  EXPECT_EQ(got.Header("Host"), "maker.example");
  EXPECT_FALSE(got.HasHeader("Proxy-Authorization"));
}

TEST(HttpTransport, ProxyAuthentication) {
  TestHttpServer proxy;
  proxy.RequireProxyAuth("proxyuser", "pr\xF6xy");
  proxy.On("/x", TestHttpResponse::Text("durch"));

  HttpRequest req = Get("http://maker.example/x");
  req.proxy = ProxyAt(proxy);
  HttpResult refused = HttpSend(req);
  EXPECT_EQ(refused.status, 407);
  std::string challenge;
  EXPECT_TRUE(FindHttpHeader(refused.rawHeaders, "Proxy-Authenticate", challenge));
  EXPECT_EQ(challenge, "Basic realm=\"test proxy\"");

  req.proxy.auth = HttpBasicCredentials{"proxyuser", "pr\xF6xy"};
  HttpResult through = HttpSend(req);
  EXPECT_EQ(through.status, 200);
  EXPECT_EQ(through.body, "durch");
  EXPECT_EQ(proxy.LastRequest().Header("Proxy-Authorization"), "Basic " + TestBase64("proxyuser:pr\xF6xy"));

  // A ready-made line of the caller goes to the proxy too (an empty account encodes ":").
  HttpRequest raw = Get("http://maker.example/x");
  raw.proxy = ProxyAt(proxy);
  raw.AddHeader("Proxy-Authorization: Basic Og==");
  EXPECT_EQ(HttpSend(raw).status, 407);
  EXPECT_EQ(proxy.LastRequest().Header("Proxy-Authorization"), "Basic Og==");
}

TEST(HttpTransport, ProxyLineNeverReachesAServerDirectly) {
  TestHttpServer srv;
  HttpRequest req = Get(srv.Url("/d"));
  req.AddHeader("Proxy-Authorization: Basic dXNlcjpwYXNz");
  req.proxy.auth = HttpBasicCredentials{"user", "pass"};  // Direct: not used
  HttpSend(req);
  EXPECT_FALSE(srv.LastRequest().HasHeader("Proxy-Authorization"));
}

TEST(HttpTransport, TunnelRefusedByTheProxyShowsItsStatus) {
  TestHttpServer proxy;
  proxy.RequireProxyAuth("u", "richtig");
  HttpRequest req = Get("https://www.marketplace.example/suche");
  req.proxy = ProxyAt(proxy);
  req.proxy.auth = HttpBasicCredentials{"u", "falsch"};
  HttpResult res = HttpSend(req);
  EXPECT_FALSE(res.ok());
  EXPECT_EQ(res.status, 407);
  RecordedRequest got = proxy.LastRequest();
  EXPECT_EQ(got.method, "CONNECT");
  EXPECT_EQ(got.target, "www.marketplace.example:443");
  EXPECT_EQ(got.Header("Proxy-Authorization"), "Basic " + TestBase64("u:falsch"));
}

TEST(HttpTransport, DirectIgnoresTheEnvironmentProxy) {
  TestHttpServer srv;
  srv.On("/d", TestHttpResponse::Text("direkt"));
  ScopedEnv a("http_proxy", "http://127.0.0.1:1");
  ScopedEnv b("HTTP_PROXY", "http://127.0.0.1:1");
  ScopedEnv c("ALL_PROXY", "http://127.0.0.1:1");
  HttpResult res = HttpSend(Get(srv.Url("/d")));
  EXPECT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.body, "direkt");
}

TEST(HttpTransport, BadProxySettingsFailWithoutSending) {
  TestHttpServer srv;
  for (const char* port : {"abc", "0", "70000", "80 81"}) {
    HttpRequest req = Get(srv.Url("/x"));
    req.proxy = ProxyAt(srv);
    req.proxy.port = port;
    HttpResult res = HttpSend(req);
    EXPECT_EQ(res.error, HttpError::BadProxy) << port;
    EXPECT_EQ(res.status, -1);
  }
  EXPECT_EQ(srv.RequestCount(), 0u);
}

TEST(HttpTransport, StalledServerEndsAtTheReceiveTimeout) {
  TestHttpServer srv;
  srv.On("/haengt", TestHttpResponse::Stalled());
  HttpRequest req = Get(srv.Url("/haengt"));
  req.receiveTimeoutMs = 300;
  req.totalTimeoutMs = 0;
  auto t0 = Steady::now();
  HttpResult res = HttpSend(req);
  auto took = Steady::now() - t0;
  EXPECT_EQ(res.error, HttpError::Timeout);
  EXPECT_EQ(res.status, -1);
  EXPECT_TRUE(res.rawHeaders.empty());
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 2500ms);
}

TEST(HttpTransport, StallInTheBodyEndsAtTheTotalTimeout) {
  TestHttpServer srv;
  TestHttpResponse r = TestHttpResponse::Text(std::string(5000, 'a'));
  r.sendOnly = 200;  // headers and the first body bytes, then nothing
  r.stall = true;
  srv.On("/halb", r);
  HttpRequest req = Get(srv.Url("/halb"));
  req.receiveTimeoutMs = 0;
  req.totalTimeoutMs = 400;
  auto t0 = Steady::now();
  HttpResult res = HttpSend(req);
  EXPECT_LT(Steady::now() - t0, 2000ms);
  EXPECT_EQ(res.error, HttpError::Timeout);
  EXPECT_FALSE(res.ok());
  EXPECT_EQ(res.status, 200);  // the answer had begun, but the request failed
  EXPECT_LT(res.body.size(), 5000u);
}

// A server that keeps a request alive by sending one byte of its header block
// now and then never trips the receive time-out; only the total time-out ends
// the request, and a request that leaves it unset still has one.
TEST(HttpTransport, SlowLorisEndsAtTheDefaultTotalTimeout) {
  EXPECT_EQ(HttpRequest{}.totalTimeoutMs, kHttpTotalTimeoutDefault);
  EXPECT_EQ(HttpDefaultTotalTimeoutMs(), kHttpDefaultTotalTimeoutMs);

  std::atomic<bool> stop{false};
  int port = 0;
  const int listenFd = loopback::ListenLoopback(port);
  ASSERT_GE(listenFd, 0);
  std::thread loris([&] {
    int fd = -1;
    while (!stop && fd < 0) fd = loopback::AcceptWithinSlice(listenFd);
    if (fd < 0) return;
    loopback::WaitReadable(fd, loopback::Steady::now() + 2s, stop);  // the request
    char buffer[4096];
    (void)!::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    bool ok = loopback::SendAll(fd, "HTTP/1.1 200 OK\r\nX-Langsam: ", stop);
    // One byte every 150 ms until the client hangs up (readable: it closed).
    while (ok && !stop && !loopback::WaitReadable(fd, loopback::Steady::now() + 150ms, stop))
      ok = loopback::SendAll(fd, "a", stop);
    ::close(fd);
  });

  const long shipped = HttpDefaultTotalTimeoutMs();
  SetHttpDefaultTotalTimeoutMs(1200);
  HttpRequest req;  // nothing but the URL: every time-out as it comes
  req.url = "http://127.0.0.1:" + std::to_string(port) + "/langsam";
  auto t0 = Steady::now();
  HttpResult res = HttpSend(req);
  auto took = Steady::now() - t0;
  SetHttpDefaultTotalTimeoutMs(shipped);
  stop = true;
  loris.join();
  ::close(listenFd);

  EXPECT_EQ(res.error, HttpError::Timeout);
  EXPECT_EQ(res.status, -1);
  // curl reads its clock in whole milliseconds, so it may end the request a
  // hair before ours shows 1,200 ms.
  EXPECT_GE(took, 1150ms);
  EXPECT_LT(took, 4000ms);
}

// A redirect the transport does not follow is a failure, never the answer.
TEST(HttpTransport, RedirectToAnotherSchemeIsAFailure) {
  TestHttpServer srv;
  for (const char* location : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/"}) {
    srv.On("/weg", TestHttpResponse::Redirect(302, location));
    HttpResult res = HttpSend(Get(srv.Url("/weg")));
    EXPECT_EQ(res.error, HttpError::Redirect) << location;
    EXPECT_FALSE(res.ok()) << location;
    EXPECT_EQ(res.status, 302) << location;
    EXPECT_EQ(res.errorText.find(location), std::string::npos);
  }
  // Without following, the 302 is the answer the caller asked for.
  HttpRequest req = Get(srv.Url("/weg"));
  req.followRedirects = false;
  HttpResult res = HttpSend(req);
  EXPECT_TRUE(res.ok());
  EXPECT_EQ(res.status, 302);
}

TEST(HttpTransport, EarlyCloseIsAFailure) {
  TestHttpServer srv;
  TestHttpResponse r = TestHttpResponse::Text(std::string(5000, 'a'));
  r.sendOnly = 300;
  srv.On("/abbruch", r);
  HttpResult res = HttpSend(Get(srv.Url("/abbruch")));
  EXPECT_FALSE(res.ok());
  EXPECT_EQ(res.error, HttpError::Protocol);

  TestHttpResponse nothing;
  nothing.sendOnly = 0;
  srv.On("/nichts", nothing);
  HttpResult none = HttpSend(Get(srv.Url("/nichts")));
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.status, -1);
}

TEST(HttpTransport, BodyWithoutLengthEndsWithTheConnection) {
  TestHttpServer srv;
  TestHttpResponse r = TestHttpResponse::Text("bis zum Ende");
  r.noContentLength = true;
  srv.On("/x", r);
  HttpResult res = HttpSend(Get(srv.Url("/x")));
  ASSERT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.body, "bis zum Ende");
}

// Over the cap, one result however the body is framed: the server's status,
// its headers, no body, the error "zu groß".
TEST(HttpTransport, BodyCap) {
  TestHttpServer srv;
  const std::string body(10000, 'k');
  struct Case {
    const char* path;
    int status;
    bool chunked;
    bool noLength;
  };
  const Case cases[] = {
      {"/len", 200, false, false},
      {"/chunked", 200, true, false},
      {"/close", 200, false, true},
      {"/error-len", 500, false, false},
      {"/missing-chunked", 404, true, false},
  };
  for (const Case& c : cases) {
    TestHttpResponse r = TestHttpResponse::Text(body);
    r.status = c.status;
    r.chunked = c.chunked;
    r.noContentLength = c.noLength;
    r.Header("Set-Cookie", "seen=1");
    srv.On(c.path, r);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpRequest req = Get(srv.Url(c.path));
    req.maxBodyBytes = body.size();  // exactly the cap is fine
    HttpResult exact = HttpSend(req);
    EXPECT_TRUE(exact.ok()) << exact.errorText;
    EXPECT_EQ(exact.status, c.status);
    EXPECT_EQ(exact.body, body);

    req.maxBodyBytes = body.size() - 1;
    HttpCookieJar jar;
    req.cookies = &jar;
    HttpResult over = HttpSend(req);
    EXPECT_EQ(over.error, HttpError::TooLarge);
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(over.status, c.status);
    EXPECT_EQ(over.body, "");
    EXPECT_NE(over.errorText.find("zu groß"), std::string::npos) << over.errorText;
    EXPECT_EQ(over.rawHeaders.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u) << over.rawHeaders;
    EXPECT_EQ(over.rawHeaders.substr(over.rawHeaders.size() - 4), "\r\n\r\n");
  }
}

TEST(HttpTransport, RefusedConnectionAndBadUrls) {
  int deadPort;
  {
    TestHttpServer gone;
    deadPort = gone.Port();
  }
  HttpResult refused = HttpSend(Get("http://127.0.0.1:" + std::to_string(deadPort) + "/"));
  EXPECT_EQ(refused.error, HttpError::Connect);
  EXPECT_EQ(refused.status, -1);
  EXPECT_FALSE(refused.errorText.empty());

  for (const char* url : {"", "kein url", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/ohne-schema"}) {
    HttpResult res = HttpSend(Get(url));
    EXPECT_EQ(res.error, HttpError::BadUrl) << url;
    EXPECT_EQ(res.status, -1);
  }
}

TEST(HttpTransport, UnsafeBytesInTheUrlAreEscaped) {
  TestHttpServer srv;
  HttpSend(Get(srv.Url("/suche?ort=M\xFCnchen Ost")));
  EXPECT_EQ(srv.LastRequest().target, "/suche?ort=M%FCnchen%20Ost");
}

TEST(HttpTransport, CancelFlagEndsARequest) {
  TestHttpServer srv;
  srv.On("/warte", TestHttpResponse::Stalled());
  std::atomic<bool> cancel{false};
  HttpRequest req = Get(srv.Url("/warte"));
  req.cancel = &cancel;
  std::thread setter([&] {
    srv.WaitForRequests(1, 2000ms);
    cancel = true;
  });
  auto t0 = Steady::now();
  HttpResult res = HttpSend(req);
  setter.join();
  EXPECT_EQ(res.error, HttpError::Cancelled);
  EXPECT_LT(Steady::now() - t0, 2500ms);
}

TEST(HttpTransport, FollowsRedirectsAndReportsTheFinalUrl) {
  TestHttpServer srv;
  srv.On("/alt", TestHttpResponse::Redirect(302, "/neu?x=1"));
  srv.On("/neu", TestHttpResponse::Text("angekommen"));
  HttpResult res = HttpSend(Get(srv.Url("/alt")));
  ASSERT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.body, "angekommen");
  EXPECT_EQ(res.finalUrl, srv.Url("/neu?x=1"));

  HttpRequest noFollow = Get(srv.Url("/alt"));
  noFollow.followRedirects = false;
  HttpResult first = HttpSend(noFollow);
  EXPECT_EQ(first.status, 302);

  srv.On("/kreis", TestHttpResponse::Redirect(301, "/kreis"));
  HttpRequest loop = Get(srv.Url("/kreis"));
  loop.maxRedirects = 3;
  srv.ClearRequests();
  HttpResult looped = HttpSend(loop);
  EXPECT_EQ(looped.error, HttpError::TooManyRedirects);
  EXPECT_EQ(srv.RequestCount(), 4u);
}

TEST(HttpTransport, PostAfterSeeOtherBecomesGet) {
  TestHttpServer srv;
  srv.On("/formular", TestHttpResponse::Redirect(303, "/danke"));
  srv.On("/danke", TestHttpResponse::Text("danke"));
  HttpRequest req = Get(srv.Url("/formular"));
  req.method = "POST";
  req.body = "a=1";
  HttpResult res = HttpSend(req);
  EXPECT_EQ(res.body, "danke");
  auto reqs = srv.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[1].requestLine, "GET /danke HTTP/1.1");
  EXPECT_TRUE(reqs[1].body.empty());
}

TEST(HttpTransport, CredentialsStayWithTheirServerOnRedirect) {
  TestHttpServer first, second;
  first.On("/a", TestHttpResponse::Redirect(302, second.Url("/b")));
  first.On("/c", TestHttpResponse::Redirect(302, "/d"));
  second.On("/b", TestHttpResponse::Text("b"));
  HttpRequest req = Get(first.Url("/a"));
  req.auth = HttpBasicCredentials{"u", "p"};
  req.AddHeader("Cookie: sitzung=1");
  HttpResult res = HttpSend(req);
  EXPECT_EQ(res.body, "b");
  EXPECT_TRUE(first.LastRequest().HasHeader("Authorization"));
  EXPECT_FALSE(second.LastRequest().HasHeader("Authorization"));
  EXPECT_FALSE(second.LastRequest().HasHeader("Cookie"));

  req.url = first.Url("/c");  // same server: credentials go on
  HttpSend(req);
  EXPECT_EQ(first.LastRequest().path, "/d");
  EXPECT_TRUE(first.LastRequest().HasHeader("Authorization"));
}

TEST(HttpTransport, CookieHookSendsAndReceives) {
  TestHttpServer srv;
  TestHttpResponse login = TestHttpResponse::Text("angemeldet");
  login.Header("Set-Cookie", "ASP.NET_SessionId=abc123; path=/; HttpOnly");
  login.Header("Set-Cookie", "sprache=de");
  srv.On("/feed/login", login);
  srv.On("/feed/daten", TestHttpResponse::Text("daten"));
  HttpCookieJar jar;
  HttpRequest req = Get(srv.Url("/feed/login"));
  req.cookies = &jar;
  ASSERT_TRUE(HttpSend(req).ok());
  EXPECT_EQ(jar.Get(srv.Url("/"), "ASP.NET_SessionId"), "abc123");

  req.url = srv.Url("/feed/daten");
  HttpSend(req);
  EXPECT_EQ(srv.LastRequest().Header("Cookie"), "ASP.NET_SessionId=abc123; sprache=de");

  // A cookie of the caller's own and the stored ones travel in one line.
  jar.Clear();
  jar.Set(srv.Url("/"), "ASP.NET_SessionId", "gesetzt");
  req.AddHeader("Cookie: extra=1");
  HttpSend(req);
  EXPECT_EQ(srv.LastRequest().HeaderCount("Cookie"), 1);
  EXPECT_EQ(srv.LastRequest().Header("Cookie"), "extra=1; ASP.NET_SessionId=gesetzt");
}

TEST(HttpCookieJar, DomainPathSecureAndRemoval) {
  HttpCookieJar jar;
  jar.Received("http://www.maker.example/a/b/seite", "tief=1");  // default path /a/b
  jar.Received("http://www.maker.example/", "weit=2; Domain=.maker.example");
  jar.Received("http://www.maker.example/", "fremd=3; Domain=other.example");  // refused
  jar.Received("https://www.maker.example/", "sicher=4; Secure; Path=/");
  EXPECT_EQ(jar.CookiesFor("http://www.maker.example/a/b/c"), "tief=1; weit=2");
  EXPECT_EQ(jar.CookiesFor("http://www.maker.example/a/bc"), "weit=2");
  EXPECT_EQ(jar.CookiesFor("http://feeds.maker.example/"), "weit=2");
  EXPECT_EQ(jar.CookiesFor("https://www.maker.example/"), "weit=2; sicher=4");
  EXPECT_EQ(jar.CookiesFor("http://other.example/"), "");
  jar.Received("http://www.maker.example/", "weit=x; Domain=maker.example; Max-Age=0");
  EXPECT_EQ(jar.CookiesFor("http://feeds.maker.example/"), "");
}

// A cookie stays with its site: a Domain attribute that names a public suffix
// or widens an address is refused, one without the attribute goes back to its
// own host only.
TEST(HttpCookieJar, CookieScopeFollowsThePublicSuffixList) {
  struct Case {
    const char* from;       // the page that sets the cookie
    const char* setCookie;
    const char* to;         // a later request
    const char* expected;   // its Cookie value
  } cases[] = {
      {"http://www.marktplatz.de/", "s=1; Domain=.de", "http://www.ganz-anders.de/", ""},
      {"http://www.marktplatz.de/", "s=1; Domain=.de", "http://www.marktplatz.de/", ""},
      {"http://www.marktplatz.de/", "s=1; Domain=de", "http://de/", ""},
      {"http://shop.haendler.co.uk/", "s=1; Domain=co.uk", "http://www.anderer.co.uk/", ""},
      {"http://shop.haendler.co.uk/", "s=1; Domain=haendler.co.uk", "http://www.haendler.co.uk/", "s=1"},
      {"http://www.marktplatz.de/", "s=1; Domain=marktplatz.de", "http://suche.marktplatz.de/", "s=1"},
      {"http://www.marktplatz.de/", "s=1; Domain=marktplatz.de", "http://marktplatz.de/", "s=1"},
      {"http://www.marktplatz.de/", "s=1; Domain=marktplatz.de", "http://www.ganz-anders.de/", ""},
      {"http://www.marktplatz.de/", "s=1; Domain=.www.marktplatz.de", "http://a.www.marktplatz.de/", "s=1"},
      // Without the attribute: the host only, not its sub-domains.
      {"http://www.marktplatz.de/", "s=1", "http://www.marktplatz.de/x", "s=1"},
      {"http://www.marktplatz.de/", "s=1", "http://a.www.marktplatz.de/", ""},
      {"http://marktplatz.de/", "s=1", "http://www.marktplatz.de/", ""},
      // Addresses: a domain attribute never widens one.
      {"http://10.0.0.1/", "s=1; Domain=0.0.1", "http://10.0.0.1/", ""},
      {"http://10.0.0.1/", "s=1; Domain=0.0.1", "http://20.0.0.1/", ""},
      {"http://10.0.0.1/", "s=1; Domain=10.0.0.1", "http://10.0.0.1/", "s=1"},
      {"http://10.0.0.1/", "s=1", "http://10.0.0.1/", "s=1"},
      {"http://10.0.0.1/", "s=1", "http://110.0.0.1/", ""},
      {"http://[::1]/", "s=1; Domain=1", "http://[::1]/", ""},
      {"http://[::1]/", "s=1", "http://[::1]/", "s=1"},
  };
  for (const auto& c : cases) {
    HttpCookieJar jar;
    jar.Received(c.from, c.setCookie);
    EXPECT_EQ(jar.CookiesFor(c.to), c.expected) << c.from << " " << c.setCookie << " -> " << c.to;
  }
}

// Name and value go back in a Cookie header: a cookie with a control
// character in either is refused, so a server cannot add header lines of its
// own to later requests. A tab is text.
TEST(HttpCookieJar, ControlCharactersRefuseTheCookie) {
  struct Case {
    std::string setCookie;
    const char* expected;
  } cases[] = {
      {"s=1\rX-Eigen: 1", ""},
      {std::string("s=1\0x", 5), ""},
      {"s=a\x7F", ""},
      {"s\x01=1", ""},
      {"s=a\x1F" "b", ""},
      {"s=a\tb", "s=a\tb"},
  };
  for (const auto& c : cases) {
    HttpCookieJar jar;
    jar.Received("http://www.marktplatz.de/", c.setCookie);
    EXPECT_EQ(jar.CookiesFor("http://www.marktplatz.de/"), c.expected) << c.setCookie;
  }
}

TEST(HttpTransport, ManyThreadsAtOnce) {
  TestHttpServer srv;
  srv.OnRequest([](const RecordedRequest& r) { return TestHttpResponse::Text("echo " + r.path); });
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      HttpTransport transport;
      for (int i = 0; i < 5; ++i) {
        std::string path = "/t" + std::to_string(t) + "/" + std::to_string(i);
        HttpResult r = transport.Send(Get(srv.Url(path)));
        if (r.ok() && r.body == "echo " + path) ++good;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(good.load(), 40);
  EXPECT_EQ(srv.RequestCount(), 40u);
}

TEST(HttpBase64, PaddingAndBytes) {
  EXPECT_EQ(HttpBase64(""), "");
  EXPECT_EQ(HttpBase64("a"), "YQ==");
  EXPECT_EQ(HttpBase64("ab"), "YWI=");
  EXPECT_EQ(HttpBase64("abc"), "YWJj");
  EXPECT_EQ(HttpBase64(":"), "Og==");
  EXPECT_EQ(HttpBase64("\xE4"), "5A==");
}

TEST(FindHttpHeader, NamesWithoutCaseValuesTrimmed) {
  const std::string raw =
      "HTTP/1.1 200 OK\r\nContent-Length:  12 \r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\nX-Leer:\r\n\r\n";
  std::string v;
  EXPECT_TRUE(FindHttpHeader(raw, "content-length", v));
  EXPECT_EQ(v, "12");
  EXPECT_TRUE(FindHttpHeader(raw, "X-Leer", v));
  EXPECT_EQ(v, "");
  EXPECT_FALSE(FindHttpHeader(raw, "Content-Encoding", v));
  EXPECT_EQ(FindHttpHeaders(raw, "Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
}

}  // namespace

namespace {

TEST(HttpTransport, KeptConnectionIsReusedAndStillTimesOut) {
  TestHttpServer srv;
  srv.SetKeepAlive(true);
  srv.On("/a", TestHttpResponse::Text("a"));
  srv.On("/haengt", TestHttpResponse::Stalled());
  HttpTransport transport;
  HttpRequest req = Get(srv.Url("/a"));
  req.receiveTimeoutMs = 300;
  req.totalTimeoutMs = 0;
  EXPECT_EQ(transport.Send(req).body, "a");
  EXPECT_EQ(transport.Send(req).body, "a");
  req.url = srv.Url("/haengt");
  auto t0 = Steady::now();
  HttpResult stalled = transport.Send(req);
  EXPECT_EQ(stalled.error, HttpError::Timeout);
  EXPECT_LT(Steady::now() - t0, 2500ms);
  auto reqs = srv.Requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0].connection, reqs[1].connection);
  EXPECT_EQ(reqs[1].connection, reqs[2].connection);
  // After the failure the handle works on, on a new connection.
  req.url = srv.Url("/a");
  EXPECT_EQ(transport.Send(req).body, "a");
  EXPECT_NE(srv.LastRequest().connection, reqs[2].connection);
}

}  // namespace

namespace {

// Answers that end before their header block is complete: the connection
// closes somewhere before the empty line that ends the headers. None of them
// is an answer, whatever its status line says.
struct CutAnswer {
  const char* name;
  std::string wire;
};

const std::vector<CutAnswer>& CutHeaderAnswers() {
  static const std::vector<CutAnswer> cases = {
      {"inside a header name", "HTTP/1.1 200 OK\r\nContent-Len"},
      {"inside a header value", "HTTP/1.1 200 OK\r\nContent-Type: text/ht"},
      {"after a whole header line", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"},
      {"after several header lines", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nSet-Cookie: sid=1\r\n"},
      {"inside the empty line", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r"},
      {"status line alone", "HTTP/1.1 200 OK\r\n"},
      {"status line unfinished", "HTTP/1.1 200 OK"},
      {"status line bare LF", "HTTP/1.1 200 OK\n"},
      {"error status cut", "HTTP/1.1 404 Not Found\r\nContent-Len"},
      {"redirect cut", "HTTP/1.1 302 Found\r\nLocation: /anders\r\n"},
      {"HTTP/1.0 cut", "HTTP/1.0 200 OK\r\nServer: alt\r\n"},
  };
  return cases;
}

TEST(HttpTransport, AnswerCutInsideItsHeadersIsAFailure) {
  for (const CutAnswer& c : CutHeaderAnswers()) {
    SCOPED_TRACE(c.name);
    TestHttpServer srv;
    TestHttpResponse r;
    r.raw = c.wire;
    srv.On("/kopf", r);
    srv.On("/anders", TestHttpResponse::Text("nicht folgen"));
    for (const char* method : {"GET", "HEAD"}) {
      SCOPED_TRACE(method);
      HttpRequest req = Get(srv.Url("/kopf"));
      req.method = method;
      HttpCookieJar jar;
      req.cookies = &jar;
      HttpResult res = HttpSend(req);
      EXPECT_FALSE(res.ok());
      EXPECT_EQ(res.error, HttpError::Protocol) << res.errorText;
      EXPECT_FALSE(res.errorText.empty());
      // No answer came: no status, no header block and no body to act on.
      EXPECT_EQ(res.status, -1);
      EXPECT_EQ(res.rawHeaders, "");
      EXPECT_EQ(res.body, "");
      EXPECT_EQ(jar.Get(srv.Url("/"), "sid"), "");
    }
    EXPECT_EQ(srv.RequestCount(), 2u);  // a cut redirect is not followed
  }
}

TEST(HttpTransport, StallInsideTheHeadersIsATimeoutWithoutStatus) {
  TestHttpServer srv;
  TestHttpResponse r;
  r.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
  r.stall = true;
  srv.On("/stockt", r);
  HttpRequest req = Get(srv.Url("/stockt"));
  req.receiveTimeoutMs = 0;
  req.totalTimeoutMs = 400;
  HttpResult res = HttpSend(req);
  EXPECT_EQ(res.error, HttpError::Timeout) << res.errorText;
  EXPECT_EQ(res.status, -1);
  EXPECT_EQ(res.rawHeaders, "");
}

TEST(HttpTransport, InterimAnswerAloneIsAFailure) {
  TestHttpServer srv;
  TestHttpResponse r;
  r.raw = "HTTP/1.1 100 Continue\r\n\r\n";
  srv.On("/weiter", r);
  HttpResult res = HttpSend(Get(srv.Url("/weiter")));
  EXPECT_FALSE(res.ok());
  EXPECT_NE(res.status, 200);
  EXPECT_EQ(res.body, "");
}

TEST(HttpTransport, AnswerCutInsideItsHeadersFailsOnAKeptConnectionToo) {
  TestHttpServer srv;
  srv.SetKeepAlive(true);
  srv.On("/a", TestHttpResponse::Text("a"));
  TestHttpResponse cut;
  cut.raw = "HTTP/1.1 200 OK\r\nContent-Len";
  srv.On("/kopf", cut);
  HttpTransport transport;
  ASSERT_EQ(transport.Send(Get(srv.Url("/a"))).body, "a");
  HttpResult res = transport.Send(Get(srv.Url("/kopf")));
  EXPECT_FALSE(res.ok());
  EXPECT_EQ(res.error, HttpError::Protocol);
  // The handle is fine for the next request.
  HttpResult again = transport.Send(Get(srv.Url("/a")));
  ASSERT_TRUE(again.ok()) << again.errorText;
  EXPECT_EQ(again.body, "a");
}

TEST(HttpTransport, AnswerWithoutStatusLineIsRefused) {
  for (const char* wire : {"Hallo, hier ist der Inhalt ohne Statuszeile\r\n", "<html><body>alt</body></html>",
                           "X"}) {
    SCOPED_TRACE(wire);
    TestHttpServer srv;
    TestHttpResponse r;
    r.raw = wire;
    srv.On("/alt", r);
    HttpResult res = HttpSend(Get(srv.Url("/alt")));
    EXPECT_FALSE(res.ok());
    EXPECT_EQ(res.error, HttpError::Protocol) << res.errorText;
    EXPECT_EQ(res.body, "");
    EXPECT_EQ(res.status, -1);
    EXPECT_EQ(res.rawHeaders, "");
  }
}

// A complete header block is an answer, even when nothing follows it.
TEST(HttpTransport, CompleteHeadersWithoutBodyAreAnAnswer) {
  for (const char* wire : {"HTTP/1.1 200 OK\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
                           "HTTP/1.0 200 OK\n\n"}) {
    SCOPED_TRACE(wire);
    TestHttpServer srv;
    TestHttpResponse r;
    r.raw = wire;
    srv.On("/leer", r);
    HttpResult res = HttpSend(Get(srv.Url("/leer")));
    ASSERT_TRUE(res.ok()) << res.errorText;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "");
  }
}

}  // namespace
