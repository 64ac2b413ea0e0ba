#pragma once
// ListedHits: which listings of the auction sources the hit container holds,
// so that the hit reception lists each of them once. The auction sources
// offer their vehicles to the agents again (the BCA live search on the
// dealer's command offers every vehicle of the window anew); the other
// sources do not, since their agents remember what they delivered. A listing
// is one offer of one source as one agent took it, in one version of the ad:
// the market key, the agent id, the listing id (the vehicle id when the hit
// has no other) and the ad's modification time. The stored vehicles keep the
// URL id, so a vehicle read back at start is the same listing as the live
// search's hit of it (a BCA vehicle's URL id is its vehicle id); vehicles
// stored without one have no key.
//
// The index is a cache of the container, never its owner: it keeps a key's
// hash and the record filed under it, and a hit counts as listed only when
// the container still holds that very record and its key is the same. Hits
// the container dropped or removed (limit, deleted rows, an agent's start or
// edit) are therefore listed again when they come again. Hits that reach the
// container by another hand (the stored vehicles at start) are taken in by
// reading the container again the next time the reception asks.
//
// UI thread only, like the container and the reception (HitReception owns one).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/CarContainerList.h"

// The listing an auction source's hit stands for; empty for the hits of other
// sources and for hits without a listing id (such hits are never taken for
// one another).
std::string ListingKeyOf(const CarContainer& hit);

class ListedHits {
 public:
  // Whether the container holds a hit of the same listing.
  bool IsListed(const CarContainer& hit, const CarContainerList& container);
  // The container has just taken `record` (through AddLimited).
  void Note(const CarContainerPtr& record, const CarContainerList& container);

 private:
  // Reads the container again when another hand added hits since.
  void Sync(const CarContainerList& container);
  static std::uint64_t HashOf(const std::string& key);

  std::unordered_map<std::uint64_t, const CarContainer*> byKey_;
  // The container's AddCount the index has seen; none at first.
  std::uint64_t seenAdds_ = ~std::uint64_t{0};
};
