/*
 * Builds the agent lists on demand and keeps them per market and make, so later vehicles of the
 * same make reuse them.
 */
#include "feeds/PageMakeCandidates.h"

const std::vector<IndexedAgent>* PageMakeCandidates::Find(const AgentMarketIndex& index, const MarketAgents& market,
                                                          const std::string& make) {
  // The serial is compared too, since a new index may lie at the address of an old one.
  if (index_ != &index || serial_ != index.serial) {
    index_ = &index;
    serial_ = index.serial;
    markets_.clear();
  }
  if (!asked_) {
    asked_ = true;
    return nullptr;
  }
  Market* slot = nullptr;
  for (Market& m : markets_)
    if (m.market == &market) slot = &m;
  if (!slot) {
    // May move the elements, so the slot is taken afterwards.
    markets_.push_back({&market, {}});
    slot = &markets_.back();
  }
  auto at = slot->byMake.find(make);
  if (at == slot->byMake.end()) at = slot->byMake.emplace(make, AgentsMeetingMake(index, market, make)).first;
  return &at->second;
}

std::vector<IndexedAgent> AgentsMeetingMake(const AgentMarketIndex& index, const MarketAgents& market,
                                            const std::string& make) {
  // Starts as zeros, which MeetsMakeWish reads as not asked yet.
  std::vector<signed char> answers(index.makes.size());
  std::vector<IndexedAgent> meeting;
  for (const IndexedAgent& entry : market.agents)
    if (MeetsMakeWish(index, entry, make, answers.data())) meeting.push_back(entry);
  return meeting;
}
