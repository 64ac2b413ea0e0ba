/*
 * Checks the eight make lists that the ArrayFueller_TR classes fill, one per vehicle category, and
 * the codes the makes carry. Categories puts the fillers behind one function type so that a test
 * can loop over them; Filled runs one into a new list, and CodeOf finds a code by name, ignoring
 * case. Some tests hold rules over all lists, such as order, uniqueness and one code per make,
 * while others pin single entries by index. In each list "0" is the code of the leading
 * "(beliebig)" and "8" that of the catch-all.
 */
#include "lookup/TruckscoutMakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp1252.h"

namespace {

// label serves for more than failure messages: tests compare it with "Baumaschinen" and use it as
// the key into catchAll, so a renamed label must change there too. count includes the leading
// "(beliebig)".
struct Category {
  const char* label;
  std::function<void(MakeList*)> fill;
  std::size_t count;
};

// Tests rely on this order: they take lists[0] and lists[1] as trucks and vans, and lists[3] to
// lists[7] as Baumaschinen to Wohn. A category inserted before the end would shift those indexes.
// Each lambda makes a temporary filler, so no filler object is reused between fills.
std::vector<Category> Categories() {
  return {
      {"LKW", [](MakeList* l) { ArrayFueller_TR_LKW().FillMakes(l); }, 46},
      {"Transporter", [](MakeList* l) { ArrayFueller_TR_TRANS().FillMakes(l); }, 35},
      {"SZM", [](MakeList* l) { ArrayFueller_TR_SZM().FillMakes(l); }, 13},
      {"Baumaschinen", [](MakeList* l) { ArrayFueller_TR_BAU().FillMakes(l); }, 209},
      {"Anhaenger", [](MakeList* l) { ArrayFueller_TR_ANH().FillMakes(l); }, 135},
      {"Auflieger", [](MakeList* l) { ArrayFueller_TR_AUF().FillMakes(l); }, 100},
      {"Busse", [](MakeList* l) { ArrayFueller_TR_BUS().FillMakes(l); }, 43},
      {"Wohn", [](MakeList* l) { ArrayFueller_TR_WOHN().FillMakes(l); }, 109},
  };
}

MakeList Filled(const Category& c) {
  MakeList list;
  c.fill(&list);
  return list;
}

// Sort key: case ignored, umlauts and accented letters as their base letters.
std::string SortKey(const std::string& name) {
  std::string key;
  // Works on single Cp1252 bytes, and only lower-case codes have a case because the name is
  // lowered first. "Drögmöller" becomes "drogmoller"; a letter without a case of its own is kept
  // as it is.
  for (char ch : cp1252::Lower(name)) {
    // Without the cast a signed char would hold 0xE4 as -28 and miss its case.
    switch (static_cast<unsigned char>(ch)) {
      case 0xE4: case 0xE1: case 0xE0: case 0xE2: key += 'a'; break;  // ä á à â
      case 0xF6: case 0xF3: key += 'o'; break;                         // ö ó
      case 0xFC: case 0xFA: key += 'u'; break;                         // ü ú
      case 0xE9: case 0xE8: case 0xEA: key += 'e'; break;              // é è ê
      // One letter becomes two, so "Asnæs" sorts as "asnaes".
      case 0xE6: key += "ae"; break;                                   // æ
      default: key += ch;
    }
  }
  return key;
}

// Returns the code of the first match; "(none)" cannot be mistaken for a code, as codes consist of
// digits.
std::string CodeOf(const MakeList& list, const std::string& name) {
  for (const auto& item : list) {
    if (cp1252::EqualsNoCase(item->displayName, name)) return item->code;
  }
  return "(none)";
}

TEST(TruckscoutMakes, CountsAndFirstEntry) {
  for (const auto& c : Categories()) {
    const MakeList list = Filled(c);
    EXPECT_EQ(list.size(), c.count) << c.label;
    // Calling front() on an empty list is undefined, so the test ends here in that case.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->displayName, "(beliebig)") << c.label;
    EXPECT_EQ(list.front()->code, "0") << c.label;
  }
}

TEST(TruckscoutMakes, AlphabeticalAndUniqueWithinEachList) {
  for (const auto& c : Categories()) {
    const MakeList list = Filled(c);
    // The construction machines repeat the catch-all at the end.
    const std::size_t sortedEnd = std::string(c.label) == "Baumaschinen" ? list.size() - 1 : list.size();
    std::set<std::string> names;
    std::set<std::string> codes;
    // Starts behind "(beliebig)", which leads the list regardless of the alphabet. For
    // Baumaschinen sortedEnd is 208, so the last row checked is 207, "Zettelmeyer", and the
    // repeated catch-all at 208 breaks neither order nor uniqueness.
    for (std::size_t i = 1; i < sortedEnd; ++i) {
      const std::string& name = list[i]->displayName;
      const std::string& code = list[i]->code;
      if (i > 1) {
        // Strictly less: two neighbours that differ only in case or accents fold to the same key
        // and fail.
        EXPECT_LT(SortKey(list[i - 1]->displayName), SortKey(name)) << c.label << " at " << i;
      }
      EXPECT_TRUE(names.insert(cp1252::Upper(name)).second) << c.label << " " << name;
      EXPECT_TRUE(codes.insert(code).second) << c.label << " " << code;
      EXPECT_FALSE(code.empty());
      // No character outside the digits is found. An empty code would pass this too, hence the
      // separate check before it.
      EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << c.label << " " << code;
    }
  }
}

TEST(TruckscoutMakes, OneCodePerMakeAcrossLists) {
  // A make that stands in several lists carries one code, and a code stands
  // for one make, but for the catch-all's spellings and code 1040.
  std::map<std::string, std::pair<std::string, std::string>> codeOfName;  // upper name -> code, list
  std::map<std::string, std::set<std::string>> namesOfCode;
  for (const auto& c : Categories()) {
    for (const auto& item : Filled(c)) {
      const std::string upper = cp1252::Upper(item->displayName);
      // emplace leaves an existing entry alone, so for a known name it still points to the code
      // and list of the first sighting, and the message can name both lists.
      const auto [it, added] = codeOfName.emplace(upper, std::make_pair(item->code, c.label));
      if (!added) {
        EXPECT_EQ(it->second.first, item->code) << item->displayName << " in " << c.label << " and " << it->second.second;
      }
      namesOfCode[item->code].insert(upper);
    }
  }
  for (const auto& [code, names] : namesOfCode) {
    // Names are collected in upper case, so "Sonstige/Other" and "Sonstige/other" count as one and
    // two spellings remain.
    if (code == "8") {
      EXPECT_EQ(names, (std::set<std::string>{"SONSTIGE", "SONSTIGE/OTHER"}));
    } else if (code == "1040") {
      // The two names come from different lists, Niewiadow from the trailers and Nordstar from the
      // caravans; within one list a code stays unique.
      EXPECT_EQ(names, (std::set<std::string>{"NIEWIADOW", "NORDSTAR"}));
    } else {
      EXPECT_EQ(names.size(), 1u) << code << " " << *names.begin();
    }
  }
}

TEST(TruckscoutMakes, SharedCodesAndCatchAlls) {
  const auto lists = Categories();
  const std::map<std::string, std::string> shared = {
      {"DAF", "2"}, {"MAN", "4"}, {"Volvo", "7"}, {"Mercedes-Benz", "26"}, {"Iveco", "30"}, {"VW", "40"}};
  for (std::size_t i : {0u, 1u}) {  // trucks and vans hold all six
    const MakeList list = Filled(lists[i]);
    for (const auto& [name, code] : shared) EXPECT_EQ(CodeOf(list, name), code) << lists[i].label << " " << name;
  }
  // at() throws for a missing label, so a new category needs a row here as well.
  const std::map<std::string, std::string> catchAll = {
      {"LKW", "Sonstige"},          {"Transporter", "Sonstige"},       {"SZM", "Sonstige"},
      {"Baumaschinen", "Sonstige/Other"}, {"Anhaenger", "Sonstige/other"}, {"Auflieger", "Sonstige/other"},
      {"Busse", "Sonstige/Other"},  {"Wohn", "Sonstige"}};
  for (const auto& c : lists) {
    const MakeList list = Filled(c);
    int found = 0;
    for (const auto& item : list) {
      if (item->code == "8") {
        EXPECT_EQ(item->displayName, catchAll.at(c.label)) << c.label;  // spelled exactly
        ++found;
      }
    }
    // Baumaschinen has its catch-all twice, at its alphabetical place and again at the end.
    EXPECT_EQ(found, std::string(c.label) == "Baumaschinen" ? 2 : 1) << c.label;
  }
}

TEST(TruckscoutMakes, TellingEntries) {
  const auto lists = Categories();
  const MakeList bau = Filled(lists[3]);
  EXPECT_EQ(bau[1]->displayName, "ABG");
  EXPECT_EQ(bau[1]->code, "48");
  EXPECT_EQ(bau[2]->displayName, "ABI");
  EXPECT_EQ(bau[2]->code, "1245");
  EXPECT_EQ(bau[170]->displayName, "Sonstige/Other");  // the 171st entry
  EXPECT_EQ(bau[208]->displayName, "Sonstige/Other");  // and again the last
  EXPECT_EQ(bau[207]->displayName, "Zettelmeyer");

  const MakeList anh = Filled(lists[4]);
  const MakeList auf = Filled(lists[5]);
  // Pointers let both lists go through the same checks without being copied.
  for (const MakeList* l : {&anh, &auf}) {
    EXPECT_EQ((*l)[1]->displayName, "Aak");
    EXPECT_EQ((*l)[1]->code, "1142");
    EXPECT_EQ((*l)[2]->displayName, "Ackermann-Fruehauf");
    EXPECT_EQ((*l)[2]->code, "101");
  }
  EXPECT_EQ(anh.back()->displayName, "Zorzi");
  EXPECT_EQ(auf.back()->displayName, "Zorzi");
  EXPECT_EQ(CodeOf(anh, "Asnæs"), CodeOf(auf, "Asnæs"));
  EXPECT_EQ(CodeOf(anh, "Niewiadow"), "1040");

  const MakeList wohn = Filled(lists[7]);
  EXPECT_EQ(CodeOf(wohn, "Nordstar"), "1040");
  EXPECT_EQ(wohn.back()->displayName, "Wohnw.-Ford");
  EXPECT_EQ(wohn.back()->code, "702");

  const MakeList bus = Filled(lists[6]);
  EXPECT_EQ(CodeOf(bus, "Drögmöller"), "43");
  EXPECT_EQ(CodeOf(bus, "KRÖGER"), "382");
  EXPECT_EQ(bus.back()->displayName, "VW");
}

TEST(TruckscoutMakes, TractorUnitsComplete) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"(beliebig)", "0"}, {"DAF", "2"},           {"Freightliner", "1165"}, {"Iveco", "30"},
      {"Kenworth", "1166"}, {"Magirus Deutz", "652"}, {"MAN", "4"},          {"Mercedes-Benz", "26"},
      {"Peterbilt", "1183"}, {"Renault", "37"},     {"Scania", "6"},         {"Sonstige", "8"},
      {"Volvo", "7"}};
  MakeList list;
  ArrayFueller_TR_SZM().FillMakes(&list);
  // The loop below indexes both sequences with one i, so their sizes must agree first.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list[i]->displayName, expected[i].first);
    EXPECT_EQ(list[i]->code, expected[i].second);
  }
}

TEST(TruckscoutMakes, CaravanCodesByNameIgnoringCase) {
  MakeList list;
  ArrayFueller_TR_WOHN().FillMakes(&list);
  // Every name finds exactly one entry when case is ignored.
  for (const auto& item : list) {
    int matches = 0;
    for (const auto& other : list) matches += cp1252::EqualsNoCase(other->displayName, item->displayName) ? 1 : 0;
    EXPECT_EQ(matches, 1) << item->displayName;
  }
  EXPECT_EQ(CodeOf(list, "hymer"), "990");
  EXPECT_EQ(CodeOf(list, "(beliebig)"), "0");
  EXPECT_EQ(CodeOf(list, "BÜRSTNER"), "679");
  EXPECT_EQ(CodeOf(list, "pössl"), "1004");
}

TEST(TruckscoutMakes, FillAppendsBehindExistingItems) {
  MakeList list;
  list.push_back(std::make_unique<OD_Marken>("Vorher", "99"));
  ArrayFueller_TR_BUS filler;
  filler.FillMakes(&list);
  filler.FillMakes(&list);
  // Two fills of 43 behind one existing item give 87 entries: the first set takes 1 to 43, the
  // second 44 to 86.
  ASSERT_EQ(list.size(), 1u + 2 * 43u);
  EXPECT_EQ(list[0]->displayName, "Vorher");
  EXPECT_EQ(list[1]->displayName, "(beliebig)");
  EXPECT_EQ(list[44]->displayName, "(beliebig)");
  EXPECT_EQ(list[43]->displayName, "VW");
  EXPECT_EQ(list.back()->displayName, "VW");
}

}  // namespace
