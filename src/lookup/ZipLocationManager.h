#pragma once
// The German post codes with their towns and positions, and the distance
// between two post codes.
//
// The table is filled once at start-up from the XML text built into the
// program and only read afterwards, by the UI thread and the workers alike,
// without a lock: no read changes it.
#include <functional>
#include <map>
#include <string>
#include <string_view>

// One post code.
struct ZipLocation {
  std::string zip;         // five digits
  std::string city;        // the town; may be empty
  double longitude = 0.0;  // decimal degrees east
  double latitude = 0.0;   // decimal degrees north
};

class ZipLocationManager {
 public:
  // The built-in table's resource path.
  static constexpr const char* kResourcePath = ":/lookup/postcodes.xml";
  static constexpr const char* kMissingResourceMessage =
      "ZipLocationManager. Ein Fehler ist aufgetreten. Resource nicht gefunden.";

  // The built-in XML text, or an empty text (after reporting the error) when
  // the program was built without it.
  static std::string LoadZipLocationsFromRescource();
  // The same for any resource or file path (the start-up loader passes
  // kResourcePath).
  static std::string LoadZipLocationsFromRescource(const std::string& path);

  // Reads the XML text: every LocationInformation element of the root whose
  // country is exactly "DE" is stored under its zip attribute; a later
  // element with the same zip replaces the earlier one. A text that is not
  // XML adds nothing.
  void ParseLocations(std::string_view xml);

  // A coordinate written with a decimal point or comma, blanks anywhere; the
  // longest leading decimal number, 0 when there is none. Never depends on the
  // process locale.
  static double ParseCoordinate(std::string_view text);

  // The record of the post code (exact key, not trimmed), or nullptr. Never
  // changes the table.
  const ZipLocation* FindLocation(std::string_view zip) const;
  // The town of the post code (not trimmed); empty when unknown.
  std::string GetCity(std::string_view zip) const;

  // Distance in whole kilometres between two post codes (each trimmed):
  // -1 ("unknown") when either is not a five-digit code or is missing from the
  // table, 0 for the same post code, else the great-circle distance.
  int GetDistance(std::string_view zipA, std::string_view zipB) const;
  // Great-circle distance in whole kilometres (truncated) on a sphere of
  // 6378.137 km; -1 when a coordinate is not a finite number.
  static int CalculateDistance(double longitude1, double latitude1, double longitude2, double latitude2);

  std::size_t Size() const { return table_.size(); }
  void Clear() { table_.clear(); }

  // Where the error about a missing built-in table goes (place, message); the
  // window layer installs the error log and a message box. Without a handler
  // the error goes to standard error. nullptr restores that default.
  using ErrorHandler = std::function<void(const std::string& place, const std::string& message)>;
  static void SetErrorHandler(ErrorHandler handler);

 private:
  std::map<std::string, ZipLocation, std::less<>> table_;
};

// The one table of the program.
ZipLocationManager& TheZipLocationManager();
