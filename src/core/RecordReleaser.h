#pragma once
// RecordReleaser: lets go of hit records on a thread of its own.
//
// When the hit container drops its oldest hits past the limit, the records'
// memory (a few dozen texts each) would be freed on the UI thread, costing
// about as much as filing them did. The hit reception hands dropped records
// here instead: Release keeps a reference, and the releaser's thread drops
// it a moment later. A record that a row, a balloon or a worker still holds
// lives on exactly as before; only where its last reference goes changes.
//
// Threads: Release, Flush and the destructor on one thread (the owner's, the
// UI thread for the reception); the releasing thread starts with the first
// batch. Records are handed over in batches of kBatch, so the thread wakes
// once per batch; at most kBatch - 1 records wait on the owner's side. The
// destructor hands over the rest, lets the thread release everything and
// joins it.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "core/CarContainerList.h"

class RecordReleaser {
 public:
  static constexpr std::size_t kBatch = 256;
  // Emptied batch arrays kept for the owner's next batches.
  static constexpr std::size_t kSpareBatches = 4;

  RecordReleaser() = default;
  ~RecordReleaser();
  RecordReleaser(const RecordReleaser&) = delete;
  RecordReleaser& operator=(const RecordReleaser&) = delete;

  // Takes a reference to each record (null entries are skipped).
  void Release(const CarContainerArray& records);
  // Takes the records themselves and leaves `records` empty: the owner's
  // thread does not touch their reference counts (nor the records' memory).
  void Take(CarContainerArray& records);
  // Hands over what waits and returns once the thread has released
  // everything it was given (tests, and before a memory figure is read).
  void Flush();

 private:
  void HandOver();
  void Run();

  CarContainerArray pending_;  // the owner's side, not yet handed over
  std::mutex mu_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<CarContainerArray> queue_;
  std::vector<CarContainerArray> spare_;  // emptied by the thread, room kept
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
