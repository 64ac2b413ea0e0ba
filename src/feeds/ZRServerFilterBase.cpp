#include "feeds/ZRServerFilterBase.h"

#include <exception>
#include <string_view>

#include "core/DateText.h"
#include "core/Logger.h"
#include "feeds/FilterReasonLog.h"
#include "platform/Clock.h"

namespace {

constexpr const char* kFilterPlace = "ZRServerFilterBase::Filter";
constexpr std::size_t kFetchAhead = 8;

// One agent's "no" while the driver walks the agents: a CheckAgent code, or
// the reason of CheckVehicle (code 0).
struct Rejection {
  const AgentCriteria* agent;
  int code;
  std::string reason;
};

// The reason text of a defined CheckAgent code; empty for any other code.
std::string_view KnownCodeReason(int code) {
  switch (code) {
    case ZRServerFilterBase::kInactive: return "Inaktiv";
    case ZRServerFilterBase::kNotStarted: return "Bestand lesen";
    case ZRServerFilterBase::kWrongMarket: return "Falsche Börse oder Klasse";
    case ZRServerFilterBase::kNotListed: return "Unsichtbar";
    default: return {};
  }
}

// The reason of a rejection as the block writes it.
std::string_view ReasonOf(const Rejection& r, std::string& scratch) {
  if (r.code == 0) return r.reason;
  if (const std::string_view known = KnownCodeReason(r.code); !known.empty()) return known;
  return scratch = std::to_string(r.code);
}

}  // namespace

std::string ZRServerFilterBase::CheckVehicle(const AgentCriteria&, FilterVehicle&) const { return {}; }

int ZRServerFilterBase::CheckAgent(const AgentCriteria&) const { return 0; }

std::string ZRServerFilterBase::AgentCodeReason(int code) {
  const std::string_view known = KnownCodeReason(code);
  return known.empty() ? std::to_string(code) : std::string(known);
}

std::string ZRServerFilterBase::KnownKey(const std::string& agentId, const VehicleDetails& vehicle) {
  const std::string& date = vehicle.modificationDate;
  return agentId + vehicle.adId + (date.size() == 25 ? date.substr(0, 14) : date);
}

FilteredOutContainer ZRServerFilterBase::AddFilteredOut(const std::string& reason, const std::string& agentName,
                                                        const VehicleDetails& vehicle) {
  FilteredOutContainer record;
  record.reason = reason;
  record.agentName = agentName;
  record.timeStamp = FoundTimeNow();
  record.vehicleText = vehicle.make + " " + vehicle.model + " " + vehicle.modelDescription;
  record.adId = vehicle.adId;
  return record;
}

void ZRServerFilterBase::WriteFilterReasons(const std::vector<FilteredOutContainer>& records) {
  TheFilterReasonLog().WriteBlock(FilterReasonLog::FormatBlock(records));
}

std::string ZRServerFilterBase::Filter(VehicleDetails vehicle) const {
  const std::shared_ptr<const AgentSnapshot> snapshot = CurrentAgentSnapshot();
  return Filter(std::move(vehicle), *snapshot);
}

std::string ZRServerFilterBase::Filter(VehicleDetails vehicle, const AgentSnapshot& agents) const {
  try {
    if (agents.agents.empty()) return {};
    FilterVehicle candidate(std::move(vehicle));
    // Once today's filter-reason file is full, no block would be written:
    // the rejections are not collected and no block is formatted.
    const bool keepReasons = !TheFilterReasonLog().TodayFull();
    std::vector<Rejection> rejections;
    if (keepReasons) rejections.reserve(agents.agents.size());
    const AgentCriteria* taker = nullptr;
    bool alreadyKnown = false;
    const std::vector<AgentCriteria>& all = agents.agents;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const AgentCriteria& agent = all[i];
      // What CheckAgent reads first - the record pointer and market key of
      // the criteria, then the live flags of the record somewhere on the
      // heap - is fetched a few agents ahead while this one is judged: the
      // criteria two steps ahead, the record's flags one step ahead.
      if (i + 2 * kFetchAhead < all.size()) {
        __builtin_prefetch(&all[i + 2 * kFetchAhead]);
        __builtin_prefetch(&all[i + 2 * kFetchAhead].marketKey);
      }
      if (i + kFetchAhead < all.size() && all[i + kFetchAhead].record)
        __builtin_prefetch(&all[i + kFetchAhead].record->Agentaktiv);
      if (const int code = CheckAgent(agent); code != 0) {
        if (keepReasons) rejections.push_back({&agent, code, {}});
        continue;
      }
      if (std::string reason = CheckVehicle(agent, candidate); !reason.empty()) {
        if (keepReasons) rejections.push_back({&agent, 0, std::move(reason)});
        continue;
      }
      // The first taker decides alone, whether it knows the vehicle or not.
      taker = &agent;
      alreadyKnown = agent.record->AddKnownId(KnownKey(agent.id, candidate.details), false);
      if (alreadyKnown && keepReasons) rejections.push_back({&agent, 0, "Suchparameter kennt das Fahrzeug schon"});
      break;
    }
    if (taker && !alreadyKnown)
      return CreateHitXml(candidate.details, taker->id, taker->netPriceWanted, taker->sendEmail);
    if (!rejections.empty()) {
      // One time stamp for the whole block, formatted straight from the
      // rejections (a page of vehicles times the dealer's agents).
      std::string block;
      block.reserve(128 + rejections.size() * 64);
      FilterReasonLog::AppendBlockHead(block, AddFilteredOut("", "", candidate.details));
      std::string scratch;
      for (const Rejection& r : rejections)
        FilterReasonLog::AppendBlockLine(block, ReasonOf(r, scratch), r.agent->name);
      FilterReasonLog::AppendBlockEnd(block);
      TheFilterReasonLog().WriteBlock(block);
    }
  } catch (const std::exception& e) {
    TheLogger().LogError(kFilterPlace, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(kFilterPlace, "CException", "unbekannter Fehler");
  }
  return {};
}
