#pragma once
// CDJsonParser: one ad of the live push feed (a JSON object whose member "ad"
// holds the listing) becomes a VehicleDetails with the German texts the Mobile
// agent dialogs store: class, market key, category, car make, gearbox and fuel
// through the Mobile reference data (theMesaLookup), the marketplace's
// constants through MobileMesaTranslator, the equipment list from the ad's
// equipment flags, headlights and parking assistants, the images, the price
// and the seller.
//
// Strings of the feed are UTF-8; every one is turned into Windows-1252 as it
// is read, before any lookup, translation or entity decoding.
//
// The feed controller owns one parser and calls it on the feed thread; it
// keeps no state (the reference data is only read), so any thread may use it.
// Parse never throws and never rejects an ad: members that are missing or of
// another kind read as missing (empty text, -1, false). A text that is not
// JSON or has no "ad" object reads as an ad without members and is dumped
// with the prefix "partner" (within the dump limit, FeedDumps.h).
#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "feeds/VehicleDetails.h"
#include "lookup/MESALookUpManager.h"

class CDJsonParser {
 public:
  // The record of one ad. The reference data is the program's unless one is given.
  VehicleDetails Parse(std::string_view json, const MESALookUpManager& lookup = theMesaLookup) const;

  // The member's string as Windows-1252; empty when `object` is no object or
  // the member is missing or no string.
  static std::string GetString(const rapidjson::Value& object, const char* name);
  // The member's whole number; -1 when it is missing or no whole number that
  // fits into 32 signed bits. Negative numbers come back as they are.
  static int GetUInt(const rapidjson::Value& object, const char* name);
  // True only when the member is the literal true.
  static bool GetBool(const rapidjson::Value& object, const char* name);
  // The member's number; 0.0 when it is missing or no number.
  static double GetDouble(const rapidjson::Value& object, const char* name);

  // "+<international> " when the prefix is above 0, "<national> " when it is
  // not empty, then the number.
  static std::string FormatPhone(std::int32_t internationalPrefix, const std::string& nationalPrefix,
                                 const std::string& number);
  // The texts of the equipment flags that are true, in the table's order,
  // each followed by ", ".
  static std::string FeaturesText(const rapidjson::Value& ad);
  // The text up to its first "." (whole when it has none).
  static std::string CutDecimals(std::string_view text);
};
