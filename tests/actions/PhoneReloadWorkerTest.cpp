// The worker that re-reads phone numbers: results come back through the
// hand-over to the UI thread, in order; a stop ends the running work at its
// flag, drops every result not yet handed back, and takes no more work.
#include "actions/PhoneReloadWorker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The UI thread's queue: the worker posts, the test runs what came.
class UiQueue {
 public:
  PhoneReloadWorker::ToUiThread Poster() {
    return [this](std::function<void()> fn) {
      std::lock_guard<std::mutex> lock(mu_);
      queue_.push_back(std::move(fn));
      arrived_.notify_all();
    };
  }
  // Waits (bounded) until n functions were posted in all.
  bool WaitFor(std::size_t n) {
    std::unique_lock<std::mutex> lock(mu_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return posted() >= n; });
  }
  void RunAll() {
    std::deque<std::function<void()>> now;
    {
      std::lock_guard<std::mutex> lock(mu_);
      now.swap(queue_);
      ran_ += now.size();
    }
    for (auto& fn : now) fn();
  }

 private:
  std::size_t posted() const { return queue_.size() + ran_; }
  std::mutex mu_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> queue_;
  std::size_t ran_ = 0;
};

TEST(PhoneReloadWorker, NumbersComeBackOnTheUiSideInOrder) {
  UiQueue ui;
  std::vector<std::string> got;
  PhoneReloadWorker worker(ui.Poster());
  ASSERT_TRUE(worker.Run([] { return std::string("0301"); }, [&](const std::string& n) { got.push_back(n); }));
  ASSERT_TRUE(worker.Run([] { return std::string(); }, [&](const std::string& n) { got.push_back("[" + n + "]"); }));
  EXPECT_EQ(worker.Pending(), 2);
  ASSERT_TRUE(ui.WaitFor(2));
  EXPECT_TRUE(got.empty());  // nothing is handed back outside the UI side
  ui.RunAll();
  EXPECT_EQ(got, (std::vector<std::string>{"0301", "[]"}));
  EXPECT_EQ(worker.Pending(), 0);
  EXPECT_EQ(worker.Stop(), 0);
}

TEST(PhoneReloadWorker, StopEndsTheRunningWorkAtItsFlagAndDropsItsResult) {
  UiQueue ui;
  std::vector<std::string> got;
  bool queuedRan = false;
  std::mutex mu;
  std::condition_variable cv;
  bool started = false;
  {
    PhoneReloadWorker worker(ui.Poster());
    const std::atomic<bool>* stop = worker.StopFlag();
    ASSERT_TRUE(worker.Run(
        [&, stop] {
          {
            std::lock_guard<std::mutex> lock(mu);
            started = true;
          }
          cv.notify_all();
          // A page that never ends, but for the stop flag.
          while (!stop->load()) std::this_thread::yield();
          return std::string("0301");
        },
        [&](const std::string& n) { got.push_back(n); }));
    ASSERT_TRUE(worker.Run(
        [&] {
          queuedRan = true;
          return std::string("0302");
        },
        [&](const std::string& n) { got.push_back(n); }));
    {
      std::unique_lock<std::mutex> lock(mu);
      ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return started; }));
    }
    EXPECT_EQ(worker.Stop(), 2);  // the running one and the queued one
    EXPECT_TRUE(worker.StopFlag()->load());
    EXPECT_FALSE(worker.Run([] { return std::string("0303"); }, [&](const std::string& n) { got.push_back(n); }));
    EXPECT_EQ(worker.Stop(), 0);
    ui.RunAll();  // the running work's result arrived after the stop
  }
  ui.RunAll();
  EXPECT_FALSE(queuedRan);
  EXPECT_TRUE(got.empty());
}

TEST(PhoneReloadWorker, AResultArrivingAfterTheWorkerWentIsDropped) {
  UiQueue ui;
  std::vector<std::string> got;
  {
    PhoneReloadWorker worker(ui.Poster());
    ASSERT_TRUE(worker.Run([] { return std::string("0301"); }, [&](const std::string& n) { got.push_back(n); }));
    ASSERT_TRUE(ui.WaitFor(1));
  }  // destroyed with the number still on its way
  ui.RunAll();
  EXPECT_TRUE(got.empty());
}

}  // namespace
