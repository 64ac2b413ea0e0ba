/*
 * A hash set with linear probing that has no removal, so a probe may stop at the first free slot:
 * the id cannot lie beyond it. Add stores first and grows afterwards, which keeps at least half of
 * the slots free between calls.
 */
#include "agents/AgentIdSet.h"

#include <functional>

#include "core/AgentIdentity.h"

namespace {

std::size_t SlotsFor(std::size_t ids) {
  // Doubling from 16 keeps the size a power of two, as the masks need: 20 expected ids give 64
  // slots, which grow at the 33rd id.
  std::size_t slots = 16;
  while (slots < ids * 2) slots *= 2;
  return slots;
}

std::uint64_t HashOf(std::string_view id) { return std::hash<std::string_view>{}(id); }

}  // namespace

AgentIdSet::AgentIdSet(std::size_t expected) : slots_(SlotsFor(expected)) {}

std::size_t AgentIdSet::SlotOf(std::string_view id, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // The loop has no bound of its own; it ends because a free slot always exists.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (!s.text) return i;
    if (s.hash == hash && std::string_view(s.text, s.size) == id) return i;
  }
}

bool AgentIdSet::Contains(std::string_view id) const {
  if (id.empty()) return false;
  return slots_[SlotOf(id, HashOf(id))].text != nullptr;
}

void AgentIdSet::Prefetch(std::string_view id) const {
  if (!id.empty()) __builtin_prefetch(&slots_[HashOf(id) & (slots_.size() - 1)]);
}

bool AgentIdSet::Insert(std::string_view id) { return Add(id, false); }

bool AgentIdSet::InsertCopy(std::string_view id) { return Add(id, true); }

bool AgentIdSet::Add(std::string_view id, bool copy) {
  if (id.empty()) return false;
  const std::uint64_t hash = HashOf(id);
  Slot& s = slots_[SlotOf(id, hash)];
  if (s.text) return false;
  // The view is moved to the copy before it is stored. A deque leaves its elements in place when
  // it grows at the end, so earlier views stay valid.
  if (copy) id = copies_.emplace_back(id);
  s = Slot{hash, id.data(), id.size()};
  if (++used_ * 2 > slots_.size()) Grow();
  return true;
}

void AgentIdSet::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (!s.text) continue;
    // The ids are known to be distinct, so the stored hash and a free slot suffice; no text is
    // compared.
    std::size_t i = s.hash & mask;
    while (slots_[i].text) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

AgentIdSet AgentIdSet::Of(const AgentArray& agents, std::size_t more) {
  AgentIdSet ids(agents.size() + more);
  for (const auto& a : agents)
    if (a) ids.Insert(a->ID);
  return ids;
}

// The drawn id is not added to the set; a caller drawing several must insert each one before the
// next call.
std::string UnusedAgentId(const AgentIdSet& taken) {
  std::string id = CreateAgentId();
  while (taken.Contains(id)) id = CreateAgentId();
  return id;
}
