#include "core/CompactText.h"

#include <cstring>
#include <algorithm>
#include <ostream>

CompactText& CompactText::operator=(CompactText&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(raw_, other.raw_, sizeof raw_);
    std::memset(other.raw_, 0, sizeof other.raw_);
  }
  return *this;
}

void CompactText::Release() {
  delete[] Heap();
  std::memset(raw_, 0, sizeof raw_);
}

std::size_t CompactText::size() const {
  if (IsInline()) return raw_[0] >> 1;
  const char* p = Heap();
  if (!p) return 0;
  std::uint32_t n;
  std::memcpy(&n, p, sizeof n);
  return n;
}

std::string_view CompactText::view() const {
  if (IsInline()) return std::string_view(reinterpret_cast<const char*>(raw_ + 1), raw_[0] >> 1);
  const char* p = Heap();
  if (!p) return {};
  return std::string_view(p + sizeof(std::uint32_t), size());
}

void CompactText::clear() { Release(); }

void CompactText::Assign(std::string_view text) {
  // The new value is built aside first: `text` may be this object's own.
  unsigned char fresh[sizeof raw_] = {};
  if (!text.empty() && text.size() <= kInline) {
    fresh[0] = static_cast<unsigned char>(text.size() * 2 + 1);
    std::memcpy(fresh + 1, text.data(), text.size());
  } else if (!text.empty()) {
    // Texts of a hit are far below 4 GB; a longer one is cut rather than wrapped.
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
    char* block = new char[sizeof n + n];
    std::memcpy(block, &n, sizeof n);
    std::memcpy(block + sizeof n, text.data(), n);
    std::memcpy(fresh, &block, sizeof block);
  }
  Release();
  std::memcpy(raw_, fresh, sizeof raw_);
}

std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.view(); }
