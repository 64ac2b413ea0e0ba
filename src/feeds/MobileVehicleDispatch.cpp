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

std::string DispatchMobileVehicle(const VehicleDetails& record, const AgentSnapshot& snapshot,
                                  const MobileFilterSet& filterSet) {
  const int vehicleClass = record.vehicleClass;
  if (const MobileCategoryFilter* own = filterSet.ForClass(vehicleClass)) {
    std::string hit = own->Filter(record, snapshot);
    if (!hit.empty()) return hit;
    // Cars, motorbikes and motorhomes are no commercial vehicles.
    if (vehicleClass == VehicleClass::Car || vehicleClass == VehicleClass::Motorbike ||
        vehicleClass == VehicleClass::Motorhome)
      return {};
  }
  return filterSet.allTrucks.Filter(record, snapshot);
}
