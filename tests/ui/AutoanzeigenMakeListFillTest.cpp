// The start-up fill of the Autoanzeigen make lists: cars from "(beliebig)"
// and the AutoScout24 car makes' names as their own codes, motorbikes and
// motorhomes from the built-in lists; a second fill starts afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoanzeigenMakeListFill.h"
#include "search/AutoanzeigenSearchUrl.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs NamesAndCodes(const MakeList& list) {
  Pairs pairs;
  for (const auto& m : list) pairs.emplace_back(m->displayName, m->code);
  return pairs;
}

}  // namespace

TEST(AutoanzeigenMakeListFill, CarsFromTheAutoscoutMakesBikesAndMotorhomesFromTheBuiltInLists) {
  LookupTree carMakes;
  carMakes.push_back(std::make_unique<HierarchicalLookupData>("9", "ALFA ROMEO", "9", "Alfa Romeo"));
  carMakes.push_back(std::make_unique<HierarchicalLookupData>("13", "BMW", "13", "BMW"));
  AutoanzeigenMakeLists lists;
  for (int round = 0; round < 2; ++round) {
    FillAutoanzeigenMakeLists(lists, carMakes);
    EXPECT_EQ(NamesAndCodes(lists.cars),
              (Pairs{{"(beliebig)", "Alle"}, {"Alfa Romeo", "Alfa Romeo"}, {"BMW", "BMW"}}));
    EXPECT_EQ(lists.motorbikes.size(), 57u);
    EXPECT_EQ(lists.motorhomes.size(), 104u);
  }
  const Pairs bikes = NamesAndCodes(lists.motorbikes);
  EXPECT_EQ(bikes.front(), (std::pair<std::string, std::string>{"(beliebig)", "Alle"}));
  EXPECT_NE(std::find(bikes.begin(), bikes.end(), std::pair<std::string, std::string>{"Zündapp", "Zuendapp"}),
            bikes.end());
  const Pairs homes = NamesAndCodes(lists.motorhomes);
  EXPECT_NE(std::find(homes.begin(), homes.end(), std::pair<std::string, std::string>{"Pössl", "Poessl"}),
            homes.end());
}
