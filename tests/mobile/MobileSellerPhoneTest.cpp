// Re-reading a Mobile hit's number through the bridge, up to the dialler.
#include "mobile/MobileSellerPhone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/CallingController.h"
#include "actions/PhoneNumberReloader.h"
#include "config/ApplicationConfig.h"
#include "platform/Launcher.h"
#include "BridgeFixture.h"

namespace {

// The three attributes are joined behind "00" to make the dial string: 49, 171 and 1234567 become
// 00491711234567.
const char* const kAd =
    "<ad:ad xmlns:ad=\"http://services.mobile.de/schema/ad\" xmlns:seller=\"http://services.mobile.de/schema/seller\">"
    "<seller:seller><seller:phone country-calling-code=\"49\" area-code=\"171\" number=\"1234567\"/>"
    "</seller:seller></ad:ad>";

class MobileSellerPhoneTest : public BridgeFixture {};

TEST_F(MobileSellerPhoneTest, TheAdsNumberReachesTheDialler) {
  bridge_.QueueAd(FakeBridgeAnswer::Ad(kAd));
  ApplicationConfig config;
  RecordingLauncher launcher;
  // Locals are destroyed in reverse order, so the launcher has to be declared before the object
  // that holds its address; the same goes for the reloader and hooks used by the controller.
  ScopedLauncher scoped(&launcher);
  PhoneNumberReloader reloader(nullptr, [](const std::string& adId) { return ReadMobileSellerPhone(adId); });
  std::vector<std::string> messages;
  CallingHooks hooks;
  hooks.showMessage = [&](const std::string& text, int) { messages.push_back(text); };
  SellerCallingController controller(config, &reloader, hooks);
  // The hit is given a market name and an ad id but no phone number, so the number dialled below
  // can come only from the queued ad.
  CarContainer hit;
  hit.Boerse = "Mobile (PKW)";
  hit.URLID = "4711";
  controller.CallSeller(hit);
  EXPECT_EQ(launcher.Calls(), (std::vector<std::vector<std::string>>{{"xdg-open", "tel:00491711234567"}}));
  EXPECT_TRUE(messages.empty());
  const auto calls = bridge_.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].envelope.find("4711"), std::string::npos);
}

// Both causes end in the same empty string, so a caller of ReadMobileSellerPhone cannot tell a
// refused request (503) from an ad that was read but has no phone element.
TEST_F(MobileSellerPhoneTest, AFailedRequestOrAnAdWithoutNumberGivesNone) {
  bridge_.QueueAd(FakeBridgeAnswer::Http(503));
  EXPECT_EQ(ReadMobileSellerPhone("1"), "");
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad:ad xmlns:ad=\"a\"><x/></ad:ad>"));
  EXPECT_EQ(ReadMobileSellerPhone("2"), "");
}

}  // namespace
