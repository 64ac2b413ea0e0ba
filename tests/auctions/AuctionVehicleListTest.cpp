// What the auctions window shows, without the window: cell texts, the row
// comparisons per column, the search rule, the combo rows and the openable
// addresses.
#include "auctions/AuctionVehicleList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/CarContainer.h"

namespace av = auction_view;

namespace {

// Builds a BCA car in which only name, price, first registration and mileage vary. Everything else
// is the same in each row, so comparisons in the other columns come out equal.
CarContainer Car(const char* name, const char* price, const char* ez, const char* km) {
  CarContainer c;
  c.Boerse = "BCA";
  c.vehicleId = "INV-1";
  c.Autoname = name;
  c.Make = name;
  c.Preis = price;
  c.EZ = ez;
  c.KM = km;
  c.KW = "100 kW";
  c.Aufbau = "Kombi";
  c.Farbe = "Blau";
  c.Ort = "22301 Hamburg";
  c.Telefon = "040 123456";
  c.Getriebeart = "Automatik";
  c.Kraftstoff = "Diesel";
  c.huDate = "05/27";
  c.auctionStart = "14.12.2026 10:00:00";
  c.auctionEnd = "16.12.2026 18:00:00";
  return c;
}

TEST(AuctionVehicleList, CellTexts) {
  const CarContainer c = Car("BMW 320d", "12.500 €", "03/19", "85.000 km");
  // One text per column in column order; the loop indexes this array, so a new column needs an
  // entry here.
  const char* want[] = {"INV-1", "BMW 320d", "12.500 €", "Kombi", "03/19", "Diesel", "Automatik",
                        "85.000 km", "100 kW", "Blau", "14.12.2026 10:00:00", "16.12.2026 18:00:00"};
  for (int column = 0; column < av::kColumnCount; ++column) EXPECT_EQ(av::CellText(c, column), want[column]) << column;
  CarContainer listing = c;
  listing.Boerse = "easyautosale";
  EXPECT_EQ(av::CellText(listing, 0), "");  // the inventory number is BCA's
}

// Price and mileage compare as numbers: 9.990 comes before 12.500, and 120.000 after 85.000,
// though as text both would be the other way round. First registrations compare by year before
// month, 07/85 before 03/19, and a missing one comes first. An unknown column such as 99 makes all
// rows equal.
TEST(AuctionVehicleList, ComparisonPerColumn) {
  const av::RowKeys a = av::KeysOf(Car("Audi A4", "9.990 €", "07/85", "120.000 km"));
  const av::RowKeys b = av::KeysOf(Car("BMW 320d", "12.500 €", "03/19", "85.000 km"));
  const av::RowKeys none = av::KeysOf(Car("VW Golf", "1.000 €", "", "5 km"));
  struct Row {
    int column;
    const av::RowKeys& first;
    const av::RowKeys& second;
    int want;
  };
  const Row rows[] = {
      {1, a, b, -1},  {2, a, b, -1},     {2, b, a, 1},  {4, a, b, -1},     {4, none, a, -1},
      {4, none, none, 0}, {7, a, b, 1},  {8, a, b, 0},  {0, a, b, 0},      {11, a, b, 0},
      {3, a, b, 0},   {99, a, b, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(av::CompareRows(r.first, r.second, r.column), r.want) << r.column;
}

// Sorting with std::sort is undefined if the comparison breaks these rules. Missing values are the
// usual trap: if an empty date equalled both 07/85 and 03/19, those two would have to equal each
// other.
TEST(AuctionVehicleList, EveryColumnSortsAsAStrictWeakOrdering) {
  // Rows with and without a first registration, price and mileage, mixed.
  const char* ezs[] = {"", "03/19", "07/85", "", "xx/yy", "12/05", "3/2019", "03/19"};
  const char* prices[] = {"", "1.000 €", "999", "abc", "12.500 €", "", "1.000 €", "7"};
  std::vector<av::RowKeys> keys;
  // Multiplying by 5 runs through all eight dates in another order than the prices, so row 1 pairs
  // "1.000 €" with "12/05". The pattern repeats after 24 rows, so the last 16 rows are exact ties
  // of the first 16.
  for (int i = 0; i < 40; ++i)
    keys.push_back(av::KeysOf(Car(i % 3 ? "BMW" : "Audi", prices[i % 8], ezs[(i * 5) % 8], i % 2 ? "10 km" : "")));
  for (int column = 0; column < av::kColumnCount; ++column) {
    for (const av::RowKeys& x : keys) {
      EXPECT_EQ(av::CompareRows(x, x, column), 0) << column;  // irreflexive
      for (const av::RowKeys& y : keys) {
        // Swapping the rows must flip the sign and keep the size of the result, so a comparison
        // may not return 1 one way and -2 the other.
        EXPECT_EQ(av::CompareRows(x, y, column), -av::CompareRows(y, x, column)) << column;
        for (const av::RowKeys& z : keys) {
          // Transitive, and so is equivalence.
          if (av::CompareRows(x, y, column) < 0 && av::CompareRows(y, z, column) < 0)
            ASSERT_LT(av::CompareRows(x, z, column), 0) << column;
          if (av::CompareRows(x, y, column) == 0 && av::CompareRows(y, z, column) == 0)
            ASSERT_EQ(av::CompareRows(x, z, column), 0) << column;
        }
      }
    }
  }
}

// The typed text loses its outer spaces, ignores case and may match inside a field; blank text
// matches every car. Town, phone and inspection date are searched although they have no column,
// while the inventory number and the auction times are shown but not searched.
TEST(AuctionVehicleList, SearchRule) {
  const CarContainer c = Car("BMW 320d", "12.500 €", "03/19", "85.000 km");
  struct Row {
    const char* typed;
    bool matches;
  };
  const Row rows[] = {{"", true},        {"   ", true},     {" BMW ", true},   {"bmw", true},
                      {"320D", true},    {"12.500", true},  {"03/19", true},   {"kombi", true},
                      {"85.000", true},  {"100 kw", true},  {"blau", true},    {"hamburg", true},
                      {"123456", true},  {"bca", true},     {"automatik", true}, {"diesel", true},
                      {"05/27", true},   {"opel", false},   {"inv-1", false},  {"14.12.2026", false}};
  for (const Row& r : rows)
    EXPECT_EQ(av::MatchesSearchText(c, av::PrepareSearchText(r.typed)), r.matches) << "'" << r.typed << "'";
  // The small ü matches the capital Ü, so ignoring case is not limited to ASCII letters.
  EXPECT_TRUE(av::ContainsSearchText("  Müller KG ", "MÜLLER"));
}

TEST(AuctionVehicleList, ComboRows) {
  BCAAuction a;
  a.id = "A-17";
  a.title = "Frühjahrsauktion";
  a.startDate = "20.03.26";
  a.endDate = "21.03.26";
  a.vehicleCount = 42;
  // Three rows: the prompt, the one auction and easyautosale, whose row depends on the flag. Its
  // count of 0 leaves the last cell empty, while 7 gives "7 Fahrzeuge".
  const auto rows = av::ComboRows({a}, true, 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 5>{"", "Auktion auswählen", "", "", ""}));
  EXPECT_EQ(rows[1].cells,
            (std::array<std::string, 5>{"A-17", "Frühjahrsauktion", "von 20.03.26", "bis 21.03.26", "42 Fahrzeuge"}));
  EXPECT_EQ(rows[2].cells, (std::array<std::string, 5>{"easyautosale", "easyautosale", "", "", ""}));
  EXPECT_EQ(av::ComboRows({a}, true, 7)[2].cells[4], "7 Fahrzeuge");
  EXPECT_EQ(av::ComboRows({a}, false, 7).size(), 2u);
  // The first column carries the key of the row and has width 0, so it is there to be read but not
  // seen.
  EXPECT_EQ(av::kComboColumnWidths, (std::array<int, 5>{0, 480, 140, 140, 120}));
}

// The scheme is compared without case and as a whole: "httpx" begins with "http" and is still
// refused.
TEST(AuctionVehicleList, OnlyWebAddressesAreOpened) {
  for (const char* url : {"http://a.example/x", "https://a.example/x", "HTTPS://A.EXAMPLE"})
    EXPECT_TRUE(av::IsOpenableUrl(url)) << url;
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://a.example", "httpx://a", "/tmp/x"})
    EXPECT_FALSE(av::IsOpenableUrl(url)) << url;
}

}  // namespace
