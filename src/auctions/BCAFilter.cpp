/*
 * Checks one vehicle against one agent's criteria by passing a shared pass flag and reason through
 * a fixed chain of checks. The base class supplies most of them; price parsing and equipment are
 * handled here. Only the reason leaves the chain, so an empty one means the vehicle is accepted.
 */
#include "auctions/BCAFilter.h"

#include "auctions/BcaEquipment.h"
#include "core/CarContainer.h"
#include "core/Convert.h"
#include "core/RecordConvert.h"

bool BCAFilter::PriceOf(const FilterVehicle& vehicle, long& price) {
  if (!vehicle.container) return false;
  std::string text(vehicle.container->Preis);
  if (text.empty()) return false;
  // The dots group thousands and must go before the number is read: "12.500 €" becomes 12500.
  record_convert::RemoveAll(text, ".");
  record_convert::RemoveAll(text, "€");
  price = TextToLongSafe2(record_convert::Trim(text));
  return true;
}

void BCAFilter::CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                               std::string& reason) {
  // An earlier failure keeps its reason, because this check then leaves both values untouched.
  if (!pass || !vehicle.container) return;
  std::string missing = MissingBcaEquipment(agent, *vehicle.container);
  if (missing.empty()) return;
  pass = false;
  reason = std::move(missing);
}

std::string BCAFilter::CheckCarContainer(const AgentCriteria& agent, const FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  long price = 0;
  // Without a price both bounds are skipped, so a missing price never rules a vehicle out.
  if (PriceOf(vehicle, price)) {
    CheckPriceMin(agent, price, pass, reason);
    CheckPriceMax(agent, price, pass, reason);
  }
  CheckMake(agent, vehicle, pass, reason);
  CheckModel(agent, vehicle, pass, reason);
  CheckVariant(agent, vehicle, pass, reason);
  CheckKmMin(agent, vehicle, pass, reason);
  CheckKmMax(agent, vehicle, pass, reason);
  CheckPowerMin(agent, vehicle, pass, reason);
  CheckPowerMax(agent, vehicle, pass, reason);
  CheckFuel(agent, vehicle, pass, reason);
  CheckGearbox(agent, vehicle, pass, reason);
  CheckFirstRegistrationFrom(agent, vehicle, pass, reason);
  CheckFirstRegistrationTo(agent, vehicle, pass, reason);
  CheckColor(agent, vehicle, pass, reason);
  CheckCategory(agent, vehicle, pass, reason);
  CheckEquipment(agent, vehicle, pass, reason);
  CheckEmissionClass(agent, vehicle, pass, reason);
  CheckSticker(agent, vehicle, pass, reason);
  CheckSeats(agent, vehicle, pass, reason);
  CheckDoors(agent, vehicle, pass, reason);
  return reason;
}
