// The runtime around one search thread: its waits, its hits, its end.
#include "agents/AgentSearchThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "agents/AgentWait.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "platform/FsPath.h"
#include "platform/Sleeper.h"
#include "support/RecordingReceiver.h"
#include "support/TempDir.h"
#include "support/TestSleepers.h"

namespace {

// A sleeper that runs a step at its n-th call (the UI writing a command while
// the search thread waits) and then returns at once like InstantSleeper.
class SteppingSleeper : public Sleeper {
 public:
  // Does not really wait. The step runs before the wake flag is read, so a step that sets the flag
  // ends this same call with false. The full slice is added to totalMs in either case.
  bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>* wake) override {
    totalMs += d.count();
    if (++calls == stepAt && step) step();
    return !(wake && wake->load());
  }
  int calls = 0;
  // The number of the call that runs the step, counted from 1; the default 0 therefore never
  // matches.
  int stepAt = 0;
  long long totalMs = 0;
  std::function<void()> step;
};

TEST(AgentWaitTest, RunsItsTimeWhenNothingHappens) {
  SteppingSleeper sleeper;
  ScopedSleeper scoped(&sleeper);
  suchparameter agent;
  std::atomic<bool> wake{false};
  EXPECT_TRUE(AgentWait(agent, std::chrono::seconds(60), wake, nullptr, nullptr));
  // The wait is cut into slices, and their sum has to be exactly the time asked for, without a
  // rounded last slice.
  EXPECT_EQ(sleeper.totalMs, 60000);
}

// The reason to end is a change against the command found at the beginning, not a particular
// command: Suspend is set from the start and does not end the wait, but its removal does.
TEST(AgentWaitTest, EndsEarlyWhenTheCommandChanges) {
  SteppingSleeper sleeper;
  ScopedSleeper scoped(&sleeper);
  suchparameter agent;
  agent.command.store(AgentCommand::Suspend);
  sleeper.stepAt = 3;
  sleeper.step = [&] { agent.command.store(AgentCommand::None); };  // "start" on a suspended agent
  std::atomic<bool> wake{false};
  EXPECT_FALSE(AgentWait(agent, std::chrono::hours(1), wake, nullptr, nullptr));
  // The change made during the third slice is noticed right after it, so there is no fourth.
  EXPECT_EQ(sleeper.calls, 3);
}

// The first wait is ended by terminate during its second slice. For the second wait stop is set
// beforehand, so calls stays at 2.
TEST(AgentWaitTest, EndsEarlyOnTheStopFlags) {
  SteppingSleeper sleeper;
  ScopedSleeper scoped(&sleeper);
  suchparameter agent;
  std::atomic<bool> terminate{false}, stop{false};
  std::atomic<bool> wake{false};
  sleeper.stepAt = 2;
  sleeper.step = [&] { terminate.store(true); };
  EXPECT_FALSE(AgentWait(agent, std::chrono::hours(1), wake, &terminate, &stop));
  EXPECT_EQ(sleeper.calls, 2);
  terminate.store(false);
  stop.store(true);
  EXPECT_FALSE(AgentWait(agent, std::chrono::hours(1), wake, &terminate, &stop));
  EXPECT_EQ(sleeper.calls, 2) << "a set flag ends the wait before it sleeps";
}

// A wake flag left over from earlier must not shorten the wait. AgentWait clears it, finds neither
// a new command nor a stop flag, and still waits the whole 1000 ms.
TEST(AgentWaitTest, AWakeWithoutReasonGoesOnWaiting) {
  SteppingSleeper sleeper;
  ScopedSleeper scoped(&sleeper);
  suchparameter agent;
  std::atomic<bool> wake{true};
  EXPECT_TRUE(AgentWait(agent, std::chrono::seconds(1), wake, nullptr, nullptr));
  EXPECT_FALSE(wake.load());
  EXPECT_EQ(sleeper.totalMs, 1000);
}

class AgentSearchThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    RunningSearchThreadCount().store(0);
    agent->Agentname = "Golf";
    agent->Boerse = "AutoScout24";
    agent->ownerWindow.store(&receiver);
  }
  // Joins the threads before the fixture's members go away. The switch for the error log belongs
  // to the shared logger and is turned off for the next test.
  void TearDown() override {
    threads.StopAll(std::chrono::seconds(10));
    TheLogger().SetWriteErrorLog(0);
  }

  InstantSleeper sleeper;
  ScopedSleeper scopedSleeper{&sleeper};
  ScopedDataDir data;
  std::atomic<bool> terminate{false};
  RecordingReceiver receiver;
  std::shared_ptr<suchparameter> agent = std::make_shared<suchparameter>();
  // Declared last and so destroyed first, while the terminate flag and the receiver its threads
  // use still exist.
  AgentSearchThreads threads{&terminate};
};

// The procedure runs on its own thread, so the promise carries the counter back as it was during
// the run. The hits are read only after StopAll has joined that thread. State 2, set by the
// procedure, must survive its end.
TEST_F(AgentSearchThreadsTest, ProcedureRunsCountedAndSendsItsHits) {
  std::promise<int> countInside;
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::Autoscout, [&](AgentSearchThread& t) {
    EXPECT_EQ(&t.Agent(), agent.get());
    EXPECT_TRUE(t.SendHit("<treffer>neu</treffer>"));
    t.Agent().state.store(2);
    countInside.set_value(RunningSearchThreadCount().load());
  }));
  EXPECT_EQ(agent->workerThread != nullptr, true);
  EXPECT_EQ(countInside.get_future().get(), 1);
  EXPECT_TRUE(threads.StopAll(std::chrono::seconds(10)));
  EXPECT_EQ(RunningSearchThreadCount().load(), 0);
  EXPECT_EQ(receiver.Hits(), (std::vector<std::string>{"<treffer>neu</treffer>"}));
  EXPECT_EQ(agent->workerThread, nullptr);
  EXPECT_EQ(agent->state.load(), 2);
}

// Only some procedures enter the counter. Classic Driver is also one of those the scheduler starts
// regardless of the maximum.
TEST_F(AgentSearchThreadsTest, UncountedProcedureLeavesTheCounter) {
  std::promise<int> countInside;
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::ClassicDriver,
                             [&](AgentSearchThread&) { countInside.set_value(RunningSearchThreadCount().load()); }));
  EXPECT_EQ(countInside.get_future().get(), 0);
}

TEST_F(AgentSearchThreadsTest, HitsAreDroppedWhileStoppingOrWithoutOwner) {
  std::promise<std::pair<bool, bool>> sent;
  auto noOwner = std::make_shared<suchparameter>();
  ASSERT_TRUE(threads.Launch(noOwner, SearchProcedure::ClassicDriver, [&](AgentSearchThread& t) {
    const bool withoutOwner = t.SendHit("<treffer>neu</treffer>");
    // The owner is set before the terminate flag, so the second refusal can only come from the
    // flag.
    t.Agent().ownerWindow.store(&receiver);
    terminate.store(true);
    sent.set_value({withoutOwner, t.SendHit("<treffer>neu</treffer>")});
  }));
  // Waiting for the result makes sure that both SendHit calls are over before the receiver is
  // looked at.
  const auto [withoutOwner, whileTerminating] = sent.get_future().get();
  EXPECT_FALSE(withoutOwner);
  EXPECT_FALSE(whileTerminating);
  EXPECT_TRUE(receiver.Hits().empty());
}

// The exception must not leave the thread, as that would end the whole program. It becomes state
// 3, a progress text and a log entry with the procedure's name and the message, and the counter
// still returns to 0.
TEST_F(AgentSearchThreadsTest, AnExceptionEndsTheSearchWithAnErrorEntry) {
  TheLogger().SetWriteErrorLog(1);
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::Autoscout,
                             [](AgentSearchThread&) -> void { throw std::runtime_error("Seite kaputt"); }));
  EXPECT_TRUE(threads.StopAll(std::chrono::seconds(10)));
  EXPECT_EQ(agent->state.load(), 3);
  EXPECT_EQ(agent->GetProgressText(), "Fehler");
  EXPECT_EQ(RunningSearchThreadCount().load(), 0);
  const std::string errors = ReadFileBytes(ToFsPath(GetLogsFolder()) / kErrorLogFile);
  EXPECT_NE(errors.find("SuchAutoscout"), std::string::npos);
  EXPECT_NE(errors.find("Seite kaputt"), std::string::npos);
}

// An int is not a std::exception, so a handler for that type alone would miss it.
TEST_F(AgentSearchThreadsTest, AnythingThrownIsCaught) {
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::ClassicDriver, [](AgentSearchThread&) -> void { throw 42; }));
  EXPECT_TRUE(threads.StopAll(std::chrono::seconds(10)));
  EXPECT_EQ(agent->state.load(), 3);
}

// While the first thread idles, Launch must refuse a second one for the same agent; runs staying
// at 1 confirms it.
TEST_F(AgentSearchThreadsTest, ALivingThreadIsNeverDoubledAndStartWakesIt) {
  std::promise<void> idling;
  std::atomic<int> runs{0};
  auto procedure = [&](AgentSearchThread& t) {
    ++runs;
    t.Agent().command.store(AgentCommand::Suspend);
    idling.set_value();
    t.IdleWhileSuspended();
    t.Agent().state.store(2);
  };
  // The idle wait must really wait here: until it is woken.
  GateSleeper blocking;
  ScopedSleeper scoped(&blocking);
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::MobileServiceBridge, procedure));
  // The promise is fulfilled just before the idle wait, so from here on the thread is alive,
  // though perhaps not asleep yet.
  idling.get_future().wait();
  EXPECT_TRUE(threads.IsRunning(*agent));
  EXPECT_FALSE(threads.Launch(agent, SearchProcedure::MobileServiceBridge, procedure));
  // "start": the command cleared, the idling thread woken.
  agent->command.store(AgentCommand::None);
  // The command has to be cleared first: a thread woken while it still reads Suspend has no reason
  // to leave its idle wait.
  threads.Resume(*agent);
  EXPECT_TRUE(threads.StopAll(std::chrono::seconds(10)));
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(agent->state.load(), 2);
}

TEST_F(AgentSearchThreadsTest, EndedThreadsAreReapedAndTheAgentCanRunAgain) {
  std::atomic<int> runs{0};
  auto procedure = [&](AgentSearchThread&) { ++runs; };
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::ClassicDriver, procedure));
  while (threads.IsRunning(*agent)) std::this_thread::yield();
  // Once the procedure has ended, Reap removes the thread from the books: the agent's workerThread
  // is null and nothing counts as living, so the next Launch is accepted.
  threads.Reap();
  EXPECT_EQ(agent->workerThread, nullptr);
  EXPECT_EQ(threads.LivingCount(), 0);
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::ClassicDriver, procedure));
  EXPECT_TRUE(threads.StopAll(std::chrono::seconds(10)));
  EXPECT_EQ(runs.load(), 2);
  // StopAll is final for this object, even for an agent whose thread has ended properly.
  EXPECT_FALSE(threads.Launch(agent, SearchProcedure::ClassicDriver, procedure)) << "nothing starts after the stop";
}

TEST_F(AgentSearchThreadsTest, AThreadInsideARequestIsLetGoAtTheBound) {
  // The procedure stands for a request that has not timed out yet.
  auto request = std::make_shared<std::promise<void>>();
  // Shared pointers copied into the procedure, because the thread goes on after StopAll has given
  // up on it and must not depend on the life of this test's variables.
  auto released = std::make_shared<std::promise<void>>();
  std::shared_future<void> requestDone = request->get_future().share();
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::ClassicDriver, [requestDone, released](AgentSearchThread& t) {
    requestDone.wait();
    EXPECT_TRUE(t.Terminating());
    released->set_value();
  }));
  // The thread cannot end within 20 ms because it waits for requestDone, so StopAll reports false.
  // It detaches the agent from the thread all the same.
  EXPECT_FALSE(threads.StopAll(std::chrono::milliseconds(20)));
  EXPECT_EQ(agent->workerThread, nullptr);
  request->set_value();  // the request's time-out
  // Waits until the released thread has made its last check, so that the check still belongs to
  // this test.
  released->get_future().wait();
}

}  // namespace
