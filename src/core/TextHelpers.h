#pragma once
// Small stateless helpers that test, cut and join Windows-1252 texts, and IdMap,
// the set of ids, hashes and keys already seen. "Trimmed" means white space
// (blank, tab, CR, LF, VT, FF) removed; case rules are those of Windows-1252.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// --- Tests ---------------------------------------------------------------
// The part occurs in the text (case-sensitive); an empty part always occurs.
bool Contains(const std::string& text, const std::string& part);
// The part occurs in the text, case ignored.
bool ContainsNoCase(const std::string& text, const std::string& part);
// Both texts are equal, case ignored.
bool EqualsNoCase(const std::string& a, const std::string& b);
// The text begins with the prefix (case ignored unless `caseSensitive`); an
// empty prefix always matches.
bool StartsWith(const std::string& text, const std::string& prefix, bool caseSensitive);
// The text is not empty and ends with the suffix (case-sensitive); an empty
// suffix matches any non-empty text.
bool EndsWith(const std::string& text, const std::string& suffix);
// The text is empty once trimmed.
bool IsBlank(const std::string& text);

// --- Searches --------------------------------------------------------------
// Index of the first element equal to the text (case ignored), -1 when none.
int FindInStringArray(const std::vector<std::string>& list, const std::string& text);

// --- Cutting ---------------------------------------------------------------
// The text behind / before the first occurrence of the marker; the whole text
// when the marker does not occur.
std::string TextAfterMarker(const std::string& text, const std::string& marker);
std::string TextBeforeMarker(const std::string& text, const std::string& marker);
// The text before its first blank; the whole text when it has none.
std::string TextBeforeBlank(const std::string& text);
// The trimmed value of the first <tag>...</tag> pair of a hit text; empty when
// either mark is missing or no closing mark follows the opening one.
std::string ParseHitField(const std::string& xml, const std::string& tag);
// Of an element text "<a ...><b ...>Label: ...": the text behind the second ">"
// from its second character up to and including the first ":", when that rest
// holds a "<" and a ":"; else empty.
std::string TextBetweenTagAndColon(const std::string& text);
// The trimmed text; when it is longer than 2 characters and ends with ",", that
// comma is dropped.
std::string DropTrailingComma(const std::string& text);
// The same with `oneChar` (a one-character text) instead of ",".
std::string DropTrailingChar(const std::string& text, const std::string& oneChar);
// The text without its leading "0" characters ("000" becomes empty).
std::string StripLeadingZeros(const std::string& text);
// Only the characters 0 to 9 of the text.
std::string KeepDigits(const std::string& text);
// The text without "." and ",", trimmed.
std::string RemoveNumberSeparators(const std::string& text);
// A text of 2 or more characters with its first character upper-cased.
std::string CapitalizeFirst(const std::string& text);

// --- Building --------------------------------------------------------------
// "<tag>value</tag>" with "&", "<" and ">" of the value written as entities,
// as every hit text writes its values (AppendHitElement, core/HitText.h), so a
// value never opens an element of its own; ReadHitValue gives it back.
std::string MakeXmlElement(const std::string& tag, const std::string& value);
// Both trimmed; a + " " + b when a is not empty, else empty (a number without
// a value never shows its unit alone).
std::string JoinWithBlank(const std::string& a, const std::string& b);
// The elements separated by "," or, with `withBlank`, by ", ".
std::string JoinStringArray(const std::vector<std::string>& list, bool withBlank);
// The comma-separated items, trimmed, sorted ignoring case, joined with ", ".
std::string SortCommaList(const std::string& text);
// Sort comparison: trims both texts in place, then compares them ignoring case
// (negative, 0 or positive).
int CompareTrimmedNoCase(std::string& a, std::string& b);

// --- Tracing ---------------------------------------------------------------
// Status messages of the live push feed; deliberately not shown or written.
void TraceMessage(const std::string& text);

// The set of ids, hashes and keys already seen. Most keys are duplicate
// hashes (32 lower-case hexadecimal digits of an MD5); those are kept as their
// 16 raw bytes in an open-addressing table (16 bytes a slot, no node per
// key), every other key as its text. Comparison is exact, as for texts:
// "D41D..." and "d41d..." are different keys.
class IdMap {
 public:
  // Adds the key and returns true when it is new; false and no change when it
  // is already there.
  bool InsertIfAbsent(const std::string& key);
  bool Contains(const std::string& key) const;
  std::size_t size() const { return digestCount_ + (hasZero_ ? 1 : 0) + texts_.size(); }
  bool empty() const { return size() == 0; }
  void clear();
  // Room for `count` hashes without growing.
  void reserve(std::size_t count);

 private:
  struct Digest {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool operator==(const Digest&) const = default;
  };
  // The raw bytes of a key of 32 lower-case hexadecimal digits.
  static bool ToDigest(const std::string& key, Digest& out);
  // The slot that holds `d` or the free one where it belongs. The table
  // is never full.
  std::size_t SlotOf(const Digest& d) const;
  void Rehash(std::size_t slots);

  // A power of two slots, at most 7/8 used; the all-zero digest marks a free
  // slot (that digest itself is kept in hasZero_).
  std::vector<Digest> slots_;
  std::size_t digestCount_ = 0;
  bool hasZero_ = false;
  std::unordered_set<std::string> texts_;
};
