// The one-thread queue of the hit mail and the CSV export.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "actions/SerialWorker.h"

using namespace std::chrono_literals;

namespace {

// A gate a job waits at until the test opens it.
struct Gate {
  void Wait() {
    std::unique_lock<std::mutex> lock(mu);
    entered = true;
    cv.notify_all();
    cv.wait_for(lock, 20s, [this] { return open; });
  }
  void WaitEntered() {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait_for(lock, 20s, [this] { return entered; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mu);
    open = true;
    cv.notify_all();
  }
  std::mutex mu;
  std::condition_variable cv;
  bool open = false, entered = false;
};

}  // namespace

TEST(SerialWorker, RunsJobsInOrderOneAtATime) {
  SerialWorker worker;
  std::vector<int> order;  // only the worker writes it
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(worker.Post([&order, i] { order.push_back(i); }));
  ASSERT_TRUE(worker.Drain(20s));
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(worker.Pending(), 0u);
}

TEST(SerialWorker, DrainIsBoundedAndStopDropsWaitingJobs) {
  Gate gate;
  int ran = 0;
  {
    SerialWorker worker;
    worker.Post([&gate] { gate.Wait(); });
    worker.Post([&ran] { ++ran; });
    gate.WaitEntered();
    EXPECT_FALSE(worker.Drain(10ms));  // the first job still runs
    EXPECT_EQ(worker.Pending(), 2u);
    // Stop waits for the running job and drops the waiting one. It is asked
    // while the first job still runs (once a new job is refused, the stop
    // has taken effect), so the worker cannot reach the waiting job between
    // the gate's opening and the stop; jobs posted before the stop are
    // dropped with it.
    std::thread stopper([&worker] { worker.Stop(); });
    while (worker.Post([&ran] { ++ran; })) std::this_thread::yield();
    gate.Open();
    stopper.join();
    EXPECT_FALSE(worker.Post([&ran] { ++ran; }));
    EXPECT_TRUE(worker.Drain(10ms));
  }
  EXPECT_EQ(ran, 0);
}

// The program's end: the stop waits for the running job only within its
// bound, drops the waiting ones at once, and a later call joins the worker.
TEST(SerialWorker, StopWithinKeepsToItsBoundAndJoinsOnceTheJobEnds) {
  Gate gate;
  int ran = 0;
  SerialWorker worker;
  worker.Post([&gate] { gate.Wait(); });
  worker.Post([&ran] { ++ran; });
  gate.WaitEntered();
  EXPECT_FALSE(worker.StopWithin(20ms));  // the first job still runs
  EXPECT_FALSE(worker.Post([&ran] { ++ran; }));
  gate.Open();
  EXPECT_TRUE(worker.StopWithin(20s));
  EXPECT_EQ(worker.Pending(), 0u);
  EXPECT_EQ(ran, 0);
}
