#include "core/TextHelpers.h"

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
  return rest.substr(1, colon);
}

std::string DropTrailingComma(const std::string& text) { return DropTrailingChar(text, ","); }

std::string DropTrailingChar(const std::string& text, const std::string& oneChar) {
  std::string t = Trimmed(text);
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
  TextTool::Split(text, ",", items, false);
  // Every item comes out trimmed, also when there is nothing to compare it with.
  for (std::string& item : items) item = Trimmed(item);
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

bool IdMap::InsertIfAbsent(const std::string& key) { return emplace(key, key).second; }
