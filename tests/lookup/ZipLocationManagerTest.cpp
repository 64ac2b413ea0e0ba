#include "lookup/ZipLocationManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/Cp1252.h"

namespace {

const std::string kFixture = std::string(TAMARO_TEST_DATA) + "/lookup/postcodes_fixture.xml";

class FixtureTable : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string text = ZipLocationManager::LoadZipLocationsFromRescource(kFixture);
    ASSERT_FALSE(text.empty());
    zips.ParseLocations(text);
  }
  ZipLocationManager zips;
};

struct DistanceCase {
  const char* a;
  const char* b;
  int km;
};

TEST_F(FixtureTable, DistancesBetweenPostCodes) {
  const std::vector<DistanceCase> cases = {
      {"01067", "01069", 2},      // 2.79 km, truncated
      {"10115", "80331", 506},    // Berlin - Munich
      {"80331", "10115", 506},    // symmetric
      {"01001", "01001", 0},      // the same code
      {" 01001", "01001 ", 0},    // equal after trimming
      {"\t10115\r\n", "80331", 506},
      {"01001", "01002", 0},      // two codes at one position
      {"01001", "01036", 0},
      {"77777", "88888", -1},     // neither in the table
      {"77777", "77777", 0},      // the same five-digit code needs no table
      {"01001", "77777", -1},     // one missing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zips.GetDistance(c.a, c.b), c.km) << "'" << c.a << "' '" << c.b << "'";
  }
}

TEST_F(FixtureTable, NoDistanceForAnythingButFiveDigits) {
  // Such codes used to give 0 km, which passes every radius filter.
  const std::vector<std::string> bad = {"", "   ", "0106", "010677", "A1067", "01 67", "1067 ", "0106x", "-1067"};
  for (const auto& code : bad) {
    EXPECT_EQ(zips.GetDistance(code, "01069"), -1) << "'" << code << "'";
    EXPECT_EQ(zips.GetDistance("01069", code), -1) << "'" << code << "'";
    EXPECT_EQ(zips.GetDistance(code, code), -1) << "'" << code << "'";
  }
}

TEST(ZipDistance, SamePositionIsZeroNeverMinusOne) {
  // The cosine of one position with itself can round above 1.
  int roundedAbove = 0;
  for (int i = 0; i < 2000; ++i) {
    const double lon = 5.8 + i * 0.00461;
    const double lat = 47.2 + i * 0.00397;
    const double phi = lat / 180.0 * 3.1415926;
    const double c = std::cos(0.0) * (std::cos(phi) * std::cos(phi)) + std::sin(phi) * std::sin(phi);
    if (c > 1.0) ++roundedAbove;
    ASSERT_EQ(ZipLocationManager::CalculateDistance(lon, lat, lon, lat), 0) << lon << " " << lat;
  }
  EXPECT_GT(roundedAbove, 0) << "the sample should include positions whose cosine rounds above 1";
}

TEST(ZipDistance, CalculateDistanceTable) {
  struct Case {
    double lon1, lat1, lon2, lat2;
    int km;
  };
  const std::vector<Case> cases = {
      {13.716811, 51.061971, 13.736690, 51.040251, 2},
      {13.383471, 52.534031, 11.574000, 48.135810, 506},
      {0.0, 0.0, 180.0, 0.0, 20037},  // half the circumference
      {0.0, 90.0, 0.0, -90.0, 20037},
      {10.0, 50.0, 10.0, 51.0, 111},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZipLocationManager::CalculateDistance(c.lon1, c.lat1, c.lon2, c.lat2), c.km);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ZipLocationManager::CalculateDistance(nan, 50.0, 10.0, 50.0), -1);
  EXPECT_EQ(ZipLocationManager::CalculateDistance(10.0, inf, 10.0, 50.0), -1);
}

TEST_F(FixtureTable, TownsAndRecords) {
  EXPECT_EQ(zips.GetCity("01001"), "Dresden");
  EXPECT_EQ(zips.GetCity("01036"), "");
  EXPECT_EQ(zips.GetCity(" 01001"), "");  // not trimmed
  EXPECT_EQ(zips.GetCity("77777"), "");
  // UTF-8 umlauts become Windows-1252 letters.
  EXPECT_EQ(zips.GetCity("80331"), "München");
  EXPECT_EQ(zips.GetCity("98631"), "Römhild");
  EXPECT_EQ(zips.GetCity("98631"), std::string("R\xF6mhild"));
  EXPECT_EQ(zips.GetCity("99820"), "Hörselberg-Hainich");

  const ZipLocation* dresden = zips.FindLocation("01067");
  ASSERT_NE(dresden, nullptr);
  EXPECT_EQ(dresden->zip, "01067");
  EXPECT_DOUBLE_EQ(dresden->longitude, 13.716811);
  EXPECT_DOUBLE_EQ(dresden->latitude, 51.061971);
  const ZipLocation* long_decimals = zips.FindLocation("99820");
  ASSERT_NE(long_decimals, nullptr);
  EXPECT_DOUBLE_EQ(long_decimals->longitude, 10.489227533822376);
  EXPECT_DOUBLE_EQ(long_decimals->latitude, 51.03498915465666);

  const std::size_t size = zips.Size();
  EXPECT_EQ(zips.FindLocation("77777"), nullptr);
  EXPECT_EQ(zips.FindLocation("01067 "), nullptr);
  EXPECT_EQ(zips.Size(), size);  // looking up never adds
}

TEST_F(FixtureTable, ElementRules) {
  // city1 stands in for an empty city.
  EXPECT_EQ(zips.GetCity("12345"), "Zweitname");
  // Only the country "DE", exactly.
  EXPECT_EQ(zips.FindLocation("22222"), nullptr);
  EXPECT_EQ(zips.FindLocation("33333"), nullptr);
  // A latitude without a number reads as 0; the element is loaded.
  const ZipLocation* noLatitude = zips.FindLocation("44444");
  ASSERT_NE(noLatitude, nullptr);
  EXPECT_EQ(noLatitude->latitude, 0.0);
  EXPECT_EQ(noLatitude->longitude, 7.0);
  // The later element with the same zip wins.
  EXPECT_EQ(zips.GetCity("55555"), "Zweiter");
  EXPECT_EQ(zips.FindLocation("55555")->latitude, 49.5);
  EXPECT_EQ(zips.Size(), 12u);
}

TEST(ZipParse, EmptyOrBrokenTextGivesEmptyTable) {
  ZipLocationManager zips;
  zips.ParseLocations("");
  EXPECT_EQ(zips.Size(), 0u);
  zips.ParseLocations("<LocationInformations><LocationInformation country=\"DE\" zip=\"01067\"");
  EXPECT_EQ(zips.Size(), 0u);
  zips.ParseLocations("not xml at all");
  EXPECT_EQ(zips.Size(), 0u);
  // With an empty table two different codes have no distance.
  EXPECT_EQ(zips.GetDistance("01067", "01069"), -1);
  EXPECT_EQ(zips.GetDistance("01067", "01067"), 0);
}

TEST(ZipParse, Coordinates) {
  struct Case {
    const char* text;
    double value;
  };
  const std::vector<Case> cases = {
      {"13.741971", 13.741971},  {"13,741971", 13.741971},   {" 13.741971 ", 13.741971},
      {"1 3 . 7 4", 13.74},      {"-5.5", -5.5},             {"+3", 3.0},
      {".5", 0.5},               {"5.", 5.0},                {"1e2", 100.0},
      {"1.5E-1", 0.15},          {"2,5e", 2.5},              {"7x", 7.0},
      {"\t8.25", 8.25},          {"", 0.0},                  {"abc", 0.0},
      {".", 0.0},                {"-", 0.0},                 {"nan", 0.0},
      {"inf", 0.0},              {"0x1A", 0.0},              {"1.2.3", 1.2},
      {"1e-999", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ZipLocationManager::ParseCoordinate(c.text), c.value) << "'" << c.text << "'";
  }
  // Out of range: as large as a double goes, never undefined.
  EXPECT_TRUE(std::isinf(ZipLocationManager::ParseCoordinate("1e999")));
  EXPECT_TRUE(std::isinf(ZipLocationManager::ParseCoordinate("-1e99999999999999999999")));
}

TEST(ZipParse, OutOfRangeCoordinateGivesNoDistance) {
  ZipLocationManager zips;
  zips.ParseLocations(
      "<r><LocationInformation country=\"DE\" zip=\"01067\" long=\"1e999\" lat=\"51\" city=\"A\"/>"
      "<LocationInformation country=\"DE\" zip=\"01069\" long=\"13\" lat=\"51\" city=\"B\"/></r>");
  ASSERT_EQ(zips.Size(), 2u);
  EXPECT_EQ(zips.GetDistance("01067", "01069"), -1);
}

TEST(ZipResource, MissingResourceReportsAndGivesEmptyText) {
  std::vector<std::string> reports;
  ZipLocationManager::SetErrorHandler(
      [&](const std::string& place, const std::string& message) { reports.push_back(place + "|" + message); });
  const std::string text = ZipLocationManager::LoadZipLocationsFromRescource(":/lookup/no-such-table.xml");
  ZipLocationManager::SetErrorHandler(nullptr);
  EXPECT_TRUE(text.empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "ZipLocationManager::LoadZipLocationsFromRescource|"
            "ZipLocationManager. Ein Fehler ist aufgetreten. Resource nicht gefunden.");
}

// The table built into the program.
class ShippedTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    text_ = new std::string(ZipLocationManager::LoadZipLocationsFromRescource());
    zips_ = new ZipLocationManager;
    zips_->ParseLocations(*text_);
  }
  static void TearDownTestSuite() {
    delete zips_;
    delete text_;
  }
  static std::string* text_;
  static ZipLocationManager* zips_;
};
std::string* ShippedTable::text_ = nullptr;
ZipLocationManager* ShippedTable::zips_ = nullptr;

TEST_F(ShippedTable, HasTheLayoutTheLoaderExpects) {
  ASSERT_FALSE(text_->empty());
  EXPECT_EQ(text_->rfind("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<LocationInformations>\r\n", 0), 0u);
  EXPECT_NE(text_->find("  <LocationInformation country=\"DE\" zip=\"01067\" long=\""), std::string::npos);
}

TEST_F(ShippedTable, CoversTheGermanPostCodes) {
  EXPECT_GE(zips_->Size(), 8200u);
  EXPECT_LE(zips_->Size(), 8300u);
  int withTown = 0;
  // Every record is a five-digit code inside Germany.
  for (int n = 0; n <= 99999; ++n) {
    char code[12];
    std::snprintf(code, sizeof code, "%05d", n);
    const ZipLocation* z = zips_->FindLocation(code);
    if (!z) continue;
    EXPECT_EQ(z->zip, code);
    EXPECT_GT(z->latitude, 47.2) << code;
    EXPECT_LT(z->latitude, 55.1) << code;
    EXPECT_GT(z->longitude, 5.8) << code;
    EXPECT_LT(z->longitude, 15.1) << code;
    if (!z->city.empty()) ++withTown;
  }
  EXPECT_GE(withTown, 8100);
}

TEST_F(ShippedTable, KnownTownsAndDistances) {
  EXPECT_EQ(zips_->GetCity("01067"), "Dresden");
  EXPECT_EQ(zips_->GetCity("10115"), "Berlin");
  EXPECT_EQ(zips_->GetCity("20095"), "Hamburg");
  EXPECT_EQ(zips_->GetCity("50667"), "Köln");
  EXPECT_EQ(zips_->GetCity("80331"), "München");
  EXPECT_EQ(zips_->GetCity("60311"), "Frankfurt am Main");
  // Lusatian towns keep their German name only.
  EXPECT_EQ(zips_->GetCity("03046"), "Cottbus");

  struct Case {
    const char* a;
    const char* b;
    int low, high;
  };
  const std::vector<Case> cases = {
      {"10115", "80331", 480, 530},  // Berlin - Munich, about 504 km
      {"20095", "80331", 590, 640},  // Hamburg - Munich, about 612 km
      {"50667", "01067", 450, 500},  // Cologne - Dresden, about 475 km
      {"10115", "10117", 0, 5},      // two codes of one city
  };
  for (const auto& c : cases) {
    const int km = zips_->GetDistance(c.a, c.b);
    EXPECT_GE(km, c.low) << c.a << " " << c.b;
    EXPECT_LE(km, c.high) << c.a << " " << c.b;
  }
}

}  // namespace
