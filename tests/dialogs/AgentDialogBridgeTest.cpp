// End to end: an agent made through the light-truck dialog runs its search
// thread against the FakeBridge (reached through the redirect table); its
// hits reach the owner window, a RecordingReceiver.
#include <QComboBox>
#include <QLineEdit>

#include "DialogBridgeFixture.h"
#include "dialogs/mobile_trucks/dlg_mobile_lkwbis7.h"
#include "ui/SettingsDialogKit.h"

namespace {

using AgentDialogBridge = DialogBridgeFixture;

}  // namespace

TEST_F(AgentDialogBridge, AnAgentFromTheDialogSendsItsHitsToTheOwnerWindow) {
  QueueTwoListings("41", "42", "IVECO", "Daily 35S", "18000");

  dlg_mobile_lkwbis7 dialog(host, nullptr);
  FindControl<QLineEdit>(&dialog, 1121)->setText(QStringLiteral("Daily"));
  auto* body = FindControl<QComboBox>(&dialog, 1026);
  body->setCurrentIndex(body->findText(QStringLiteral("Kastenwagen")));
  dialog.OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  ASSERT_EQ(host.started.size(), 1u);
  WaitForTheRound();

  const std::vector<FakeBridge::Call> calls = bridge_.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].operation, "GetSearch");
  // The body type went out as the bridge's category key.
  EXPECT_NE(calls[0].envelope.find("BoxTypeDeliveryVan"), std::string::npos);
  EXPECT_EQ(HitIds(), (std::vector<std::string>{"41", "42"}));
}
