/*
 * Runs one pricing request on a worker thread, from building the body to handing over the result.
 * The request object and its worker share a State, whose mutex guards the flags and the deliver
 * function, while the atomic stop flag reaches into the running post. Start works once per object,
 * Cancel drops the deliver function, and the destructor cancels before it joins.
 */
#include "actions/EinpreiserRequest.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "core/MarketHosts.h"
#include "core/WebGrab.h"

namespace {
std::atomic<int> g_runningWorkers{0};
}  // namespace

struct EinpreiserRequest::State {
  std::mutex mu;
  mutable std::condition_variable done;
  bool started = false;
  bool cancelled = false;
  bool finished = false;
  Deliver deliver;
  // Atomic because the post reads it without holding mu.
  std::atomic<bool> stop{false};  // ends the post under way
};

std::string EinpreiserClient::Url() { return GetMarketHosts().pricingService + kPricingServicePath; }

std::string EinpreiserClient::Headers(const std::string& customerId) {
  return "Content-Type: application/json\r\nkolibra-license: " + customerId;
}

// Each call has its own grabber, so the stop flag affects this post alone.
std::string EinpreiserClient::Post(const std::string& body, const std::string& customerId,
                                   const std::atomic<bool>* stop) {
  CWebGrab grab;
  grab.SetCancelFlag(stop);
  return grab.Post(Url(), Headers(customerId), body, {}, {});
}

EinpreiserResult EinpreiserThread(const EinpreiserVehicle& vehicle, const EinpreiserSettings& settings,
                                  const MESALookUpManager& lookup, const std::atomic<bool>* stop) {
  const std::string body = EinpreiserRequestBuilder::Build(vehicle, settings, lookup);
  const std::string answer = EinpreiserClient::Post(body, settings.customerId, stop);
  if (answer.empty()) {
    EinpreiserResult result;
    result.errorText = "No Response";
    result.errorCode = kPricingNoResponseCode;
    return result;
  }
  EinpreiserResult result = EinpreiserResponseParser::Parse(answer);
  // A failed result keeps the margin 0; computing it there would set the asking price against an
  // optimal price that was never read.
  if (result.Ok()) result.margin = ComputePricingMargin(vehicle.price, result.optimalPrice);
  return result;
}

EinpreiserRequest::EinpreiserRequest(EinpreiserVehicle vehicle, EinpreiserSettings settings,
                                     const MESALookUpManager& lookup)
    : state_(std::make_shared<State>()),
      vehicle_(std::move(vehicle)),
      settings_(std::move(settings)),
      lookup_(lookup) {}

// A std::thread destroyed while joinable ends the program, hence the join; a request never started
// has nothing to join. The object must not be destroyed from inside deliver, since the worker
// would then join itself.
EinpreiserRequest::~EinpreiserRequest() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void EinpreiserRequest::Start(Deliver deliver) {
  {
    std::lock_guard<std::mutex> lock(state_->mu);
    // A second call does nothing and its deliver function is discarded. The flag is not reset, so
    // a new attempt needs a new request object.
    if (state_->started) return;
    state_->started = true;
    state_->deliver = std::move(deliver);
  }
  // Counted before the thread exists, so the worker's own decrement cannot come first.
  ++g_runningWorkers;
  // The worker holds copies and a share of the State and does not use this; the lookup is captured
  // as a reference to the reference data itself.
  worker_ = std::thread([state = state_, vehicle = vehicle_, settings = settings_, &lookup = lookup_] {
    const EinpreiserResult result = EinpreiserThread(vehicle, settings, lookup, &state->stop);
    Deliver deliver;
    {
      std::lock_guard<std::mutex> lock(state->mu);
      if (!state->cancelled) deliver = std::move(state->deliver);
      state->deliver = nullptr;
    }
    // Called without the lock, so deliver may itself call Cancel or Running, which would otherwise
    // block on mu.
    if (deliver) deliver(result);
    {
      std::lock_guard<std::mutex> lock(state->mu);
      // Set after deliver has returned, so a finished request has its callback behind it. The
      // worker count falls a little later still.
      state->finished = true;
    }
    state->done.notify_all();
    --g_runningWorkers;
  });
}

void EinpreiserRequest::Cancel() {
  // Declared outside the locked block, so the function and whatever it captured are destroyed
  // after mu is released.
  Deliver dropped;
  {
    std::lock_guard<std::mutex> lock(state_->mu);
    state_->cancelled = true;
    state_->stop.store(true);
    dropped = std::move(state_->deliver);
    state_->deliver = nullptr;
  }
}

int EinpreiserRequest::RunningWorkers() { return g_runningWorkers.load(); }

bool EinpreiserRequest::Running() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->started && !state_->finished;
}

bool EinpreiserRequest::WaitUntilDone(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(state_->mu);
  // The predicate covers a worker that finished before the wait began, and a request never started
  // counts as done at once.
  return state_->done.wait_for(lock, timeout, [this] { return !state_->started || state_->finished; });
}
