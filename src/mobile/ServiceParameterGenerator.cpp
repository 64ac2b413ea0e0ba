// Dispatch, the steps all categories share, cars, motorhomes and motorbikes.
#include "mobile/ServiceParameterGenerator.h"

#include <memory>
#include <string_view>
#include <utility>

#include "core/Logger.h"
#include "lookup/LookupData.h"
#include "lookup/MobileMesaHelper.h"
#include "mobile/ServiceParameterGeneratorSteps.h"

namespace service_parameter_generation {

void SetMake(const suchparameter& agent, ServiceParameter& record) {
  if (agent.Marke != kAnyText && agent.makeEntry) record.Make = agent.makeEntry->key;
}

void AppendFeatures(const suchparameter& agent, std::span<const FeatureFlag> flags, ServiceParameter& record) {
  for (const FeatureFlag& f : flags)
    if (agent.*f.flag == 1) record.Feature.push_back(f.entry);
}

void SetVatable(const suchparameter& agent, ServiceParameter& record) {
  if (agent.Mwst_ausweisbar == 1) record.Vatable = "1";
}

void Publish(suchparameter& agent, ServiceParameter&& record) {
  agent.serviceParameter.store(std::make_shared<const ServiceParameter>(std::move(record)));
}

void Generate(suchparameter& agent, const CategoryRecipe& recipe, const StartDelaySource& random) {
  ServiceParameter record;
  if (recipe.classification)
    record.Classification = recipe.classification;
  else
    ServiceParameterGenerator::SetClassificationFromCategory(agent, record);
  SetMake(agent, record);
  if (recipe.categoryField && recipe.categoryKey) {
    const std::string key = recipe.categoryKey(agent.*recipe.categoryField);
    if (!key.empty()) record.Category.push_back(key);
  }
  {
    ServiceParameterMapper mapper(agent, record, random);
    for (ValueMap map : recipe.valueMaps) (mapper.*map)();
  }
  if (recipe.vat == Vat::BeforeFlags) SetVatable(agent, record);
  AppendFeatures(agent, recipe.flags, record);
  if (recipe.vat == Vat::AfterFlags) SetVatable(agent, record);
  Publish(agent, std::move(record));
}

}  // namespace service_parameter_generation

namespace {

using namespace service_parameter_generation;
using S = suchparameter;
using M = ServiceParameterMapper;

// Cars, in the order of the dialog's equipment lists; Vatable goes in after
// the "EXPORT" row.
constexpr FeatureFlag kCarFlags[] = {
    {&S::ABS, "ABS"},
    {&S::Alufelgen, "ALLOY_WHEELS"},
    {&S::Sitzheizung, "ELECTRIC_HEATED_SEATS"},
    {&S::Zentralverriegelung, "CENTRAL_LOCKING"},
    {&S::Behindertengerecht, "DISABLED_ACCESSIBLE"},
    {&S::Allrad, "FOUR_WHEEL_DRIVE"},
    {&S::Elek_Fenster, "ELECTRIC_WINDOWS"},
    {&S::Taxi, "TAXI"},
    {&S::Schiebedach, "SUNROOF"},
    {&S::Standheizung, "AUXILIARY_HEATING"},
    {&S::Navigationssystem, "NAVIGATION_SYSTEM"},
    {&S::Partikelfilter, "PARTICULATE_FILTER_DIESEL"},
    {&S::Wegfahrsperre, "IMMOBILIZER"},
    {&S::ESP, "ESP"},
    {&S::Nebelscheinwerfer, "FRONT_FOG_LIGHTS"},
    {&S::Gebrauchtwagengarantie, "WARRANTY"},
    {&S::Scheckheftgepflegt, "FULL_SERVICE_HISTORY"},
    {&S::Servolenkung, "POWER_ASSISTED_STEERING"},
    {&S::Export, "EXPORT"},
    {&S::PanoramicGlassRoof, "PANORAMIC_GLASS_ROOF"},
    {&S::RoofRails, "ROOF_RAILS"},
    {&S::LightSensor, "LIGHT_SENSOR"},
    {&S::PerformaceHandlingSystem, "PERFORMANCE_HANDLING_SYSTEM"},
    {&S::SportPackage, "SPORT_PACKAGE"},
    {&S::NonSmokerVehicle, "NONSMOKER_VEHICLE"},
    {&S::Traktionskontrolle, "TRACTION_CONTROL_SYSTEM"},
    {&S::Sportsitze, "SPORT_SEATS"},
    {&S::Bluetooth, "BLUETOOTH"},
    {&S::Bordcomputer, "ON_BOARD_COMPUTER"},
    {&S::CD, "CD_PLAYER"},
    {&S::ElekSpiegel, "ELECTRIC_EXTERIOR_MIRRORS"},
    {&S::Elek_Sitze, "ELECTRIC_ADJUSTABLE_SEATS"},
    {&S::HandsFree, "HANDS_FREE_PHONE_SYSTEM"},
    {&S::Isofix, "ISOFIX"},
    {&S::MultifunctionWheel, "MULTIFUNCTIONAL_WHEEL"},
    {&S::Rainsensor, "AUTOMATIC_RAIN_SENSOR"},
    {&S::SkiBag, "SKI_BAG"},
    {&S::StartStop, "START_STOP_SYSTEM"},
    {&S::HasLaneDepatureWarning, "LANE_DEPARTURE_WARNING"},
    {&S::HasCollisionAvoidance, "COLLISION_AVOIDANCE"},
    {&S::HasKeylessEntry, "KEYLESS_ENTRY"},
    {&S::HasBlindSpotMonitor, "BLIND_SPOT_MONITOR"},
    {&S::HasVentilatedSeats, "VENTILATED_SEATS"},
    {&S::HasDistanceWarningSystem, "DISTANCE_WARNING_SYSTEM"},
    {&S::HasAlarmSystem, "ALARM_SYSTEM"},
    {&S::HasAllSeasonTires, "ALL_SEASON_TIRES"},
    {&S::HasAmbientLighting, "AMBIENT_LIGHTING"},
    {&S::HasAndroidAuto, "ANDROID_AUTO"},
    {&S::HasCarplay, "CARPLAY"},
    {&S::HasHeatedWindshield, "HEATED_WINDSHIELD"},
    {&S::HasHeatedSteeringWheel, "HEATED_STEERING_WHEEL"},
    {&S::HasGlareFreeHighBeams, "GLARE_FREE_HIGH_BEAM"},
    {&S::HasElectricAdjustableSeats, "ELECTRIC_ADJUSTABLE_SEATS"},
    {&S::HasElectricBackseatAdjustment, "ELECTRIC_BACKSEAT_ADJUSTMENT"},
    {&S::HasHighBeamAssist, "HIGH_BEAM_ASSIST"},
    {&S::HasCargoBarrier, "CARGO_BARRIER"},
    {&S::HasWirelessCharging, "WIRELESS_CHARGING"},
    {&S::HasDimmingInteriorMirror, "DIMMING_INTERIOR_MIRROR"},
    {&S::HasPassengerSeatIsofixPoint, "PASSENGER_SEAT_ISOFIX_POINT"},
    {&S::HasIntegratedMusicStreaming, "INTEGRATED_MUSIC_STREAMING"},
    {&S::HasFatigueWarningSystem, "FATIGUE_WARNING_SYSTEM"},
    {&S::HasSmokersPackage, "SMOKERS_PACKAGE"},
    {&S::HasHeadlightWasherSystem, "HEADLIGHT_WASHER_SYSTEM"},
    {&S::HasElectricHeatedRearSeats, "ELECTRIC_HEATED_REAR_SEATS"},
    {&S::HasSummerTires, "SUMMER_TIRES"},
    {&S::HasVoiceControl, "VOICE_CONTROL"},
    {&S::HasSteelWheels, "STEEL_WHEELS"},
    {&S::HasFoldFlatPassengerSeat, "FOLD_FLAT_PASSENGER_SEAT"},
    {&S::HasDigitalCockpit, "DIGITAL_COCKPIT"},
    {&S::HasWinterPackage, "WINTER_PACKAGE"},
    {&S::HasWinterTires, "WINTER_TIRES"},
    {&S::HasWifiHotspot, "WIFI_HOTSPOT"},
};
constexpr std::size_t kCarFlagsBeforeVat = 19;  // up to and including "EXPORT"

constexpr FeatureFlag kMotorhomeFlags[] = {
    {&S::ABS, "ABS"},
    {&S::Allrad, "FOUR_WHEEL_DRIVE"},
    {&S::Sitzheizung, "ELECTRIC_HEATED_SEATS"},
    {&S::Einparkhilfe, "PARKING_SENSORS"},
    {&S::Navigationssystem, "NAVIGATION_SYSTEM"},
    {&S::Partikelfilter, "PARTICULATE_FILTER_DIESEL"},
    {&S::Standheizung, "AUXILIARY_HEATING"},
    {&S::Tempomat, "CRUISE_CONTROL"},
    {&S::TV, "TV"},
    {&S::Zentralverriegelung, "CENTRAL_LOCKING"},
    {&S::Behindertengerecht, "DISABLED_ACCESSIBLE"},
    {&S::Anhaengerkupplung, "TRAILER_COUPLING"},
};

constexpr FeatureFlag kMotorbikeFlags[] = {
    {&S::ABS, "ABS"},
    {&S::Behindertengerecht, "DISABLED_ACCESSIBLE"},
    {&S::Elektrostarter, "ELECTRIC_STARTER"},
    {&S::HuNeu, "HU_AU_NEU"},
    {&S::Koffer, "BOX"},
    {&S::Katalysator, "CATALYTIC_CONVERTER"},
    {&S::Kickstarter, "KICKSTARTER"},
    {&S::Scheckheftgepflegt, "FULL_SERVICE_HISTORY"},
    {&S::Scheibe, "WINDSHIELD"},
    {&S::Sturzbuegel, "ROLL_OVER_BAR"},
};

const std::vector<ValueMap> kCarMaps = {
    &M::SetGearbox,           &M::SetCondition,       &M::SetDamagedUnrepaired, &M::SetExteriorColor,
    &M::SetEmissionClass,     &M::SetEmissionSticker, &M::SetClimatisation,     &M::SetSellerTypeFromFlags,
    &M::SetPriceMin,          &M::SetPriceMax,        &M::SetMileage,           &M::SetPower,
    &M::SetFirstRegistration, &M::SetFuel,            &M::SetLocation,          &M::SetCreationTime,
    &M::SetStartDelay,        &M::SetDoorCount,       &M::SetNumSeats,          &M::SetInteriorType,
    &M::SetCarBodyTypes,      &M::SetMonthTillInspection,
};

// The car's equipment aids that fill lists of their own.
const std::vector<ValueMap> kCarEquipmentMaps = {
    &M::SetSpeedControl,  &M::SetParkingAssistant,  &M::SetDaytimeRunningLamps,
    &M::SetHeadlightType, &M::SetBendingLightsType, &M::SetTrailerCouplingType,
};

std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

using Generator = void (*)(suchparameter&, const StartDelaySource&);
struct Market {
  const char* key;
  Generator generate;
};

constexpr Market kMarkets[] = {
    {"Mobile (PKW)", &ServiceParameterGenerator::GenerateCar},
    {"Mobile (LKW bis 7,5t)", &ServiceParameterGenerator::GenerateVanUpTo7500},
    {"Mobile (LKW über 7,5t)", &ServiceParameterGenerator::GenerateTruckOver7500},
    {"Mobile (Anhänger)", &ServiceParameterGenerator::GenerateTrailer},
    {"Mobile (Auflieger)", &ServiceParameterGenerator::GenerateSemiTrailer},
    {"Mobile (SZM)", &ServiceParameterGenerator::GenerateSemiTrailerTruck},
    {"Mobile (Baumaschinen)", &ServiceParameterGenerator::GenerateConstructionMachine},
    {"Mobile (Wohn)", &ServiceParameterGenerator::GenerateMotorhome},
    {"Mobile (Motorrad)", &ServiceParameterGenerator::GenerateMotorbike},
    {"Mobile (Busse)", &ServiceParameterGenerator::GenerateBus},
    {"Mobile (Alle LKW)", &ServiceParameterGenerator::GenerateAllTrucks},
};

struct ClassificationRow {
  const char* category;
  const char* classification;
};
constexpr ClassificationRow kAllTrucksClassifications[] = {
    {"alle Stapler", "ForkliftTruck"},
    {"alle Busse", "Bus"},
    {"alle Baumaschinen", "ConstructionMachine"},
    {"alle Auflieger", "SemiTrailer"},
    {"alle Anhänger", "Trailer"},
    {"alle Agrarfahrzeuge", "AgriculturalVehicle"},
    {"alle Sattelzugmaschinen", "SemiTrailerTruck"},
    {"alle LKW bis 7,5t u. Transporter", "VanUpTo7500"},
    {"alle LKW über 7,5t", "TruckOver7500"},
};

}  // namespace

void ServiceParameterGenerator::Generate(suchparameter& agent, const StartDelaySource& random) {
  for (const Market& m : kMarkets)
    if (agent.Boerse == m.key) {
      m.generate(agent, random);
      return;
    }
  TheLogger().LogError("ServiceParameterGenerator::Generate", "",
                       "Unbekannte Börse: ServiceParameterGenerator: " + agent.Boerse);
}

// The keys whose generation runs SetSellerTypeFromChoice.
constexpr std::string_view kSellerChoiceKeys[] = {
    "Mobile (LKW bis 7,5t)", "Mobile (LKW über 7,5t)", "Mobile (SZM)",       "Mobile (Anhänger)",
    "Mobile (Auflieger)",    "Mobile (Baumaschinen)",  "Mobile (Alle LKW)",
};

void ServiceParameterGenerator::ApplySellerChoice(suchparameter& agent) {
  for (std::string_view key : kSellerChoiceKeys)
    if (agent.Boerse == key) {
      ServiceParameterMapper::SetSellerFlagsFromChoice(agent);
      return;
    }
}

void ServiceParameterGenerator::SetClassificationFromCategory(const suchparameter& agent, ServiceParameter& record) {
  for (const ClassificationRow& row : kAllTrucksClassifications)
    if (agent.Kategorie == row.category) {
      record.Classification = row.classification;
      return;
    }
}

void ServiceParameterGenerator::GenerateCar(suchparameter& agent, const StartDelaySource& random) {
  agent.SplitModelTexts();
  ServiceParameter record;
  record.Classification = "Car";
  if (agent.Marke != kAnyText && agent.makeEntry) {
    record.Make = agent.makeEntry->key;
    if (agent.Model != kAnyText && agent.modelEntry)
      (agent.modelEntry->isGroup ? record.Modelgroup : record.Model) = agent.modelEntry->key;
  }
  if (!agent.Variante.empty()) record.ModelDescription = TrimBlanks(agent.Variante);

  ServiceParameterMapper mapper(agent, record, random);
  for (ValueMap map : kCarEquipmentMaps) (mapper.*map)();
  const std::span<const FeatureFlag> flags(kCarFlags);
  AppendFeatures(agent, flags.first(kCarFlagsBeforeVat), record);
  SetVatable(agent, record);
  AppendFeatures(agent, flags.subspan(kCarFlagsBeforeVat), record);
  for (ValueMap map : kCarMaps) (mapper.*map)();
  Publish(agent, std::move(record));
}

void ServiceParameterGenerator::GenerateMotorhome(suchparameter& agent, const StartDelaySource& random) {
  static const CategoryRecipe kRecipe{
      "Motorhome",
      &S::Fahrzeugart,
      &MobileMesaHelper::GetMotorhomeCategory,
      {&M::SetModelDescription, &M::SetFirstRegistration, &M::SetMileage, &M::SetPower, &M::SetPriceMin,
       &M::SetPriceMax, &M::SetFuel, &M::SetGearbox, &M::SetDamagedUnrepaired, &M::SetLocation,
       &M::SetEmissionClass, &M::SetEmissionSticker, &M::SetClimatisation, &M::SetExteriorColor,
       &M::SetSellerTypeFromFlags, &M::SetCreationTime, &M::SetStartDelay},
      kMotorhomeFlags,
      Vat::BeforeFlags};
  service_parameter_generation::Generate(agent, kRecipe, random);
}

void ServiceParameterGenerator::GenerateMotorbike(suchparameter& agent, const StartDelaySource& random) {
  static const CategoryRecipe kRecipe{
      "Motorbike",
      &S::Kategorie,
      &MobileMesaHelper::GetMotorbikeCategory,
      {&M::SetModelDescription, &M::SetFirstRegistration, &M::SetMileage, &M::SetPower, &M::SetPriceMin,
       &M::SetPriceMax, &M::SetFuel, &M::SetGearbox, &M::SetDamagedUnrepaired, &M::SetExteriorColor,
       &M::SetCubicCapacity, &M::SetDrivingMode, &M::SetSellerTypeFromFlags, &M::SetCreationTime,
       &M::SetCondition, &M::SetLocation, &M::SetStartDelay},
      kMotorbikeFlags,
      Vat::None};
  service_parameter_generation::Generate(agent, kRecipe, random);
}
