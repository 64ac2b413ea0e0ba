#include "feeds/ZRServerFilterBase.h"

#include <exception>

#include "core/DateText.h"
#include "core/Logger.h"
#include "feeds/FilterReasonLog.h"
#include "platform/Clock.h"

namespace {

constexpr const char* kFilterPlace = "ZRServerFilterBase::Filter";

// One agent's "no" while the driver walks the agents.
struct Rejection {
  const AgentCriteria* agent;
  std::string reason;
};

}  // namespace

std::string ZRServerFilterBase::CheckVehicle(const AgentCriteria&, FilterVehicle&) const { return {}; }

int ZRServerFilterBase::CheckAgent(const AgentCriteria&) const { return 0; }

std::string ZRServerFilterBase::AgentCodeReason(int code) {
  switch (code) {
    case kInactive: return "Inaktiv";
    case kNotStarted: return "Bestand lesen";
    case kWrongMarket: return "Falsche Börse oder Klasse";
    case kNotListed: return "Unsichtbar";
    default: return std::to_string(code);
  }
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
    std::vector<Rejection> rejections;
    const AgentCriteria* taker = nullptr;
    bool alreadyKnown = false;
    for (const AgentCriteria& agent : agents.agents) {
      if (const int code = CheckAgent(agent); code != 0) {
        rejections.push_back({&agent, AgentCodeReason(code)});
        continue;
      }
      if (std::string reason = CheckVehicle(agent, candidate); !reason.empty()) {
        rejections.push_back({&agent, std::move(reason)});
        continue;
      }
      // The first taker decides alone, whether it knows the vehicle or not.
      taker = &agent;
      alreadyKnown = agent.record->AddKnownId(KnownKey(agent.id, candidate.details), false);
      if (alreadyKnown) rejections.push_back({&agent, "Suchparameter kennt das Fahrzeug schon"});
      break;
    }
    if (taker && !alreadyKnown)
      return CreateHitXml(candidate.details, taker->id, taker->netPriceWanted, taker->sendEmail);
    if (!rejections.empty()) {
      // One time stamp for the whole block.
      const FilteredOutContainer stamp = AddFilteredOut("", "", candidate.details);
      std::vector<FilteredOutContainer> records(rejections.size(), stamp);
      for (std::size_t i = 0; i < rejections.size(); ++i) {
        records[i].reason = std::move(rejections[i].reason);
        records[i].agentName = rejections[i].agent->name;
      }
      WriteFilterReasons(records);
    }
  } catch (const std::exception& e) {
    TheLogger().LogError(kFilterPlace, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(kFilterPlace, "CException", "unbekannter Fehler");
  }
  return {};
}
