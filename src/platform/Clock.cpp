/*
 * Hands out the time through one process-wide pointer, where null stands for the real clock.
 * NowTime and NowLocal follow an installed clock, while LocalTime and MakeLocalTime only convert
 * the values they are given.
 */
#include "platform/Clock.h"

#include <cstdlib>
#include <ctime>

namespace {
SystemClock g_system;
// Atomic, so threads can read it while a clock is being installed. An installed clock must outlive
// its use.
std::atomic<Clock*> g_clock{nullptr};
}  // namespace

std::chrono::system_clock::time_point SystemClock::Now() const { return std::chrono::system_clock::now(); }

// Taken from the steady clock, so setting the system time does not move it.
std::uint64_t SystemClock::TickMs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

std::chrono::system_clock::time_point FakeClock::Now() const {
  std::lock_guard<std::mutex> l(mu_);
  return now_;
}
std::uint64_t FakeClock::TickMs() const {
  std::lock_guard<std::mutex> l(mu_);
  return ticks_;
}
// Moves the time of day only; the tick count stays. Advance moves both.
void FakeClock::Set(std::time_t t) {
  std::lock_guard<std::mutex> l(mu_);
  now_ = std::chrono::system_clock::from_time_t(t);
}
void FakeClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
  Set(MakeLocalTime(year, month, day, hour, minute, second));
}
void FakeClock::Advance(std::chrono::milliseconds d) {
  std::lock_guard<std::mutex> l(mu_);
  now_ += d;
  ticks_ += static_cast<std::uint64_t>(d.count());
}

Clock& TheClock() {
  // Loaded once, so the null test and the dereference see the same pointer.
  Clock* c = g_clock.load();
  return c ? *c : g_system;
}
void SetClock(Clock* clock) { g_clock.store(clock); }

std::time_t NowTime() { return std::chrono::system_clock::to_time_t(TheClock().Now()); }

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::tm NowLocal() { return LocalTime(NowTime()); }

std::time_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // -1 lets mktime work out daylight saving itself; 0 would put summer times an hour off.
  tm.tm_isdst = -1;
  return mktime(&tm);
}

void PinLocalTimeZone() {
  if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
  // localtime_r is not required to read TZ itself, so the zone is loaded here.
  tzset();
}
