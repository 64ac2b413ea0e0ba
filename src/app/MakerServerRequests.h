#pragma once
// MakerServerRequests: the requests to the maker's servers that the main
// window used to wait for: the version check (at the start and every hour),
// the server routing (in the second start stage, and again when the
// customer id is entered later) and the auction data server's id pool (in
// the second start stage). Each runs on a worker of its own; its
// answer is handed to the UI thread through `post`, so the window shows and
// answers while the server keeps silent or drips.
//
// Owned by TamaroDlg. Ask*, the pending flags, RequestStop and JoinWithin
// belong to the UI thread; the answers arrive there too. The end raises the
// stop with the other workers' stops (every request watches it through
// libcurl's progress callback, so it ends within about a second) and joins
// the workers within what is left of its bound; the destructor does both
// without a bound.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/WebAccess.h"

#include "platform/WorkerThread.h"

class MakerServerRequests {
 public:
  // Hands a function to the UI thread without waiting for it; the window
  // drops it when it is gone.
  using Post = std::function<void(std::function<void()>)>;
  // The request itself, on the worker; the stop flag is its cancel flag.
  using VersionRequest = std::function<bool(const std::atomic<bool>* cancel)>;
  using RoutingRequest = std::function<std::string(const std::atomic<bool>* cancel)>;
  using IdPoolRequest = std::function<std::unique_ptr<WebAccess::Result>(const std::atomic<bool>* cancel)>;

  explicit MakerServerRequests(Post post);
  ~MakerServerRequests();
  MakerServerRequests(const MakerServerRequests&) = delete;
  MakerServerRequests& operator=(const MakerServerRequests&) = delete;

  // Starts the version request; `done(current)` runs on the UI thread.
  // False (nothing started) while one is pending or after the stop.
  bool AskVersion(VersionRequest request, std::function<void(bool current)> done);
  // Starts the routing request; `done(document)` runs on the UI thread with
  // the routing document, empty when none came. False as above.
  bool AskRouting(RoutingRequest request, std::function<void(std::string document)> done);
  // Starts the id pool request; `done(answer)` runs on the UI thread with
  // the server's answer. False as above.
  bool AskIdPool(IdPoolRequest request, std::function<void(const WebAccess::Result& answer)> done);
  // Asked and not yet answered on the UI thread.
  bool VersionPending() const { return version_.pending; }
  bool RoutingPending() const { return routing_.pending; }
  bool IdPoolPending() const { return idPool_.pending; }

  // The end: every request ends now; nothing is asked any more.
  void RequestStop() { stop_.store(true); }
  // Joins the workers within `bound`; false when one still runs.
  bool JoinWithin(std::chrono::milliseconds bound);

 private:
  struct Channel {
    bool pending = false;
    WorkerThread worker;
  };
  // Runs `request` on the channel's worker and hands its answer to `done` on
  // the UI thread.
  template <typename Answer, typename Request, typename Done>
  bool Ask(Channel& channel, Request request, Done done);

  Post post_;
  std::atomic<bool> stop_{false};
  Channel version_;
  Channel routing_;
  Channel idPool_;
};
