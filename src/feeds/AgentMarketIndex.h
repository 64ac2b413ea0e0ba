#pragma once
// AgentMarketIndex: the agents of a snapshot grouped by market key, for the
// filter driver's quick walk (ZRServerFilterBase::Filter) when no filter
// reasons are kept. A vehicle then visits only the listed agents of the key
// its filter serves, in snapshot order, and an agent whose make wish the
// vehicle's make does not contain, or whose price bounds the vehicle's price
// misses, is passed over without its chain being run.
//
// Built with the snapshot on the UI thread (BuildAgentSnapshot) and never
// changed afterwards; any thread reads it. It holds agent positions, not
// pointers, so a copied snapshot keeps a valid index.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct AgentCriteria;

// One agent of a market key: its position in the snapshot, the slot of its
// make wish in AgentMarketIndex::makes (kAnyMake: every make passes) and its
// price bounds as the price criteria compare them (the lowest and highest
// number when a bound is not set), on the net price when the agent wants it.
struct IndexedAgent {
  std::uint32_t agent = 0;
  std::uint32_t makeSlot = 0;
  bool netPrice = false;
  long priceLow = std::numeric_limits<long>::min();
  long priceHigh = std::numeric_limits<long>::max();
};

// The listed agents of one market key, in snapshot order.
struct MarketAgents {
  std::string marketKey;
  std::vector<IndexedAgent> agents;
};

struct AgentMarketIndex {
  static constexpr std::uint32_t kAnyMake = UINT32_MAX;

  // The number of agents the index was built over; the driver uses the index
  // only when it equals the snapshot's (a snapshot put together by hand has
  // none).
  std::size_t agentCount = 0;
  // Tells indexes apart for what a walk keeps about one (PageMakeCandidates):
  // each built index has a number of its own; a copy keeps it.
  std::uint64_t serial = 0;
  std::vector<MarketAgents> markets;  // one per market key with a listed agent
  std::vector<std::string> makes;     // the distinct make wishes (upper, no blanks)

  // The agents of the key (compared exactly); null when no listed agent has it.
  const MarketAgents* Find(std::string_view marketKey) const;
  // Whether the index describes these agents.
  bool Covers(const std::vector<AgentCriteria>& agents) const;
};

// The index of prepared agents (AgentCriteria::marketKey, listed, make).
AgentMarketIndex BuildAgentMarketIndex(const std::vector<AgentCriteria>& agents);
