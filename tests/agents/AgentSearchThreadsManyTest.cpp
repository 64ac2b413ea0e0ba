// Eight search threads at once: they wait, are woken by commands and by the
// terminate flag, and the stop joins them. Also run under ThreadSanitizer
// (ctest -L tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "agents/AgentSearchThread.h"
#include "core/DataVolumeCounter.h"
#include "support/TestSleepers.h"

namespace {

constexpr int kThreads = 8;
constexpr std::uint64_t kPageBytes = 3'000'000'000ULL;  // adds up beyond 32 bits

struct Counts {
  std::atomic<int> wokenByCommand{0};
  std::atomic<int> ended{0};
};

// A search that waits between rounds until a command or the end comes.
SearchThreadProcedure WaitingSearch(Counts& counts) {
  return [&counts](AgentSearchThread& t) {
    suchparameter& agent = t.Agent();
    while (!t.Terminating()) {
      agent.roundCount.fetch_add(1);
      TheDataVolumeCounter().Add(kPageBytes);  // the page of this round
      agent.SetProgressText("Warte");
      if (t.Wait(std::chrono::hours(1))) continue;
      if (t.Terminating()) break;
      ++counts.wokenByCommand;
      if (agent.command.load() == AgentCommand::Break) break;
    }
    agent.state.store(2);
    ++counts.ended;
  };
}

void WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(condition());
}

class AgentSearchThreadsMany : public ::testing::Test {
 protected:
  void SetUp() override {
    TheDataVolumeCounter().Reset();
    for (int i = 0; i < kThreads; ++i) {
      auto a = std::make_shared<suchparameter>();
      a->Agentname = "Agent " + std::to_string(i);
      agents.push_back(a);
    }
  }
  // Starts the eight searches and waits until each waits.
  void LaunchAll(SearchProcedure (*procedureOf)(int)) {
    for (int i = 0; i < kThreads; ++i) ASSERT_TRUE(threads.Launch(agents[i], procedureOf(i), WaitingSearch(counts)));
    WaitUntil([&] { return sleeper.Sleeping() == kThreads; });
  }

  GateSleeper sleeper;
  ScopedSleeper scoped{&sleeper};
  std::atomic<bool> terminate{false};
  Counts counts;
  std::vector<std::shared_ptr<suchparameter>> agents;
  AgentSearchThreads threads{&terminate};
};

TEST_F(AgentSearchThreadsMany, CommandsAndTheTerminateFlagWakeEveryWait) {
  LaunchAll([](int i) { return i % 2 ? SearchProcedure::MobileServiceBridge : SearchProcedure::Caraworld; });
  EXPECT_EQ(RunningSearchThreadCount().load(), kThreads / 2);

  // The UI suspends half of them and stops two: each wait ends at once.
  for (int i = 0; i < kThreads; i += 2) threads.SendCommand(*agents[i], AgentCommand::Suspend);
  threads.SendCommand(*agents[1], AgentCommand::Break);
  threads.SendCommand(*agents[3], AgentCommand::Break);
  WaitUntil([&] { return counts.wokenByCommand.load() == kThreads / 2 + 2 && counts.ended.load() == 2; });
  WaitUntil([&] { return sleeper.Sleeping() == kThreads - 2; });
  for (const auto& a : agents) (void)a->GetProgressText();  // the UI reads while they wait

  // The end of the program: the flag alone ends each wait at its next slice.
  terminate.store(true);
  sleeper.Tick();
  WaitUntil([&] { return counts.ended.load() == kThreads; });
  EXPECT_TRUE(threads.StopAll(std::chrono::seconds(30)));
  EXPECT_EQ(threads.LivingCount(), 0);
  EXPECT_EQ(RunningSearchThreadCount().load(), 0);
  std::uint64_t rounds = 0;
  for (const auto& a : agents) {
    EXPECT_EQ(a->state.load(), 2);
    EXPECT_EQ(a->workerThread, nullptr);
    rounds += static_cast<std::uint64_t>(a->roundCount.load());
  }
  EXPECT_EQ(TheDataVolumeCounter().Bytes(), rounds * kPageBytes);
}

TEST_F(AgentSearchThreadsMany, StoppingWakesEveryWaitAndJoinsWithinTheBound) {
  LaunchAll([](int) { return SearchProcedure::Autoscout; });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(threads.StopAll(std::chrono::seconds(30)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(counts.ended.load(), kThreads);
  EXPECT_EQ(counts.wokenByCommand.load(), 0);
  EXPECT_EQ(RunningSearchThreadCount().load(), 0);
}

}  // namespace
