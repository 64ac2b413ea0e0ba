#include "core/CompactText.h"

#include <cstring>
#include <algorithm>
#include <ostream>

CompactText& CompactText::operator=(CompactText&& other) noexcept {
  if (this != &other) {
    delete[] data_;
    data_ = other.data_;
    other.data_ = nullptr;
  }
  return *this;
}

std::size_t CompactText::size() const {
  if (!data_) return 0;
  std::uint32_t n;
  std::memcpy(&n, data_, sizeof n);
  return n;
}

std::string_view CompactText::view() const {
  if (!data_) return {};
  return std::string_view(data_ + sizeof(std::uint32_t), size());
}

void CompactText::clear() {
  delete[] data_;
  data_ = nullptr;
}

void CompactText::Assign(std::string_view text) {
  if (text.empty()) {
    clear();
    return;
  }
  // Texts of a hit are far below 4 GB; a longer one is cut rather than wrapped.
  const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
  char* fresh = new char[sizeof n + n];
  std::memcpy(fresh, &n, sizeof n);
  std::memcpy(fresh + sizeof n, text.data(), n);
  delete[] data_;  // after the copy: the text may point into the old value
  data_ = fresh;
}

std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.view(); }
