#pragma once
// One pricing request of the pricing dialog: a worker thread builds the body
// from a copy of the vehicle's texts, posts it to the maker's pricing service
// (EinpreiserClient), reads the answer and computes the margin, then hands
// the result to the deliver function - unless the request was cancelled.
//
// The dialog (UI thread) owns the request object; the worker owns the shared
// state it needs, so closing the dialog never waits for the service: the
// worker finishes in the background and its result is dropped. The deliver
// function runs on the worker thread; the dialog's one posts the result to
// the UI thread, where it is applied only while the dialog is still there.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "actions/EinpreiserMessages.h"

class MESALookUpManager;

class EinpreiserClient {
 public:
  // The service's address: the pricing host of MarketHosts and its path.
  static std::string Url();
  // The header lines of a request: "Content-Type: application/json", then
  // "kolibra-license: " and the customer id.
  static std::string Headers(const std::string& customerId);
  // Posts the body; the answer, or an empty text when the request failed or
  // the status was not 200 (the web log says why).
  static std::string Post(const std::string& body, const std::string& customerId);
};

// The worker's whole work for one vehicle: build, post, parse, margin. An
// empty answer gives the error "No Response" with the code "-1".
EinpreiserResult EinpreiserThread(const EinpreiserVehicle& vehicle, const EinpreiserSettings& settings,
                                  const MESALookUpManager& lookup);

class EinpreiserRequest {
 public:
  using Deliver = std::function<void(const EinpreiserResult& result)>;

  // The lookup outlives the request (the program's reference data).
  EinpreiserRequest(EinpreiserVehicle vehicle, EinpreiserSettings settings, const MESALookUpManager& lookup);
  // Cancels; never waits for the worker.
  ~EinpreiserRequest();
  EinpreiserRequest(const EinpreiserRequest&) = delete;
  EinpreiserRequest& operator=(const EinpreiserRequest&) = delete;

  // Starts the worker (once); it calls deliver with the result unless the
  // request is cancelled by then.
  void Start(Deliver deliver);
  // From now on no result is delivered.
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
  EinpreiserVehicle vehicle_;
  EinpreiserSettings settings_;
  const MESALookUpManager& lookup_;
};
