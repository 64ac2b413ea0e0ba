#pragma once
// VehicleDetails: the detail record of one vehicle offer, whatever its source.
//
// Filled field by field by the readers of the maker's feeds (paged AutoScout24
// and Mobile feeds, the live push feed), by the Mobile API ad reader and by the
// Parkdeck's re-read of a saved vehicle. The feed readers hand a copy to the
// agent filters (ZRServerFilterBase.h); the filter that takes the vehicle
// writes the hit text from it (ServerHitText.h).
//
// A plain value: every reader builds one, fills it and returns a copy; copies
// share nothing. Texts are Windows-1252; units are part of the texts (" km",
// " kW"); prices are whole numbers in digits. A flag counts as set when it is
// exactly 1.
#include <string>

struct VehicleDetails {
  std::string readTime;             // "%H:%M:%S" local time the ad was read (ad reader)
  std::string make;                 // display name of the make
  std::string model;                // name of the model
  std::string modelDescription;     // model text or the whole title
  std::string modelCode;            // the marketplace's model code
  std::string category;             // body type, display name
  std::string price;                // gross price, digits only
  std::string netPrice;             // net price, digits only
  std::string mileage;              // digits + " km"
  std::string firstRegistration;    // "MM/YY" or the feed's own form
  std::string constructionYear;     // year of construction
  std::string gearbox;              // German display text
  std::string fuel;                 // German display text
  std::string cubicCapacity;        // as the source gives it
  std::string fax;                  // seller's fax number
  std::string adId;                 // the marketplace's listing id
  std::string marketKey;            // "AutoScout24" or the Mobile key of the vehicle class
  std::string features;             // equipment, items separated by ", "
  std::string description;          // the seller's free text
  std::string sellerCountryZip;     // country code "-" zip code
  std::string power;                // digits + " kW"
  std::string exteriorColor;        // German colour name (+ " metallic")
  std::string creationDate;         // listing created, as the source gives it
  std::string modificationDate;     // listing last changed, as the source gives it
  std::string emissionClass;        // emission class
  std::string emissionSticker;      // emission sticker, German text
  std::string generalInspection;    // next general inspection "MM/YY" or "Neu"
  std::string emissionsInspection;  // exhaust inspection (no reader fills it)
  std::string doors;                // door count text
  std::string seats;                // number of seats
  std::string drivingCab;           // truck cab, German text
  std::string licensedWeight;       // licensed total weight
  std::string climatisation;        // German text
  std::string imageUrls;            // image URLs, joined as the source joins them
  std::string sellerType;           // "Händler", "Privater Anbieter", "Gewerblicher Anbieter", ...
  std::string sellerName;           // dealer's or company's name
  std::string sellerCity;           // seller's town
  std::string sellerStreet;         // seller's street
  std::string sellerZipcode;        // seller's zip code
  std::string sellerCountry;        // seller's country code
  std::string phone;                // first phone number
  std::string phone2;               // second phone number (mobile)
  std::string phone3;               // third phone number
  std::string feedId;               // record id of the maker's vehicle server
  int vehicleClass = 0;             // VehicleClass numbers below; 0 unknown
  std::string distance;             // "<km> km", written by the distance criterion
  std::string modelVersion;         // model version of an AutoScout24 record
  std::string loadCapacity;         // load capacity
  std::string drivingMode;          // drive of a motorbike, German text
  std::string axles;                // number of axles
  std::string operatingHours;       // operating hours
  std::string wheelFormula;         // "4x2" ...
  std::string interiorType;         // interior (German text or the feed's code)
  std::string condition;            // "Neufahrzeug", "Gebrauchtfahrzeug"
  std::string detailUrl;            // URL of the listing's detail page
  int readState = 0;                // re-read: 1 read, 2 not read or gone, 0 not set
  unsigned char vatable = 0;           // VAT shown separately
  unsigned char damageUnrepaired = 0;  // unrepaired damage
  unsigned char roadworthy = 0;        // roadworthy
  unsigned char accidentDamaged = 0;   // damaged in an accident
  unsigned char privateSeller = 0;     // private seller
  unsigned char changedListing = 0;    // update of a listing already offered
  unsigned char newListing = 0;        // newly offered listing

  bool operator==(const VehicleDetails&) const = default;
};

// The vehicle class numbers of VehicleDetails::vehicleClass (the Mobile class
// keys map to them through MESALookUpManager::GetClassId).
namespace VehicleClass {
inline constexpr int Unknown = 0;
inline constexpr int Car = 1;
inline constexpr int VanUpTo7500 = 2;
inline constexpr int SemiTrailer = 3;
inline constexpr int Trailer = 4;
inline constexpr int Bus = 5;
inline constexpr int Motorbike = 6;
inline constexpr int TruckOver7500 = 7;
inline constexpr int SemiTrailerTruck = 8;
inline constexpr int Motorhome = 9;
inline constexpr int ConstructionMachine = 10;
inline constexpr int ForkliftTruck = 11;
inline constexpr int AgriculturalVehicle = 12;
}  // namespace VehicleClass
