#pragma once
// Helpers of the search-thread tests: a receiver that records the hit texts
// as the main window would receive them, and sleepers that let a test see or
// hold the threads' pauses.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/ApplicationConfig.h"
#include "core/HitText.h"
#include "platform/Clock.h"
#include "platform/Sleeper.h"
#include "support/RecordingReceiver.h"
#include "support/TestHttpServer.h"

// Returns at once and lets the fake clock run on by the time asked for, so a
// server handler can see the pauses between requests.
class ClockSleeper : public Sleeper {
 public:
  explicit ClockSleeper(FakeClock& clock) : clock_(clock) {}
  bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>* wake) override {
    clock_.Advance(d);
    return !(wake && wake->load());
  }

 private:
  FakeClock& clock_;
};

// The fake clock's time of each request, as a server handler records them.
class RequestTimes {
 public:
  // Records the present time; how many requests are recorded now.
  std::size_t Record() {
    std::lock_guard<std::mutex> l(mu_);
    times_.push_back(TheClock().TickMs());
    return times_.size();
  }
  // The pauses between one request and the next.
  std::vector<std::uint64_t> Pauses() const {
    std::lock_guard<std::mutex> l(mu_);
    std::vector<std::uint64_t> pauses;
    for (std::size_t i = 1; i < times_.size(); ++i) pauses.push_back(times_[i] - times_[i - 1]);
    return pauses;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::uint64_t> times_;
};

// Returns at once until the waits asked for add up to more than `budget`;
// from then on every wait holds until it is woken (a command, the stop), so a
// test can catch a thread inside its long pause.
class BudgetSleeper : public Sleeper {
 public:
  explicit BudgetSleeper(std::chrono::milliseconds budget) : budget_(budget.count()) {}
  bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>* wake) override {
    if (slept_.fetch_add(d.count()) + d.count() <= budget_) return !(wake && wake->load());
    ++holding_;
    while (!(wake && wake->load())) std::this_thread::sleep_for(std::chrono::microseconds(200));
    --holding_;
    return false;
  }
  int Holding() const { return holding_.load(); }
  // Waits (really, at most `bound`) until a thread is held.
  bool WaitUntilHolding(std::chrono::milliseconds bound) const {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (Holding() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Holding() > 0;
  }

 private:
  const long long budget_;
  std::atomic<long long> slept_{0};
  std::atomic<int> holding_{0};
};

// Random bytes: a page of garbage.
inline std::string NoisePage(unsigned seed, std::size_t size = 20000) {
  std::mt19937 random(seed);
  std::string noise(size, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  return noise;
}

// A proxy that refuses the dealer's login: every request through it gets 407.
// The settings use it (switched on, with a wrong password) for the life of
// the object and get their own proxy back after.
class ScopedRefusingProxy {
 public:
  ScopedRefusingProxy() {
    proxy_.RequireProxyAuth("haendler", "richtig");
    ProxySettings p;
    p.useProxy = true;
    p.proxyserver = "127.0.0.1";
    p.proxyPort = std::to_string(proxy_.Port());
    p.proxyuser = "haendler";
    p.proxypass = "falsch";
    theConfig.SetProxy(p);
  }
  ~ScopedRefusingProxy() { theConfig.SetProxy(saved_); }
  ScopedRefusingProxy(const ScopedRefusingProxy&) = delete;
  ScopedRefusingProxy& operator=(const ScopedRefusingProxy&) = delete;
  TestHttpServer& Server() { return proxy_; }

 private:
  ProxySettings saved_ = theConfig.GetProxy();
  TestHttpServer proxy_;
};

// How often `text` stands in `log`.
inline std::size_t CountOf(const std::string& log, const std::string& text) {
  std::size_t n = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
  return n;
}
