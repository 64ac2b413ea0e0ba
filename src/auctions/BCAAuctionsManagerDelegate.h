#pragma once
// BCAAuctionsManagerDelegate: the receiver of the auction-list and
// auction-vehicle loads of BCAAuctionsManager (the auctions window).
//
// Threads: both calls come on the load's worker thread, while the manager
// holds its delegate lock; BCAAuctionsManager::SetDelegate(nullptr) waits for
// a call under way, so after it returns the receiver is never called again.
// A receiver with widgets posts what it gets to its UI thread (guarded by a
// QPointer, dropped when the window is gone) and returns at once; it must not
// wait for the UI thread inside the call, nor call SetDelegate from it.
//
// Ownership: the receiver gets the loaded records; it hands those it wants the
// manager to know to BCAAuctionsManager::AddAuctionIfNew / AddVehicleIfNew and
// drops the rest. The live search never calls the delegate.
#include <optional>
#include <string>

#include "auctions/BCAAuction.h"
#include "core/CarContainerList.h"

class BCAAuctionsManagerDelegate {
 public:
  virtual ~BCAAuctionsManagerDelegate() = default;
  // The vehicles of the auction `auctionId` in document order; nothing
  // (std::nullopt) when the request failed. An empty list is a good answer
  // without vehicles.
  virtual void VehiclesLoaded(const std::string& auctionId, std::optional<CarContainerArray> vehicles) = 0;
  // The current auctions in document order; nothing when the request failed.
  virtual void AuctionsLoaded(std::optional<BCAAuctionList> auctions) = 0;
};
