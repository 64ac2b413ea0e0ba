#pragma once
// The fixture of the end-to-end agent dialog tests: a recording dialog host
// whose request step runs the program's dispatcher and whose thread start
// launches the Mobile bridge search against the FakeBridge (reached through
// the redirect table), with a RecordingReceiver as the owner window; and the
// result page that wraps the listings the FakeBridge answers with.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../mobile/BridgeFixture.h"
#include "../mobile/MobileDocumentFixtures.h"
#include "RecordingAgentDialogHost.h"
#include "agents/AgentSearchThread.h"
#include "app/ProgramSearchUrls.h"
#include "core/HitText.h"
#include "mobile/MobileBridgeSearch.h"
#include "support/RecordingReceiver.h"

class DialogBridgeFixture : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    LoadMobileLookupOnce();
    host.owner = &receiver;
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
    host.start = [this](const std::shared_ptr<suchparameter>& agent) {
      ASSERT_TRUE(threads.Launch(agent, SearchProcedure::MobileServiceBridge, [](AgentSearchThread& t) {
        RunMobileBridgeSearch(t, [&t](std::chrono::milliseconds d) { return t.Wait(d); });
      }));
    };
  }
  void TearDown() override {
    threads.StopAll(std::chrono::seconds(10));
    BridgeFixture::TearDown();
  }
  // The FakeBridge answers the search with one page of two listings of that
  // make and model, and each ad request with the vehicle's model.
  void QueueTwoListings(const std::string& first, const std::string& second, const std::string& make,
                        const std::string& model, const std::string& price) {
    const std::string listings = BridgeListing(first, make, model, price) + BridgeListing(second, make, model, price);
    bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(listings), 1, 1, 2));
    const std::string vehicle = "<ns9:model-description value=\"" + model + "\"/>";
    bridge_.QueueAd(FakeBridgeAnswer::Ad(AdDocument("ns9", "s7", vehicle)));
    bridge_.QueueAd(FakeBridgeAnswer::Ad(AdDocument("ns9", "s7", vehicle)));
  }
  // Waits (at most a minute) until the agent's search round has ended.
  void WaitForTheRound() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(threads.LivingCount(), 0);
    threads.Reap();
  }
  // The autoid of every hit the owner window received, in order.
  std::vector<std::string> HitIds() const {
    std::vector<std::string> ids;
    for (const std::string& hit : receiver.Hits()) ids.push_back(ReadHitValue(hit, "autoid"));
    return ids;
  }

  RecordingReceiver receiver;
  RecordingAgentDialogHost host;
  AgentSearchThreads threads{nullptr};
};
