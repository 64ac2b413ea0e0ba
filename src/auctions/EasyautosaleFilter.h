#pragma once
// EasyautosaleFilter: decides which agent takes an easyautosale listing.
// The live search (EasyautosaleManager) runs every listing it keeps through
// Filter (CarContainerFilterBase) with the agents' snapshot: "easyautosale"
// agents and, when they ask for auction vehicles, "Mobile (PKW)" and
// "AutoScout24" agents are asked in the order of the agent array.
//
// The criteria, in this order (the first failure is the reason): make, model
// (the model description, since listings carry no model), first registration
// from and to, mileage from and to, power from and to, body. No price: the
// feeds give none.
//
// Holds no state; any thread.
#include <string>

#include "feeds/CarContainerFilterBase.h"

class EasyautosaleFilter : public CarContainerFilterBase {
 public:
  std::string CheckCarContainer(const AgentCriteria& agent, const FilterVehicle& vehicle) const override;
};
