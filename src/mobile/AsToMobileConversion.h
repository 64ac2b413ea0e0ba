#pragma once
// convert_as_to_mobile: turns the bounds of an AutoScout24 agent (price,
// first-registration year, mileage, power) into entries of the Mobile
// marketplace's choice lists. A lower bound goes down to the entry at or
// below it, an upper bound up to the entry at or above it, each by a fixed
// table (AsToMobileConversion.cpp). "(beliebig)" comes back unchanged from
// every method.
//
// No state; any thread. Nothing in the program calls it yet: its tests are
// what proves it.
#include <string>

class convert_as_to_mobile {
 public:
  convert_as_to_mobile() = default;
  virtual ~convert_as_to_mobile() = default;

  // Prices and mileages are read with their thousands dots removed, years as
  // the number at the start of the text, power as the number before the
  // first blank ("44 kW (60 PS)"); a text without that number reads as 0.
  std::string PriceFrom(const std::string& text) const;
  std::string PriceTo(const std::string& text) const;
  std::string YearFrom(const std::string& text) const;
  std::string YearTo(const std::string& text) const;
  std::string MileageFrom(const std::string& text) const;
  std::string MileageTo(const std::string& text) const;
  std::string PowerFrom(const std::string& text) const;
  std::string PowerTo(const std::string& text) const;
};
