#include "core/CompactText.h"

#include <algorithm>
#include <cstring>

#include "platform/ShortBytes.h"

namespace compact_text {

char* NewBlock(std::string_view text) {
  // Texts of a hit are far below 4 GB; a longer one is cut rather than wrapped.
  const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
  char* block = new char[sizeof n + n];
  std::memcpy(block, &n, sizeof n);
  std::memcpy(block + sizeof n, text.data(), n);
  return block;
}

void DeleteBlock(char* block) { delete[] block; }

std::size_t BlockSize(const char* block) {
  std::uint32_t n;
  std::memcpy(&n, block, sizeof n);
  return n;
}

namespace {
constexpr unsigned char kLongShared = 255;  // a 4-byte length follows
std::uint32_t Cut(std::size_t length) { return static_cast<std::uint32_t>(std::min<std::size_t>(length, UINT32_MAX)); }

// The two below, for the block builder's loops, where a call per text costs
// more than the work.
inline std::size_t SharedBytesOf(std::size_t length) {
  const std::size_t n = Cut(length);
  const std::size_t bytes = (n < kLongShared ? 1 : 1 + sizeof(std::uint32_t)) + n;
  return (bytes + kSharedAlign - 1) / kSharedAlign * kSharedAlign;
}

inline void WriteSharedText(char* at, const char* data, std::size_t size) {
  const std::uint32_t n = Cut(size);
  if (n < kLongShared) {
    *at++ = static_cast<char>(n);
  } else {
    *at++ = static_cast<char>(kLongShared);
    std::memcpy(at, &n, sizeof n);
    at += sizeof n;
  }
  short_bytes::CopyShort(at, data, n);  // a field: a few dozen bytes, no call
}
}  // namespace

std::size_t SharedBytes(std::size_t length) { return SharedBytesOf(length); }

void WriteShared(char* at, std::string_view text) { WriteSharedText(at, text.data(), text.size()); }

std::string_view SharedView(const char* at) {
  const auto first = static_cast<unsigned char>(*at++);
  if (first != kLongShared) return std::string_view(at, first);
  std::uint32_t n;
  std::memcpy(&n, at, sizeof n);
  return std::string_view(at + sizeof n, n);
}

}  // namespace compact_text

void TextBlockBuilder::Finish(std::unique_ptr<char[]>& block) {
  const std::size_t count = count_;
  count_ = 0;
  if (block) {  // a second layout would leave the first one's borrowers behind
    for (std::size_t i = 0; i < count; ++i) entries_[i].assign(entries_[i].field, entries_[i].text());
    return;
  }
  // Where each text goes: a place of its own, or that of an earlier equal text.
  // Only a text whose length came before can equal an earlier one: a bit per
  // length (modulo 64) says which lengths did.
  std::size_t offset[kMaxFields];
  bool first[kMaxFields];
  std::size_t total = 0;
  std::uint64_t lengths = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    const std::uint64_t bit = std::uint64_t{1} << (e.size & 63);
    first[i] = true;
    if (lengths & bit) {
      for (std::size_t k = 0; k < i; ++k)
        if (first[k] && entries_[k].size == e.size && std::memcmp(entries_[k].data, e.data, e.size) == 0) {
          offset[i] = offset[k];
          first[i] = false;
          break;
        }
    }
    lengths |= bit;
    if (first[i]) {
      offset[i] = total;
      total += compact_text::SharedBytesOf(e.size);
    }
  }
  if (total == 0) return;
  block.reset(new char[total]);
  // The three field kinds of the records borrow here, inline, rather than
  // through the entry's call; any other goes through the call.
  const auto borrow = [](const Entry& e, const char* at) {
    if (e.borrow == &BorrowInto<8>) static_cast<BasicCompactText<8>*>(e.field)->Borrow(at);
    else if (e.borrow == &BorrowInto<16>) static_cast<BasicCompactText<16>*>(e.field)->Borrow(at);
    else if (e.borrow == &BorrowInto<24>) static_cast<BasicCompactText<24>*>(e.field)->Borrow(at);
    else e.borrow(e.field, at);
  };
  for (std::size_t i = 0; i < count; ++i) {
    char* at = block.get() + offset[i];
    if (first[i]) compact_text::WriteSharedText(at, entries_[i].data, entries_[i].size);
    borrow(entries_[i], at);
  }
}
