#pragma once
// PhoneReloadWorker: the thread on which the main window re-reads a missing
// seller's number (pages may take up to half a minute), one re-read after
// the other, each number handed back on the UI thread.
//
// The main window's telephony parts own it beside the calling controller and
// destroy it first; the window stops it at its end. Stop sets the stop flag,
// which the page and ad requests watch (they end within about a second),
// waits for the running re-read, and drops every number not yet handed back,
// so none reaches a controller or window that has gone.
//
// Threads: Run, Stop and the destructor on the UI thread; the work on the
// worker; `done` on the UI thread through the given hand-over.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "actions/SerialWorker.h"

class PhoneReloadWorker {
 public:
  // Hands a function to the UI thread (RunOnUiThread, not waiting).
  using ToUiThread = std::function<void(std::function<void()>)>;

  explicit PhoneReloadWorker(ToUiThread toUiThread);
  ~PhoneReloadWorker();
  PhoneReloadWorker(const PhoneReloadWorker&) = delete;
  PhoneReloadWorker& operator=(const PhoneReloadWorker&) = delete;

  // Queues `work`; its result goes to `done` on the UI thread. False (and
  // neither runs) once stopped.
  bool Run(std::function<std::string()> work, std::function<void(const std::string&)> done);
  // Ends the re-reading as described above; returns how many results were
  // dropped (started or queued, never handed back). Later calls return 0.
  int Stop();
  // The first half of Stop, for the program's end: sets the stop flag (the
  // running request ends within about a second), drops every number not
  // yet handed back and returns how many, without waiting. JoinWithin then
  // waits for the worker.
  int RequestStop();
  // Waits up to `bound` for the running re-read to end and joins the
  // worker; true when none is left.
  bool JoinWithin(std::chrono::milliseconds bound) { return worker_.StopWithin(bound); }
  // Set by Stop; the requests of the work watch it. Not null.
  const std::atomic<bool>* StopFlag() const { return &stop_; }
  // Re-reads queued or running whose number has not come back yet.
  int Pending() const { return pending_; }

 private:
  ToUiThread toUiThread_;
  std::atomic<bool> stop_{false};
  // True until Stop: a result arriving later is dropped.
  std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
  int pending_ = 0;  // UI thread only
  SerialWorker worker_;
};
