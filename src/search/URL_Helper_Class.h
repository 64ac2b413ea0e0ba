#pragma once
// URL_Helper_Class: the country part of the TruckScout24 caravan and
// motorhome address. No state; the main window holds one. Any thread.
#include <string>

class URL_Helper_Class {
 public:
  virtual ~URL_Helper_Class() = default;
  // "&countryId=" + the marketplace's code of the German country name (exact
  // comparison). "Deutschland" and the empty text give "D"; "(ganz Europa)"
  // and names outside the table an empty code.
  std::string GetCountryParameter(const std::string& countryName) const;
};
