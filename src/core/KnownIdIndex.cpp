#include "core/KnownIdIndex.h"

#include <functional>

#include "core/ConvertInternal.h"
#include "platform/Cp1252.h"

using convert_detail::Trimmed;

std::string KnownIdIndex::KeyOf(std::string_view id) { return cp1252::Lower(Trimmed(id)); }

std::uint32_t KnownIdIndex::HashOf(std::string_view key) {
  const std::size_t h = std::hash<std::string_view>{}(key);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool KnownIdIndex::KeyMatches(std::string_view id, std::string_view key) {
  const std::string_view trimmed = Trimmed(id);
  if (trimmed.size() != key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (cp1252::ToLower(trimmed[i]) != key[i]) return false;
  return true;
}

void KnownIdIndex::Add(std::size_t position, std::string_view key) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const std::uint32_t hash = HashOf(key);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].position != 0) i = (i + 1) & mask;
  slots_[i] = {static_cast<std::uint32_t>(position + 1), hash};
  ++used_;
}

void KnownIdIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.position == 0) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].position != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void KnownIdIndex::clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  used_ = 0;
}
