#include "feeds/FilterVehicle.h"

#include "feeds/FeedText.h"

using namespace feed_text;

FilterVehicle::FilterVehicle(VehicleDetails vehicle) : details(std::move(vehicle)) {
  const VehicleDetails& v = details;
  make = UpperNoBlanks(v.make);
  modelUpper = Upper(v.modelDescription);
  modelKey = NoBlanks(modelUpper);
  category = UpperNoBlanks(v.category);
  fuel = Upper(v.fuel);
  gearbox = Upper(v.gearbox);
  axles = Upper(v.axles);
  wheelFormula = Upper(v.wheelFormula);
  cab = Upper(v.drivingCab);
  colourUpper = Upper(v.exteriorColor);
  colourCleaned = Trimmed(Without(Without(colourUpper, "METALLIC"), "-"));
  climate = Lower(v.climatisation);
  sticker = LowerNoBlanks(v.emissionSticker);
  emissionClass = LowerNoBlanks(v.emissionClass);
  country = Upper(v.sellerCountry);
  interior = UpperNoBlanks(v.interiorType);
  modelName = UpperNoBlanks(v.model);
}

const std::string& FilterVehicle::DescriptionLower() const {
  if (!descriptionLower_) descriptionLower_ = Lower(details.description);
  return *descriptionLower_;
}

const std::string& FilterVehicle::FeaturesLower() const {
  if (!featuresLower_) featuresLower_ = Lower(details.features);
  return *featuresLower_;
}
