// Workers handing hits to a UI thread: every hit filed once, in each worker's
// order, the workers released at the end without waiting for the UI thread.
#include "core/HitHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A stand-in for the window's event loop: a thread that runs posted tasks,
// and can be held so that tasks pile up.
class FakeUiThread {
 public:
  FakeUiThread() : thread_([this] { Run(); }) {}
  ~FakeUiThread() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
      held_ = false;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Post(HitHandOver::Task task) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      tasks_.push_back(std::move(task));
      ++posted_;
    }
    cv_.notify_all();
  }
  void Hold(bool on) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      held_ = on;
    }
    cv_.notify_all();
  }
  // Runs a task on the loop and waits for it (a "UI thread" action).
  void RunAndWait(HitHandOver::Task task) {
    std::mutex m;
    std::condition_variable done;
    bool ran = false;
    Post([&] {
      task();
      std::lock_guard<std::mutex> lock(m);
      ran = true;
      done.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    done.wait(lock, [&] { return ran; });
  }
  std::thread::id Id() const { return thread_.get_id(); }
  int Posted() {
    std::lock_guard<std::mutex> lock(mu_);
    return posted_;
  }
  HitHandOver::PostToUiThread Poster() {
    return [this](HitHandOver::Task t) { Post(std::move(t)); };
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || (!held_ && !tasks_.empty()); });
      if (stop_ && (held_ || tasks_.empty())) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<HitHandOver::Task> tasks_;
  bool held_ = false;
  bool stop_ = false;
  int posted_ = 0;
  std::thread thread_;
};

void WaitUntil(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::yield();
}

TEST(HitHandOverThreads, FourWorkersFileEveryHitInTheirOrder) {
  FakeUiThread ui;
  std::atomic<bool> terminate{false};
  HitHandOver handOver(ui.Poster(), &terminate, ui.Id());
  // Touched on the UI thread only, as the window's counters and lists are.
  std::vector<std::pair<int, int>> filed;
  int counter = 0;
  constexpr int kWorkers = 4, kHits = 50;
  std::atomic<int> delivered{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kHits; ++i) {
        if (handOver.Deliver([&, w, i] {
              ++counter;
              filed.emplace_back(w, i);
            }))
          ++delivered;
      }
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(delivered.load(), kWorkers * kHits);
  std::vector<int> next(kWorkers, 0);
  ui.RunAndWait([&] {
    EXPECT_EQ(counter, kWorkers * kHits);
    ASSERT_EQ(filed.size(), static_cast<std::size_t>(kWorkers * kHits));
    for (const auto& [w, i] : filed) EXPECT_EQ(i, next[w]++) << "worker " << w;
  });
  EXPECT_EQ(handOver.Waiting(), 0);
}

TEST(HitHandOverThreads, SendersThatStoppedDoNotHoldUpTheOneLeft) {
  FakeUiThread ui;
  HitHandOver handOver(ui.Poster(), nullptr, ui.Id());
  int filed = 0;  // UI thread only
  // Three senders hand over a hit each at the same time, then stop.
  std::vector<std::thread> stopped;
  for (int w = 0; w < 3; ++w) stopped.emplace_back([&] { EXPECT_TRUE(handOver.Deliver([&] { ++filed; })); });
  for (std::thread& t : stopped) t.join();
  // Another goes on alone: its hits wait for theirs a moment at most.
  std::thread alone([&] {
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(handOver.Deliver([&] { ++filed; }));
  });
  alone.join();
  ui.RunAndWait([&] { EXPECT_EQ(filed, 23); });
  EXPECT_EQ(handOver.Waiting(), 0);
}

TEST(HitHandOverThreads, ReleaseLetsWaitingWorkersGoAndDropsTheirHits) {
  FakeUiThread ui;
  std::atomic<bool> terminate{false};
  HitHandOver handOver(ui.Poster(), &terminate, ui.Id());
  ui.Hold(true);  // the UI thread is busy elsewhere (say, in the shut-down)
  std::atomic<int> filed{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      if (!handOver.Deliver([&] { ++filed; })) ++refused;
    });
  WaitUntil([&] { return handOver.Waiting() == 4; });
  handOver.ReleaseAll();
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(refused.load(), 4);
  // The posted tasks still come round on the UI thread, and do nothing.
  ui.Hold(false);
  ui.RunAndWait([] {});
  EXPECT_EQ(filed.load(), 0);
  // Later deliveries are refused without posting.
  const int posted = ui.Posted();
  EXPECT_FALSE(handOver.Deliver([&] { ++filed; }));
  EXPECT_EQ(ui.Posted(), posted);
}

TEST(HitHandOverThreads, TerminateFlagEndsTheWaitWithoutRelease) {
  FakeUiThread ui;
  std::atomic<bool> terminate{false};
  HitHandOver handOver(ui.Poster(), &terminate, ui.Id());
  ui.Hold(true);
  std::atomic<bool> result{true};
  std::thread worker([&] { result = handOver.Deliver([] {}); });
  WaitUntil([&] { return handOver.Waiting() == 1; });
  terminate = true;
  worker.join();
  EXPECT_FALSE(result.load());
  // With the flag set nothing is posted at all.
  const int posted = ui.Posted();
  EXPECT_FALSE(handOver.Deliver([] {}));
  EXPECT_EQ(ui.Posted(), posted);
  ui.Hold(false);
}

TEST(HitHandOverThreads, DeliveryOnTheUiThreadRunsInPlace) {
  int ran = 0;
  HitHandOver handOver([](HitHandOver::Task) { FAIL() << "posted to itself"; }, nullptr);
  EXPECT_TRUE(handOver.Deliver([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  handOver.ReleaseAll();
  EXPECT_FALSE(handOver.Deliver([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
}

TEST(HitHandOverThreads, ATaskPostedBeforeTheHandOverWentRunsHarmlessly) {
  FakeUiThread ui;
  ui.Hold(true);
  std::atomic<int> filed{0};
  std::thread worker;
  {
    HitHandOver handOver(ui.Poster(), nullptr, ui.Id());
    worker = std::thread([&] { handOver.Deliver([&] { ++filed; }); });
    WaitUntil([&] { return handOver.Waiting() == 1; });
    handOver.ReleaseAll();
    worker.join();
  }
  ui.Hold(false);
  ui.RunAndWait([] {});
  EXPECT_EQ(filed.load(), 0);
}

}  // namespace
