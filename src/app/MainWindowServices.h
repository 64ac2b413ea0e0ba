#pragma once
// The services of neighbouring subsystems that the main window's start-up,
// timers and exit drive: the feed readers of the maker's servers, the live
// push feed, the auction and RSS sources, the stored vehicles, the Parkdeck,
// telephony, the contract data, the end window and the links of the
// multi-line rows. Each is an interface the subsystem implements; the main
// window holds them unowned in MainWindowServices and skips every step whose
// service is not set (the program runs without what is not built), so tests
// install fakes and check the whole order.
//
// All calls come from the UI thread; a service that starts a worker keeps
// its own busy flag, set before the worker starts and cleared by the worker.
#include <chrono>
#include <memory>
#include <string>

#include "actions/EndSequence.h"
#include "auctions/AuctionService.h"
#include "core/CarContainer.h"
#include "core/VehicleLoadCounts.h"

// A reader of a vehicle feed of the maker's servers (AutoScout24, Mobile).
struct ServerReaderSetup {
  std::string proxyUser;
  std::string proxyPassword;  // never logged
  std::string interfacePath;  // "/AutoscoutInterface/GetData.aspx", "/MobileInterface/GetData.aspx"
  std::string tag;            // "AS24", "New"
};
class ServerFeedReader {
 public:
  virtual ~ServerFeedReader() = default;
  // The second start-up stage hands the reader its record; the feed account
  // and host come from the reader's own settings.
  virtual void Init(const ServerReaderSetup& setup) = 0;
  virtual bool IsBusy() const = 0;
  virtual void ToggleBlink() = 0;
  virtual bool Blink() const = 0;
  // Marks the reader busy and starts its worker.
  virtual void Start() = 0;
  // At the end, after the terminate flag ended the run's request: joins the
  // run within `bound`; false when it still runs.
  virtual bool JoinWithin(std::chrono::milliseconds) { return true; }
};

// The live push feed over its socket.
class LiveFeedService {
 public:
  virtual ~LiveFeedService() = default;
  // Starts the worker (the first time and after a failure); never called
  // while IsRunning().
  virtual void Start() = 0;
  virtual bool IsRunning() const = 0;
  // The status code the worker wrote last (feeds/CDSocketStatus.h).
  virtual int Status() const = 0;
  // Asks the worker to end; every wait of the worker ends at once.
  virtual void Stop() = 0;
  // Waits for the worker (after Stop, at the exit).
  virtual void Join() = 0;
};

// The easyautosale marketplace. Its worker hands the loaded vehicles to
// TamaroDlg::OnEasyautosaleVehiclesLoaded.
class EasyautosaleService {
 public:
  virtual ~EasyautosaleService() = default;
  virtual bool IsBusy() const = 0;
  virtual void StartLiveSearch() = 0;
  // The first run over every feed has ended (until then its hits stay quiet
  // unless the settings say otherwise).
  virtual bool FirstLiveSearchDone() const { return true; }
  // The last run reached none of the feeds (the auctions window says so).
  virtual bool LastRunLoadedNothing() const { return false; }
};

// Stored vehicles (".fahrzeuge" beside the agent file) and the Parkdeck.
class VehicleStoreService {
 public:
  virtual ~VehicleStoreService() = default;
  // Into the hit container, matched to the agents; false when the file could
  // not be read and stays where it is (it is then never saved over).
  virtual bool LoadVehicles(const std::string& path, VehicleLoadCounts& counts) = 0;
  virtual bool SaveVehicles(const std::string& path) = 0;
  virtual bool LoadParkdeck() = 0;
  virtual bool SaveParkdeck() = 0;
  // Deletes the temporary HTML and CSV files of the run.
  virtual void DeleteTemporaryFiles() = 0;
};

// The softphone and Skype.
class TelephonyService {
 public:
  virtual ~TelephonyService() = default;
  virtual bool StartPhoner() = 0;
  virtual bool SkypeIsNewVersion() = 0;
  virtual bool ConnectSkype() = 0;
};

// The contract data (company data of the sales contracts).
class ContractDataService {
 public:
  virtual ~ContractDataService() = default;
  virtual void Load() = 0;
};

// The hit commands the links of a multi-line row call (message 0x5b0).
class RowLinkCommands {
 public:
  virtual ~RowLinkCommands() = default;
  virtual void ShowRoute(const CarContainer& vehicle) = 0;
  virtual void PriceVehicle(const CarContainer& vehicle) = 0;
  virtual void OpenPricingPage(const CarContainer& vehicle) = 0;
  virtual void OpenVehicleAndCallSeller(const CarContainer& vehicle) = 0;
  virtual void ShowAuctionsDialog(const CarContainer& vehicle) = 0;
  // Del or Backspace in the single-line hit list: the selected hits.
  virtual void DeleteHits() = 0;
};

// What the main window drives; none owned, each may be null.
struct MainWindowServices {
  ServerFeedReader* autoscoutReader = nullptr;
  ServerFeedReader* mobileReader = nullptr;
  LiveFeedService* liveFeed = nullptr;
  AuctionService* auctions = nullptr;
  EasyautosaleService* easyautosale = nullptr;
  VehicleStoreService* vehicleStore = nullptr;
  TelephonyService* telephony = nullptr;
  ContractDataService* contractData = nullptr;
  EndWindowService* endWindow = nullptr;
  RowLinkCommands* rowLinks = nullptr;
};
