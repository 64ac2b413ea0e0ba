// The Skype bridge's protocol over a fake transport: version choice, the
// call queue, attach and answers, and the limit of connection attempts.
#include "actions/SkypeApi.h"
#include "config/ApplicationConfig.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Stands in for the client: its answers come from the public fields, which a test may change
// between two calls, and its actions are written to one journal in the order they happen. A
// comparison with the journal therefore checks order and number of calls, not just that they took
// place.
class FakeTransport : public SkypeTransport {
 public:
  bool MessagesRegistered() override { return registered; }
  std::string ClientPath() override { return path; }
  std::optional<VersionNumber> ClientVersion(const std::string&) override { return version; }
  // The question is journalled as well, so a test can tell a connect that looked for the client
  // from one that gave up before looking.
  bool IsClientRunning() override {
    journal.push_back("running?");
    return running;
  }
  bool StartClient(const std::string& p) override {
    journal.push_back("start " + p);
    return true;
  }
  bool BroadcastDiscover() override {
    // Written before the result is returned, so a failed broadcast leaves an entry too.
    journal.push_back("discover");
    return broadcastWorks;
  }
  void SendToClient(SkypeWindow window, const std::string& command) override {
    journal.push_back(std::to_string(window) + " <- " + command);
  }
  bool OpenUri(const std::string& uri) override {
    journal.push_back("open " + uri);
    return true;
  }
  bool CanAttach() const override { return canAttach; }
  bool registered = true;
  bool canAttach = true;
  std::string path = "skypeforlinux";
  std::optional<VersionNumber> version;
  bool running = true;
  bool broadcastWorks = true;
  Journal journal;
};

// A timer request kept instead of being run. Tests check the delay and call the task themselves,
// so no test has to wait.
struct Scheduled {
  unsigned delayMs;
  std::function<void()> task;
};

// The member order matters: api takes the transport, and its scheduler lambda fills scheduled, so
// both are declared first and are destroyed after it.
class SkypeApiTest : public ::testing::Test {
 protected:
  FakeTransport transport;
  std::vector<Scheduled> scheduled;
  CSkypeApi api{transport, [this](unsigned ms, std::function<void()> task) { scheduled.push_back({ms, task}); }};
};

TEST(VersionNumber, ComparesPartByPart) {
  struct Case {
    VersionNumber v;
    bool newerThanLastOld;
  };
  const Case cases[] = {
      {{6, 21, 85, 104}, false}, {{6, 21, 85, 105}, true}, {{7, 0, 0, 0}, true},   {{6, 21, 84, 999}, false},
      {{6, 22, 0, 0}, true},     {{5, 99, 99, 99}, false}, {{0, 0, 0, 0}, false}, {{6, 21, 86, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v > CSkypeApi::LastOldVersion(), c.newerThanLastOld) << c.v;
    EXPECT_EQ(CSkypeApi::LastOldVersion() < c.v, c.newerThanLastOld) << c.v;
  }
  EXPECT_TRUE(VersionNumber(1, 2, 3, 4) == VersionNumber(1, 2, 3, 4));
  EXPECT_TRUE(VersionNumber(1, 2, 3, 4) != VersionNumber(1, 2, 3, 5));
  EXPECT_FALSE(VersionNumber(1, 2, 3, 4) < VersionNumber(1, 2, 3, 4));
  // 4000000000 does not fit a signed 32-bit number, so the parts must be unsigned. Text ends with
  // a line break, while the stream output below has none.
  EXPECT_EQ(VersionNumber(4000000000u, 2, 3, 4).Text(), "4000000000.2.3.4\n");
  std::ostringstream out;
  out << VersionNumber(6, 21, 85, 104);
  EXPECT_EQ(out.str(), "6.21.85.104");
}

TEST_F(SkypeApiTest, CheckSkypeVersionChoosesTheAddressWay) {
  struct Case {
    const char* path;
    std::optional<VersionNumber> version;
    bool uri;
  };
  const Case cases[] = {
      {"skype", VersionNumber(6, 21, 85, 104), false}, {"skype", VersionNumber(6, 21, 85, 105), true},
      {"skype", VersionNumber(7, 0, 0, 0), true},      {"skype", std::nullopt, true},
      {"", std::nullopt, false},
  };
  for (const Case& c : cases) {
    FakeTransport t;
    t.path = c.path;
    t.version = c.version;
    CSkypeApi skype(t, nullptr);
    EXPECT_EQ(skype.CheckSkypeVersion(), c.uri) << c.path;
    EXPECT_EQ(skype.UsesUri(), c.uri);
  }
}

TEST_F(SkypeApiTest, CallViaUriOpensTheSkypeAddress) {
  EXPECT_TRUE(api.CallViaUri("0030123#"));
  // The "#" has to be escaped as %23: left bare it would begin the fragment of the address, and
  // "?call" would no longer be its query.
  EXPECT_EQ(transport.journal, Journal{"open skype:0030123%23?call"});
  EXPECT_TRUE(api.Queue().empty());
}

// Without a control interface (the desktop transport) a number is never
// queued for an attach that cannot come: it is dialled through the address at
// once, whatever the version check said or whether it ran.
TEST_F(SkypeApiTest, ATransportThatCannotAttachDialsTheAddressAtOnce) {
  FakeTransport t;
  t.canAttach = false;
  t.path = "";  // no client on the path: the version check keeps the old way
  CSkypeApi skype(t, nullptr);
  // The version check still answers false, but UsesUri also weighs that the transport cannot
  // attach, and it is the one that decides the way of dialling.
  EXPECT_FALSE(skype.CheckSkypeVersion());
  EXPECT_TRUE(skype.UsesUri());
  ApplicationConfig config;
  config.Skype = true;
  PhoneDialer dialer(config, &skype);
  const DialResult result = dialer.Dial("030 1234");
  EXPECT_TRUE(result.placed);
  EXPECT_TRUE(result.error.empty());
  // The blank is taken out on the way, so "030 1234" is dialled as 0301234.
  EXPECT_EQ(t.journal, Journal{"open skype:0301234?call"});
  EXPECT_TRUE(skype.Queue().empty());
  EXPECT_FALSE(DesktopSkypeTransport().CanAttach());
}

TEST_F(SkypeApiTest, TwoCallsBeforeAttachGoOutOneEachRun) {
  // Call returns false as long as no client is attached, but the number stays in the queue for the
  // attach.
  EXPECT_FALSE(api.Call("0301"));
  EXPECT_FALSE(api.Call("0302"));
  EXPECT_EQ(api.Queue().size(), 2u);
  // The two calls also tried to connect; those entries are cleared so that the journal shows just
  // what the attach sends.
  transport.journal.clear();
  api.OnSkypeControlAPIAttach(77, 1);  // refused: ignored
  EXPECT_FALSE(api.IsAttached());
  api.OnSkypeControlAPIAttach(77, 0);
  EXPECT_TRUE(api.IsAttached());
  EXPECT_EQ(transport.journal, Journal{"77 <- CALL 0301"});
  // True means that a command went out, not that it was this number: 0302 was waiting and is sent
  // first, and 0303 takes its place in the queue.
  EXPECT_TRUE(api.Call("0303"));  // the next run sends the older number
  EXPECT_EQ(transport.journal, (Journal{"77 <- CALL 0301", "77 <- CALL 0302"}));
  EXPECT_EQ(api.Queue(), std::deque<std::string>{"0303"});
}

TEST_F(SkypeApiTest, AnswersOfTheClient) {
  api.OnSkypeControlAPIAttach(77, 0);
  struct Case {
    SkypeWindow sender;
    std::string data;
    std::string callId;
    bool attached;
  };
  // The rows build on each other, as the call id carries over from one to the next. The length 27
  // is the 22 characters of the message, the zero byte and "junk"; without it the string would end
  // at the zero. "CALL 17" has no word after the number and empties the id.
  const Case cases[] = {
      {77, std::string("CALL 17 STATUS RINGING\0junk", 27), "17", true},
      {77, "CALL 17", "", true},
      {77, "CALL  18 STATUS", "18", true},
      {77, "USER echo", "18", true},
      {12, "CALL 99 STATUS RINGING", "18", true},  // another sender
      {12, "CONNSTATUS LOGGEDOUT", "18", true},
      {77, "CONNSTATUS LOGGEDOUT", "18", false},
  };
  for (const Case& c : cases) {
    // A message from another window is answered with true as well, but changes neither the call id
    // nor the attachment.
    EXPECT_TRUE(api.OnCopyData(c.sender, c.data));
    EXPECT_EQ(api.CurrentCallId(), c.callId) << c.data;
    EXPECT_EQ(api.IsAttached(), c.attached) << c.data;
  }
  transport.journal.clear();
  api.HangUp();
  // The id outlives the log-out, so the command still goes to window 77. Hanging up clears it,
  // which is why the second HangUp sends nothing.
  EXPECT_EQ(transport.journal, Journal{"77 <- ALTER CALL 18 HANGUP"});
  api.HangUp();  // no call any more
  EXPECT_EQ(transport.journal.size(), 1u);
  // Logged out: the next call queues and connects anew.
  transport.journal.clear();
  EXPECT_FALSE(api.Call("0301"));
  EXPECT_EQ(transport.journal, (Journal{"running?", "discover"}));
}

TEST_F(SkypeApiTest, AfterFourFailedConnectsTheFifthGivesUpAtOnce) {
  transport.running = false;
  transport.path.clear();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(api.Connect());
  // With no client running and no path to start one, each connect leaves a single "running?". The
  // fifth and sixth leave none, since the limit is checked before the client is looked for.
  EXPECT_EQ(transport.journal.size(), 4u);
  EXPECT_FALSE(api.Connect());
  EXPECT_FALSE(api.Connect());
  EXPECT_EQ(transport.journal.size(), 4u);
  EXPECT_TRUE(scheduled.empty());
}

TEST_F(SkypeApiTest, AFailedBroadcastIsRetriedByTimerAndReportedHonestly) {
  transport.broadcastWorks = false;
  EXPECT_FALSE(api.Connect());
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].delayMs, CSkypeApi::kBroadcastRetryMs);
  transport.broadcastWorks = true;
  scheduled[0].task();
  EXPECT_EQ(transport.journal, (Journal{"running?", "discover", "running?", "discover"}));
  // A successful broadcast resets the count.
  transport.broadcastWorks = false;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(api.Connect());
  // The journal held 4 entries, and four more connects add "running?" and "discover" each, 4 + 8 =
  // 12. Had the earlier attempts still counted, the last connects would have given up without an
  // entry.
  EXPECT_EQ(transport.journal.size(), 12u);
}

TEST_F(SkypeApiTest, AClientNotRunningIsStartedOnceAndConnectedAfterAWait) {
  transport.running = false;
  EXPECT_FALSE(api.Connect());
  EXPECT_EQ(transport.journal, (Journal{"running?", "start skypeforlinux"}));
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].delayMs, CSkypeApi::kClientStartWaitMs);
  scheduled[0].task();  // still not in the process list: no second start
  EXPECT_EQ(transport.journal, (Journal{"running?", "start skypeforlinux", "running?"}));
  transport.running = true;
  // The client now shows up as running, so the broadcast goes out and Connect returns true. The
  // wait and the single start have not used up the attempts.
  EXPECT_TRUE(api.Connect());
}

TEST_F(SkypeApiTest, WithoutRegisteredMessagesNothingIsQueued) {
  FakeTransport t;
  t.registered = false;
  CSkypeApi skype(t, nullptr);
  // Without the registered messages no attach could ever be received, so the number is refused
  // instead of waiting in the queue.
  EXPECT_FALSE(skype.Call("0301"));
  EXPECT_TRUE(skype.Queue().empty());
  EXPECT_FALSE(skype.IsIdle());
}

}  // namespace
