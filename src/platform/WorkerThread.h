#pragma once
// WorkerThread: one std::thread that tells when its function has returned, so
// that its owner can join it within a bound. The program's end raises the
// stop flag a worker's requests watch, saves, and then joins each worker
// with JoinWithin for the time the end has left; a worker whose stop flag
// works has ended by then.
//
//   WorkerThread worker;
//   worker.Start([&] { Run(stop); });
//   ...
//   stop = true;
//   if (!worker.JoinWithin(2s)) log "still running";
//
// Start, JoinWithin, Join and the destructor belong to the owner's thread;
// Ended may be asked from any thread. The destructor joins as long as it
// takes (the owner's stop flag bounds that): a worker is never detached,
// since its function uses what its owner keeps.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread() { Join(); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Joins the previous function's thread (it should have ended), then runs
  // `function` on a new one.
  void Start(std::function<void()> function) {
    Join();
    {
      std::lock_guard<std::mutex> lock(mu_);
      ended_ = false;
    }
    thread_ = std::thread([this, function = std::move(function)] {
      function();
      std::lock_guard<std::mutex> lock(mu_);
      ended_ = true;
      endedCv_.notify_all();
    });
  }
  // A thread was started and not yet joined.
  bool Joinable() const { return thread_.joinable(); }
  // The function has returned (or none was started).
  bool Ended() const {
    std::lock_guard<std::mutex> lock(mu_);
    return ended_;
  }
  // Called on the worker itself (from inside its function).
  bool OnWorker() const { return thread_.joinable() && thread_.get_id() == std::this_thread::get_id(); }
  // Waits up to `bound` for the function to return and joins the thread.
  // True when no thread is left; false (the thread still runs and stays
  // joinable) when the bound passed first.
  bool JoinWithin(std::chrono::milliseconds bound) {
    if (!thread_.joinable()) return true;
    if (OnWorker()) return false;
    {
      std::unique_lock<std::mutex> lock(mu_);
      if (!endedCv_.wait_for(lock, bound, [this] { return ended_; })) return false;
    }
    thread_.join();
    return true;
  }
  // Joins as long as it takes (nothing when called on the worker itself).
  void Join() {
    if (thread_.joinable() && !OnWorker()) thread_.join();
  }

 private:
  mutable std::mutex mu_;
  std::condition_variable endedCv_;
  bool ended_ = true;
  std::thread thread_;
};
