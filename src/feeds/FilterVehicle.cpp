#include "feeds/FilterVehicle.h"

#include <utility>

#include "core/Convert.h"
#include "feeds/FeedText.h"

using namespace feed_text;

FilterVehicle::FilterVehicle(const VehicleDetails& vehicle) : details(own_.emplace(vehicle)) { MakeAtOnce(); }

FilterVehicle::FilterVehicle(VehicleDetails&& vehicle) : details(own_.emplace(std::move(vehicle))) { MakeAtOnce(); }

FilterVehicle::FilterVehicle(Borrow, VehicleDetails& vehicle) : details(vehicle) { MakeAtOnce(); }

FilterVehicle::FilterVehicle(const FilterVehicle& other)
    : FilterVehicleForms(other), details(own_.emplace(other.details)) {
  record_ = &details;
}

void FilterVehicle::MakeAtOnce() {
  record_ = &details;
  sticker = LowerNoBlanks(details.emissionSticker);
  emissionClass = LowerNoBlanks(details.emissionClass);
}

void FilterVehicleForms::MakeText(TextSlot slot) const {
  const VehicleDetails& v = *record_;
  std::string& text = texts_[slot];
  switch (slot) {
    case kMake: text = UpperNoBlanks(v.make); break;
    case kModelUpper: text = Upper(v.modelDescription); break;
    case kModelKey: text = NoBlanks(ModelUpper()); break;
    case kCategory: text = UpperNoBlanks(v.category); break;
    case kFuel: text = Upper(v.fuel); break;
    case kGearbox: text = Upper(v.gearbox); break;
    case kAxles: text = Upper(v.axles); break;
    case kWheelFormula: text = Upper(v.wheelFormula); break;
    case kCab: text = Upper(v.drivingCab); break;
    case kColourUpper: text = Upper(v.exteriorColor); break;
    case kColourCleaned: text = Trimmed(Without(Without(ColourUpper(), "METALLIC"), "-")); break;
    case kClimate: text = Lower(v.climatisation); break;
    case kCountry: text = Upper(v.sellerCountry); break;
    case kInterior: text = UpperNoBlanks(v.interiorType); break;
    case kModelName: text = UpperNoBlanks(v.model); break;
    case kTextSlots: return;
  }
  made_ |= 1u << slot;
}

const std::string& FilterVehicleForms::DescriptionLower() const {
  if (!descriptionLower_) descriptionLower_ = Lower(record_->description);
  return *descriptionLower_;
}

const std::string& FilterVehicleForms::FeaturesLower() const {
  if (!featuresLower_) featuresLower_ = Lower(record_->features);
  return *featuresLower_;
}

long FilterVehicleForms::PriceNumber() const {
  if (!priceNumber_) priceNumber_ = TextToLongSafe2(record_->price);
  return *priceNumber_;
}

long FilterVehicleForms::NetPriceNumber() const {
  if (!netPriceNumber_) netPriceNumber_ = TextToLongSafe2(record_->netPrice);
  return *netPriceNumber_;
}

long FilterVehicleForms::SeatsNumber() const {
  if (!seatsNumber_) seatsNumber_ = TextToLongSafe2(record_->seats);
  return *seatsNumber_;
}
