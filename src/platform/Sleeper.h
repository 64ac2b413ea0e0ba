#pragma once
// Waits of worker threads. A wait ends early when the terminate flag is set;
// tests install a sleeper that returns at once (and may advance a FakeClock).
#include <atomic>
#include <chrono>

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  // Returns false when the wait ended because *terminate became true.
  virtual bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>* terminate) = 0;
};

class SystemSleeper final : public Sleeper {
 public:
  bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>* terminate) override;
};

// Returns at once; counts the time it was asked to wait.
class InstantSleeper final : public Sleeper {
 public:
  bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>* terminate) override;
  std::atomic<long long> totalMs{0};
  std::atomic<int> calls{0};
};

Sleeper& TheSleeper();
void SetSleeper(Sleeper* s);  // nullptr restores the system sleeper
// Shorthand: TheSleeper().Sleep(...)
bool SleepUnlessTerminated(std::chrono::milliseconds d, const std::atomic<bool>* terminate);
