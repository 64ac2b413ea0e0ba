#include "feeds/ZRServerFilterBase.h"

#include <array>
#include <exception>
#include <string_view>

#include "core/DateText.h"
#include "core/Logger.h"
#include "feeds/FilterReasonLog.h"
#include "platform/Clock.h"

namespace {

constexpr const char* kFilterPlace = "ZRServerFilterBase::Filter";
constexpr std::size_t kFetchAhead = 8;
// Make wishes whose answers FindTakerQuickly keeps on the stack.
constexpr std::size_t kStackMakeWishes = 128;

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
std::string_view ReasonOf(const ZRServerFilterBase::Rejection& r, std::string& scratch) {
  if (r.code == 0) return r.reason;
  if (const std::string_view known = KnownCodeReason(r.code); !known.empty()) return known;
  return scratch = std::to_string(r.code);
}

// The driver's body; an exception ends it with the empty text and one
// error-log entry.
template <class Body>
std::string Guarded(Body body) {
  try {
    return body();
  } catch (const std::exception& e) {
    TheLogger().LogError(kFilterPlace, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(kFilterPlace, "CException", "unbekannter Fehler");
  }
  return {};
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
  const std::size_t dateLength = date.size() == 25 ? 14 : date.size();
  std::string key;
  key.reserve(agentId.size() + vehicle.adId.size() + dateLength);
  key += agentId;
  key += vehicle.adId;
  key.append(date, 0, dateLength);
  return key;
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

const AgentCriteria* ZRServerFilterBase::FindTaker(FilterVehicle& vehicle, const AgentSnapshot& agents,
                                                   std::vector<Rejection>* rejections) const {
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
      if (rejections) rejections->push_back({&agent, code, {}});
      continue;
    }
    if (std::string reason = CheckVehicle(agent, vehicle); !reason.empty()) {
      if (rejections) rejections->push_back({&agent, 0, std::move(reason)});
      continue;
    }
    return &agent;
  }
  return nullptr;
}

const AgentCriteria* ZRServerFilterBase::FindTakerQuickly(FilterVehicle& vehicle, const AgentSnapshot& agents,
                                                          const FilterRun* run) const {
  const std::string_view key = AgentMarketKey();
  if (key.empty() || !agents.index.Covers(agents.agents)) return FindTaker(vehicle, agents, nullptr);
  const MarketAgents* market = agents.index.Find(key);
  if (!market) return nullptr;
  const EarlyRefusals early = RefusalsDecidedEarly();
  const std::vector<AgentCriteria>& all = agents.agents;
  // The agents left after the make wish: their price bounds, then their own
  // check and chain.
  const auto takes = [&](const IndexedAgent& entry) {
    if (early.price) {
      const long price = entry.netPrice ? vehicle.NetPriceNumber() : vehicle.PriceNumber();
      if (price < entry.priceLow || price > entry.priceHigh) return false;
    }
    const AgentCriteria& agent = all[entry.agent];
    return CheckAgent(agent) == 0 && CheckVehicle(agent, vehicle).empty();
  };
  // Within a walk of a page, the agents the vehicle's make can meet were
  // listed by the first vehicle of that make.
  if (early.make && run) {
    if (const std::vector<IndexedAgent>* meeting = run->makes.Find(agents.index, *market, vehicle.Make())) {
      for (const IndexedAgent& entry : *meeting)
        if (takes(entry)) return &all[entry.agent];
      return nullptr;
    }
  }
  // Whether the vehicle's make contains each make wish, asked once per wish
  // and vehicle: 0 not asked yet, 1 yes, -1 no.
  // The answers live on the stack for the usual number of make wishes.
  const std::size_t wishes = early.make ? agents.index.makes.size() : 0;
  std::array<signed char, kStackMakeWishes> stackAnswers{};
  std::vector<signed char> heapAnswers(wishes > kStackMakeWishes ? wishes : 0);
  signed char* const makeAnswers = wishes > kStackMakeWishes ? heapAnswers.data() : stackAnswers.data();
  for (const IndexedAgent& entry : market->agents) {
    if (early.make && !MeetsMakeWish(agents.index, entry, vehicle.Make(), makeAnswers)) continue;
    if (takes(entry)) return &all[entry.agent];
  }
  return nullptr;
}

std::string ZRServerFilterBase::Filter(VehicleDetails vehicle, const AgentSnapshot& agents) const {
  if (agents.agents.empty()) return {};
  return Guarded([&] {
    FilterVehicle candidate(std::move(vehicle));
    return FilterPrepared(candidate, agents);
  });
}

std::string ZRServerFilterBase::FilterPrepared(FilterVehicle& candidate, const AgentSnapshot& agents) const {
  if (agents.agents.empty()) return std::string();
  return Guarded([&] { return FilterPrepared(candidate, agents, FilterRun()); });
}

std::string ZRServerFilterBase::FilterPrepared(FilterVehicle& candidate, const AgentSnapshot& agents,
                                               const FilterRun& run) const {
  if (agents.agents.empty()) return std::string();
  return Guarded([&]() -> std::string {
    // A filter whose agents the snapshot's index finds is asked first for the
    // taker alone: most vehicles end with a hit or, once today's
    // filter-reason file is full, with nothing to write. Only a vehicle
    // without a hit on a day whose file takes more blocks is walked past
    // every agent again for the rejections; that walk meets the same agents
    // in the same order, so it ends at the same taker and leaves the vehicle
    // as the first walk did. Any other filter is walked once.
    const bool quick = !AgentMarketKey().empty() && agents.index.Covers(agents.agents);
    std::vector<Rejection> rejections;
    const AgentCriteria* taker = nullptr;
    bool keepReasons = true;
    if (quick) {
      taker = FindTakerQuickly(candidate, agents, &run);
    } else {
      // Once today's file is full, no block would be written: the
      // rejections are not collected and no block is formatted.
      keepReasons = !run.ReasonFileFull();
      if (keepReasons) rejections.reserve(agents.agents.size());
      taker = FindTaker(candidate, agents, keepReasons ? &rejections : nullptr);
    }
    // The first taker decides alone, whether it knows the vehicle or not.
    bool alreadyKnown = false;
    if (taker) alreadyKnown = taker->record->AddKnownId(KnownKey(taker->id, candidate.details), false);
    if (quick && !(taker && !alreadyKnown)) {
      keepReasons = !run.ReasonFileFull();
      if (keepReasons) {
        rejections.reserve(agents.agents.size());
        FindTaker(candidate, agents, &rejections);
      }
    }
    if (alreadyKnown && keepReasons) rejections.push_back({taker, 0, "Suchparameter kennt das Fahrzeug schon"});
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
    return {};
  });
}
