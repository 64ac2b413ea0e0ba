#pragma once
// BCAAuction: one auction of the auction data server's auction list, as
// ParseBCAAuctions reads it and BCAAuctionsManager keeps it.
//
// A plain value: the manager keeps its own copies under its lock and hands
// out copies (GetAuctions, FindAuctionOfVehicle), so any thread may hold one.
#include <string>
#include <vector>

struct BCAAuction {
  std::string title;       // the auction's title, cleaned (entities decoded, blanks collapsed)
  std::string startDate;   // start as the server sends it
  std::string endDate;     // end as the server sends it
  int vehicleCount = 0;    // vehicles the server announces ("count"); 0 when none
  std::string id;          // "key": the manager's table key and the vehicles' auction id
  bool vehiclesLoaded = false;  // the auction's vehicles are in the manager (set through the manager)
};

using BCAAuctionList = std::vector<BCAAuction>;
