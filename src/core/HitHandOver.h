#pragma once
// HitHandOver: the way a hit travels from the worker that found it to the UI
// thread, which files it. The worker calls Deliver with the filing as a task;
// the task joins a queue that the UI thread drains (one drain is posted
// through the function the owner gives, e.g. a queued call in the window's
// event loop, for all tasks waiting at that moment), and the worker waits
// until its task has run. So hits are filed one after the other, in the order
// the workers hand them over, a fast worker cannot run ahead of the UI thread
// (at most one waiting hit per worker), and the UI thread is woken once per
// drain rather than once per hit. While several workers send, their hits
// gather for a moment (until one of each waits, at most a millisecond) so
// that one drain files them together; the waiting for that is the workers'.
//
// Shut-down: once the terminate flag is set, or after ReleaseAll, Deliver
// returns at once; workers waiting in it are let go (a task that has not
// started yet is then never run). The window calls ReleaseAll before it joins
// the search threads, so worker and UI thread never wait on each other.
//
// Threads: Deliver on any worker; a Deliver on the UI thread itself runs the
// task in place. ReleaseAll on any thread. A posted task holds the shared
// state it needs, so it may run (and do nothing) after the hand-over is gone.
// No Qt here: the owner injects the posting.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class HitHandOver {
 public:
  using Task = std::function<void()>;
  // Runs the task later on the UI thread; must not run it in place.
  using PostToUiThread = std::function<void(Task task)>;

  // `terminate` (may be null) is the program's terminate flag; `uiThread` the
  // thread the posted tasks run on.
  HitHandOver(PostToUiThread post, const std::atomic<bool>* terminate,
              std::thread::id uiThread = std::this_thread::get_id());
  HitHandOver(const HitHandOver&) = delete;
  HitHandOver& operator=(const HitHandOver&) = delete;
  ~HitHandOver();

  // Hands the task to the UI thread and waits until it ran. False when it
  // was not run: terminate flag set, released, or no posting function.
  // Either way the task is never run after Deliver returned, so it may refer
  // to the caller's locals.
  bool Deliver(Task task);
  // Lets every waiting worker go; every later Deliver returns false at once.
  void ReleaseAll();
  bool Released() const;
  // Workers waiting in Deliver now (tests, diagnostics).
  int Waiting() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;  // null without a posting function
  const std::atomic<bool>* terminate_;
  std::thread::id uiThread_;
};
