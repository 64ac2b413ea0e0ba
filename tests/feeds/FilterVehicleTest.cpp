// The vehicle as the feed criteria compare it: each text form from its
// record field (upper, lower, blanks removed, the colour cleaned), made when
// first asked for; a vehicle of its own against the caller's record lent for
// the call; copies that keep a record of their own.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/Convert.h"
#include "feeds/FeedText.h"
#include "feeds/FilterVehicle.h"

namespace {

struct TextCase {
  const char* name;
  std::function<void(VehicleDetails&)> set;
  std::function<const std::string&(const FilterVehicle&)> read;
  const char* expected;
};

// Each text form against the rule of its field, Windows-1252 letters
// above 127 included.
TEST(FilterVehicle, EachTextFormFromItsField) {
  const TextCase cases[] = {
      {"make upper, no blanks", [](VehicleDetails& v) { v.make = "Land Rover"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Make(); }, "LANDROVER"},
      {"make with a letter above 127", [](VehicleDetails& v) { v.make = "škoda"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Make(); }, "ŠKODA"},
      {"model description upper", [](VehicleDetails& v) { v.modelDescription = "Golf 1.4 tsi Läufer"; },
       [](const FilterVehicle& f) -> const std::string& { return f.ModelUpper(); }, "GOLF 1.4 TSI LÄUFER"},
      {"model key upper, no blanks", [](VehicleDetails& v) { v.modelDescription = " Golf 1.4  tsi "; },
       [](const FilterVehicle& f) -> const std::string& { return f.ModelKey(); }, "GOLF1.4TSI"},
      {"category upper, no blanks", [](VehicleDetails& v) { v.category = "Kombi / Van"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Category(); }, "KOMBI/VAN"},
      {"fuel upper, blanks kept", [](VehicleDetails& v) { v.fuel = "Elektro / Benzin"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Fuel(); }, "ELEKTRO / BENZIN"},
      {"gearbox upper", [](VehicleDetails& v) { v.gearbox = "Halbautomatik"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Gearbox(); }, "HALBAUTOMATIK"},
      {"axles upper", [](VehicleDetails& v) { v.axles = "3 achsen"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Axles(); }, "3 ACHSEN"},
      {"wheel formula upper", [](VehicleDetails& v) { v.wheelFormula = "6x4"; },
       [](const FilterVehicle& f) -> const std::string& { return f.WheelFormula(); }, "6X4"},
      {"cab upper", [](VehicleDetails& v) { v.drivingCab = "Fernverkehr"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Cab(); }, "FERNVERKEHR"},
      {"colour upper", [](VehicleDetails& v) { v.exteriorColor = "Grün metallic"; },
       [](const FilterVehicle& f) -> const std::string& { return f.ColourUpper(); }, "GRÜN METALLIC"},
      {"colour cleaned", [](VehicleDetails& v) { v.exteriorColor = " Dunkel-Blau Metallic"; },
       [](const FilterVehicle& f) -> const std::string& { return f.ColourCleaned(); }, "DUNKELBLAU"},
      {"colour cleaned, metallic alone", [](VehicleDetails& v) { v.exteriorColor = "metallic"; },
       [](const FilterVehicle& f) -> const std::string& { return f.ColourCleaned(); }, ""},
      {"climate lower", [](VehicleDetails& v) { v.climatisation = "Klimaautomatik"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Climate(); }, "klimaautomatik"},
      {"country upper", [](VehicleDetails& v) { v.sellerCountry = "at"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Country(); }, "AT"},
      {"interior upper, no blanks", [](VehicleDetails& v) { v.interiorType = "Voll Leder"; },
       [](const FilterVehicle& f) -> const std::string& { return f.Interior(); }, "VOLLLEDER"},
      {"model name upper, no blanks", [](VehicleDetails& v) { v.model = "C 200"; },
       [](const FilterVehicle& f) -> const std::string& { return f.ModelName(); }, "C200"},
      {"sticker lower, no blanks", [](VehicleDetails& v) { v.emissionSticker = "4 (Grün)"; },
       [](const FilterVehicle& f) -> const std::string& { return f.sticker; }, "4(grün)"},
      {"emission class lower, no blanks", [](VehicleDetails& v) { v.emissionClass = "Euro 6d TEMP"; },
       [](const FilterVehicle& f) -> const std::string& { return f.emissionClass; }, "euro6dtemp"},
      {"empty field", [](VehicleDetails&) {},
       [](const FilterVehicle& f) -> const std::string& { return f.Make(); }, ""},
  };
  for (const TextCase& c : cases) {
    VehicleDetails v;
    c.set(v);
    const FilterVehicle own(v);
    EXPECT_EQ(c.read(own), c.expected) << c.name;
    EXPECT_EQ(c.read(own), c.expected) << c.name << " (asked again)";
    FilterVehicle lent(FilterVehicle::Borrow{}, v);
    EXPECT_EQ(c.read(lent), c.expected) << c.name << " (lent record)";
  }
}

// A lent record is judged in place: what a criterion writes (the distance)
// is in the caller's record. A vehicle of its own leaves the caller's alone.
TEST(FilterVehicle, ALentRecordIsJudgedInPlace) {
  VehicleDetails record;
  record.make = "Audi";
  FilterVehicle lent(FilterVehicle::Borrow{}, record);
  EXPECT_EQ(&lent.details, &record);
  lent.details.distance = "12 km";
  EXPECT_EQ(record.distance, "12 km");

  FilterVehicle own(record);
  EXPECT_NE(&own.details, &record);
  own.details.distance = "99 km";
  EXPECT_EQ(record.distance, "12 km");

  VehicleDetails handed = record;
  FilterVehicle moved(std::move(handed));
  EXPECT_EQ(moved.details.make, "Audi");
  EXPECT_EQ(moved.Make(), "AUDI");
}

// A copy has a record of its own and reads its texts from it, also after
// the record it was copied from is gone, whether its texts were made before
// the copy or after.
TEST(FilterVehicle, ACopyReadsItsOwnRecord) {
  std::optional<FilterVehicle> madeBefore, madeAfter;
  {
    VehicleDetails record;
    record.make = "Mercedes Benz";
    record.exteriorColor = "Silber-metallic";
    FilterVehicle lent(FilterVehicle::Borrow{}, record);
    EXPECT_EQ(lent.Make(), "MERCEDESBENZ");
    madeBefore.emplace(lent);
    madeAfter.emplace(FilterVehicle(FilterVehicle::Borrow{}, record));
    madeBefore->details.distance = "5 km";
    EXPECT_EQ(record.distance, "");
    record.make = "gone";
    record.exteriorColor = "gone";
  }
  EXPECT_EQ(madeBefore->Make(), "MERCEDESBENZ");
  EXPECT_EQ(madeBefore->ColourCleaned(), "SILBER");
  EXPECT_EQ(madeAfter->Make(), "MERCEDESBENZ");
  EXPECT_EQ(madeAfter->ColourCleaned(), "SILBER");
  EXPECT_EQ(madeAfter->details.make, "Mercedes Benz");
}

// The quick reading of plain number texts: the number the full reading gives
// (the price, net price and seats read with TextToLongSafe2; the mileage with
// "KM" and points, the power with "KW" left out), and nothing where the text
// is not plain.
TEST(FilterVehicle, PlainNumberTextsReadAsTheFullReading) {
  const struct {
    const char* text;
    std::optional<long> plain, plainWithPoints, leading;
  } cases[] = {
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"0", 0, 0, 0},
      {"007", 7, 7, 7},
      {"15000", 15000, 15000, 15000},
      {"15000.00", std::nullopt, 1500000, 15000},
      {"123.456", std::nullopt, 123456, 123},
      {".", std::nullopt, std::nullopt, std::nullopt},
      {"1.", std::nullopt, 1, 1},
      {"999999999", 999999999, 999999999, 999999999},
      {"1000000000", std::nullopt, std::nullopt, std::nullopt},
      {"99.999.999.9", std::nullopt, 999999999, 99},
      {"1.000.000.000", std::nullopt, std::nullopt, 1},
      {" 150", std::nullopt, std::nullopt, std::nullopt},
      {"150 ", 150, 150, 150},
      {"150 km", std::nullopt, std::nullopt, 150},
      {"-5", std::nullopt, std::nullopt, std::nullopt},
      {"+5", std::nullopt, std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt, 1},
      {"\xB2", std::nullopt, std::nullopt, std::nullopt},
  };
  // With the unit of the mileage or the power after the digits.
  const struct {
    const char* text;
    std::optional<long> mileage, power;
  } units[] = {
      {"123456 km", 123456, std::nullopt},
      {"123.456 KM", 123456, std::nullopt},
      {"45000kM", 45000, std::nullopt},
      {"45000   Km", 45000, std::nullopt},
      {"45000 km ", std::nullopt, std::nullopt},
      {"45000 k", std::nullopt, std::nullopt},
      {"45000 kmh", std::nullopt, std::nullopt},
      {"45000 km km", std::nullopt, std::nullopt},
      {"km", std::nullopt, std::nullopt},
      {" km", std::nullopt, std::nullopt},
      {"110 kW", std::nullopt, 110},
      {"110KW", std::nullopt, 110},
      {"110 kw", std::nullopt, 110},
      {"110.5 kW", std::nullopt, std::nullopt},
      {"110  ", 110, 110},
      {"1000000000 kW", std::nullopt, std::nullopt},
  };
  for (const auto& c : units) {
    EXPECT_EQ(PlainNumber(c.text, '.', "KM"), c.mileage) << c.text;
    EXPECT_EQ(PlainNumber(c.text, '\0', "KW"), c.power) << c.text;
  }
  for (const auto& c : cases) {
    EXPECT_EQ(PlainNumber(c.text), c.plain) << c.text;
    EXPECT_EQ(PlainNumber(c.text, '.'), c.plainWithPoints) << c.text;
    EXPECT_EQ(LeadingNumber(c.text), c.leading) << c.text;
  }
  // Texts drawn from digits, points, blanks, signs, letters and a byte above
  // 127: the vehicle's numbers as the full reading gives them.
  const char alphabet[] = "0123456789012345678901234567.. +-kKmMwW,\xA0";
  unsigned seed = 12345;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    seed = seed * 1103515245 + 12345;
    const unsigned length = (seed >> 16) % 14;
    for (unsigned i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    VehicleDetails record;
    record.price = text;
    record.netPrice = text;
    record.seats = text;
    const FilterVehicle vehicle(record);
    EXPECT_EQ(vehicle.PriceNumber(), TextToLongSafe2(text)) << text;
    EXPECT_EQ(vehicle.NetPriceNumber(), TextToLongSafe2(text)) << text;
    EXPECT_EQ(vehicle.SeatsNumber(), TextToLongSafe2(text)) << text;
    if (const auto plain = PlainNumber(text, '.', "KM"))
      EXPECT_EQ(*plain, TextToLong(feed_text::Trimmed(
                            feed_text::Without(feed_text::Without(feed_text::Upper(text), "KM"), "."))))
          << text;
    if (const auto plain = PlainNumber(text, '\0', "KW"))
      EXPECT_EQ(*plain, TextToLong(feed_text::Trimmed(feed_text::Without(feed_text::Upper(text), "KW")))) << text;
  }
}

}  // namespace
