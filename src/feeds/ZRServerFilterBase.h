#pragma once
// ZRServerFilterBase: the base of every filter that decides which agent takes
// a vehicle delivered by the maker's servers (paged feeds, live push feed),
// the filter driver, and the criteria all derived filters share.
//
// A derived filter serves one marketplace and vehicle category and overrides
// two operations:
//   CheckAgent(agent)            0 when the filter applies to the agent, else a
//                                rejection code (kInactive, kNotStarted,
//                                kWrongMarket, kNotListed or any other number);
//   CheckVehicle(agent, vehicle) the empty text when the agent takes the
//                                vehicle, else the reason of the first failing
//                                criterion.
// CheckVehicle calls the criteria below in the filter's own order. Every
// criterion has the same contract: it takes the agent, the vehicle, a pass flag
// and a reason; it does nothing when the flag is already cleared; a failing
// test clears the flag and replaces the reason; unless a criterion says it
// stops, its later tests still run and the last failing one gives the reason.
//
// Filter(vehicle, snapshot) runs one vehicle past the snapshot's agents in
// array order: the first agent that takes it decides alone. Its known key
// (agent id + listing id + modification date) is added to the agent's known
// keys; a new key gives the hit text (ServerHitText.h), a known one gives
// nothing. When no hit results, the rejections of the call are appended as one
// block to the day's filter-reason file (FilterReasonLog.h).
//
// When the filter names the market key of its agents (AgentMarketKey), the
// driver first looks for the taker alone, visiting only the listed agents of
// that key (the snapshot's AgentMarketIndex) and, when the filter says a make
// or price bound that fails decides (RefusalsDecidedEarly), passing over an
// agent whose make wish or price bounds the vehicle misses without running
// its chain. The agents passed
// over are exactly those CheckAgent or CheckVehicle would refuse before
// anything changes the vehicle, so the taker and the hit text stay the same.
// Only when no hit results and today's file takes more blocks are all agents
// walked again, in order, for the rejections.
//
// Threads: filters hold no state; one global instance of a derived filter may
// serve the Mobile feed thread and the push feed thread at once. The driver
// reads the agents only through the immutable snapshot (AgentSnapshot.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SmallServices.h"  // FilteredOutContainer
#include "feeds/AgentSnapshot.h"
#include "feeds/FilterRun.h"
#include "feeds/FilterVehicle.h"
#include "feeds/ModelGroupTable.h"
#include "feeds/VehicleDetails.h"

class ZRServerFilterBase {
 public:
  // The rejection codes of CheckAgent.
  static constexpr int kInactive = -4;     // "Inaktiv"
  static constexpr int kNotStarted = -3;   // "Bestand lesen"
  static constexpr int kWrongMarket = -2;  // "Falsche Börse oder Klasse"
  static constexpr int kNotListed = -1;    // "Unsichtbar"

  ZRServerFilterBase() = default;
  virtual ~ZRServerFilterBase() = default;

  // The empty text when the agent takes the vehicle, else the reason. The base
  // takes every vehicle.
  virtual std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const;
  // 0 when the filter applies to the agent, else a rejection code. The base
  // applies to every agent.
  virtual int CheckAgent(const AgentCriteria& agent) const;
  // The market key of every agent the filter applies to, when CheckAgent
  // refuses every agent that is unlisted or has another key (compared
  // exactly); empty when the filter does not say. The base says nothing.
  virtual std::string_view AgentMarketKey() const { return {}; }
  // The criteria whose failure the quick walk may decide from the index
  // alone: set when CheckVehicle refuses every agent the criterion refuses
  // and no step before it changes the vehicle. The base names none.
  struct EarlyRefusals {
    bool make = false;   // CheckMake
    bool price = false;  // the price bounds (CheckPriceMin, CheckPriceMax)
  };
  virtual EarlyRefusals RefusalsDecidedEarly() const { return {}; }

  // The driver. Works on its own copy of the vehicle; returns the hit text of
  // the first taker when its key is new, else the empty text. Never throws:
  // an exception ends the call with the empty text and one error-log entry.
  std::string Filter(VehicleDetails vehicle, const AgentSnapshot& agents) const;
  // The same with the current snapshot.
  std::string Filter(VehicleDetails vehicle) const;
  // The same on a vehicle the caller prepared, within the caller's walk
  // (FilterRun.h). The criteria may write into it (the distance); a caller
  // that hands it to another filter afterwards puts back what that one must
  // not see.
  std::string FilterPrepared(FilterVehicle& vehicle, const AgentSnapshot& agents, const FilterRun& run) const;
  // The same as a walk of its own.
  std::string FilterPrepared(FilterVehicle& vehicle, const AgentSnapshot& agents) const;
  // The first agent that takes the vehicle, every agent visited in snapshot
  // order, and the rejections of the others when `rejections` is given. What
  // Filter does before the known key is looked at.
  struct Rejection {
    const AgentCriteria* agent;
    int code;            // a CheckAgent code, or 0 for a CheckVehicle reason
    std::string reason;  // the reason of CheckVehicle (code 0)
  };
  const AgentCriteria* FindTaker(FilterVehicle& vehicle, const AgentSnapshot& agents,
                                 std::vector<Rejection>* rejections) const;
  // The same taker without rejections, visiting only the agents of the
  // filter's market key (see above); null when there is none. Falls back to
  // FindTaker when the filter names no key or the snapshot has no index.
  // Within a walk (`run`), the agents each make can meet are listed once per
  // walk (PageMakeCandidates.h) instead of every vehicle asking every make
  // wish.
  const AgentCriteria* FindTakerQuickly(FilterVehicle& vehicle, const AgentSnapshot& agents,
                                        const FilterRun* run = nullptr) const;

  // The reason text of a CheckAgent code ("5" for an undefined code).
  static std::string AgentCodeReason(int code);
  // The known key: id + adId + modificationDate (of a 25-character date only
  // its first 14 characters).
  static std::string KnownKey(const std::string& agentId, const VehicleDetails& vehicle);
  // A rejection record stamped now.
  static FilteredOutContainer AddFilteredOut(const std::string& reason, const std::string& agentName,
                                             const VehicleDetails& vehicle);
  // Appends the records of one vehicle as one block to the day's file.
  static void WriteFilterReasons(const std::vector<FilteredOutContainer>& records);
  // The hit text of a vehicle for an agent (ServerHitText.cpp): 47 elements,
  // every value escaped; the price is the net price when the agent wants it.
  static std::string CreateHitXml(const VehicleDetails& vehicle, const std::string& agentId, bool netPrice,
                                  bool sendEmail);
  // German country name -> code ("Deutschland" and "" give "DE", "(alle
  // Länder)" gives "", an unknown name "??" + the name). Case matters.
  static std::string GetCountryCode(const std::string& countryName);
  // Whether the model text belongs to the make's model group ("911er (alle)").
  static bool ModelGroupTable(const std::string& make, const std::string& model, const std::string& group) {
    return ::ModelGroupTable(make, model, group);
  }
  // Longer than one character and beginning with "#".
  static bool StartsWithHash(const std::string& text);

  // ---- criteria on texts, choices and equipment ----
  static void CheckMake(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckVariant(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckColor(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckBody(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckFuel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckGearbox(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckClimate(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckSticker(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckEmissionClass(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                 std::string& reason);
  static void CheckSellerType(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                              std::string& reason);
  static void CheckAccident(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckNewAd(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckCountry(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  // Also writes the distance ("<km> km") into the vehicle.
  static void CheckDistance(const AgentCriteria& agent, FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckFreeText(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckCab(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckAxles(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckWheelFormula(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                std::string& reason);
  static void CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                             std::string& reason);
  static void CheckInterior(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);

  // ---- criteria on numbers, prices and dates ----
  // Net price (when wished), then the two bounds, then VAT.
  static void CheckPrice(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  // The price the bounds compare; runs whatever the pass flag says.
  static long CheckNetPrice(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckPriceMin(const AgentCriteria& agent, long price, bool& pass, std::string& reason);
  static void CheckPriceMax(const AgentCriteria& agent, long price, bool& pass, std::string& reason);
  static void CheckVat(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckKmMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckKmMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckPowerMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckPowerMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckFirstRegistrationFrom(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                         std::string& reason);
  static void CheckFirstRegistrationTo(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                       std::string& reason);
  static void CheckBuildYearFrom(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                 std::string& reason);
  static void CheckBuildYearTo(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                               std::string& reason);
  static void CheckWeight(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckPayload(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckSeatCount(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                             std::string& reason);
  static void CheckSeats(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckTuev(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason);
  static void CheckOperatingHours(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                  std::string& reason);
  // False when an "MM/YY" inspection lies before the first day of the month
  // that is `months` months after the current one; true for any other text.
  static bool HasInspectionMonthsLeft(const std::string& months, const std::string& inspection);
  // Upper case, "€", "KM", "KW", "." and "," removed, trimmed; 0 for the empty
  // text, else its leading number.
  static long ParseNumber(const std::string& text);
};
