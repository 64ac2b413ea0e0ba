// The customer data that the maker's services send: which request may go out
// with which part of them, and the one run log line of a refusal.
#include <gtest/gtest.h>

#include <string>

#include "ConfigFileFixture.h"
#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"

namespace {

class CustomerDataTest : public ConfigFileTest {
 protected:
  void SetUp() override {
    ConfigFileTest::SetUp();
    ForgetCustomerDataRefusals();
  }
  void TearDown() override {
    Set("", "");
    ForgetCustomerDataRefusals();
    ConfigFileTest::TearDown();
  }
  static void Set(const std::string& id, const std::string& key) {
    theConfig.SetText(&ApplicationConfig::ClientID, id);
    theConfig.SetText(&ApplicationConfig::ClientKey, key);
  }
  std::size_t Lines(const std::string& text) const {
    const std::string log = RunLog();
    std::size_t n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
};

TEST_F(CustomerDataTest, EachRequestNeedsWhatItCarries) {
  struct Case {
    const char* id;
    const char* key;
    bool idOnly, idAndKey;
  };
  const Case cases[] = {
      {"", "", false, false},
      {"K-1", "", true, false},
      {"", "schluessel", false, false},
      {"K-1", "schluessel", true, true},
  };
  for (const Case& c : cases) {
    Set(c.id, c.key);
    EXPECT_EQ(CustomerDataComplete(CustomerDataUse::Id), c.idOnly) << c.id << "/" << c.key;
    EXPECT_EQ(CustomerDataComplete(CustomerDataUse::IdAndKey), c.idAndKey) << c.id << "/" << c.key;
  }
}

TEST_F(CustomerDataTest, ARefusalIsLoggedOncePerServiceUntilTheDataAreComplete) {
  Set("", "");
  EXPECT_FALSE(CustomerDataReady(CustomerDataUse::IdAndKey, "Mobile-Bridge"));
  EXPECT_FALSE(CustomerDataReady(CustomerDataUse::IdAndKey, "Mobile-Bridge"));
  EXPECT_FALSE(CustomerDataReady(CustomerDataUse::Id, "Serverrouting"));
  EXPECT_EQ(Lines("Mobile-Bridge: Kundendaten fehlen: bitte Kundennummer und Kundenschl\xFCssel unter Optionen, "
                  "Erweiterte Einstellungen eintragen. Nicht gesendet."),
            1u);
  EXPECT_EQ(Lines("Serverrouting: Kundendaten fehlen: bitte die Kundennummer"), 1u);

  // The id alone serves the routing; the bridge still waits for the key.
  Set("K-1", "");
  EXPECT_TRUE(CustomerDataReady(CustomerDataUse::Id, "Serverrouting"));
  EXPECT_FALSE(CustomerDataReady(CustomerDataUse::IdAndKey, "Mobile-Bridge"));
  EXPECT_EQ(Lines("Mobile-Bridge: Kundendaten fehlen"), 1u);

  // Complete data let a service speak again at its next gap.
  Set("K-1", "schluessel");
  EXPECT_TRUE(CustomerDataReady(CustomerDataUse::IdAndKey, "Mobile-Bridge"));
  Set("K-1", "");
  EXPECT_FALSE(CustomerDataReady(CustomerDataUse::IdAndKey, "Mobile-Bridge"));
  EXPECT_EQ(Lines("Mobile-Bridge: Kundendaten fehlen"), 2u);
  // So does a change in the settings dialog.
  ForgetCustomerDataRefusals();
  EXPECT_FALSE(CustomerDataReady(CustomerDataUse::IdAndKey, "Mobile-Bridge"));
  EXPECT_EQ(Lines("Mobile-Bridge: Kundendaten fehlen"), 3u);
}

}  // namespace
