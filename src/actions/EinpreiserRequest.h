#pragma once
// One pricing request of the pricing dialog: a worker thread builds the body
// from a copy of the vehicle's texts, posts it to the maker's pricing service
// (EinpreiserClient), reads the answer and computes the margin, then hands
// the result to the deliver function - unless the request was cancelled.
//
// The dialog (UI thread) owns the request object and its worker. Closing the
// dialog cancels the request: the post under way ends within about a second,
// whatever the service does, the result is dropped and the worker is joined,
// so no worker outlives the dialog (nor the program). The deliver
// function runs on the worker thread; the dialog's one posts the result to
// the UI thread, where it is applied only while the dialog is still there.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "actions/EinpreiserMessages.h"

class MESALookUpManager;

class EinpreiserClient {
 public:
  // The service's address: the pricing host of MarketHosts and its path.
  static std::string Url();
  // The header lines of a request: "Content-Type: application/json", then
  // "kolibra-license: " and the customer id.
  static std::string Headers(const std::string& customerId);
  // Posts the body; the answer, or an empty text when the request failed,
  // the status was not 200 (the web log says why) or the stop flag was set.
  static std::string Post(const std::string& body, const std::string& customerId,
                          const std::atomic<bool>* stop = nullptr);
};

// The worker's whole work for one vehicle: build, post, parse, margin. An
// empty answer gives the error "No Response" with the code "-1".
EinpreiserResult EinpreiserThread(const EinpreiserVehicle& vehicle, const EinpreiserSettings& settings,
                                  const MESALookUpManager& lookup, const std::atomic<bool>* stop = nullptr);

class EinpreiserRequest {
 public:
  using Deliver = std::function<void(const EinpreiserResult& result)>;

  // The lookup outlives the request (the program's reference data).
  EinpreiserRequest(EinpreiserVehicle vehicle, EinpreiserSettings settings, const MESALookUpManager& lookup);
  // Cancels and joins the worker (within about a second).
  ~EinpreiserRequest();
  EinpreiserRequest(const EinpreiserRequest&) = delete;
  EinpreiserRequest& operator=(const EinpreiserRequest&) = delete;

  // Starts the worker (once); it calls deliver with the result unless the
  // request is cancelled by then.
  void Start(Deliver deliver);
  // From now on no result is delivered; the post under way ends.
  void Cancel();
  bool Running() const;
  // Waits until the worker has finished (tests): true when it has.
  bool WaitUntilDone(std::chrono::milliseconds timeout) const;
  // Workers of all requests that have not finished yet, also of requests
  // whose object is gone (tests wait for none before they end).
  static int RunningWorkers();

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::thread worker_;
  EinpreiserVehicle vehicle_;
  EinpreiserSettings settings_;
  const MESALookUpManager& lookup_;
};
