#pragma once
// ServiceParameter: the search criteria of one Mobile agent in the form in
// which the bridge's GetSearch request carries them. Each field is named after
// the element of the request's SearchParameter that MobileService writes it
// into (MobileService::CreateGetSearchEnvelope) and holds that element's text.
//
// The parameter generator fills a fresh record on the UI thread and then makes
// it the agent's serviceParameter (core/Suchparameter.h) as a
// shared_ptr<const ServiceParameter>; from then on nothing changes it, so any
// number of threads may read it. A request keeps the record it started with
// until it ends, however often the agent gets a new one meanwhile.
//
// Every value is a text; numbers are decimal digits without separators. An
// empty text or an empty list means no restriction. A list entry may itself
// hold several values joined by "," (the fuel "LPG,CNG"); it stays one entry.
#include <string>
#include <vector>

struct ServiceParameter {
  // ---- texts, in declared order ----
  std::string CreationTime_min;  // "%Y-%m-%dT%H:%M:%S" + "+01:00" or "+02:00"
  std::string Make;              // make key of the Mobile reference data
  std::string Model;             // model key (cars)
  std::string Modelgroup;        // model-group key (cars)
  std::string ModelDescription;  // free model text
  std::string Price_min, Price_max;
  std::string Mileage_min, Mileage_max;
  std::string Power_min, Power_max;
  std::string FirstRegistrationDate_min, FirstRegistrationDate_max;  // "YYYY-01", "YYYY-12"
  std::string DamagedUnrepaired;  // "0" or "1"
  std::string SellerType;         // "FOR_SALE_BY_OWNER" or "DEALER"
  std::string Vatable;            // "1"
  std::string Country;            // ISO 3166-1 alpha-2
  std::string Zipcode;            // German post code of a radius search
  std::string Ambit_radius;       // km; "0" for the post code alone
  std::string Classification;     // vehicle class key ("Car", "Motorhome", ...)
  std::string ImageCount_min, ImageCount_max;
  std::string LicensedWeight_min, LicensedWeight_max;
  std::string ConstructionYear_min, ConstructionYear_max;
  std::string DeliveryPeriod_min, DeliveryPeriod_max;
  std::string CubicCapacity_min, CubicCapacity_max;
  std::string NumSeats_min, NumSeats_max;
  std::string InstallationHeight_min, InstallationHeight_max;
  std::string LiftingHeight_min, LiftingHeight_max;
  std::string Axles_min, Axles_max;
  std::string LiftingCapacity_min, LiftingCapacity_max;
  std::string LoadCapacity_min, LoadCapacity_max;
  std::string OperatingHours_min, OperatingHours_max;
  std::string DrivingCab;   // "LOCAL_TRAFFIC", "LONG_DISTANCE_TRAFFIC", ...
  std::string Commercial;   // "1", "0" or empty
  std::string Condition;    // "NEW" or "USED"
  std::string MonthTillInspection;

  // ---- lists, in declared order ----
  std::vector<std::string> WheelFormula;
  std::vector<std::string> Feature;  // equipment keys ("ABS", "EXPORT", "PARKING_SENSORS" ...)
  std::vector<std::string> Fuel;
  std::vector<std::string> ExteriorColor;
  std::vector<std::string> DoorCount;
  std::vector<std::string> Gearbox;
  std::vector<std::string> Category;
  std::vector<std::string> InteriorType;
  std::vector<std::string> EmissionClass;
  std::vector<std::string> EmissionSticker;
  std::vector<std::string> Climatisation;
  std::vector<std::string> CustomerNumber;
  std::vector<std::string> CustomerId;
  std::vector<std::string> UsageType;
  std::vector<std::string> DrivingMode;
  std::vector<std::string> SpeedControl;
  std::vector<std::string> ParkingAssistant;
  std::vector<std::string> DaytimeRunningLamps;
  std::vector<std::string> HeadlightType;
  std::vector<std::string> BendingLightsType;
  std::vector<std::string> TrailerCouplingType;

  // True as soon as one entry of Feature is exactly "EXPORT" (case counts).
  // A search leaves out export vehicles unless the agent asks for them.
  bool HasExportFeature() const;
};
