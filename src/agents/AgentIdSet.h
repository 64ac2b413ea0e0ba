#pragma once
// AgentIdSet: the set of agent ids a load, an append or a copy of agents
// checks every id against, so that no two agents of the array share one.
//
// Made for one pass over up to some 100,000 agents: open addressing over one
// array of slots, each with the id's hash and a view of its text, so a lookup
// touches one slot and compares the text only on equal hashes, and adding an
// id allocates nothing. The texts are the caller's (the ids in the records)
// unless added with InsertCopy, which keeps a copy in the set: a view's text
// must stay unchanged while the set lives.
//
// The empty id is never in the set: agents without id are never taken as
// duplicates. One thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/Suchparameter.h"

class AgentIdSet {
 public:
  // Room for `expected` ids before the slots grow.
  explicit AgentIdSet(std::size_t expected = 0);

  bool Contains(std::string_view id) const;
  // Adds the id's text as a view; false when it is empty or already present.
  bool Insert(std::string_view id);
  // Adds a copy of the id kept by the set; false when empty or present.
  bool InsertCopy(std::string_view id);
  // Asks the memory for the place of the id ahead of a Contains or Insert of
  // it; changes nothing.
  void Prefetch(std::string_view id) const;
  // The number of ids held.
  std::size_t size() const { return used_; }

  // The ids of every agent of the array (views into the records).
  static AgentIdSet Of(const AgentArray& agents, std::size_t more = 0);

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const char* text = nullptr;  // null: a free slot
    std::size_t size = 0;
  };

  // The slot holding the id, or the free one where it belongs.
  std::size_t SlotOf(std::string_view id, std::uint64_t hash) const;
  bool Add(std::string_view id, bool copy);
  void Grow();

  std::vector<Slot> slots_;  // a power of two, at most half used
  std::size_t used_ = 0;
  std::deque<std::string> copies_;
};

// Draws ids until one is not in the set.
std::string UnusedAgentId(const AgentIdSet& taken);
