// An edited agent is retired on the UI thread while its old search thread
// still builds and sends hits: the thread reads the id and the retired mark
// safely and sends nothing once it sees the mark. Also run under
// ThreadSanitizer (ctest -L tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "agents/AgentCommands.h"
#include "agents/AgentSearchThread.h"
#include "core/HitText.h"
#include "search/AutoscoutSearch.h"
#include "search/HitTags.h"
#include "search/SearchRun.h"
#include "search/Vehicle.h"
#include "support/RecordingReceiver.h"

namespace {

using namespace std::chrono_literals;

TEST(RetiredAgentThreads, RetiringWhileTheSearchThreadSendsIsSafeAndEndsTheHits) {
  RecordingReceiver receiver;
  auto agent = std::make_shared<suchparameter>();
  agent->ID = "AGENTABCDE";
  agent->Boerse = "AutoScout24";
  agent->ownerWindow.store(&receiver);
  AgentSearchThreads threads{nullptr};

  std::atomic<int> rounds{0};
  std::atomic<int> sentAfterRetired{0};
  std::atomic<bool> sawRetired{false};
  std::atomic<bool> idsConsistent{true};
  const SearchThreadProcedure search = [&](AgentSearchThread& t) {
    const suchparameter& a = t.Agent();
    const HitTagList& tags = VehicleHitTags();
    // Rounds go on a while after the mark is seen, as a thread's last page would.
    for (int after = 0; after < 200; ++rounds) {
      const bool retired = a.IsRetired();
      Vehicle v(a);
      v.listingId = "L" + std::to_string(rounds.load());
      v.valid = 1;
      const std::string key = v.GetDuplicateKey(a);
      // The id is either the agent's or the retired mark, never a mix.
      if (v.agentId != "AGENTABCDE" && v.agentId != "000") idsConsistent.store(false);
      if (key.rfind("AGENTABCDE", 0) != 0 && key.rfind("000", 0) != 0) idsConsistent.store(false);
      const bool listing = SendListingHit(t, v);
      const bool market = SendMarketHit(t, MarketHit(tags, a), false);
      if (retired) {
        sawRetired.store(true);
        if (listing || market) ++sentAfterRetired;
        ++after;
      }
    }
  };
  agent->Agentaktiv.store(1);
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::Autoscout, search));
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (rounds.load() < 50 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  ASSERT_GE(rounds.load(), 50);
  RetireAgent(*agent);  // the UI thread's step of an edit
  const auto ended = std::chrono::steady_clock::now() + 30s;
  while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < ended) std::this_thread::yield();
  EXPECT_TRUE(threads.StopAll(30s));
  EXPECT_TRUE(sawRetired.load());
  EXPECT_EQ(sentAfterRetired.load(), 0);
  EXPECT_TRUE(idsConsistent.load());
  EXPECT_GT(receiver.Hits().size(), 0u);
  EXPECT_EQ(agent->ID, "000");
  EXPECT_EQ(agent->GetId(), "000");
}

}  // namespace
