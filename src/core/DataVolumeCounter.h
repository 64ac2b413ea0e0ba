#pragma once
// The data volume of the run: the bytes of every page, feed record and answer
// the workers fetched. Every fetching worker adds to it; the status line reads
// it. One process-wide 64-bit atomic counter, so workers need no lock.
#include <atomic>
#include <cstdint>

class DataVolumeCounter {
 public:
  void Add(std::uint64_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }
  std::uint64_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }
  void Reset() { bytes_.store(0, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> bytes_{0};
};

// The counter of the process.
DataVolumeCounter& TheDataVolumeCounter();
