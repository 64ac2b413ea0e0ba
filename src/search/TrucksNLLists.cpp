// The program's TrucksNL lists from the built-in make lists and the
// sub-categories (see TrucksNLURLCreator.h).
#include "lists/TrucksNLMakes.h"
#include "lookup/TrucksNLCategories.h"
#include "search/TrucksNLURLCreator.h"

namespace {

template <class Filler>
void FillMakes(MakeList* target) {
  Filler().FillMakes(target);
}

// The category texts of the agent dialog and the make list of each.
struct CategoryMakes {
  const char* category;
  void (*fill)(MakeList* target);
};
constexpr CategoryMakes kCategories[] = {
    {"LKW", FillMakes<ArrayFueller_TruckNL_Trucks>},
    {"Transporter", FillMakes<ArrayFueller_TruckNL_Transporter>},
    {"Motorräder/Quads", FillMakes<ArrayFueller_TruckNL_Motorraeder_Quads>},
    {"Pkw", FillMakes<ArrayFueller_TruckNL_Pkw>},
    {"Pkw Ersatzteile", FillMakes<ArrayFueller_TruckNL_Pkw_Ersatzteile>},
    {"Container", FillMakes<ArrayFueller_TruckNL_Container>},
    {"Ersatzteile", FillMakes<ArrayFueller_TruckNL_Ersatzteile>},
    {"Land/Baumaschinen", FillMakes<ArrayFueller_TruckNL_Land_Baumaschinen>},
    {"Busse", FillMakes<ArrayFueller_TruckNL_Busse>},
    {"Anhänger/Auflieger", FillMakes<ArrayFueller_TruckNL_Anhaenger_Auflieger>},
    {"Anhänger bis 7t", FillMakes<ArrayFueller_TruckNL_Anhaenger_bis_7t>},
    {"Wohnwagen/Wohnmobile", FillMakes<ArrayFueller_TruckNL_Wohnwagen_Wohnmobile>},
};

}  // namespace

void FillTrucksNLLists(TrucksNLLists& lists) {
  for (const CategoryMakes& c : kCategories) c.fill(&lists.makesByCategory[c.category]);
  ModelList bodies;
  TrucksNLExtraFueller().FillCategories(&bodies);
  for (const auto& b : bodies)
    if (b) lists.bodies.push_back({b->makeCode, b->modelName, b->modelCode});
}
