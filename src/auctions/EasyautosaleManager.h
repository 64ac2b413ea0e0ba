#pragma once
// EasyautosaleManager: the easyautosale live search. Every run reads the 93
// per-make RSS feeds of the marketplace one after the other, keeps the
// listings it has not seen before (by their link), hands each feed's kept
// listings to the delegate and runs each of them past the agents with an
// EasyautosaleFilter; a hit text goes to the reader record's window like the
// hits of every other source.
//
// The main window owns one manager (through its EasyautosaleService) and
// starts a run from its timer 191 while the reader record is not busy. The
// manager owns the listings it keeps for the life of the program; the main
// window's easyautosale list and the auctions window share them.
//
// Threads: StartLiveSearch, Join and the setters run on the UI thread; a run
// runs on the manager's worker thread. The tables are used by the running
// worker only (one run at a time), KnownCount under their lock. The worker
// checks the program's terminate flag (and the manager's own stop) before
// each feed and each listing; the destructor stops and joins it. `busy` of
// the reader record is set before the worker starts and cleared on every way
// out of a run.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "core/CarContainerList.h"

// The run-log line of a run in which feeds gave nothing begins so.
inline constexpr const char* kEasyautosaleLoadFailed = "Easyautosale Fahrzeuge konnten nicht geladen werden";

// Who hears of the listings each feed gave.
class EasyautosaleManagerDelegate {
 public:
  virtual ~EasyautosaleManagerDelegate() = default;
  // Worker thread, after every successful fetch (also with no listing kept):
  // the feed's make word and the listings of the feed this run kept, in
  // document order. The receiver may keep the records (shared), not the array.
  virtual void VehiclesLoaded(std::string makeWord, const CarContainerArray& kept) = 0;
};

class EasyautosaleManager {
 public:
  // The waits and limits of a run.
  struct Timing {
    std::chrono::milliseconds hitPause{2};  // after each hit handed over
    unsigned receiveTimeoutMs = 20000;      // per feed request
  };

  explicit EasyautosaleManager(const std::atomic<bool>& terminate);
  ~EasyautosaleManager();
  EasyautosaleManager(const EasyautosaleManager&) = delete;
  EasyautosaleManager& operator=(const EasyautosaleManager&) = delete;

  // Not owned; set before the first run.
  void SetDelegate(EasyautosaleManagerDelegate* delegate) { delegate_ = delegate; }
  void SetReader(SourceReaderRecord* reader) { reader_ = reader; }
  void SetTiming(Timing timing) { timing_ = timing; }

  // Sets the reader's `busy` and starts a run on the worker; false (nothing
  // done) without a reader or while a run is under way.
  bool StartLiveSearch();
  // The run under way ends soon, a feed request within about a second; no
  // new run starts (any thread; the program's end asks it first).
  void RequestStop() { stop_.store(true); }
  // Waits for the run under way, if any.
  void Join();
  // One run on the calling thread (the worker's body). `busy` is cleared when
  // it ends, however it ends.
  void LoadVehiclesLiveSearch();

  // The first run that went over every feed and fetched at least one has ended.
  bool IsFirstLiveSearchDone() const { return firstLiveSearchDone_.load(); }
  // The last run that went over every feed fetched none (the feed server
  // was not reached): the auctions window says so under "easyautosale".
  bool LastRunLoadedNothing() const { return lastRunLoadedNothing_.load(); }
  // Keeps the listing unless one with its id (link) is known: true when the
  // manager took it. False for null.
  bool AddIfNew(const CarContainerPtr& listing);
  // Listings kept so far.
  std::size_t KnownCount() const;

 private:
  bool Stopping() const { return terminate_.load() || stop_.load(); }
  // One feed: fetch, read, keep, tell the delegate, filter. False when the
  // run is to end. A feed that gave nothing leaves why in `failure`.
  bool ReadFeed(std::string_view makeWord, bool& fetched, std::string& failure);

  const std::atomic<bool>& terminate_;
  std::atomic<bool> stop_{false};
  EasyautosaleManagerDelegate* delegate_ = nullptr;
  SourceReaderRecord* reader_ = nullptr;
  Timing timing_;
  std::atomic<bool> firstLiveSearchDone_{false};
  std::atomic<bool> lastRunLoadedNothing_{false};

  mutable std::mutex tableLock_;
  std::map<std::string, CarContainerPtr> vehicleTable_;  // by link, exact
  CarContainerArray vehicles_;                           // order of arrival

  std::thread worker_;
};
