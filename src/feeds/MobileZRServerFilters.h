#pragma once
// The Mobile category filters: one filter per Mobile vehicle class and one for
// the agents that watch all commercial vehicles ("Mobile (Alle LKW)"). Each
// applies to the agents of its market key (CheckAgent) and runs its chain of
// criteria (CheckVehicle); the car filter adds criteria of its own.
//
// Which filter judges a vehicle is decided by DispatchMobileVehicle
// (MobileVehicleDispatch.h). The filters hold no state: one object may serve
// several threads at once.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/ZRServerFilterBase.h"

// One step of a filter's chain: a criterion with the common contract.
using MobileFilterStep = void (*)(const AgentCriteria&, FilterVehicle&, bool&, std::string&);

// Common to the eleven: the agent check against one market key, and the chain
// of criteria (a constant table of the filter's own).
class MobileCategoryFilter : public ZRServerFilterBase {
 public:
  MobileCategoryFilter(const char* marketKey, std::span<const MobileFilterStep> steps);
  // Inactive -4, search not started -3, another market key (exact) -2, not
  // listed -1, else 0. Active and started are read live from the record.
  int CheckAgent(const AgentCriteria& agent) const override;
  std::string_view AgentMarketKey() const override { return marketKeyText_; }
  // The make and the price bounds when the chain runs them before the
  // distance (the one step that writes into the vehicle): so it is for every
  // Mobile class.
  EarlyRefusals RefusalsDecidedEarly() const override { return early_; }
  // The chain's reason; filters with steps that always run add them.
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override;
  const char* MarketKey() const { return marketKey_; }

 protected:
  // Runs the chain up to its first failure.
  void RunSteps(const AgentCriteria& agent, FilterVehicle& vehicle, bool& pass, std::string& reason) const;

 private:
  const char* marketKey_;
  std::string_view marketKeyText_;  // the same, its length counted once
  std::span<const MobileFilterStep> steps_;
  EarlyRefusals early_;
};

class MobileZRServerFilterPKW : public MobileCategoryFilter {
 public:
  MobileZRServerFilterPKW();
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override;

  // The car filter's own criteria (the common contract of the criteria).
  static void CheckDaysOnline(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                              std::string& reason);
  static void CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                             std::string& reason);
  static void CheckEquipmentRegex(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                  std::string& reason);
  static void CheckDoors(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckInterior(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                            std::string& reason);
  // First registration (or, when the settings let a missing one pass, the
  // construction year); "keine Erstzulassung" wins over an earlier reason.
  static void CheckRegistration(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                std::string& reason);
  // New or used wish; runs whatever the flag says.
  static void CheckNewOrUsed(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                             std::string& reason);
  // Appends "<adId> <modelDescription>SP:<agent name>, <reason>\n" to
  // "FilteredOut.txt" of the Logs folder (nothing for the reason "Marke").
  static void WriteFilteredOut(const AgentCriteria& agent, const VehicleDetails& vehicle, const std::string& reason);
};

class MobileZRServerFilterVanUpTo7500 : public MobileCategoryFilter {
 public:
  MobileZRServerFilterVanUpTo7500();
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override;
  // New or used wish on the trimmed first registration; runs always.
  static void CheckNewOrUsed(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                             std::string& reason);
};

class MobileZRServerFilterSemiTrailer : public MobileCategoryFilter {
 public:
  MobileZRServerFilterSemiTrailer();
};

class MobileZRServerFilterTrailer : public MobileCategoryFilter {
 public:
  MobileZRServerFilterTrailer();
};

class MobileZRServerFilterBus : public MobileCategoryFilter {
 public:
  MobileZRServerFilterBus();
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override;
  // The bus equipment list; runs whatever the flag says.
  static void CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                             std::string& reason);
};

class MobileZRServerFilterMotobike : public MobileCategoryFilter {
 public:
  MobileZRServerFilterMotobike();
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override;
  // The drive wish (Aufbau) in the vehicle's drive; runs whatever the flag says.
  static void CheckDrive(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
};

class MobileZRServerFilterTrucksOver7500 : public MobileCategoryFilter {
 public:
  MobileZRServerFilterTrucksOver7500();
};

class MobileZRServerFilterSemiTrailerTruck : public MobileCategoryFilter {
 public:
  MobileZRServerFilterSemiTrailerTruck();
};

class MobileZRServerFilterMotorhome : public MobileCategoryFilter {
 public:
  MobileZRServerFilterMotorhome();
};

class MobileZRServerFilterConstruction : public MobileCategoryFilter {
 public:
  MobileZRServerFilterConstruction();
};

class MobileZRServerAllTrucks : public MobileCategoryFilter {
 public:
  MobileZRServerAllTrucks();
  // The class the agent's category demands; runs whatever the flag says.
  static void CheckCategory(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                            std::string& reason);
};

// A pattern of literal alternatives, "(a|b|c)" where "\-" stands for a
// hyphen, as its list of terms; nothing for a pattern of any other form.
std::optional<std::vector<std::string>> CompileAlternatives(std::string_view pattern);
