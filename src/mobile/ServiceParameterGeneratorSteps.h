#pragma once
// The steps every category generator of ServiceParameterGenerator shares, and
// the recipe that names a category's values: classification, category table,
// value maps in their order, equipment flags and where Vatable goes. Internal
// to the generator's files.
#include <span>
#include <string>
#include <vector>

#include "core/Suchparameter.h"
#include "mobile/ServiceParameter.h"
#include "mobile/ServiceParameterMapper.h"

namespace service_parameter_generation {

// An agent flag and the Feature entry it adds when it equals 1.
struct FeatureFlag {
  unsigned char suchparameter::*flag;
  const char* entry;
};

using ValueMap = void (ServiceParameterMapper::*)();

// Where a category sets Vatable from Mwst.ausweisbar.
enum class Vat { None, BeforeFlags, AfterFlags };

struct CategoryRecipe {
  const char* classification;
  // The agent text and the table it goes through; both null: no category step.
  std::string suchparameter::*categoryField;
  std::string (*categoryKey)(const std::string& choice);
  std::vector<ValueMap> valueMaps;
  std::span<const FeatureFlag> flags;
  Vat vat;
};

// Make: the make record's key when Marke is not "(beliebig)".
void SetMake(const suchparameter& agent, ServiceParameter& record);
// Appends every flagged entry to Feature, in the table's order.
void AppendFeatures(const suchparameter& agent, std::span<const FeatureFlag> flags, ServiceParameter& record);
void SetVatable(const suchparameter& agent, ServiceParameter& record);
// The agent's new record, published whole.
void Publish(suchparameter& agent, ServiceParameter&& record);
// The common steps: new record, classification, make, category, value maps,
// equipment flags, publication.
void Generate(suchparameter& agent, const CategoryRecipe& recipe, const StartDelaySource& random);

}  // namespace service_parameter_generation
