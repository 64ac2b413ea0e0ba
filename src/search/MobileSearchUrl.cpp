// The Mobile marketplace's result page for a Mobile car agent. The agent
// itself is searched through the bridge; this page is what the dealer opens
// to look at the marketplace's own list. The query parts are collected,
// sorted without regard to case and joined.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "lookup/LookupData.h"
#include "lookup/MobileMesaHelper.h"
#include "lookup/ZipLocationManager.h"
#include "platform/Cp1252.h"
#include "search/URLCreator.h"

using namespace search_url;

namespace {

constexpr Code kFuels[] = {
    {"Benzin", "fuels=PETROL"},           {"Diesel", "fuels=DIESEL"},
    {"Gas", "fuels=LPG,CNG"},             {"Elektro", "fuels=ELECTRICITY"},
    {"andere", "fuels=OTHER"},            {"Autogas (LPG)", "fuels=LPG"},
    {"Erdgas (CNG)", "fuels=CNG"},        {"Hybrid (Benzin/Elektro)", "fuels=HYBRID"},
    {"Wasserstoff", "fuels=HYDROGENIUM"}, {"Ethanol (FFV, E85, etc.)", "fuels=ETHANOL"},
};
constexpr Code kGears[] = {{"Schaltgetriebe", "transmissions=MANUAL_GEAR"},
                           {"Automatik", "transmissions=AUTOMATIC_GEAR"},
                           {"Halbautomatik", "transmissions=SEMIAUTOMATIC_GEAR"}};
constexpr FlagCode kInteriors[] = {
    {&suchparameter::HasFabricInterior, "interiorTypes=FABRIC"},
    {&suchparameter::HasPartLeatherInterior, "interiorTypes=PARTIAL_LEATHER"},
    {&suchparameter::HasFullLeatherInterior, "interiorTypes=LEATHER"},
    {&suchparameter::HasAlcantaraInterior, "interiorTypes=ALCANTARA"},
    {&suchparameter::HasVeloursInterior, "interiorTypes=VELOUR"},
    {&suchparameter::HasOtherInterior, "interiorTypes=OTHER_INTERIOR_TYPE"},
};
// Looked for anywhere in the body-category text.
constexpr Code kCategories[] = {
    {"Cabrio/Roadster", "categories=Cabrio"},  {"Geländewagen/Pickup", "categories=OffRoad"},
    {"Kleinwagen", "categories=SmallCar"},     {"Kombi", "categories=EstateCar"},
    {"Limousine", "categories=Limousine"},     {"Sportwagen/Coupe", "categories=SportsCar"},
    {"Van/Kleinbus", "categories=Van"},        {"andere", "categories=OtherCar"},
};
constexpr FlagCode kEquipment[] = {
    {&suchparameter::ABS, "features=ABS"},
    {&suchparameter::Alufelgen, "features=ALLOY_WHEELS"},
    {&suchparameter::Zentralverriegelung, "features=CENTRAL_LOCKING"},
    {&suchparameter::Behindertengerecht, "features=DISABLED_ACCESSIBLE"},
    {&suchparameter::Sitzheizung, "features=ELECTRIC_HEATED_SEATS"},
    {&suchparameter::Allrad, "features=FOUR_WHEEL_DRIVE"},
    {&suchparameter::Elek_Fenster, "features=ELECTRIC_WINDOWS"},
    {&suchparameter::Taxi, "features=TAXI"},
    {&suchparameter::Schiebedach, "features=SUNROOF"},
    {&suchparameter::Standheizung, "features=AUXILIARY_HEATING"},
    {&suchparameter::Navigationssystem, "features=NAVIGATION_SYSTEM"},
    {&suchparameter::Partikelfilter, "features=PARTICULATE_FILTER_DIESEL"},
    {&suchparameter::Wegfahrsperre, "features=IMMOBILIZER"},
    {&suchparameter::ESP, "features=ESP"},
    {&suchparameter::Metallic, "features=METALLIC"},
    {&suchparameter::Gebrauchtwagengarantie, "features=WARRANTY"},
    {&suchparameter::Scheckheftgepflegt, "features=FULL_SERVICE_HISTORY"},
    {&suchparameter::Servolenkung, "features=POWER_ASSISTED_STEERING"},
    {&suchparameter::Bluetooth, "features=BLUETOOTH"},
    {&suchparameter::Bordcomputer, "features=ON_BOARD_COMPUTER"},
    {&suchparameter::CD, "features=CD_PLAYER"},
    {&suchparameter::RoofRails, "features=ROOF_RAILS"},
    {&suchparameter::Elek_Sitze, "features=ELECTRIC_ADJUSTABLE_SEATS"},
    {&suchparameter::ElekSpiegel, "features=ELECTRIC_EXTERIOR_MIRRORS"},
    {&suchparameter::HandsFree, "features=HANDS_FREE_PHONE_SYSTEM"},
    {&suchparameter::Isofix, "features=ISOFIX"},
    {&suchparameter::LightSensor, "features=LIGHT_SENSOR"},
    {&suchparameter::MultifunctionWheel, "features=MULTIFUNCTIONAL_WHEEL"},
    {&suchparameter::Nebelscheinwerfer, "features=FRONT_FOG_LIGHTS"},
    {&suchparameter::NonSmokerVehicle, "features=NONSMOKER_VEHICLE"},
    {&suchparameter::PanoramicGlassRoof, "features=PANORAMIC_GLASS_ROOF"},
    {&suchparameter::Rainsensor, "features=AUTOMATIC_RAIN_SENSOR"},
    {&suchparameter::SkiBag, "features=SKI_BAG"},
    {&suchparameter::Sportsitze, "features=SPORT_SEATS"},
    {&suchparameter::SportPackage, "features=SPORT_PACKAGE"},
    {&suchparameter::PerformaceHandlingSystem, "features=PERFORMANCE_HANDLING_SYSTEM"},
    {&suchparameter::StartStop, "features=START_STOP_SYSTEM"},
    {&suchparameter::Export, "export=ONLY_EXPORT"},
    {&suchparameter::HasLaneDepatureWarning, "features=LANE_DEPARTURE_WARNING"},
    {&suchparameter::HasCollisionAvoidance, "features=COLLISION_AVOIDANCE"},
    {&suchparameter::HasKeylessEntry, "features=KEYLESS_ENTRY"},
    {&suchparameter::HasBlindSpotMonitor, "features=BLIND_SPOT_MONITOR"},
    {&suchparameter::HasVentilatedSeats, "features=VENTILATED_SEATS"},
    {&suchparameter::HasDistanceWarningSystem, "features=DISTANCE_WARNING_SYSTEM"},
    {&suchparameter::HasAlarmSystem, "features=ALARM_SYSTEM"},
    {&suchparameter::HasAllSeasonTires, "features=ALL_SEASON_TIRES"},
    {&suchparameter::HasAmbientLighting, "features=AMBIENT_LIGHTING"},
    {&suchparameter::HasAndroidAuto, "features=ANDROID_AUTO"},
    {&suchparameter::HasArmlehne, "features=ARM_REST"},
    {&suchparameter::HasCarplay, "features=CARPLAY"},
    {&suchparameter::HasHeatedWindshield, "features=HEATED_WINDSHIELD"},
    {&suchparameter::HasHeatedSteeringWheel, "features=HEATED_STEERING_WHEEL"},
    {&suchparameter::isHeadUpDisplay, "features=HEAD_UP_DISPLAY"},
    {&suchparameter::HasBerganfahrassistent, "features=HILL_START_ASSIST"},
    {&suchparameter::HasGlareFreeHighBeams, "features=GLARE_FREE_HIGH_BEAM"},
    {&suchparameter::HasElectricAdjustableSeats, "features=ELECTRIC_ADJUSTABLE_SEATS"},
    {&suchparameter::HasElectricBackseatAdjustment, "features=ELECTRIC_BACKSEAT_ADJUSTMENT"},
    {&suchparameter::HasElektHeckklappe, "features=ELECTRIC_TAILGATE"},
    {&suchparameter::HasHighBeamAssist, "features=HIGH_BEAM_ASSIST"},
    {&suchparameter::HasCargoBarrier, "features=CARGO_BARRIER"},
    {&suchparameter::HasLederlenkrad, "features=LEATHER_STEERING_WHEEL"},
    {&suchparameter::HasLordosenstuetze, "features=LUMBAR_SUPPORT"},
    {&suchparameter::Luftfederung, "features=AIR_SUSPENSION"},
    {&suchparameter::HasMassagesitze, "features=MASSAGE_SEATS"},
    {&suchparameter::HasNachtsichtsassistent, "features=NIGHT_VISION_ASSIST"},
    {&suchparameter::HasNotrufsystem, "features=EMERGENCY_CALL_SYSTEM"},
    {&suchparameter::HasWirelessCharging, "features=WIRELESS_CHARGING"},
    {&suchparameter::HasDimmingInteriorMirror, "features=DIMMING_INTERIOR_MIRROR"},
    {&suchparameter::HasPassengerSeatIsofixPoint, "features=PASSENGER_SEAT_ISOFIX_POINT"},
    {&suchparameter::HasIntegratedMusicStreaming, "features=INTEGRATED_MUSIC_STREAMING"},
    {&suchparameter::HasFatigueWarningSystem, "features=FATIGUE_WARNING_SYSTEM"},
    {&suchparameter::HasSmokersPackage, "features=SMOKERS_PACKAGE"},
    {&suchparameter::HasHeadlightWasherSystem, "features=HEADLIGHT_WASHER_SYSTEM"},
    {&suchparameter::HasElectricHeatedRearSeats, "features=ELECTRIC_HEATED_REAR_SEATS"},
    {&suchparameter::HasSummerTires, "features=SUMMER_TIRES"},
    {&suchparameter::HasSoundsystem, "features=SOUND_SYSTEM"},
    {&suchparameter::HasVoiceControl, "features=VOICE_CONTROL"},
    {&suchparameter::HasSteelWheels, "features=STEEL_WHEELS"},
    {&suchparameter::HasFoldFlatPassengerSeat, "features=FOLD_FLAT_PASSENGER_SEAT"},
    {&suchparameter::HasDigitalCockpit, "features=DIGITAL_COCKPIT"},
    {&suchparameter::HasVerkehrszeichenerkennung, "features=TRAFFIC_SIGN_RECOGNITION"},
    {&suchparameter::HasWinterPackage, "features=WINTER_PACKAGE"},
    {&suchparameter::HasWinterTires, "features=WINTER_TIRES"},
    {&suchparameter::HasWifiHotspot, "features=WIFI_HOTSPOT"},
    {&suchparameter::HasTouchscreen, "features=TOUCHSCREEN"},
    {&suchparameter::HasReifendruckkontrollsystem, "features=TIRE_PRESSURE_MONITORING"},
    {&suchparameter::HasSchaltwippen, "features=PADDLE_SHIFTERS"},
    {&suchparameter::TV, "features=TV"},
    {&suchparameter::HasUsb, "features=USB"},
    {&suchparameter::HasEinparkhilfeKamera, "pa=REAR_VIEW_CAM"},
    {&suchparameter::hasEinparkhilfeSensorVorne, "pa=FRONT_SENSORS"},
    {&suchparameter::HasEinparkhilfe360, "pa=CAM_360_DEGREES"},
    {&suchparameter::HasEinparkhilfeSelbstlenkend, "pa=AUTOMATIC_PARKING"},
};
// After the parking aids, whose rear sensors have two flags.
constexpr FlagCode kLightsAndCruise[] = {
    {&suchparameter::Tempomat, "spc=CRUISE_CONTROL"},
    {&suchparameter::HasAdaptiveCruiseControl, "spc=ADAPTIVE_CRUISE_CONTROL"},
    {&suchparameter::DaytimeRunningLights, "drl=DAYTIME_RUNNING_LIGHTS"},
    {&suchparameter::HasLEDHeadlights, "hlt=LED_HEADLIGHTS"},
    {&suchparameter::Xenonscheinwerfer, "hlt=XENON_HEADLIGHTS"},
    {&suchparameter::BendingLights, "blt=BENDING_LIGHTS"},
    {&suchparameter::Anhaengerkupplung, "tct=TRAILER_COUPLING_FIX"},
};
// Looked for anywhere in the colour text.
constexpr Code kColours[] = {
    {"beige", "colors=BEIGE"},   {"blau", "colors=BLUE"},     {"braun", "colors=BROWN"},
    {"gelb", "colors=YELLOW"},   {"grau", "colors=GREY"},     {"gold", "colors=GOLD"},
    {"grün", "colors=GREEN"},    {"orange", "colors=ORANGE"}, {"rot", "colors=RED"},
    {"schwarz", "colors=BLACK"}, {"silber", "colors=SILVER"}, {"violett", "colors=PURPLE"},
    {"weiß", "colors=WHITE"},
};
constexpr Code kDoors[] = {
    {"2/3", "doorCount=TWO_OR_THREE"}, {"4/5", "doorCount=FOUR_OR_FIVE"}, {"6/7", "doorCount=SIX_OR_SEVEN"}};
constexpr Code kDamaged[] = {{"Auch anzeigen", "damageUnrepaired=ALSO_DAMAGE_UNREPAIRED"},
                             {"Nicht anzeigen", "damageUnrepaired=NO_DAMAGE_UNREPAIRED"},
                             {"Nur anzeigen", "damageUnrepaired=ONLY_DAMAGE_UNREPAIRED"}};
// Compared with the lower-cased texts.
constexpr Code kEmissions[] = {
    {"euro 1", "emissionClass=EURO1"}, {"euro 2", "emissionClass=EURO2"},   {"euro 3", "emissionClass=EURO3"},
    {"euro 4", "emissionClass=EURO4"}, {"euro 5", "emissionClass=EURO5"},   {"euro 6", "emissionClass=EURO6"},
    {"euro 6d", "emissionClass=EURO6D"}, {"euro 6c", "emissionClass=EURO6C"},
    {"euro 6d-temp", "emissionClass=EURO6D_TEMP"},
};
constexpr Code kStickers[] = {{"grün", "emissionsSticker=EMISSIONSSTICKER_GREEN"},
                              {"gelb", "emissionsSticker=EMISSIONSSTICKER_YELLOW"},
                              {"rot", "emissionsSticker=EMISSIONSSTICKER_RED"},
                              {"keine", "emissionsSticker=EMISSIONSSTICKER_NONE"}};
constexpr Code kClimatisations[] = {
    {"ohne", "climatisation=NO_CLIMATISATION"},
    {"Klimaautomatik", "climatisation=AUTOMATIC_CLIMATISATION"},
    {"Klimatisierung", "climatisation=MANUAL_CLIMATISATION"},
    {"Klimaanlage", "climatisation=MANUAL_CLIMATISATION"},
    {"Klimaanlage oder -automatik", "climatisation=MANUAL_OR_AUTOMATIC_CLIMATISATION"},
};
// Ad ages the page can show; the first two only to the day.
constexpr Code kAdAges[] = {{"1 Tag", "daysAfterCreation=1"}, {"3 Tage", "daysAfterCreation=3"},
                            {"1 Woche", "daysAfterCreation=7"}, {"2 Wochen", "daysAfterCreation=14"}};

void AddCode(std::vector<std::string>& parts, const std::string& text, const auto& table) {
  if (const char* part = FindCode(table, text)) parts.emplace_back(part);
}
template <std::size_t N>
void AddContained(std::vector<std::string>& parts, const std::string& text, const Code (&table)[N]) {
  for (const Code& c : table)
    if (text.find(c.text) != std::string::npos) parts.emplace_back(c.code);
}

// A coordinate with at most six significant digits, no trailing zeros and a
// point as decimal mark, whatever the locale.
std::string Coordinate(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// Power bound: the exact number, else the text up to its first blank without ".".
void AddPower(std::vector<std::string>& parts, const char* key, const std::string& text, int exact) {
  if (text == kAny) return;
  std::string value;
  if (exact == -1) {
    value = text.substr(0, text.find(' '));
    value = Encoded(Without(value, "."));
  } else {
    value = std::to_string(exact);
  }
  parts.push_back(std::string(key) + value);
  parts.push_back(std::string(key) + "KW");
}

void AddMileage(std::vector<std::string>& parts, const char* key, const std::string& text, int exact) {
  if (text == kAny) return;
  parts.push_back(std::string(key) + (exact == -1 ? Encoded(Without(text, ".")) : std::to_string(exact)));
}

std::string TwoDigitMonth(const std::string& month) { return month.size() == 1 ? "0" + month : month; }

// Character by character in lower case, in code order; a shorter prefix first.
// The lower-case byte of every byte (cp1252::ToLower), made once: the sort
// compares the parts of every Mobile agent's address.
const std::array<unsigned char, 256>& LowerBytes() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(cp1252::ToLower(static_cast<char>(c)));
    return t;
  }();
  return table;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  const std::array<unsigned char, 256>& lower = LowerBytes();
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&lower](char x, char y) {
    return lower[static_cast<unsigned char>(x)] < lower[static_cast<unsigned char>(y)];
  });
}

struct MobilePage {
  std::string url;
  unsigned char exact = 1;
};

MobilePage BuildMobilePage(const URLCreator& urls, const suchparameter& a, const ZipLocationManager& zips) {
  MobilePage page;
  std::vector<std::string> parts = {"isSearchRequest=true", "scopeId=C", ""};
  if (a.Marke != kAny && a.makeEntry) {
    parts.push_back("makeModelVariant1.makeId=" + Encoded(a.makeEntry->homepageKey));
    if (a.Model != kAny && a.modelEntry)
      parts.push_back("makeModelVariant1.modelId=" + Encoded(a.modelEntry->homepageKey));
  }
  if (!a.Variante.empty()) parts.push_back("makeModelVariant1.modelDescription=" + Encoded(a.Variante));
  const std::string priceFrom = urls.GetPriceFrom(a);
  if (priceFrom != kAny) parts.push_back("minPrice=" + Encoded(priceFrom));
  const std::string priceTo = urls.GetPriceTo(a);
  if (priceTo != kAny) parts.push_back("maxPrice=" + Encoded(priceTo));
  AddMileage(parts, "minMileage=", a.kmvon, a.genaukmvon);
  AddMileage(parts, "maxMileage=", a.kmbis, a.genaukmbis);
  AddPower(parts, "minPowerAsArray=", a.kwvon, a.genaukwvon);
  if (a.MonthsTillInspection != kAny && !a.MonthsTillInspection.empty())
    parts.push_back("minHu=" + (a.MonthsTillInspection == "Neu" ? std::string("0") : Encoded(a.MonthsTillInspection)));
  AddPower(parts, "maxPowerAsArray=", a.kwbis, a.genaukwbis);
  AddCode(parts, a.Kraftstoff, kFuels);
  AddCode(parts, a.Getriebe, kGears);
  const auto add = [&parts](const char* part) { parts.emplace_back(part); };
  if (a.HasInteriorFilter()) ForEachSetFlag(a, kInteriors, add);
  if (a.Fahrzeugart != kAny) AddContained(parts, a.Fahrzeugart, kCategories);
  if (a.EZvon != kAny)
    parts.push_back("minFirstRegistrationDate=" + Encoded(a.EZvon) + "-" + Encoded(TwoDigitMonth(a.ezVonMonth)) + "-01");
  if (a.EZbis != kAny)
    parts.push_back("maxFirstRegistrationDate=" + Encoded(a.EZbis) + "-" + Encoded(TwoDigitMonth(a.ezBisMonth)) + "-31");
  ForEachSetFlag(a, kEquipment, add);
  if (a.Einparkhilfe == 1 || a.HasEinparkhilfeSensorHinten == 1) parts.emplace_back("pa=REAR_SENSORS");
  ForEachSetFlag(a, kLightsAndCruise, add);
  AddContained(parts, a.Farbe, kColours);
  AddCode(parts, a.Aufbau, kDoors);
  AddCode(parts, a.Unfallfahrzeug, kDamaged);
  AddCode(parts, Lowered(a.Schadstoffklasse), kEmissions);
  AddCode(parts, Lowered(a.Feinstaubplakette), kStickers);
  AddCode(parts, a.Klimatisierung, kClimatisations);
  if (a.Firmenfahrzeuge == 1) parts.emplace_back("adLimitation=ONLY_COMMERCIAL_FSBO_ADS");
  else if (a.NurPrivat == 1) parts.emplace_back("adLimitation=ONLY_FSBO_ADS");
  else if (a.NurHaendler == 1) parts.emplace_back("adLimitation=ONLY_DEALER_ADS");
  if (a.Mwst_ausweisbar == 1) parts.emplace_back("vatable=true");
  const std::string country = MobileMesaHelper::GetCountryCode(a.Land);
  if (!country.empty()) parts.push_back("ambitCountry=" + country);
  if (a.Land == "Deutschland" && !a.PLZ.empty()) {
    const std::string radius = Without(Lowered(a.PLZUmkreis), " km");
    if (radius == "kein") {
      parts.push_back("zipcode=" + Encoded(a.PLZ));
    } else if (radius != "alle") {
      // Without the post code's position the page still gets the radius.
      if (const ZipLocation* where = zips.FindLocation(a.PLZ))
        parts.push_back("ll=" + Coordinate(where->latitude) + "%2C" + Coordinate(where->longitude));
      parts.push_back("rd=" + Encoded(radius));
      parts.push_back("zipcode=" + Encoded(a.PLZ));
      parts.push_back("zipcodeRadius=" + Encoded(radius));
    }
  }
  if (a.Sitzevon != kAny) parts.push_back("minSeats=" + Encoded(a.Sitzevon));
  if (a.Sitzebis != kAny) parts.push_back("maxSeats=" + Encoded(a.Sitzebis));
  if (a.AlterderAnzeige == "eine Stunde" || a.AlterderAnzeige == "24 Stunden") {
    parts.emplace_back("daysAfterCreation=1");
    page.exact = 0;
  } else {
    AddCode(parts, a.AlterderAnzeige, kAdAges);
  }

  std::stable_sort(parts.begin(), parts.end(), LessNoCase);
  page.url = "https://" + GetMarketHost(&MarketHosts::mobileSearch) + "/fahrzeuge/search.html?";
  for (std::size_t i = 0; i < parts.size(); ++i) page.url += (i ? "&" : "") + parts[i];
  return page;
}

}  // namespace

void URLCreator::CreateMobileSearchUrl(suchparameter& agent, const ZipLocationManager& zips) const {
  GuardUrlBuild("URLCreator::CreateMobileSearchUrl", [&] {
    MobilePage page = BuildMobilePage(*this, agent, zips);
    agent.secondUrl = std::move(page.url);
    agent.adAgeByMarketplace = page.exact;
  });
}
