#pragma once
// AS24ZRServerFilter: the filter of the AutoScout24 feed of the maker's
// vehicle server. It runs one vehicle (a record of AS24ZRServerParser) past
// the snapshot's agents of market "AutoScout24" and gives the hit text for the
// first agent that takes it.
//
// Unlike the shared driver of ZRServerFilterBase it keeps no known keys and
// writes no filter-reason file: a vehicle delivered again is a hit again (the
// feed reader does not replay its pages, and the main window drops repeats).
// CheckVehicle runs thirteen groups of tests in a fixed order; a group marked
// "while passing" runs only while no earlier test failed, inside a group the
// last failing test gives the reason unless a group says it stops.
//
// Threads: holds no state; the feed thread makes one per run. The agents are
// read through the snapshot; only the vehicle copy's distance is written.
#include <string>

#include "feeds/ZRServerFilterBase.h"

class AS24ZRServerFilter : public ZRServerFilterBase {
 public:
  // 0, or kNotListed, kWrongMarket, kNotStarted, kInactive in that order.
  int CheckAgent(const AgentCriteria& agent) const override;
  // The empty text when the agent takes the vehicle, else the reason.
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override;

  // The hit text for the first taker, or the empty text. Never throws: an
  // exception gives the empty text and one error-log entry.
  std::string Filter(VehicleDetails vehicle, const AgentSnapshot& agents) const;
  // The same with the current snapshot.
  std::string Filter(VehicleDetails vehicle) const;

  // Model against the agent's model record: a model group takes the vehicle
  // when its model code is the key of one of the group's models.
  static void CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  // German country name -> AutoScout24 code ("Deutschland" and "" give "D",
  // "(alle Länder)" and unknown names give ""). Case matters.
  static std::string GetCountryCode(const std::string& countryName);
  // The hit text: 31 elements, every value escaped; "autobau" carries the
  // known key + " NEU SERVER!" while the developer view is on.
  static std::string CreateHitText(const VehicleDetails& vehicle, const AgentCriteria& taker);
};
