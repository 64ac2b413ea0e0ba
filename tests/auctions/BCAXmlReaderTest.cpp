// The readers of the auction data server's answers: the namespace prefix the
// server chooses, the structure variants, every field of a vehicle and its hit
// text, and the value conversions.
#include "auctions/BCAXmlReader.h"

#include <gtest/gtest.h>

#include "BCATestData.h"
#include "auctions/BCAConversions.h"
#include "core/CarContainer.h"
#include "core/Suchparameter.h"

using namespace bca_test;

namespace {

const char kPage[] = "https://www.kolibra-tamaro.de/kolibra/index.php?VehId=";

CarContainerArray Vehicles(const std::string& text, const BCALookup* lookup = &TestLookup()) {
  std::string error;
  std::optional<CarContainerArray> v = ParseBCAVehicles(text, kPage, lookup, &error);
  EXPECT_TRUE(v.has_value()) << error;
  return v ? *v : CarContainerArray{};
}

TEST(BCAXmlReader, EveryFieldOfOneVehicle) {
  const CarContainerArray v = Vehicles(VehicleList(Vehicle("V 1001/A")));
  ASSERT_EQ(v.size(), 1u);
  const CarContainer& c = *v[0];
  EXPECT_EQ(c.dealerId.str(), "D-77");
  EXPECT_EQ(c.vehicleId.str(), "V 1001/A");
  EXPECT_EQ(c.detailurl.str(), std::string(kPage) + "V%201001%2FA");
  EXPECT_EQ(c.URLID.str(), "V 1001/A");  // the page is built from it; the stored vehicles keep it
  EXPECT_EQ(std::string(c.Aufbau), "Limousine");
  EXPECT_EQ(std::string(c.Make), "Volkswagen");
  EXPECT_EQ(std::string(c.Model), "Golf");
  EXPECT_EQ(c.modelDes.str(), "1.4 TSI Highline");
  EXPECT_EQ(std::string(c.Autoname), "Volkswagen Golf 1.4 TSI Highline");
  EXPECT_EQ(std::string(c.Farbe), "Schwarz");
  EXPECT_EQ(c.doors.str(), "5");
  EXPECT_EQ(c.seats.str(), "5");
  EXPECT_EQ(std::string(c.Getriebeart), "Schaltgetriebe");
  EXPECT_EQ(c.gears.str(), "6");
  EXPECT_EQ(std::string(c.Kraftstoff), "Diesel");
  EXPECT_EQ(std::string(c.EZ), "03/15");
  EXPECT_EQ(std::string(c.KW), "110 kW");
  EXPECT_EQ(c.EmissionClass.str(), "Euro 6");
  EXPECT_EQ(c.EmissionSticker.str(), "4 (Grün)");
  EXPECT_EQ(std::string(c.KM), "123.456 km");
  EXPECT_EQ(std::string(c.Preis), "12.500 €");  // a decimal price read as a number
  EXPECT_EQ(c.mwst, 1);
  EXPECT_EQ(c.vatType.str(), "19% MwSt.");
  EXPECT_EQ(c.currency.str(), "Euro");
  EXPECT_EQ(c.equipment, (std::vector<std::string>{"FC001", "fc046"}));  // blank ids skipped
  EXPECT_EQ(c.auctionId.str(), "A-17");
  EXPECT_EQ(c.auctionStart.str(), "20.03.26 - 10:00:00");
  EXPECT_EQ(c.auctionEnd.str(), "29.03.26 - 18:30:00");  // ISO 8601 with its zone, shown in local time
  EXPECT_EQ(c.isAuction, 1);
  EXPECT_EQ(std::string(c.Boerse), "BCA");
  // Fields the reader leaves as a new record has them.
  EXPECT_EQ(std::string(c.ID), "");
  EXPECT_EQ(std::string(c.Ort), "");
  EXPECT_EQ(c.Bild.str(), "");
  EXPECT_EQ(c.privat, 0);

  suchparameter agent;
  agent.ID = "AGENTBCAXY";
  EXPECT_EQ(c.ToHitXml(&agent, true), ExpectedHit("V 1001/A", "V%201001%2FA", "AGENTBCAXY"));
}

TEST(BCAXmlReader, AnotherPrefixForTheExtensionReadsTheSame) {
  std::string foreign = VehicleList(Vehicle("V1"));
  // The server binds "p" to the maker's namespace and uses a "zr" of its own elsewhere.
  for (std::string::size_type at; (at = foreign.find("zr:")) != std::string::npos;) foreign.replace(at, 3, "p:");
  const std::string declared = "xmlns:zr=\"" + kNs + "\"";
  ASSERT_NE(foreign.find(declared), std::string::npos);
  foreign.replace(foreign.find(declared), declared.size(), "xmlns:zr=\"urn:other\" xmlns:p=\"" + kNs + "\"");
  const CarContainerArray v = Vehicles(foreign);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]->auctionId.str(), "A-17");
  EXPECT_EQ(v[0]->auctionStart.str(), "20.03.26 - 10:00:00");

  // A declaration on an inner element counts as well; "zr" bound to another URI does not.
  const std::string inner =
      "<r xmlns:zr=\"urn:other\"><x_code><q:auctions xmlns:q=\"" + kNs +
      "\"><q:auction key=\"K1\" count=\"3\"><q:title>T</q:title></q:auction>"
      "<zr:auction key=\"K2\"/></q:auctions></x_code></r>";
  const std::optional<BCAAuctionList> a = ParseBCAAuctions(inner);
  ASSERT_TRUE(a.has_value());
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ((*a)[0].id, "K1");
  EXPECT_EQ((*a)[0].vehicleCount, 3);
}

TEST(BCAXmlReader, AuctionList) {
  const std::optional<BCAAuctionList> a = ParseBCAAuctions(AuctionList());
  ASSERT_TRUE(a.has_value());
  ASSERT_EQ(a->size(), 2u);
  EXPECT_EQ((*a)[0].id, "A-17");
  EXPECT_EQ((*a)[0].vehicleCount, 42);
  EXPECT_EQ((*a)[0].title, "Frühjahrs Auktion & mehr");
  EXPECT_EQ((*a)[0].startDate, "20.03.26 - 10:00:00");
  EXPECT_EQ((*a)[0].endDate, "21.03.26 - 18:00:00");
  EXPECT_FALSE((*a)[0].vehiclesLoaded);
  EXPECT_EQ((*a)[1].id, "A-18");
  EXPECT_EQ((*a)[1].vehicleCount, 0);  // no count
  EXPECT_EQ((*a)[1].title, "Leasingrückläufer");
  EXPECT_EQ((*a)[1].startDate, "");
}

TEST(BCAXmlReader, WithoutXCodeTheRootsFirstChildHoldsTheList) {
  const std::string auctions = "<r xmlns:zr=\"" + kNs +
                               "\"><wrapper><zr:auctions><zr:auction key=\"A1\"/></zr:auctions></wrapper></r>";
  const std::optional<BCAAuctionList> a = ParseBCAAuctions(auctions);
  ASSERT_TRUE(a.has_value());
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ((*a)[0].id, "A1");

  const std::string vehicles = "<r xmlns:zr=\"" + kNs + "\"><data><vehicles>" + Vehicle("V1") + Vehicle("V2") +
                               "</vehicles></data></r>";
  const CarContainerArray v = Vehicles(vehicles);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1]->vehicleId.str(), "V2");
}

TEST(BCAXmlReader, AnAuctionWithoutKeyIsRefused) {
  const std::string text = "<r xmlns:zr=\"" + kNs +
                           "\"><x_code><zr:auctions><zr:auction count=\"5\"><zr:title>ohne</zr:title></zr:auction>"
                           "<zr:auction key=\"  \"/><zr:auction key=\"A2\"/></zr:auctions></x_code></r>";
  const std::optional<BCAAuctionList> a = ParseBCAAuctions(text);
  ASSERT_TRUE(a.has_value());
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ((*a)[0].id, "A2");
}

TEST(BCAXmlReader, AVehicleWithoutIdIsLeftOut) {
  const CarContainerArray v = Vehicles(VehicleList(Vehicle("") + Vehicle(" ") + Vehicle("V7")));
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]->vehicleId.str(), "V7");
}

TEST(BCAXmlReader, VehicleWithoutXCodeAndWithoutLookup) {
  std::string v = Vehicle("V9");
  v.erase(v.find("<x_code>"), v.find("</x_code>") + 9 - v.find("<x_code>"));
  const CarContainerArray list = Vehicles(VehicleList(v), nullptr);
  ASSERT_EQ(list.size(), 1u);
  const CarContainer& c = *list[0];
  EXPECT_EQ(c.auctionId.str(), "");
  EXPECT_EQ(c.auctionStart.str(), "");
  EXPECT_EQ(c.auctionEnd.str(), "");
  EXPECT_EQ(c.isAuction, 1);
  EXPECT_EQ(std::string(c.Boerse), "BCA");
  // Without a lookup every looked-up name is empty.
  for (const std::string& name : {std::string(c.Aufbau), std::string(c.Farbe), std::string(c.Getriebeart),
                                  std::string(c.Kraftstoff), c.EmissionClass.str(), c.EmissionSticker.str(),
                                  c.vatType.str(), c.currency.str()})
    EXPECT_EQ(name, "");
  EXPECT_EQ(std::string(c.Preis), "12.500 €");  // the first of the two prices
}

TEST(BCAXmlReader, EmptyAnswersAndAnswersThatAreNotLists) {
  // A blank answer is not recognised as a list: a failure, not an empty result.
  std::string blank;
  EXPECT_FALSE(ParseBCAAuctions("", &blank).has_value());
  EXPECT_EQ(blank, "leere Antwort");
  EXPECT_FALSE(ParseBCAAuctions("  \r\n").has_value());
  EXPECT_FALSE(ParseBCAVehicles("", kPage, nullptr).has_value());
  EXPECT_EQ(Vehicles(VehicleList("")).size(), 0u);  // a list without vehicles is a good answer
  std::string error;
  EXPECT_FALSE(ParseBCAAuctions("<html><body>Wartung</body></html>", &error).has_value());
  EXPECT_EQ(error, "keine Auktionsliste");
  EXPECT_FALSE(ParseBCAVehicles("<r><vehicle_data>", kPage, nullptr, &error).has_value());
  EXPECT_NE(error.find("kein gültiges XML"), std::string::npos) << error;
  EXPECT_FALSE(ParseBCAVehicles("<r/>", kPage, nullptr).has_value());
}

TEST(BCAConversions, Table) {
  struct Row {
    const char* in;
    const char* monthYear;  // ToMonthYear
    const char* km;         // AppendUnit(GroupServerNumber(in), "km")
  };
  const Row rows[] = {
      {"2015-03-20", "03/15", "2015-03-20 km"},
      {"03/2015", "03/15", "0.3/2.015 km"},  // grouping goes by length alone
      {"2015", "", "2.015 km"},
      {"", "", ""},
      {"123456", "", "123.456 km"},
      {"950", "", "950 km"},
      {"1234567", "", "1.234.567 km"},
      {"12500.00", "", "12.500 km"},
      {"12500.5", "", "12.501 km"},
      {" 4711 ", "", "4.711 km"},
      {"12.500", "", "13 km"},  // the server writes decimals with a point
      {"-1234", "", "-1.234 km"},
      {"abc", "", "abc km"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ToMonthYear(r.in), r.monthYear) << r.in;
    EXPECT_EQ(AppendUnit(GroupServerNumber(r.in), "km"), r.km) << r.in;
  }
  EXPECT_EQ(GroupThousands("12500"), "12.500");
  EXPECT_EQ(GroupThousands(" 1.5 "), "1.5");
  EXPECT_EQ(AppendUnit(" 110 ", " kW "), "110 kW");
  EXPECT_EQ(AppendUnit("  ", "km"), "");
  EXPECT_EQ(PercentEncode("A b/ä&=%"), "A%20b%2F%E4%26%3D%25");
}

TEST(BCAConversions, AuctionDates) {
  // Local time is Europe/Berlin in the tests.
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"20.03.26 - 10:00:00", "20.03.26 - 10:00:00"},
      {"2026-03-20T10:00:00", "20.03.26 - 10:00:00"},
      {"2026-03-20T09:00:00Z", "20.03.26 - 10:00:00"},
      {"2026-03-29T01:30:00Z", "29.03.26 - 03:30:00"},  // after the change to summer time
      {"2026-10-25T00:30:00Z", "25.10.26 - 02:30:00"},  // still summer time
      {"2026-10-25T01:30:00Z", "25.10.26 - 02:30:00"},  // the repeated hour, winter time
      {"2026-03-20 10:00:00.123+01:00", "20.03.26 - 10:00:00"},
      {"2026-02-30T10:00:00", "2026-02-30T10:00:00"},  // no such day: kept as sent
      {"morgen", "morgen"},
  };
  for (const Row& r : rows) EXPECT_EQ(ToAuctionDateText(r.in), r.out) << r.in;
}

}  // namespace
