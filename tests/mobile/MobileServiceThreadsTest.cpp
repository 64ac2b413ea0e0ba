// Several threads using the bridge client at once. Also run under
// ThreadSanitizer (ctest -L tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "BridgeFixture.h"
#include "core/Suchparameter.h"

namespace {

class MobileServiceThreads : public BridgeFixture {};

// Ends every gate wait when the test leaves, whatever happened.
struct TickOnExit {
  GateSleeper& gate;
  ~TickOnExit() { gate.Tick(); }
};

template <class Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

TEST_F(MobileServiceThreads, SearchesOfTwoThreadsNeverOverlapAtTheBridge) {
  constexpr int kEach = 6;
  for (int i = 0; i < 2 * kEach; ++i) {
    FakeBridgeAnswer a = FakeBridgeAnswer::Page("<result/>", 1, 1, 0, "s=" + std::to_string(i));
    a.delay = std::chrono::milliseconds(15);
    bridge_.QueueSearch(a);
    FakeBridgeAnswer ad = FakeBridgeAnswer::Ad("<ad/>");
    ad.delay = std::chrono::milliseconds(15);
    bridge_.QueueAd(ad);
  }
  std::atomic<int> ok{0};
  auto work = [&] {
    MobileService s;
    for (int i = 0; i < kEach; ++i) {
      ok += s.TrySendSearchRequest(Shared(ServiceParameter())).status == 1;
      ok += s.TrySendAdRequest("7").status == 1;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(ok.load(), 4 * kEach);
  EXPECT_EQ(bridge_.MaxConcurrentSearches(), 1);
  EXPECT_EQ(bridge_.MaxConcurrentAds(), 1);
  // Every request carried the token of the answer before it, whichever thread sent it.
  EXPECT_EQ(bridge_.TokenMismatches(), 0);
}

// The 30 s wait after a fault "1" is taken outside the service's lock: the
// other thread's search goes through while the first one waits.
TEST_F(MobileServiceThreads, AThreadWaitingOutAFaultDoesNotHoldUpTheOther) {
  GateSleeper gate;
  ScopedSleeper installed(&gate);
  TickOnExit tick{gate};
  bridge_.QueueSearch(FakeBridgeAnswer::Fault("1"));
  bridge_.QueueSearch(FakeBridgeAnswer::Page("<result/>", 1, 1, 0));
  std::atomic<int> firstStatus{-1};
  std::thread first([&] {
    MobileService s;
    firstStatus = s.TrySendSearchRequest(Shared(ServiceParameter())).status;
  });
  ASSERT_TRUE(WaitFor([&] { return gate.Sleeping() == 1; }));
  MobileService other;
  EXPECT_EQ(other.TrySendSearchRequest(Shared(ServiceParameter())).status, 1);
  EXPECT_EQ(firstStatus.load(), -1);  // still waiting
  gate.Tick();
  first.join();
  EXPECT_EQ(firstStatus.load(), 4);
}

// A request keeps the parameters it started with while the UI thread gives
// the agent new ones; the old record lives until the request lets it go.
TEST_F(MobileServiceThreads, RequestKeepsTheOldParametersWhileTheyAreReplaced) {
  suchparameter agent;
  ServiceParameter oldOne;
  oldOne.Make = "OLD";
  oldOne.Feature = {"ABS", "EXPORT"};
  std::shared_ptr<const ServiceParameter> held = Shared(oldOne);
  std::weak_ptr<const ServiceParameter> oldRecord = held;
  agent.serviceParameter.store(std::move(held));

  bridge_.QueueSearch(FakeBridgeAnswer::Page("<result/>", 1, 2, 30).Held());
  bridge_.QueueSearch(FakeBridgeAnswer::Page("<result/>", 2, 2, 30));
  std::atomic<int> firstStatus{-1};
  std::thread search([&] {
    MobileService s;
    firstStatus = s.TrySendSearchRequest(agent).status;
  });
  ASSERT_TRUE(bridge_.WaitForHeld(1, std::chrono::seconds(10)));
  // The UI thread regenerates the agent's parameters, several times.
  for (int i = 0; i < 50; ++i) {
    ServiceParameter p;
    p.Make = "NEW" + std::to_string(i);
    agent.serviceParameter.store(Shared(p));
  }
  EXPECT_FALSE(oldRecord.expired());  // the request still holds it
  bridge_.Release();
  search.join();
  EXPECT_EQ(firstStatus.load(), 1);
  EXPECT_TRUE(oldRecord.expired());

  MobileService next;
  EXPECT_EQ(next.TrySendSearchRequest(agent).status, 1);
  const auto calls = bridge_.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].envelope.find("<Make>OLD</Make>"), std::string::npos);
  EXPECT_NE(calls[0].envelope.find("<ExcludeFeature/>"), std::string::npos);
  EXPECT_NE(calls[1].envelope.find("<Make>NEW49</Make>"), std::string::npos);
}

}  // namespace
