#include "core/HitHandOver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// A terminate flag set without ReleaseAll is seen within this slice.
constexpr std::chrono::milliseconds kTerminateSlice{50};
// The most parcels one drain runs before the UI thread sees to its other events.
constexpr std::size_t kDrainBound = 16;

// One hit on its way: the task and how far it got.
struct Parcel {
  explicit Parcel(HitHandOver::Task t) : task(std::move(t)) {}
  HitHandOver::Task task;
  std::condition_variable done_cv;  // its worker waits on it
  bool running = false;
  bool done = false;
  bool abandoned = false;  // the worker left without it; never run it
};

}  // namespace

// The parcels waiting for the UI thread, in the order they came. One posted
// drain runs those that wait, and those that come meanwhile up to a bound;
// the rest get the next drain, so other events of the UI thread are not held
// up.
struct HitHandOver::Shared {
  std::mutex mu;
  std::deque<std::shared_ptr<Parcel>> queue;
  bool drainPosted = false;
  bool released = false;
  int waiting = 0;

  // Runs on the UI thread.
  static void Drain(const std::shared_ptr<Shared>& self, const PostToUiThread& post) {
    std::unique_lock<std::mutex> lock(self->mu);
    // Parcels that come while the drain runs are taken too, up to a bound,
    // so a busy burst costs fewer wake-ups of the UI thread.
    std::size_t due = std::max(self->queue.size(), kDrainBound);
    while (due-- > 0 && !self->queue.empty()) {
      std::shared_ptr<Parcel> parcel = std::move(self->queue.front());
      self->queue.pop_front();
      if (parcel->abandoned || self->released) continue;
      parcel->running = true;
      lock.unlock();
      parcel->task();
      lock.lock();
      parcel->done = true;
      // Woken after the unlock, the worker finds the lock free.
      lock.unlock();
      parcel->done_cv.notify_one();
      lock.lock();
    }
    if (self->queue.empty() || self->released) {
      self->drainPosted = false;
      return;
    }
    lock.unlock();
    post([self, post] { Drain(self, post); });
  }
};

HitHandOver::HitHandOver(PostToUiThread post, const std::atomic<bool>* terminate, std::thread::id uiThread)
    : shared_(std::make_shared<Shared>()), post_(std::move(post)), terminate_(terminate), uiThread_(uiThread) {}

HitHandOver::~HitHandOver() { ReleaseAll(); }

bool HitHandOver::Deliver(Task task) {
  // Only locals after this point: a released worker may leave after the
  // hand-over object is gone.
  const std::atomic<bool>* terminate = terminate_;
  const auto terminating = [terminate] { return terminate && terminate->load(); };
  if (!task || terminating() || !post_) return false;
  if (std::this_thread::get_id() == uiThread_) {
    if (Released()) return false;
    task();
    return true;
  }
  auto parcel = std::make_shared<Parcel>(std::move(task));
  const std::shared_ptr<Shared> shared = shared_;
  bool postDrain = false;
  {
    std::lock_guard<std::mutex> lock(shared->mu);
    if (shared->released) return false;
    shared->queue.push_back(parcel);
    ++shared->waiting;
    postDrain = !shared->drainPosted;
    shared->drainPosted = true;
  }
  if (postDrain) {
    PostToUiThread post = post_;
    post_([shared, post] { Shared::Drain(shared, post); });
  }
  std::unique_lock<std::mutex> lock(shared->mu);
  for (;;) {
    if (parcel->done) break;
    // Let go only before the task began: a running task finishes on the UI
    // thread, which does not wait for this worker.
    if (!parcel->running && (shared->released || terminating())) {
      parcel->abandoned = true;
      break;
    }
    parcel->done_cv.wait_for(lock, kTerminateSlice);
  }
  --shared->waiting;
  return parcel->done;
}

void HitHandOver::ReleaseAll() {
  std::lock_guard<std::mutex> lock(shared_->mu);
  shared_->released = true;
  for (const std::shared_ptr<Parcel>& p : shared_->queue) p->done_cv.notify_one();
}

bool HitHandOver::Released() const {
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->released;
}

int HitHandOver::Waiting() const {
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->waiting;
}
