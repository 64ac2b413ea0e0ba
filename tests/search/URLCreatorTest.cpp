// Detail-page addresses of hits.
#include "search/URLCreator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/ApplicationConfig.h"
#include "config/PageOpener.h"
#include "core/CarContainer.h"
#include "core/MarketHosts.h"
#include "platform/Launcher.h"

namespace {

class URLCreatorTest : public ::testing::Test {
 protected:
  void SetUp() override { dealerPages_ = theConfig.UseMobileDealerWebpages; }
  void TearDown() override { theConfig.UseMobileDealerWebpages = dealerPages_; }
  bool dealerPages_ = false;
  URLCreator urls;
};

struct LabelCase {
  const char* label;
  const char* id;
  const char* optionOff;
  const char* optionOn;  // nullptr: the same as with the option off
};

const LabelCase kLabelCases[] = {
    {"Mobile (PKW)", "123456", "http://suchen.mobile.de/fahrzeuge/details.html?id=123456&isSearchRequest=true",
     "http://haendler.mobile.de/professional/search/index.html?page=des&adId=123456"},
    {"Mobile (LKW über 7,5t)", "77", "http://suchen.mobile.de/fahrzeuge/details.html?id=77&isSearchRequest=true",
     "http://haendler.mobile.de/professional/search/index.html?page=des&adId=77"},
    {"Mobile (PKW) bei AutoScout24", "5", "http://suchen.mobile.de/fahrzeuge/details.html?id=5&isSearchRequest=true",
     "http://haendler.mobile.de/professional/search/index.html?page=des&adId=5"},
    {"AutoScout24 (LKW)", "https://www.truckscout24.de/angebot/1", "https://www.truckscout24.de/angebot/1", nullptr},
    {"AutoScout24 (Anhänger)", "https://t.example/2", "https://t.example/2", nullptr},
    {"AutoScout24 (Baumaschinen)", "https://t.example/3", "https://t.example/3", nullptr},
    {"AutoScout24", "/angebote/bmw-320-abc", "https://www.autoscout24.de/angebote/bmw-320-abc", nullptr},
    {"AutoScout24", "abc-123&ehid=9", "http://www.autoscout24.de/angebote/abc-123?ehid=9", nullptr},
    {"AutoScout24 (Moto)", "https://www.autoscout24.de/angebote/x", "https://www.autoscout24.de/angebote/x", nullptr},
    {" AutoScout24 ", " abc ", "http://www.autoscout24.de/angebote/abc", nullptr},
    {"WebMobil24", "9", "http://www.webmobil24.com/web/de/suchen/p/index.htm?DETAIL=9", nullptr},
    {"Motobörse", "9", "http://www.motoboerse.de/start.php?seite=privat-kraddetail&fahrzeug=9", nullptr},
    {"EU-Car", "9", "http://www.eu-car.de/de/eu_pkwsuche.php?w=details&id=9", nullptr},
    {"Caraworld (Wohn- und Reisemobile)", "/wohnmobile/angebot-1.html",
     "http://www.caraworld.de/wohnmobile/angebot-1.html", nullptr},
    {"LKW-Mobile (LKW)", "9", "http://www.lkw-mobile.de/suchen/lkw/detail.php?ID=9", nullptr},
    {"Autoanzeigen (PKW)", "9",
     "http://www.autoanzeigen.de/isa/autoanzeigen/a_showExpose?category=1&flowContext=Search&advertId=9", nullptr},
    {"Autoanzeigen (Motorrad)", "9",
     "http://www.autoanzeigen.de/isa/autoanzeigen/a_showExpose?category=7&flowContext=Search&advertId=9", nullptr},
    {"Autoanzeigen (Wohn)", "9",
     "http://www.autoanzeigen.de/isa/autoanzeigen/a_showExpose?category=5&flowContext=Search&advertId=9", nullptr},
    {"trucks.nl", "9", "http://www.trucks.nl/VehicleDetail.asp?vehicleid=9", nullptr},
    {"Classic Driver", "abc", "https://www.classicdriver.com/de/car/abc", nullptr},
    {"BCA", "9", "", nullptr},
    {"easyautosale", "9", "", nullptr},
    {"Autobild", "9", "", nullptr},
};

TEST_F(URLCreatorTest, EveryLabelWithTheOptionOffAndOn) {
  for (bool option : {false, true}) {
    theConfig.UseMobileDealerWebpages = option;
    for (const LabelCase& c : kLabelCases) {
      const std::string expected = option && c.optionOn ? c.optionOn : c.optionOff;
      EXPECT_EQ(urls.CreateDetailUrl(c.label, c.id, ""), expected) << c.label << " option " << option;
    }
  }
}

TEST_F(URLCreatorTest, StoredUrls) {
  struct Case {
    bool option;
    const char* stored;
    const char* label;
    const char* expected;
  } cases[] = {
      {false, "https://suchen.mobile.de/x?id=1", "Mobile (PKW)", "https://suchen.mobile.de/x?id=1"},
      // The dealer wants the dealer area: a public link is built anew.
      {true, "https://suchen.mobile.de/x?id=1", "Mobile (PKW)",
       "http://haendler.mobile.de/professional/search/index.html?page=des&adId=123456"},
      {true, "https://haendler.mobile.de/p?adId=1", "Mobile (PKW)", "https://haendler.mobile.de/p?adId=1"},
      {true, "https://www.autoscout24.de/angebote/x", "AutoScout24", "https://www.autoscout24.de/angebote/x"},
      {false, "https://www.autoscout24.de/angebote/x", "AutoScout24", "https://www.autoscout24.de/angebote/x"},
      {false, "", "Mobile (PKW)", "http://suchen.mobile.de/fahrzeuge/details.html?id=123456&isSearchRequest=true"},
      {false, "", "BCA", ""},
      {false, "", "easyautosale", ""},
  };
  for (const Case& c : cases) {
    theConfig.UseMobileDealerWebpages = c.option;
    CarContainer hit;
    hit.detailurl = c.stored;
    hit.Boerse = c.label;
    hit.URLID = "123456";
    EXPECT_EQ(urls.GetDetailUrl(&hit), c.expected) << c.stored << " " << c.label << " option " << c.option;
  }
  EXPECT_EQ(urls.GetDetailUrl(nullptr), "NULL");
}

TEST_F(URLCreatorTest, AutoscoutLinks) {
  EXPECT_EQ(urls.NormalizeAutoscoutUrl("abc-123&ehid=9&x=1&ehid=2", ""),
            "http://www.autoscout24.de/angebote/abc-123?ehid=9&x=1?ehid=2");
  // The source never changes the result.
  for (const char* source : {"", "AutoScout24", "Mobile (PKW) bei AutoScout24", "Truckscout bei AutoScout24"})
    EXPECT_EQ(urls.NormalizeAutoscoutUrl("abc", source), "http://www.autoscout24.de/angebote/abc") << source;
  EXPECT_EQ(urls.NormalizeAutoscoutUrl("https://www.autoscout24.de/angebote/abc&ehid=9", ""),
            "https://www.autoscout24.de/angebote/abc&ehid=9");
}

TEST_F(URLCreatorTest, MobileAdPage) {
  EXPECT_EQ(urls.CreateMobileAdPageUrl("312345678"), "https://m.mobile.de/auto-inserat/dummy/312345678.html");
}

TEST_F(URLCreatorTest, HostsComeFromTheOneRecord) {
  const MarketHosts saved = GetMarketHosts();
  MarketHosts hosts = saved;
  hosts.mobileSearch = "mobile.test";
  hosts.classicDriver = "classic.test";
  SetMarketHosts(hosts);
  EXPECT_EQ(urls.CreateDetailUrl("Mobile (PKW)", "1", ""),
            "http://mobile.test/fahrzeuge/details.html?id=1&isSearchRequest=true");
  EXPECT_EQ(urls.CreateDetailUrl("Classic Driver", "1", ""), "https://classic.test/de/car/1");
  SetMarketHosts(saved);
}

// A hit as the page opener sees it.
class Openable : public OpenableHit {
 public:
  Openable(std::string key, std::string url, std::string id) : key_(std::move(key)), url_(std::move(url)), id_(std::move(id)) {}
  std::string MarketKey() const override { return key_; }
  std::string FoundTime() const override { return "01.01.20 - 00:00:00 "; }
  std::string DetailUrl() const override { return url_; }
  std::string UrlId() const override { return id_; }

 private:
  std::string key_, url_, id_;
};

TEST_F(URLCreatorTest, OpeningAHitUsesTheBuiltPage) {
  theConfig.UseMobileDealerWebpages = false;
  RecordingLauncher launcher;
  launcher.available = {"xdg-open"};
  ScopedLauncher scoped(&launcher);
  InstallDetailUrlFunction();
  OpenVehicleThread(std::make_shared<Openable>("Classic Driver", "", "abc"));
  SetDetailUrlFunction(nullptr);
  const auto calls = launcher.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().back(), "https://www.classicdriver.com/de/car/abc");
}

}  // namespace
