// The pricing service's messages: the exact request bodies for a table of
// vehicles, the reading of answers, and the margin.
#include "actions/EinpreiserMessages.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "core/CarContainer.h"
#include "lookup/MESALookUpManager.h"

namespace {

// Reference data: one car make with three models, two fuels, a gearbox and
// three features; a key and a name with a double quote.
const char* const kReferenceData =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<Mesa2HomePage>"
    "<Fuels><Fuel MesaKey=\"DIESEL\" MesaValue=\"Diesel\" HomepageValue=\"Diesel\"/>"
    "<Fuel MesaKey=\"PETROL\" MesaValue=\"Benzin\" HomepageValue=\"Benzin\"/></Fuels>"
    "<Gears><Gear MesaKey=\"MANUAL_GEAR\" MesaValue=\"Schaltgetriebe\" HomepageValue=\"Schaltung\"/></Gears>"
    "<Classes><Class MesaKey=\"Car\">"
    "<Features>"
    "<Feature MesaKey=\"ABS\" MesaValue=\"ABS\"/>"
    "<Feature MesaKey=\"ESP\" MesaValue=\"ESP\"/>"
    "<Feature MesaKey=\"NAVIGATION_SYSTEM\" MesaValue=\"Navigationssystem\"/>"
    "</Features>"
    "<Makes><Make MesaKey=\"AUDI\" MesaValue=\"Audi\" HomepageKey=\"1900\" HomepageValue=\"Audi\"><Models>"
    "<Model MesaKey=\"A4\" MesaValue=\"A4\" HomepageKey=\"8\" HomepageValue=\"A4\"/>"
    "<Model MesaKey=\"A4&quot;AV\" MesaValue=\"A4 Avant\" HomepageKey=\"9\" HomepageValue=\"A4 &quot;Avant&quot;\"/>"
    "<Model MesaKey=\"TT\" MesaValue=\"TT\" HomepageKey=\"23\" HomepageValue=\"TT\"/>"
    "</Models></Make></Makes>"
    "</Class></Classes></Mesa2HomePage>";

class EinpreiserRequestBody : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(lookup_.LoadFromXml(kReferenceData)); }
  static MESALookUpManager lookup_;
};
MESALookUpManager EinpreiserRequestBody::lookup_;

EinpreiserVehicle Audi() {
  EinpreiserVehicle v;
  v.make = "Audi";
  v.model = "A4";
  v.firstRegistration = "03/15";
  v.mileage = "45.000 km";
  v.power = "110 kW";
  v.fuel = "Diesel";
  v.gearbox = "Schaltgetriebe";
  v.features = "ESP, ABS";
  v.price = "12.500 €";
  return v;
}

struct BodyCase {
  const char* name;
  void (*edit)(EinpreiserVehicle&, EinpreiserSettings&);
  const char* body;
};

TEST_F(EinpreiserRequestBody, TableOfVehicles) {
  const BodyCase cases[] = {
      {"all members, features off", [](EinpreiserVehicle&, EinpreiserSettings&) {},
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 2015,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110,\n"
       "\"fuelType\": \"DIESEL\",\n\"gearbox\": \"MANUAL_GEAR\"\n}\n}\n"},
      {"features on", [](EinpreiserVehicle&, EinpreiserSettings& s) { s.includeFeatures = true; },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 2015,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110,\n"
       "\"fuelType\": \"DIESEL\",\n\"gearbox\": \"MANUAL_GEAR\",\n\"features\": [\n\"ESP\",\n\"ABS\"\n]\n}\n}\n"},
      {"features on, none known",
       [](EinpreiserVehicle& v, EinpreiserSettings& s) {
         s.includeFeatures = true;
         v.features = "Schiebedach";
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 2015,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110,\n"
       "\"fuelType\": \"DIESEL\",\n\"gearbox\": \"MANUAL_GEAR\"\n}\n}\n"},
      {"year 95, no gearbox: fuel is last",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "07/95";
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 1995,\n\"month\": 7,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110,\n\"fuelType\": \"DIESEL\"\n}\n}\n"},
      // The program's one pivot of two-digit years: 29 is 2029, 30 is 1930.
      {"year 29",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "12/29";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 2029,\n\"month\": 12,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
      {"year 30",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "01/30";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 1930,\n\"month\": 1,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
      {"unreadable registrations, unknown fuel",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "3/15";
         v.fuel = "Holzgas";
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110,\n\"fuelType\": \"\"\n}\n}\n"},
      // The Mobile feed's MM/YYYY gives its month and year as written.
      {"four-digit year",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "03/2015";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 2015,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
      {"four-digit year before the turn of two digits",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "03/1929";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 1929,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
      {"four-digit year, month 13",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "13/2015";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
      {"month 13, no digits in mileage and power",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.firstRegistration = "13/15";
         v.mileage = "k. A.";
         v.power = "";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\",\n\"zipCode\": \"10115\"\n}\n}\n"},
      {"unknown make: neither make nor model",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.make = "Trabant";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"firstRegistrationDate\": {\n\"year\": 2015,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
      {"known make in other letters, unknown model",
       [](EinpreiserVehicle& v, EinpreiserSettings&) {
         v.make = " AUDI ";
         v.model = "Q9";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 2015,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10115\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
      {"quotes in the model's key and in the post code",
       [](EinpreiserVehicle& v, EinpreiserSettings& s) {
         v.model = "a4 \"avant\"";
         s.zipCode = "10\"115\\";
         v.fuel.clear();
         v.gearbox.clear();
       },
       "{\n\"pricingData\": {\n\"make\": \"AUDI\",\n\"model\": \"A4\\\"AV\",\n"
       "\"firstRegistrationDate\": {\n\"year\": 2015,\n\"month\": 3,\n\"day\": 1\n},\n"
       "\"zipCode\": \"10\\\"115\\\\\",\n\"mileage\": 45000,\n\"power\": 110\n}\n}\n"},
  };
  for (const BodyCase& c : cases) {
    EinpreiserVehicle v = Audi();
    EinpreiserSettings s;
    s.zipCode = "10115";
    c.edit(v, s);
    const std::string body = EinpreiserRequestBuilder::Build(v, s, lookup_);
    EXPECT_EQ(body, c.body) << c.name;
    rapidjson::Document doc;
    doc.Parse(body.c_str());
    EXPECT_FALSE(doc.HasParseError()) << c.name;
  }
}

TEST_F(EinpreiserRequestBody, TextsAreSentAsUtf8) {
  EinpreiserVehicle v;
  EinpreiserSettings s;
  s.zipCode = "M\xFCnchen";  // Windows-1252 "München"
  EXPECT_EQ(EinpreiserRequestBuilder::Build(v, s, lookup_),
            "{\n\"pricingData\": {\n\"zipCode\": \"M\xC3\xBCnchen\"\n}\n}\n");
}

TEST(EinpreiserVehicleCopy, TakesTheTextsTheRequestReads) {
  CarContainer car;
  car.Make = "Audi";
  car.Model = "A4";
  car.EZ = "03/15";
  car.KM = "45.000 km";
  car.KW = "110 kW";
  car.Kraftstoff = "Diesel";
  car.Getriebeart = "Automatik";
  car.Features = "ABS";
  car.Preis = "9.999 €";
  const EinpreiserVehicle v = EinpreiserVehicle::From(car);
  EXPECT_EQ(v.make + "|" + v.model + "|" + v.firstRegistration + "|" + v.mileage + "|" + v.power + "|" + v.fuel +
                "|" + v.gearbox + "|" + v.features + "|" + v.price,
            "Audi|A4|03/15|45.000 km|110 kW|Diesel|Automatik|ABS|9.999 €");
  EXPECT_EQ(v.vehicleClass, 1);
}

// ---- answers ----

TEST(EinpreiserAnswer, AProposalIsReadWithItsIdsAndRange) {
  const EinpreiserResult r = EinpreiserResponseParser::Parse(
      "{\"requestTimeStamp\":\"2024-03-05 10:00:00\",\"responseTimeStamp\":\"2024-03-05 10:00:01\","
      "\"pricingId\":\"P-77\",\"priceId\":\"X\xC3\xA9\",\"min\":11000,\"optimal\":12500,\"max\":14000}");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.requestTimeStamp, "2024-03-05 10:00:00");
  EXPECT_EQ(r.responseTimeStamp, "2024-03-05 10:00:01");
  EXPECT_EQ(r.pricingId, "P-77");
  EXPECT_EQ(r.priceId, "X\xE9");
  EXPECT_EQ(r.minPrice, 11000);
  EXPECT_EQ(r.optimalPrice, 12500);
  EXPECT_EQ(r.maxPrice, 14000);
  EXPECT_EQ(r.margin, 0);
}

TEST(EinpreiserAnswer, TableOfAnswers) {
  struct Case {
    const char* answer;
    const char* code;  // empty: a proposal
    const char* text;
    long long optimal;
  } cases[] = {
      {"{\"error\":{\"code\":403,\"apiDescription\":\"license unknown\"}}", "403", "license unknown", 0},
      {"{\"Error\":{}, \"error\": {\"code\":\"E7\"}, \"optimal\": 5}", "E7", "", 0},
      {"{\"error\":{}}", "error", "", 0},
      {"{\"result\":{\"pricing\":{\"optimal\":9000}}}", "", "", 9000},
      {"{\"optimal\":\"12500\"}", "", "", 12500},
      {"{\"optimal\":12500.75}", "", "", 12500},
      {"{\"error\":\"kein Objekt\",\"optimal\":7}", "", "", 7},
      {"{\"min\":1,\"max\":2}", kPricingNoProposalCode, "Antwort ohne Preisvorschlag", 0},
      {"{\"optimal\":null}", kPricingNoProposalCode, "Antwort ohne Preisvorschlag", 0},
      {"{\"optimal\":\"\"}", kPricingNoProposalCode, "Antwort ohne Preisvorschlag", 0},
      {"{}", kPricingNoProposalCode, "Antwort ohne Preisvorschlag", 0},
      {"<html>Fehler</html>", kPricingUnreadableCode, "Antwort nicht lesbar", 0},
      {"[{\"optimal\":1}]", kPricingUnreadableCode, "Antwort nicht lesbar", 0},
      {"{\"optimal\":12500", kPricingUnreadableCode, "Antwort nicht lesbar", 0},
      {"", kPricingUnreadableCode, "Antwort nicht lesbar", 0},
  };
  for (const Case& c : cases) {
    const EinpreiserResult r = EinpreiserResponseParser::Parse(c.answer);
    EXPECT_EQ(r.errorCode, c.code) << c.answer;
    EXPECT_EQ(r.errorText, c.text) << c.answer;
    EXPECT_EQ(r.optimalPrice, c.optimal) << c.answer;
  }
}

TEST(EinpreiserAnswer, DeepNestingIsAFailureNotACrash) {
  std::string answer(100000, '[');
  const EinpreiserResult r = EinpreiserResponseParser::Parse(answer);
  EXPECT_EQ(r.errorCode, kPricingUnreadableCode);
  std::string objects;
  for (int i = 0; i < 5000; ++i) objects += "{\"a\":";
  objects += "{\"optimal\":1}";
  for (int i = 0; i < 5000; ++i) objects += "}";
  EXPECT_EQ(EinpreiserResponseParser::Parse(objects).errorCode, kPricingNoProposalCode);
}

TEST(EinpreiserAnswer, ParseErrorOnlyForAnErrorObject) {
  EinpreiserResult r;
  EXPECT_FALSE(EinpreiserResponseParser::ParseError("{\"optimal\":1}", r));
  EXPECT_TRUE(r.errorCode.empty());
  EXPECT_TRUE(EinpreiserResponseParser::ParseError("{\"error\":{\"code\":-5,\"apiDescription\":\"x\"}}", r));
  EXPECT_EQ(r.errorCode, "-5");
  EXPECT_EQ(r.errorText, "x");
}

// ---- margin ----

TEST(PricingMargin, AskingPriceIsAGermanNumberWithoutCents) {
  struct Case {
    const char* price;
    long long optimal;
    long long margin;
  } cases[] = {
      {"12.500,50 €", 13000, 500},
      {"12.500 €", 12500, 0},
      {"12 500 €", 13000, 500},
      {"12\xA0" "500 €", 13000, 500},
      {"1 234 567,89 €", 1234568, 1},
      {"(MwSt.) 12 500 €", 12000, -500},
      {"12 €", 20, 8},
      {"(MwSt.) 9.999 €", 10000, 1},
      {"1.000.000 €", 0, -1000000},
      {"9999", 9000, -999},
      {"0,99 €", 10, 10},
      {"VB", 100, 100},
      {"", 5000, 5000},
      {"99999999999999999999 €", 7, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(ComputePricingMargin(c.price, c.optimal), c.margin) << c.price;
}

}  // namespace
