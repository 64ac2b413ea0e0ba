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
#include <cstdint>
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

  // What a lookup of one id found, for a caller that asks for the same ids
  // again and again (the counters of dropped hits): while the index has not
  // been rebuilt or extended since, the next lookup of that id starts from
  // it instead of hashing the id. It is checked against the array as every
  // lookup is, so the answers are exactly FindAll's. A hint belongs to one id;
  // a new one is empty.
  class Hint {
   private:
    friend class AgentIdIndex;
    const void* entry = nullptr;
    std::uint64_t generation = 0;
  };
  const std::vector<suchparameter*>& FindAll(const std::string& id, Hint& hint);

  // The array changed other than by appending: rebuild before the next lookup.
  void Invalidate() { stale_ = true; }

 private:
  struct Entry {
    std::vector<std::size_t> places;     // ascending
    std::vector<suchparameter*> agents;  // the records at those places
  };

  // The entry of the id, brought up to date; null when no agent has the id.
  const Entry* Lookup(const std::string& id, Hint* hint = nullptr);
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
  // Counts rebuilds and extensions: a hint of an older generation is not used.
  std::uint64_t generation_ = 1;
};
