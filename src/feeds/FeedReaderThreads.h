#pragma once
// The runs of the two feed readers of the maker's vehicle server. Each run
// makes one request for the page behind the reader's record id, hands every
// record of the page to the agent filters and sends each hit text to the
// receiver (the main window), then remembers where the feed goes on.
//
// A run is a plain function called on a worker thread that the main window's
// timer starts while the reader is not busy (ServerFeedRunner, below, does
// that for the window). A run sets `busy` on entry and clears it on every way
// out, exceptions included. Every wait (back-off after a failed request, the
// pause after an error answer, the pause after a hit) goes through the
// sleeper and ends at once when `terminate` is set, and the request itself
// watches `terminate` too (libcurl's progress callback): a page that drips
// ends within about a second of the program's end.
//
// Without a routed host or without the feed account a run sends nothing; the
// run log says so once per reader.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "feeds/VehicleDetails.h"
#include "feeds/ZRServerReader.h"
#include "platform/WorkerThread.h"

class HitTextReceiver;
struct AgentSnapshot;
struct FilterRun;
struct MobileFilterSet;

void GetVehiclesFromAS24ZRServerReader(ZRServerReader& reader, HitTextReceiver* receiver,
                                       const std::atomic<bool>& terminate);
void GetVehiclesFromMobileZRServerReader(ZRServerReader& reader, HitTextReceiver* receiver,
                                         const std::atomic<bool>& terminate);

// Marks the record's new-listing flag, then lets the filter of its class (and
// the all-trucks agents where they apply) choose the agent, within the walk
// of the page (FilterRun.h). The hit text, or "". The record is handed over
// to the filter driver without a copy.
std::string DispatchMobileServerVehicle(VehicleDetails&& record, const AgentSnapshot& agents,
                                        const MobileFilterSet& filters, const FilterRun& run);

// Fills a reader at start-up: "http://" + the routed host (empty while none
// is routed), the interface path, the account and the tag of its feed.
void InitMobileZRServerReader(ZRServerReader& reader);
void InitAS24ZRServerReader(ZRServerReader& reader);

// Starts runs of one reader on a worker thread, one at a time (UI thread).
// The program's end raises `terminate` (the run's request and waits end at
// once) and joins the run within a bound (JoinWithin); the destructor joins
// what is left.
class ServerFeedRunner {
 public:
  using Run = void (*)(ZRServerReader&, HitTextReceiver*, const std::atomic<bool>&);
  ServerFeedRunner(ZRServerReader& reader, Run run, HitTextReceiver* receiver, const std::atomic<bool>& terminate);
  ~ServerFeedRunner();
  ServerFeedRunner(const ServerFeedRunner&) = delete;
  ServerFeedRunner& operator=(const ServerFeedRunner&) = delete;

  // Marks the reader busy and starts a run; false (nothing done) while the
  // previous run is under way. The lamp is the caller's (it blinks per start).
  bool StartIfIdle();
  void Join();
  // True when no run is left; false when the bound passed first.
  bool JoinWithin(std::chrono::milliseconds bound);
  ZRServerReader& Reader() { return reader_; }

 private:
  ZRServerReader& reader_;
  Run run_;
  HitTextReceiver* receiver_;
  const std::atomic<bool>& terminate_;
  WorkerThread worker_;
};
