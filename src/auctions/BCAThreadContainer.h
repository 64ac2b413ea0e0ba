#pragma once
// BCAThreadContainer: the parameter block of one load of BCAAuctionsManager
// (auction list, vehicles of one auction, live search). The starting call
// fills it on the UI thread and moves it into the worker, which owns it for
// the run. The pointers are not owned; the manager outlives its workers.
#include <string>

class BCALookup;
class BCAAuctionsManager;
class SourceReaderRecord;

struct BCAThreadContainer {
  std::string auctionId;       // vehicles of an auction: its id; else empty
  std::string url;             // the request URL (without the auction id)
  std::string vehiclePageUrl;  // vehicle loads: the auction house's vehicle page (the id is appended)
  const BCALookup* lookup = nullptr;        // vehicle loads: the id-to-name lookup, or null
  SourceReaderRecord* reader = nullptr;     // live search: the BCA source record
  BCAAuctionsManager* manager = nullptr;    // live search: the manager
};
