/*
 * Runs one vehicle past the agents of a snapshot and gives the hit text for the first agent that
 * takes it. Filter converts the vehicle once, drops agents through SkipAgent, then asks
 * CheckCarContainer, where an empty reason means "taken". The static criteria are the pieces a
 * derived filter chains there. They share `pass` and `reason`: a criterion does nothing once
 * `pass` is false, so the reason of the first failure survives, and the caller starts with `pass`
 * true.
 */
#include "feeds/CarContainerFilterBase.h"

#include <exception>
#include <string_view>

#include "core/CarContainer.h"
#include "core/Convert.h"
#include "core/Logger.h"
#include "feeds/FeedText.h"

using namespace feed_text;

namespace {

constexpr const char* kFilterPlace = "CarContainerFilterBase::Filter";
constexpr std::string_view kAnyUpper = "(BELIEBIG)";

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

void Fail(bool& pass, std::string& reason, std::string text) {
  pass = false;
  reason = std::move(text);
}

// An auction market: its vehicles go to its own agents and to AutoScout24 and
// Mobile car agents that ask for auction vehicles.
bool IsAuctionMarket(const std::string& market) { return market == "BCA" || market == "easyautosale"; }

}  // namespace

// Copies the compared fields into a VehicleDetails record and fixes the class to Car, which makes
// CheckCategory compare by substring for these vehicles.
FilterVehicle CarContainerFilterBase::FilterVehicleOf(const CarContainer& c) {
  VehicleDetails v;
  v.marketKey = c.Boerse;
  v.make = c.Make;
  v.model = c.Model;
  v.modelDescription = c.modelDes.str();
  v.emissionClass = c.EmissionClass.str();
  v.emissionSticker = c.EmissionSticker.str();
  v.seats = c.seats.str();
  v.doors = c.doors.str();
  v.mileage = c.KM;
  v.power = c.KW;
  v.gearbox = c.Getriebeart;
  v.fuel = c.Kraftstoff;
  v.firstRegistration = c.EZ;
  v.exteriorColor = c.Farbe;
  v.category = c.Aufbau;
  v.vehicleClass = VehicleClass::Car;
  FilterVehicle vehicle(std::move(v));
  // Only the address is kept, so the result must not outlive `c`; in Filter both last for the one
  // call.
  vehicle.container = &c;
  return vehicle;
}

std::string CarContainerFilterBase::CheckCarContainer(const AgentCriteria&, const FilterVehicle&) const { return {}; }

// A "BCA" vehicle reaches "BCA" agents, but not "easyautosale" ones, and AutoScout24 or Mobile
// (PKW) agents only with filterFromAuctions set. For other markets the agent's own market is not
// compared here; a derived filter has to do that if it matters.
bool CarContainerFilterBase::SkipAgent(const AgentCriteria& agent, const FilterVehicle& vehicle) const {
  if (agent.record->Agentaktiv.load() != 1 || !agent.listed) return true;
  const std::string& market = vehicle.details.marketKey;
  if (!IsAuctionMarket(market)) return false;
  if (agent.marketKey == market) return false;
  if (agent.marketKey == "Mobile (PKW)" || agent.marketKey == "AutoScout24") return !agent.filterFromAuctions;
  return true;
}

std::string CarContainerFilterBase::Filter(const CarContainer& vehicle) const {
  // The local pointer keeps the agents alive until the hit text is built, even if a new snapshot
  // is published meanwhile.
  const std::shared_ptr<const AgentSnapshot> snapshot = CurrentAgentSnapshot();
  return Filter(vehicle, *snapshot);
}

std::string CarContainerFilterBase::Filter(const CarContainer& vehicle, const AgentSnapshot& agents) const {
  try {
    if (agents.agents.empty()) return {};
    const FilterVehicle candidate = FilterVehicleOf(vehicle);
    // The order of the snapshot decides: the first agent without a reason gets the vehicle and
    // later ones are not asked.
    for (const AgentCriteria& agent : agents.agents) {
      if (SkipAgent(agent, candidate)) continue;
      if (!CheckCarContainer(agent, candidate).empty()) continue;
      return vehicle.ToHitXml(agent.record.get(), true);
    }
  } catch (const std::exception& e) {
    TheLogger().LogError(kFilterPlace, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(kFilterPlace, "CException", "unbekannter Fehler");
  }
  return {};
}

// Only the vehicle's text is normalised here, so agent.model must already be in the form
// UpperNoBlanks gives. With agent.model "GOLF", the normalised text "VWGOLF" has it at position 2:
// that passes unless modelAtStart is set, while "GOLFPLUS" passes either way.
void CarContainerFilterBase::CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                        std::string& reason) {
  if (!pass || agent.model.empty()) return;
  const VehicleDetails& v = vehicle.details;
  const std::string text = UpperNoBlanks(v.model.empty() ? v.modelDescription : v.model);
  const auto pos = text.find(agent.model);
  if (pos == std::string::npos)
    return Fail(pass, reason, "Model nicht gefunden. Sollte: " + agent.model + " ist " + text);
  if (pos != 0 && agent.modelAtStart)
    Fail(pass, reason, "Model nicht am Anfang gefunden. Sollte: " + agent.model + " ist " + text);
}

// A wish accepts its own colour and those before it in the table: "gelb" is index 1, so a sticker
// text with "grün" or "gelb" passes and "rot" alone fails. A wish that is none of the three, the
// empty one included, lets the vehicle pass.
void CarContainerFilterBase::CheckSticker(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                          std::string& reason) {
  if (!pass) return;
  // The colours that pass each wish, from the lowest sticker up.
  static constexpr std::string_view kColours[] = {"grün", "gelb", "rot"};
  for (std::size_t wish = 0; wish < 3; ++wish) {
    if (agent.sticker != kColours[wish]) continue;
    for (std::size_t ok = 0; ok <= wish; ++ok)
      if (Has(vehicle.sticker, kColours[ok])) return;
    return Fail(pass, reason, "Nicht Feinstaub " + std::string(kColours[wish]));
  }
}

void CarContainerFilterBase::CheckDoors(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                        std::string& reason) {
  const std::string& wish = agent.doorsFrom;
  if (!pass || wish.empty() || wish == kAnyUpper) return;
  const long doors = TextToLongSafe2(vehicle.details.doors);
  // Zero counts as no usable door number and fails for any wish that gets this far, even one
  // missing from the pair table.
  if (doors == 0) return Fail(pass, reason, "keine Türen");
  struct Pair {
    const char* wish;
    long low, high;
  };
  static constexpr Pair kPairs[] = {{"2/3", 2, 3}, {"4/5", 4, 5}, {"6/7", 6, 7}};
  // Both bounds are included: "4/5" takes 4 and 5 and rejects 3 and 6. A wish outside the table
  // matches no pair and so passes.
  for (const Pair& p : kPairs)
    if (wish == p.wish && (doors < p.low || doors > p.high)) Fail(pass, reason, std::string("Nicht ") + p.wish);
}

// The limit itself passes, as in the three checks that follow: with kmFrom at 50000, a mileage of
// 49999 fails and 50000 is taken. A limit that is not set skips the check.
void CarContainerFilterBase::CheckKmMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                        std::string& reason) {
  if (pass && agent.kmFrom.set && ParseNumber(vehicle.details.mileage) < agent.kmFrom.value)
    Fail(pass, reason, "km vom Fahrzeug zu gering");
}

void CarContainerFilterBase::CheckKmMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                        std::string& reason) {
  if (pass && agent.kmTo.set && ParseNumber(vehicle.details.mileage) > agent.kmTo.value)
    Fail(pass, reason, "km vom Fahrzeug zu hoch");
}

void CarContainerFilterBase::CheckPowerMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                           std::string& reason) {
  if (pass && agent.powerFrom.set && ParseNumber(vehicle.details.power) < agent.powerFrom.value)
    Fail(pass, reason, "Leistung vom Fahrzeug zu gering");
}

void CarContainerFilterBase::CheckPowerMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                           std::string& reason) {
  if (pass && agent.powerTo.set && ParseNumber(vehicle.details.power) > agent.powerTo.value)
    Fail(pass, reason, "Leistung vom Fahrzeug zu hoch");
}

void CarContainerFilterBase::CheckColor(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                        std::string& reason) {
  if (!pass) return;
  const std::string wish = Trimmed(agent.colour);
  if (!wish.empty()) {
    // Must come before the search below: an empty text is found in any wish, so a vehicle without
    // a colour would otherwise pass.
    if (vehicle.ColourCleaned().empty()) return Fail(pass, reason, "Fahrzeug hat keine Farbe");
    // The wish is searched for the vehicle's colour, not the reverse, so one wish can name several
    // colours. A wish "ROT BLAU" takes a cleaned colour "BLAU".
    if (!Has(wish, vehicle.ColourCleaned())) return Fail(pass, reason, "Falsche Farbe");
  }
  // Tested on the uncleaned colour, since the cleaned one has lost the word, and also when the
  // agent wishes no particular colour.
  if (agent.metallic && !Has(vehicle.ColourUpper(), "METALLIC")) Fail(pass, reason, "Metallic");
}

void CarContainerFilterBase::CheckCategory(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                           std::string& reason) {
  if (!pass) return;
  const int cls = vehicle.details.vehicleClass;
  const bool byCategory = cls == VehicleClass::Motorbike || cls == VehicleClass::ConstructionMachine;
  // The agent's market is looked at first, so an AutoScout24 agent uses bodyChoice even for a
  // motorbike.
  const std::string& wish = agent.marketKey == "AutoScout24" ? agent.bodyChoice
                            : byCategory                     ? agent.category
                                                             : agent.body;
  // A vehicle without a category passes here, unlike one without a colour in CheckColor.
  if (wish.empty() || wish == kAnyUpper || vehicle.Category().empty()) return;
  // For cars the wish may list several categories and the vehicle's must occur in it; for other
  // classes the two texts must be equal.
  const bool fails = cls == VehicleClass::Car ? !Has(wish, vehicle.Category()) : wish != vehicle.Category();
  if (fails) Fail(pass, reason, "Kategorie");
}
