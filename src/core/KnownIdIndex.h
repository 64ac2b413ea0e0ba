#pragma once
// KnownIdIndex: the look-up of a list of vehicle ids by their key (trimmed,
// lower-cased), kept as an open-addressing table of positions in the list and
// the keys' hashes. It holds no text of its own (a set of the keys would
// keep each id a second time): a candidate is confirmed by reading the
// list's entry. The owner keeps list and index together (ids appended, both
// cleared at once).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KnownIdIndex {
 public:
  // The key an id is looked up by: trimmed, lower-cased.
  static std::string KeyOf(std::string_view id);

  // An id of `ids` (a std::vector<std::string>, a KnownIdList) has the key
  // `key` (a KeyOf result).
  template <class Ids>
  bool Contains(const Ids& ids, std::string_view key) const {
    if (slots_.empty()) return false;
    const std::uint32_t hash = HashOf(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.position == 0) return false;
      if (s.hash == hash && s.position <= ids.size() && KeyMatches(ids[s.position - 1], key)) return true;
    }
  }
  // Indexes ids[position], whose key is `key`.
  void Add(std::size_t position, std::string_view key);
  void clear();

  struct Slot {
    std::uint32_t position = 0;  // position + 1; 0 marks a free slot
    std::uint32_t hash = 0;
  };
  static std::uint32_t HashOf(std::string_view key);
  // `id` has the key `key`.
  static bool KeyMatches(std::string_view id, std::string_view key);

 private:
  void Grow();

  std::vector<Slot> slots_;  // a power of two, at most half used
  std::size_t used_ = 0;
};
