// End to end: a bus agent made through the bus dialog runs its search thread
// against the FakeBridge (reached through the redirect table); the bus type
// and seats go out in the request and the hits reach the owner window, a
// RecordingReceiver.
#include <QComboBox>
#include <QLineEdit>

#include "DialogBridgeFixture.h"
#include "dialogs/mobile_trucks/dlg_mobile_busse.h"
#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

namespace {

class MobileBusBridge : public DialogBridgeFixture {
 protected:
  void Pick(QWidget* d, int id, const char* entry) {
    auto* combo = FindControl<QComboBox>(d, id);
    ASSERT_NE(combo, nullptr) << id;
    const int i = combo->findText(ToQString(entry));
    ASSERT_GE(i, 0) << entry;
    combo->setCurrentIndex(i);
  }
};

}  // namespace

TEST_F(MobileBusBridge, ABusAgentFromTheDialogSendsItsHitsToTheOwnerWindow) {
  QueueTwoListings("71", "72", "SETRA", "S 515 HD", "89000");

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
  EXPECT_EQ(HitIds(), (std::vector<std::string>{"71", "72"}));
}
