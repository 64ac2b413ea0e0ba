/*
 * Passes each call of the auctions window's interface unchanged to the BCAAuctionsManager behind
 * it. The catalog has no state besides that reference, so tables, locks and worker threads are the
 * manager's, and the manager must outlive the catalog.
 */
#include "auctions/AuctionCatalog.h"

#include "auctions/BCAAuctionsManager.h"

void BcaAuctionCatalog::SetDelegate(BCAAuctionsManagerDelegate* delegate) { manager_.SetDelegate(delegate); }
void BcaAuctionCatalog::LoadAuctionList() { manager_.LoadAuctionList(); }
void BcaAuctionCatalog::LoadVehiclesFromAuction(const std::string& id) { manager_.LoadVehiclesFromAuction(id); }
BCAAuctionList BcaAuctionCatalog::GetAuctions() const { return manager_.GetAuctions(); }
bool BcaAuctionCatalog::HasAuctionVehicles(const std::string& id) const { return manager_.HasAuctionVehicles(id); }
void BcaAuctionCatalog::SetAuctionVehiclesLoaded(const std::string& id, bool loaded) {
  manager_.SetAuctionVehiclesLoaded(id, loaded);
}
// The array is built anew for each call, but its pointers lead to the same records the manager
// keeps.
CarContainerArray BcaAuctionCatalog::GetAuctionVehicles(const std::string& id) const {
  return manager_.GetAuctionVehicles(id);
}
bool BcaAuctionCatalog::AddAuctionIfNew(const BCAAuction& auction) { return manager_.AddAuctionIfNew(auction); }
bool BcaAuctionCatalog::AddVehicleIfNew(const CarContainerPtr& vehicle) { return manager_.AddVehicleIfNew(vehicle); }
std::optional<BCAAuction> BcaAuctionCatalog::FindAuctionOfVehicle(const CarContainer& vehicle) const {
  return manager_.FindAuctionOfVehicle(vehicle);
}
