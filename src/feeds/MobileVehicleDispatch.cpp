#include "feeds/MobileVehicleDispatch.h"

const MobileCategoryFilter* MobileFilterSet::ForClass(int vehicleClass) const {
  switch (vehicleClass) {
    case VehicleClass::Car: return &car;
    case VehicleClass::VanUpTo7500: return &van;
    case VehicleClass::SemiTrailer: return &semiTrailer;
    case VehicleClass::Trailer: return &trailer;
    case VehicleClass::Bus: return &bus;
    case VehicleClass::Motorbike: return &motorbike;
    case VehicleClass::TruckOver7500: return &truck;
    case VehicleClass::SemiTrailerTruck: return &tractor;
    case VehicleClass::Motorhome: return &motorhome;
    case VehicleClass::ConstructionMachine: return &construction;
    default: return nullptr;
  }
}

namespace {

// One prepared vehicle for both filters: the all-trucks agents get it with
// the distance of the record, whatever the first filter's agents wrote.
std::string DispatchPrepared(FilterVehicle& vehicle, const AgentSnapshot& snapshot, const MobileFilterSet& filterSet,
                             const FilterRun& run) {
  const int vehicleClass = vehicle.details.vehicleClass;
  if (const MobileCategoryFilter* own = filterSet.ForClass(vehicleClass)) {
    // Cars, motorbikes and motorhomes are no commercial vehicles: only the
    // others go on to the all-trucks agents, so only theirs keep the distance.
    const bool commercial = vehicleClass != VehicleClass::Car && vehicleClass != VehicleClass::Motorbike &&
                            vehicleClass != VehicleClass::Motorhome;
    std::string distance = commercial ? vehicle.details.distance : std::string();
    std::string hit = own->FilterPrepared(vehicle, snapshot, run);
    if (!hit.empty() || !commercial) return hit;
    vehicle.details.distance = std::move(distance);
  }
  return filterSet.allTrucks.FilterPrepared(vehicle, snapshot, run);
}

}  // namespace

std::string DispatchMobileVehicle(VehicleDetails&& record, const AgentSnapshot& snapshot,
                                  const MobileFilterSet& filterSet, const FilterRun& run) {
  if (snapshot.agents.empty()) return {};
  FilterVehicle vehicle(FilterVehicle::Borrow{}, record);
  return DispatchPrepared(vehicle, snapshot, filterSet, run);
}

std::string DispatchMobileVehicle(const VehicleDetails& record, const AgentSnapshot& snapshot,
                                  const MobileFilterSet& filterSet) {
  if (snapshot.agents.empty()) return {};
  FilterVehicle vehicle(record);
  return DispatchPrepared(vehicle, snapshot, filterSet, FilterRun());
}
