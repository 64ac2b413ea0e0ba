#pragma once
// AS24ZRServerParser: one record of the AutoScout24 feed of the maker's
// vehicle server (a "<Table>" element whose children carry one value each,
// named by a short code) as a VehicleDetails record. AutoScout24's codes for
// make, model, body, colour, fuel and the like become the German texts of the
// AutoScout24 lookup, so the AutoScout24 filter compares texts of the same
// kind as the agent dialogs store.
//
// The feed thread makes one parser per run and calls Parse for every record of
// a page. A record that cannot be read is dumped (prefix "autoscout", through
// the dump limit) and gives an empty record. The lookup is only read.
#include <string>

#include "feeds/VehicleDetails.h"

class AutoscoutLookupManager;

class AS24ZRServerParser {
 public:
  // `imageBaseUrl` goes in front of an image path that is not a full URL.
  AS24ZRServerParser(const AutoscoutLookupManager& lookup, std::string imageBaseUrl);
  // With the lookup of the program and the image base of MarketHosts.
  AS24ZRServerParser();

  VehicleDetails Parse(const std::string& record) const;

 private:
  const AutoscoutLookupManager& lookup_;
  std::string imageBaseUrl_;
};
