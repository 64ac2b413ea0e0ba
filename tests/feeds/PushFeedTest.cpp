// The live push feed against a scripted server on 127.0.0.1: handshake,
// stream, every way a run ends, and the controller's runs one after another.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FeedTestSupport.h"
#include "config/ApplicationConfig.h"
#include "core/DataVolumeCounter.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "feeds/CDSocketFeed.h"
#include "platform/Clock.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "support/LoopbackSocket.h"
#include "support/RecordingReceiver.h"
#include "support/TempDir.h"
#include "support/TestSleepers.h"
#include "support/TestTcpServer.h"

namespace {

using namespace std::chrono_literals;
using Server = TestTcpServer;

constexpr const char* kHost = "push.example.invalid";
constexpr const char* kAnswerOk = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n";

// A motorhome the "Mobile (Wohn)" agent takes.
std::string Ad(const std::string& id) {
  return R"({"event":"AD_CREATED","ad":{"vehicleClass":"Motorhome","mobileAdId":")" + id +
         R"(","make":"HYMER","model":"B 544","firstRegistration":"202005",)"
         R"("modificationDate":"2024-03-15T08:00:00","seller":{"address":{"country":"DE"}}}})";
}

// An ad as one chunk: its length line, the JSON, the line end.
std::string Chunk(const std::string& json) {
  char length[16];
  std::snprintf(length, sizeof length, "%zx", json.size());
  return std::string(length) + "\r\n" + json + "\r\n";
}

class PushFeed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadShippedMobileLookup(); }

  void SetUp() override {
    clock_.SetLocal(2024, 3, 15, 10, 20, 30);
    AddMarketAgent(agents_, "WOHN", "Mobile (Wohn)");
    snapshot_ = BuildAgentSnapshot(agents_, IgnoreConfig{});
    feed_.host = kHost;
    feed_.port = 80;
    feed_.customerId = "K4711";
    feed_.clientVersion = "5.77.5";
    feed_.mainWindow = &receiver_;
    feed_.agents = [this] { return snapshot_; };
    CDSocket::Limits limits;
    limits.connectTimeout = 5000ms;
    limits.receiveTimeout = 1500ms;  // short, yet long enough for a loaded machine
    feed_.Socket().SetLimits(limits);
    CurrentSocketStatus().store(0);
  }
  void TearDown() override {
    feed_.Stop();
    feed_.Join();
    theConfig.showAllChangedVehicleMobile = true;
  }

  // One whole run against the next script.
  int RunOnce(Server::Script script) {
    server_.Queue(std::move(script));
    EXPECT_TRUE(feed_.Start());
    feed_.Join();
    return CurrentSocketStatus().load();
  }

  // Waits (bounded) until the run has published the status.
  bool WaitForStatus(int status) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (CurrentSocketStatus().load() != status && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(5ms);
    return CurrentSocketStatus().load() == status;
  }

  std::string SocketLog() const { return ReadFileBytes(data_.path() / "Logs" / TheLogger().SocketLogName()); }
  int Hits() const { return static_cast<int>(receiver_.Hits().size()); }

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock scopedClock_{&clock_};
  InstantSleeper sleeper_;
  ScopedSleeper scopedSleeper_{&sleeper_};
  Server server_;
  ScopedHttpRedirects redirect_{std::string("tcp://") + kHost + ":80=" + server_.Endpoint()};
  AgentArray agents_;
  std::shared_ptr<const AgentSnapshot> snapshot_;
  RecordingReceiver receiver_;
  CDSocketFeed feed_;  // last: its run ends before the rest goes
};

TEST_F(PushFeed, HandshakeBytesCarryTheConfiguredHostAndTheSetting) {
  for (bool all : {false, true}) {
    theConfig.showAllChangedVehicleMobile = all;
    const int index = server_.ConnectionCount();
    EXPECT_EQ(RunOnce({Server::AwaitRequest(), Server::Send(kAnswerOk), Server::Close()}), CDSocketStatusError);
    EXPECT_EQ(server_.Received(index), CDSocket::BuildHandshake(kHost, "K4711", "5.77.5", all));
  }
  const std::string log = SocketLog();
  EXPECT_NE(log.find("PING: "), std::string::npos) << log;
  // The customer id is never logged.
  EXPECT_EQ(log.find("K4711"), std::string::npos) << log;
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> pieces;  // sent with a pause between them
  bool closeAfter;
  int status;
  int hits;
  std::vector<std::string> logLines;  // each must be in the socket log
  const char* notLogged;
};

TEST_F(PushFeed, AnswersToTheHandshake) {
  const std::string answer403 = "HTTP/1.1 403 Forbidden\r\nContent-Length: 9\r\n\r\nForbidden";
  const AnswerCase cases[] = {
      {"ok in one block", {kAnswerOk}, true, CDSocketStatusError, 0, {}, "Authentification failed"},
      {"ok split over three writes",
       {"HTTP/1.1 200 OK\r\nTransfer-Enc", "oding: chunked\r\n\r\n2\r", "\nok\r\n"},
       true, CDSocketStatusError, 0, {}, "Authentification failed"},
      {"an ad in the answer's block",
       {kAnswerOk + Chunk(Ad("4711")) + "5\r\n"}, true, CDSocketStatusError, 1, {}, "Authentification failed"},
      {"another body word", {"HTTP/1.1 200 OK\r\n\r\n4\r\nnein\r\n"}, true,
       CDSocketStatusRecieveAuthentificationFail, 0, {}, "Authentification failed"},
      {"refused with 403", {answer403}, true, CDSocketStatusRecieveAuthentificationFail, 0,
       {"Critical: Authentification failed. HTTP Status:403", "HTTP/1.1 403 Forbidden", "Content-Length: 9",
        "Forbidden"},
       "K4711"},
      {"silence", {}, false, CDSocketStatusRecieveAuthentificationFail, 0,
       {"Critical: Authentification failed. Server gave no response."}, "HTTP Status"},
      {"closed without a word", {}, true, CDSocketStatusRecieveAuthentificationFail, 0,
       {"Critical: Authentification failed. Server gave no response."}, "HTTP Status"},
  };
  for (const AnswerCase& c : cases) {
    ScopedDataDir fresh;  // a socket log of its own
    const int hitsBefore = Hits();
    Server::Script script{Server::AwaitRequest()};
    for (const std::string& piece : c.pieces) {
      script.push_back(Server::Send(piece));
      script.push_back(Server::Pause(40ms));
    }
    if (c.closeAfter) script.push_back(Server::Close());
    EXPECT_EQ(RunOnce(script), c.status) << c.name;
    EXPECT_EQ(Hits() - hitsBefore, c.hits) << c.name;
    const std::string log = ReadFileBytes(fresh.path() / "Logs" / TheLogger().SocketLogName());
    for (const std::string& line : c.logLines) EXPECT_NE(log.find(line), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(log.find(c.notLogged), std::string::npos) << c.name << "\n" << log;
  }
}

TEST_F(PushFeed, PingKeepsTheAdTimeAndAnAdMovesIt) {
  const std::time_t start = NowTime();
  for (const bool ad : {false, true}) {
    server_.Queue({Server::AwaitRequest(), Server::Send(kAnswerOk), Server::Pause(150ms),
                   Server::Send(ad ? Chunk(Ad("77")) + "3\r\n" : "4\r\nPING\r\n"), Server::Close()});
    ASSERT_TRUE(feed_.Start());
    ASSERT_TRUE(WaitForStatus(CDSocketStatusRunLoopRunning));
    EXPECT_EQ(LastVehicleTime().load(), static_cast<std::int64_t>(NowTime()));
    clock_.Advance(10min);
    feed_.Join();
    EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusError);
    EXPECT_EQ(LastVehicleTime().load(), static_cast<std::int64_t>(NowTime() - (ad ? 0 : 600))) << ad;
    clock_.Set(start);
  }
  EXPECT_NE(SocketLog().find("Ping erhalten"), std::string::npos);
  EXPECT_EQ(Hits(), 1);
}

TEST_F(PushFeed, AnAdIsHandedOnWhenTheNextChunkLineArrives) {
  const std::string json = Ad("4712");
  const std::string a = json.substr(0, 40), b1 = json.substr(40, 30), b2 = json.substr(70);
  for (const bool nextChunk : {false, true}) {
    const int before = Hits();
    const std::uint64_t volume = TheDataVolumeCounter().Bytes();
    Server::Script script{Server::AwaitRequest(), Server::Send(kAnswerOk),  Server::Send("1f4\r\n" + a + "\r\n"),
                          Server::Pause(30ms),    Server::Send(b1),          Server::Pause(30ms),
                          Server::Send(b2 + "\r\n")};
    if (nextChunk) script.push_back(Server::Send("0\r\n\r\n"));
    script.push_back(Server::Close());
    EXPECT_EQ(RunOnce(script), CDSocketStatusError);
    ASSERT_EQ(Hits() - before, nextChunk ? 1 : 0);
    // Every line counts without its line end.
    EXPECT_EQ(TheDataVolumeCounter().Bytes() - volume, 3 + json.size() + (nextChunk ? 1 : 0));
  }
  EXPECT_EQ(HitAgentId(receiver_.Hits().back()), "WOHN");
}

TEST_F(PushFeed, InvalidJsonIsReadAsAnEmptyAdAndTheLoopGoesOn) {
  EXPECT_EQ(RunOnce({Server::AwaitRequest(), Server::Send(kAnswerOk),
                     Server::Send(Chunk("{\"ad\":{\"vehicleClass\":") + Chunk("]]]") + Chunk(Ad("9")) + "0\r\n"),
                     Server::Close()}),
            CDSocketStatusError);
  EXPECT_EQ(Hits(), 1);
  EXPECT_EQ(feed_.Socket().VehicleCount(), 3);
}

TEST_F(PushFeed, WaysARunEnds) {
  struct Case {
    const char* name;
    Server::Script script;
    int status;
    const char* logLine;
  };
  const std::string json = Ad("5");
  const Case cases[] = {
      {"stalled server", {Server::AwaitRequest(), Server::Send(kAnswerOk)}, CDSocketTimeout,
       "Critical: Socket Error: Connection timed out"},
      {"closed in the middle of an ad",
       {Server::AwaitRequest(), Server::Send(kAnswerOk + Chunk(json).substr(0, 60)), Server::Close()},
       CDSocketStatusError, "Critical: Socket Error: Connection closed by the server"},
      {"10 MB line without a line end",
       {Server::AwaitRequest(), Server::Send(kAnswerOk), Server::Send(std::string(10 * 1024 * 1024, 'x'))},
       CDSocketJsonLengthOverflow, "Critical: Length overflow"},
      {"2 MB ad in short lines",
       {Server::AwaitRequest(), Server::Send(kAnswerOk), Server::Send("1\r\n"),
        Server::Send([] {
          std::string lines;
          for (int i = 0; i < 2100; ++i) lines += std::string(999, '"') + "\r\n";
          return lines;
        }())},
       CDSocketJsonLengthOverflow, "Critical: Length overflow"},
  };
  for (const Case& c : cases) {
    const int before = Hits();
    EXPECT_EQ(RunOnce(c.script), c.status) << c.name;
    EXPECT_EQ(Hits(), before) << c.name;
    EXPECT_LE(feed_.Socket().LineBufferPeak(), feed_.Socket().GetLimits().maxLine) << c.name;
    EXPECT_NE(SocketLog().find(c.logLine), std::string::npos) << c.name << "\n" << SocketLog();
  }
}

TEST_F(PushFeed, AnHourWithoutAnAdDropsTheConnection) {
  server_.Queue({Server::AwaitRequest(), Server::Send(kAnswerOk), Server::Pause(150ms), Server::Send("PING\r\n")});
  ASSERT_TRUE(feed_.Start());
  ASSERT_TRUE(WaitForStatus(CDSocketStatusRunLoopRunning));
  clock_.Advance(60min);
  feed_.Join();
  EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusVehiclesMissing);
  EXPECT_NE(SocketLog().find("Time interval. Socket wird neu gestartet"), std::string::npos) << SocketLog();
}

// The fixture's clock with a count of the tick reads. After the handshake the
// feed thread reads the tick once for each block it judges, and once more for
// an ad the block completes: the test sees when a block was judged before it
// moves the clock on. The count goes up after the read.
class TickCountingClock final : public Clock {
 public:
  explicit TickCountingClock(const Clock& inner) : inner_(inner) {}
  std::chrono::system_clock::time_point Now() const override { return inner_.Now(); }
  std::uint64_t TickMs() const override {
    const std::uint64_t tick = inner_.TickMs();
    reads_.fetch_add(1);
    return tick;
  }
  int Reads() const { return reads_.load(); }

 private:
  const Clock& inner_;
  mutable std::atomic<int> reads_{0};
};

// A clock set back a day or forward an hour (a correction of the system time)
// neither holds nor hurries the restart of a connection without ads: the
// hour is counted on the tick, and the ad's time stays the time of day.
TEST_F(PushFeed, TheHourWithoutAnAdIsCountedOnTheTick) {
  struct Step {
    std::chrono::seconds wallShift;    // the time of day is set by this much, the tick stays
    std::chrono::milliseconds passes;  // then this much passes on both
    bool ad;                           // the block completes an ad, else it is a PING
    bool restart;                      // the loop ends after this block
  };
  struct Run {
    const char* name;
    std::vector<Step> steps;
  };
  const Run runs[] = {
      {"set back a day, then only pings",
       {{-24h, 0ms, false, false}, {0s, 3599999ms, false, false}, {0s, 1ms, false, true}}},
      {"set forward an hour while ads arrive",
       {{1h, 0ms, false, false},
        {0s, 30min, true, false},
        {1h, 0ms, false, false},
        {0s, 3599999ms, false, false},
        {0s, 1ms, false, true}}},
  };
  CDSocket::Limits limits = feed_.Socket().GetLimits();
  limits.receiveTimeout = 10000ms;  // a step of a loaded machine never ends the run
  feed_.Socket().SetLimits(limits);
  TickCountingClock counting(clock_);
  ScopedClock countingClock(&counting);
  int port = 0;
  const int listener = loopback::ListenLoopback(port);
  ASSERT_GE(listener, 0);
  ScopedHttpRedirects toListener(std::string("tcp://") + kHost + ":80=tcp://127.0.0.1:" + std::to_string(port));
  const std::atomic<bool> never{false};
  for (const Run& run : runs) {
    ScopedDataDir fresh;  // a socket log of its own
    ASSERT_TRUE(feed_.Start()) << run.name;
    int fd = -1;
    for (int slice = 0; fd < 0 && slice < 500; ++slice) fd = loopback::AcceptWithinSlice(listener);
    ASSERT_GE(fd, 0) << run.name;
    std::string request;
    char buffer[512];
    while (request.find("\r\n\r\n") == std::string::npos &&
           loopback::WaitReadable(fd, loopback::Steady::now() + 10s, never)) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    ASSERT_TRUE(loopback::SendAll(fd, kAnswerOk, never)) << run.name;
    ASSERT_TRUE(WaitForStatus(CDSocketStatusRunLoopRunning)) << run.name;
    int index = 0;
    for (const Step& step : run.steps) {
      clock_.Set(NowTime() + step.wallShift.count());
      clock_.Advance(step.passes);
      const int before = counting.Reads();
      ASSERT_TRUE(loopback::SendAll(fd, step.ad ? Chunk(Ad("88")) + "3\r\n" : "PING\r\n", never));
      const int judged = before + (step.ad ? 2 : 1);
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (counting.Reads() < judged && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
      ASSERT_GE(counting.Reads(), judged) << run.name << ", step " << index;
      if (step.ad) {
        EXPECT_EQ(LastVehicleTime().load(), static_cast<std::int64_t>(NowTime())) << run.name;
      }
      if (step.restart) {
        EXPECT_TRUE(WaitForStatus(CDSocketStatusVehiclesMissing)) << run.name;
      } else {
        EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusRunLoopRunning) << run.name << ", step " << index;
      }
      ++index;
    }
    feed_.Stop();
    feed_.Join();
    ::close(fd);
    EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusVehiclesMissing) << run.name;
    const std::string log = ReadFileBytes(fresh.path() / "Logs" / TheLogger().SocketLogName());
    EXPECT_NE(log.find("Time interval. Socket wird neu gestartet"), std::string::npos) << run.name << "\n" << log;
  }
  ::close(listener);
}

TEST_F(PushFeed, StopEndsAQuietConnectionAtOnce) {
  CDSocket::Limits limits = feed_.Socket().GetLimits();
  limits.receiveTimeout = 30000ms;  // the program's
  feed_.Socket().SetLimits(limits);
  for (const bool inHandshake : {false, true}) {
    server_.Queue(inHandshake ? Server::Script{Server::AwaitRequest()}
                              : Server::Script{Server::AwaitRequest(), Server::Send(kAnswerOk)});
    const int index = server_.ConnectionCount();
    ASSERT_TRUE(feed_.Start());
    if (inHandshake) {
      ASSERT_TRUE(server_.WaitForConnections(index + 1, 10s));
      while (server_.Received(index).find("\r\n\r\n") == std::string::npos) std::this_thread::sleep_for(5ms);
    } else {
      ASSERT_TRUE(WaitForStatus(CDSocketStatusRunLoopRunning));
    }
    const auto begin = std::chrono::steady_clock::now();
    feed_.Stop();
    feed_.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s) << inHandshake;
    EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusRunLoopEnded) << inHandshake;
    EXPECT_TRUE(server_.WaitForEnded(index, 5s));
  }
}

TEST_F(PushFeed, RunsFollowEachOtherAndNeverOverlap) {
  server_.SetDefault({Server::AwaitRequest(), Server::Send(kAnswerOk), Server::Pause(100ms), Server::Close()});
  ASSERT_TRUE(feed_.Start());
  EXPECT_FALSE(feed_.Start());  // the first run is under way
  feed_.Join();
  for (int run = 1; run < 4; ++run) {
    ASSERT_EQ(CurrentSocketStatus().load(), CDSocketStatusError);
    ASSERT_TRUE(feed_.Start());
    feed_.Join();
  }
  EXPECT_EQ(server_.ConnectionCount(), 4);
  EXPECT_EQ(server_.MaxOpenAtOnce(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(server_.Received(i).rfind("GET / HTTP/1.1\r\n", 0), 0u) << i;
}

TEST_F(PushFeed, ConnectFailureIsLoggedAndReported) {
  ScopedHttpRedirects nowhere(std::string("tcp://") + kHost + ":80=tcp://127.0.0.1:1");
  EXPECT_EQ(RunOnce({}), CDSocketStatusConnectError);
  EXPECT_NE(SocketLog().find("Critical: Socket Error: Connection refused"), std::string::npos) << SocketLog();
}

}  // namespace

// Many-thread check for the ThreadSanitizer build: the status, the run flag
// and the ad time are read by another thread while runs come and go.
namespace {

TEST_F(PushFeed, PushFeedThreadsStatusIsReadWhileRunsComeAndGo) {
  server_.SetDefault({Server::AwaitRequest(), Server::Send(kAnswerOk + Chunk(Ad("1")) + "0\r\n"), Server::Close()});
  std::atomic<bool> done{false};
  std::thread reader([&] {
    long sum = 0;
    while (!done.load()) sum += CurrentSocketStatus().load() + LastVehicleTime().load() % 7 + feed_.IsRunning();
    (void)sum;
  });
  for (int i = 0; i < 5; ++i) {
    while (!feed_.Start()) std::this_thread::sleep_for(1ms);
    if (i % 2) feed_.Stop();
  }
  feed_.Join();
  done.store(true);
  reader.join();
  EXPECT_GE(server_.ConnectionCount(), 1);
}

}  // namespace
