// The dialler: how a marketplace's number becomes the dialled digits, and the
// argument vectors that start a telephone or Skype call.
#include "actions/PhoneDialer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "platform/Launcher.h"

namespace {

using Argv = std::vector<std::string>;

struct NormalCase {
  const char* in;
  bool keepCountryPrefix;
  const char* out;
};

TEST(PhoneDialer, NormalizeNumber) {
  const NormalCase cases[] = {
      // As marketplaces write numbers.
      {"+49 171 1234567", true, "00491711234567"},
      {"+49 171 1234567", false, "01711234567"},
      {"+49 (0)171 123-4567", true, "00491711234567"},
      {"+49 (0)171 123-4567", false, "01711234567"},
      {"0043 (0) 664 1234567", true, "00436641234567"},
      {"+44 (0)20 7946 0958", true, "00442079460958"},
      {"030/123 456", true, "030123456"},
      {"030/123 456", false, "030123456"},
      // A trunk 0 behind each listed country prefix goes; behind others it stays.
      {"0032 0 2 123", true, "00322123"},
      {"+372 0 5 12", true, "00372512"},
      {"+33 0 1 23", true, "0033123"},
      {"+30 0 21", true, "003021"},
      {"+39 0 6 1", true, "003961"},
      {"+385 0 1 2", true, "0038512"},
      {"+371 0 67", true, "0037167"},
      {"+370 0 5", true, "003705"},
      {"+352 0 4", true, "003524"},
      {"+599 0 9", true, "005999"},
      {"+31 0 20", true, "003120"},
      {"+43 0 1", true, "00431"},
      {"+48 0 22", true, "004822"},
      {"+375 0 17", true, "0037517"},
      {"+7 0 495", true, "007495"},
      {"+46 0 8", true, "00468"},
      {"+41 0 44", true, "004144"},
      {"+386 0 1", true, "003861"},
      {"+34 0 91", true, "003491"},
      {"+1 0 212", true, "0010212"},
      // Only at the start of the number.
      {"0511 700490", true, "0511700490"},
      {"0511 700490", false, "0511700490"},
      {"0221 00440 1", true, "0221004401"},
      {"089 0049 12", false, "089004912"},
      // One rule only: "00490..." keeps the following 0 of the subscriber.
      {"+49 0 0171", true, "00490171"},
      // The written trunk prefix.
      {"(0)171 1234567", true, "01711234567"},
      {"(0) 30 123", true, "030123"},
      {"+41 (0)44 123", true, "004144123"},
      {"0049 (0)89 12", false, "08912"},
      // Letters, blanks only, nothing.
      {"Tel. 0171-12 34", true, "01711234"},
      {"   ", true, ""},
      {"", true, ""},
  };
  for (const NormalCase& c : cases)
    EXPECT_EQ(PhoneDialer::NormalizeNumber(c.in, c.keepCountryPrefix), c.out)
        << c.in << " keep=" << c.keepCountryPrefix;
}

struct DialCase {
  const char* number;
  const char* prefix;
  const char* suffix;
  bool skype;
  Argv argv;
};

TEST(PhoneDialer, DialStartsTheDesktopHandlerWithPrefixAndSuffix) {
  const DialCase cases[] = {
      {"030 123", "0", "#", false, {"xdg-open", "tel:0030123%23"}},
      {"030 123", "", "", false, {"xdg-open", "tel:030123"}},
      {"+49 (0)171 123", "", "", false, {"xdg-open", "tel:0049171123"}},
      {"030 123", "0", "", true, {"xdg-open", "skype:0030123?call"}},
      {"030 123", "", "*1", true, {"xdg-open", "skype:030123%2A1?call"}},
  };
  for (const DialCase& c : cases) {
    ApplicationConfig config;
    config.amtskennziffer = c.prefix;
    config.phoneNumberPostfix = c.suffix;
    config.Skype = c.skype;
    RecordingLauncher launcher;
    ScopedLauncher scoped(&launcher);
    PhoneDialer dialer(config);
    const DialResult result = dialer.Dial(c.number);
    EXPECT_TRUE(result.placed) << c.number;
    EXPECT_EQ(launcher.Calls(), std::vector<Argv>{c.argv}) << c.number;
  }
}

TEST(PhoneDialer, DialStringPutsPrefixAndSuffixOutsideTheNormalisation) {
  ApplicationConfig config;
  config.amtskennziffer = "0";
  config.phoneNumberPostfix = "#";
  EXPECT_EQ(PhoneDialer(config).DialString("030 123"), "0030123#");
  config.amtskennziffer = "(0)";
  config.phoneNumberPostfix = " w";
  EXPECT_EQ(PhoneDialer(config).DialString("+49 30 1"), "(0)0049301 w");
}

TEST(PhoneDialer, NothingToDialStartsNothingAndAFailedStartIsReported) {
  ApplicationConfig config;
  RecordingLauncher launcher;
  ScopedLauncher scoped(&launcher);
  PhoneDialer dialer(config);
  EXPECT_FALSE(dialer.Dial("").placed);
  EXPECT_TRUE(dialer.Dial("").error.empty());
  const DialResult letters = dialer.Dial("keine Angabe");
  EXPECT_FALSE(letters.placed);
  EXPECT_FALSE(letters.error.empty());
  EXPECT_TRUE(launcher.Calls().empty());
  launcher.result = false;
  const DialResult failed = dialer.Dial("030 1");
  EXPECT_FALSE(failed.placed);
  EXPECT_NE(failed.error.find("0301"), std::string::npos);
  EXPECT_EQ(launcher.Calls().size(), 1u);
}

class FakeSkype : public SkypeCaller {
 public:
  bool UsesUri() const override { return uri; }
  bool CallViaUri(const std::string& n) override {
    calls.push_back("uri " + n);
    return true;
  }
  bool Call(const std::string& n) override {
    calls.push_back("call " + n);
    return sentAtOnce;
  }
  bool uri = false;
  bool sentAtOnce = true;
  std::vector<std::string> calls;
};

TEST(PhoneDialer, SkypeTakesTheBridgesWay) {
  struct Case {
    bool uri;
    bool sentAtOnce;
    const char* call;
    bool placed;
    bool told;
  };
  const Case cases[] = {
      {true, false, "uri 0301", true, false},
      {false, true, "call 0301", true, false},
      {false, false, "call 0301", false, true},  // waits in the queue: the dealer is told
  };
  for (const Case& c : cases) {
    ApplicationConfig config;
    config.Skype = true;
    RecordingLauncher launcher;
    ScopedLauncher scoped(&launcher);
    FakeSkype skype;
    skype.uri = c.uri;
    skype.sentAtOnce = c.sentAtOnce;
    const DialResult result = PhoneDialer(config, &skype).Dial("030/1");
    EXPECT_EQ(skype.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(result.placed, c.placed);
    EXPECT_EQ(!result.error.empty(), c.told);
    EXPECT_TRUE(launcher.Calls().empty());  // the bridge starts what it needs
  }
}

}  // namespace
