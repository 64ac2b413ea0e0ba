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

}  // namespace compact_text
