// The vehicle as the feed criteria compare it: each text form from its
// record field (upper, lower, blanks removed, the colour cleaned), made when
// first asked for; a vehicle of its own against the caller's record lent for
// the call; copies that keep a record of their own.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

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

}  // namespace
