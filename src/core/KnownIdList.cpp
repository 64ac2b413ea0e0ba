#include "core/KnownIdList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/ConvertInternal.h"
#include "platform/Cp1252.h"

namespace {

// An id's length: one byte below 255, else 255 and four bytes.
constexpr unsigned char kLongId = 255;

std::size_t StoredBytes(std::size_t length) { return (length < kLongId ? 1 : 1 + sizeof(std::uint32_t)) + length; }

// KnownIdIndex::HashOf(KnownIdIndex::KeyOf(id)), without a string for the
// usual short id.
std::uint32_t HashOfIdKey(std::string_view id) {
  const std::string_view trimmed = convert_detail::Trimmed(id);
  char lowered[128];
  if (trimmed.size() > sizeof lowered) return KnownIdIndex::HashOf(KnownIdIndex::KeyOf(id));
  for (std::size_t i = 0; i < trimmed.size(); ++i) lowered[i] = cp1252::ToLower(trimmed[i]);
  return KnownIdIndex::HashOf(std::string_view(lowered, trimmed.size()));
}

}  // namespace

void KnownIdList::Add(std::string_view id, std::string_view key) {
  const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::size_t>(id.size(), UINT32_MAX - 8));
  const std::size_t bytes = StoredBytes(length);
  char* at;
  if (bytes > kBlockBytes) {
    // An id longer than a block gets a block of its own; the next id opens a new one.
    blocks_.emplace_back(new char[bytes]);
    lastUsed_ = kBlockBytes;
    at = blocks_.back().get();
    positions_.push_back(static_cast<std::uint32_t>((blocks_.size() - 1) << kOffsetBits));
  } else {
    if (lastUsed_ + bytes > kBlockBytes) {
      blocks_.emplace_back(new char[kBlockBytes]);
      lastUsed_ = 0;
    }
    at = blocks_.back().get() + lastUsed_;
    positions_.push_back(static_cast<std::uint32_t>(((blocks_.size() - 1) << kOffsetBits) | lastUsed_));
    lastUsed_ += bytes;
  }
  if (length < kLongId) {
    *at++ = static_cast<char>(length);
  } else {
    *at++ = static_cast<char>(kLongId);
    std::memcpy(at, &length, sizeof length);
    at += sizeof length;
  }
  std::memcpy(at, id.data(), length);
  if (positions_.size() * 2 > slots_.size()) Grow();
  else Index(static_cast<std::uint32_t>(positions_.size() - 1), KnownIdIndex::HashOf(key));
}

bool KnownIdList::ContainsKey(std::string_view key) const {
  if (slots_.empty()) return false;
  const std::uint32_t hash = KnownIdIndex::HashOf(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t s = slots_[i];
    if (s == 0) return false;
    if (KnownIdIndex::KeyMatches((*this)[s - 1], key)) return true;
  }
}

void KnownIdList::Index(std::uint32_t position, std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = position + 1;
}

// Twice the slots, every id placed anew (the ids added so far, the newest included).
void KnownIdList::Grow() {
  slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, 0);
  for (std::size_t i = 0; i < positions_.size(); ++i)
    Index(static_cast<std::uint32_t>(i), HashOfIdKey((*this)[i]));
}

std::string_view KnownIdList::operator[](std::size_t i) const {
  const std::uint32_t p = positions_[i];
  const char* at = blocks_[p >> kOffsetBits].get() + (p & (kBlockBytes - 1));
  const auto first = static_cast<unsigned char>(*at++);
  if (first != kLongId) return std::string_view(at, first);
  std::uint32_t length;
  std::memcpy(&length, at, sizeof length);
  return std::string_view(at + sizeof length, length);
}

std::vector<std::string> KnownIdList::Copy() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

void KnownIdList::EraseKey(std::string_view key) {
  if (!ContainsKey(key)) return;
  // Rare (an ad that could not be loaded): the list is built anew.
  KnownIdList kept;
  for (std::size_t i = 0; i < size(); ++i) {
    const std::string_view id = (*this)[i];
    const std::string idKey = KnownIdIndex::KeyOf(id);
    if (idKey != key) kept.Add(id, idKey);
  }
  *this = std::move(kept);
}

void KnownIdList::clear() {
  positions_.clear();
  positions_.shrink_to_fit();
  blocks_.clear();
  blocks_.shrink_to_fit();
  lastUsed_ = kBlockBytes;
  slots_.clear();
  slots_.shrink_to_fit();
}
