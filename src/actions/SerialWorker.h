#pragma once
// One worker thread with a queue: jobs run one after another, in the order
// they were posted. The hit mail and the automatic CSV export each own one,
// so a burst of hits gives a queue instead of a thread per hit, and the
// jobs still never overlap.
//
// Post from any thread (the UI thread in practice); the thread starts with
// the first job. Drain waits, within a bound, until every job posted so far
// has run. The destructor drops the jobs that have not started and waits
// for the running one, so its owner makes the running job end soon first
// (the mailer aborts its transfer).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialWorker {
 public:
  SerialWorker() = default;
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Queues the job; false (and the job dropped) once Stop was called.
  bool Post(std::function<void()> job);
  // True when every posted job has run; false when the bound passed first.
  bool Drain(std::chrono::milliseconds bound);
  // Takes no further jobs, drops the waiting ones, waits for the running one.
  void Stop();
  // The same, but waits at most `bound` for the running job; true when the
  // thread has been joined, false (it still runs its job; Stop or the
  // destructor joins it later) when the bound passed first.
  bool StopWithin(std::chrono::milliseconds bound);
  // Jobs waiting or running.
  std::size_t Pending() const;

 private:
  void Loop();

  mutable std::mutex mu_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;  // a job is being run
  bool stopped_ = false;
  std::thread thread_;
};
