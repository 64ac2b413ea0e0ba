#include "mobile/ServiceParameter.h"

#include <algorithm>

bool ServiceParameter::HasExportFeature() const {
  return std::find(Feature.begin(), Feature.end(), "EXPORT") != Feature.end();
}
