/*
 * Each public lookup goes through Lookup, which first matches the index to the array's size, then
 * checks the found entry against the array. A failed check, or an unknown id that a walk of the
 * array does find, leads to one rebuild, after which the entry is returned without another check.
 * An id no agent has therefore costs a full walk on every call.
 */
#include "agents/AgentIdIndex.h"

namespace {

const std::vector<suchparameter*>& NoAgents() {
  static const std::vector<suchparameter*> none;
  return none;
}

}  // namespace

void AgentIdIndex::Rebuild() {
  // The generation has to move on with every rebuild: clear() destroys the entries that hints
  // point at, and only the generation comparison in Lookup keeps such a pointer from being used.
  ++generation_;
  byId_.clear();
  byId_.reserve(agents_.size());
  indexed_ = 0;
  Append(0);
  stale_ = false;
}

void AgentIdIndex::Append(std::size_t from) {
  ++generation_;
  for (std::size_t i = from; i < agents_.size(); ++i) {
    suchparameter* agent = agents_[i].get();
    // A null record gets no entry but keeps its position, so places stay true array indexes.
    if (!agent) continue;
    Entry& entry = byId_[agent->ID];
    entry.places.push_back(i);
    entry.agents.push_back(agent);
  }
  indexed_ = agents_.size();
}

const AgentIdIndex::Entry* AgentIdIndex::Indexed(const std::string& id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &it->second;
}

bool AgentIdIndex::Holds(const std::string& id, const Entry& entry) const {
  for (std::size_t k = 0; k < entry.places.size(); ++k) {
    const std::size_t place = entry.places[k];
    // The order of the tests matters: the stored pointer is dereferenced for its ID only after the
    // array is seen to hold that same pointer, so a record already freed is not read.
    if (place >= agents_.size() || agents_[place].get() != entry.agents[k] || entry.agents[k]->ID != id) return false;
  }
  return true;
}

const AgentIdIndex::Entry* AgentIdIndex::Lookup(const std::string& id, Hint* hint) {
  if (stale_ || agents_.size() < indexed_) Rebuild();
  else if (agents_.size() > indexed_) Append(indexed_);
  // Within one generation the map's entries neither move nor change ids, so
  // a hint's entry is what Indexed(id) gives.
  const Entry* entry = hint && hint->entry && hint->generation == generation_ ? static_cast<const Entry*>(hint->entry)
                                                                               : Indexed(id);
  if (entry && Holds(id, *entry)) {
    if (hint) {
      hint->entry = entry;
      hint->generation = generation_;
    }
    return entry;
  }
  if (!entry) {
    // Unknown here: an agent may have got the id in place since (the window
    // tells of every such change, but the array is the truth).
    bool inArray = false;
    for (const auto& a : agents_)
      if (a && a->ID == id) {
        inArray = true;
        break;
      }
    if (!inArray) return nullptr;
  }
  Rebuild();
  return Indexed(id);
}

suchparameter* AgentIdIndex::Find(const std::string& id) {
  const Entry* entry = Lookup(id);
  return entry && !entry->agents.empty() ? entry->agents.front() : nullptr;
}

long AgentIdIndex::FindPlace(const std::string& id) {
  const Entry* entry = Lookup(id);
  return entry && !entry->places.empty() ? static_cast<long>(entry->places.front()) : -1;
}

const std::vector<suchparameter*>& AgentIdIndex::FindAll(const std::string& id) {
  const Entry* entry = Lookup(id);
  return entry ? entry->agents : NoAgents();
}

const std::vector<suchparameter*>& AgentIdIndex::FindAll(const std::string& id, Hint& hint) {
  const Entry* entry = Lookup(id, &hint);
  return entry ? entry->agents : NoAgents();
}
