/*
 * Builds the list records, moving the by-value texts into their fields, and defines their virtual
 * destructors out of line.
 */
#include "lookup/LookupItems.h"

#include <utility>

OD_Marken::OD_Marken(std::string displayName_, std::string code_)
    : code(std::move(code_)), displayName(std::move(displayName_)) {}
OD_Marken::~OD_Marken() = default;

// Parameters run opposite to the fields; all are strings, so swapped arguments still compile.
OD_Modelle::OD_Modelle(std::string makeCode_, std::string modelName_, std::string modelCode_)
    : modelCode(std::move(modelCode_)), modelName(std::move(modelName_)), makeCode(std::move(makeCode_)) {}
OD_Modelle::~OD_Modelle() = default;

mobile_transport_marken::~mobile_transport_marken() = default;
mobile_wohn_marken::~mobile_wohn_marken() = default;
MESALookUpMarkeItem::~MESALookUpMarkeItem() = default;
MESALookUpModellItem::~MESALookUpModellItem() = default;
