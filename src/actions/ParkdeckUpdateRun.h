#pragma once
// ParkdeckUpdateRun: the verification of parked offers on a worker thread
// (the "Aktualisieren" button and the main window's update command run it
// over the whole Parkdeck, "Markierte Fahrzeuge aktualisieren" over the
// marked rows). One run at a time.
//
// At its start (UI thread) the run takes a snapshot of the entries: each
// entry's pointer, active flag, market key, detail URL and listing id. The
// worker checks them one after the other with ParkdeckVerifier and never
// touches an entry: every result, like every progress text
// ("<pos>i</pos><of>n</of>", first "<pos>0</pos><of>0</of>", last
// "<pos>-1</pos><of>-1</of>") and the end, is queued and handed to the UI
// thread through the poster; there the result is written into the entry and
// the listener is called. Entries parked after the start are not visited.
//
// Between two entries the worker stops when Cancel was called or the
// program's terminate flag is set; the run still ends normally (last
// progress text, finished). Cancel also ends the read under way: the reader
// gets the flag for its requests. Join waits, within a bound, for the worker
// and hands over what it left. At shut-down the main window cancels the run
// when the end begins, joins it within the time before the saves, saves the
// Parkdeck with what was handed over, and joins a run that missed that time
// after the saves. The destructor cancels and joins.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "actions/ParkdeckVerifier.h"

// Why a start is refused: the box the window shows.
struct ParkdeckUpdateRefusal {
  std::string caption;
  std::string text;
  int extraHeight = 0;
};

class ParkdeckUpdateRun {
 public:
  // Hands a function to the UI thread without waiting (RunOnUiThread).
  using Poster = std::function<void(std::function<void()>)>;
  // Called on the UI thread.
  struct Listener {
    std::function<void(const std::string& progressText)> progress;
    std::function<void()> finished;
  };

  static constexpr int kMaxAutoScout24All = 50;        // run over every entry
  static constexpr int kMaxAutoScout24Selected = 100;  // run over the marked rows
  static constexpr const char* kCaption = "Parkplatz aktualisieren";
  static constexpr const char* kTooManyParkedText =
      "Es befinden sich zu viele Fahrzeuge im Parkplatz.\nEine Aktualisierung ist nicht möglich.";
  static constexpr const char* kTooManySelectedText =
      "Sie haben zuviele Fahrzeuge ausgewählt.\nEine Aktualisierung ist nicht möglich.";
  static constexpr const char* kAlreadyRunningText = "Es wird bereits eine Aktualisierung ausgeführt.";

  // The progress text of position `pos` of `total`.
  static std::string ProgressText(int pos, int total);
  // Reads a progress text back; false when it is none.
  static bool ReadProgressText(const std::string& text, int& pos, int& total);
  // Counts the entries of market "AutoScout24" exactly (active or not).
  static int CountAutoScout24(const std::vector<ParkdeckCarContainerPtr>& entries);

  // `reader` is shared with the worker; `post` hands work to the UI thread;
  // `terminate` (may be null) is the program's terminate flag.
  ParkdeckUpdateRun(std::shared_ptr<ParkdeckOfferReader> reader, Poster post,
                    const std::atomic<bool>* terminate = nullptr);
  ~ParkdeckUpdateRun();
  ParkdeckUpdateRun(const ParkdeckUpdateRun&) = delete;
  ParkdeckUpdateRun& operator=(const ParkdeckUpdateRun&) = delete;

  // The checks before a run over the whole Parkdeck (`activeAutoScout24`:
  // its active "AutoScout24" entries, `count`: all its entries): a refusal
  // to show, or nullopt. Nothing and no refusal for an empty Parkdeck is
  // told apart by `count` 0 (the caller then stops silently).
  std::optional<ParkdeckUpdateRefusal> RefuseAll(int activeAutoScout24) const;
  // The same for the marked entries.
  std::optional<ParkdeckUpdateRefusal> RefuseSelected(const std::vector<ParkdeckCarContainerPtr>& marked) const;

  // Starts the worker over the entries (UI thread). False when a run is
  // active (its end not yet handed over) or there is nothing to check.
  bool Start(const std::vector<ParkdeckCarContainerPtr>& entries, Listener listener);
  // From the accepted start until its end has been handed over.
  bool IsRunning() const { return running_; }
  // Asks the worker to stop before the next entry.
  void Cancel();
  // Waits up to `bound` for the worker to end and hands over what it left
  // (UI thread). True when no worker runs any more.
  bool Join(std::chrono::milliseconds bound);
  // Hands over the results queued so far (UI thread).
  void DeliverPending();

 private:
  struct Target {
    ParkdeckCarContainerPtr entry;
    bool active = false;
    std::string market, detailUrl, listingId;
  };
  // What the worker and the posted functions share; outlives the run.
  struct Shared {
    std::mutex mu;
    std::condition_variable ended;
    std::deque<std::function<void()>> pending;
    bool workerDone = true;
    bool alive = true;
  };

  void Work(std::vector<Target> targets);
  void Queue(std::function<void()> event);
  static void Drain(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<ParkdeckOfferReader> reader_;
  Poster post_;
  const std::atomic<bool>* terminate_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::atomic<bool> cancel_{false};
  bool running_ = false;  // UI thread only
  Listener listener_;
  std::thread worker_;
};
