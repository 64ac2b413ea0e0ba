#pragma once
// Sleepers for tests of threads that wait (platform/Sleeper.h): waits that end
// only when something wakes them, never because time ran out.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Sleeper.h"

// Installs a sleeper for the life of a scope.
class ScopedSleeper {
 public:
  explicit ScopedSleeper(Sleeper* s) { SetSleeper(s); }
  ~ScopedSleeper() { SetSleeper(nullptr); }
  ScopedSleeper(const ScopedSleeper&) = delete;
  ScopedSleeper& operator=(const ScopedSleeper&) = delete;
};

// A wait returns only when its flag is set, or when the test lets time pass
// (Tick ends every wait under way). Sleeping() counts the waits under way.
class GateSleeper : public Sleeper {
 public:
  bool Sleep(std::chrono::milliseconds, const std::atomic<bool>* wake) override {
    const int epoch = epoch_.load();
    ++sleeping_;
    while (!(wake && wake->load()) && epoch_.load() == epoch)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    --sleeping_;
    return !(wake && wake->load());
  }
  void Tick() { ++epoch_; }
  int Sleeping() const { return sleeping_.load(); }

 private:
  std::atomic<int> epoch_{0};
  std::atomic<int> sleeping_{0};
};
