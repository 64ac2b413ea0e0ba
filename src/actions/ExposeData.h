#pragma once
// ExposeData: what one detail source tells about one offer - an AutoScout24
// detail page (AutoscoutDetailParser, mobile/) or a Mobile ad - for the
// exposé and the Parkdeck's verification.
//
// A plain value: whoever reads a source makes one, fills it and hands it on
// by copy; every copy carries every field. All texts are Windows-1252. Not
// shared between threads; a reader on a worker thread returns its own record.
#include <cstdint>
#include <string>

struct ExposeData {
  // What reading the detail source gave.
  enum ReadStatus : std::int32_t { kNotKnown = 0, kFound = 1, kGone = 2 };

  // Every text empty, every number 0, Status kFound, every flag clear.
  ExposeData() = default;
  // A record of one listing: its market text, time text, a further text and
  // its listing id; everything else as above.
  ExposeData(std::string market, std::string timeText, std::string auxText, std::string listingId);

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
  std::string PassThroughText1;  // copied from the Mobile detail record as it is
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
  std::string PassThroughText2;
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
  std::int32_t PassThroughNumber = 0;
  std::string PassThroughText3;
  std::string PassThroughText4;
  std::int32_t AxleCount = 0;
  std::int32_t OperatingHours = 0;
  std::int32_t Status = kFound;
  bool VatDeductible = false;
  bool Damaged = false;  // damaged and not repaired
  bool PrivateSeller = false;
  bool PassThroughFlag = false;

  bool operator==(const ExposeData&) const = default;
};
