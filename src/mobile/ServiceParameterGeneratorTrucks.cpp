// The commercial-vehicle categories: vans and trucks, tractor units, buses,
// trailers, semi-trailers, construction machines and the all-trucks agent.
#include "lookup/MobileMesaHelper.h"
#include "mobile/ServiceParameterGenerator.h"
#include "mobile/ServiceParameterGeneratorSteps.h"

namespace {

using namespace service_parameter_generation;
using S = suchparameter;
using M = ServiceParameterMapper;

// Each row ties an agent flag to the equipment value it stands for. The compiler checks the member
// pointers but not the strings, so a mistyped value still builds. Metallic has no row because
// SetExteriorColor already adds METALLIC to Feature. Tempomat and Anhaengerkupplung have rows
// because no recipe below runs SetSpeedControl or SetTrailerCouplingType.
constexpr FeatureFlag kVanFlags[] = {
    {&S::ABS, "ABS"},
    {&S::Allrad, "FOUR_WHEEL_DRIVE"},
    {&S::Anhaengerkupplung, "TRAILER_COUPLING"},
    {&S::Ladebordwand, "TAIL_LIFT"},
    {&S::Navigationssystem, "NAVIGATION_SYSTEM"},
    {&S::Standheizung, "AUXILIARY_HEATING"},
    {&S::Zentralverriegelung, "CENTRAL_LOCKING"},
    {&S::Trennwand, "DIVIDER"},
    {&S::Schiebetuer, "SLIDINGDOOR"},
    {&S::Kommunalfahrzeug, "MUNICIPAL"},
    {&S::Kran, "CRANE"},
    {&S::HuNeu, "HU_AU_NEU"},
    {&S::Scheckheftgepflegt, "FULL_SERVICE_HISTORY"},
    {&S::Tempomat, "CRUISE_CONTROL"},
    {&S::ESP, "ESP"},
    {&S::Partikelfilter, "PARTICULATE_FILTER_DIESEL"},
    {&S::Servolenkung, "POWER_ASSISTED_STEERING"},
};

// RETARDER comes from the Intarder flag here and for tractor units, but from the Retarder flag for
// buses. Copying that row between the tables would silently read the other flag.
constexpr FeatureFlag kTruckOver7500Flags[] = {
    {&S::ABS, "ABS"},
    {&S::Allrad, "FOUR_WHEEL_DRIVE"},
    {&S::Anhaengerkupplung, "TRAILER_COUPLING"},
    {&S::Kommunalfahrzeug, "MUNICIPAL"},
    {&S::Ladebordwand, "TAIL_LIFT"},
    {&S::Navigationssystem, "NAVIGATION_SYSTEM"},
    {&S::Standheizung, "AUXILIARY_HEATING"},
    {&S::Metallic, "METALLIC"},
    {&S::Intarder, "RETARDER"},
    {&S::Kompressor, "COMPRESSOR"},
    {&S::Kran, "CRANE"},
    {&S::EBS, "EBS"},
    {&S::ESP, "ESP"},
    {&S::Vermietung, "RENTING_POSSIBLE"},
    {&S::HuNeu, "HU_AU_NEU"},
    {&S::Scheckheftgepflegt, "FULL_SERVICE_HISTORY"},
    {&S::Standklima, "SECONDARY_AIR_CONDITIONING"},
    {&S::Tempomat, "CRUISE_CONTROL"},
    {&S::Partikelfilter, "PARTICULATE_FILTER_DIESEL"},
};

// Alufelgen, Supersingle and Vollverkleidung occur in this table alone. Crane, tail lift and
// trailer coupling have no row, so an agent that still has those flags set gets nothing for them
// from this table.
constexpr FeatureFlag kSemiTrailerTruckFlags[] = {
    {&S::ABS, "ABS"},
    {&S::Allrad, "FOUR_WHEEL_DRIVE"},
    {&S::EBS, "EBS"},
    {&S::ESP, "ESP"},
    {&S::HuNeu, "HU_AU_NEU"},
    {&S::Intarder, "RETARDER"},
    {&S::Kompressor, "COMPRESSOR"},
    {&S::Alufelgen, "ALLOY_WHEELS"},
    {&S::Navigationssystem, "NAVIGATION_SYSTEM"},
    {&S::Partikelfilter, "PARTICULATE_FILTER_DIESEL"},
    {&S::Scheckheftgepflegt, "FULL_SERVICE_HISTORY"},
    {&S::Standheizung, "AUXILIARY_HEATING"},
    {&S::Standklima, "SECONDARY_AIR_CONDITIONING"},
    {&S::Supersingle, "SUPER_SINGLE_WHEELS"},
    {&S::Tempomat, "CRUISE_CONTROL"},
    {&S::Vermietung, "RENTING_POSSIBLE"},
    {&S::Vollverkleidung, "FULL_FAIRING"},
};

// The bus dialog keeps its cold store and sleeping seats in the two spare
// flags.
constexpr FeatureFlag kBusFlags[] = {
    {&S::ABS, "ABS"},
    {&S::Anhaengerkupplung, "TRAILER_COUPLING"},
    {&S::ESP, "ESP"},
    {&S::Bordkueche, "KITCHEN"},
    {&S::Platzhalter1, "COLDSTORE"},
    {&S::Navigationssystem, "NAVIGATION_SYSTEM"},
    {&S::Partikelfilter, "PARTICULATE_FILTER_DIESEL"},
    {&S::Retarder, "RETARDER"},
    {&S::Scheckheftgepflegt, "FULL_SERVICE_HISTORY"},
    {&S::Platzhalter2, "SLEEP_SEATS"},
    {&S::Standheizung, "AUXILIARY_HEATING"},
    {&S::Tempomat, "CRUISE_CONTROL"},
    {&S::TV, "TV"},
    {&S::Toilette, "WC"},
};

// Crane and tail lift are the two rows that semi-trailers lack. The other four are the same in
// both tables, so a changed value there has to be made twice.
constexpr FeatureFlag kTrailerFlags[] = {
    {&S::ABS, "ABS"},   {&S::EBS, "EBS"}, {&S::Kran, "CRANE"}, {&S::Ladebordwand, "TAIL_LIFT"},
    {&S::Luftfederung, "AIR_SUSPENSION"}, {&S::Scheibenbremse, "DISC_BRAKE"},
};

constexpr FeatureFlag kSemiTrailerFlags[] = {
    {&S::ABS, "ABS"}, {&S::EBS, "EBS"}, {&S::Luftfederung, "AIR_SUSPENSION"}, {&S::Scheibenbremse, "DISC_BRAKE"},
};

// ABS is the one flag that all the tables here share; BSS, Schnellwechsel and ZSA are read for
// this category alone.
constexpr FeatureFlag kConstructionMachineFlags[] = {
    {&S::ABS, "ABS"}, {&S::BSS, "BSS"}, {&S::Schnellwechsel, "QUICK_CHANGE_ATTACHMENT"}, {&S::ZSA, "ZSA"},
};

}  // namespace

void ServiceParameterGenerator::GenerateVanUpTo7500(suchparameter& agent, const StartDelaySource& random) {
  // The recipe is static: it is built on the first call and shared by all later ones. It holds
  // only fixed names, pointers and the flag table. Anything taken from agent or random in here
  // would stay frozen at the values of the first call.
  static const CategoryRecipe kRecipe{
      "VanUpTo7500",
      &S::Fahrzeugart,
      &MobileMesaHelper::GetVanUpTo7500Category,
      {&M::SetModelDescription, &M::SetPriceMin, &M::SetPriceMax, &M::SetFirstRegistration, &M::SetMileage,
       &M::SetPower, &M::SetGearbox, &M::SetEmissionClass, &M::SetSellerTypeFromChoice, &M::SetEmissionSticker,
       &M::SetNumSeats, &M::SetExteriorColor, &M::SetFuel, &M::SetDrivingCab, &M::SetDamagedUnrepaired,
       &M::SetLocation, &M::SetCreationTime, &M::SetStartDelay, &M::SetClimatisation, &M::SetLicensedWeight},
      kVanFlags,
      Vat::AfterFlags};
  // The agent is changed as well as read: SetSellerTypeFromChoice rewrites its seller flags when
  // Variante holds a known choice, and SetStartDelay stores a new delay drawn from random.
  service_parameter_generation::Generate(agent, kRecipe, random);
}

// Trucks over 7.5 t pass the VAT flag like the other truck classes (their
// dialog records it and the feed filter of the same agent tests it).
void ServiceParameterGenerator::GenerateTruckOver7500(suchparameter& agent, const StartDelaySource& random) {
  // Axles and wheel formula stand where the van has seat numbers. For example, Achsen "über 3"
  // gives Axles_min 4 with an empty upper bound, and Radformel "6x4" gives WHEEL_DRIVE_6x4.
  static const CategoryRecipe kRecipe{
      "TruckOver7500",
      &S::Fahrzeugart,
      &MobileMesaHelper::GetTruckOver7500Category,
      {&M::SetModelDescription, &M::SetFirstRegistration, &M::SetMileage, &M::SetPower, &M::SetPriceMin,
       &M::SetPriceMax, &M::SetFuel, &M::SetGearbox, &M::SetDamagedUnrepaired, &M::SetLicensedWeight,
       &M::SetAxles, &M::SetWheelFormula, &M::SetClimatisation, &M::SetEmissionClass, &M::SetEmissionSticker,
       &M::SetDrivingCab, &M::SetExteriorColor, &M::SetSellerTypeFromChoice, &M::SetLocation,
       &M::SetCreationTime, &M::SetStartDelay},
      kTruckOver7500Flags,
      Vat::AfterFlags};
  service_parameter_generation::Generate(agent, kRecipe, random);
}

void ServiceParameterGenerator::GenerateSemiTrailerTruck(suchparameter& agent, const StartDelaySource& random) {
  // These are the same steps as for trucks over 7.5 t, in another order. Each writes fields that
  // no other step in the list writes, so their order does not change the values. What sets the
  // class apart is the category lookup, the flag table and the VAT flag's place before the
  // equipment flags.
  static const CategoryRecipe kRecipe{
      "SemiTrailerTruck",
      &S::Fahrzeugart,
      &MobileMesaHelper::GetSemiTrailerTruckCategory,
      {&M::SetModelDescription, &M::SetFirstRegistration, &M::SetMileage, &M::SetPower, &M::SetPriceMin,
       &M::SetPriceMax, &M::SetFuel, &M::SetGearbox, &M::SetDamagedUnrepaired, &M::SetLicensedWeight,
       &M::SetAxles, &M::SetWheelFormula, &M::SetLocation, &M::SetClimatisation, &M::SetDrivingCab,
       &M::SetEmissionClass, &M::SetEmissionSticker, &M::SetExteriorColor, &M::SetSellerTypeFromChoice,
       &M::SetCreationTime, &M::SetStartDelay},
      kSemiTrailerTruckFlags,
      Vat::BeforeFlags};
  service_parameter_generation::Generate(agent, kRecipe, random);
}

void ServiceParameterGenerator::GenerateBus(suchparameter& agent, const StartDelaySource& random) {
  // The seller type comes from the agent's stored flags, not from Variante, so this recipe leaves
  // those flags as they are. The seats come from the Aufbau choice: "20-29" gives NumSeats 20 to
  // 29. Adding SetNumSeats as well would let two steps write the same two bounds.
  static const CategoryRecipe kRecipe{
      "Bus",
      &S::Fahrzeugart,
      &MobileMesaHelper::GetBusCategory,
      {&M::SetModelDescription, &M::SetPriceMin, &M::SetPriceMax, &M::SetFirstRegistration, &M::SetPower,
       &M::SetMileage, &M::SetFuel, &M::SetGearbox, &M::SetDamagedUnrepaired, &M::SetLocation,
       &M::SetEmissionClass, &M::SetEmissionSticker, &M::SetClimatisation, &M::SetSellerTypeFromFlags,
       &M::SetCreationTime, &M::SetBusSeats, &M::SetExteriorColor, &M::SetStartDelay},
      kBusFlags,
      Vat::BeforeFlags};
  service_parameter_generation::Generate(agent, kRecipe, random);
}

void ServiceParameterGenerator::GenerateTrailer(suchparameter& agent, const StartDelaySource& random) {
  // Load and total weight are separate limits with separate sources. Nutzlast "1,501 bis 2,5 t"
  // becomes LoadCapacity 1501 to 2500, while LicensedWeight takes the agent's own numbers and is
  // not written while they are -1.
  static const CategoryRecipe kRecipe{
      "Trailer",
      &S::Fahrzeugart,
      &MobileMesaHelper::GetTrailerCategory,
      {&M::SetModelDescription, &M::SetPriceMin, &M::SetPriceMax, &M::SetFirstRegistration, &M::SetAxles,
       &M::SetLoadCapacity, &M::SetLicensedWeight, &M::SetSellerTypeFromChoice, &M::SetLocation,
       &M::SetCreationTime, &M::SetStartDelay},
      kTrailerFlags,
      Vat::AfterFlags};
  service_parameter_generation::Generate(agent, kRecipe, random);
}

void ServiceParameterGenerator::GenerateSemiTrailer(suchparameter& agent, const StartDelaySource& random) {
  // The steps are those of the trailer. The seller choice runs later here, which changes nothing,
  // because no step in the list reads the seller flags it rewrites.
  static const CategoryRecipe kRecipe{
      "SemiTrailer",
      &S::Fahrzeugart,
      &MobileMesaHelper::GetSemiTrailerCategory,
      {&M::SetModelDescription, &M::SetPriceMin, &M::SetPriceMax, &M::SetFirstRegistration, &M::SetAxles,
       &M::SetLoadCapacity, &M::SetLicensedWeight, &M::SetLocation, &M::SetCreationTime,
       &M::SetSellerTypeFromChoice, &M::SetStartDelay},
      kSemiTrailerFlags,
      Vat::AfterFlags};
  service_parameter_generation::Generate(agent, kRecipe, random);
}

// Construction machines have no registration, mileage or power: their years
// are years of construction, their operating hours the Fahrzeugart choice.
void ServiceParameterGenerator::GenerateConstructionMachine(suchparameter& agent, const StartDelaySource& random) {
  // The category is read from Kategorie because Fahrzeugart is already taken: "von 1001 bis 5000"
  // there becomes OperatingHours 1001 to 5000. SetConstructionYear reads the same EZvon and EZbis
  // as SetFirstRegistration but writes the bare year, so 2010 stays "2010" and does not become
  // "2010-01".
  static const CategoryRecipe kRecipe{
      "ConstructionMachine",
      &S::Kategorie,
      &MobileMesaHelper::GetConstructionMachineCategory,
      {&M::SetModelDescription, &M::SetPriceMin, &M::SetPriceMax, &M::SetSellerTypeFromChoice,
       &M::SetOperatingHours, &M::SetConstructionYear, &M::SetLocation, &M::SetCreationTime, &M::SetStartDelay},
      kConstructionMachineFlags,
      Vat::AfterFlags};
  service_parameter_generation::Generate(agent, kRecipe, random);
}

// Classification from Kategorie; no category, no equipment, no VAT.
void ServiceParameterGenerator::GenerateAllTrucks(suchparameter& agent, const StartDelaySource& random) {
  // The three null entries belong together: no name, no criterion to read and no lookup to call.
  // Licensed weight, axles, driving cab and emission steps are absent, so such criteria left in
  // the agent do not reach the record.
  static const CategoryRecipe kRecipe{
      nullptr,
      nullptr,
      nullptr,
      {&M::SetModelDescription, &M::SetFirstRegistration, &M::SetMileage, &M::SetPower, &M::SetPriceMin,
       &M::SetPriceMax, &M::SetFuel, &M::SetGearbox, &M::SetLocation, &M::SetSellerTypeFromChoice,
       &M::SetDamagedUnrepaired, &M::SetCreationTime, &M::SetStartDelay},
      {},
      Vat::None};
  service_parameter_generation::Generate(agent, kRecipe, random);
}
