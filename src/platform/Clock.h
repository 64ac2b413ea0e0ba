#pragma once
// The one source of time. Everything that reads the time of day or a tick
// count goes through TheClock(), so tests can set the time.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
  // Milliseconds since an arbitrary start; never goes back.
  virtual std::uint64_t TickMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::chrono::system_clock::time_point Now() const override;
  std::uint64_t TickMs() const override;
};

// A clock that stands still until a test moves it.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::time_t start = 0) : now_(std::chrono::system_clock::from_time_t(start)) {}
  std::chrono::system_clock::time_point Now() const override;
  std::uint64_t TickMs() const override;
  void Set(std::time_t t);
  void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  void Advance(std::chrono::milliseconds d);

 private:
  mutable std::mutex mu_;
  std::chrono::system_clock::time_point now_;
  std::uint64_t ticks_ = 0;
};

Clock& TheClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

std::time_t NowTime();
// Local broken-down time of a moment (thread-safe).
std::tm LocalTime(std::time_t t);
std::tm NowLocal();
// Inverse of LocalTime; -1 when the fields give no valid time.
std::time_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second);

// Called once by main before any thread starts. When TZ is not set, sets it to
// ":/etc/localtime", the zone the C library would read anyway: with TZ unset,
// every mktime looks at /etc/localtime again, with it set the zone is read once
// and kept. A TZ the environment gives stays as it is.
void PinLocalTimeZone();

// Installs a clock for the life of a scope (tests).
class ScopedClock {
 public:
  explicit ScopedClock(Clock* c) { SetClock(c); }
  ~ScopedClock() { SetClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};
