#pragma once
// The search address of a TrucksNL agent (market key
// AgentenManager::kTrucksNlMarketKey) and the lists it consults: one make list
// per TrucksNL category and one body list. The TrucksNL thread only marks its
// agent, so the address is only stored.
//
// Nothing of the program fills the lists yet (the agent dialog offers free
// choices); the builder consults them all the same, so a make or body without
// an entry adds no parameter. The lists are read on the UI thread only.
#include <map>
#include <string>
#include <vector>

#include "lookup/LookupItems.h"

class suchparameter;

// A body of a TrucksNL category with the marketplace's code.
struct TrucksNLBody {
  std::string category;  // "LKW", "Busse", ...
  std::string name;
  std::string code;
};

struct TrucksNLLists {
  std::map<std::string, MakeList> makesByCategory;  // category text -> makes
  std::vector<TrucksNLBody> bodies;
};

// The program's lists.
const TrucksNLLists& TheTrucksNLLists();

// Writes the agent's search URL: "/SearchResult.asp?" with category, make,
// body, years, country and the free text (percent-encoded).
void CreateTrucksNLUrl(suchparameter& agent, const TrucksNLLists& lists);
