#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "mobile/MobileAdParser.h"
#include "mobile/MobileNameSpace.h"
#include "mobile/MobilePortalParser.h"
#include "mobile/MobileSearchResultParser.h"
#include "MobileDocumentFixtures.h"
#include "platform/Clock.h"
#include "platform/XmlDocument.h"
#include "search/Vehicle.h"

namespace {

const std::string kAdUri = MobileApiNameSpaceUri("ad");

// ---- namespaces ----

TEST(MobileNameSpace, FindsOnlyADeclarationOfExactlyTheUri) {
  const NameSpace ns("ad", kAdUri);
  struct Case {
    std::string text;
    std::string prefix;
  } cases[] = {
      {"<x:ad xmlns:x=\"" + kAdUri + "\">", "x"},
      {"<x:ad xmlns:ns9='" + kAdUri + "'>", "ns9"},
      {"<x:ad xmlns:x = \"" + kAdUri + "\">", "x"},
      {"<a:b href=\"" + kAdUri + "\" c:d=\"1\">", ""},          // only an attribute value
      {"<a:b xmlns:x=\"" + kAdUri + "/v2\">", ""},             // another URI
      {"<a:b xmlns:1x=\"" + kAdUri + "\">", ""},               // no XML name
      {"<a:b>", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ns.FindDocumentPrefix(c.text), c.prefix) << c.text;
}

TEST(MobileNameSpace, RewritesElementTagsOnly) {
  const std::string doc = "<p:ad xmlns:p=\"" + kAdUri + "\" p:key=\"1\"><p:make key=\"BMW\"/></p:ad><pp:x/>";
  const std::string out = NameSpace("ad", kAdUri).ReplacePrefix(doc);
  EXPECT_EQ(out, "<ad:ad xmlns:p=\"" + kAdUri + "\" p:key=\"1\"><ad:make key=\"BMW\"/></ad:ad><pp:x/>");
  const std::string attributeOnly = "<p:ad ref=\"" + kAdUri + "\" z:y=\"1\"><p:x/></p:ad>";
  EXPECT_EQ(NameSpace("ad", kAdUri).ReplacePrefix(attributeOnly), attributeOnly);
}

TEST(MobileNameSpace, ElementPrefixOfTheFirstElementAfterTheRoot) {
  struct Case {
    std::string text;
    std::string prefix;
  } cases[] = {
      {"<?xml version=\"1.0\"?><ns2:result><ns2:ad/></ns2:result>", "ns2:"},
      {"<?xml version=\"1.0\"?><result><ad/></result>", ""},
      {"<a><b>", ""},
      {"", ""},
      {">>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetElementPrefix(c.text), c.prefix) << c.text;
}

// ---- the ad document ----

class MobilePortalParserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadMobileLookupOnce(); }
};

TEST_F(MobilePortalParserTest, ReadsTheDealersCarFieldByField) {
  const VehicleDetails d =
      CMobilePortalParser().Parse(AdDocument("ad", "seller", DealerCarVehicle("ad"), DealerCarRest("ad")));
  EXPECT_EQ(d.readState, 1);
  EXPECT_EQ(d.adId, "123456");
  EXPECT_EQ(d.modelDescription, "BMW 320d Touring");
  EXPECT_EQ(d.category, "Kombi");
  EXPECT_EQ(d.features, "Händler, Klimaanlage, Gebrauchtfahrzeug, Diesel, MwSt. ausweisbar, EURO5, ABS, ESP");
  EXPECT_EQ(d.exteriorColor, "Schwarz metallic");
  EXPECT_EQ(d.mileage, "125000 km");
  EXPECT_EQ(d.firstRegistration, "03/09");
  EXPECT_EQ(d.generalInspection, "05/27");
  EXPECT_EQ(d.power, "135 kW");
  EXPECT_EQ(d.gearbox, "Schaltgetriebe");
  EXPECT_EQ(d.doors, "4/5");
  EXPECT_EQ(d.seats, "5");
  EXPECT_EQ(d.emissionSticker, "keine");
  EXPECT_EQ(d.price, "12500");
  EXPECT_EQ(d.vatable, 1);
  EXPECT_EQ(d.imageUrls, "http://img/1l|http://img/2l");
  EXPECT_EQ(d.sellerType, "Händler");
  EXPECT_EQ(d.sellerCity, "10115 Berlin (D)");
  EXPECT_EQ(d.sellerCountryZip, "D-10115");
  EXPECT_EQ(d.phone, "+49 30 1234");
  EXPECT_EQ(d.description, "Gepflegt scheckheft");
  EXPECT_EQ(d.marketKey, MarketHosts().mobileDisplayName);
}

TEST_F(MobilePortalParserTest, ReadTimeIsTheLocalClockTime) {
  const std::string doc = AdDocument("ad", "seller", DealerCarVehicle("ad"), DealerCarRest("ad"));
  for (const auto& [hour, minute, second, text] :
       {std::tuple{9, 5, 7, "09:05:07"}, std::tuple{23, 59, 59, "23:59:59"}, std::tuple{0, 0, 0, "00:00:00"}}) {
    FakeClock clock(MakeLocalTime(2026, 12, 1, hour, minute, second));
    const ScopedClock scoped(&clock);
    EXPECT_EQ(CMobilePortalParser().Parse(doc).readTime, text);
  }
}

TEST_F(MobilePortalParserTest, AForeignPrefixReadsLikeTheCanonicalOne) {
  const std::string canonical = AdDocument("ad", "seller", DealerCarVehicle("ad"), DealerCarRest("ad"));
  const std::string foreign = AdDocument("ns9", "s7", DealerCarVehicle("ns9"), DealerCarRest("ns9"));
  VehicleDetails raw = CMobilePortalParser().Parse(foreign);
  EXPECT_EQ(raw.readState, 2) << "without the rewrite nothing is found";
  VehicleDetails a = CMobilePortalParser().Parse(canonical);
  VehicleDetails b = CMobilePortalParser().Parse(ApplyNameSpaces(AdDocumentNameSpaces(), foreign));
  a.readTime = b.readTime;
  EXPECT_EQ(a, b);
}

TEST_F(MobilePortalParserTest, DamagePriceAndPrivateSeller) {
  std::string doc = AdDocument("ad", "seller",
                               "<ad:make key=\"VW\"/><ad:model-description value=\"Golf\"/>"
                               "<ad:damage-and-unrepaired value=\"true\"/>",
                               "<ad:price><ad:consumer-price-amount value=\"12.500,00\"/></ad:price>");
  doc.replace(doc.find("DEALER"), 6, "FOR_SALE_BY_OWNER");
  const VehicleDetails d = CMobilePortalParser().Parse(doc);
  EXPECT_EQ(d.features, "Privatinserat, Beschädigtes Fahrzeug,UNFALL");
  EXPECT_EQ(d.sellerType, "Privater Anbieter");
  EXPECT_EQ(d.price, "12");
}

TEST_F(MobilePortalParserTest, EmptyOrBrokenTextIsNotKnownButAnEmptyDocumentIsRead) {
  for (const std::string& text : {std::string(), std::string("   "), std::string("<ad:ad><unclosed"),
                                 std::string("Bad Gateway")}) {
    const VehicleDetails d = CMobilePortalParser().Parse(text);
    EXPECT_EQ(d.readState, 0) << text;
    EXPECT_EQ(d.modelDescription, "") << text;
  }
  const VehicleDetails d = CMobilePortalParser().Parse("<other/>");
  EXPECT_EQ(d.readState, 2);
  EXPECT_EQ(d.phone, "+  ");
  EXPECT_EQ(d.sellerCountryZip, "-");
  EXPECT_EQ(d.mileage, " km");
  EXPECT_EQ(d.power, " kW");
  EXPECT_EQ(d.emissionSticker, "keine");
  EXPECT_EQ(d.features, "Händler");
}

// ---- search-page entries ----

TEST(MobileSearchResultParser, FormatApiMonth) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"2011-07", "07/11"}, {"1999-12", "12/99"}, {"07/2011", ""}, {"2011-7", ""},
               {"", ""},             {"2011-07-01", ""},  {"2011/07", ""}};
  for (const Case& c : cases) EXPECT_EQ(MobileSearchResultParser::FormatApiMonth(c.in), c.out) << c.in;
}

std::string Entry(const std::string& key, const std::string& vehicle, const std::string& seller,
                  const std::string& rest = "") {
  return "<ns2:ad key=\"" + key +
         "\"><ns2:creation-date value=\"2026-12-10T08:00:00+01:00\"/>"
         "<ns2:modification-date value=\"2026-12-12T09:30:00.000+01:00\"/><ns2:vehicle>" +
         vehicle + "</ns2:vehicle>" + rest + seller + "</ns2:ad>";
}

const std::string kCarVehicle =
    "<ns2:category key=\"EstateCar\"/><ns2:make key=\"BMW\"><res:local-description>BMW &amp; Co</res:local-description>"
    "</ns2:make><ns2:model key=\"320\"/><ns2:model-description value=\"320d Touring\"/>"
    "<ns2:features><ns2:feature key=\"ABS\"/><ns2:feature key=\"HU_AU_NEU\"/></ns2:features>"
    "<ns2:specifics><ns2:exterior-color key=\"BLACK\"><ns2:metalic value=\"true\"/></ns2:exterior-color>"
    "<ns2:mileage value=\"125000\"/><ns2:general-inspection value=\"2027-05\"/>"
    "<ns2:detail-page url=\"http://detail/1\"/><ns2:first-registration value=\"2011-07\"/>"
    "<ns2:emission-class key=\"EURO5\"/><ns2:fuel key=\"DIESEL\"/><ns2:power value=\"135\"/>"
    "<ns2:gearbox key=\"MANUAL_GEAR\"/><ns2:climatisation key=\"AUTOMATIC_CLIMATISATION\"/>"
    "<ns2:cubic-capacity value=\"1995\"/><ns2:condition key=\"USED\"/></ns2:specifics>";
const std::string kImagesAndPrice =
    "<ns2:images><ns2:image><ns2:representation size=\"L\" url=\"http://l1\"/></ns2:image>"
    "<ns2:image><ns2:representation size=\"M\" url=\"http://m2\"/><ns2:representation size=\"S\" url=\"http://s2\"/>"
    "</ns2:image></ns2:images><ns2:price><ns2:consumer-price-amount value=\"19990.00\"/>"
    "<ns2:vatable value=\"true\"/><ns2:vat-rate value=\"19.00\"/></ns2:price>";
const std::string kSeller =
    "<ns3:seller key=\"D77\"><ns3:type value=\"DEALER\"/><ns3:address><ns3:zipcode value=\"10115\"/>"
    "<ns3:city value=\"Berlin\"/><ns3:country-code value=\"DE\"/></ns3:address></ns3:seller>";
const std::string kMotorhomeVehicle =
    "<ns2:category key=\"Alcove\"/><ns2:make key=\"HYMER\"/><ns2:model-description value=\"B 544\"/>"
    "<ns2:specifics><ns2:construction-year value=\"1998\"/><ns2:general-inspection value=\"2027-01\"/></ns2:specifics>";

class MobileSearchResultParserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadMobileLookupOnce(); }
  // Reads every entry of the page, as the search thread does.
  std::vector<Vehicle> ReadPage(const std::string& entries, const std::string& market) {
    agent.Boerse = market;
    agent.ID = "A1";
    XmlDocument doc;
    EXPECT_TRUE(doc.SetDoc("<?xml version=\"1.0\"?><ns2:result>" + entries + "</ns2:result>"));
    doc.ResetPos();
    EXPECT_TRUE(doc.FindElem("ns2:result"));
    doc.IntoElem();
    std::vector<Vehicle> out;
    while (doc.FindElem("ns2:ad")) {
      out.push_back(*MobileSearchResultParser::CreateVehicle(agent, doc, roundText, "ns2:"));
      EXPECT_EQ(doc.GetTagName(), "ns2:ad") << "the cursor stays on the entry";
    }
    return out;
  }
  suchparameter agent;
  std::string roundText;
};

TEST_F(MobileSearchResultParserTest, CarMotorhomeAndForeignSellerFieldByField) {
  const std::string foreignSeller =
      "<ns4:seller key=\"D9\"><ns4:type value=\"DEALER\"/><ns4:address><ns4:zipcode value=\"80331\"/></ns4:address>"
      "</ns4:seller>";
  const std::vector<Vehicle> car = ReadPage(Entry("1", kCarVehicle, kSeller, kImagesAndPrice), "Mobile (PKW)");
  ASSERT_EQ(car.size(), 1u);
  const Vehicle& c = car[0];
  EXPECT_EQ(c.listingId, "1");
  EXPECT_EQ(c.marketKey, "Mobile (PKW)");
  EXPECT_EQ(c.agentId, "A1");
  EXPECT_EQ(c.creationTime, "2026-12-10T08:00:00+01:00");
  EXPECT_EQ(c.modificationTime, "2026-12-12T09:30:00+01:00");
  EXPECT_EQ(roundText, "2026-12-12T09:30:00+01:00");
  EXPECT_EQ(c.bodyType, "Kombi");
  EXPECT_EQ(c.make, "BMW & Co");
  EXPECT_EQ(c.model, "320");
  EXPECT_EQ(c.modelDescription, "320d Touring");
  EXPECT_EQ(c.colour, "Schwarz metallic");
  EXPECT_EQ(c.metallic, "true");
  EXPECT_EQ(c.mileage, "125000");
  EXPECT_EQ(c.inspectionDate, "Neu");
  EXPECT_EQ(c.detailUrl, "http://detail/1");
  EXPECT_EQ(c.firstRegistration, "07/11");
  EXPECT_EQ(c.emissionClass, "EURO5");
  EXPECT_EQ(c.fuel, "Diesel");
  EXPECT_EQ(c.power, "135");
  EXPECT_EQ(c.gearbox, "Schaltgetriebe");
  EXPECT_EQ(c.climatisation, "Klimaautomatik");
  EXPECT_EQ(c.cubicCapacity, "1995");
  EXPECT_EQ(c.condition, "Gebrauchtfahrzeug");
  EXPECT_EQ(c.galleryImage, "http://s2");
  EXPECT_EQ(c.price, "19990.00");
  EXPECT_EQ(c.vatText, "true");
  EXPECT_EQ(c.vatRate, "19.00");
  EXPECT_EQ(c.dealerId, "D77");
  EXPECT_EQ(c.sellerType, "DEALER");
  EXPECT_EQ(c.postCode, "10115");
  EXPECT_EQ(c.city, "Berlin");
  EXPECT_EQ(c.countryCode, "DE");
  EXPECT_EQ(c.location, "");

  roundText.clear();
  const std::vector<Vehicle> others =
      ReadPage(Entry("2", kMotorhomeVehicle, kSeller) + Entry("3", kMotorhomeVehicle, foreignSeller),
               "Mobile (Wohnmobile)");
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0].firstRegistration, "1998") << "a non-car takes the construction year";
  EXPECT_EQ(others[0].inspectionDate, "01/27");
  EXPECT_EQ(others[0].galleryImage, "");
  EXPECT_EQ(others[1].listingId, "3");
  EXPECT_EQ(others[1].dealerId, "");
  EXPECT_EQ(others[1].postCode, "");
  EXPECT_EQ(others[1].sellerType, "");

  const std::vector<Vehicle> carWithoutDate = ReadPage(Entry("4", kMotorhomeVehicle, kSeller), "Mobile (PKW)");
  EXPECT_EQ(carWithoutDate[0].firstRegistration, "") << "a car never takes the construction year";
}

// ---- the ad document readers ----

class MobileAdParserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadMobileLookupOnce(); }
  void TearDown() override { MobileAdParser::SetCreationTimeMinFunction(nullptr); }
  suchparameter agent;
};

TEST_F(MobileAdParserTest, FillsTheVehicleAndReadsBothPhoneForms) {
  const std::string doc = AdDocument("ad", "seller", DealerCarVehicle("ad"), DealerCarRest("ad"));
  Vehicle v;
  v.price = "kept";
  MobileAdParser::FillVehicle(v, doc, agent);
  EXPECT_EQ(v.modelDescription, "320d Touring");
  EXPECT_EQ(v.colour, "Schwarz metallic");
  EXPECT_EQ(v.emissionClass, "EURO5");
  EXPECT_EQ(v.emissionSticker, "keine");
  EXPECT_EQ(v.features, "ABS, ESP");
  EXPECT_EQ(v.phone, "+49 30 1234");
  EXPECT_EQ(v.price, "kept");
  EXPECT_EQ(MobileAdParser::GetSellerPhone(doc), "+49 30/1234");
  EXPECT_EQ(MobileAdParser::GetSellerPhone("not xml"), "");
}

TEST_F(MobileAdParserTest, SpecificsBeforeTheModelDescriptionAreNotRead) {
  const std::string vehicle =
      "<ad:specifics><ad:exterior-color key=\"RED\"/><ad:emission-class key=\"EURO6\"/>"
      "<ad:emission-sticker key=\"EMISSIONSSTICKER_GREEN\"/></ad:specifics><ad:model-description value=\"Golf\"/>";
  Vehicle v;
  MobileAdParser::FillVehicle(v, AdDocument("ad", "seller", vehicle), agent);
  EXPECT_EQ(v.modelDescription, "Golf");
  EXPECT_EQ(v.colour, "");
  EXPECT_EQ(v.emissionClass, "");
  EXPECT_EQ(v.emissionSticker, "keine");
  Vehicle after;
  MobileAdParser::FillVehicle(
      after, AdDocument("ad", "seller", "<ad:model-description value=\"Golf\"/>" + vehicle.substr(0, vehicle.find("<ad:model"))),
      agent);
  EXPECT_EQ(after.colour, "Rot");
  EXPECT_EQ(after.emissionSticker, "grün");
}

TEST_F(MobileAdParserTest, FreeTextMatchesDescriptionOrModel) {
  const std::string doc = AdDocument("ad", "seller", "<ad:model-description value=\"Golf GTI Edition\" />",
                                     "<ad:description>Scheckheft gepflegt</ad:description>");
  struct Case {
    const char* wish;
    bool match;
  } cases[] = {{"   ", true}, {"GTI", true}, {"Scheckheft", true}, {"Cabrio", false}, {"GTI,Scheckheft", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(MobileAdParser::MatchFreeText(doc, c.wish), c.match) << c.wish;
    agent.Freitext = c.wish;
    Vehicle v;
    MobileAdParser::CheckFreeText(v, doc, agent);
    EXPECT_EQ(v.valid, c.match ? 1 : 0) << c.wish;
  }
}

TEST_F(MobileAdParserTest, CompanyMarkersInAnyCase) {
  struct Case {
    std::string doc;
    bool flag;
    bool company;
  } cases[] = {
      {"<x COMMERCIAL=\"TRUE\"/><t value=\"For_Sale_By_Owner\"/>", true, true},
      {"<x commercial=\"true\"/>", true, false},
      {"<t value=\"FOR_SALE_BY_OWNER\"/>", true, false},
      {"anything", false, true},
  };
  for (const Case& c : cases) EXPECT_EQ(MobileAdParser::IsCompanyVehicle(c.doc, c.flag), c.company) << c.doc;
  agent.Firmenfahrzeuge = 1;
  Vehicle v;
  MobileAdParser::CheckCompanyVehicle(v, "<x/>", agent);
  EXPECT_EQ(v.valid, 0);
}

TEST_F(MobileAdParserTest, AdAgeWindow) {
  MobileAdParser::SetCreationTimeMinFunction([](const std::string& choice) -> std::string {
    return choice == "1 Woche" ? "2026-12-01T00:00:00" : "";
  });
  struct Case {
    const char* choice;
    const char* created;
    int valid;
  } cases[] = {
      {"(beliebig)", "2020-01-01T00:00:00", 1}, {"1 Woche", "2026-11-30T23:00:00", 0},
      {"1 Woche", "2026-12-02T00:00:00", 1},   {"drei Wochen", "2020-01-01T00:00:00", 1},
  };
  for (const Case& c : cases) {
    agent.AlterderAnzeige = c.choice;
    Vehicle v;
    v.creationTime = c.created;
    MobileAdParser::CheckAdAge(v, "", agent);
    EXPECT_EQ(v.valid, c.valid) << c.choice << " " << c.created;
  }
}

}  // namespace
