#pragma once
// The CPU time of the calling thread, for benchmarks that time the program's
// code and its bare baseline interleaved in one run and report their ratio.
#include <malloc.h>
#include <time.h>

#include <cstdint>

inline std::int64_t ThreadNanos() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Reading the thread clock is a system call here, costing about as much as a
// step of a few microseconds. Steps that short are timed in runs of this many,
// so the clock's cost does not pull their ratio towards 1.
constexpr int kTimedRun = 32;

// Keeps freed memory in the process: without it, a run's memory given back at
// its end comes back as fresh pages, and both sides of a ratio pay page faults
// that a single step never sees.
inline void KeepFreedMemory() {
  static const bool kept = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
  }();
  (void)kept;
}

// The thread CPU time of kTimedRun calls of step(i), i = 0 .. kTimedRun - 1.
template <class F>
std::int64_t TimeRun(F&& step) {
  const std::int64_t t0 = ThreadNanos();
  for (int i = 0; i < kTimedRun; ++i) step(i);
  return ThreadNanos() - t0;
}
