/*
 * Holds the data of one vehicle's exposé, filled from the details read from an ad, and writes a
 * selection of it as a CSV line. Filling formats price and mileage as display texts, and the CSV
 * line later takes the grouping dots out of them again.
 */
#include "actions/ExposeData.h"

#include <utility>

#include "actions/ExposeValues.h"
#include "core/Convert.h"
#include "core/RecordConvert.h"
#include "feeds/VehicleDetails.h"

ExposeData::ExposeData(std::string market, std::string timeText, std::string auxText, std::string listingId)
    : TimeText(std::move(timeText)),
      ListingId(std::move(listingId)),
      AuxText(std::move(auxText)),
      Market(std::move(market)) {}

// Also replaces the time, market, listing id and auxiliary text given to the constructor, so
// values needed from there must be read before this call.
void ExposeData::FillFromVehicleDetails(const VehicleDetails& d) {
  TimeText = d.readTime;
  Make = d.make;
  Model = d.model;
  // The ad reader puts make and model into the model text.
  Title = record_convert::Trim(d.make + " " + d.model + " " + d.modelDescription);
  Category = d.category;
  Price = ExposeValues::FormatNumber(d.price, "€", false);
  VatText.clear();  // the ad gives only the flag (VatDeductible)
  Mileage = ExposeValues::FormatNumber(d.mileage, "km", false);
  FirstRegistration = d.firstRegistration;
  ConstructionYear = d.constructionYear;
  Gearbox = d.gearbox;
  Fuel = d.fuel;
  CubicCapacity = d.cubicCapacity;
  Phone = d.phone;
  Fax = d.fax;
  // The PassThrough members carry details under neutral names: here the second phone number,
  // further down the emissions inspection, vehicle class, distance, model version and accident
  // flag.
  PassThroughText1 = d.phone2;
  ListingId = d.adId;
  AuxText.clear();
  Market = d.marketKey;
  Description = d.description;
  Features = d.features;
  Power = d.power;
  Colour = d.exteriorColor;
  CreationDate = d.creationDate;
  ModificationDate = d.modificationDate;
  EmissionClass = d.emissionClass;
  EmissionSticker = d.emissionSticker;
  GeneralInspection = d.generalInspection;
  PassThroughText2 = d.emissionsInspection;
  DoorCount = static_cast<std::int32_t>(TextToLong(d.doors));
  SeatCount = static_cast<std::int32_t>(TextToLong(d.seats));
  DrivingCab = d.drivingCab;
  LicensedWeight = d.licensedWeight;
  Climatisation = d.climatisation;
  Pictures = d.imageUrls;
  SellerType = d.sellerType;
  SellerName = d.sellerName;
  City = d.sellerCity;
  ZipCode = d.sellerZipcode;
  CountryCode = d.sellerCountry;
  SellerPhone = d.phone;
  DatabaseId = d.feedId;
  PassThroughNumber = d.vehicleClass;
  PassThroughText3 = d.distance;
  PassThroughText4 = d.modelVersion;
  AxleCount = static_cast<std::int32_t>(TextToLong(d.axles));
  OperatingHours = static_cast<std::int32_t>(TextToLong(d.operatingHours));
  Status = d.readState;
  // Only 1 counts as yes for these four flags; any other number in the details becomes false.
  VatDeductible = d.vatable == 1;
  Damaged = d.damageUnrepaired == 1;
  PrivateSeller = d.privateSeller == 1;
  PassThroughFlag = d.accidentDamaged == 1;
}

// The order of the columns is fixed by the order of the calls, so a change here shifts the columns
// for whoever reads the line. No line break is added at the end.
std::string ExposeData::ToCsvLine() const {
  // Commas are removed instead of quoted, because a comma inside a value would start a new column.
  // For numbers the dots go too: "12.500 €" becomes "12500 €,". The text is taken by value, so the
  // members stay as they are.
  const auto column = [](std::string text, bool number) {
    record_convert::RemoveAll(text, ",");
    if (number) record_convert::RemoveAll(text, ".");
    return text + ",";
  };
  std::string line;
  line += column(TimeText, false);
  line += column(Title, false);
  line += column(Price, true);
  line += column(FirstRegistration, false);
  line += column(Power, true);
  line += column(Mileage, true);
  line += column(Category, false);
  line += column(Colour, false);
  line += column(Gearbox, false);
  line += column(Fuel, false);
  line += column(ZipCode, false);
  // This column holds the distance when the data came from FillFromVehicleDetails.
  line += column(PassThroughText3, false);
  line += column(SellerPhone, false);
  line += column(GeneralInspection, false);
  line += PrivateSeller ? "Privat," : "Händler,";
  // The market key closes the line, so it has no comma behind it and does not pass through column.
  line += Market;
  return line;
}
