#include "app/ListedHits.h"

#include <functional>

std::string ListingKeyOf(const CarContainer& hit) {
  if (hit.Boerse.view() != "BCA" && hit.Boerse.view() != "easyautosale") return {};
  const std::string_view id = hit.URLID.empty() ? hit.vehicleId.view() : hit.URLID.view();
  if (id.empty()) return {};
  std::string key;
  key.reserve(64);
  // Separated by a byte that no field of a hit text holds.
  key.append(hit.Boerse.view()).push_back('\x1f');
  key.append(hit.AgentID.view()).push_back('\x1f');
  key.append(id).push_back('\x1f');
  key.append(hit.ModificationTime.view().substr(0, 14));
  return key;
}

std::uint64_t ListedHits::HashOf(const std::string& key) { return std::hash<std::string>{}(key); }

void ListedHits::Sync(const CarContainerList& container) {
  if (seenAdds_ == container.AddCount()) return;
  byKey_.clear();
  for (const CarContainerPtr& h : container.GetArray()) {
    if (!h) continue;
    const std::string key = ListingKeyOf(*h);
    if (!key.empty()) byKey_[HashOf(key)] = h.get();
  }
  seenAdds_ = container.AddCount();
}

bool ListedHits::IsListed(const CarContainer& hit, const CarContainerList& container) {
  Sync(container);
  const std::string key = ListingKeyOf(hit);
  if (key.empty()) return false;
  const auto it = byKey_.find(HashOf(key));
  if (it == byKey_.end()) return false;
  // Only a record the container holds is read; a hash shared by two
  // listings is told apart by the key itself.
  return container.Holds(it->second) && ListingKeyOf(*it->second) == key;
}

void ListedHits::Note(const CarContainerPtr& record, const CarContainerList& container) {
  if (!record || seenAdds_ + 1 != container.AddCount()) return;  // read again at the next question
  seenAdds_ = container.AddCount();
  const std::string key = ListingKeyOf(*record);
  if (!key.empty()) byKey_[HashOf(key)] = record.get();
  // Keys of hits that left the container pile up; past twice the list they
  // are read afresh.
  if (byKey_.size() > 2 * container.GetCount() + 1024) seenAdds_ = ~std::uint64_t{0};
}
