#include "app/AuctionSources.h"

#include <utility>

EasyautosaleLiveSearchService::EasyautosaleLiveSearchService(SourceReaderRecord& reader, Loaded loaded,
                                                             const std::atomic<bool>& terminate)
    : reader_(reader), loaded_(std::move(loaded)), manager_(terminate) {
  manager_.SetReader(&reader_);
  manager_.SetDelegate(this);
}

void EasyautosaleLiveSearchService::VehiclesLoaded(std::string makeWord, const CarContainerArray& kept) {
  if (loaded_) loaded_(makeWord, kept);
}

AuctionsWindowBridge::AuctionsWindowBridge(QWidget* parent, Actions actions)
    : actions_(std::move(actions)), window_(new AuctionsDialog(this, parent)) {}

AuctionsWindowBridge::~AuctionsWindowBridge() { delete window_.data(); }

void AuctionsWindowBridge::SetAuctionManager(std::unique_ptr<AuctionCatalog> catalog) {
  // The window leaves the old client before it goes.
  if (catalog_) catalog_->SetDelegate(nullptr);
  catalog_ = std::move(catalog);
  window_->SetAuctionManager(catalog_.get());
}

void AuctionsWindowBridge::ShowVehicleAuction(const CarContainer& vehicle) {
  window_->ShowAuction(catalog_ ? catalog_->FindAuctionOfVehicle(vehicle) : std::nullopt, &vehicle);
}

void AuctionsWindowBridge::ParkVehicle(const CarContainer& vehicle) {
  if (actions_.park) actions_.park(vehicle);
}

void AuctionsWindowBridge::MarkVehicleOpened(const CarContainer& vehicle) {
  if (actions_.markOpened) actions_.markOpened(vehicle);
}

void AuctionsWindowBridge::OpenUrl(const std::string& url) {
  if (actions_.openUrl) actions_.openUrl(url);
}
