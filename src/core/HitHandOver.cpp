#include "core/HitHandOver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// A terminate flag set without ReleaseAll is seen within this slice.
constexpr std::chrono::milliseconds kTerminateSlice{50};
// The most parcels one drain runs before the UI thread sees to its other
// events.
constexpr std::size_t kDrainBound = 64;
// A worker that delivered within this time counts as one still sending.
constexpr std::chrono::milliseconds kSenderActive{10};
// The longest a parcel waits for those of the other senders before the
// drain is posted without them.
constexpr std::chrono::milliseconds kGatherAtMost{1};
// How often a worker looks for its parcel to be done before it sleeps. The
// UI thread files a hit in microseconds; a worker that is still looking when
// that happens needs no wake-up call from it.
constexpr int kLookChecks = 200;

// One hit on its way: the task and how far it got. It lives on the stack of
// its worker, which waits in Deliver until the task ran, or takes it out of
// the queue before it leaves without it. Once `done` is set, the UI thread
// touches the parcel no more, unless its worker sleeps on done_cv (the
// worker cannot leave before it has the lock again).
struct Parcel {
  explicit Parcel(HitHandOver::Task& t) : task(t) {}
  HitHandOver::Task& task;
  std::condition_variable done_cv;  // its worker sleeps on it
  bool running = false;
  std::atomic<bool> done{false};  // set under the lock; read by a looking worker without it
  bool sleeping = false;          // its worker waits on done_cv
};

}  // namespace

// The parcels waiting for the UI thread, in the order they came.
//
// Waking the UI thread costs far more than filing a hit, so the parcels of a
// burst travel together: while several workers are sending, the drain is
// posted once a parcel of each of them waits (each worker has at most one),
// or when the first of them has waited kGatherAtMost. A lone sender's parcel
// goes at once. The workers do this waiting; the UI thread never waits for
// them. One drain runs the parcels that wait, and those that come meanwhile,
// up to a bound; the rest get the next drain, so other events of the UI
// thread are not held up.
struct HitHandOver::Shared {
  explicit Shared(PostToUiThread p) : post(std::move(p)) {}

  const PostToUiThread post;
  std::mutex mu;
  std::deque<Parcel*> queue;
  bool drainPosted = false;
  Steady::time_point gatherUntil;  // when the parcels waiting go without the others
  std::vector<std::pair<std::thread::id, Steady::time_point>> senders;  // last delivery of each
  std::atomic<bool> released{false};                                     // written under the lock
  std::atomic<int> waiting{0};

  // Notes the sender; the number of senders active now.
  std::size_t NoteSender(Steady::time_point now) {
    const std::thread::id me = std::this_thread::get_id();
    std::erase_if(senders, [&](const auto& s) { return s.first != me && now - s.second > kSenderActive; });
    const auto it = std::find_if(senders.begin(), senders.end(), [&](const auto& s) { return s.first == me; });
    if (it != senders.end()) it->second = now;
    else senders.emplace_back(me, now);
    return senders.size();
  }

  // Marks the drain posted; the caller posts it after unlocking. Workers
  // asleep while their parcels gathered look out for them from now on.
  void MarkPosted() {
    drainPosted = true;
    for (Parcel* p : queue)
      if (p->sleeping) {
        p->done_cv.notify_one();
        p->sleeping = false;  // called once; the drain need not call it again
      }
  }

  static void Post(const std::shared_ptr<Shared>& self) {
    self->post([self] { Drain(self); });
  }

  // Runs on the UI thread.
  static void Drain(const std::shared_ptr<Shared>& self) {
    std::unique_lock<std::mutex> lock(self->mu);
    std::size_t due = kDrainBound;
    while (due-- > 0 && !self->queue.empty()) {
      Parcel* parcel = self->queue.front();
      self->queue.pop_front();
      if (self->released) continue;  // its worker leaves without it
      parcel->running = true;
      lock.unlock();
      parcel->task();
      lock.lock();
      // Only a sleeping worker needs the call. It is called under the lock,
      // and whether it sleeps is read before `done` is set: a worker that is
      // not asleep may leave, parcel and all, once it sees `done`.
      const bool asleep = parcel->sleeping;
      parcel->done = true;
      if (asleep) parcel->done_cv.notify_one();
    }
    if (self->queue.empty() || self->released) {
      self->drainPosted = false;
      return;
    }
    lock.unlock();
    Post(self);
  }
};

HitHandOver::HitHandOver(PostToUiThread post, const std::atomic<bool>* terminate, std::thread::id uiThread)
    : shared_(post ? std::make_shared<Shared>(std::move(post)) : nullptr), terminate_(terminate), uiThread_(uiThread) {}

HitHandOver::~HitHandOver() { ReleaseAll(); }

bool HitHandOver::Deliver(Task task) {
  // Only locals after this point: a released worker may leave after the
  // hand-over object is gone.
  const std::atomic<bool>* terminate = terminate_;
  const auto terminating = [terminate] { return terminate && terminate->load(); };
  if (!task || terminating() || !shared_) return false;
  if (std::this_thread::get_id() == uiThread_) {
    if (Released()) return false;
    task();
    return true;
  }
  Parcel parcel(task);
  const std::shared_ptr<Shared> shared = shared_;

  std::unique_lock<std::mutex> lock(shared->mu);
  if (shared->released) return false;
  const Steady::time_point now = Steady::now();
  const std::size_t senders = shared->NoteSender(now);
  shared->queue.push_back(&parcel);
  ++shared->waiting;
  if (shared->queue.size() == 1 && !shared->drainPosted) shared->gatherUntil = now + kGatherAtMost;
  bool post = !shared->drainPosted && shared->queue.size() >= senders;
  for (;;) {
    if (post) {
      post = false;
      shared->MarkPosted();
      lock.unlock();
      Shared::Post(shared);
      lock.lock();
    }
    if (shared->drainPosted && !parcel.done) {
      // Look a while before sleeping: the UI thread is usually quick. A
      // worker that sees its parcel done leaves without the lock, which the
      // UI thread is taking for the next parcels meanwhile.
      lock.unlock();
      for (int i = 0; i < kLookChecks && !parcel.done.load(std::memory_order_acquire); ++i) {
        if (shared->released.load(std::memory_order_relaxed) || terminating()) break;
        std::this_thread::yield();
      }
      if (parcel.done.load(std::memory_order_acquire)) {
        --shared->waiting;
        return true;
      }
      lock.lock();
    }
    if (parcel.done) break;
    // Let go only before the task began: a running task finishes on the UI
    // thread, which does not wait for this worker.
    if (!parcel.running && (shared->released || terminating())) {
      std::erase(shared->queue, &parcel);
      break;
    }
    auto slice = std::chrono::duration_cast<Steady::duration>(kTerminateSlice);
    if (!shared->drainPosted) {
      const Steady::time_point t = Steady::now();
      if (t >= shared->gatherUntil) {
        post = true;
        continue;
      }
      slice = std::min(slice, shared->gatherUntil - t);
    }
    parcel.sleeping = true;
    parcel.done_cv.wait_for(lock, slice);
    parcel.sleeping = false;
  }
  --shared->waiting;
  return parcel.done;
}

void HitHandOver::ReleaseAll() {
  if (!shared_) return;
  std::lock_guard<std::mutex> lock(shared_->mu);
  shared_->released = true;
  for (Parcel* p : shared_->queue) p->done_cv.notify_one();
}

bool HitHandOver::Released() const {
  if (!shared_) return true;
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->released;
}

int HitHandOver::Waiting() const {
  if (!shared_) return 0;
  return shared_->waiting.load();
}
