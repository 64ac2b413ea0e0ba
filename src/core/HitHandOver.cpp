#include "core/HitHandOver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// A terminate flag set without ReleaseAll is seen within this slice.
constexpr std::chrono::milliseconds kTerminateSlice{50};
}  // namespace

struct HitHandOver::Shared {
  std::mutex mu;
  std::condition_variable cv;
  bool released = false;
  int waiting = 0;
};

namespace {
// One hand-over's state, shared by the waiting worker and the posted task.
struct Parcel {
  bool running = false;
  bool done = false;
  bool abandoned = false;  // the worker left without it; never run it
};
}  // namespace

HitHandOver::HitHandOver(PostToUiThread post, const std::atomic<bool>* terminate, std::thread::id uiThread)
    : shared_(std::make_shared<Shared>()), post_(std::move(post)), terminate_(terminate), uiThread_(uiThread) {}

HitHandOver::~HitHandOver() { ReleaseAll(); }

bool HitHandOver::Deliver(Task task) {
  const auto terminating = [this] { return terminate_ && terminate_->load(); };
  if (!task || terminating() || !post_) return false;
  if (std::this_thread::get_id() == uiThread_) {
    if (Released()) return false;
    task();
    return true;
  }
  auto parcel = std::make_shared<Parcel>();
  {
    std::lock_guard<std::mutex> lock(shared_->mu);
    if (shared_->released) return false;
    ++shared_->waiting;
  }
  std::shared_ptr<Shared> shared = shared_;
  post_([shared, parcel, task = std::move(task)] {
    {
      std::lock_guard<std::mutex> lock(shared->mu);
      if (parcel->abandoned) return;
      parcel->running = true;
    }
    task();
    {
      std::lock_guard<std::mutex> lock(shared->mu);
      parcel->done = true;
    }
    shared->cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(shared->mu);
  for (;;) {
    if (parcel->done) break;
    // Let go only before the task began: a running task finishes on the UI
    // thread, which does not wait for this worker.
    if (!parcel->running && (shared->released || terminating())) {
      parcel->abandoned = true;
      break;
    }
    shared->cv.wait_for(lock, kTerminateSlice);
  }
  --shared->waiting;
  return parcel->done;
}

void HitHandOver::ReleaseAll() {
  {
    std::lock_guard<std::mutex> lock(shared_->mu);
    shared_->released = true;
  }
  shared_->cv.notify_all();
}

bool HitHandOver::Released() const {
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->released;
}

int HitHandOver::Waiting() const {
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->waiting;
}
