// The TCP client of the live push feed: the redirect entries it follows, and
// every way a connect or a receive ends.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/HttpRedirect.h"
#include "platform/TcpClient.h"

namespace {

using namespace std::chrono_literals;

TEST(TcpClient, RedirectEntriesMapHostAndPort) {
  ScopedHttpRedirects redirects(
      "tcp://feed.example:80=tcp://127.0.0.1:4711;tcp://other.example:81=tcp://127.0.0.1:4712/;"
      "tcp://broken.example:80=http://127.0.0.1:1;tcp://noport.example:80=tcp://127.0.0.1;"
      "http://feed.example=http://127.0.0.1:9");
  struct Case {
    const char* host;
    std::uint16_t port;
    const char* mappedHost;
    std::uint16_t mappedPort;
  };
  const Case cases[] = {
      {"feed.example", 80, "127.0.0.1", 4711},
      {"FEED.Example", 80, "127.0.0.1", 4711},  // host letters without case
      {"feed.example", 8080, "feed.example", 8080},  // another port: no entry
      {"feed.example.org", 80, "feed.example.org", 80},
      {"other.example", 81, "127.0.0.1", 4712},
      {"broken.example", 80, "broken.example", 80},  // target not tcp://
      {"noport.example", 80, "noport.example", 80},  // target without a port
  };
  for (const Case& c : cases) {
    // Without a usable entry the host and port come back as they were given.
    const TcpEndpoint e = MapTcpEndpoint(c.host, c.port);
    EXPECT_EQ(e.host, c.mappedHost) << c.host << ":" << c.port;
    EXPECT_EQ(e.port, c.mappedPort) << c.host << ":" << c.port;
  }
}

TEST(TcpClient, ConnectFailuresNameTheirStep) {
  TcpClient client;
  TcpClient::Failure failure;
  // The redirect gives a name that needs no DNS and leads to a loopback port where nothing is
  // expected to listen, so the refusal comes at once.
  ScopedHttpRedirects redirects("tcp://refused.example:80=tcp://127.0.0.1:1");
  EXPECT_FALSE(client.Connect("refused.example", 80, 2000ms, nullptr, failure));
  EXPECT_EQ(failure.step, TcpClient::Failure::Step::Connect);
  EXPECT_EQ(failure.code, ECONNREFUSED);
  EXPECT_EQ(failure.message, "Connection refused");
  EXPECT_FALSE(client.IsOpen());
  // Cut at the NUL, the name would be looked up as "a"; it has to fail while resolving instead.
  EXPECT_FALSE(client.Connect(std::string("a\0b", 3), 80, 2000ms, nullptr, failure));
  EXPECT_EQ(failure.step, TcpClient::Failure::Step::Resolve);
  EXPECT_NE(failure.code, 0);
}

// Gives each test a connected pair of local sockets, so no network or listener is needed. client_
// takes over one end through Adopt, and the fixture doesn't close that one itself; the test plays
// the other side through peer_.
class TcpClientPair : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    client_.Adopt(fds[0]);
    peer_ = fds[1];
  }
  void TearDown() override {
    if (peer_ >= 0) ::close(peer_);
  }
  TcpClient client_;
  // -1 means there is nothing left for TearDown to close.
  int peer_ = -1;
  // Atomic, because a second thread clears it while Receive is waiting.
  std::atomic<bool> run_{true};
  // Smaller than the 10 bytes one test sends, so that a receive has to stop at the capacity.
  char buffer_[8] = {};
  std::size_t got_ = 0;
};

TEST_F(TcpClientPair, ReceiveGivesDataAtMostTheCapacity) {
  ASSERT_TRUE(client_.SendAll("hello", 1000ms, &run_));
  char in[16] = {};
  ASSERT_EQ(::recv(peer_, in, sizeof in, 0), 5);
  ASSERT_EQ(::send(peer_, "0123456789", 10, 0), 10);
  // Of the 10 bytes waiting, the first call takes 8; the other 2 stay in the socket for the next
  // call.
  EXPECT_EQ(client_.Receive(buffer_, sizeof buffer_, got_, 1000ms, &run_), TcpClient::Received::Data);
  EXPECT_EQ(std::string(buffer_, got_), "01234567");
  EXPECT_EQ(client_.Receive(buffer_, sizeof buffer_, got_, 1000ms, &run_), TcpClient::Received::Data);
  EXPECT_EQ(std::string(buffer_, got_), "89");
}

TEST_F(TcpClientPair, QuietPeerTimesOut) {
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(client_.Receive(buffer_, sizeof buffer_, got_, 150ms, &run_), TcpClient::Received::TimedOut);
  // The wait may run longer than asked but must not end early.
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 150ms);
  EXPECT_EQ(client_.LastError(), ETIMEDOUT);
  EXPECT_EQ(client_.LastErrorText(), "Connection timed out");
}

TEST_F(TcpClientPair, ClosedPeerIsToldApart) {
  ::close(peer_);
  // Keeps TearDown from closing the number a second time, when it may already belong to another
  // descriptor.
  peer_ = -1;
  EXPECT_EQ(client_.Receive(buffer_, sizeof buffer_, got_, 1000ms, &run_), TcpClient::Received::Closed);
  // An ordinary write to a closed peer raises SIGPIPE, which by default ends the process, so the
  // send has to turn this into a plain false.
  EXPECT_FALSE(client_.SendAll("x", 100ms, &run_));
}

TEST_F(TcpClientPair, DroppedRunFlagEndsAWaitAtOnce) {
  std::thread stopper([this] {
    std::this_thread::sleep_for(50ms);
    run_.store(false);
  });
  const auto begin = std::chrono::steady_clock::now();
  // Nothing arrives on the socket to wake the call, so it must notice the flag during its wait.
  // The flag drops after 50 ms; the limit of 1000 ms, far below the 30 s time-out, tells the two
  // endings apart.
  EXPECT_EQ(client_.Receive(buffer_, sizeof buffer_, got_, 30000ms, &run_), TcpClient::Received::Stopped);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 1000ms);
  // The thread uses run_ and must end before the fixture goes; destroying a joinable std::thread
  // would also terminate the program.
  stopper.join();
}

}  // namespace
