#pragma once
// AuctionCatalog: what the auctions window uses of the BCA auction data
// client, as an interface, so that the window is tested against the real
// client (BcaAuctionCatalog over BCAAuctionsManager) or a scripted one.
//
// Threads: as BCAAuctionsManager - loads and SetDelegate on the UI thread,
// the queries and tables from any thread; the delegate is called on the
// client's worker threads.
#include <optional>
#include <string>

#include "auctions/BCAAuction.h"
#include "auctions/BCAAuctionsManagerDelegate.h"
#include "core/CarContainerList.h"

class BCAAuctionsManager;

class AuctionCatalog {
 public:
  virtual ~AuctionCatalog() = default;
  // The receiver of the loads; null stops the calls (waits for one under way).
  virtual void SetDelegate(BCAAuctionsManagerDelegate* delegate) = 0;
  virtual void LoadAuctionList() = 0;
  virtual void LoadVehiclesFromAuction(const std::string& auctionId) = 0;
  virtual BCAAuctionList GetAuctions() const = 0;
  virtual bool HasAuctionVehicles(const std::string& auctionId) const = 0;
  virtual void SetAuctionVehiclesLoaded(const std::string& auctionId, bool loaded) = 0;
  virtual CarContainerArray GetAuctionVehicles(const std::string& auctionId) const = 0;
  virtual bool AddAuctionIfNew(const BCAAuction& auction) = 0;
  virtual bool AddVehicleIfNew(const CarContainerPtr& vehicle) = 0;
  virtual std::optional<BCAAuction> FindAuctionOfVehicle(const CarContainer& vehicle) const = 0;
};

// The catalog of the program: the main window's BCAAuctionsManager (not owned).
class BcaAuctionCatalog final : public AuctionCatalog {
 public:
  explicit BcaAuctionCatalog(BCAAuctionsManager& manager) : manager_(manager) {}
  void SetDelegate(BCAAuctionsManagerDelegate* delegate) override;
  void LoadAuctionList() override;
  void LoadVehiclesFromAuction(const std::string& auctionId) override;
  BCAAuctionList GetAuctions() const override;
  bool HasAuctionVehicles(const std::string& auctionId) const override;
  void SetAuctionVehiclesLoaded(const std::string& auctionId, bool loaded) override;
  CarContainerArray GetAuctionVehicles(const std::string& auctionId) const override;
  bool AddAuctionIfNew(const BCAAuction& auction) override;
  bool AddVehicleIfNew(const CarContainerPtr& vehicle) override;
  std::optional<BCAAuction> FindAuctionOfVehicle(const CarContainer& vehicle) const override;

 private:
  BCAAuctionsManager& manager_;
};
