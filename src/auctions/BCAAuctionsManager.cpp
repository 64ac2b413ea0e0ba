#include "auctions/BCAAuctionsManager.h"

#include <map>
#include <mutex>
#include <set>

#include "core/CarContainer.h"
#include "lookup/ServerLookup.h"

struct BCAAuctionsManager::Impl {
  SourceReaderRecord& reader;
  const std::atomic<bool>* terminate = nullptr;

  mutable std::mutex lock;  // the tables below
  const BCALookup* lookup = nullptr;
  std::map<std::string, std::size_t> auctionTable;  // id -> index in auctions
  BCAAuctionList auctions;
  std::map<std::string, CarContainerPtr> vehicleTable;
  CarContainerArray vehicles;
  std::set<std::string> offered;
  std::atomic<bool> firstLiveSearchEnded{false};
  std::atomic<bool> firstLiveSearchDone{false};

  mutable std::mutex delegateLock;
  BCAAuctionsManagerDelegate* delegate = nullptr;

  Impl(SourceReaderRecord& r, const std::atomic<bool>* t) : reader(r), terminate(t) {}
};

BCAAuctionsManager::BCAAuctionsManager(SourceReaderRecord& reader, const std::atomic<bool>* terminate)
    : impl_(std::make_unique<Impl>(reader, terminate)) {}

BCAAuctionsManager::~BCAAuctionsManager() { Shutdown(); }

void BCAAuctionsManager::InitLookups() {}
bool BCAAuctionsManager::IsBusy() const { return impl_->reader.busy.load(); }
void BCAAuctionsManager::ClearLiveSearch() {
  std::lock_guard guard(impl_->lock);
  impl_->offered.clear();
}
void BCAAuctionsManager::StartLiveSearch() {}
bool BCAAuctionsManager::FirstLiveSearchEnded() const { return impl_->firstLiveSearchEnded.load(); }

void BCAAuctionsManager::SetLookup(const BCALookup* lookup) {
  std::lock_guard guard(impl_->lock);
  impl_->lookup = lookup;
}
void BCAAuctionsManager::SetDelegate(BCAAuctionsManagerDelegate* delegate) {
  std::lock_guard guard(impl_->delegateLock);
  impl_->delegate = delegate;
}

void BCAAuctionsManager::LoadAuctionList() {}
void BCAAuctionsManager::LoadVehiclesFromAuction(const std::string& auctionId) { (void)auctionId; }
void BCAAuctionsManager::LoadVehiclesLiveSearch(SourceReaderRecord& reader) { (void)reader; }
bool BCAAuctionsManager::IsAuctionListLoading() const { return false; }
bool BCAAuctionsManager::IsAuctionLoading(const std::string& auctionId) const {
  (void)auctionId;
  return false;
}

bool BCAAuctionsManager::AddAuctionIfNew(const BCAAuction& auction) {
  std::lock_guard guard(impl_->lock);
  if (impl_->auctionTable.count(auction.id)) return false;
  impl_->auctionTable.emplace(auction.id, impl_->auctions.size());
  impl_->auctions.push_back(auction);
  return true;
}

void BCAAuctionsManager::SetAuctionVehiclesLoaded(const std::string& auctionId, bool loaded) {
  std::lock_guard guard(impl_->lock);
  auto it = impl_->auctionTable.find(auctionId);
  if (it != impl_->auctionTable.end()) impl_->auctions[it->second].vehiclesLoaded = loaded;
}

bool BCAAuctionsManager::HasAuctionVehicles(const std::string& auctionId) const {
  std::lock_guard guard(impl_->lock);
  auto it = impl_->auctionTable.find(auctionId);
  return it != impl_->auctionTable.end() && impl_->auctions[it->second].vehiclesLoaded;
}

bool BCAAuctionsManager::AddVehicleIfNew(const CarContainerPtr& vehicle) {
  if (!vehicle) return false;
  std::lock_guard guard(impl_->lock);
  if (!impl_->vehicleTable.emplace(vehicle->vehicleId.str(), vehicle).second) return false;
  impl_->vehicles.push_back(vehicle);
  return true;
}

CarContainerArray BCAAuctionsManager::GetAuctionVehicles(const std::string& auctionId) const {
  std::lock_guard guard(impl_->lock);
  CarContainerArray result;
  for (const CarContainerPtr& v : impl_->vehicles)
    if (v->auctionId.str() == auctionId) result.push_back(v);
  return result;
}

CarContainerArray BCAAuctionsManager::GetAllVehicles() const {
  std::lock_guard guard(impl_->lock);
  return impl_->vehicles;
}

int BCAAuctionsManager::CountAuctionVehicles(const std::string& auctionId) const {
  return static_cast<int>(GetAuctionVehicles(auctionId).size());
}

std::optional<BCAAuction> BCAAuctionsManager::FindAuctionOfVehicle(const CarContainer& vehicle) const {
  const std::string id = vehicle.auctionId.str();
  std::lock_guard guard(impl_->lock);
  for (const BCAAuction& a : impl_->auctions)
    if (a.id == id) return a;
  return std::nullopt;
}

BCAAuctionList BCAAuctionsManager::GetAuctions() const {
  std::lock_guard guard(impl_->lock);
  return impl_->auctions;
}

bool BCAAuctionsManager::IsFirstLiveSearchDone() const { return impl_->firstLiveSearchDone.load(); }

void BCAAuctionsManager::Shutdown() {}
