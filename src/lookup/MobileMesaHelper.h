#pragma once
// MobileMesaHelper: turns the German wording the Mobile agent dialogs store in
// an agent into the keys of the Mobile marketplace: country codes (the Mobile
// result-page builder and the bridge's parameter generator), the windows of
// how recently a listing was published as time stamps, fuels, climatisation,
// colours, car bodies and the category keys of every vehicle class.
//
// Fixed tables, no state: any thread. Every comparison is exact (case
// counts); a text that matches no row gives the empty text. The time stamps
// read TheClock() and the process's local zone.
#include <string>

class MobileMesaHelper {
 public:
  virtual ~MobileMesaHelper() = default;
  // The two-letter ISO code of the country's German name (exact comparison);
  // the empty text gives "DE" like "Deutschland"; "(alle Länder)" and names
  // outside the table give the empty text.
  static std::string GetCountryCode(const std::string& countryName);

  // The start of a publication window ("eine Stunde", "1 Tag", "2 Wochen" ...)
  // as FormatTimeAgo writes it; empty for "(beliebig)" and unknown choices.
  static std::string GetCreationTimeMin(const std::string& window);
  // Now minus the span, as local "%Y-%m-%dT%H:%M:%S" followed by the UTC
  // offset the local zone has at that instant ("+01:00", "+02:00" in
  // Germany). With `midnight` the time becomes 00:00:00 of that day.
  static std::string FormatTimeAgo(int days, int hours, int minutes, int seconds, bool midnight);

  // "Benzin" -> "PETROL"; "Gas" -> "LPG,CNG" (one entry).
  static std::string GetFuel(const std::string& fuel);
  // Keys joined by ",".
  static std::string GetClimatisation(const std::string& climatisation);
  static std::string GetColours(const std::string& colourText);
  static std::string GetCarBodyTypes(const std::string& bodyText);

  // Category keys of one vehicle class.
  static std::string GetMotorhomeCategory(const std::string& choice);
  static std::string GetMotorbikeCategory(const std::string& choice);
  static std::string GetTruckOver7500Category(const std::string& choice);
  static std::string GetVanUpTo7500Category(const std::string& choice);
  static std::string GetTrailerCategory(const std::string& choice);
  static std::string GetSemiTrailerCategory(const std::string& choice);
  static std::string GetSemiTrailerTruckCategory(const std::string& choice);
  static std::string GetConstructionMachineCategory(const std::string& choice);
  static std::string GetBusCategory(const std::string& choice);
};
