// WorkerThread: a join within a bound tells a worker that still runs from
// one that has ended, and never lets a worker go.
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(WorkerThread, JoinWithinWaitsForTheBoundOnlyWhileTheWorkerRuns) {
  WorkerThread worker;
  EXPECT_TRUE(worker.JoinWithin(0ms)) << "nothing started: nothing to wait for";
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> runs{0};
  worker.Start([released, &runs] {
    released.wait();
    ++runs;
  });
  EXPECT_FALSE(worker.Ended());
  EXPECT_FALSE(worker.JoinWithin(20ms));
  EXPECT_TRUE(worker.Joinable()) << "a worker past the bound is kept, not let go";
  release.set_value();
  EXPECT_TRUE(worker.JoinWithin(10s));
  EXPECT_FALSE(worker.Joinable());
  EXPECT_EQ(runs.load(), 1);
  // A second run on the same object.
  worker.Start([&runs] { ++runs; });
  EXPECT_TRUE(worker.JoinWithin(10s));
  EXPECT_EQ(runs.load(), 2);
}

TEST(WorkerThread, TheDestructorJoinsAWorkerThatIsStillRunning) {
  std::atomic<bool> done{false};
  std::promise<void> entered, go;
  std::shared_future<void> goFuture = go.get_future().share();
  std::thread releaser;
  {
    WorkerThread worker;
    worker.Start([&done, &entered, goFuture] {
      entered.set_value();
      goFuture.wait();
      done = true;
    });
    entered.get_future().wait();
    releaser = std::thread([&go] { go.set_value(); });
  }  // waits for the worker, whenever the releaser lets it go
  EXPECT_TRUE(done.load());
  releaser.join();
}

}  // namespace
