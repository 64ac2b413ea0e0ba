#pragma once
// Which vehicles the pricing service can price: Mobile cars only. The context
// menus grey "Fahrzeug einpreisen..." and the multi-line rows grey their
// "Einpreisen" link for every other vehicle.
#include "core/CarContainer.h"

inline bool CanPriceVehicle(const CarContainer& vehicle) { return vehicle.Boerse == "Mobile (PKW)"; }
