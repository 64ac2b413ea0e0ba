#pragma once
// The main window's side of the auction and RSS sources:
//  - EasyautosaleLiveSearchService: the easyautosale live search
//    (EasyautosaleManager) as the window's EasyautosaleService; the kept
//    listings of each feed go to the window's easyautosale list.
//  - AuctionsWindowBridge: the auctions window (AuctionsDialog) as the hit
//    commands' AuctionsWindow, and the main window as the window's host
//    (Parkdeck, opened marks, the browser).
// The main window makes both at start-up (TamaroDlgAuctions.cpp) and owns
// them. UI thread, except VehiclesLoaded (the live search's worker).
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>

#include "app/HitCommands.h"
#include "app/MainWindowServices.h"
#include "auctions/EasyautosaleManager.h"
#include "auctions/dialogs/AuctionsDialog.h"

class EasyautosaleLiveSearchService final : public EasyautosaleService, public EasyautosaleManagerDelegate {
 public:
  // What becomes of a feed's kept listings (the main window's receiver).
  using Loaded = std::function<void(const std::string& makeWord, CarContainerArray listings)>;
  EasyautosaleLiveSearchService(SourceReaderRecord& reader, Loaded loaded, const std::atomic<bool>& terminate);

  bool IsBusy() const override { return reader_.busy.load(); }
  void StartLiveSearch() override { manager_.StartLiveSearch(); }
  bool FirstLiveSearchDone() const override { return manager_.IsFirstLiveSearchDone(); }
  bool LastRunLoadedNothing() const override { return manager_.LastRunLoadedNothing(); }
  void VehiclesLoaded(std::string makeWord, const CarContainerArray& kept) override;
  EasyautosaleManager& Manager() { return manager_; }

 private:
  SourceReaderRecord& reader_;
  Loaded loaded_;
  EasyautosaleManager manager_;  // last: its destructor joins a run that uses the members above
};

class AuctionsWindowBridge final : public AuctionsWindow, public AuctionsDialogHost {
 public:
  struct Actions {
    std::function<void(const CarContainer&)> park;
    std::function<void(const CarContainer&)> markOpened;
    std::function<void(const std::string&)> openUrl;
    std::function<bool()> easyautosaleLoadFailed;
  };
  // The window is made with `parent` (the main window), hidden.
  AuctionsWindowBridge(QWidget* parent, Actions actions);
  // The window goes first, while its client is still there.
  ~AuctionsWindowBridge() override;
  AuctionsWindowBridge(const AuctionsWindowBridge&) = delete;
  AuctionsWindowBridge& operator=(const AuctionsWindowBridge&) = delete;
  AuctionsDialog* Window() const { return window_; }
  // The BCA client behind the window (null: none).
  void SetAuctionManager(std::unique_ptr<AuctionCatalog> catalog);

  // ---- AuctionsWindow ----
  void ShowNormal() override { window_->ShowNormal(); }
  void ShowVehicleAuction(const CarContainer& vehicle) override;

  // ---- AuctionsDialogHost ----
  void ParkVehicle(const CarContainer& vehicle) override;
  void MarkVehicleOpened(const CarContainer& vehicle) override;
  void OpenUrl(const std::string& url) override;
  bool EasyautosaleLoadFailed() const override {
    return actions_.easyautosaleLoadFailed && actions_.easyautosaleLoadFailed();
  }

 private:
  Actions actions_;
  std::unique_ptr<AuctionCatalog> catalog_;
  QPointer<AuctionsDialog> window_;  // a child of the main window
};
