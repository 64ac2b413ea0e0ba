#pragma once
// TextItemDictionary: the items of comma-separated lists (equipment names
// such as "ABS" or " Sitzheizung"), each kept once for the whole process and
// named by a small number, so that PackedText can keep a list of sixty items
// in about sixty bytes.
//
// A marketplace names its equipment from a fixed vocabulary of a few hundred
// items, so the dictionary fills within the first hits and then only answers
// look-ups. It is append-only: an item once added keeps its number and its
// characters for the life of the process. It takes at most kCapacity items
// of at most kLongestItem bytes; a list whose items do not fit is kept as
// plain text by its owner.
//
// Threads: any thread may look up, add and read. Adding takes a lock; looking
// up and reading do not (an item's characters are written before its number
// is published). A number is handed on only together with the record that
// holds it, so the reading thread sees the item whole.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

class TextItemDictionary {
 public:
  static constexpr std::uint32_t kCapacity = 1144;  // what a packed list can name (PackedText)
  static constexpr std::size_t kLongestItem = 64;

  // The one dictionary of the process.
  static TextItemDictionary& Shared();

  TextItemDictionary();
  ~TextItemDictionary();
  TextItemDictionary(const TextItemDictionary&) = delete;
  TextItemDictionary& operator=(const TextItemDictionary&) = delete;

  // The number of `item`, adding it when it is new. False (and no number)
  // for the empty item, an item longer than kLongestItem, or a full
  // dictionary.
  bool NumberOf(std::string_view item, std::uint32_t& number);
  // The characters of a number NumberOf handed out.
  std::string_view Item(std::uint32_t number) const {
    const Entry& e = entries_[number];
    return std::string_view(e.text, e.size);
  }
  std::uint32_t size() const { return count_.load(std::memory_order_acquire); }

 private:
  struct Entry {
    const char* text = nullptr;
    std::uint32_t size = 0;
  };
  static constexpr std::size_t kSlots = 4096;  // a power of two, at most 28 % used
  static constexpr std::size_t kArenaBytes = kCapacity * kLongestItem;

  static std::uint32_t HashOf(std::string_view item);
  // The number of `item` if it is there; the slot where the probe stopped.
  bool Find(std::string_view item, std::uint32_t hash, std::uint32_t& number, std::size_t& slot) const;

  // Each slot: 0 when free, else the item's number + 1.
  std::unique_ptr<std::atomic<std::uint32_t>[]> slots_;
  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<char[]> arena_;  // the items' characters, one after another
  std::size_t arenaUsed_ = 0;      // under addLock_
  std::atomic<std::uint32_t> count_{0};
  std::mutex addLock_;
};
