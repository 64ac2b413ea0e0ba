#pragma once
// FilterVehicle: the vehicle as the criteria of the feed filters compare it -
// the VehicleDetails record (a copy of its own, or the record of a feed's
// walk lent for the driver call; the distance criterion writes into it) and
// the vehicle's texts, each converted once, when a criterion first asks for
// it. One object belongs to one driver call on one thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/KeywordMatcher.h"
#include "feeds/VehicleDetails.h"

class CarContainer;

// What the driver keeps of a vehicle besides its record: the texts and
// numbers the criteria read, each made when first asked for.
class FilterVehicleForms {
 public:
  // The record behind a vehicle of the auction and RSS sources
  // (CarContainerFilterBase), for what VehicleDetails does not carry (the
  // price as shown, the equipment codes); null for the feeds' vehicles. Lives
  // as long as the filter call.
  const CarContainer* container = nullptr;

  // The vehicle's texts as the criteria compare them, each made by the first
  // criterion that asks for it (most vehicles meet few agents, and those ask
  // for few texts). They are read from the record, whose fields they come
  // from must not change afterwards (only the distance is written).
  const std::string& Make() const { return Text(kMake); }                    // make: upper, no blanks
  const std::string& ModelUpper() const { return Text(kModelUpper); }        // modelDescription: upper
  const std::string& ModelKey() const { return Text(kModelKey); }            // modelDescription: upper, no blanks
  const std::string& Category() const { return Text(kCategory); }            // category: no blanks, upper
  const std::string& Fuel() const { return Text(kFuel); }                    // upper
  const std::string& Gearbox() const { return Text(kGearbox); }              // upper
  const std::string& Axles() const { return Text(kAxles); }                  // upper
  const std::string& WheelFormula() const { return Text(kWheelFormula); }    // upper
  const std::string& Cab() const { return Text(kCab); }                      // drivingCab: upper
  const std::string& ColourUpper() const { return Text(kColourUpper); }      // exteriorColor: upper
  const std::string& ColourCleaned() const { return Text(kColourCleaned); }  // upper, "METALLIC" and "-" removed, trimmed
  const std::string& Climate() const { return Text(kClimate); }              // climatisation: lower
  const std::string& Country() const { return Text(kCountry); }              // sellerCountry: upper
  const std::string& Interior() const { return Text(kInterior); }            // interiorType: no blanks, upper
  const std::string& ModelName() const { return Text(kModelName); }          // model: upper, no blanks
  // Made at once.
  std::string sticker;        // emissionSticker: lower, no blanks
  std::string emissionClass;  // lower, no blanks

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
  enum TextSlot : unsigned {
    kMake, kModelUpper, kModelKey, kCategory, kFuel, kGearbox, kAxles, kWheelFormula, kCab, kColourUpper,
    kColourCleaned, kClimate, kCountry, kInterior, kModelName, kTextSlots
  };
  const std::string& Text(TextSlot slot) const {
    if (!(made_ & (1u << slot))) MakeText(slot);
    return texts_[slot];
  }
  void MakeText(TextSlot slot) const;

  mutable std::array<std::string, kTextSlots> texts_;
  mutable std::uint32_t made_ = 0;  // bit per slot: its text is made
  mutable std::optional<std::string> descriptionLower_;
  mutable std::optional<std::string> featuresLower_;
  mutable std::optional<long> priceNumber_, netPriceNumber_, seatsNumber_;

 protected:
  const VehicleDetails* record_ = nullptr;  // the record the forms are made of
};

// A number text of the feeds read the quick way when it is plain, as most
// are: the number TextToLong reads from it, or nothing for any other text
// (the caller then reads it the full way). Up to nine digits, so no bound of
// the reading is reached.
// Digits, with any `separator` bytes between them left out ("123.456"),
// then maybe blanks and the `unit` in either case ("110 kW" with unit "KW").
std::optional<long> PlainNumber(std::string_view text, char separator = '\0', std::string_view unit = {});
// One to nine digits at the start, and whatever follows the last of them
// ("15000.00"), as Atol reads it.
std::optional<long> LeadingNumber(std::string_view text);

struct FilterVehicle : FilterVehicleForms {
  // A record of its own: a copy of the caller's, or the caller's handed over.
  explicit FilterVehicle(const VehicleDetails& vehicle);
  explicit FilterVehicle(VehicleDetails&& vehicle);
  // The caller's record itself, without a copy or a move (a feed's walk
  // hands its record to the driver this way): it must outlive the vehicle,
  // and the criteria write into it (the distance).
  struct Borrow {};
  FilterVehicle(Borrow, VehicleDetails& vehicle);
  // A copy has a record of its own.
  FilterVehicle(const FilterVehicle& other);
  FilterVehicle& operator=(const FilterVehicle&) = delete;

 private:
  std::optional<VehicleDetails> own_;

 public:
  VehicleDetails& details;

 private:
  void MakeAtOnce();
};
