#pragma once
// BCAFilter: decides whether an agent takes a BCA auction vehicle. The live
// search of BCAAuctionsManager runs every new vehicle through
// CarContainerFilterBase::Filter with one BCAFilter per run; SkipAgent (the
// base's) keeps the vehicle from agents that are not meant for BCA vehicles.
//
// CheckCarContainer runs the price bounds (only for a vehicle with a price),
// the shared criteria of the filter family and the equipment wishes
// (BcaEquipment.h) in a fixed order; the first failing criterion gives the
// reason.
//
// No state; reads the agent snapshot and the vehicle only. Any thread.
#include <string>

#include "feeds/CarContainerFilterBase.h"

class BCAFilter : public CarContainerFilterBase {
 public:
  std::string CheckCarContainer(const AgentCriteria& agent, const FilterVehicle& vehicle) const override;

  // The equipment wishes: the first set flag (in the table's order) whose
  // feature code the vehicle lacks fails with that row's reason.
  static void CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                             std::string& reason);
  // The price the bounds compare: "." and "€" removed, trimmed, its leading
  // number; nothing for a vehicle without a price.
  static bool PriceOf(const FilterVehicle& vehicle, long& price);
};
