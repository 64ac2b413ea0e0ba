#pragma once
// What the ad document reader (CMobilePortalParser) takes from an ad
// document before it turns it into a VehicleDetails record: the attribute
// values it reads, references resolved, and the lists it collects on the way.
//
// Two readers fill it: the quick scanner (ScanAdDocument, one pass over the
// bytes, no tree) for documents of the plain form the service sends, and the
// tree reader over XmlDocument for everything else. FinishAdRecord makes the
// record from it, so both readers end in the same fields.
//
// The views point into the document text, into the tree or into the
// scanner's store of resolved values; they live as long as those. Any thread.
#include <array>
#include <forward_list>
#include <string>
#include <string_view>

#include "feeds/VehicleDetails.h"
#include "lookup/LookupData.h"
#include "lookup/MESALookUpManager.h"

// The single values, each an attribute of the first element of its name
// below its parent (empty when the element or the attribute is missing).
enum AdField : unsigned char {
  kAdId,              // ad:ad key
  kCreationDate,      // ad:creation-date value
  kModificationDate,  // ad:modification-date value
  kClassKey,          // ad:vehicle/ad:class key
  kCategoryKey,       // ad:vehicle/ad:category key
  kMakeKey,           // ad:vehicle/ad:make key
  kModel,             // ad:vehicle/ad:model-description value
  kDamage,            // ad:vehicle/ad:damage-and-unrepaired value
  kColorKey,          // ad:specifics/ad:exterior-color key
  kMetallic,          // ad:exterior-color/ad:metalic value
  kMileage,           // ad:specifics/... value or key from here on
  kGeneralInspection,
  kDoorCount,
  kSeats,             // ad:num-seats "Value"
  kFirstRegistration,
  kEmissionClass,
  kStickerKey,
  kFuelKey,
  kGearKey,
  kPower,
  kClimatisationKey,
  kCubicCapacity,
  kConditionKey,
  kPrice,             // ad:price/ad:consumer-price-amount value
  kVatable,           // ad:price/ad:vatable value
  kSellerKind,        // seller:seller/seller:type value
  kCompanyName,       // seller:company-name value
  kZip,               // seller:address/seller:zipcode value
  kCity,              // seller:address/seller:city value
  kCountryCode,       // seller:address/seller:country-code value
  kCallingCode,       // seller:phone country-calling-code
  kAreaCode,          // seller:phone area-code
  kNumber,            // seller:phone number
  kAdFieldCount
};

struct AdValues {
  std::array<std::string_view, kAdFieldCount> field{};
  bool hasVehicle = false;    // the document holds ad:vehicle
  bool hasSpecifics = false;  // ... and inside it ad:specifics
  std::string features;       // display name of each known feature key, each followed by ", "
  std::string images;         // URL of each large image, each followed by "|"
  std::string description;    // the text of ad:description

  std::string_view operator[](AdField f) const { return field[f]; }
};

// One ad:feature of the vehicle: its display name joins the features when
// the key is known.
inline void AddFeature(AdValues& values, std::string_view key) {
  if (const HierarchicalLookupData* feature = theMesaLookup.FindFeatureByKey(key, 0)) {
    values.features.append(feature->DisplayName());
    values.features.push_back(',');
    values.features.push_back(' ');
  }
}
// One ad:representation of an image: its URL joins the images when it is the
// large one.
inline void AddRepresentation(AdValues& values, std::string_view size, std::string_view url) {
  if (size.size() == 1 && size[0] == 'L') {
    values.images.append(url);
    values.images.push_back('|');
  }
}

// The detail record of the values (their lists are moved into it); readState
// 1 with a title, else 2.
VehicleDetails FinishAdRecord(AdValues& values);

// Reads a document of the plain form in one pass: an optional XML
// declaration, one root element, inside it elements, text, comments and CDATA
// sections, names of ASCII letters, digits and "_.:-". False for anything
// else (a document type, processing instructions, text or markup around the
// root, other bytes in names, a zero byte, markup the parser would reject,
// nesting deeper than the scanner keeps): such a document is for the tree
// reader, which gives the same record for every document this one reads.
// Values with references are resolved into `store`.
bool ScanAdDocument(const std::string& text, AdValues& values, std::forward_list<std::string>& store);
