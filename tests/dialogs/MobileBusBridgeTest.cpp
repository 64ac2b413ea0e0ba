// End to end: a bus agent made through the bus dialog runs its search thread
// against the FakeBridge (reached through the redirect table); the bus type
// and seats go out in the request and the hits reach the owner window, a
// RecordingReceiver.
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
#include "dialogs/mobile_trucks/dlg_mobile_busse.h"
#include "mobile/MobileBridgeSearch.h"
#include "platform/TextCodec.h"
#include "support/RecordingReceiver.h"
#include "ui/SettingsDialogKit.h"

namespace {

using namespace std::chrono_literals;

std::string BusListing(const std::string& key) {
  return "<p:ad key=\"" + key +
         "\"><p:creation-date value=\"2026-12-10T08:00:00\"/><p:modification-date value=\"2026-12-12T09:30:00.000\"/>"
         "<p:vehicle><p:make key=\"SETRA\"/><p:model-description value=\"S 515 HD\"/></p:vehicle>"
         "<p:price><p:consumer-price-amount value=\"89000\"/></p:price>"
         "<q:seller key=\"D1\"><q:type value=\"DEALER\"/></q:seller></p:ad>";
}

std::string Page(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:result xmlns:p=\"" + MobileApiNameSpaceUri("ad") +
         "\" xmlns:q=\"" + MobileApiNameSpaceUri("seller") + "\">" + entries + "</p:result>";
}

class MobileBusBridge : public BridgeFixture {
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
    threads.StopAll(10s);
    BridgeFixture::TearDown();
  }
  void WaitForTheRound() {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(threads.LivingCount(), 0);
    threads.Reap();
  }
  void Pick(QWidget* d, int id, const char* entry) {
    auto* combo = FindControl<QComboBox>(d, id);
    ASSERT_NE(combo, nullptr) << id;
    const int i = combo->findText(ToQString(entry));
    ASSERT_GE(i, 0) << entry;
    combo->setCurrentIndex(i);
  }

  RecordingReceiver receiver;
  RecordingAgentDialogHost host;
  AgentSearchThreads threads{nullptr};
};

}  // namespace

TEST_F(MobileBusBridge, ABusAgentFromTheDialogSendsItsHitsToTheOwnerWindow) {
  bridge_.QueueSearch(FakeBridgeAnswer::Page(Page(BusListing("71") + BusListing("72")), 1, 1, 2));
  const std::string vehicle = "<ns9:model-description value=\"S 515 HD\"/>";
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdDocument("ns9", "s7", vehicle)));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdDocument("ns9", "s7", vehicle)));

  dlg_mobile_busse dialog(host, nullptr);
  FindControl<QLineEdit>(&dialog, 1121)->setText(QStringLiteral("Reisebusse"));
  Pick(&dialog, 1026, "Reisebus");
  Pick(&dialog, 1024, "40-49");
  Pick(&dialog, dlg_mobile_busse::kSellerId, "Händler");
  dialog.OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  ASSERT_EQ(host.started.size(), 1u);
  WaitForTheRound();

  const std::vector<FakeBridge::Call> calls = bridge_.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].operation, "GetSearch");
  // The bus type went out as the bridge's category key, the seats as a range.
  const std::string& request = calls[0].envelope;
  for (const char* part : {"<Classification>Bus</Classification>", "Coach</string>",
                           "<NumSeats_min>40</NumSeats_min>", "<NumSeats_max>49</NumSeats_max>",
                           "<SellerType>DEALER</SellerType>"})
    EXPECT_NE(request.find(part), std::string::npos) << part;
  std::vector<std::string> ids;
  for (const std::string& hit : receiver.Hits()) ids.push_back(ReadHitValue(hit, "autoid"));
  EXPECT_EQ(ids, (std::vector<std::string>{"71", "72"}));
}
