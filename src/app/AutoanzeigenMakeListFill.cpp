#include "app/AutoanzeigenMakeListFill.h"

#include <memory>

#include "core/ChoiceList.h"
#include "lists/AutoanzeigenMakes.h"
#include "search/AutoanzeigenSearchUrl.h"

void FillAutoanzeigenMakeLists(AutoanzeigenMakeLists& lists, const LookupTree& autoscoutCarMakes) {
  lists.cars.clear();
  lists.motorbikes.clear();
  lists.motorhomes.clear();
  lists.cars.push_back(std::make_unique<OD_Marken>(std::string(kAnyChoice), "Alle"));
  for (const auto& make : autoscoutCarMakes)
    if (make && !make->DisplayName().empty() && make->DisplayName() != kAnyChoice)
      lists.cars.push_back(std::make_unique<OD_Marken>(make->DisplayName(), make->DisplayName()));
  ArrayFueller_ANZ_MOTO().FillMakes(&lists.motorbikes);
  ArrayFueller_ANZ_WOMO().FillMakes(&lists.motorhomes);
}
