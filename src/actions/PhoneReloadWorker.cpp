/*
 * Runs each re-read on a serial worker and returns its number through the UI hand-over. The shared
 * open_ flag outlives the object, so a late hand-over can test it before touching `this`.
 */
#include "actions/PhoneReloadWorker.h"

#include <utility>

PhoneReloadWorker::PhoneReloadWorker(ToUiThread toUiThread) : toUiThread_(std::move(toUiThread)) {}

PhoneReloadWorker::~PhoneReloadWorker() { Stop(); }

bool PhoneReloadWorker::Run(std::function<std::string()> work, std::function<void(const std::string&)> done) {
  if (!*open_ || !toUiThread_) return false;
  // The job holds what it needs; `this` is reached only on the UI thread
  // while the worker is open.
  std::shared_ptr<bool> open = open_;
  ToUiThread toUi = toUiThread_;
  const bool queued = worker_.Post([this, open, toUi, work = std::move(work), done = std::move(done)]() mutable {
    std::string number = work();
    toUi([this, open, done = std::move(done), number = std::move(number)] {
      if (!*open) return;
      --pending_;
      done(number);
    });
  });
  // Counting after Post is early enough: the matching decrement runs on the UI thread, which is
  // still busy here.
  if (queued) ++pending_;
  return queued;
}

int PhoneReloadWorker::Stop() {
  // The stop flag must be set before the wait, so that a running request can end early.
  const int dropped = RequestStop();
  worker_.Stop();
  return dropped;
}

int PhoneReloadWorker::RequestStop() {
  if (!*open_) return 0;
  *open_ = false;
  stop_.store(true);
  const int dropped = pending_;
  pending_ = 0;
  return dropped;
}
