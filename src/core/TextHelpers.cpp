/*
 * Tests, cuts and joins texts, and implements IdMap, a set of keys with three stores. The text
 * helpers work on copies, except CompareTrimmedNoCase, which trims its arguments in place. In
 * IdMap, ToDigest decides the store of a key: 32 lower-case hexadecimal digits go to the slot
 * table, or to a flag when all are zero, and everything else goes to a set of texts. Insertion and
 * lookup must take the same route, or a key would be stored in one place and sought in another.
 */
#include "core/TextHelpers.h"

#include <array>

#include <algorithm>

#include "core/HitText.h"
#include "core/TextTool.h"
#include "platform/Cp1252.h"

namespace {

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && cp1252::IsSpace(s[b])) ++b;
  while (e > b && cp1252::IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
  return cp1252::Lower(text).find(cp1252::Lower(part)) != std::string::npos;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  return cp1252::EqualsNoCase(a, b);
}

bool StartsWith(const std::string& text, const std::string& prefix, bool caseSensitive) {
  // compare cuts the range at the end of the text, so a text shorter than the prefix is simply
  // unequal.
  if (caseSensitive) return text.compare(0, prefix.size(), prefix) == 0;
  return cp1252::Lower(text).compare(0, prefix.size(), cp1252::Lower(prefix)) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  if (text.empty() || suffix.size() > text.size()) return false;
  return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsBlank(const std::string& text) { return Trimmed(text).empty(); }

int FindInStringArray(const std::vector<std::string>& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (EqualsNoCase(list[i], text)) return static_cast<int>(i);
  return -1;
}

std::string TextAfterMarker(const std::string& text, const std::string& marker) {
  size_t pos = text.find(marker);
  if (pos == std::string::npos) return text;
  return text.substr(pos + marker.size());
}

std::string TextBeforeMarker(const std::string& text, const std::string& marker) {
  size_t pos = text.find(marker);
  if (pos == std::string::npos) return text;
  return text.substr(0, pos);
}

std::string TextBeforeBlank(const std::string& text) { return TextBeforeMarker(text, " "); }

std::string ParseHitField(const std::string& xml, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  size_t start = xml.find(open);
  if (start == std::string::npos || xml.find(close) == std::string::npos) return {};
  // The closing mark is sought again from behind the opening one, because the first one in the
  // text may stand before it.
  start += open.size();
  size_t end = xml.find(close, start);
  if (end == std::string::npos) return {};
  return Trimmed(xml.substr(start, end - start));
}

std::string TextBetweenTagAndColon(const std::string& text) {
  size_t gt = text.find('>');
  if (gt == std::string::npos) return {};
  std::string rest = text.substr(gt + 1);
  gt = rest.find('>');
  if (gt == std::string::npos) return {};
  rest.erase(0, gt + 1);
  const size_t colon = rest.find(':');
  if (rest.find('<') == std::string::npos || colon == std::string::npos) return {};
  // The second argument is a length: starting at 1, it takes in the colon itself. With " Label:
  // <i>" the colon is at 6, and six characters from 1 give "Label:".
  return rest.substr(1, colon);
}

std::string DropTrailingComma(const std::string& text) { return DropTrailingChar(text, ","); }

std::string DropTrailingChar(const std::string& text, const std::string& oneChar) {
  std::string t = Trimmed(text);
  // "12," becomes "12", but "5," has only two characters and stays. The text is not trimmed again,
  // so "12 ," keeps its blank.
  if (t.size() > 2 && oneChar.size() == 1 && t.back() == oneChar[0]) t.pop_back();
  return t;
}

std::string StripLeadingZeros(const std::string& text) {
  const size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string KeepDigits(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string RemoveNumberSeparators(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '.' && c != ',') out += c;
  return Trimmed(out);
}

std::string CapitalizeFirst(const std::string& text) {
  std::string out = text;
  if (out.size() >= 2) out[0] = cp1252::ToUpper(out[0]);
  return out;
}

std::string MakeXmlElement(const std::string& tag, const std::string& value) {
  std::string out;
  AppendHitElement(out, tag, value);
  return out;
}

std::string JoinWithBlank(const std::string& a, const std::string& b) {
  const std::string ta = Trimmed(a);
  if (ta.empty()) return {};
  return ta + " " + Trimmed(b);
}

std::string JoinStringArray(const std::vector<std::string>& list, bool withBlank) {
  return TextTool::Join(withBlank ? ", " : ",", list);
}

std::string SortCommaList(const std::string& text) {
  std::vector<std::string> items;
  // Empty items are dropped here, while an item of blanks only survives and becomes empty by the
  // trimming: "b, A,,c" gives "A, b, c".
  TextTool::Split(text, ",", items, false);
  // Every item comes out trimmed, also when there is nothing to compare it with.
  for (std::string& item : items) item = Trimmed(item);
  // Stable, so items that differ only in case keep their order from the input.
  std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
    return cp1252::CompareNoCase(a, b) < 0;
  });
  return JoinStringArray(items, true);
}

int CompareTrimmedNoCase(std::string& a, std::string& b) {
  a = Trimmed(a);
  b = Trimmed(b);
  return cp1252::CompareNoCase(a, b);
}

void TraceMessage(const std::string& /*text*/) {}

// Turns 32 digits into two 64-bit halves, the first 16 digits into high. The value 16 for a
// foreign byte has a bit that no digit has, so bad gathers it over the whole loop and one test at
// the end suffices. On false, out is left untouched.
bool IdMap::ToDigest(const std::string& key, Digest& out) {
  // The value of each lower-case hexadecimal digit; 16 for any other byte.
  static const auto kDigit = [] {
    std::array<unsigned char, 256> t{};
    t.fill(16);
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'a' + 10);
    return t;
  }();
  if (key.size() != 32) return false;
  std::uint64_t half[2] = {0, 0};
  unsigned bad = 0;
  for (std::size_t i = 0; i < 32; ++i) {
    const unsigned v = kDigit[static_cast<unsigned char>(key[i])];
    bad |= v & 16;
    half[i / 16] = (half[i / 16] << 4) | (v & 15);
  }
  if (bad) return false;
  out.high = half[0];
  out.low = half[1];
  return true;
}

// Linear probing from a start slot, wrapping at the end. The mask works only for a power of two,
// and the table must not be empty, since size() - 1 would then wrap around. The loop ends because
// the load limit always leaves a free slot.
std::size_t IdMap::SlotOf(const Digest& d) const {
  // The bytes of an MD5 are evenly spread already.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(d.high ^ d.low) & mask;
  while (!(slots_[i] == Digest{}) && !(slots_[i] == d)) i = (i + 1) & mask;
  return i;
}

// The new count must be a power of two with room for every digest held. The old table is moved
// aside first because SlotOf probes slots_; digestCount_ stays valid, as the digests only change
// places.
void IdMap::Rehash(std::size_t slots) {
  std::vector<Digest> old = std::move(slots_);
  slots_.assign(slots, Digest{});
  for (const Digest& d : old)
    if (!(d == Digest{})) slots_[SlotOf(d)] = d;
}

// Doubles until count fits into 7/8 of the slots: for 100 hashes 16, 32 and 64 slots hold 14, 28
// and 56, so it ends at 128, which holds 112. It never shrinks the table.
void IdMap::reserve(std::size_t count) {
  std::size_t slots = slots_.empty() ? 16 : slots_.size();
  while (count > slots / 8 * 7) slots *= 2;
  if (slots != slots_.size()) Rehash(slots);
}

bool IdMap::InsertIfAbsent(const std::string& key) {
  Digest d;
  if (!ToDigest(key, d)) return texts_.insert(key).second;
  // The all-zero digest would look like a free slot in the table, so it has to be caught before
  // SlotOf.
  if (d == Digest{}) {
    const bool added = !hasZero_;
    hasZero_ = true;
    return added;
  }
  if (slots_.empty()) Rehash(16);
  std::size_t i = SlotOf(d);
  if (slots_[i] == d) return false;
  // Tested only for a digest that is really new, so duplicates never grow the table. With 16 slots
  // the 15th digest doubles it to 32; the slot found before is then void and must be sought again.
  if (digestCount_ + 1 > slots_.size() / 8 * 7) {
    Rehash(slots_.size() * 2);
    i = SlotOf(d);
  }
  slots_[i] = d;
  ++digestCount_;
  return true;
}

bool IdMap::Contains(const std::string& key) const {
  Digest d;
  if (!ToDigest(key, d)) return texts_.count(key) != 0;
  if (d == Digest{}) return hasZero_;
  // SlotOf needs a table, so the empty case is settled first. If the probe stops at a free slot,
  // that slot holds zeros and cannot equal d, which is not zero here.
  return !slots_.empty() && slots_[SlotOf(d)] == d;
}

void IdMap::clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  digestCount_ = 0;
  hasZero_ = false;
  texts_.clear();
}
