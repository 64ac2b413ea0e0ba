#pragma once
// CompactText: a text member of the hit record that is empty in most hits.
//
// It takes 8 bytes in the record; a text that is not empty lives in one
// allocation of its own (its length and its characters). The hit container
// holds up to 125,000 records, so the dozens of rarely filled fields of a hit
// cost little while they are empty. Reads hand out a view or a copy; the
// object has no lock and follows the record's own rules of ownership.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class CompactText {
 public:
  CompactText() = default;
  explicit CompactText(std::string_view text) { Assign(text); }
  CompactText(const CompactText& other) { Assign(other.view()); }
  CompactText(CompactText&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  CompactText& operator=(const CompactText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept;
  CompactText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  CompactText& operator=(const std::string& text) { return *this = std::string_view(text); }
  CompactText& operator=(const char* text) { return *this = std::string_view(text); }
  ~CompactText() { delete[] data_; }

  bool empty() const { return data_ == nullptr; }
  std::size_t size() const;
  std::string_view view() const;
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }
  void clear();

  friend bool operator==(const CompactText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const CompactText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const CompactText& a, const char* b) { return a.view() == b; }
  friend bool operator==(const CompactText& a, const CompactText& b) { return a.view() == b.view(); }

  // Joining as with std::string.
  friend std::string operator+(std::string a, const CompactText& b) { return a.append(b.view()); }
  friend std::string operator+(const CompactText& a, std::string_view b) { return a.str().append(b); }

 private:
  void Assign(std::string_view text);

  char* data_ = nullptr;  // a 4-byte length, then the characters; null when empty
};

std::ostream& operator<<(std::ostream& out, const CompactText& text);
