/*
 * A mutex-guarded job queue and the thread that empties it. Post fills the queue and wakes Loop,
 * which holds the lock only to pick a job and settle its state, so a running job blocks neither
 * Post nor Pending. Of the two condition variables on that mutex, one wakes the worker and the
 * other wakes the waiters in Drain and StopWithin.
 */
#include "actions/SerialWorker.h"

#include <exception>

#include "core/Logger.h"

SerialWorker::~SerialWorker() { Stop(); }

bool SerialWorker::Post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mu_);
  if (stopped_) return false;
  jobs_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  wake_.notify_one();
  return true;
}

bool SerialWorker::Drain(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(mu_);
  return idle_.wait_for(lock, bound, [this] { return jobs_.empty() && !running_; });
}

std::size_t SerialWorker::Pending() const {
  std::lock_guard<std::mutex> lock(mu_);
  return jobs_.size() + (running_ ? 1 : 0);
}

void SerialWorker::Stop() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopped_ = true;
    jobs_.clear();
    // Taken out under the lock but joined after it: Loop needs mu_ to finish, so joining while
    // holding it would deadlock.
    worker.swap(thread_);
    wake_.notify_all();
    idle_.notify_all();
  }
  if (worker.joinable()) worker.join();
}

bool SerialWorker::StopWithin(std::chrono::milliseconds bound) {
  std::thread worker;
  {
    std::unique_lock<std::mutex> lock(mu_);
    stopped_ = true;
    jobs_.clear();
    wake_.notify_all();
    idle_.notify_all();
    // Once no job runs, the loop sees the stop and returns at once.
    if (!idle_.wait_for(lock, bound, [this] { return !running_; })) return false;
    worker.swap(thread_);
  }
  if (worker.joinable()) worker.join();
  return true;
}

void SerialWorker::Loop() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stopped_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopped
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      TheLogger().Log(std::string("Hintergrundauftrag fehlgeschlagen: ") + e.what());
    }
    job = nullptr;  // what the job holds goes before the worker counts as idle
    lock.lock();
    running_ = false;
    // This also serves StopWithin, which waits on running_ alone: it has emptied the queue, and
    // Post refuses new jobs.
    if (jobs_.empty()) idle_.notify_all();
  }
}
