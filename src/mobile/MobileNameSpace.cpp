/*
 * Rewrites element prefixes in raw XML text, so that readers can search for fixed names whatever
 * prefix a document declares. ApplyNameSpaces passes the text through each entry of a list; an
 * entry looks up the prefix declared for its URI and replaces it in the tags. The two list
 * builders take the host part of the URIs from GetMarketHosts. GetElementPrefix then tells a
 * caller which prefix the elements carry.
 */
#include "mobile/MobileNameSpace.h"

#include "core/MarketHosts.h"

namespace {

bool IsNameStart(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsXmlName(std::string_view name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (char c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Searches the old text and builds a new one, so inserted text is not matched again. The search
// string must not be empty, or the loop would not advance; for the same reason start is 0 only
// when nothing was found.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  if (start == 0) return;
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

}  // namespace

// Gives the first well-formed prefix bound to exactly this URI, or the empty text. A malformed
// declaration is skipped and the scan goes on behind it.
std::string NameSpace::FindDocumentPrefix(std::string_view text) const {
  if (uri.empty()) return {};
  static constexpr std::string_view kXmlns = "xmlns:";
  for (std::size_t at = text.find(kXmlns); at != std::string_view::npos; at = text.find(kXmlns, at + 1)) {
    // Only a match at the start or after white space begins an attribute; this passes over the
    // tail of a longer name.
    if (at > 0 && !IsSpace(text[at - 1])) continue;
    std::size_t p = at + kXmlns.size();
    const std::size_t nameStart = p;
    while (p < text.size() && IsNameChar(text[p])) ++p;
    const std::string_view name = text.substr(nameStart, p - nameStart);
    while (p < text.size() && IsSpace(text[p])) ++p;
    if (p >= text.size() || text[p] != '=') continue;
    ++p;
    while (p < text.size() && IsSpace(text[p])) ++p;
    if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) continue;
    const char quote = text[p++];
    const std::size_t end = text.find(quote, p);
    if (end == std::string_view::npos) continue;
    if (text.substr(p, end - p) == uri && IsXmlName(name)) return std::string(name);
  }
  return {};
}

// If the document declares "ns5" and the wanted prefix is "ad", "<ns5:price>" becomes
// "<ad:price>", and closing tags likewise. The colon in the search text keeps "<ns52:" from
// matching. Attributes and the declaration itself stay as they were.
std::string NameSpace::ReplacePrefix(std::string text) const {
  const std::string declared = FindDocumentPrefix(text);
  if (declared.empty() || declared == prefix) return text;
  ReplaceAll(text, "<" + declared + ":", "<" + prefix + ":");
  ReplaceAll(text, "</" + declared + ":", "</" + prefix + ":");
  return text;
}

void AddNameSpace(NameSpaceList& list, const std::string& prefix, const std::string& uri) {
  list.emplace_back(prefix, uri);
}

std::string ApplyNameSpaces(const NameSpaceList& list, std::string text) {
  for (const NameSpace& ns : list) text = ns.ReplacePrefix(std::move(text));
  return text;
}

std::string MobileApiNameSpaceUri(const std::string& schema) {
  return "http://" + GetMarketHosts().mobileApiServices + "/schema/" + schema;
}

NameSpaceList AdDocumentNameSpaces() {
  NameSpaceList list;
  AddNameSpace(list, "ad", MobileApiNameSpaceUri("ad"));
  AddNameSpace(list, "seller", MobileApiNameSpaceUri("seller"));
  return list;
}

NameSpaceList SearchPageNameSpaces() {
  NameSpaceList list;
  AddNameSpace(list, "ns2", MobileApiNameSpaceUri("ad"));
  AddNameSpace(list, "ns3", MobileApiNameSpaceUri("seller"));
  AddNameSpace(list, "error", MobileApiNameSpaceUri("common/error-1.0"));
  AddNameSpace(list, "search", MobileApiNameSpaceUri("search"));
  AddNameSpace(list, "Wertomat", "http://" + GetMarketHosts().makerSchema + "/schema/Wertomat");
  return list;
}

// Looks at the first tag after the second '>', which is the root's first child when an XML
// declaration precedes the root. "<search:total>" there gives "search:", colon included, so
// callers can put it straight before a name.
std::string GetElementPrefix(std::string_view text) {
  const std::size_t first = text.find('>');
  if (first == std::string_view::npos) return {};
  const std::size_t second = text.find('>', first + 1);
  if (second == std::string_view::npos) return {};
  const std::size_t open = text.find('<', second + 1);
  if (open == std::string_view::npos) return {};
  std::size_t end = open + 1;
  while (end < text.size() && !IsSpace(text[end]) && text[end] != '>' && text[end] != '/') ++end;
  const std::string_view name = text.substr(open + 1, end - open - 1);
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {};
  return std::string(name.substr(0, colon + 1));
}
