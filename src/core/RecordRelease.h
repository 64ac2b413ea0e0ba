#pragma once
// Cheap hand-over of many shared records at once: the views refill their
// rows with 125,000 records that lie all over the heap, and dropping a
// reference touches the record's use count, one cache miss each when taken
// in turn. These helpers ask for the counts a few records ahead, so that the
// misses overlap. Records are made with make_shared, so a record's counts sit
// just before it; for a record made otherwise the hint is merely wasted.
// Any thread; the caller owns the array.
#include <cstddef>

#include "core/CarContainerList.h"

namespace record_release {

// How many records ahead the counts are asked for.
inline constexpr std::size_t kAhead = 16;

// Asks for the cache line of the record's use count, to be written soon.
inline void PrefetchCounts(const CarContainer* record) {
  if (record) __builtin_prefetch(reinterpret_cast<const char*>(record) - 8, 1);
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
