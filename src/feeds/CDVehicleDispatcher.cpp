#include "feeds/CDVehicleDispatcher.h"

std::string CDVehicleDispatcher::DispatchVehicle(const VehicleDetails& vehicle, const AgentSnapshot& agents) const {
  return DispatchMobileVehicle(vehicle, agents, filters_);
}

std::string CDVehicleDispatcher::DispatchVehicle(const VehicleDetails& vehicle) const {
  // The snapshot stays alive for the call even when the UI publishes a new one.
  const std::shared_ptr<const AgentSnapshot> agents = CurrentAgentSnapshot();
  return DispatchVehicle(vehicle, *agents);
}

CDVehicleDispatcher& TheVehicleDispatcher() {
  static CDVehicleDispatcher dispatcher;
  return dispatcher;
}
