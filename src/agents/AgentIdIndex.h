#pragma once
// AgentIdIndex: the agents of an agent array by their id, for the lookups
// that run once per hit (the hit reception's FindAgent, the counters of
// dropped hits) and would otherwise walk the whole array each time.
//
// AgentenManager owns one over the main window's array and answers FindAgent
// from it. The array stays the window's and is changed in many places, so the
// index never trusts itself blindly:
//   - AgentenManager::AgentsChanged (the window calls it with every
//     publication of its agents: load, add, import, edit, delete, sort) marks
//     it stale, and the next lookup rebuilds it;
//   - agents appended at the end since the last lookup are added to it;
//   - an array that became shorter, and an entry whose record is no longer at
//     its place or no longer has that id, make it rebuild;
//   - an id it does not know is looked for in the array itself (what every
//     lookup did before the index existed); found there, the index rebuilds.
// So a lookup gives what a walk over the array gives: the first agent with
// exactly the id, in array order, and all agents with it for the counters.
//
// Holds raw pointers to the records, checked against the array before use;
// it owns nothing. UI thread only, like the array.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Suchparameter.h"

class AgentIdIndex {
 public:
  explicit AgentIdIndex(const AgentArray& agents) : agents_(agents) {}

  // The first agent with exactly this id; nullptr when none has it.
  suchparameter* Find(const std::string& id);
  // Its place in the array; -1 when no agent has the id.
  long FindPlace(const std::string& id);
  // Every agent with exactly this id, in array order (empty when none). Valid
  // until the next call or change of the array.
  const std::vector<suchparameter*>& FindAll(const std::string& id);

  // The array changed other than by appending: rebuild before the next lookup.
  void Invalidate() { stale_ = true; }

 private:
  struct Entry {
    std::vector<std::size_t> places;     // ascending
    std::vector<suchparameter*> agents;  // the records at those places
  };

  // The entry of the id, brought up to date; null when no agent has the id.
  const Entry* Lookup(const std::string& id);
  // The entry as the index holds it, without the check.
  const Entry* Indexed(const std::string& id) const;
  // Every place of the entry still holds its record, with the id.
  bool Holds(const std::string& id, const Entry& entry) const;
  void Rebuild();
  void Append(std::size_t from);

  const AgentArray& agents_;
  std::unordered_map<std::string, Entry> byId_;
  std::size_t indexed_ = 0;  // the array's size when it was last indexed
  bool stale_ = true;
};
