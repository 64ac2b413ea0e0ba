#pragma once
// CDVehicleDispatcher: offers a vehicle of the live push feed to the Mobile
// agents – the filter of its class first, then, for a commercial vehicle or a
// class without a filter, the all-trucks agents (DispatchMobileVehicle) – and
// gives the hit text of the agent that takes it.
//
// One dispatcher for the whole run (TheVehicleDispatcher), with the push
// feed's own set of filters; called on the feed thread. The filters hold no
// state, so calls from several threads would be safe as well.
#include <string>

#include "feeds/AgentSnapshot.h"
#include "feeds/MobileVehicleDispatch.h"
#include "feeds/VehicleDetails.h"

class CDVehicleDispatcher {
 public:
  // The hit text of the first agent of the snapshot that takes the vehicle;
  // empty when none does.
  std::string DispatchVehicle(const VehicleDetails& vehicle, const AgentSnapshot& agents) const;
  // The same against the agents published last (CurrentAgentSnapshot).
  std::string DispatchVehicle(const VehicleDetails& vehicle) const;

 private:
  MobileFilterSet filters_;
};

CDVehicleDispatcher& TheVehicleDispatcher();
