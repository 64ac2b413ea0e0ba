#pragma once
// Canonical element prefixes for the Mobile API's XML documents.
//
// Our XML reader compares element names literally, prefix included, while a
// document may declare any prefix for a namespace. Before a document is read,
// the prefix it declares for each namespace we know is rewritten to ours
// ("ad", "seller", ...). Only element tags change; attributes and the
// declarations keep the document's prefix.
//
// Also here: the namespace URIs (built from the hosts of core/MarketHosts.h),
// the namespace lists of the ad loader and of the bridge search, and the
// element prefix of a search page. Pure functions on their arguments: any
// thread.
#include <string>
#include <string_view>
#include <vector>

class NameSpace {
 public:
  NameSpace(std::string canonicalPrefix, std::string uri)
      : prefix(std::move(canonicalPrefix)), uri(std::move(uri)) {}

  // The prefix p of an `xmlns:p="URI"` (or single-quoted) declaration of
  // exactly this URI, where p is an XML name; empty when there is none.
  std::string FindDocumentPrefix(std::string_view text) const;
  // The text with every "<p:" and "</p:" of the declared prefix written with
  // the canonical one; unchanged without a declaration.
  std::string ReplacePrefix(std::string text) const;

  std::string prefix;
  std::string uri;
};

using NameSpaceList = std::vector<NameSpace>;

void AddNameSpace(NameSpaceList& list, const std::string& prefix, const std::string& uri);
// ReplacePrefix of every entry, in list order.
std::string ApplyNameSpaces(const NameSpaceList& list, std::string text);

// "http://" + the Mobile API's services host + "/schema/" + `schema`
// ("ad", "seller", "common/error-1.0", "search").
std::string MobileApiNameSpaceUri(const std::string& schema);
// The ad loader's list: "ad" and "seller".
NameSpaceList AdDocumentNameSpaces();
// The bridge search's list: "ns2" (ad), "ns3" (seller), "error", "search" and
// "Wertomat" (the maker's own schema).
NameSpaceList SearchPageNameSpaces();

// The prefix, colon included, of the element that follows the second ">" of
// the text; empty when there are fewer than two ">", no "<" after them or no
// ":" in that element's name.
std::string GetElementPrefix(std::string_view text);
