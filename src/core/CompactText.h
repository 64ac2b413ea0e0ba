#pragma once
// CompactText and ShortText: text members of the hit record.
//
// The hit container holds up to 125,000 records, so every byte a field takes
// counts 125,000 times. A std::string takes 32 bytes even when empty.
// - CompactText (8 bytes) for the dozens of fields most hits leave empty: a
//   text of up to 7 bytes is kept in the object, a longer one lives in one
//   allocation of its own (its length and its characters).
// - ShortText (16 bytes) for the fields every hit fills and the lists show:
//   up to 15 bytes in the object (most prices, dates, makes, places), a
//   longer text in one allocation as above.
// - MediumText (24 bytes) for shown fields that are nearly always 16 to 23
//   bytes long (the found time "dd.mm.yy - HH:MM:SS", phone numbers).
// Reads hand out a view or a copy, and the few std::string reads the callers
// use (find, substr, size). The object has no lock and follows the record's
// own rules of ownership.
//
// A record may keep all its long texts in one block of its own
// (TextBlockBuilder): a field then borrows its characters from that block
// and never frees them; assigning the field again gives it a block of its
// own as usual, and a borrowed text that moves to another field is copied.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace compact_text {
// One heap block: a 4-byte length, then the characters (no terminator).
char* NewBlock(std::string_view text);
void DeleteBlock(char* block);
std::size_t BlockSize(const char* block);

// A text in a record's shared block: a length byte (255: a 4-byte length
// follows), then the characters; each text starts on a multiple of 4.
constexpr std::size_t kSharedAlign = 4;
std::size_t SharedBytes(std::size_t length);
// Writes `text` at `at` (room for SharedBytes(text.size())).
void WriteShared(char* at, std::string_view text);
std::string_view SharedView(const char* at);
}  // namespace compact_text

template <std::size_t N>
class BasicCompactText;

template <std::size_t N>
class BasicCompactText {
  static_assert(N >= sizeof(char*) && N <= 64, "room for a pointer; inline length fits the tag byte");

 public:
  static constexpr std::size_t npos = std::string::npos;

  BasicCompactText() = default;
  explicit BasicCompactText(std::string_view text) { Assign(text); }
  BasicCompactText(const BasicCompactText& other) { Assign(other.view()); }
  // A smaller field's text, so that `cond ? rare : shown` reads as a shown field.
  template <std::size_t M>
    requires(M < N)
  BasicCompactText(const BasicCompactText<M>& other) {
    Assign(other.view());
  }
  BasicCompactText(BasicCompactText&& other) noexcept {
    if (other.IsBorrowed()) {  // the characters stay with their record
      Assign(other.view());
    } else {
      std::memcpy(raw_, other.raw_, sizeof raw_);
    }
    std::memset(other.raw_, 0, sizeof other.raw_);
  }
  BasicCompactText& operator=(const BasicCompactText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  BasicCompactText& operator=(BasicCompactText&& other) noexcept {
    if (this != &other) {
      if (other.IsBorrowed()) {
        Assign(other.view());
      } else {
        Release();
        std::memcpy(raw_, other.raw_, sizeof raw_);
      }
      std::memset(other.raw_, 0, sizeof other.raw_);
    }
    return *this;
  }
  BasicCompactText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  BasicCompactText& operator=(const std::string& text) { return *this = std::string_view(text); }
  BasicCompactText& operator=(const char* text) { return *this = std::string_view(text); }
  BasicCompactText& operator+=(std::string_view text) {
    std::string joined(view());
    joined += text;
    Assign(joined);
    return *this;
  }
  ~BasicCompactText() { Release(); }

  bool empty() const { return raw_[0] == 0 && Heap() == nullptr; }
  std::size_t size() const { return view().size(); }
  std::size_t length() const { return size(); }
  std::string_view view() const {
    if (IsInline()) return std::string_view(reinterpret_cast<const char*>(raw_ + 1), raw_[0] >> 1);
    const char* p = Heap();
    if (!p) return std::string_view();
    if (IsBorrowed()) return compact_text::SharedView(p);
    return std::string_view(p + sizeof(std::uint32_t), compact_text::BlockSize(p));
  }
  const char* data() const { return view().data(); }
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }
  operator std::string_view() const { return view(); }
  const char* begin() const { return view().data(); }
  const char* end() const { return begin() + size(); }
  void clear() { Release(); }
  char operator[](std::size_t i) const { return view()[i]; }
  std::size_t find(std::string_view part, std::size_t from = 0) const { return view().find(part, from); }
  std::size_t find(char c, std::size_t from = 0) const { return view().find(c, from); }
  std::size_t rfind(std::string_view part, std::size_t from = npos) const { return view().rfind(part, from); }
  std::string substr(std::size_t from, std::size_t count = npos) const {
    return std::string(view().substr(from, count));
  }
  bool starts_with(std::string_view part) const { return view().starts_with(part); }

  friend bool operator==(const BasicCompactText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const BasicCompactText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const BasicCompactText& a, const char* b) { return a.view() == b; }
  friend bool operator==(const BasicCompactText& a, const BasicCompactText& b) { return a.view() == b.view(); }
  friend auto operator<=>(const BasicCompactText& a, const BasicCompactText& b) { return a.view() <=> b.view(); }

  // Joining as with std::string.
  friend std::string operator+(std::string a, const BasicCompactText& b) { return a.append(b.view()); }
  friend std::string operator+(const BasicCompactText& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(const BasicCompactText& a, const char* b) { return a.str().append(b); }
  friend std::string operator+(const BasicCompactText& a, char b) { return a.str() + b; }
  friend std::string operator+(const char* a, const BasicCompactText& b) { return std::string(a).append(b.view()); }

  template <class Stream>
  friend Stream& operator<<(Stream& out, const BasicCompactText& text)
    requires requires(Stream& s, std::string_view v) { s << v; }
  {
    out << text.view();
    return out;
  }

 private:
  friend class TextBlockBuilder;
  static constexpr std::size_t kInline = N - 1;  // longest text kept in the object itself
  static constexpr std::uintptr_t kBorrowedMark = 2;

  // Points the field at a text in its record's shared block.
  void Borrow(const char* shared) {
    Release();
    const std::uintptr_t marked = reinterpret_cast<std::uintptr_t>(shared) | kBorrowedMark;
    std::memcpy(raw_, &marked, sizeof marked);
  }

  // The new value is built aside first: `text` may be this object's own.
  void Assign(std::string_view text) {
    unsigned char fresh[N] = {};
    if (!text.empty() && text.size() <= kInline) {
      fresh[0] = static_cast<unsigned char>(text.size() * 2 + 1);
      std::memcpy(fresh + 1, text.data(), text.size());
    } else if (!text.empty()) {
      char* block = compact_text::NewBlock(text);
      std::memcpy(fresh, &block, sizeof block);
    }
    Release();
    std::memcpy(raw_, fresh, sizeof raw_);
  }
  void Release() {
    if (char* heap = Heap(); heap && !IsBorrowed()) compact_text::DeleteBlock(heap);
    std::memset(raw_, 0, sizeof raw_);
  }
  bool IsInline() const { return (raw_[0] & 1) != 0; }
  bool IsBorrowed() const { return (raw_[0] & 3) == kBorrowedMark; }
  // The heap block or the borrowed text; null when empty or inline.
  char* Heap() const {
    if (IsInline()) return nullptr;
    std::uintptr_t p;
    std::memcpy(&p, raw_, sizeof p);
    return reinterpret_cast<char*>(p & ~kBorrowedMark);
  }

  // All zero when empty. A text of up to kInline bytes: its length * 2 + 1 in
  // the first byte (on this little-endian machine the lowest byte of a
  // pointer, which is a multiple of 4 for every block new[] hands out and
  // every text in a shared block), then the text. A longer one: the pointer
  // to its own block, or to its text in the record's block with 2 added.
  alignas(char*) unsigned char raw_[N] = {};
};

// A rare field against a shown one.
template <std::size_t A, std::size_t B>
  requires(A != B)
bool operator==(const BasicCompactText<A>& a, const BasicCompactText<B>& b) {
  return a.view() == b.view();
}

// Lays out the long texts of one record in one block: the record adds each
// field with its new text, then Finish makes the block, with a text that
// several fields hold (a listing id, a link) kept once, and points the
// fields into it; short texts stay inside their fields. The texts must not
// be the record's own characters. Only for fields that are empty or hold
// texts of their own, and a record without a block yet (else each field is
// simply assigned).
class TextBlockBuilder {
 public:
  template <std::size_t N>
  void Add(BasicCompactText<N>& field, std::string_view text) {
    if (text.empty() || text.size() <= BasicCompactText<N>::kInline || count_ == kMaxFields) {
      field = text;
      return;
    }
    entries_[count_++] = Entry{&field, text.data(), text.size(), &BorrowInto<N>, &AssignTo<N>};
  }
  // `block` is the record's: null before, the new block after (null when no
  // text needed one).
  void Finish(std::unique_ptr<char[]>& block);

 private:
  static constexpr std::size_t kMaxFields = 64;
  // Left uninitialised until added (no member with a constructor): a
  // builder is made per record.
  struct Entry {
    void* field;
    const char* data;
    std::size_t size;
    std::string_view text() const { return {data, size}; }
    void (*borrow)(void* field, const char* shared);
    void (*assign)(void* field, std::string_view text);
  };
  template <std::size_t N>
  static void BorrowInto(void* field, const char* shared) {
    static_cast<BasicCompactText<N>*>(field)->Borrow(shared);
  }
  template <std::size_t N>
  static void AssignTo(void* field, std::string_view text) {
    *static_cast<BasicCompactText<N>*>(field) = text;
  }

  Entry entries_[kMaxFields];
  std::size_t count_ = 0;
};

using CompactText = BasicCompactText<sizeof(char*)>;
using ShortText = BasicCompactText<16>;
using MediumText = BasicCompactText<24>;

static_assert(sizeof(CompactText) == 8 && sizeof(ShortText) == 16 && sizeof(MediumText) == 24);
static_assert(std::endian::native == std::endian::little, "CompactText marks inline texts in a pointer's lowest byte");
