#pragma once
// PackedText: a text member of the hit record for long comma-separated lists
// (the equipment text, sixty items and a kilobyte in a full hit), kept
// packed: each item that TextItemDictionary knows as one or two bytes, the
// rest as it is. It reads back byte for byte as it was assigned, whatever the
// text (any bytes, lists or not); a text that packing would not shorten is
// kept plainly.
//
// Unlike CompactText it has no view of its characters: reads hand out a copy
// (str(), or the conversion to std::string). The object has no lock and
// follows the record's own rules of ownership; the dictionary it names items
// of may be used from any thread.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/CompactText.h"

class PackedText {
 public:
  static constexpr std::size_t npos = std::string::npos;

  PackedText() = default;
  explicit PackedText(std::string_view text) { Assign(text); }
  PackedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  PackedText& operator=(const std::string& text) { return *this = std::string_view(text); }
  PackedText& operator=(const char* text) { return *this = std::string_view(text); }
  PackedText& operator+=(std::string_view text) {
    std::string joined = str();
    joined += text;
    Assign(joined);
    return *this;
  }

  bool empty() const { return stored_.empty(); }
  std::size_t size() const;
  std::size_t length() const { return size(); }
  std::string str() const;
  operator std::string() const { return str(); }
  void clear() { stored_.clear(); }
  std::size_t find(std::string_view part, std::size_t from = 0) const { return str().find(part, from); }
  std::size_t find(char c, std::size_t from = 0) const { return str().find(c, from); }
  std::string substr(std::size_t from, std::size_t count = npos) const { return str().substr(from, count); }
  bool starts_with(std::string_view part) const { return std::string_view(str()).starts_with(part); }

  friend bool operator==(const PackedText& a, std::string_view b) { return a.Equals(b); }
  friend bool operator==(const PackedText& a, const std::string& b) { return a.Equals(b); }
  friend bool operator==(const PackedText& a, const char* b) { return a.Equals(b); }
  friend bool operator==(const PackedText& a, const PackedText& b) { return a.str() == b.str(); }
  friend auto operator<=>(const PackedText& a, const PackedText& b) { return a.str() <=> b.str(); }

  friend std::string operator+(std::string a, const PackedText& b) { return a.append(b.str()); }
  friend std::string operator+(const PackedText& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(const PackedText& a, const char* b) { return a.str().append(b); }
  friend std::string operator+(const PackedText& a, char b) { return a.str() + b; }
  friend std::string operator+(const char* a, const PackedText& b) { return std::string(a).append(b.str()); }

  template <class Stream>
  friend Stream& operator<<(Stream& out, const PackedText& text)
    requires requires(Stream& s, std::string_view v) { s << v; }
  {
    out << std::string_view(text.str());
    return out;
  }

  // The stored form of `text`: a reader that lays out a record's texts in one
  // block (TextBlockBuilder) adds it for Stored().
  static std::string StoredFormOf(std::string_view text);
  // The same into `body` (replaced), for a reader that keeps one buffer
  // over many records.
  static void StoredFormInto(std::string_view text, std::string& body);
  // The stored form (a mark byte, then the plain text or the packed items):
  // what a copy takes over unchanged, for the record's own text block.
  const CompactText& Stored() const { return stored_; }
  CompactText& Stored() { return stored_; }

 private:
  void Assign(std::string_view text);
  bool Equals(std::string_view text) const;

  CompactText stored_;  // empty for the empty text
};

static_assert(sizeof(PackedText) == sizeof(CompactText));
