// The listing record's filters: registration range, distance, net price, the
// duplicate key, the known-id test and the detail-page decision.
#include "search/Vehicle.h"

#include <gtest/gtest.h>

#include <string>

#include "config/ApplicationConfig.h"
#include "core/Suchparameter.h"
#include "lookup/ZipLocationManager.h"
#include "platform/Clock.h"

namespace {

struct RegistrationCase {
  const char* yearFrom;
  const char* monthFrom;
  const char* yearTo;
  const char* monthTo;
  const char* firstRegistration;
  int valid;
};

const RegistrationCase kRegistrationCases[] = {
    // A to-year with any month means up to December.
    {"(beliebig)", "1", "2015", "(beliebig)", "01/16", 0},
    {"(beliebig)", "1", "2015", "(beliebig)", "12/15", 1},
    // Texts that are not MM/YY skip both tests.
    {"2020", "1", "2010", "1", "1/2015", 1},
    {"2020", "1", "2010", "1", "13/15", 1},
    {"2020", "1", "2010", "1", "", 1},
    // 03/30 is March 1930, 29 is 2029.
    {"1931", "1", "(beliebig)", "12", "03/30", 0},
    {"(beliebig)", "1", "1930", "3", "03/30", 1},
    {"(beliebig)", "1", "1930", "2", "03/30", 0},
    {"(beliebig)", "1", "2029", "12", "12/29", 1},
    // February limits, in a leap year and in another.
    {"(beliebig)", "1", "2016", "2", "02/16", 1},
    {"(beliebig)", "1", "2016", "2", "03/16", 0},
    {"(beliebig)", "1", "2015", "2", "02/15", 1},
    {"(beliebig)", "1", "2015", "2", "03/15", 0},
    {"2016", "2", "(beliebig)", "12", "02/16", 1},
    {"2016", "2", "(beliebig)", "12", "01/16", 0},
    // A from-month outside 1 to 12 counts as January.
    {"2015", "(beliebig)", "(beliebig)", "12", "01/15", 1},
    {"2015", "(beliebig)", "(beliebig)", "12", "12/14", 0},
    // "(beliebig)" in any case of letters.
    {"(Beliebig)", "1", "(BELIEBIG)", "12", "01/99", 1},
    // A year beyond 2100 makes the limit the present (15 June 2020).
    {"(beliebig)", "1", "3000", "12", "05/20", 1},
    {"(beliebig)", "1", "3000", "12", "07/20", 0},
    {"3000", "1", "(beliebig)", "12", "05/20", 0},
    {"3000", "1", "(beliebig)", "12", "07/20", 1},
};

TEST(VehicleFilters, FirstRegistrationRange) {
  FakeClock clock;
  clock.SetLocal(2020, 6, 15, 12);
  ScopedClock scoped(&clock);
  for (const RegistrationCase& c : kRegistrationCases) {
    suchparameter agent;
    agent.EZvon = c.yearFrom;
    agent.ezVonMonth = c.monthFrom;
    agent.EZbis = c.yearTo;
    agent.ezBisMonth = c.monthTo;
    Vehicle v(agent);
    v.firstRegistration = c.firstRegistration;
    EXPECT_EQ(v.CheckFirstRegistration(agent), c.valid)
        << c.yearFrom << "/" << c.monthFrom << " - " << c.yearTo << "/" << c.monthTo << ": " << c.firstRegistration;
    EXPECT_EQ(v.valid, c.valid);
  }
}

TEST(VehicleFilters, RejectedRegistrationStaysRejected) {
  suchparameter agent;
  agent.EZbis = "2015";
  Vehicle v(agent);
  v.valid = 0;
  v.firstRegistration = "01/10";
  EXPECT_EQ(v.CheckFirstRegistration(agent), 0);
}

class VehicleDistance : public ::testing::Test {
 protected:
  void SetUp() override {
    ignoreMissing_ = theConfig.ignore.IgnoreMissingDistance;
    TheZipLocationManager().Clear();
    TheZipLocationManager().ParseLocations(
        "<r><LocationInformation country=\"DE\" zip=\"80331\" long=\"11.57\" lat=\"48.14\" city=\"München\"/>"
        "<LocationInformation country=\"DE\" zip=\"01067\" long=\"13.74\" lat=\"51.05\" city=\"Dresden\"/>"
        "<LocationInformation country=\"DE\" zip=\"85221\" long=\"11.43\" lat=\"48.26\" city=\"Dachau\"/></r>");
    agent.PLZ = "80331";
    agent.PLZUmkreis = "50";
    agent.Land = "Deutschland";
  }
  void TearDown() override {
    theConfig.ignore.IgnoreMissingDistance = ignoreMissing_;
    TheZipLocationManager().Clear();
  }
  Vehicle Listing(const std::string& country, const std::string& zip) {
    Vehicle v(agent);
    v.countryCode = country;
    v.postCode = zip;
    return v;
  }

  suchparameter agent;
  bool ignoreMissing_ = true;
};

TEST_F(VehicleDistance, OwnPostCodeIsZeroKilometresAndPasses) {
  Vehicle v = Listing("DE", "80331");
  v.ComputeDistance(agent);
  EXPECT_EQ(v.distance, 0);
  EXPECT_EQ(v.distanceText, "0");
  EXPECT_EQ(v.CheckDistance(agent), 1);
}

TEST_F(VehicleDistance, RadiusDecides) {
  struct Case {
    const char* country;
    const char* zip;
    const char* radius;
    int valid;
  } cases[] = {
      {"DE", "85221", "50", 1},   // Dachau, about 17 km
      {"D", "01067", "50", 0},    // Dresden, far beyond
      {"DE", "01067", "alle", 1},
      {"DE", "01067", "kein", 1},
      {"DK", "01067", "50", 1},   // not a German listing: no distance filter
  };
  for (const Case& c : cases) {
    agent.PLZUmkreis = c.radius;
    Vehicle v = Listing(c.country, c.zip);
    v.ComputeDistance(agent);
    EXPECT_EQ(v.CheckDistance(agent), c.valid) << c.country << " " << c.zip << " " << c.radius;
  }
}

TEST_F(VehicleDistance, ForeignListingSkipsBothSteps) {
  theConfig.ignore.IgnoreMissingDistance = false;
  Vehicle v = Listing("DK", "9999");
  v.ComputeDistance(agent);
  EXPECT_EQ(v.distance, 0);
  EXPECT_EQ(v.distanceText, "");
  EXPECT_EQ(v.CheckDistance(agent), 1);
}

TEST_F(VehicleDistance, UnknownPostCodeFailsOnlyWhenMissingDistancesCount) {
  for (bool ignore : {true, false}) {
    theConfig.ignore.IgnoreMissingDistance = ignore;
    Vehicle v = Listing("DE", "99999");
    v.ComputeDistance(agent);
    EXPECT_EQ(v.distance, -1);
    EXPECT_EQ(v.distanceText, "");
    EXPECT_EQ(v.CheckDistance(agent), ignore ? 1 : 0);
  }
}

TEST_F(VehicleDistance, AgentOutsideGermanyComputesNothing) {
  agent.Land = "Österreich";
  Vehicle v = Listing("DE", "01067");
  v.ComputeDistance(agent);
  EXPECT_EQ(v.distance, 0);
  EXPECT_EQ(v.distanceText, "");
}

TEST(VehicleFilters, NetPrice) {
  struct Case {
    unsigned char netAgent;
    const char* vatText;
    const char* price;
    const char* rate;
    const char* priceFrom;
    const char* priceTo;
    const char* expectedPrice;
    int valid;
  } cases[] = {
      // Without Nettpreis nothing changes, whatever the VAT text says.
      {0, "true", "11900", "19", "(beliebig)", "(beliebig)", "11900", 1},
      {0, "true", "11900", "", "(beliebig)", "(beliebig)", "11900", 1},
      {1, "false", "11900", "", "(beliebig)", "(beliebig)", "11900", 1},
      {1, "true", "11900", "19", "(beliebig)", "(beliebig)", "10000", 1},
      {1, "true", "12345.50", "19", "(beliebig)", "(beliebig)", "10374", 1},
      {1, "true", "10700", "7,0", "(beliebig)", "(beliebig)", "10000", 1},
      {1, "true", "999", "19.5", "(beliebig)", "(beliebig)", "835", 1},
      // An empty or unreadable rate or price: the listing is invalid.
      {1, "true", "11900", "", "(beliebig)", "(beliebig)", "11900", 0},
      {1, "true", "11900", "neunzehn", "(beliebig)", "(beliebig)", "11900", 0},
      {1, "true", "11900", "19%", "(beliebig)", "(beliebig)", "11900", 0},
      {1, "true", "", "19", "(beliebig)", "(beliebig)", "", 0},
      // The range applies to the net price.
      {1, "true", "11900", "19", "10.000", "(beliebig)", "10000", 1},
      {1, "true", "11900", "19", "10.001", "(beliebig)", "10000", 0},
      {1, "true", "11900", "19", "(beliebig)", "10.000", "10000", 1},
      {1, "true", "11900", "19", "(beliebig)", "9.999", "10000", 0},
  };
  for (const Case& c : cases) {
    suchparameter agent;
    agent.Nettpreis = c.netAgent;
    agent.Preisvon = c.priceFrom;
    agent.Preisbis = c.priceTo;
    Vehicle v(agent);
    v.vatText = c.vatText;
    v.price = c.price;
    v.vatRate = c.rate;
    v.CheckNetPrice(agent);
    EXPECT_EQ(v.price, c.expectedPrice) << c.price << " / " << c.rate;
    EXPECT_EQ(v.valid, c.valid) << c.price << " / " << c.rate << " " << c.priceFrom << "-" << c.priceTo;
  }
}

TEST(VehicleFilters, DuplicateKey) {
  suchparameter agent;
  agent.ID = "ABCDEFGHIJ";
  Vehicle v(agent);
  v.listingId = "4711";
  EXPECT_EQ(v.GetDuplicateKey(agent), "ABCDEFGHIJ4711");
  v.modificationTime = "2019-05-14T10:11:12";
  EXPECT_EQ(v.GetDuplicateKey(agent), "ABCDEFGHIJ47112019-05-14T10:");
  // Times that differ only after the 14th character share a key.
  Vehicle later(agent);
  later.listingId = "4711";
  later.modificationTime = "2019-05-14T10:59:59";
  EXPECT_EQ(later.GetDuplicateKey(agent), v.GetDuplicateKey(agent));
  v.modificationTime = " 2019 ";
  EXPECT_EQ(v.GetDuplicateKey(agent), "ABCDEFGHIJ47112019");
}

TEST(VehicleFilters, AlreadySeenRegistersTheIdOnce) {
  suchparameter agent;
  Vehicle first(agent);
  first.listingId = "4711";
  EXPECT_EQ(first.CheckAlreadySeen(agent), 1);
  EXPECT_EQ(first.seenId, "4711");
  Vehicle again(agent);
  again.listingId = "4711";
  EXPECT_EQ(again.CheckAlreadySeen(agent), 0);
  EXPECT_EQ(again.RememberSeenId(agent), 1);
  Vehicle other(agent);
  other.seenId = "0815";
  EXPECT_EQ(other.RememberSeenId(agent), 0);
  EXPECT_EQ(agent.GetStockIds(), (std::vector<std::string>{"4711", "0815"}));
}

TEST(VehicleFilters, DetailPageNeed) {
  const MarketServerConfig markets = theConfig.GetMarkets();
  {
    suchparameter agent;
    Vehicle v(agent);
    EXPECT_EQ(v.NeedsDetailpage(agent), 0);
    agent.Freitext = "Scheckheft";
    EXPECT_EQ(v.NeedsDetailpage(agent), 1);
    agent.Freitext.clear();
    EXPECT_EQ(v.NeedsDetailpage(agent), 1) << "the flag never goes back";
  }
  {
    suchparameter agent;
    agent.Firmenfahrzeuge = 1;
    Vehicle v(agent);
    v.valid = 0;
    EXPECT_EQ(v.NeedsDetailpage(agent), 0);
    EXPECT_EQ(v.needsDetailPage, 0);
  }
  for (const char* destination : {"OfficialWebSite", "MobileWebSite", "MarketDB"}) {
    theConfig.SetText(&MarketServerConfig::getSearchDestination, destination);
    suchparameter agent;
    Vehicle v(agent);
    EXPECT_EQ(v.NeedsDetailpage(agent), std::string(destination) != "MarketDB" ? 1 : 0) << destination;
  }
  theConfig.SetMarkets(markets);
}

TEST(VehicleFilters, NumbersOfTheTexts) {
  Vehicle v;
  v.mileage = "45.000 km";
  v.power = "110 kW";
  v.price = "12.500";
  EXPECT_EQ(v.GetMileageNumber(), 45000);
  EXPECT_EQ(v.GetPowerNumber(), 110);
  EXPECT_EQ(v.GetPriceNumber(), 12500);
  v.price = "VB";
  v.mileage.clear();
  EXPECT_EQ(v.GetPriceNumber(), 0);
  EXPECT_EQ(v.GetMileageNumber(), 0);
}

TEST(VehicleFilters, ConstructionFromTheAgentAndClear) {
  suchparameter agent;
  agent.ID = "QWERTZUIOP";
  agent.Boerse = "Mobile (PKW)";
  Vehicle v(agent);
  EXPECT_EQ(v.agentId, "QWERTZUIOP");
  EXPECT_EQ(v.marketKey, "Mobile (PKW)");
  EXPECT_EQ(v.valid, 1);
  v.valid = 0;
  v.distance = 12;
  v.price = "1";
  v.Clear();
  EXPECT_EQ(v.valid, 1);
  EXPECT_EQ(v.distance, 0);
  EXPECT_EQ(v.agentId, "");
  EXPECT_EQ(v.price, "");
}

}  // namespace
