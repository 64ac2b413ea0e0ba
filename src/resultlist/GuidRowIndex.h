#pragma once
// GuidRowIndex: vehicle id -> row position, the row index of a result list.
//
// One flat table with open addressing (linear probing, deletion by shifting
// the following entries back), so that a new row costs a probe and a store
// instead of a node allocation; a list takes a thousand new rows at once
// while hits come in. The positions are whatever the list counts in (it
// counts from a moving base); one value, kNone, is kept back to mark an empty
// slot. Ids are random, but tests and old files may bring ids that differ in
// one half only: the hash mixes both halves. Not thread-safe (the list's
// owner guards it).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/CarContainer.h"

class GuidRowIndex {
 public:
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  void Clear() {
    slots_.clear();
    size_ = 0;
  }

  // Room for n entries without growing.
  void Reserve(std::size_t n) {
    std::size_t capacity = kMinCapacity;
    while (capacity * kMaxLoadNum < n * kMaxLoadDen) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }

  // The position stored for the id; null when none.
  const std::int64_t* Find(const Guid& id) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Home(id);; i = Next(i)) {
      const Slot& s = slots_[i];
      if (s.pos == kNone) return nullptr;
      if (s.id == id) return &s.pos;
    }
  }

  // Stores the position for the id, over any it had. pos must not be kNone.
  void Set(const Guid& id, std::int64_t pos) {
    if ((size_ + 1) * kMaxLoadDen > slots_.size() * kMaxLoadNum)
      Rehash(slots_.empty() ? kMinCapacity : slots_.size() * 2);
    for (std::size_t i = Home(id);; i = Next(i)) {
      Slot& s = slots_[i];
      if (s.pos == kNone) {
        s.id = id;
        s.pos = pos;
        ++size_;
        return;
      }
      if (s.id == id) {
        s.pos = pos;
        return;
      }
    }
  }

  // Removes the id's entry when there is one.
  void Erase(const Guid& id) {
    if (slots_.empty()) return;
    std::size_t hole = Home(id);
    for (;; hole = Next(hole)) {
      if (slots_[hole].pos == kNone) return;
      if (slots_[hole].id == id) break;
    }
    // Entries after the hole that probed past it move back into it.
    for (std::size_t i = Next(hole);; i = Next(i)) {
      Slot& s = slots_[i];
      if (s.pos == kNone) break;
      const std::size_t home = Home(s.id);
      // Stays when its home lies cyclically in (hole, i].
      const bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
      if (stays) continue;
      slots_[hole] = s;
      hole = i;
    }
    slots_[hole].pos = kNone;
    --size_;
  }

 private:
  struct Slot {
    Guid id;
    std::int64_t pos = kNone;
  };
  static constexpr std::size_t kMinCapacity = 64;
  // At most 5/8 full.
  static constexpr std::size_t kMaxLoadNum = 5;
  static constexpr std::size_t kMaxLoadDen = 8;

  static std::uint64_t Hash(const Guid& g) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, g.bytes.data(), 8);
    std::memcpy(&b, g.bytes.data() + 8, 8);
    const std::uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 31);
  }
  std::size_t Home(const Guid& g) const { return static_cast<std::size_t>(Hash(g)) & (slots_.size() - 1); }
  std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.pos == kNone) continue;
      std::size_t i = Home(s.id);
      while (slots_[i].pos != kNone) i = Next(i);
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};
