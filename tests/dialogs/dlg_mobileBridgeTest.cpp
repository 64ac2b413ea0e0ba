// End to end: an agent made through the Mobile car dialog runs its search
// thread against the FakeBridge (reached through the redirect table); the
// request carries the typed price and the make's key, and its hits reach the
// owner window, a RecordingReceiver.
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../mobile/BridgeFixture.h"
#include "../mobile/MobileDocumentFixtures.h"
#include "RecordingAgentDialogHost.h"
#include "agents/AgentSearchThread.h"
#include "app/ProgramSearchUrls.h"
#include "core/HitText.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "mobile/MobileBridgeSearch.h"
#include "platform/TextCodec.h"
#include "support/RecordingReceiver.h"
#include "ui/SettingsDialogKit.h"

namespace {

using namespace std::chrono_literals;

// Joins the pieces a running program would connect: the host's derive hook builds the agent's
// search address, and its start hook launches a real search thread whose hits go to the receiver
// as owner window.
class CarDialogBridge : public BridgeFixture {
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
    // The search threads talk to the bridge, so they must be stopped before the base class takes
    // it down.
    threads.StopAll(10s);
    BridgeFixture::TearDown();
  }
  void WaitForTheRound() {
    // The limit turns a search that never ends into a failed test instead of a hanging one.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(threads.LivingCount(), 0);
    threads.Reap();
  }

  // Receiver and host are declared before the threads, so they are destroyed after them.
  RecordingReceiver receiver;
  RecordingAgentDialogHost host;
  AgentSearchThreads threads{nullptr};
};

}  // namespace

TEST_F(CarDialogBridge, AnAgentFromTheCarDialogSearchesWithItsPriceAndMake) {
  const auto tt = [](const char* key) { return BridgeListing(key, "AUDI", "TT Roadster", "14900"); };
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(tt("51") + tt("52")), 1, 1, 2));
  const std::string vehicle = "<ns9:model-description value=\"TT Roadster\"/>";
  // One ad answer for each of the two listings on the result page.
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdDocument("ns9", "s7", vehicle)));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdDocument("ns9", "s7", vehicle)));

  dlg_mobile dialog(host, nullptr);
  auto* make = FindControl<QComboBox>(&dialog, 1004);
  // Chosen by its display text "Audi"; the request must carry the key "AUDI" instead.
  make->setCurrentIndex(make->findText(QStringLiteral("Audi")));
  // Typed into the edit field as a user would, not picked from the list.
  FindControl<QComboBox>(&dialog, 1009)->setEditText(QStringLiteral("12500"));
  // Accepting the dialog files the agent and starts it through the host's hooks.
  dialog.OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  ASSERT_EQ(host.started.size(), 1u);
  WaitForTheRound();

  const std::vector<FakeBridge::Call> calls = bridge_.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].operation, "GetSearch");
  EXPECT_NE(calls[0].envelope.find("12500"), std::string::npos) << calls[0].envelope;
  EXPECT_NE(calls[0].envelope.find("AUDI"), std::string::npos) << calls[0].envelope;
  std::vector<std::string> ids;
  // The order of arrival is checked too, not just the set of ids.
  for (const std::string& hit : receiver.Hits()) ids.push_back(ReadHitValue(hit, "autoid"));
  EXPECT_EQ(ids, (std::vector<std::string>{"51", "52"}));
}
