#include "core/PackedText.h"

#include <cstdint>

#include "core/TextItemDictionary.h"

namespace {

// The stored form: empty for the empty text; else a mark byte and then
//   kPlain:  the text as it is;
//   kPacked: the text's pieces between commas, in order, each one token:
//     0x00..0x77        item 0..119
//     0x78..0xEF        ',' and item 0..119
//     0xF0..0xF3 + byte item 120 + ((b - 0xF0) << 8 | byte)
//     0xF4..0xF7 + byte ',' and item 120 + ((b - 0xF4) << 8 | byte)
//     0xFF + n + n bytes  the n bytes as they are (n = 1..255)
constexpr unsigned char kPlain = 0;
constexpr unsigned char kPacked = 1;
constexpr std::uint32_t kShortItems = 0x78;
constexpr unsigned char kLongItem = 0xF0;
constexpr unsigned char kLongItemAfterComma = 0xF4;
constexpr unsigned char kLiteral = 0xFF;
static_assert(kShortItems + 4 * 256 == TextItemDictionary::kCapacity);
// Lists shorter than this many items are kept plainly, so free texts with a
// comma or two do not fill the dictionary.
constexpr int kFewestItems = 4;

// Calls piece(view) for each part of a packed body in order; false when the
// body is malformed (it never is when this file wrote it).
template <class Piece>
bool Unpack(std::string_view body, Piece&& piece) {
  const TextItemDictionary& dict = TextItemDictionary::Shared();
  for (std::size_t i = 0; i < body.size();) {
    const auto b = static_cast<unsigned char>(body[i++]);
    if (b == kLiteral) {
      if (i >= body.size()) return false;
      const std::size_t n = static_cast<unsigned char>(body[i++]);
      if (n == 0 || i + n > body.size()) return false;
      piece(body.substr(i, n));
      i += n;
      continue;
    }
    std::uint32_t number;
    bool comma;
    if (b < kLongItem) {
      comma = b >= kShortItems;
      number = comma ? b - kShortItems : b;
    } else if (b < kLongItemAfterComma + 4) {
      if (i >= body.size()) return false;
      comma = b >= kLongItemAfterComma;
      number = kShortItems + ((static_cast<std::uint32_t>(b - (comma ? kLongItemAfterComma : kLongItem)) << 8) |
                              static_cast<unsigned char>(body[i++]));
    } else {
      return false;
    }
    if (number >= dict.size()) return false;
    if (comma) piece(std::string_view(","));
    piece(dict.Item(number));
  }
  return true;
}

// The body of `text` packed, or false when packing would not make it shorter
// (or it is no list).
bool Pack(std::string_view text, std::string& body) {
  int commas = 0;
  for (char c : text) commas += c == ',';
  if (commas + 1 < kFewestItems) return false;
  TextItemDictionary& dict = TextItemDictionary::Shared();
  body.clear();
  body.push_back(static_cast<char>(kPacked));
  std::string_view pending;  // plain bytes not yet written (a part of `text`)
  const auto flushPending = [&] {
    while (!pending.empty()) {
      const std::size_t n = pending.size() < 255 ? pending.size() : 255;
      body.push_back(static_cast<char>(kLiteral));
      body.push_back(static_cast<char>(n));
      body.append(pending.substr(0, n));
      pending.remove_prefix(n);
    }
  };
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    const std::string_view item = text.substr(from, end - from);
    const bool afterComma = from > 0;
    std::uint32_t number;
    if (dict.NumberOf(item, number)) {
      flushPending();
      if (number < kShortItems) {
        body.push_back(static_cast<char>(afterComma ? kShortItems + number : number));
      } else {
        const std::uint32_t high = (number - kShortItems) >> 8;
        body.push_back(static_cast<char>((afterComma ? kLongItemAfterComma : kLongItem) + high));
        body.push_back(static_cast<char>((number - kShortItems) & 0xFF));
      }
    } else {
      // The comma before it and the item, as they are; `pending` always ends
      // where this begins.
      const std::size_t start = afterComma ? from - 1 : from;
      if (pending.empty()) pending = text.substr(start, end - start);
      else pending = std::string_view(pending.data(), pending.size() + (end - start));
    }
    if (body.size() + pending.size() >= text.size() + 1) return false;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  flushPending();
  return body.size() < text.size() + 1;
}

}  // namespace

std::string PackedText::StoredFormOf(std::string_view text) {
  std::string body;
  StoredFormInto(text, body);
  return body;
}

void PackedText::StoredFormInto(std::string_view text, std::string& body) {
  body.clear();
  if (text.empty()) return;
  if (!Pack(text, body)) {
    body.assign(1, static_cast<char>(kPlain));
    body.append(text);
  }
}

void PackedText::Assign(std::string_view text) { stored_ = StoredFormOf(text); }

std::size_t PackedText::size() const {
  const std::string_view s = stored_.view();
  if (s.empty()) return 0;
  if (s[0] == kPlain) return s.size() - 1;
  std::size_t n = 0;
  Unpack(s.substr(1), [&n](std::string_view piece) { n += piece.size(); });
  return n;
}

std::string PackedText::str() const {
  const std::string_view s = stored_.view();
  if (s.empty()) return {};
  if (s[0] == kPlain) return std::string(s.substr(1));
  std::string out;
  out.reserve(size());
  Unpack(s.substr(1), [&out](std::string_view piece) { out.append(piece); });
  return out;
}

bool PackedText::Equals(std::string_view text) const {
  const std::string_view s = stored_.view();
  if (s.empty()) return text.empty();
  if (s[0] == kPlain) return s.substr(1) == text;
  std::size_t at = 0;
  bool same = true;
  Unpack(s.substr(1), [&](std::string_view piece) {
    if (same && text.substr(at, piece.size()) == piece) at += piece.size();
    else same = false;
  });
  return same && at == text.size();
}
