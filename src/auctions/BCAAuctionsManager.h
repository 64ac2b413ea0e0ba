#pragma once
// BCAAuctionsManager: the client of the BCA auction data server. It loads the
// list of current auctions and the vehicles of one auction for the auctions
// window (results through BCAAuctionsManagerDelegate), and runs the live
// search: the vehicles of a time window around today, each vehicle offered
// once to the agents through a BCAFilter, hits sent to the main window like
// every other source's.
//
// Who calls: the main window owns one manager for its whole life (start-up
// makes it and sets it as MainWindowServices::auctions; timer 190 and system
// command 128 start the live search); the auctions window loads and queries.
//
// Threads: every load runs on a worker thread the manager owns; the
// destructor (or Shutdown) raises the stop flag and joins them. Every wait of
// a worker and every hit delivery ends once the stop flag or the program's
// terminate flag is set; a request to the server ends at the stop flag
// (libcurl's progress callback reads it). The tables sit under one mutex; every query returns
// a copy, so callers on any thread never see a table change under them.
// The vehicle records are shared (CarContainerPtr): the auctions window and
// the result views may keep them as long as they like.
//
// Server: one base URL (kBcaServerUrl, https) for the three requests and the
// id pool; tests reach a local server through TAMARO_REDIRECT.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "auctions/AuctionService.h"
#include "auctions/BCAAuction.h"
#include "auctions/BCAAuctionsManagerDelegate.h"
#include "auctions/BCAThreadContainer.h"
#include "core/CarContainerList.h"
#include "lookup/ServerLookup.h"

class BCALookup;

// The auction house's vehicle page (the auction data server's address,
// kBcaServerUrl, is the id pool's).
inline constexpr const char* kBcaVehiclePageUrl = "https://www.kolibra-tamaro.de/kolibra/index.php?VehId=";

class BCAAuctionsManager : public AuctionService {
 public:
  // The live search reports to `reader` (busy flag, the main window as hit
  // receiver); `terminate` is the program's end flag (may be null).
  explicit BCAAuctionsManager(SourceReaderRecord& reader, const std::atomic<bool>* terminate = nullptr);
  // Stops and joins every worker.
  ~BCAAuctionsManager() override;
  BCAAuctionsManager(const BCAAuctionsManager&) = delete;
  BCAAuctionsManager& operator=(const BCAAuctionsManager&) = delete;

  // ---- AuctionService (UI thread) ----
  // Sets the lookup to the program's id pool (theBCALookup) unless one is set,
  // and loads the auction list.
  void InitLookups() override;
  // A live search is under way (the reader's busy flag).
  bool IsBusy() const override;
  // Forgets which vehicles were offered to the agents; the loaded auctions
  // and vehicles stay.
  void ClearLiveSearch() override;
  // LoadVehiclesLiveSearch with the manager's reader, unless it is busy.
  void StartLiveSearch() override;
  // The first live search has ended, good or bad (opens the feed readers' gate).
  bool FirstLiveSearchEnded() const override;
  // IsFirstLiveSearchDone.
  bool FirstLiveSearchDone() const override { return IsFirstLiveSearchDone(); }

  // ---- Wiring (UI thread) ----
  void SetLookup(const BCALookup* lookup);
  // The receiver of the auction loads, or null. Waits for a delegate call
  // under way; afterwards the old delegate is never called again.
  void SetDelegate(BCAAuctionsManagerDelegate* delegate);

  // ---- Loads (UI thread; each starts a worker and returns at once) ----
  // "Lade BCA Auktionen"; the result goes to the delegate (AuctionsLoaded).
  // Without a delegate it is dropped.
  void LoadAuctionList();
  // The vehicles of one auction; the result goes to the delegate (VehiclesLoaded).
  void LoadVehiclesFromAuction(const std::string& auctionId);
  // Sets the reader's busy flag and starts the live search of the time window
  // before today's local midnight plus bcaFetchFirstBeforeAuctionsStartHours.
  // The worker clears busy at its end, whatever happens.
  void LoadVehiclesLiveSearch(SourceReaderRecord& reader);
  // Busy state of the auction loads.
  bool IsAuctionListLoading() const;
  bool IsAuctionLoading(const std::string& auctionId) const;

  // ---- Tables (any thread) ----
  // True (stored) when no auction with that id is known.
  bool AddAuctionIfNew(const BCAAuction& auction);
  // vehiclesLoaded of a stored auction; nothing for an unknown id.
  void SetAuctionVehiclesLoaded(const std::string& auctionId, bool loaded);
  bool HasAuctionVehicles(const std::string& auctionId) const;
  // True (stored) when the record is not null and no vehicle with its
  // vehicle id is known.
  bool AddVehicleIfNew(const CarContainerPtr& vehicle);
  // Stored vehicles whose auction id equals the id (exact), in arrival order.
  CarContainerArray GetAuctionVehicles(const std::string& auctionId) const;
  CarContainerArray GetAllVehicles() const;
  int CountAuctionVehicles(const std::string& auctionId) const;
  // The first stored auction whose id equals the vehicle's auction id.
  std::optional<BCAAuction> FindAuctionOfVehicle(const CarContainer& vehicle) const;
  // The stored auctions in arrival order.
  BCAAuctionList GetAuctions() const;
  // The first live search ended with a good answer (governs the first-round
  // notification limit of the main window).
  bool IsFirstLiveSearchDone() const;

  // Waits for every load started so far to end (tests, scripted runs).
  void WaitIdle();
  // Raises the stop flag: the requests under way end within about a second,
  // no new load starts (any thread; the program's end asks it first).
  void RequestStop();
  // Raises the stop flag and joins every worker (UI thread; also the destructor).
  void Shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
