#pragma once
// The search address of a TrucksNL agent (market key
// AgentenManager::kTrucksNlMarketKey) and the lists it consults: one make list
// per TrucksNL category and one body list. The TrucksNL thread only marks its
// agent, so the address is only stored.
//
// The main window's start-up fills the program's lists once (LoadTrucksNLLists)
// from the built-in make lists and sub-categories; the agent dialog offers
// them and the builder looks the codes up in them, so a make or body without
// an entry adds no parameter. The lists are filled and read on the UI thread
// only.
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

// The program's lists: empty until LoadTrucksNLLists.
const TrucksNLLists& TheTrucksNLLists();
// Fills the program's lists (FillTrucksNLLists) unless they are filled.
void LoadTrucksNLLists();
// The twelve category texts of the agent dialog with their make lists
// (ArrayFueller_TruckNL_*), and the bodies of every category
// (TrucksNLExtraFueller: the make code is the category text); appended.
void FillTrucksNLLists(TrucksNLLists& lists);

// Writes the agent's search URL: "/SearchResult.asp?" with category, make,
// body, years, country and the free text (percent-encoded).
void CreateTrucksNLUrl(suchparameter& agent, const TrucksNLLists& lists);
