/*
 * Gives each distinct item a fixed number, using a hash table of numbers, an entry array and one
 * character arena. NumberOf first searches without a lock and takes it only to add. All three
 * arrays get their full size at construction and never move, so readers can use them while another
 * thread adds.
 */
#include "core/TextItemDictionary.h"

#include <cstring>
#include <functional>

TextItemDictionary& TextItemDictionary::Shared() {
  // Never destroyed: records freed late at exit may still read their lists.
  static TextItemDictionary* const shared = new TextItemDictionary();
  return *shared;
}

TextItemDictionary::TextItemDictionary()
    : slots_(new std::atomic<std::uint32_t>[kSlots]),
      entries_(new Entry[kCapacity]),
      arena_(new char[kArenaBytes]) {
  // Relaxed is enough, as no other thread can know the object yet.
  for (std::size_t i = 0; i < kSlots; ++i) slots_[i].store(0, std::memory_order_relaxed);
}

TextItemDictionary::~TextItemDictionary() = default;

std::uint32_t TextItemDictionary::HashOf(std::string_view item) {
  const std::size_t h = std::hash<std::string_view>{}(item);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Linear probing that ends because the slots outnumber the possible items. On false, slot is the
// free place where the item belongs.
bool TextItemDictionary::Find(std::string_view item, std::uint32_t hash, std::uint32_t& number,
                              std::size_t& slot) const {
  constexpr std::size_t kMask = kSlots - 1;
  for (slot = hash & kMask;; slot = (slot + 1) & kMask) {
    // Pairs with the release store in NumberOf: a non-zero slot guarantees that the entry and its
    // characters are visible.
    const std::uint32_t s = slots_[slot].load(std::memory_order_acquire);
    if (s == 0) return false;
    const Entry& e = entries_[s - 1];
    if (e.size == item.size() && std::memcmp(e.text, item.data(), item.size()) == 0) {
      number = s - 1;
      return true;
    }
  }
}

bool TextItemDictionary::NumberOf(std::string_view item, std::uint32_t& number) {
  if (item.empty() || item.size() > kLongestItem) return false;
  const std::uint32_t hash = HashOf(item);
  std::size_t slot = 0;
  if (Find(item, hash, number, slot)) return true;
  std::lock_guard<std::mutex> lock(addLock_);
  // Another thread may have added it meanwhile; the probe ends at a free slot.
  if (Find(item, hash, number, slot)) return true;
  const std::uint32_t count = count_.load(std::memory_order_relaxed);
  if (count >= kCapacity) return false;
  // Cannot run out, since the arena has kLongestItem bytes for each of the kCapacity items.
  char* text = arena_.get() + arenaUsed_;
  std::memcpy(text, item.data(), item.size());
  arenaUsed_ += item.size();
  entries_[count] = Entry{text, static_cast<std::uint32_t>(item.size())};
  // Counted before it can be found: whoever sees the number sees the count.
  count_.store(count + 1, std::memory_order_release);
  // Stored last, because from here on other threads can find the item without the lock.
  slots_[slot].store(count + 1, std::memory_order_release);
  number = count;
  return true;
}
