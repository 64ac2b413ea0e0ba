/*
 * Checks the category table that TrucksNLExtraFueller appends to a ModelList: which rows exist, in
 * what order, and which search key a category and name lead to. Filled builds a fresh list for the
 * tests that read the table, OfCategory cuts one category out of it, and KeyOf looks up a key by
 * name. In a row, makeCode holds the category, modelName the label and modelCode the key. Many
 * checks go by position, so an added or moved row shifts the expected counts and indexes.
 */
#include "lookup/TrucksNLCategories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1252.h"

namespace {

ModelList Filled() {
  ModelList list;
  TrucksNLExtraFueller().FillCategories(&list);
  return list;
}

// The pointers borrow from list, so the list must outlive the result. Case counts here, unlike in
// KeyOf, and the whole label must match: "Pkw" gives 9 rows and leaves out the 25 of "Pkw
// Ersatzteile".
std::vector<const OD_Modelle*> OfCategory(const ModelList& list, const std::string& category) {
  std::vector<const OD_Modelle*> result;
  for (const auto& item : list) {
    if (item->makeCode == category) result.push_back(item.get());
  }
  return result;
}

// What the search URL builder does: the first entry of the category whose name
// matches, both ignoring case.
std::string KeyOf(const ModelList& list, const std::string& category, const std::string& name,
                  int occurrence = 1) {
  // The count drops only when category and name both match, since && stops earlier. With
  // occurrence 2 the first match lowers it to 1 and the second to 0, which returns that row's key.
  // "(none)" stays distinct from the empty key of the "(beliebig)" rows.
  for (const auto& item : list) {
    if (cp1252::EqualsNoCase(item->makeCode, category) && cp1252::EqualsNoCase(item->modelName, name) &&
        --occurrence == 0) {
      return item->modelCode;
    }
  }
  return "(none)";
}

TEST(TrucksNLCategories, MainCategoriesInOrderWithTheirCounts) {
  const ModelList list = Filled();
  ASSERT_EQ(list.size(), 263u);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"LKW", 33},         {"Anhänger/Auflieger", 26}, {"Anhänger bis 7t", 7},      {"Container", 8},
      {"Land/Baumaschinen", 54}, {"Ersatzteile", 28}, {"Busse", 30},             {"Transporter", 23},
      {"Pkw", 9},          {"Pkw Ersatzteile", 25},    {"Wohnwagen/Wohnmobile", 4}, {"Motorräder/Quads", 16}};
  // Start of the current run: 0 for LKW, 33 for Anhänger/Auflieger, 59 for the one after. The run
  // check and the total per category together prove that no row of a category stands outside its
  // run.
  std::size_t at = 0;
  for (const auto& [category, count] : expected) {
    // One run per category, in this order.
    for (std::size_t i = 0; i < count; ++i) {
      // Ends the test before list[at + i] could read past the end.
      ASSERT_LT(at + i, list.size());
      EXPECT_EQ(list[at + i]->makeCode, category) << at + i;
    }
    EXPECT_EQ(OfCategory(list, category).size(), count) << category;
    EXPECT_EQ(list[at]->modelName, "(beliebig)") << category;
    EXPECT_EQ(list[at]->modelCode, "") << category;
    at += count;
  }
  EXPECT_EQ(at, list.size());
  EXPECT_EQ(list.front()->makeCode, "LKW");
  EXPECT_EQ(list.back()->makeCode, "Motorräder/Quads");
  EXPECT_EQ(list.back()->modelName, "DIV.");
  EXPECT_EQ(list.back()->modelCode, "DIV");
}

// An empty key belongs to "(beliebig)" and to no other name; comparing the two bools catches a
// deviation in either direction. The limit of 15 bytes is reached exactly by "ARTICULATED BUS" and
// "VERSNELLINGSBAK".
TEST(TrucksNLCategories, Keys) {
  for (const auto& item : Filled()) {
    EXPECT_LE(item->modelCode.size(), 15u) << item->modelName;
    EXPECT_EQ(item->modelCode.empty(), item->modelName == "(beliebig)") << item->makeCode << " " << item->modelName;
  }
}

TEST(TrucksNLCategories, CatchAlls) {
  const ModelList list = Filled();
  // Ten of the twelve categories close with their catch-all. Land/Baumaschinen and Busse are left
  // out because they end with "Walze" and "Minibus".
  for (const char* category : {"LKW", "Anhänger/Auflieger", "Anhänger bis 7t", "Container", "Ersatzteile",
                               "Transporter", "Pkw", "Pkw Ersatzteile", "Wohnwagen/Wohnmobile",
                               "Motorräder/Quads"}) {
    const auto entries = OfCategory(list, category);
    const std::string last = entries.back()->modelName;
    EXPECT_TRUE(last == "DIV." || last == "Diverse") << category;
    // Keys are compared with case, so the "Div" of Pkw Ersatzteile needs an expectation of its
    // own.
    EXPECT_EQ(entries.back()->modelCode, std::string(category) == "Pkw Ersatzteile" ? "Div" : "DIV") << category;
  }
  // Construction machines: at its alphabetical place.
  const auto machines = OfCategory(list, "Land/Baumaschinen");
  for (std::size_t i = 0; i < machines.size(); ++i) {
    // Both neighbours exist, because "DIV." stands neither first, where "(beliebig)" is, nor last,
    // where "Walze" is.
    if (machines[i]->modelName != "DIV.") continue;
    EXPECT_EQ(machines[i - 1]->modelName, "Düngerfahrzeuge");
    EXPECT_EQ(machines[i + 1]->modelName, "Dumper");
    EXPECT_EQ(machines[i]->modelCode, "DIV");
  }
  EXPECT_EQ(machines.back()->modelName, "Walze");
}

TEST(TrucksNLCategories, BusesInFourLanguages) {
  // Row 0 is "(beliebig)", rows 1 to 28 are four runs of seven, and row 29 is one more "Minibus".
  // That makes five MINIBUS keys, one per run and the extra one, but only four DIV keys.
  const ModelList list = Filled();
  const auto buses = OfCategory(list, "Busse");
  ASSERT_EQ(buses.size(), 30u);
  EXPECT_EQ(buses[1]->modelName, "DIV.");
  EXPECT_EQ(buses.back()->modelName, "Minibus");
  int minibus = 0;
  int div = 0;
  for (const auto* b : buses) {
    minibus += b->modelCode == "MINIBUS" ? 1 : 0;
    div += b->modelCode == "DIV" ? 1 : 0;
  }
  EXPECT_EQ(minibus, 5);
  EXPECT_EQ(div, 4);
  // Four runs of a catch-all and six kinds; a kind has one key in every language.
  const std::vector<std::string> firsts = {"DIV.", "Autres", "Inne", "Otros"};
  // The runs start at 1, 8, 15 and 22. Each key is held against the same place in the first run,
  // so buses[23], the second row of the last run, must carry the key of buses[2].
  for (std::size_t run = 0; run < 4; ++run) {
    EXPECT_EQ(buses[1 + 7 * run]->modelName, firsts[run]);
    for (std::size_t k = 0; k < 7; ++k) {
      EXPECT_EQ(buses[1 + 7 * run + k]->modelCode, buses[1 + k]->modelCode) << run << " " << k;
    }
  }
  EXPECT_EQ(buses[2]->modelCode, "ARTICULATED BUS");
  EXPECT_EQ(buses[23]->modelName, "Autocar articulado");
  EXPECT_EQ(buses[7]->modelName, "Kleinbus");
}

TEST(TrucksNLCategories, TellingEntries) {
  const ModelList list = Filled();
  // occurrence counts from 1 and matters where a name stands twice in its category: the first
  // "Autotransporter" has the key OPRIJWAGEN, the second AUTOTRAN.
  struct Case {
    const char* category;
    const char* name;
    const char* key;
    int occurrence;
  };
  // Similar names can be separate rows: "Arbeits Bühne" and "Arbeitsbühne" differ by a blank as
  // well as case and lead to HOOGW and TELESCOOP.
  const std::vector<Case> cases = {
      {"LKW", "Abrollkipper", "CONT", 1},
      {"LKW", "Arbeits Bühne", "HOOGW", 1},
      {"LKW", "Arbeitsbühne", "TELESCOOP", 1},
      {"LKW", "Kipper", "KIP", 1},
      {"LKW", "DIV.", "DIV", 1},
      {"Anhänger/Auflieger", "Kipper", "KIPPER", 1},
      {"Anhänger/Auflieger", "Ladebordwand", "OPEN BAK MET BO", 1},
      {"Anhänger/Auflieger", "Kühltransport", "KOEL-VRIESTRANS", 1},
      {"Anhänger bis 7t", "1 -  Achser ungebremst", "ENKELASONGER", 1},
      {"Container", "Dry General Purpose", "General", 1},
      {"Container", "Diverse", "DIV", 1},
      {"Land/Baumaschinen", "Radlader", "SHOVEL", 1},
      {"Ersatzteile", "Getriebe", "VERSNELLINGSBAK", 1},
      {"Busse", "Gelenkbus", "ARTICULATED BUS", 1},
      {"Busse", "Bus articulé", "ARTICULATED BUS", 1},
      {"Busse", "Autobus przegubowy", "ARTICULATED BUS", 1},
      {"Busse", "Autocar articulado", "ARTICULATED BUS", 1},
      {"Busse", "Autres", "DIV", 1},
      {"Busse", "Inne", "DIV", 1},
      {"Busse", "Otros", "DIV", 1},
      {"Busse", "Kleinbus", "MINIBUS", 1},
      {"Busse", "Mikrobus", "MINIBUS", 1},
      {"Busse", "Minibús", "MINIBUS", 1},
      {"Busse", "Minibus", "MINIBUS", 2},
      {"Transporter", "Autotransporter", "OPRIJWAGEN", 1},
      {"Transporter", "Autotransporter", "AUTOTRAN", 2},
      {"Pkw", "Sportwagen/Coupé", "COUPE", 1},
      {"Pkw Ersatzteile", "Hydroliek", "Hydroliek", 1},
      {"Pkw Ersatzteile", "DIV.", "Div", 1},
      {"Wohnwagen/Wohnmobile", "Wohnmobile", "Camper", 1},
      {"Wohnwagen/Wohnmobile", "Wohnwagen", "Caravan", 1},
      {"Motorräder/Quads", "Roller/Scooter", "MOTORSCOOTER", 1},
      // As the URL builder looks: case ignored.
      {"lkw", "KIPPER", "KIP", 1},
      {"pkw", "sportwagen/coupé", "COUPE", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyOf(list, c.category, c.name, c.occurrence), c.key) << c.category << " / " << c.name;
  }
  // "Kipper" has a key of its own in each category.
  EXPECT_NE(KeyOf(list, "LKW", "Kipper"), KeyOf(list, "Anhänger/Auflieger", "Kipper"));
}

TEST(TrucksNLCategories, SelectingOneCategory) {
  const ModelList list = Filled();
  const auto caravans = OfCategory(list, "Wohnwagen/Wohnmobile");
  ASSERT_EQ(caravans.size(), 4u);
  EXPECT_EQ(caravans[0]->modelName, "(beliebig)");
  EXPECT_EQ(caravans[1]->modelName, "Wohnmobile");
  EXPECT_EQ(caravans[2]->modelName, "Wohnwagen");
  EXPECT_EQ(caravans[3]->modelName, "DIV.");

  const auto cars = OfCategory(list, "Pkw");
  ASSERT_EQ(cars.size(), 9u);
  for (const auto* car : cars) EXPECT_EQ(car->makeCode, "Pkw");

  // Two blanks after the hyphen.
  const auto small = OfCategory(list, "Anhänger bis 7t");
  // Leaves out "(beliebig)" in front and the catch-all at the end; of 7 rows that checks 1 to 5.
  // Adding to i avoids subtracting from an unsigned size.
  for (std::size_t i = 1; i + 1 < small.size(); ++i) {
    EXPECT_NE(small[i]->modelName.find(" -  "), std::string::npos) << small[i]->modelName;
  }
}

TEST(TrucksNLCategories, FillAppendsBehindExistingItems) {
  ModelList list;
  list.push_back(std::make_unique<OD_Modelle>("X", "Vorher", "V"));
  TrucksNLExtraFueller filler;
  filler.FillCategories(&list);
  filler.FillCategories(&list);
  // Each call appends a full set without clearing or merging: 1 + 2 * 263 = 527 rows, the second
  // set starting at 1 + 263 = 264.
  ASSERT_EQ(list.size(), 1u + 2 * 263u);
  EXPECT_EQ(list[0]->modelName, "Vorher");
  EXPECT_EQ(list[0]->makeCode, "X");
  EXPECT_EQ(list[0]->modelCode, "V");
  EXPECT_EQ(list[1]->modelName, "(beliebig)");
  EXPECT_EQ(list[264]->modelName, "(beliebig)");
  EXPECT_EQ(list[264]->makeCode, "LKW");
}

}  // namespace
