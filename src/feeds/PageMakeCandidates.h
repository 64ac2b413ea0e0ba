#pragma once
// PageMakeCandidates: what the filter driver's quick walk learns about makes
// over one page of a feed. For a market key of the snapshot's index and a
// vehicle's make (upper case, no blanks: FilterVehicle::Make), the listed
// agents of that key the make can meet - those without a make wish and those
// whose wish the make contains - in snapshot order. A page brings a few dozen
// makes for hundreds of vehicles, so each list is made once per page instead
// of every vehicle asking every make wish of its key.
//
// Lives in the page's FilterRun: the walking thread owns it and nothing else
// touches it. It belongs to one snapshot index at a time; asked with another
// one, it starts afresh. A walk of a single vehicle builds nothing (the first
// ask of a run answers null and the caller asks the wishes itself).
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "feeds/AgentMarketIndex.h"

class PageMakeCandidates {
 public:
  // The agents of `market` (one of index.markets) a vehicle of `make` can
  // meet, in snapshot order; null on the first ask of the run.
  const std::vector<IndexedAgent>* Find(const AgentMarketIndex& index, const MarketAgents& market,
                                        const std::string& make);

 private:
  struct Market {
    const MarketAgents* market = nullptr;
    std::unordered_map<std::string, std::vector<IndexedAgent>> byMake;
  };

  const AgentMarketIndex* index_ = nullptr;
  std::uint64_t serial_ = 0;
  bool asked_ = false;
  std::vector<Market> markets_;
};

// Whether a vehicle of `make` meets the make wish of `entry`: it has none, or
// the make contains it (the rule of the make criterion). Each wish is asked
// once per make: answers[slot] is 0 not asked yet, 1 met, -1 not met.
inline bool MeetsMakeWish(const AgentMarketIndex& index, const IndexedAgent& entry, const std::string& make,
                          signed char* answers) {
  if (entry.makeSlot == AgentMarketIndex::kAnyMake) return true;
  signed char& answer = answers[entry.makeSlot];
  if (answer == 0) answer = make.find(index.makes[entry.makeSlot]) != std::string::npos ? 1 : -1;
  return answer > 0;
}

// The agents of `market` whose make wish `make` meets, in their order: no
// wish, or a wish the make contains (the rule of the make criterion).
std::vector<IndexedAgent> AgentsMeetingMake(const AgentMarketIndex& index, const MarketAgents& market,
                                            const std::string& make);
