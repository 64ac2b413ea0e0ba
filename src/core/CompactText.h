#pragma once
// CompactText: a text member of the hit record that is empty in most hits.
//
// It takes 8 bytes in the record; a text of up to 7 bytes is kept in them, a
// longer one lives in one allocation of its own (its length and its
// characters). The hit container
// holds up to 125,000 records, so the dozens of rarely filled fields of a hit
// cost little while they are empty. Reads hand out a view or a copy; the
// object has no lock and follows the record's own rules of ownership.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

class CompactText {
 public:
  CompactText() = default;
  explicit CompactText(std::string_view text) { Assign(text); }
  CompactText(const CompactText& other) { Assign(other.view()); }
  CompactText(CompactText&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    std::memset(other.raw_, 0, sizeof other.raw_);
  }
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
  ~CompactText() { Release(); }

  bool empty() const { return raw_[0] == 0 && Heap() == nullptr; }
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
  static constexpr std::size_t kInline = 7;  // longest text kept in the object itself

  void Assign(std::string_view text);
  void Release();
  bool IsInline() const { return (raw_[0] & 1) != 0; }
  // The heap block; null when empty or inline.
  char* Heap() const {
    if (IsInline()) return nullptr;
    char* p;
    std::memcpy(&p, raw_, sizeof p);
    return p;
  }

  // All zero when empty. A text of up to kInline bytes: its length * 2 + 1 in
  // the first byte (on this little-endian machine the lowest byte of a
  // pointer, which is even for every block new[] hands out), then the text.
  // A longer one: the pointer to one block of a 4-byte length and the text.
  alignas(char*) unsigned char raw_[sizeof(char*)] = {};
};

std::ostream& operator<<(std::ostream& out, const CompactText& text);

static_assert(std::endian::native == std::endian::little, "CompactText marks inline texts in a pointer's lowest byte");
