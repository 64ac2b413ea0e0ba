#pragma once
// ParkdeckVehicleStore: the main window's VehicleStoreService - the files of
// vehicles that outlive a run.
//   - The stored vehicles (".fahrzeuge" beside the agent file): start-up loads
//     them into the hit container, matched to their agents; the end sequence
//     writes the hit container back. A file that is damaged is set aside
//     under a name of its own before anything is written; one that can be
//     neither read nor set aside is never saved over.
//   - The Parkdeck ("parkplatz.xml"): start-up loads it into the Parkdeck
//     list. The end stops a running update run first (its request ends at
//     the stop), joins it within a short bound before the saves, saves the
//     list with every result that came, and joins a run that missed that
//     bound only after all files are saved.
//   - The temporary "*.html" and "*.csv" files of the run, deleted at the end.
//
// UI thread only; the lists, the run and the links are not owned.
#include <chrono>
#include <functional>
#include <string>

#include "actions/ParkdeckList.h"
#include "actions/ParkdeckUpdateRun.h"
#include "app/MainWindowServices.h"
#include "core/CarContainerList.h"

class IdMap;

// What the stored vehicles meet at start-up (set by the main window).
struct StoredVehicleLinks {
  CarContainerList* hits = nullptr;  // the global hit container
  std::function<suchparameter*(const std::string& agentId)> findAgent;
  IdMap* duplicateHashes = nullptr;  // the hit reception's duplicate keys
};

class ParkdeckVehicleStore : public VehicleStoreService {
 public:
  ParkdeckVehicleStore(ParkdeckList& list, ParkdeckUpdateRun& run) : list_(list), run_(run) {}
  void SetStoredVehicleLinks(StoredVehicleLinks links) { links_ = std::move(links); }

  // The vehicles that pass their agents join the hit container; the counters
  // say how many and how many of them each filter had suppressed. False when
  // the file is damaged or unreadable and could not be set aside (the dealer
  // is told; SaveVehicles then refuses that path).
  bool LoadVehicles(const std::string& path, VehicleLoadCounts& counts) override;
  bool SaveVehicles(const std::string& path) override;
  // Reads the file. True when the Parkdeck may be saved at the end: the file
  // was read, was missing, or could be set aside when it was damaged. A
  // damaged file, and one cut to the Parkdeck's size, is told to the dealer
  // ("Parkplatz laden") with the copy kept aside.
  bool LoadParkdeck() override;
  // Saves the list with the results a running update run has handed over;
  // never waits for the run (it was stopped before: the program ends).
  bool SaveParkdeck() override;
  // Asks a running update run to stop; its request ends at once.
  void RaiseParkdeckStop();
  // Stops a running update run and joins it within `bound`, handing over
  // its results. True when no run is left; false (logged) when it still runs.
  bool StopParkdeckRun(std::chrono::milliseconds bound);
  // Deletes "*.html" of the HTML folder and "*.csv" of the CSV folder and
  // logs how many of each were deleted.
  void DeleteTemporaryFiles() override;

 private:
  ParkdeckList& list_;
  ParkdeckUpdateRun& run_;
  StoredVehicleLinks links_;
  std::string protectedVehicleFile_;  // a file that failed to load and stays where it is
};
