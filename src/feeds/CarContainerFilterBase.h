#pragma once
// CarContainerFilterBase: the base of the filters that run a vehicle of the
// auction and RSS sources (a CarContainer, not a feed record) past the agents
// and give the hit text for the first agent that takes it.
//
// A derived filter (one per source) overrides CheckCarContainer and combines
// the criteria below with the price criteria of ZRServerFilterBase in its own
// order; SkipAgent decides which agents see a vehicle at all: auction vehicles
// ("BCA", "easyautosale") go to the agents of their own market and, when they
// ask for it (DoFilterFromAuctions), to "AutoScout24" and "Mobile (PKW)"
// agents; any other vehicle goes to every active, listed agent.
//
// The vehicle is converted once per call into a FilterVehicle (class 1, a
// car); the criteria share the contract of ZRServerFilterBase. Those whose
// rule is the server filters' own (make, variant, emission class, seats,
// gearbox, fuel, first registration) are inherited unchanged.
//
// Threads: holds no state; the loaders' worker threads call Filter with a
// snapshot of the agents (AgentSnapshot.h).
#include <string>

#include "feeds/ZRServerFilterBase.h"

class CarContainer;

class CarContainerFilterBase : public ZRServerFilterBase {
 public:
  // The hit text of the vehicle (CarContainer::ToHitXml, a new hit) for the
  // first agent that takes it, else the empty text. The known vehicles are the
  // loaders' concern. Never throws: an exception gives the empty text and one
  // error-log entry.
  std::string Filter(const CarContainer& vehicle, const AgentSnapshot& agents) const;
  // The same with the current snapshot.
  std::string Filter(const CarContainer& vehicle) const;

  // The reason why the agent does not take the vehicle; empty when it does.
  // The base takes every vehicle.
  virtual std::string CheckCarContainer(const AgentCriteria& agent, const FilterVehicle& vehicle) const;
  // True when the agent is not considered for the vehicle at all.
  virtual bool SkipAgent(const AgentCriteria& agent, const FilterVehicle& vehicle) const;

  // The vehicle as the criteria compare it.
  static FilterVehicle FilterVehicleOf(const CarContainer& vehicle);

  // ---- criteria of their own ----
  // Model (or the model description when there is none); the reason names both texts.
  static void CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckSticker(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                           std::string& reason);
  // Tuerenvon "2/3", "4/5", "6/7"; an empty wish counts as "(beliebig)".
  static void CheckDoors(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckKmMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckKmMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckPowerMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                            std::string& reason);
  static void CheckPowerMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                            std::string& reason);
  // Compared without "metallic" and "-"; the first failure ends it.
  static void CheckColor(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  // Aufbau for AutoScout24 agents, Kategorie for motorbikes and construction
  // machines, else Fahrzeugart.
  static void CheckCategory(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                            std::string& reason);
};
