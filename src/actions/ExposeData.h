#pragma once
// ExposeData: what one detail source tells about one offer - an AutoScout24
// detail page (AutoscoutDetailParser, mobile/) or a Mobile ad - for the
// exposé and the Parkdeck's verification.
//
// FillFromVehicleDetails takes a Mobile ad as CMobilePortalParser read it;
// ToCsvLine gives the record as one line of comma-separated values.
//
// A plain value: whoever reads a source makes one, fills it and hands it on
// by copy; every copy carries every field. All texts are Windows-1252. Not
// shared between threads; a reader on a worker thread returns its own record.
#include <cstdint>
#include <string>

struct VehicleDetails;

struct ExposeData {
  // What reading the detail source gave.
  enum ReadStatus : std::int32_t { kNotKnown = 0, kFound = 1, kGone = 2 };

  // Every text empty, every number 0, Status kFound, every flag clear.
  ExposeData() = default;
  // A record of one listing: its market text, time text, a further text and
  // its listing id; everything else as above.
  ExposeData(std::string market, std::string timeText, std::string auxText, std::string listingId);

  // Fills every field from a Mobile ad's detail record: price and mileage
  // get thousands dots and their unit (dots already there stay), the title is
  // make, model and model text, AuxText is cleared.
  void FillFromVehicleDetails(const VehicleDetails& d);
  // TimeText, Title, Price, FirstRegistration, Power, Mileage, Category,
  // Colour, Gearbox, Fuel, ZipCode, PassThroughText3, SellerPhone and
  // GeneralInspection, each without its commas (price, power and mileage
  // without dots too) and followed by ","; then "Privat," or "Händler,"; then
  // Market as it is. No line end.
  std::string ToCsvLine() const;

  std::string TimeText;           // time of reading, "%H:%M:%S" for a Mobile ad
  std::string Make;
  std::string Model;
  std::string Title;              // make, model and version as one line
  std::string Category;           // body type or category
  std::string Price;              // with thousands dots and " €"
  std::string VatText;
  std::string Mileage;            // with thousands dots and " km"
  std::string FirstRegistration;  // "MM/YY"
  std::string ConstructionYear;
  std::string Gearbox;
  std::string Fuel;
  std::string CubicCapacity;
  std::string Phone;  // the seller's first phone
  std::string Fax;
  std::string PassThroughText1;  // a Mobile ad: the seller's second phone
  std::string ListingId;         // the marketplace's id of the listing
  std::string AuxText;           // set only by the four-text constructor
  std::string Market;
  std::string Description;
  std::string Features;  // equipment, items separated by ", "
  std::string Power;     // with " kW"
  std::string Colour;
  std::string CreationDate;
  std::string ModificationDate;
  std::string EmissionClass;
  std::string EmissionSticker;
  std::string GeneralInspection;  // date of the next general inspection
  std::string PassThroughText2;  // a Mobile ad: the exhaust inspection
  std::int32_t DoorCount = 0;
  std::int32_t SeatCount = 0;
  std::string DrivingCab;  // trucks
  std::string LicensedWeight;
  std::string Climatisation;
  std::string Pictures;  // picture URLs separated by "|"
  std::string SellerType;
  std::string SellerName;
  std::string City;
  std::string ZipCode;
  std::string CountryCode;
  std::string SellerPhone;
  std::string DatabaseId;  // id of the record on the maker's feed server
  std::int32_t PassThroughNumber = 0;  // a Mobile ad: its vehicle class number
  std::string PassThroughText3;  // a Mobile ad: the distance from the dealer
  std::string PassThroughText4;  // a Mobile ad: its model version
  std::int32_t AxleCount = 0;
  std::int32_t OperatingHours = 0;
  std::int32_t Status = kFound;
  bool VatDeductible = false;
  bool Damaged = false;  // damaged and not repaired
  bool PrivateSeller = false;
  bool PassThroughFlag = false;  // a Mobile ad: damaged in an accident

  bool operator==(const ExposeData&) const = default;
};
