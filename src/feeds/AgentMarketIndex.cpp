/*
 * Groups the listed agents by market key and reduces each to a position, a make slot and price
 * bounds. BuildAgentMarketIndex fills the index in one pass; readers ask Covers first and then
 * Find.
 */
#include "feeds/AgentMarketIndex.h"

#include <atomic>
#include <unordered_map>

#include "feeds/AgentSnapshot.h"

// The pointer leads into the index and is valid only as long as that lives unchanged.
const MarketAgents* AgentMarketIndex::Find(std::string_view marketKey) const {
  for (const MarketAgents& market : markets)
    if (market.marketKey == marketKey) return &market;
  return nullptr;
}

bool AgentMarketIndex::Covers(const std::vector<AgentCriteria>& agents) const {
  // Compares counts, not contents.
  return agentCount == agents.size() && agentCount <= kAnyMake;
}

AgentMarketIndex BuildAgentMarketIndex(const std::vector<AgentCriteria>& agents) {
  static std::atomic<std::uint64_t> built{0};
  AgentMarketIndex index;
  // Built numbers begin at 1, so 0 marks an index that was not built.
  index.serial = ++built;
  index.agentCount = agents.size();
  if (index.agentCount > AgentMarketIndex::kAnyMake) return index;  // never used, see Covers
  std::unordered_map<std::string, std::uint32_t> makeSlots;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    const AgentCriteria& agent = agents[i];
    // An unlisted agent takes no vehicle of any feed.
    if (!agent.listed) continue;
    MarketAgents* market = nullptr;
    for (MarketAgents& m : index.markets)
      if (m.marketKey == agent.marketKey) market = &m;
    if (!market) {
      index.markets.push_back({agent.marketKey, {}});
      // Taken after the push, which may move the whole list.
      market = &index.markets.back();
    }
    // "(BELIEBIG)" and no wish at all both let every make pass.
    std::uint32_t slot = AgentMarketIndex::kAnyMake;
    if (!agent.makeAny && !agent.make.empty()) {
      // The slot is the list size before adding: BMW, AUDI, BMW give 0, 1, 0.
      const auto [at, added] = makeSlots.try_emplace(agent.make, static_cast<std::uint32_t>(index.makes.size()));
      if (added) index.makes.push_back(agent.make);
      slot = at->second;
    }
    IndexedAgent entry;
    entry.agent = static_cast<std::uint32_t>(i);
    entry.makeSlot = slot;
    entry.netPrice = agent.netPriceWanted;
    if (agent.priceFrom.set) entry.priceLow = agent.priceFrom.value;
    if (agent.priceTo.set) entry.priceHigh = agent.priceTo.value;
    market->agents.push_back(entry);
  }
  return index;
}
