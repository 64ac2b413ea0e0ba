/*
 * Waits that a flag can end early, passed to the installed sleeper or, while none is set, to the
 * system one.
 */
#include "platform/Sleeper.h"

#include <thread>

namespace {
SystemSleeper g_systemSleeper;
std::atomic<Sleeper*> g_sleeper{nullptr};
}  // namespace

bool SystemSleeper::Sleep(std::chrono::milliseconds d, const std::atomic<bool>* terminate) {
  // Sleep in short slices so a terminate request is seen within 50 ms.
  const auto end = std::chrono::steady_clock::now() + d;
  for (;;) {
    // Tested before the time, so a set flag gives false even when the wait is zero or just over.
    if (terminate && terminate->load()) return false;
    auto now = std::chrono::steady_clock::now();
    if (now >= end) return true;
    // The last slice is only the rest: 120 ms become about 50, 50 and 20.
    auto slice = std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(50));
    std::this_thread::sleep_for(slice);
  }
}

bool InstantSleeper::Sleep(std::chrono::milliseconds d, const std::atomic<bool>* terminate) {
  calls++;
  totalMs += d.count();
  return !(terminate && terminate->load());
}

Sleeper& TheSleeper() {
  Sleeper* s = g_sleeper.load();
  return s ? *s : g_systemSleeper;
}
void SetSleeper(Sleeper* s) { g_sleeper.store(s); }

bool SleepUnlessTerminated(std::chrono::milliseconds d, const std::atomic<bool>* terminate) {
  return TheSleeper().Sleep(d, terminate);
}
