#pragma once
// The CPU time of the calling thread, for benchmarks that time the program's
// code and its bare baseline interleaved in one run and report their ratio.
#include <time.h>

#include <cstdint>

inline std::int64_t ThreadNanos() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
