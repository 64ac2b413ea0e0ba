#pragma once
// Helpers for the views that refill all their rows at once with up to
// 125,000 shared records lying all over the heap (the sort list window's
// two lists).
//
// - ReleaseRecords drops many references cheaply: dropping one touches the
//   record's use count, a cache miss each when taken in turn, so the counts
//   are asked for a few records ahead and the misses overlap. Records are
//   made with make_shared, so a record's counts sit just before it; for a
//   record made otherwise the hint is merely wasted.
// - RowRefillStateOf is what a multi-line row keeps of its record as of the
//   refill that made it. A pass that reads every shown record in row order
//   anyway (the sort list's suppression filter) takes it on the way, so the
//   refill need not visit the records a second time.
// Any thread; the caller owns the array and the records' state.
#include <cstddef>
#include <cstdint>

#include "core/CarContainerList.h"

namespace record_release {

// How many records ahead the counts are asked for.
inline constexpr std::size_t kAhead = 16;

// Asks for the cache line of the record's use count, to be written soon.
inline void PrefetchCounts(const CarContainer* record) {
  if (record) __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(record) - 8), 1);
}

}  // namespace record_release

// Drops every reference of the array (in order) and leaves it empty.
inline void ReleaseRecords(CarContainerArray& records) {
  const std::size_t n = records.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + record_release::kAhead < n) record_release::PrefetchCounts(records[i + record_release::kAhead].get());
    records[i].reset();
  }
  records.clear();
}

// Bits of RowRefillStateOf.
inline constexpr std::uint8_t kRowRefillSeen = 1;    // opened or marked by the dealer
inline constexpr std::uint8_t kRowRefillPriced = 2;  // carries a price proposal

inline std::uint8_t RowRefillStateOf(const CarContainer& v) {
  return static_cast<std::uint8_t>((v.seen ? kRowRefillSeen : 0) | (v.PricingPrice.empty() ? 0 : kRowRefillPriced));
}
