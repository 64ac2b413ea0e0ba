#pragma once
// FilterVehicle: the vehicle as the criteria of the feed filters compare it -
// the filter driver's own copy of the VehicleDetails record (the distance
// criterion writes into it) and the vehicle's texts converted once, before
// the first agent is examined. One object belongs to one driver call on one
// thread.
#include <array>
#include <optional>
#include <string>

#include "core/KeywordMatcher.h"
#include "feeds/VehicleDetails.h"

class CarContainer;

struct FilterVehicle {
  explicit FilterVehicle(VehicleDetails vehicle);

  VehicleDetails details;
  // The record behind a vehicle of the auction and RSS sources
  // (CarContainerFilterBase), for what VehicleDetails does not carry (the
  // price as shown, the equipment codes); null for the feeds' vehicles. Lives
  // as long as the filter call.
  const CarContainer* container = nullptr;

  std::string make;           // make: upper, no blanks
  std::string modelUpper;     // modelDescription: upper
  std::string modelKey;       // modelDescription: upper, no blanks
  std::string category;       // category: no blanks, upper
  std::string fuel;           // upper
  std::string gearbox;        // upper
  std::string axles;          // upper
  std::string wheelFormula;   // upper
  std::string cab;            // drivingCab: upper
  std::string colourUpper;    // exteriorColor: upper
  std::string colourCleaned;  // upper, "METALLIC" and "-" removed, trimmed
  std::string climate;        // climatisation: lower
  std::string sticker;        // emissionSticker: lower, no blanks
  std::string emissionClass;  // lower, no blanks
  std::string country;        // sellerCountry: upper
  std::string interior;       // interiorType: no blanks, upper
  std::string modelName;      // model: upper, no blanks

  // The free text lower-cased, made by the first criterion that asks for it.
  const std::string& DescriptionLower() const;
  // The equipment text lower-cased, made by the first criterion that asks for it.
  const std::string& FeaturesLower() const;
  // The free text and the model description as the agents' free-text terms
  // are looked for in them, made by the first agent that has such terms.
  mutable KeywordTextForms descriptionForms;
  mutable KeywordTextForms modelDescriptionForms;
  // The mileage and power as numbers, read by the first criterion that needs
  // them.
  mutable std::optional<long> mileageNumber;
  mutable std::optional<long> powerNumber;
  // The price, net price and seats as numbers (TextToLongSafe2), read once.
  long PriceNumber() const;
  long NetPriceNumber() const;
  long SeatsNumber() const;
  // Answers of the free-text patterns for this vehicle, kept by the criterion
  // that asks them: 0 not asked yet, 1 found, -1 not found.
  mutable std::array<signed char, 8> patternAnswers{};

 private:
  mutable std::optional<std::string> descriptionLower_;
  mutable std::optional<std::string> featuresLower_;
  mutable std::optional<long> priceNumber_, netPriceNumber_, seatsNumber_;
};
