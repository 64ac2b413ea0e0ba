// The test server is shared by many later tests; these check its own promises.
#include "platform/HttpTransport.h"
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// The total time-out makes a server that never answers fail the test instead of hanging it.
HttpResult Fetch(const std::string& url, long totalMs = 5000) {
  HttpRequest r;
  r.url = url;
  r.totalTimeoutMs = totalMs;
  return HttpSend(r);
}

// Opens a bare loopback connection, so a test can send bytes that aren't a complete request. Gives
// -1 on failure; otherwise the caller has to close the descriptor.
int ConnectRaw(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The order of the fetches matters, since queued answers are used up. "/a" takes its own queue
// first, then its fixed answer. A fixed answer with the exact query beats the one for the bare
// path, while "?y=2" falls back to "/a". The queue for any path is still full when "/b" comes,
// which has no answer of its own; after that only the handler is left.
TEST(TestHttpServer, AnswersByQueueThenFixedThenAnyQueueThenHandler) {
  TestHttpServer srv;
  srv.On("/a", TestHttpResponse::Text("fest"));
  srv.Queue("/a", TestHttpResponse::Text("einmal"));
  srv.On("/a?x=1", TestHttpResponse::Text("mit query"));
  srv.Queue(TestHttpResponse::Text("irgendwas"));
  srv.OnRequest([](const RecordedRequest& r) { return TestHttpResponse::Text("handler " + r.path); });

  EXPECT_EQ(Fetch(srv.Url("/a")).body, "einmal");
  EXPECT_EQ(Fetch(srv.Url("/a")).body, "fest");
  EXPECT_EQ(Fetch(srv.Url("/a?x=1")).body, "mit query");
  EXPECT_EQ(Fetch(srv.Url("/a?y=2")).body, "fest");
  EXPECT_EQ(Fetch(srv.Url("/b")).body, "irgendwas");
  EXPECT_EQ(Fetch(srv.Url("/b")).body, "handler /b");

  // With nothing set up at all, the server answers 404.
  TestHttpServer bare;
  EXPECT_EQ(Fetch(bare.Url("/nix")).status, 404);
}

TEST(TestHttpServer, RecordsRequestsAsReceived) {
  TestHttpServer srv;
  HttpRequest r;
  r.url = srv.Url("/pfad/x?q=1&r=2");
  r.method = "POST";
  r.body = "k=v";
  r.AddHeader("X-Test: eins");
  r.AddHeader("X-Test: zwei");
  HttpSend(r);
  ASSERT_EQ(srv.RequestCount(), 1u);
  RecordedRequest got = srv.LastRequest();
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/pfad/x");
  EXPECT_EQ(got.query, "q=1&r=2");
  EXPECT_EQ(got.version, "HTTP/1.1");
  // The absolute form, with the whole URL in the request line, is what a client sends to a proxy;
  // this request goes straight to the server.
  EXPECT_FALSE(got.absoluteForm);
  // Names are matched without regard to case, and a repeated header counts each time; Header gives
  // the first value.
  EXPECT_EQ(got.HeaderCount("x-test"), 2);
  EXPECT_EQ(got.Header("X-Test"), "eins");
  EXPECT_NE(got.rawHeaders.find("X-Test: zwei\r\n"), std::string::npos);
  EXPECT_EQ(got.body, "k=v");
}

TEST(TestHttpServer, DelayedAnswerArrivesOrTimesOut) {
  TestHttpServer srv;
  TestHttpResponse slow = TestHttpResponse::Text("spaet");
  slow.delay = 150ms;
  srv.On("/slow", slow);
  auto t0 = Steady::now();
  HttpResult ok = Fetch(srv.Url("/slow"));
  EXPECT_GE(Steady::now() - t0, 150ms);
  EXPECT_EQ(ok.body, "spaet");
  // 50 ms in total against a delay of 150 ms: the client gives up before the answer is due.
  HttpResult late = Fetch(srv.Url("/slow"), 50);
  EXPECT_EQ(late.error, HttpError::Timeout);
}

// The head at once, then the body byte by byte: no receive time-out ends it.
TEST(TestHttpServer, DrippingBodyComesByteByByteAfterTheHead) {
  TestHttpServer srv;
  srv.On("/drip", TestHttpResponse::Dripping("abc", 100ms, "text/plain"));
  HttpRequest r;
  r.url = srv.Url("/drip");
  // Longer than one gap of 100 ms but shorter than the whole body, which takes at least 3 * 100
  // ms. The transfer succeeds only if this limit starts anew with the bytes that arrive.
  r.receiveTimeoutMs = 250;
  r.totalTimeoutMs = 5000;
  const auto t0 = Steady::now();
  HttpResult res = HttpSend(r);
  EXPECT_GE(Steady::now() - t0, 300ms);
  EXPECT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.body, "abc");
}

TEST(TestHttpServer, RawAnswerGoesOutAsItIs) {
  TestHttpServer srv;
  TestHttpResponse raw;
  // Neither a length nor chunks are announced, so the body ends where the connection closes: the
  // server has to close it after sending.
  raw.raw = "HTTP/1.0 200 OK\r\nX-Alt: ja\r\n\r\nbis zum Schluss";
  srv.On("/raw", raw);
  HttpResult res = Fetch(srv.Url("/raw"));
  EXPECT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.body, "bis zum Schluss");
  std::string v;
  EXPECT_TRUE(FindHttpHeader(res.rawHeaders, "X-Alt", v));
}

TEST(TestHttpServer, StopsPromptlyWithHangingClientsAndStalls) {
  auto t0 = Steady::now();
  {
    TestHttpServer srv;
    srv.On("/stall", TestHttpResponse::Stalled());
    // One client that sends half a request and then nothing.
    int idle = ConnectRaw(srv.Port());
    ASSERT_GE(idle, 0);
    // No blank line ends the headers, so the server is left waiting for the rest. The sends use
    // sizeof - 1 to leave out the literal's NUL.
    const char half[] = "GET /x HTTP/1.1\r\nHost: a";
    ASSERT_GT(send(idle, half, sizeof half - 1, 0), 0);
    // One client whose answer stalls.
    int stalled = ConnectRaw(srv.Port());
    ASSERT_GE(stalled, 0);
    const char full[] = "GET /stall HTTP/1.1\r\nHost: a\r\n\r\n";
    ASSERT_GT(send(stalled, full, sizeof full - 1, 0), 0);
    // Only the complete request can be counted. Waiting for it makes sure that the stalled answer
    // is under way before the server is stopped.
    ASSERT_TRUE(srv.WaitForRequests(1, 2000ms));
    // Stopped while both clients are still connected; closing them first would release the server
    // and prove nothing.
    srv.Stop();
    close(idle);
    close(stalled);
  }
  // Measured after the block, so the server's destructor falls within the limit too.
  EXPECT_LT(Steady::now() - t0, 1500ms);
}

}  // namespace
