#pragma once
// PhoneNumberReloader: reads a missing seller's number afresh when the dealer
// calls the seller of a hit that came without one. AutoScout24 hits are read
// from their listing's page (offer or classified page), Mobile hits from the
// ad record of the maker's Mobile bridge.
//
// Runs on a worker that the calling controller's window side starts, with its
// own copy of the hit; it shares nothing else. The page address is checked
// first: only http and https addresses on the marketplace's hosts
// (core/MarketHosts.h) are fetched, anything else is refused with a log line.
// The detail address and the Mobile request come from layers above and are
// handed in as functions.
#include <functional>
#include <string>

#include "actions/CallingController.h"
#include "actions/SellerPhoneReader.h"

class PhoneNumberReloader final : public PhoneNumberSource {
 public:
  // The listing's page address for a hit (URLCreator::GetDetailUrl).
  using DetailUrlFunction = std::function<std::string(const CarContainer&)>;
  // The seller's number of a Mobile ad (one ad request; empty on failure).
  using MobilePhoneFunction = std::function<std::string(const std::string& adId)>;

  PhoneNumberReloader(DetailUrlFunction detailUrl, MobilePhoneFunction mobilePhone);

  std::string TryReloadPhonenumber(CarContainer& vehicle) override;
  // The flag that ends a page fetch under way (the worker's stop at the
  // program's end); not owned. The Mobile function gets its own.
  void SetStopFlag(const std::atomic<bool>* stop) { reader_.SetStopFlag(stop); }

  // True for an http or https address whose host is the AutoScout24 site or
  // lies under its domain.
  static bool IsAutoscoutPage(const std::string& url);

 private:
  DetailUrlFunction detailUrl_;
  MobilePhoneFunction mobilePhone_;
  SellerPhoneReader reader_;
};
