// The auction and RSS sources on the main window: the easyautosale live
// search and its list, and the auctions window with its BCA client.
#include "app/AuctionSources.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/BCAAuctionsManager.h"
#include "config/ApplicationConfig.h"
#include "config/PageOpener.h"
#include "lookup/ServerLookup.h"
#include "core/CarContainerList.h"
#include "core/Logger.h"

// Fills the main window's service slots for the auction sources, each only while it is still
// empty, so a service set earlier stays in use. Listings that the live search delivers pass
// through a callback into theHitContainer. The auctions window is built separately and gets its
// catalog in ConnectAuctionsWindow, which returns false unless AttachAuctionsWindow has run and
// services_.auctions holds a BCAAuctionsManager.
void TamaroDlg::InstallEasyautosale() {
  if (services_.easyautosale) return;
  ownEasyautosale_ = std::make_unique<EasyautosaleLiveSearchService>(
      theEasyautosaleReaderRecord,
      [this](const std::string& makeWord, CarContainerArray listings) {
        OnEasyautosaleVehiclesLoaded(makeWord, std::move(listings));
      },
      TerminateFlag());
  services_.easyautosale = ownEasyautosale_.get();
}

void TamaroDlg::OnEasyautosaleVehiclesLoaded(const std::string& text, CarContainerArray vehicles) {
  // Taken before the loop and including null entries: three listings with one null log 3, though
  // only two are added.
  const std::size_t count = vehicles.size();
  for (CarContainerPtr& v : vehicles)
    if (v) theHitContainer.AddEasyautosale(std::move(v));
  TheLogger().Log("Easyautosale Fahrzeuge geladen: " + text + " " + std::to_string(count));
}

void TamaroDlg::AttachAuctionsWindow() {
  if (!auctionsBridge_) {
    AuctionsWindowBridge::Actions actions;
    actions.park = [this](const CarContainer& vehicle) { ParkVehicle(&vehicle); };
    actions.markOpened = [this](const CarContainer& vehicle) { MarkVehicleOpened(vehicle, 0xFF0000); };
    actions.openUrl = [this](const std::string& url) {
      if (openUrl_) openUrl_(url);
      else StartOpenUrlThread(url);
    };
    // Without an installed service this yields false, so no load failure is reported.
    actions.easyautosaleLoadFailed = [this] {
      return services_.easyautosale && services_.easyautosale->LastRunLoadedNothing();
    };
    auctionsBridge_ = std::make_shared<AuctionsWindowBridge>(this, std::move(actions));
  }
  // The slot holds a plain pointer; auctionsBridge_ keeps the object alive.
  if (!hitServices_.auctions) hitServices_.auctions = auctionsBridge_.get();
}

bool TamaroDlg::ConnectAuctionsWindow() {
  if (!auctionsBridge_ || !theConfig.filterBcaVehicles) return false;
  // The cast gives null both for an empty slot and for another implementation.
  auto* manager = dynamic_cast<BCAAuctionsManager*>(services_.auctions);
  if (!manager) return false;
  manager->SetLookup(&theBCALookup);
  auctionsBridge_->SetAuctionManager(std::make_unique<BcaAuctionCatalog>(*manager));
  // Called last, once the lookup and catalog are set; true does not tell whether auctions arrived.
  auctionsBridge_->Window()->LoadAuctions();
  return true;
}

AuctionsDialog* TamaroDlg::AuctionsWindowDialog() const { return auctionsBridge_ ? auctionsBridge_->Window() : nullptr; }
