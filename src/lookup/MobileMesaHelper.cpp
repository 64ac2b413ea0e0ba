/*
 * Turns the German wordings of search settings into the keys that stand for them in the Mobile
 * tables, and a publication window into a timestamp with a zone offset. Most getters hand their
 * text to one shared look-up together with the constant table of their vehicle class or setting;
 * colours and body types instead gather keys through the value maps and join them with commas. A
 * wording that no table row holds comes back as an empty text, not as an error, so callers have to
 * expect that. The tables are constant and the functions here keep no state between calls, so no
 * order of calls is needed.
 */
#include "lookup/MobileMesaHelper.h"

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <vector>

#include "lookup/MobileValueMaps.h"
#include "platform/Clock.h"

namespace {

// One row of a wording-to-key table.
struct Row {
  // Compared as a whole and byte for byte, so case, blanks and the encoding of the umlauts must
  // agree with the caller's text.
  const char* text;
  // May hold several keys parted by commas ("LPG,CNG") or none at all (""), but must not be null,
  // because it is turned into a std::string.
  const char* key;
};

// Scans the table from the top; N is deduced from the array, so a row can be added without keeping
// a count. The result is the same empty text for an unknown wording and for a row whose key is
// empty, so the caller can't tell the two apart.
template <std::size_t N>
std::string Find(const Row (&table)[N], const std::string& text) {
  // The first equal row wins; a second row with the same text further down would never be reached.
  for (const Row& r : table)
    if (text == r.text) return r.key;
  return {};
}

// Puts the keys into one comma-separated text: "A" and "B" give "A,B", a single key stays as it
// is, and an empty list gives the empty text.
std::string Joined(const std::vector<std::string>& keys) {
  std::string out;
  // The comma depends on whether anything has been written so far, which keeps it away from the
  // front of the list.
  for (const std::string& k : keys) out += (out.empty() ? "" : ",") + k;
  return out;
}

// Country names with their two-letter ISO 3166 codes. The rows may stand in any order, since the
// look-up compares them one by one.
constexpr Row kCountries[] = {
    {"Ägypten", "EG"},
    {"Albanien", "AL"},
    {"Andorra", "AD"},
    {"Belgien", "BE"},
    {"Bosnien-Herzegowina", "BA"},
    {"Brasilien", "BR"},
    {"Bulgarien", "BG"},
    {"Dänemark", "DK"},
    {"Deutschland", "DE"},
    {"Estland", "EE"},
    {"Finnland", "FI"},
    {"Frankreich", "FR"},
    {"Griechenland", "GR"},
    {"Großbritannien", "GB"},
    {"Irland", "IE"},
    {"Island", "IS"},
    {"Israel", "IL"},
    {"Italien", "IT"},
    {"Jordanien", "JO"},
    {"Kanada", "CA"},
    {"Kroatien", "HR"},
    {"Lettland", "LV"},
    {"Litauen", "LT"},
    {"Luxemburg", "LU"},
    {"Mazedonien", "MK"},
    {"Moldavien", "MD"},
    {"Niederlande", "NL"},
    {"Norwegen", "NO"},
    {"Oman", "OM"},
    {"Österreich", "AT"},
    {"Polen", "PL"},
    {"Portugal", "PT"},
    {"Rumänien", "RO"},
    {"Rußland", "RU"},
    {"San Marino", "SM"},
    {"Saudi Arabien", "SA"},
    {"Schweden", "SE"},
    {"Schweiz", "CH"},
    {"Slowakei", "SK"},
    {"Slowenien", "SI"},
    {"Spanien", "ES"},
    {"Südkorea", "KR"},
    {"Taiwan", "TW"},
    {"Tschechische Republik", "CZ"},
    {"Tunesien", "TN"},
    {"Türkei", "TR"},
    {"USA", "US"},
    {"Ukraine", "UA"},
    {"Ukrainev", "UA"},  // so spelled in the commercial dialogs' country list
    {"Ungarn", "HU"},
    {"Vereinigte Arabische Emirate", "AE"},
    {"Weißrußland", "BY"},
    {"Zypern", "CY"},
};


// Publication windows: the span back from now, in days and hours.
struct Window {
  const char* choice;
  // Days and hours are added together, a day counting as a fixed 86400 seconds.
  int days;
  int hours;
};

// "24 Stunden", "1 Tag" and "seit gestern" all come to 86400 seconds, so they give the same start;
// "seit gestern" counts back from the present moment, not from a midnight.
constexpr Window kWindows[] = {
    {"eine Stunde", 0, 1}, {"24 Stunden", 0, 24}, {"1 Tag", 1, 0},     {"seit gestern", 1, 0},
    {"2 Tage", 2, 0},      {"3 Tage", 3, 0},      {"4 Tage", 4, 0},    {"5 Tage", 5, 0},
    {"6 Tage", 6, 0},      {"1 Woche", 7, 0},     {"2 Wochen", 14, 0},
};

// "Gas" covers both gas fuels and so gives two keys in one text, while the longer wordings and the
// "- nur" ones pick a single one of them.
constexpr Row kFuels[] = {
    {"Benzin", "PETROL"},
    {"Diesel", "DIESEL"},
    {"Gas", "LPG,CNG"},
    {"Elektro", "ELECTRICITY"},
    {"andere", "OTHER"},
    {"Autogas (LPG)", "LPG"},
    {"Erdgas (CNG)", "CNG"},
    {"Hybrid (Benzin/Elektro)", "HYBRID"},
    {"Wasserstoff", "HYDROGENIUM"},
    {"Ethanol (FFV, E85, etc.)", "ETHANOL"},
    {"- nur Autogas (LPG)", "LPG"},
    {"- nur Erdgas (CNG)", "CNG"},
};

// "Klimatisierung" and "Klimaanlage" share one key; the "oder" wording gives the manual and the
// automatic key together.
constexpr Row kClimatisation[] = {
    {"ohne", "NO_CLIMATISATION"},
    {"Klimaautomatik", "AUTOMATIC_CLIMATISATION"},
    {"Klimatisierung", "MANUAL_CLIMATISATION"},
    {"Klimaanlage", "MANUAL_CLIMATISATION"},
    {"Klimaanlage oder -automatik", "MANUAL_CLIMATISATION,AUTOMATIC_CLIMATISATION"},
};

// "(beliebig)" has an empty key, so it sets no category. "andere" has its own key here and another
// in the motorbike table, one reason why each class needs its own table.
constexpr Row kMotorhomes[] = {
    {"(beliebig)", ""},
    {"Alkoven", "Alcoves"},
    {"Integrierter", "Integrated"},
    {"Kastenwagen", "VanMotorhome"},
    {"Teilintegrierter", "PartlyIntegrated"},
    {"Wohnkabine", "CabinMotorhome"},
    {"Wohnmobil Pickup", "MotorHomesAndPickup"},
    {"Wohnmobil andere", "MotorHomesAndOther"},
    {"Wohnwagen", "Caravan"},
    {"andere", "OtherMotorhome"},
};

constexpr Row kMotorbikes[] = {
    {"(beliebig)", ""},
    {"Chopper/Cruiser", "ChopperAndCruiser"},
    {"Enduro/Reiseenduro", "EnduroAndTouringEnduro"},
    {"Gespann/Seitenwagen", "CombinationAndSidecar"},
    {"Klein/Leichtkraftrad", "LightweightMotorcycleAndMotorbike"},
    {"Mofa/Mokick/Moped", "MotorAssistedBicycleAndSmallMoped"},
    {"Motorrad", "Motorcycle"},
    {"Quad", "Quad"},
    {"Rallye/Cross", "RallyAndCross"},
    {"Rennsport", "Racing"},
    {"Roller/Scooter", "Scooter"},
    {"Sportler/Supersportler", "SportsAndSuperSportsBike"},
    {"Streetfighter", "Streetfighter"},
    {"Tourer", "Tourer"},
    {"Trike", "Trike"},
    {"andere", "OtherMotorbike"},
};

// Wordings recur across the commercial classes with different keys: "Kipper" is "TipperTruck"
// here, "TipperVan" for vans and "TipperSemiTrailer" for semi-trailers. Without a "(beliebig)"
// row, that wording falls through to the same empty result.
constexpr Row kTrucksOver7500[] = {
    {"Abrollkipper", "RollOffTipperTruck"},
    {"Abschleppwagen", "BreakdownTruck"},
    {"Absetzkipper", "DumperTruck"},
    {"Autokran", "TruckMountedCraneTruck"},
    {"Autotransporter", "CarCarrierTruck"},
    {"Betonmischer", "CementMixerTruck"},
    {"Betonpumpe", "ConcretePump"},
    {"Dreiseitenkipper", "Over7500_ThreeSidedTipper"},
    {"Fahrgestell", "ChassisTruck"},
    {"Getränkewagen", "BeveragesTruck"},
    {"Getreidekipper", "GrainTruck"},
    {"Holztransporter", "TimberCarrierTruck"},
    {"Hubarbeitsbühne", "HydraulicWorkPlatformTruck"},
    {"Jumbo-Lkw", "JumboTruck"},
    {"Kehrmaschine", "SweepingMachineTruck"},
    {"Kipper", "TipperTruck"},
    {"Koffer", "BoxTruck"},
    {"Kühlkoffer", "RefrigeratorBodyTruck"},
    {"Lebensmitteltankwagen", "MilkTankTruck"},
    {"Muldenkipper", "SkipLorryTruck"},
    {"Müllwagen", "RefuseTruck"},
    {"Pritsche", "StakeBodyTruck"},
    {"Pritsche + Plane", "StakeBodyAndTarpaulinTruck"},
    {"Saug- und Druckwagen", "VacuumAndPressureVehicleTruck"},
    {"Tankwagen", "TankBodiesTruck"},
    {"Tier-/Pferdetransportwagen", "HorsesTruck"},
    {"Verkaufsaufbau", "TrafficConstructionTruck"},
    {"Wechselfahrgestell", "SwapChassisTruck"},
    {"andere Lkw über 7,5t", "OtherTruckOver7500"},
};

// Since whole texts are compared, "Kastenwagen" doesn't also catch "Kastenwagen hoch" or
// "Kastenwagen lang". The comma in "Kombi, Kleinbus bis 9 Sitze" belongs to the wording, so the
// text must not be split before the look-up.
constexpr Row kVansUpTo7500[] = {
    {"Abrollkipper", "RollOffTipperVan"},
    {"Abschleppwagen", "BreakdownTruckVan"},
    {"Absetzkipper", "DumperTruckVan"},
    {"Autokran", "TruckMountedCraneVan"},
    {"Autotransporter", "CarCarrierVan"},
    {"Dreiseitenkipper", "UpTo7500_ThreeSidedTipper"},
    {"Fahrgestell", "ChassisVan"},
    {"Geldtransporter", "SecurityVan"},
    {"Getränke", "BeveragesVan"},
    {"Glastransporter", "GlassTransportSuperstructureVan"},
    {"Hubarbeitsbühne", "HydraulicWorkPlatformVan"},
    {"Kastenwagen", "BoxTypeDeliveryVan"},
    {"Kastenwagen hoch", "HighBoxTypeDeliveryVan"},
    {"Kastenwagen hoch + lang", "HighAndLongBoxTypeDeliveryVan"},
    {"Kastenwagen lang", "LongBoxTypeDeliveryVan"},
    {"Kehrmaschine", "SweepingMachineVan"},
    {"Kipper", "TipperVan"},
    {"Koffer", "BoxVan"},
    {"Kombi, Kleinbus bis 9 Sitze", "EstateMinibusUpTo9SeatsVan"},
    {"Kühlkastenwagen", "RefrigeratorBox"},
    {"Kühlkoffer", "RefrigeratorBodyVan"},
    {"Müllwagen", "RefuseTruckVan"},
    {"Pritsche", "StakeBodyVan"},
    {"Pritsche + Plane", "StakeBodyWithTarpaulinVan"},
    {"Rettungswagen", "AmbulanceVan"},
    {"Saug- und Druckwagen", "VacuumAndPressureVehicleVan"},
    {"Tankaufbau", "TankBodiesVan"},
    {"Tier-/Pferdetransport", "CattleTruckVan"},
    {"Verkaufsaufbau", "TrafficConstructionVan"},
    {"Wechselfahrgestell", "SwapChassisVan"},
    {"andere Transporter Lkw bis 7,5t", "OtherVanUpTo7500"},
};

// Wordings differ slightly from class to class: drinks bodies are "Getränke" here but
// "Getränkewagen" for trucks over 7.5 t, so a text from one class may find nothing in another.
constexpr Row kTrailers[] = {
    {"Abrollanhänger", "RollOffTrailer"},
    {"Autotransporter", "CarCarrierTrailer"},
    {"Bauwagen", "ConstructionTrailer"},
    {"Bootsanhänger", "BoatTrailer"},
    {"Dreiseitenkipper", "TipperTrailer"},
    {"Fahrgestell", "ChassisTrailer"},
    {"Getränke", "BeveragesTrailer"},
    {"Glastransport", "GlassTransportSuperstructureTrailer"},
    {"Holztransporter", "TimberCarrierTrailer"},
    {"Hubarbeitsbühne", "HydraulicWorkPlatformTrailer"},
    {"Koffer", "BoxTrailer"},
    {"Kühlkoffer", "RefrigeratorBodyTrailer"},
    {"Langmaterialtransporter", "LongMaterialTransporterTrailer"},
    {"Lebensmitteltank", "MilkTankTrailer"},
    {"Möbellift", "SkipHoistTrailer"},
    {"Motorradanhänger", "MotorcycleTrailer"},
    {"Pkw-Anhänger", "TrailerCar"},
    {"Plattform", "PlatformTrailer"},
    {"Pritsche", "StakeBodyTrailer"},
    {"Pritsche + Plane", "StakeBodyAndTarpaulinTrailer"},
    {"Silo", "SiloTrailer"},
    {"Tankaufbau", "TankBodiesTrailer"},
    {"Tieflader", "LowLoaderTrailer"},
    {"Tier-/Pferdetransport", "CattleTruckTrailer"},
    {"Verkaufsaufbau", "TrafficConstructionTrailer"},
    {"Walkingfloor", "WalkingFloorTrailer"},
    {"Wechselfahrgestell", "SwapChassisTrailer"},
    {"Wechselpritsche", "SwapBodyTrailer"},
    {"andere Anhänger", "OtherTrailer"},
};

constexpr Row kSemiTrailers[] = {
    {"Autokran", "TruckMountedCraneSemiTrailer"},
    {"Autotransporter", "CarCarrierSemiTrailer"},
    {"Fahrgestell", "ChassisSemiTrailer"},
    {"Getränke", "BeveragesSemiTrailer"},
    {"Holztransporter", "TimberCarrierSemiTrailer"},
    {"Kipper", "TipperSemiTrailer"},
    {"Koffer", "BoxSemiTrailer"},
    {"Kühlkoffer", "RefrigeratorBodySemiTrailer"},
    {"Langmaterialtransporter", "LongMaterialTransporterSemiTrailer"},
    {"Lebensmitteltank", "MilkTankSemiTrailer"},
    {"Plattform", "PlatformSemiTrailer"},
    {"Pritsche", "StakeBodySemiTrailer"},
    {"Pritsche + Plane", "StakeBodyAndTarpaulinSemiTrailer"},
    {"Silo", "SiloSemiTrailer"},
    {"Tankaufbau", "TankBodiesSemiTrailer"},
    {"Tiefkühl", "BoxAndIsolatedSemiTrailer"},
    {"Tieflader", "LowLoaderSemiTrailer"},
    {"Verkaufsaufbau", "TrafficConstructionSemiTrailer"},
    {"Viehtransporter", "CattleTruckSemiTrailer"},
    {"Walkingfloor", "WalkingFloorSemiTrailer"},
    {"Wechselfahrgestell", "SwapChassisSemiTrailer"},
    {"andere Auflieger", "OtherSemiTrailer"},
};

constexpr Row kSemiTrailerTrucks[] = {
    {"Gefahrgut", "HazardousLoad"},
    {"Schwerlast", "HeavyLoad"},
    {"Standard-SZM", "StandardTractorAndTrailerUnit"},
    {"Volumen-SZM", "VolumeTrailer"},
    {"andere Sattelzugmaschinen", "OtherSemiTrailerTruck"},
};

// "Kran, stationär" is one wording, comma included.
constexpr Row kConstructionMachines[] = {
    {"Arbeitsbühne", "WorkingPlatform"},
    {"Asphalttechnik", "RoadBuildingTechnology"},
    {"Baggerlader", "CombinedDredgerLoader"},
    {"Baugeräte", "ConstructionEquipment"},
    {"Bodenstabilisierer", "SoilStabiliser"},
    {"Bohrgeräte", "DrillMachine"},
    {"Grader", "Grader"},
    {"Kettenbagger", "CaterpillarDigger"},
    {"Kran, stationär", "ConstructionCrane"},
    {"Mini-/Kompaktbagger", "MiniDigger"},
    {"Mobilbagger", "MobileDigger"},
    {"Radlader", "WheeledLoader"},
    {"Raupe/Dozer", "Dozer"},
    {"Verdichtungstechnik", "CompactionTechnology"},
    {"Walzen", "Roller"},
    {"andere Baumaschinen", "OtherConstructionMachine"},
    {"Sonstige Anbauten", "ConstructionMachine_OtherSubstructure"},
};

constexpr Row kBuses[] = {
    {"Doppeldecker", "DoubleDeckerBus"},
    {"Gelenkbus", "ArticulatedBus"},
    {"Kleinbus", "Clubbus"},
    {"Linienbus", "PublicServiceVehicleBus"},
    {"Reisebus", "Coach"},
    {"Überlandbus", "CrossCountryBus"},
    {"andere Busse", "OtherBus"},
};

}  // namespace

// An empty name means Germany, whereas a name missing from the table gives an empty code: ""
// becomes "DE", "Schweiz" becomes "CH", and "schweiz" becomes "".
std::string MobileMesaHelper::GetCountryCode(const std::string& countryName) {
  // Has to come before the look-up, which has no row for the empty text and would return an empty
  // code.
  if (countryName.empty()) return "DE";
  return Find(kCountries, countryName);
}

// Gives the earliest creation time of a window, counted back from now to the second: "2 Wochen"
// goes back 14 days, or 1209600 seconds. An unknown window gives an empty text instead of a time.
std::string MobileMesaHelper::GetCreationTimeMin(const std::string& window) {
  for (const Window& w : kWindows)
    if (window == w.choice) return FormatTimeAgo(w.days, w.hours, 0, 0, false);
  return {};
}

// Writes the local time that lies the given span before now, in the form
// 2024-05-09T15:30:00+02:00. With midnight set, the result moves back to the start of that local
// day; the span is taken off first, so one day back from 10 May 15:30 gives 9 May 00:00.
std::string MobileMesaHelper::FormatTimeAgo(int days, int hours, int minutes, int seconds, bool midnight) {
  // The span is taken off the instant, so the result is always a time that
  // exists in the local zone; its offset is the one in force at that instant,
  // which keeps a window across a daylight-saving change right.
  const long long span = 86400LL * days + 3600LL * hours + 60LL * minutes + seconds;
  // One day and two hours make 93600 seconds. The LL factors above have the products computed in
  // long long, where a plain int would overflow for large day counts.
  std::time_t t = NowTime() - static_cast<std::time_t>(span);
  std::tm local = LocalTime(t);
  if (midnight) {
    // The tm fields count years from 1900 and months from 0, while this call is given the calendar
    // year and month, hence the two additions.
    const std::time_t start = MakeLocalTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0);
    // Broken down anew rather than just zeroing the clock fields, because on the day of a
    // daylight-saving change midnight can have another offset than the later hour. If the start
    // comes back as -1, the time without rounding stays.
    if (start != -1) local = LocalTime(start);
  }
  // Seconds east of UTC, negative to the west.
  const long offset = local.tm_gmtoff;
  // The sign is printed separately, so the digits need the absolute value; otherwise an offset of
  // minus half an hour would lose its sign in the hour part, which is 0.
  const long magnitude = offset < 0 ? -offset : offset;
  char text[64];
  // The offset is split into hours and minutes: 7200 gives +02:00, and -12600 gives -03:30, from
  // 12600 / 3600 = 3 and the remaining 1800 / 60 = 30.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                magnitude / 3600, magnitude % 3600 / 60);
  return text;
}

// The result can be a list: "Gas" returns "LPG,CNG", so it must not be treated as one key.
std::string MobileMesaHelper::GetFuel(const std::string& fuel) { return Find(kFuels, fuel); }
std::string MobileMesaHelper::GetClimatisation(const std::string& climatisation) {
  return Find(kClimatisation, climatisation);
}

// The value map appends the keys for the text to a fresh list, which is then joined; if it appends
// nothing, the result is empty.
std::string MobileMesaHelper::GetColours(const std::string& colourText) {
  std::vector<std::string> keys;
  AddMobileColourValues(colourText, keys);
  return Joined(keys);
}

// Works like GetColours, with the body type map supplying the keys.
std::string MobileMesaHelper::GetCarBodyTypes(const std::string& bodyText) {
  std::vector<std::string> keys;
  AddMobileBodyTypeValues(bodyText, keys);
  return Joined(keys);
}

// From here on each vehicle class has its own getter, and the caller must choose the one that fits
// the class: "Koffer" gives "BoxTruck", "BoxVan", "BoxTrailer" or "BoxSemiTrailer" depending on
// the getter, and no key at all for buses.
std::string MobileMesaHelper::GetMotorhomeCategory(const std::string& c) { return Find(kMotorhomes, c); }
std::string MobileMesaHelper::GetMotorbikeCategory(const std::string& c) { return Find(kMotorbikes, c); }
std::string MobileMesaHelper::GetTruckOver7500Category(const std::string& c) { return Find(kTrucksOver7500, c); }
std::string MobileMesaHelper::GetVanUpTo7500Category(const std::string& c) { return Find(kVansUpTo7500, c); }
std::string MobileMesaHelper::GetTrailerCategory(const std::string& c) { return Find(kTrailers, c); }
std::string MobileMesaHelper::GetSemiTrailerCategory(const std::string& c) { return Find(kSemiTrailers, c); }
std::string MobileMesaHelper::GetSemiTrailerTruckCategory(const std::string& c) {
  return Find(kSemiTrailerTrucks, c);
}
std::string MobileMesaHelper::GetConstructionMachineCategory(const std::string& c) {
  return Find(kConstructionMachines, c);
}
std::string MobileMesaHelper::GetBusCategory(const std::string& c) { return Find(kBuses, c); }
