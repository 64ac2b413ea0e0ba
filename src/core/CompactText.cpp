#include "core/CompactText.h"

#include <algorithm>
#include <cstring>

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
}  // namespace

std::size_t SharedBytes(std::size_t length) {
  const std::size_t n = Cut(length);
  const std::size_t bytes = (n < kLongShared ? 1 : 1 + sizeof(std::uint32_t)) + n;
  return (bytes + kSharedAlign - 1) / kSharedAlign * kSharedAlign;
}

void WriteShared(char* at, std::string_view text) {
  const std::uint32_t n = Cut(text.size());
  if (n < kLongShared) {
    *at++ = static_cast<char>(n);
  } else {
    *at++ = static_cast<char>(kLongShared);
    std::memcpy(at, &n, sizeof n);
    at += sizeof n;
  }
  std::memcpy(at, text.data(), n);
}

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
    for (std::size_t i = 0; i < count; ++i) entries_[i].assign(entries_[i].field, entries_[i].text);
    return;
  }
  // Where each text goes: a place of its own, or that of an earlier equal text.
  std::size_t offset[kMaxFields];
  bool first[kMaxFields];
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    first[i] = true;
    for (std::size_t k = 0; k < i && first[i]; ++k)
      if (first[k] && entries_[k].text == entries_[i].text) {
        offset[i] = offset[k];
        first[i] = false;
      }
    if (first[i]) {
      offset[i] = total;
      total += compact_text::SharedBytes(entries_[i].text.size());
    }
  }
  if (total == 0) return;
  block.reset(new char[total]);
  for (std::size_t i = 0; i < count; ++i) {
    char* at = block.get() + offset[i];
    if (first[i]) compact_text::WriteShared(at, entries_[i].text);
    entries_[i].borrow(entries_[i].field, at);
  }
}
