#include "auctions/BCAFilter.h"

#include "auctions/BcaEquipment.h"
#include "core/CarContainer.h"
#include "core/Convert.h"

bool BCAFilter::PriceOf(const FilterVehicle& vehicle, long& price) {
  if (!vehicle.container) return false;
  const std::string_view text(vehicle.container->Preis);
  if (text.empty()) return false;
  // Every "." and "€" left out (runs for each agent: no allocation).
  char buffer[64];
  std::size_t n = 0;
  for (const char c : text) {
    if (c == '.' || c == '\x80') continue;
    if (n == sizeof buffer) break;  // no price is that long; its leading number is read
    buffer[n++] = c;
  }
  price = TextToLongSafe2(std::string_view(buffer, n));
  return true;
}

void BCAFilter::CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                               std::string& reason) {
  if (!pass || !vehicle.container) return;
  std::string missing = MissingBcaEquipment(agent, *vehicle.container);
  if (missing.empty()) return;
  pass = false;
  reason = std::move(missing);
}

namespace {

using Criterion = void (*)(const AgentCriteria&, const FilterVehicle&, bool&, std::string&);
using F = BCAFilter;

// The criteria after the price bounds, in the order in which they decide.
constexpr Criterion kCriteria[] = {
    &F::CheckMake,     &F::CheckModel,  &F::CheckVariant,  &F::CheckKmMin,
    &F::CheckKmMax,    &F::CheckPowerMin, &F::CheckPowerMax, &F::CheckFuel,
    &F::CheckGearbox,  &F::CheckFirstRegistrationFrom, &F::CheckFirstRegistrationTo,
    &F::CheckColor,    &F::CheckCategory, &F::CheckEquipment, &F::CheckEmissionClass,
    &F::CheckSticker,  &F::CheckSeats,  &F::CheckDoors,
};

}  // namespace

std::string BCAFilter::CheckCarContainer(const AgentCriteria& agent, const FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  long price = 0;
  if (PriceOf(vehicle, price)) {
    CheckPriceMin(agent, price, pass, reason);
    CheckPriceMax(agent, price, pass, reason);
  }
  // A criterion does nothing once one has failed, so the first failure ends
  // the check (most agents fail early: this runs for each agent and vehicle).
  for (const Criterion check : kCriteria) {
    if (!pass) break;
    check(agent, vehicle, pass, reason);
  }
  return reason;
}
