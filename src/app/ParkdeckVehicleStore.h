#pragma once
// ParkdeckVehicleStore: the main window's VehicleStoreService - the files of
// vehicles that outlive a run.
//   - The stored vehicles (".fahrzeuge" beside the agent file): start-up loads
//     them into the hit container, matched to their agents; the end sequence
//     writes the hit container back. A file that is damaged is set aside
//     under a name of its own before anything is written; one that can be
//     neither read nor set aside is never saved over.
//   - The Parkdeck ("parkplatz.xml"): start-up loads it into the Parkdeck
//     list, the end sequence joins a running update run (within a bound) and
//     saves it.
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
  // How long the end sequence waits for a running update run.
  static constexpr std::chrono::milliseconds kJoinBound{15000};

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
  // Joins a running update run (cancelled: the program ends), then saves.
  bool SaveParkdeck() override;
  // Ends a running update run within the bound (before the end's stages).
  void StopParkdeckRun();
  // Deletes "*.html" of the HTML folder and "*.csv" of the CSV folder and
  // logs how many of each were deleted.
  void DeleteTemporaryFiles() override;

 private:
  ParkdeckList& list_;
  ParkdeckUpdateRun& run_;
  StoredVehicleLinks links_;
  std::string protectedVehicleFile_;  // a file that failed to load and stays where it is
};
