#pragma once
// KnownIdList: an agent's list of vehicle ids (the stock ids, the ids of this
// run) in the order they came, with KnownIdIndex's look-up by key. The ids
// lie one after another in blocks of 4 KB, each behind its length, so an id
// of 36 characters takes about 40 bytes, not a std::string of 32 bytes plus a
// heap block of its own, and its look-up slot four bytes. The agent keeps one
// list per kind for every vehicle it ever filed.
//
// No lock: the owner guards the list (suchparameter under knownIdsLock).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/KnownIdIndex.h"

class KnownIdList {
 public:
  // An id with the key `key` (KnownIdIndex::KeyOf) is in the list.
  bool ContainsKey(std::string_view key) const;
  // Appends `id`, whose key is `key`.
  void Add(std::string_view id, std::string_view key);
  // Removes every id with the key `key`, keeping the others' order.
  void EraseKey(std::string_view key);
  void clear();

  std::size_t size() const { return positions_.size(); }
  bool empty() const { return positions_.empty(); }
  // The i-th id as it was added; valid until the list changes.
  std::string_view operator[](std::size_t i) const;
  std::vector<std::string> Copy() const;

 private:
  static constexpr std::size_t kBlockBytes = 1024;
  static constexpr unsigned kOffsetBits = 10;  // kBlockBytes == 1 << kOffsetBits

  void Index(std::uint32_t position, std::uint32_t hash);
  void Grow();

  // Each: block number << kOffsetBits | offset of the id's length byte.
  std::vector<std::uint32_t> positions_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t lastUsed_ = kBlockBytes;  // bytes used in the last block of kBlockBytes
  // The look-up: open addressing by the key's hash (KnownIdIndex::HashOf),
  // each slot the id's position + 1 (0: free); a candidate is confirmed by
  // reading the id. A power of two slots, at most half used.
  std::vector<std::uint32_t> slots_;
};
