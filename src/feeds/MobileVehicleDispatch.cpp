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
    std::string distance = vehicle.details.distance;
    std::string hit = own->FilterPrepared(vehicle, snapshot, run);
    if (!hit.empty()) return hit;
    // Cars, motorbikes and motorhomes are no commercial vehicles.
    if (vehicleClass == VehicleClass::Car || vehicleClass == VehicleClass::Motorbike ||
        vehicleClass == VehicleClass::Motorhome)
      return {};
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

std::string DispatchMobileVehicle(VehicleDetails&& record, const AgentSnapshot& snapshot,
                                  const MobileFilterSet& filterSet) {
  if (snapshot.agents.empty()) return {};
  return DispatchMobileVehicle(std::move(record), snapshot, filterSet, FilterRun());
}

std::string DispatchMobileVehicle(const VehicleDetails& record, const AgentSnapshot& snapshot,
                                  const MobileFilterSet& filterSet) {
  if (snapshot.agents.empty()) return {};
  FilterVehicle vehicle(record);
  return DispatchPrepared(vehicle, snapshot, filterSet, FilterRun());
}
