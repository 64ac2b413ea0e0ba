// Many threads on shared agent records, as search threads, feed filters and the
// UI thread use them at once. Also run under ThreadSanitizer (ctest -L tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/Suchparameter.h"

TEST(KnownIdsThreads, EveryIdIsAddedOnceAndReportedKnownOtherwise) {
  constexpr int kAgents = 3;
  constexpr int kThreads = 8;
  constexpr int kIds = 400;
  std::vector<std::shared_ptr<suchparameter>> agents;
  for (int i = 0; i < kAgents; ++i) agents.push_back(std::make_shared<suchparameter>());

  std::atomic<int> added{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kIds; ++i) {
        // Every thread offers every id, in its own order and spelling.
        const int n = (i * 7 + t * 13) % kIds;
        std::string id = "ID" + std::to_string(n);
        if (t % 2) id = " id" + std::to_string(n) + " ";
        suchparameter& agent = *agents[(i + t) % kAgents];
        if (!agent.AddKnownId(id, t % 3 == 0)) ++added;
        // Readers that snapshot the lists while others add.
        if (i % 50 == 0) {
          EXPECT_LE(agent.GetStockIds().size(), static_cast<std::size_t>(kIds));
        }
      }
    });
  }
  for (auto& th : threads) th.join();

  int total = 0;
  for (const auto& a : agents) {
    const std::vector<std::string> ids = a->GetStockIds();
    std::set<std::string> unique;
    for (const std::string& id : ids) {
      std::string key;
      for (char c : id)
        if (c != ' ') key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      EXPECT_TRUE(unique.insert(key).second) << "added twice: " << id;
    }
    total += static_cast<int>(ids.size());
    // runIds hold each id once as well.
    std::set<std::string> run;
    for (const std::string& id : a->GetRunIds()) EXPECT_TRUE(run.insert(id).second) << id;
  }
  EXPECT_EQ(total, added.load());
}

TEST(KnownIdsThreads, WorkerTextsAndStateWhileTheUiReads) {
  suchparameter agent;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int round = 0; round < 2000; ++round) {
      agent.SetProgressText("Runde " + std::to_string(round));
      agent.SetTotalsText(std::to_string(round) + " Fahrzeuge");
      agent.state = round % 2 ? 2 : 1;
      agent.roundCount = round;
      agent.started = 1;
      if (agent.command.load() == AgentCommand::Break) break;
    }
    done = true;
  });
  int reads = 0;
  while (!done.load()) {
    const std::string progress = agent.GetProgressText();
    EXPECT_TRUE(progress == "Init" || progress.rfind("Runde ", 0) == 0) << progress;
    (void)agent.GetTotalsText();
    (void)agent.GetStateText();
    (void)agent.GetStateColour();
    (void)agent.GetColumnText(15, true);
    if (++reads == 500) agent.command = AgentCommand::Break;
  }
  worker.join();
  // The copy of an agent the UI thread makes while nothing else runs.
  suchparameter copy(agent);
  EXPECT_EQ(copy.roundCount, agent.roundCount.load());
}

TEST(KnownIdsThreads, ResetWhileAnotherAgentCollectsIds) {
  suchparameter busy, other;
  std::thread worker([&] {
    for (int i = 0; i < 3000; ++i) busy.AddKnownId(std::to_string(i), true);
  });
  for (int i = 0; i < 200; ++i) {
    other.AddKnownId(std::to_string(i), false);
    if (i % 20 == 0) other.Reset();
    (void)other.CollectMissingIds();
  }
  worker.join();
  EXPECT_EQ(busy.GetStockIds().size(), 3000u);
  EXPECT_EQ(busy.GetRunIds().size(), 3000u);
}
