/*
 * Judges one listing by running nine checks that share a pass flag and a reason text, and returns
 * only the text.
 */
#include "auctions/EasyautosaleFilter.h"

#include "feeds/AgentSnapshot.h"
#include "feeds/FilterVehicle.h"

std::string EasyautosaleFilter::CheckCarContainer(const AgentCriteria& agent, const FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  CheckMake(agent, vehicle, pass, reason);
  // Qualified with the base class, these calls run its versions directly, without virtual
  // dispatch.
  CarContainerFilterBase::CheckModel(agent, vehicle, pass, reason);
  CheckFirstRegistrationFrom(agent, vehicle, pass, reason);
  CheckFirstRegistrationTo(agent, vehicle, pass, reason);
  CarContainerFilterBase::CheckKmMin(agent, vehicle, pass, reason);
  CarContainerFilterBase::CheckKmMax(agent, vehicle, pass, reason);
  CarContainerFilterBase::CheckPowerMin(agent, vehicle, pass, reason);
  CarContainerFilterBase::CheckPowerMax(agent, vehicle, pass, reason);
  CarContainerFilterBase::CheckCategory(agent, vehicle, pass, reason);
  return reason;
}
