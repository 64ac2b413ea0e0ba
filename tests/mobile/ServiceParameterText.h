#pragma once
// The filled fields of a bridge record as one line, "name=value" in declared
// order joined by "; ", list entries joined by "|": a whole record compares in
// one expectation and a failure shows every field that differs.
#include <string>
#include <utility>
#include <vector>

#include "mobile/ServiceParameter.h"

inline std::string FilledFields(const ServiceParameter& p) {
  const std::pair<const char*, const std::string*> texts[] = {
      {"CreationTime_min", &p.CreationTime_min},
      {"Make", &p.Make},
      {"Model", &p.Model},
      {"Modelgroup", &p.Modelgroup},
      {"ModelDescription", &p.ModelDescription},
      {"Price_min", &p.Price_min},
      {"Price_max", &p.Price_max},
      {"Mileage_min", &p.Mileage_min},
      {"Mileage_max", &p.Mileage_max},
      {"Power_min", &p.Power_min},
      {"Power_max", &p.Power_max},
      {"FirstRegistrationDate_min", &p.FirstRegistrationDate_min},
      {"FirstRegistrationDate_max", &p.FirstRegistrationDate_max},
      {"DamagedUnrepaired", &p.DamagedUnrepaired},
      {"SellerType", &p.SellerType},
      {"Vatable", &p.Vatable},
      {"Country", &p.Country},
      {"Zipcode", &p.Zipcode},
      {"Ambit_radius", &p.Ambit_radius},
      {"Classification", &p.Classification},
      {"ImageCount_min", &p.ImageCount_min},
      {"ImageCount_max", &p.ImageCount_max},
      {"LicensedWeight_min", &p.LicensedWeight_min},
      {"LicensedWeight_max", &p.LicensedWeight_max},
      {"ConstructionYear_min", &p.ConstructionYear_min},
      {"ConstructionYear_max", &p.ConstructionYear_max},
      {"DeliveryPeriod_min", &p.DeliveryPeriod_min},
      {"DeliveryPeriod_max", &p.DeliveryPeriod_max},
      {"CubicCapacity_min", &p.CubicCapacity_min},
      {"CubicCapacity_max", &p.CubicCapacity_max},
      {"NumSeats_min", &p.NumSeats_min},
      {"NumSeats_max", &p.NumSeats_max},
      {"InstallationHeight_min", &p.InstallationHeight_min},
      {"InstallationHeight_max", &p.InstallationHeight_max},
      {"LiftingHeight_min", &p.LiftingHeight_min},
      {"LiftingHeight_max", &p.LiftingHeight_max},
      {"Axles_min", &p.Axles_min},
      {"Axles_max", &p.Axles_max},
      {"LiftingCapacity_min", &p.LiftingCapacity_min},
      {"LiftingCapacity_max", &p.LiftingCapacity_max},
      {"LoadCapacity_min", &p.LoadCapacity_min},
      {"LoadCapacity_max", &p.LoadCapacity_max},
      {"OperatingHours_min", &p.OperatingHours_min},
      {"OperatingHours_max", &p.OperatingHours_max},
      {"DrivingCab", &p.DrivingCab},
      {"Commercial", &p.Commercial},
      {"Condition", &p.Condition},
      {"MonthTillInspection", &p.MonthTillInspection},
  };
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"WheelFormula", &p.WheelFormula},
      {"Feature", &p.Feature},
      {"Fuel", &p.Fuel},
      {"ExteriorColor", &p.ExteriorColor},
      {"DoorCount", &p.DoorCount},
      {"Gearbox", &p.Gearbox},
      {"Category", &p.Category},
      {"InteriorType", &p.InteriorType},
      {"EmissionClass", &p.EmissionClass},
      {"EmissionSticker", &p.EmissionSticker},
      {"Climatisation", &p.Climatisation},
      {"CustomerNumber", &p.CustomerNumber},
      {"CustomerId", &p.CustomerId},
      {"UsageType", &p.UsageType},
      {"DrivingMode", &p.DrivingMode},
      {"SpeedControl", &p.SpeedControl},
      {"ParkingAssistant", &p.ParkingAssistant},
      {"DaytimeRunningLamps", &p.DaytimeRunningLamps},
      {"HeadlightType", &p.HeadlightType},
      {"BendingLightsType", &p.BendingLightsType},
      {"TrailerCouplingType", &p.TrailerCouplingType},
  };
  std::string out;
  auto add = [&out](const char* name, const std::string& value) {
    out += (out.empty() ? "" : "; ") + std::string(name) + "=" + value;
  };
  for (const auto& [name, value] : texts)
    if (!value->empty()) add(name, *value);
  for (const auto& [name, list] : lists) {
    if (list->empty()) continue;
    std::string joined;
    for (const std::string& e : *list) joined += (joined.empty() ? "" : "|") + e;
    add(name, joined);
  }
  return out;
}
