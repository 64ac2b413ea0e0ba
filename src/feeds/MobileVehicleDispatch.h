#pragma once
// The way of a Mobile vehicle from the maker's feeds to the agents: the filter
// of its class judges it first; a commercial vehicle that no agent of its own
// class takes goes on to the all-trucks agents; a vehicle of a class without
// a filter of its own (0, forklifts, agricultural vehicles, any other number)
// goes to the all-trucks agents directly. Cars, motorbikes and motorhomes
// never reach them.
//
// The Mobile feed reader and the push feed each own one MobileFilterSet
// (made at start, destroyed at exit) and call DispatchMobileVehicle from their
// thread with the snapshot they took for the page or ad, and the Mobile feed
// reader with the FilterRun of its page.
#include <string>

#include "feeds/AgentSnapshot.h"
#include "feeds/FilterRun.h"
#include "feeds/MobileZRServerFilters.h"
#include "feeds/VehicleDetails.h"

struct MobileFilterSet {
  MobileZRServerFilterPKW car;
  MobileZRServerFilterVanUpTo7500 van;
  MobileZRServerFilterSemiTrailer semiTrailer;
  MobileZRServerFilterTrailer trailer;
  MobileZRServerFilterBus bus;
  MobileZRServerFilterMotobike motorbike;
  MobileZRServerFilterTrucksOver7500 truck;
  MobileZRServerFilterSemiTrailerTruck tractor;
  MobileZRServerFilterMotorhome motorhome;
  MobileZRServerFilterConstruction construction;
  MobileZRServerAllTrucks allTrucks;

  // The filter of a vehicle class; null for a class without one.
  const MobileCategoryFilter* ForClass(int vehicleClass) const;
};

// The hit text of the agent that takes the vehicle, or the empty text, within
// the caller's walk (FilterRun.h). The record is handed over: the driver
// judges it in place, without a copy or a move.
std::string DispatchMobileVehicle(VehicleDetails&& record, const AgentSnapshot& snapshot,
                                  const MobileFilterSet& filterSet, const FilterRun& run);
// The same as a walk of its own, on a copy of the record.
std::string DispatchMobileVehicle(const VehicleDetails& record, const AgentSnapshot& snapshot,
                                  const MobileFilterSet& filterSet);
