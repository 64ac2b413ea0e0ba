#pragma once
// MobileMesaHelper: turns the German wording the Mobile agent dialogs store in
// an agent into the keys of the Mobile marketplace. For now the country codes,
// which the Mobile result-page builder sends; the bridge's parameter generator
// adds its translations here. Fixed tables, no state: any thread.
#include <string>

class MobileMesaHelper {
 public:
  virtual ~MobileMesaHelper() = default;
  // The two-letter ISO code of the country's German name (exact comparison);
  // the empty text gives "DE" like "Deutschland"; "(alle Länder)" and names
  // outside the table give the empty text.
  static std::string GetCountryCode(const std::string& countryName);
};
