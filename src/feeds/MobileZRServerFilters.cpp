/*
 * Judges one vehicle against one agent for each Mobile category by running a constant array of
 * step functions. Each category's constructor hands its market key and its array to
 * MobileCategoryFilter, whose RunSteps calls the steps in order until one clears the shared pass
 * flag. CheckVehicle returns the reason text, which is empty when nothing failed. The car, van,
 * bus and motorbike filters run further checks after the chain on the same flag and reason, and
 * some of these replace a reason that is already set. CheckAgent is a separate test of whether the
 * agent is running and belongs to this market.
 */
#include "feeds/MobileZRServerFilters.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "feeds/FeedText.h"
#include "feeds/MobileEquipment.h"
#include "lookup/MESALookUpManager.h"

namespace {

// a == b. The market keys share their opening ("Mobile ("), so the last
// eight bytes are compared first, in place; only keys that agree there are
// compared whole.
bool SameKey(std::string_view a, std::string_view b) {
  // Equal lengths are settled first, so one n serves for both keys in the reads below.
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n >= 8) {
    // "Mobile (PKW)" and "Mobile (SZM)" are both 12 bytes long; their tails "le (PKW)" and "le
    // (SZM)" differ, so the whole comparison is skipped. memcpy reads the bytes without any demand
    // on alignment, and byte order does not matter because only equality is asked.
    std::uint64_t tailA, tailB;
    std::memcpy(&tailA, a.data() + n - 8, 8);
    std::memcpy(&tailB, b.data() + n - 8, 8);
    if (tailA != tailB) return false;
  }
  // Keys shorter than eight bytes come straight here.
  return std::memcmp(a.data(), b.data(), n) == 0;
}

using B = ZRServerFilterBase;
using Step = MobileFilterStep;
using ConstCriterion = void (*)(const AgentCriteria&, const FilterVehicle&, bool&, std::string&);

// A criterion that only reads the vehicle, as a chain step.
template <ConstCriterion F>
void S(const AgentCriteria& agent, FilterVehicle& vehicle, bool& pass, std::string& reason) {
  // Gives a criterion that takes a const vehicle the signature of a step. Each criterion has its
  // own instance with its own address, by which the constructor below recognises the make and
  // price steps. CheckDistance goes into the arrays without this wrapper because it takes a
  // vehicle it may change.
  F(agent, vehicle, pass, reason);
}

// Overwrites an earlier reason. The text must not be null, since it is assigned to a std::string.
void Fail(bool& pass, std::string& reason, const char* text) {
  pass = false;
  reason = text;
}

// The price steps without the VAT step.
void PriceWithoutVat(const AgentCriteria& agent, FilterVehicle& vehicle, bool& pass, std::string& reason) {
  // Must come first: it returns the price that both limits are then held against.
  const long price = B::CheckNetPrice(agent, vehicle, pass, reason);
  B::CheckPriceMin(agent, price, pass, reason);
  B::CheckPriceMax(agent, price, pass, reason);
}

using PKW = MobileZRServerFilterPKW;

// The order decides which reason is reported: a vehicle that fails on both make and price is
// refused for the make. Registration, new or used and distance are not in this array; CheckVehicle
// of the car filter runs them afterwards. Equipment appears twice, once as the common check and
// once as the car filter's own table.
constexpr Step kCarSteps[] = {
    S<&B::CheckMake>,         S<&PKW::CheckModel>,     S<&B::CheckVariant>,        S<&PKW::CheckInterior>,
    S<&B::CheckNewAd>,        S<&B::CheckBody>,        S<&B::CheckCountry>,        S<&B::CheckColor>,
    S<&B::CheckSellerType>,   S<&B::CheckAccident>,    S<&B::CheckFreeText>,       S<&B::CheckSeatCount>,
    S<&B::CheckPrice>,        S<&B::CheckFuel>,        S<&B::CheckGearbox>,        S<&B::CheckPowerMin>,
    S<&B::CheckPowerMax>,     S<&B::CheckKmMin>,       S<&B::CheckKmMax>,          S<&B::CheckEmissionClass>,
    S<&B::CheckSticker>,      S<&B::CheckClimate>,     S<&PKW::CheckDoors>,        S<&B::CheckEquipment>,
    S<&PKW::CheckDaysOnline>, S<&PKW::CheckEquipmentRegex>, S<&PKW::CheckEquipment>, S<&B::CheckTuev>,
};

// New or used and distance follow in the van filter's CheckVehicle; the registration limits are
// already part of this chain.
constexpr Step kVanSteps[] = {
    S<&B::CheckNewAd>,    S<&B::CheckMake>,          S<&B::CheckModel>,      S<&B::CheckBody>,
    S<&B::CheckCountry>,  S<&B::CheckColor>,         S<&B::CheckSellerType>, S<&B::CheckAccident>,
    S<&B::CheckFreeText>, S<&B::CheckPrice>,         S<&B::CheckFuel>,       S<&B::CheckGearbox>,
    S<&B::CheckPowerMin>, S<&B::CheckPowerMax>,      S<&B::CheckKmMin>,      S<&B::CheckKmMax>,
    S<&B::CheckEmissionClass>, S<&B::CheckSticker>,  S<&B::CheckClimate>,    S<&B::CheckEquipment>,
    S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>, S<&B::CheckSeatCount>, S<&B::CheckCab>,
    S<&B::CheckWeight>,
};

// Distance stands last, so it is reached only by a vehicle that has passed all the other steps.
constexpr Step kSemiTrailerSteps[] = {
    S<&B::CheckNewAd>,  S<&B::CheckMake>,      S<&B::CheckModel>,     S<&B::CheckBody>,
    S<&B::CheckCountry>, S<&B::CheckSellerType>, S<&B::CheckFreeText>, S<&B::CheckPrice>,
    S<&B::CheckEquipment>, S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>,
    S<&B::CheckWeight>, S<&B::CheckPayload>,   &B::CheckDistance,
};

// The price comes first and through PriceWithoutVat, so a trailer that fails on price is refused
// for it before its make is looked at.
constexpr Step kTrailerSteps[] = {
    PriceWithoutVat,     S<&B::CheckNewAd>,     S<&B::CheckMake>,    S<&B::CheckModel>,
    S<&B::CheckBody>,    S<&B::CheckCountry>,   S<&B::CheckSellerType>, S<&B::CheckFreeText>,
    S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>, S<&B::CheckWeight>,
    S<&B::CheckPayload>, &B::CheckDistance,     S<&B::CheckEquipment>,
};

// The common CheckEquipment is absent because the bus filter runs its own table after the chain.
constexpr Step kBusSteps[] = {
    S<&B::CheckNewAd>,   S<&B::CheckMake>,     S<&B::CheckModel>,    S<&B::CheckFreeText>,
    S<&B::CheckBody>,    S<&B::CheckPrice>,    S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>,
    S<&B::CheckPowerMin>, S<&B::CheckPowerMax>, S<&B::CheckKmMin>,   S<&B::CheckKmMax>,
    S<&B::CheckFuel>,    S<&B::CheckGearbox>,  S<&B::CheckAccident>, S<&B::CheckEmissionClass>,
    S<&B::CheckSticker>, S<&B::CheckSeats>,    S<&B::CheckClimate>,  S<&B::CheckColor>,
    S<&B::CheckSellerType>, S<&B::CheckCountry>, &B::CheckDistance,
};

// The drive wish is not a step here; the motorbike filter checks it after the chain.
constexpr Step kMotorbikeSteps[] = {
    S<&B::CheckNewAd>,   S<&B::CheckMake>,     S<&B::CheckModel>,    S<&B::CheckFreeText>,
    S<&B::CheckBody>,    S<&B::CheckPrice>,    S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>,
    S<&B::CheckPowerMin>, S<&B::CheckPowerMax>, S<&B::CheckKmMin>,   S<&B::CheckKmMax>,
    S<&B::CheckFuel>,    S<&B::CheckGearbox>,  S<&B::CheckAccident>, S<&B::CheckColor>,
    S<&B::CheckSellerType>, S<&B::CheckCountry>, &B::CheckDistance,  S<&B::CheckEquipment>,
};

// Distance stands in the middle, so a vehicle that fails a later step, such as colour, has already
// been through CheckDistance and may have been changed by it.
constexpr Step kTruckSteps[] = {
    S<&B::CheckNewAd>,   S<&B::CheckBody>,     S<&B::CheckMake>,     S<&B::CheckModel>,
    S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>, S<&B::CheckKmMin>, S<&B::CheckKmMax>,
    S<&B::CheckPowerMin>, S<&B::CheckPowerMax>, S<&B::CheckPrice>,   S<&B::CheckFuel>,
    S<&B::CheckGearbox>, S<&B::CheckAccident>, S<&B::CheckWeight>,   S<&B::CheckAxles>,
    S<&B::CheckWheelFormula>, &B::CheckDistance, S<&B::CheckCountry>, S<&B::CheckClimate>,
    S<&B::CheckCab>,     S<&B::CheckEmissionClass>, S<&B::CheckSticker>, S<&B::CheckFreeText>,
    S<&B::CheckEquipment>, S<&B::CheckColor>,  S<&B::CheckSellerType>,
};

constexpr Step kTractorSteps[] = {
    S<&B::CheckNewAd>,   S<&B::CheckMake>,     S<&B::CheckModel>,    S<&B::CheckBody>,
    S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>, S<&B::CheckPowerMin>, S<&B::CheckPowerMax>,
    S<&B::CheckPrice>,   S<&B::CheckFuel>,     S<&B::CheckGearbox>,  S<&B::CheckAccident>,
    S<&B::CheckWeight>,  S<&B::CheckAxles>,    S<&B::CheckWheelFormula>, S<&B::CheckCountry>,
    &B::CheckDistance,   S<&B::CheckClimate>,  S<&B::CheckCab>,      S<&B::CheckEmissionClass>,
    S<&B::CheckSticker>, S<&B::CheckFreeText>, S<&B::CheckColor>,    S<&B::CheckSellerType>,
    S<&B::CheckEquipment>,
};

constexpr Step kMotorhomeSteps[] = {
    S<&B::CheckNewAd>,   S<&B::CheckBody>,     S<&B::CheckMake>,     S<&B::CheckModel>,
    S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>, S<&B::CheckKmMin>, S<&B::CheckKmMax>,
    S<&B::CheckPowerMin>, S<&B::CheckPowerMax>, S<&B::CheckPrice>,   S<&B::CheckFuel>,
    S<&B::CheckGearbox>, S<&B::CheckAccident>, S<&B::CheckCountry>,  &B::CheckDistance,
    S<&B::CheckEmissionClass>, S<&B::CheckSticker>, S<&B::CheckFreeText>, S<&B::CheckClimate>,
    S<&B::CheckColor>,   S<&B::CheckSellerType>, S<&B::CheckEquipment>,
};

// Build year and operating hours take the place of the registration and mileage steps of the truck
// chain.
constexpr Step kConstructionSteps[] = {
    S<&B::CheckNewAd>,   S<&B::CheckMake>,     S<&B::CheckModel>,    S<&B::CheckFreeText>,
    S<&B::CheckBody>,    S<&B::CheckPrice>,    S<&B::CheckBuildYearFrom>, S<&B::CheckBuildYearTo>,
    S<&B::CheckOperatingHours>, S<&B::CheckSellerType>, S<&B::CheckCountry>, &B::CheckDistance,
    S<&B::CheckEquipment>,
};

// CheckCategory has to stay in front: it does not look at the pass flag, and in first place it
// finds the flag still set.
constexpr Step kAllTrucksSteps[] = {
    S<&MobileZRServerAllTrucks::CheckCategory>, S<&B::CheckNewAd>, S<&B::CheckMake>, S<&B::CheckModel>,
    S<&B::CheckFreeText>, S<&B::CheckFirstRegistrationFrom>, S<&B::CheckFirstRegistrationTo>,
    S<&B::CheckKmMin>,   S<&B::CheckKmMax>,    S<&B::CheckPowerMin>, S<&B::CheckPowerMax>,
    S<&B::CheckPrice>,   S<&B::CheckFuel>,     S<&B::CheckGearbox>,  S<&B::CheckCountry>,
    &B::CheckDistance,   S<&B::CheckSellerType>, S<&B::CheckAccident>,
};

}  // namespace

// The step arrays are constants of static lifetime, so they outlast each filter that walks them.
MobileCategoryFilter::MobileCategoryFilter(const char* marketKey, std::span<const MobileFilterStep> steps)
    : marketKey_(marketKey), marketKeyText_(marketKey), steps_(steps) {
  // Notes whether make and price are judged before the distance. For the trailer chain, price is
  // found at the first step and make at the third, and the scan ends at CheckDistance. The car,
  // van and all other chains are read the same way; one without CheckDistance is scanned to its
  // end.
  for (Step step : steps_) {
    if (step == &B::CheckDistance) break;
    // Steps are recognised by function address. A new wrapper around the make or price check has
    // to be added here as PriceWithoutVat was, or its flag stays false.
    if (step == &S<&B::CheckMake>) early_.make = true;
    if (step == &S<&B::CheckPrice> || step == &PriceWithoutVat) early_.price = true;
  }
}

// A criterion does nothing once the flag is cleared, so the walk ends at the
// first failure.
void MobileCategoryFilter::RunSteps(const AgentCriteria& agent, FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) const {
  for (Step step : steps_) {
    step(agent, vehicle, pass, reason);
    // The steps behind a failure do not run, so they neither change the vehicle nor replace the
    // reason.
    if (!pass) return;
  }
}

// The flag is not returned, so a refusal shows only as a non-empty reason. Each criterion that
// clears the flag must therefore also set a text.
std::string MobileCategoryFilter::CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  RunSteps(agent, vehicle, pass, reason);
  return reason;
}

// Returns 0 when the agent may judge vehicles, otherwise the code of the first obstacle in this
// order. The two state fields are loaded from the agent's record on each call, so an agent stopped
// after its criteria were prepared is still noticed; market key and listing come from the prepared
// criteria.
int MobileCategoryFilter::CheckAgent(const AgentCriteria& agent) const {
  if (agent.record->Agentaktiv.load() != 1) return kInactive;
  if (agent.record->started.load() != 1) return kNotStarted;
  if (!SameKey(agent.marketKey, marketKeyText_)) return kWrongMarket;
  if (!agent.listed) return kNotListed;
  return 0;
}

// ---- car ----------------------------------------------------------------------------------

MobileZRServerFilterPKW::MobileZRServerFilterPKW() : MobileCategoryFilter("Mobile (PKW)", kCarSteps) {}

// The three checks after the chain are called even when the chain has failed. CheckRegistration
// and CheckNewOrUsed can then put their own reason in place of the chain's, so their order counts.
// Distance comes last and sees the flag as all the others left it.
std::string MobileZRServerFilterPKW::CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  RunSteps(agent, vehicle, pass, reason);
  CheckRegistration(agent, vehicle, pass, reason);
  CheckNewOrUsed(agent, vehicle, pass, reason);
  CheckDistance(agent, vehicle, pass, reason);
  return reason;
}

void MobileZRServerFilterPKW::CheckRegistration(const AgentCriteria& agent, const FilterVehicle& vehicle,
                                                bool& pass, std::string& reason) {
  const VehicleDetails& v = vehicle.details;
  // Stands before the test of the flag: a car without a first registration is reported as "keine
  // Erstzulassung" even if the chain had already refused it, unless the agent ignores missing
  // registrations.
  if (v.firstRegistration.empty() && !agent.ignore.IgnoreMissingFirstRegistration) {
    Fail(pass, reason, "keine Erstzulassung");
    return;
  }
  if (!pass) return;
  // The build year is a substitute, used only when the registration is missing and the agent
  // tolerates that. With both dates empty the car passes.
  if (!v.firstRegistration.empty()) {
    CheckFirstRegistrationFrom(agent, vehicle, pass, reason);
    CheckFirstRegistrationTo(agent, vehicle, pass, reason);
  } else if (!v.constructionYear.empty()) {
    CheckBuildYearFrom(agent, vehicle, pass, reason);
    CheckBuildYearTo(agent, vehicle, pass, reason);
  }
}

void MobileZRServerFilterPKW::CheckNewOrUsed(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                             std::string& reason) {
  const VehicleDetails& v = vehicle.details;
  // For a new car neither date may be set, while a used one needs the first registration; a build
  // year alone does not make it used. With both wishes set no car passes, since each one fails one
  // of the two tests. The flag is not asked, so a car refused for "Kein USB" can end with "Nicht
  // Neufahrzeug".
  if (agent.mobile.onlyNew && (!v.firstRegistration.empty() || !v.constructionYear.empty()))
    Fail(pass, reason, "Nicht Neufahrzeug");
  if (agent.mobile.onlyUsed && v.firstRegistration.empty()) Fail(pass, reason, "Nicht Gebrauchfahrzeug");
}

// ---- van and truck up to 7.5 t ---------------------------------------------------------------

MobileZRServerFilterVanUpTo7500::MobileZRServerFilterVanUpTo7500()
    : MobileCategoryFilter("Mobile (LKW bis 7,5t)", kVanSteps) {}

// As with the car, the checks after the chain are called whatever its result, and CheckNewOrUsed
// may replace the chain's reason.
std::string MobileZRServerFilterVanUpTo7500::CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  RunSteps(agent, vehicle, pass, reason);
  CheckNewOrUsed(agent, vehicle, pass, reason);
  CheckDistance(agent, vehicle, pass, reason);
  return reason;
}

void MobileZRServerFilterVanUpTo7500::CheckNewOrUsed(const AgentCriteria& agent, const FilterVehicle& vehicle,
                                                     bool& pass, std::string& reason) {
  // A registration of blanks only counts as none. Unlike the car filter, the build year is not
  // considered, so a van with only a build year still passes as new.
  const bool registered = !feed_text::Trimmed(vehicle.details.firstRegistration).empty();
  if (agent.mobile.onlyNew && registered) Fail(pass, reason, "Nicht Neufahrzeug");
  if (agent.mobile.onlyUsed && !registered) Fail(pass, reason, "Nicht Gebrauchfahrzeug");
}

// ---- the classes with a plain chain ----------------------------------------------------------

MobileZRServerFilterSemiTrailer::MobileZRServerFilterSemiTrailer()
    : MobileCategoryFilter("Mobile (Auflieger)", kSemiTrailerSteps) {}
// The key must equal the agent's market key byte for byte: SameKey adjusts neither case nor
// encoding, which matters for the umlaut here.
MobileZRServerFilterTrailer::MobileZRServerFilterTrailer()
    : MobileCategoryFilter("Mobile (Anhänger)", kTrailerSteps) {}
MobileZRServerFilterTrucksOver7500::MobileZRServerFilterTrucksOver7500()
    : MobileCategoryFilter("Mobile (LKW über 7,5t)", kTruckSteps) {}
MobileZRServerFilterSemiTrailerTruck::MobileZRServerFilterSemiTrailerTruck()
    : MobileCategoryFilter("Mobile (SZM)", kTractorSteps) {}
MobileZRServerFilterMotorhome::MobileZRServerFilterMotorhome()
    : MobileCategoryFilter("Mobile (Wohn)", kMotorhomeSteps) {}
MobileZRServerFilterConstruction::MobileZRServerFilterConstruction()
    : MobileCategoryFilter("Mobile (Baumaschinen)", kConstructionSteps) {}

// ---- bus ----------------------------------------------------------------------------------------

MobileZRServerFilterBus::MobileZRServerFilterBus() : MobileCategoryFilter("Mobile (Busse)", kBusSteps) {}

// The bus table is checked after the chain even when the chain has failed, so a missing wish takes
// the place of the chain's reason.
std::string MobileZRServerFilterBus::CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  RunSteps(agent, vehicle, pass, reason);
  CheckEquipment(agent, vehicle, pass, reason);
  return reason;
}

void MobileZRServerFilterBus::CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                             std::string& reason) {
  const auto& wishes = agent.mobile.busEquipment;
  // Only the wishes are asked here, not the flag. Without wishes the features text is not fetched
  // and the chain's reason stays.
  if (wishes.none()) return;
  const auto& rows = MobileBusEquipmentRows();
  const std::string& features = vehicle.FeaturesLower();
  // The search runs through all rows: with TV and toilet both wished and missing, the reason is
  // "Nicht WC", the last row.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (wishes[i] && features.find(rows[i].keyword) == std::string::npos) Fail(pass, reason, rows[i].reason);
}

// ---- motorbike ------------------------------------------------------------------------------------

MobileZRServerFilterMotobike::MobileZRServerFilterMotobike()
    : MobileCategoryFilter("Mobile (Motorrad)", kMotorbikeSteps) {}

// CheckDrive runs after a failed chain as well and can replace its reason with "Antriebsart".
std::string MobileZRServerFilterMotobike::CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  RunSteps(agent, vehicle, pass, reason);
  CheckDrive(agent, vehicle, pass, reason);
  return reason;
}

void MobileZRServerFilterMotobike::CheckDrive(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                              std::string& reason) {
  const std::string& drive = agent.mobile.bodyUpper;
  // bodyUpper is in upper case, so the text for no choice has to be compared in upper case too.
  if (drive == "(BELIEBIG)") return;
  // The wish may stand anywhere in the vehicle's drive text: "KETTE" is found in "Kette" once that
  // is upper case. A vehicle without a drive text fails a set wish, while an empty wish is found
  // in any text and passes.
  if (feed_text::Upper(vehicle.details.drivingMode).find(drive) == std::string::npos)
    Fail(pass, reason, "Antriebsart");
}

// ---- all commercial vehicles ----------------------------------------------------------------------

MobileZRServerAllTrucks::MobileZRServerAllTrucks() : MobileCategoryFilter(kMobileAllTrucksMarket, kAllTrucksSteps) {}

void MobileZRServerAllTrucks::CheckCategory(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                            std::string& reason) {
  const MobileAgentCriteria& m = agent.mobile;
  // A required class of 0 lets every class through. Otherwise only an equal class passes, and the
  // reason is the one prepared with the agent, so it must not be null.
  if (m.requiredClass != 0 && vehicle.details.vehicleClass != m.requiredClass) Fail(pass, reason, m.categoryReason);
}
