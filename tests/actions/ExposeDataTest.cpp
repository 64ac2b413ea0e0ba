// The exposé record: what a new record holds.
#include "actions/ExposeData.h"

#include <gtest/gtest.h>

namespace {

TEST(ExposeData, NewRecordIsFoundWithEmptyFields) {
  const ExposeData d;
  EXPECT_EQ(d.Status, ExposeData::kFound);
  EXPECT_EQ(d.Title, "");
  EXPECT_EQ(d.DoorCount, 0);
  EXPECT_FALSE(d.PrivateSeller);

  const ExposeData listing("Mobile", "12:00:00", "extra", "4711");
  ExposeData expected;
  expected.Market = "Mobile";
  expected.TimeText = "12:00:00";
  expected.AuxText = "extra";
  expected.ListingId = "4711";
  EXPECT_EQ(listing, expected);
}

}  // namespace

#include <string>

#include "feeds/VehicleDetails.h"

namespace {

// A Mobile ad as the ad reader gives it.
VehicleDetails MobileAd() {
  VehicleDetails d;
  d.readTime = "10:15:00";
  d.make = "";
  d.model = "";
  d.modelDescription = "BMW 320d Touring";
  d.category = "Kombi";
  d.price = "12500";
  d.mileage = "125000 km";
  d.firstRegistration = "03/09";
  d.constructionYear = "2008";
  d.gearbox = "Schaltgetriebe";
  d.fuel = "Diesel";
  d.cubicCapacity = "1995";
  d.fax = "030 999";
  d.adId = "123456";
  d.marketKey = "Mobile (PKW)";
  d.features = "ABS, ESP";
  d.description = "Gepflegt";
  d.power = "135 kW";
  d.exteriorColor = "Schwarz metallic";
  d.creationDate = "2026-12-01";
  d.modificationDate = "2026-12-02";
  d.emissionClass = "EURO5";
  d.emissionSticker = "4 (Gr\xFCn)";
  d.generalInspection = "05/27";
  d.emissionsInspection = "04/27";
  d.doors = "4/5";
  d.seats = "5";
  d.drivingCab = "Fernverkehr";
  d.licensedWeight = "3500";
  d.climatisation = "Klimaanlage";
  d.imageUrls = "http://img/1l|http://img/2l";
  d.sellerType = "H\xE4ndler";
  d.sellerName = "Autohaus M\xFCller";
  d.sellerCity = "10115 Berlin (D)";
  d.sellerZipcode = "10115";
  d.sellerCountry = "D";
  d.phone = "+49 30 1234";
  d.phone2 = "+49 171 5";
  d.feedId = "F-9";
  d.vehicleClass = 1;
  d.distance = "35 km";
  d.modelVersion = "Touring";
  d.axles = "2";
  d.operatingHours = "1200";
  d.readState = 1;
  d.vatable = 1;
  d.damageUnrepaired = 0;
  d.privateSeller = 1;
  d.accidentDamaged = 1;
  return d;
}

TEST(ExposeData, FillFromVehicleDetailsFieldByField) {
  ExposeData e("alt", "alt", "Zusatz", "alt");
  e.FillFromVehicleDetails(MobileAd());
  EXPECT_EQ(e.TimeText, "10:15:00");
  EXPECT_EQ(e.Make, "");
  EXPECT_EQ(e.Model, "");
  EXPECT_EQ(e.Title, "BMW 320d Touring");
  EXPECT_EQ(e.Category, "Kombi");
  EXPECT_EQ(e.Price, "12.500 \x80");
  EXPECT_EQ(e.VatText, "");
  EXPECT_EQ(e.Mileage, "125.000 km");
  EXPECT_EQ(e.FirstRegistration, "03/09");
  EXPECT_EQ(e.ConstructionYear, "2008");
  EXPECT_EQ(e.Gearbox, "Schaltgetriebe");
  EXPECT_EQ(e.Fuel, "Diesel");
  EXPECT_EQ(e.CubicCapacity, "1995");
  EXPECT_EQ(e.Phone, "+49 30 1234");
  EXPECT_EQ(e.Fax, "030 999");
  EXPECT_EQ(e.PassThroughText1, "+49 171 5");
  EXPECT_EQ(e.ListingId, "123456");
  EXPECT_EQ(e.AuxText, "");
  EXPECT_EQ(e.Market, "Mobile (PKW)");
  EXPECT_EQ(e.Description, "Gepflegt");
  EXPECT_EQ(e.Features, "ABS, ESP");
  EXPECT_EQ(e.Power, "135 kW");  // as it is
  EXPECT_EQ(e.Colour, "Schwarz metallic");
  EXPECT_EQ(e.CreationDate, "2026-12-01");
  EXPECT_EQ(e.ModificationDate, "2026-12-02");
  EXPECT_EQ(e.EmissionClass, "EURO5");
  EXPECT_EQ(e.EmissionSticker, "4 (Gr\xFCn)");
  EXPECT_EQ(e.GeneralInspection, "05/27");
  EXPECT_EQ(e.PassThroughText2, "04/27");
  EXPECT_EQ(e.DoorCount, 4);  // "4/5" read as a number
  EXPECT_EQ(e.SeatCount, 5);
  EXPECT_EQ(e.DrivingCab, "Fernverkehr");
  EXPECT_EQ(e.LicensedWeight, "3500");
  EXPECT_EQ(e.Climatisation, "Klimaanlage");
  EXPECT_EQ(e.Pictures, "http://img/1l|http://img/2l");
  EXPECT_EQ(e.SellerType, "H\xE4ndler");
  EXPECT_EQ(e.SellerName, "Autohaus M\xFCller");
  EXPECT_EQ(e.City, "10115 Berlin (D)");
  EXPECT_EQ(e.ZipCode, "10115");
  EXPECT_EQ(e.CountryCode, "D");
  EXPECT_EQ(e.SellerPhone, "+49 30 1234");
  EXPECT_EQ(e.DatabaseId, "F-9");
  EXPECT_EQ(e.PassThroughNumber, 1);
  EXPECT_EQ(e.PassThroughText3, "35 km");
  EXPECT_EQ(e.PassThroughText4, "Touring");
  EXPECT_EQ(e.AxleCount, 2);
  EXPECT_EQ(e.OperatingHours, 1200);
  EXPECT_EQ(e.Status, ExposeData::kFound);
  EXPECT_TRUE(e.VatDeductible);
  EXPECT_FALSE(e.Damaged);
  EXPECT_TRUE(e.PrivateSeller);
  EXPECT_TRUE(e.PassThroughFlag);
}

TEST(ExposeData, TitleJoinsMakeModelAndModelText) {
  VehicleDetails d;
  d.make = "Audi";
  d.model = "A4";
  d.modelDescription = "Avant 2.0 TDI";
  ExposeData e;
  e.FillFromVehicleDetails(d);
  EXPECT_EQ(e.Title, "Audi A4 Avant 2.0 TDI");
  EXPECT_EQ(e.Price, "");  // no price, no lone unit
  EXPECT_EQ(e.Status, 0);  // nothing read
}

ExposeData CsvRecord() {
  ExposeData e;
  e.TimeText = "10:15:00";
  e.Title = "BMW 320d, Touring";
  e.Price = "12.500 \x80";
  e.FirstRegistration = "03/09";
  e.Power = "1.135 kW";
  e.Mileage = "125.000 km";
  e.Category = "Kombi";
  e.Colour = "Schwarz, metallic";
  e.Gearbox = "Schaltgetriebe";
  e.Fuel = "Diesel";
  e.ZipCode = "10115";
  e.PassThroughText3 = "35 km";
  e.SellerPhone = "+49 30 1234";
  e.GeneralInspection = "05/27";
  e.Market = "Mobile (PKW), Berlin";
  e.Make = "nicht in der Zeile";
  return e;
}

TEST(ExposeData, CsvLineOfAPrivateAndADealerOffer) {
  ExposeData e = CsvRecord();
  e.PrivateSeller = true;
  EXPECT_EQ(e.ToCsvLine(),
            "10:15:00,BMW 320d Touring,12500 \x80,03/09,1135 kW,125000 km,Kombi,Schwarz metallic,Schaltgetriebe,"
            "Diesel,10115,35 km,+49 30 1234,05/27,Privat,Mobile (PKW), Berlin");
  e.PrivateSeller = false;
  EXPECT_EQ(e.ToCsvLine(),
            "10:15:00,BMW 320d Touring,12500 \x80,03/09,1135 kW,125000 km,Kombi,Schwarz metallic,Schaltgetriebe,"
            "Diesel,10115,35 km,+49 30 1234,05/27,H\xE4ndler,Mobile (PKW), Berlin");
  EXPECT_EQ(ExposeData().ToCsvLine(), ",,,,,,,,,,,,,,H\xE4ndler,");
}

}  // namespace
