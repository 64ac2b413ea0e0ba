// The value maps: one table of agent criteria, operation and the record
// fields it fills; the seller choice that rewrites the agent; the start delay.
#include "mobile/ServiceParameterMapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ServiceParameterText.h"
#include "platform/Clock.h"

namespace {

using M = ServiceParameterMapper;

struct MapCase {
  const char* name;
  std::function<void(suchparameter&)> agent;
  void (M::*map)();
  const char* filled;
};

int Fixed(int, int) { return 7; }

}  // namespace

TEST(ServiceParameterMapper, MapsCriteriaToRecordFields) {
  FakeClock clock;
  ScopedClock installed(&clock);
  clock.SetLocal(2024, 3, 3, 14, 30, 0);
  const MapCase cases[] = {
      {"exact price wins", [](suchparameter& a) { a.genauPreisvon = 15000; a.Preisvon = "20.000"; },
       &M::SetPriceMin, "Price_min=15000"},
      {"net upper bound becomes gross",
       [](suchparameter& a) { a.Preisbis = "10.000"; a.Nettpreis = 1; }, &M::SetPriceMax, "Price_max=11900"},
      {"gross cut, not rounded", [](suchparameter& a) { a.genauPreisbis = 8400; a.Nettpreis = 1; },
       &M::SetPriceMax, "Price_max=9996"},
      {"net lower bound unconverted", [](suchparameter& a) { a.Preisvon = "5.000"; a.Nettpreis = 1; },
       &M::SetPriceMin, "Price_min=5000"},
      {"net without upper bound stays open", [](suchparameter& a) { a.Nettpreis = 1; }, &M::SetPriceMax, ""},
      {"mileage", [](suchparameter& a) { a.kmvon = "10.000"; a.genaukmbis = 90000; a.kmbis = "100.000"; },
       &M::SetMileage, "Mileage_min=10000; Mileage_max=90000"},
      {"power cut at the blank", [](suchparameter& a) { a.kwvon = "55 kW (75 PS)"; a.kwbis = "(beliebig)"; },
       &M::SetPower, "Power_min=55"},
      {"power exact", [](suchparameter& a) { a.genaukwbis = 150; }, &M::SetPower, "Power_max=150"},
      {"licensed weight", [](suchparameter& a) { a.maxLicensedWeight = 3500; }, &M::SetLicensedWeight,
       "LicensedWeight_max=3500"},
      {"registration years", [](suchparameter& a) { a.EZvon = "2010"; a.EZbis = "2015"; a.ezVonMonth = "6"; },
       &M::SetFirstRegistration, "FirstRegistrationDate_min=2010-01; FirstRegistrationDate_max=2015-12"},
      {"construction years", [](suchparameter& a) { a.EZvon = "2005"; a.EZbis = "2010"; },
       &M::SetConstructionYear, "ConstructionYear_min=2005; ConstructionYear_max=2010"},
      {"seats", [](suchparameter& a) { a.Sitzevon = "3"; a.Sitzebis = ""; }, &M::SetNumSeats, "NumSeats_min=3"},
      {"axles over 3", [](suchparameter& a) { a.Achsen = "über 3"; }, &M::SetAxles, "Axles_min=4"},
      {"axles 3", [](suchparameter& a) { a.Achsen = "3"; }, &M::SetAxles, "Axles_min=3; Axles_max=3"},
      {"axles 5 unknown", [](suchparameter& a) { a.Achsen = "5"; }, &M::SetAxles, ""},
      {"load capacity", [](suchparameter& a) { a.Nutzlast = "bis 1,5 t"; }, &M::SetLoadCapacity,
       "LoadCapacity_max=1500"},
      {"operating hours lower-cased", [](suchparameter& a) { a.Fahrzeugart = "Über 5000"; },
       &M::SetOperatingHours, "OperatingHours_min=5001"},
      {"cubic capacity", [](suchparameter& a) { a.Hubvon = "von 126 bis 250"; }, &M::SetCubicCapacity,
       "CubicCapacity_min=126; CubicCapacity_max=250"},
      {"bus seats open", [](suchparameter& a) { a.Aufbau = "70-"; }, &M::SetBusSeats, "NumSeats_min=70"},
      {"seat choice", [](suchparameter& a) { a.Sitzevon = "3 bis 6"; }, &M::SetNumSeatsChoice,
       "NumSeats_min=3; NumSeats_max=6"},
      {"gearbox", [](suchparameter& a) { a.Getriebe = "Halbautomatik"; }, &M::SetGearbox,
       "Gearbox=SEMIAUTOMATIC_GEAR"},
      {"damaged only", [](suchparameter& a) { a.Unfallfahrzeug = "Nur anzeigen"; }, &M::SetDamagedUnrepaired,
       "DamagedUnrepaired=1"},
      {"driving cab", [](suchparameter& a) { a.Fahrerhaus = "Liegeplatz"; }, &M::SetDrivingCab,
       "DrivingCab=SLEEPING_BERTH"},
      {"doors", [](suchparameter& a) { a.Aufbau = "4/5"; }, &M::SetDoorCount, "DoorCount=FOUR_OR_FIVE"},
      {"drive", [](suchparameter& a) { a.Aufbau = "Kette"; }, &M::SetDrivingMode, "DrivingMode=CHAIN_DRIVE"},
      {"wheel formula", [](suchparameter& a) { a.Radformel = "6x4"; }, &M::SetWheelFormula,
       "WheelFormula=WHEEL_DRIVE_6x4"},
      {"wheel formula unknown", [](suchparameter& a) { a.Radformel = "10x4"; }, &M::SetWheelFormula, ""},
      {"new inspection", [](suchparameter& a) { a.MonthsTillInspection = "Neu"; }, &M::SetMonthTillInspection,
       "MonthTillInspection=0"},
      {"inspection months", [](suchparameter& a) { a.MonthsTillInspection = "12"; }, &M::SetMonthTillInspection,
       "MonthTillInspection=12"},
      {"model text", [](suchparameter& a) { a.Model = "Actros 1845"; }, &M::SetModelDescription,
       "ModelDescription=Actros 1845"},
      {"private sellers", [](suchparameter& a) { a.NurPrivat = 1; }, &M::SetSellerTypeFromFlags,
       "SellerType=FOR_SALE_BY_OWNER; Commercial=0"},
      {"dealers", [](suchparameter& a) { a.NurHaendler = 1; }, &M::SetSellerTypeFromFlags, "SellerType=DEALER"},
      {"dealers and private", [](suchparameter& a) { a.NurHaendler = 1; a.NurPrivat = 1; },
       &M::SetSellerTypeFromFlags, ""},
      {"company vehicles win", [](suchparameter& a) { a.NurHaendler = 1; a.Firmenfahrzeuge = 1; },
       &M::SetSellerTypeFromFlags, "SellerType=FOR_SALE_BY_OWNER; Commercial=1"},
      {"new and used", [](suchparameter& a) { a.Neufahrzeug = 1; a.Gebrauchtanzeigen = 1; }, &M::SetCondition,
       "Condition=USED"},
      {"new only", [](suchparameter& a) { a.Neufahrzeug = 1; }, &M::SetCondition, "Condition=NEW"},
      {"abroad with post code", [](suchparameter& a) { a.Land = "Österreich"; a.PLZ = "1010"; },
       &M::SetLocation, "Country=AT"},
      {"post code alone", [](suchparameter& a) { a.Land = "Deutschland"; a.PLZ = "10115"; a.PLZUmkreis = "Kein"; },
       &M::SetLocation, "Country=DE; Zipcode=10115; Ambit_radius=0"},
      {"radius all", [](suchparameter& a) { a.Land = "Deutschland"; a.PLZ = "10115"; a.PLZUmkreis = "Alle"; },
       &M::SetLocation, "Country=DE; Zipcode=10115; Ambit_radius=2000"},
      {"radius in km", [](suchparameter& a) { a.Land = "Deutschland"; a.PLZ = "10115"; a.PLZUmkreis = "50 km"; },
       &M::SetLocation, "Country=DE; Zipcode=10115; Ambit_radius=50"},
      {"empty country is Germany, no post code", [](suchparameter& a) { a.Land = ""; a.PLZ = "10115"; },
       &M::SetLocation, "Country=DE"},
      {"every country", [](suchparameter& a) { a.Land = "(alle Länder)"; }, &M::SetLocation, ""},
      {"window", [](suchparameter& a) { a.AlterderAnzeige = "1 Tag"; }, &M::SetCreationTime,
       "CreationTime_min=2024-03-02T14:30:00+01:00"},
      {"window unknown", [](suchparameter& a) { a.AlterderAnzeige = "3 Wochen"; }, &M::SetCreationTime, ""},
      {"gas is one entry", [](suchparameter& a) { a.Kraftstoff = "Gas"; }, &M::SetFuel, "Fuel=LPG,CNG"},
      {"euro 6d-temp", [](suchparameter& a) { a.Schadstoffklasse = "Euro 6d-TEMP"; }, &M::SetEmissionClass,
       "EmissionClass=EURO6D_TEMP|EURO6D"},
      {"euro6", [](suchparameter& a) { a.Schadstoffklasse = "Euro6"; }, &M::SetEmissionClass,
       "EmissionClass=EURO6|EURO6C|EURO6D_TEMP|EURO6D"},
      {"euro4", [](suchparameter& a) { a.Schadstoffklasse = "EURO 4"; }, &M::SetEmissionClass,
       "EmissionClass=EURO4|EURO5|EURO6|EURO6C|EURO6D_TEMP|EURO6D"},
      {"euro 7 unknown", [](suchparameter& a) { a.Schadstoffklasse = "Euro 7"; }, &M::SetEmissionClass, ""},
      {"sticker", [](suchparameter& a) { a.Feinstaubplakette = "Gelb"; }, &M::SetEmissionSticker,
       "EmissionSticker=EMISSIONSSTICKER_YELLOW|EMISSIONSSTICKER_GREEN"},
      {"no sticker", [](suchparameter& a) { a.Feinstaubplakette = "keine"; }, &M::SetEmissionSticker,
       "EmissionSticker=EMISSIONSSTICKER_NONE|EMISSIONSSTICKER_RED|EMISSIONSSTICKER_YELLOW|EMISSIONSSTICKER_GREEN"},
      {"black metallic", [](suchparameter& a) { a.Farbe = "schwarz metallic"; a.Metallic = 1; },
       &M::SetExteriorColor, "Feature=METALLIC; ExteriorColor=BLACK"},
      {"colours in table order", [](suchparameter& a) { a.Farbe = "weiß/blau"; }, &M::SetExteriorColor,
       "ExteriorColor=BLUE|WHITE"},
      {"bodies", [](suchparameter& a) { a.Fahrzeugart = "Kombi, Limousine"; }, &M::SetCarBodyTypes,
       "Category=EstateCar|Limousine"},
      {"climatisation", [](suchparameter& a) { a.Klimatisierung = "Klimaanlage"; }, &M::SetClimatisation,
       "Climatisation=MANUAL_CLIMATISATION"},
      {"interior", [](suchparameter& a) { a.HasFullLeatherInterior = 1; a.HasFabricInterior = 1; },
       &M::SetInteriorType, "InteriorType=FABRIC|LEATHER"},
      {"cruise control", [](suchparameter& a) { a.HasAdaptiveCruiseControl = 1; }, &M::SetSpeedControl,
       "SpeedControl=ADAPTIVE_CRUISE_CONTROL"},
      {"general parking aid", [](suchparameter& a) { a.Einparkhilfe = 1; }, &M::SetParkingAssistant,
       "ParkingAssistant=FRONT_SENSORS|REAR_VIEW_CAM|AUTOMATIC_PARKING|REAR_SENSORS|CAM_360_DEGREES"},
      {"one parking aid", [](suchparameter& a) { a.HasEinparkhilfeKamera = 1; }, &M::SetParkingAssistant,
       "ParkingAssistant=REAR_VIEW_CAM"},
      {"xenon", [](suchparameter& a) { a.Xenonscheinwerfer = 1; }, &M::SetHeadlightType,
       "HeadlightType=XENON_HEADLIGHTS|BI_XENON_HEADLIGHTS"},
      {"trailer coupling", [](suchparameter& a) { a.Anhaengerkupplung = 1; }, &M::SetTrailerCouplingType,
       "TrailerCouplingType=TRAILER_COUPLING_FIX|TRAILER_COUPLING_DETACHABLE|TRAILER_COUPLING_SWIVELING"},
  };
  for (const MapCase& c : cases) {
    suchparameter agent;
    c.agent(agent);
    ServiceParameter record;
    M mapper(agent, record, Fixed);
    (mapper.*c.map)();
    EXPECT_EQ(FilledFields(record), c.filled) << c.name;
  }
}

TEST(ServiceParameterMapper, SellerChoiceRewritesTheAgentsSellerFlags) {
  const struct {
    const char* choice;
    const char* filled;
    unsigned char dealers, privates, company;
  } cases[] = {
      {"Nur Privatanzeigen", "SellerType=FOR_SALE_BY_OWNER; Commercial=0", 0, 1, 0},
      {"Nur Händleranzeigen", "SellerType=DEALER", 1, 0, 0},
      {"Firmenfahrzeuge", "SellerType=FOR_SALE_BY_OWNER; Commercial=1", 0, 1, 1},
      {"(beliebig)", "", 1, 1, 1},  // flags as they were
  };
  for (const auto& c : cases) {
    suchparameter agent;
    agent.Variante = c.choice;
    agent.NurHaendler = agent.NurPrivat = agent.Firmenfahrzeuge = 1;
    ServiceParameter record;
    M(agent, record, Fixed).SetSellerTypeFromChoice();
    EXPECT_EQ(FilledFields(record), c.filled) << c.choice;
    EXPECT_EQ(agent.NurHaendler, c.dealers) << c.choice;
    EXPECT_EQ(agent.NurPrivat, c.privates) << c.choice;
    EXPECT_EQ(agent.Firmenfahrzeuge, c.company) << c.choice;
  }
}

TEST(ServiceParameterMapper, StartDelayIsDrawnFromFourToTwelveSeconds) {
  suchparameter agent;
  ServiceParameter record;
  int low = 0, high = 0;
  M(agent, record, [&](int l, int h) { low = l; high = h; return 9; }).SetStartDelay();
  EXPECT_EQ(agent.startDelay, 9);
  EXPECT_EQ(low, 4);
  EXPECT_EQ(high, 12);
  for (int i = 0; i < 50; ++i) {
    M(agent, record).SetStartDelay();
    EXPECT_GE(agent.startDelay, 4);
    EXPECT_LE(agent.startDelay, 12);
  }
  EXPECT_EQ(FilledFields(record), "");
}
