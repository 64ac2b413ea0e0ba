#include "feeds/FilterVehicle.h"

#include "core/Convert.h"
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

long FilterVehicle::PriceNumber() const {
  if (!priceNumber_) priceNumber_ = TextToLongSafe2(details.price);
  return *priceNumber_;
}

long FilterVehicle::NetPriceNumber() const {
  if (!netPriceNumber_) netPriceNumber_ = TextToLongSafe2(details.netPrice);
  return *netPriceNumber_;
}

long FilterVehicle::SeatsNumber() const {
  if (!seatsNumber_) seatsNumber_ = TextToLongSafe2(details.seats);
  return *seatsNumber_;
}
