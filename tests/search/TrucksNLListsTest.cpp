// The program's TrucksNL lists: one make list per category of the agent
// dialog, from the built-in lists, and the bodies with their category.
#include <gtest/gtest.h>

#include <string>

#include "search/TrucksNLURLCreator.h"
#include "search/SearchUrlTestSupport.h"

namespace {

const OD_Marken* MakeNamed(const MakeList& makes, const std::string& name) {
  for (const auto& m : makes)
    if (m && m->displayName == name) return m.get();
  return nullptr;
}

}  // namespace

TEST(TrucksNLLists, EveryCategoryOfTheDialogGetsItsMakeList) {
  TrucksNLLists lists;
  FillTrucksNLLists(lists);
  // Category text, rows, and one make with its code that only that list holds so.
  const struct {
    const char* category;
    std::size_t rows;
    const char* make;
    const char* code;
  } expected[] = {
      {"LKW", 49, "Magirus", "MAGERIUS"},
      {"Transporter", 37, "Mercedes Benz", "Mercedes Benz"},
      {"Motorräder/Quads", 36, "MV Agusta", "Mv Augusta"},
      {"Pkw", 81, "Mercedes- Benz", "Mercedes Benz"},
      {"Pkw Ersatzteile", 79, "Mercedes-Benz", "Mercedes  Benz"},
      {"Container", 2, "DIV.", "DIV"},
      {"Ersatzteile", 19, "(beliebig)", "ALLTRUCKS"},
      {"Land/Baumaschinen", 277, "Kubota", "Kobota"},
      {"Busse", 41, "(beliebig)", "ALLTRUCKS"},
      {"Anhänger/Auflieger", 154, "Kögel", "KOGEL"},
      {"Anhänger bis 7t", 37, "(beliebig)", "ALLTRUCKS"},
      {"Wohnwagen/Wohnmobile", 60, "(beliebig)", "ALLTRUCKS"},
  };
  EXPECT_EQ(lists.makesByCategory.size(), std::size(expected));
  for (const auto& e : expected) {
    ASSERT_TRUE(lists.makesByCategory.count(e.category)) << e.category;
    const MakeList& makes = lists.makesByCategory.at(e.category);
    EXPECT_EQ(makes.size(), e.rows) << e.category;
    const OD_Marken* make = MakeNamed(makes, e.make);
    ASSERT_NE(make, nullptr) << e.category << " " << e.make;
    EXPECT_EQ(make->code, e.code) << e.category;
  }
}

TEST(TrucksNLLists, BodiesCarryTheirCategoryText) {
  TrucksNLLists lists;
  FillTrucksNLLists(lists);
  EXPECT_EQ(lists.bodies.size(), 263u);
  ASSERT_FALSE(lists.bodies.empty());
  EXPECT_EQ(lists.bodies.front().category, "LKW");
  EXPECT_EQ(lists.bodies.front().name, "(beliebig)");
  EXPECT_EQ(lists.bodies.front().code, "");
  bool kipper = false;
  for (const TrucksNLBody& b : lists.bodies)
    if (b.category == "LKW" && b.name == "Kipper") kipper = b.code == "KIP";
  EXPECT_TRUE(kipper);
}

// With the lists, an agent's address carries the codes of its make and body.
TEST(TrucksNLLists, TheAddressTakesMakeAndBodyCodes) {
  TrucksNLLists lists;
  FillTrucksNLLists(lists);
  auto a = AnyAgent();
  a->Kategorie = "LKW";
  a->Marke = "MAN";
  a->Aufbau = "Kipper";
  a->Land = "(beliebig)";
  CreateTrucksNLUrl(*a, lists);
  EXPECT_EQ(a->searchUrl,
            "http://www.trucks.nl/SearchResult.asp?category=TRCK&make=Man&construction=KIP&yearfrom=&yearuntil="
            "&country=&SearchDescription=");
}
