// The request envelopes: golden texts (line ends removed) for the records the
// parameter generator writes, and the elements that depend on the record.
#include <gtest/gtest.h>

#include <string>

#include "BridgeFixture.h"
#include "mobile/MobileService.h"
#include "mobile/ServiceParameter.h"
#include "platform/XmlDocument.h"

namespace {

// Removes line ends only. Blanks stay, so a changed blank between or inside elements still breaks
// the comparison with the golden texts.
std::string Normalised(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

const std::string kNs = "http://www.kolibra-software.de/MobileInterfaceBridge";

// Builds everything up to the opened Body. An empty token is expected as the self-closing
// <ClientToken/>, not as a missing element. The customer id and key are written out here and must
// agree with what SetBridgeSettings puts into the configuration.
std::string Head(const std::string& token) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Header><Header xmlns=\"" + kNs + "\"><ClientID>K-4711</ClientID>"
         "<ClientKey>schluessel-9f3ab2</ClientKey>" +
         (token.empty() ? std::string("<ClientToken/>") : "<ClientToken>" + token + "</ClientToken>") +
         "<ClientV>1</ClientV></Header></soap:Header><soap:Body>";
}

// The part of a GetSearch envelope from `from` up to and including `to`.
std::string Slice(const std::string& envelope, const std::string& from, const std::string& to) {
  const std::size_t a = envelope.find(from);
  // The search for the end starts at the beginning found, so an earlier occurrence of `to` is
  // passed over.
  const std::size_t b = envelope.find(to, a == std::string::npos ? 0 : a);
  // A missing mark gives a readable text instead of an empty one, so the comparison fails and its
  // message names the two marks.
  if (a == std::string::npos || b == std::string::npos) return "<missing " + from + " ... " + to + ">";
  return envelope.substr(a, b + to.size() - a);
}

// CreateGetSearchEnvelope and its siblings are static and take customer data, destinations and
// tokens from theConfig. The tests therefore prepare the configuration first and build the
// envelope afterwards.
class EnvelopeTest : public ::testing::Test {
 protected:
  void SetUp() override { SetBridgeSettings(); }
  // Tokens and destinations set by a test would otherwise show up in the envelopes of the next
  // one. Session and markets are put back to their defaults in a single write.
  void TearDown() override {
    theConfig.WriteShared([](ApplicationConfig& c) {
      c.session = ServiceSession();
      c.markets = MarketServerConfig();
    });
  }
  // Page size 20 and the sort order are fixed here, so a different page size in an envelope was
  // chosen by the service and not by the test.
  std::string Search(const ServiceParameter& p, int page = 1) {
    return Normalised(MobileService::CreateGetSearchEnvelope(p, "20", "creationTime", "DESCENDING", page));
  }
};

// A used car with a value in each group that is written differently: single values, lists,
// one-sided ranges and a post code with radius. The lists become one <string> per entry. "LPG,CNG"
// is a single entry and its comma is not split, so it goes out as one <string>.
ServiceParameter CarRecord() {
  ServiceParameter p;
  p.Classification = "Car";
  p.Make = "3500";
  p.Model = "15";
  p.ModelDescription = "Golf GTI";
  p.Condition = "USED";
  p.Feature = {"ABS"};
  p.Fuel = {"PETROL", "LPG,CNG"};
  p.Price_min = "1000";
  p.Price_max = "20000";
  p.Country = "DE";
  p.FirstRegistrationDate_min = "2015-01";
  p.CreationTime_min = "2026-12-16T10:00:00+01:00";
  p.DamagedUnrepaired = "0";
  p.Mileage_max = "150000";
  p.SellerType = "DEALER";
  p.Commercial = "1";
  p.DoorCount = {"FOUR_OR_FIVE"};
  p.Zipcode = "10115";
  p.Ambit_radius = "50";
  return p;
}

// For Classification "Car" two settings are overridden: the routed "OfficialWebSite" becomes
// MarketDB, and the page size of 20 passed by Search becomes 50. The page number 3 is taken as
// given. The whole text is compared, so the order of the elements is fixed too; empty values
// mostly stay as self-closing elements instead of being left out.
TEST_F(EnvelopeTest, CarRecordGolden) {
  theConfig.SetText(&MarketServerConfig::getSearchDestination, "OfficialWebSite");
  theConfig.SetText(&ServiceSession::searchClientToken, "0123456789abcdef0123456789abcdef");
  const std::string expected =
      Head("0123456789abcdef0123456789abcdef") + "<GetSearch xmlns=\"" + kNs + "\"><SearchParameter>"
      "<SearchDestination>MarketDB</SearchDestination><Page_number>3</Page_number><Page_size>50</Page_size>"
      "<Sort_field>creationTime</Sort_field><Sort_order>DESCENDING</Sort_order><CustomerNumber/><CustomerId/>"
      "<ClassMakeModelCol><ClassMakeModel><Classification>Car</Classification><Make>3500</Make><Model>15</Model>"
      "<Modelgroup/><ModelDescription>Golf GTI</ModelDescription></ClassMakeModel></ClassMakeModelCol>"
      "<Category/><Feature><string>ABS</string></Feature><Condition>USED</Condition>"
      "<ExteriorColor/><EmissionClass/><Fuel><string>PETROL</string><string>LPG,CNG</string></Fuel>"
      "<Climatisation/><EmissionSticker/><Gearbox/><UsageType/><DrivingMode/><InteriorType/>"
      "<TrailerCouplingType/><SpeedControl/><ParkingAssistant/><HeadlightType/><BendingLightsType/>"
      "<DaytimeRunningLamps/><ExcludeFeature><string>EXPORT</string></ExcludeFeature>"
      "<Price_min>1000</Price_min><Price_max>20000</Price_max><Vatable/><Country>DE</Country>"
      "<FirstRegistrationDate_min>2015-01</FirstRegistrationDate_min><FirstRegistrationDate_max/>"
      "<ConstructionYear_min/><ConstructionYear_max/><CreationTime_min>2026-12-16T10:00:00+01:00</CreationTime_min>"
      "<DamagedUnrepaired>0</DamagedUnrepaired><Mileage_min/><Mileage_max>150000</Mileage_max><Power_min/>"
      "<Power_max/><LiftingCapacity_min/><LiftingCapacity_max/><InstallationHeight_min/><InstallationHeight_max/>"
      "<OperatingHours_min/><OperatingHours_max/><LiftingHeight_min/><LiftingHeight_max/><Axles_min/><Axles_max/>"
      "<LoadCapacity_min/><LoadCapacity_max/><CubicCapacity_min/><CubicCapacity_max/><NumSeats_min/>"
      "<NumSeats_max/><DeliveryPeriod_min/><DeliveryPeriod_max/><MonthTillInspection/>"
      "<SellerType>DEALER</SellerType><Commercial>1</Commercial><DoorCount><string>FOUR_OR_FIVE</string></DoorCount>"
      "<LicensedWeight_min/><LicensedWeight_max/><WheelFormula/>"
      "<Ambit_zipcode>10115</Ambit_zipcode><Ambit_radius>50</Ambit_radius><Ambit_country>DE</Ambit_country>"
      "<ImageCount_min/><ImageCount_max/></SearchParameter></GetSearch></soap:Body></soap:Envelope>";
  const std::string envelope = Search(CarRecord(), 3);
  EXPECT_EQ(envelope, expected);
  XmlDocument doc;
  // The golden text was compared without line ends; parsing it also shows that the tags are
  // balanced and the namespaces declared.
  EXPECT_TRUE(doc.SetDoc(envelope)) << doc.GetError();
}

// The counterpart to the car record: with another class the routed destination and the page size
// of 20 both arrive unchanged.
TEST_F(EnvelopeTest, OtherClassesTakeTheRoutedDestinationAndTheClientsPageSize) {
  theConfig.SetText(&MarketServerConfig::getSearchDestination, "OfficialWebSite");
  ServiceParameter p;
  p.Classification = "Motorhome";
  p.Zipcode = "80331";
  p.Ambit_radius = "100";
  p.Country = "DE";
  p.Commercial = "1";  // without a seller type it is not sent
  p.DrivingCab = "SLEEPING_BERTH";
  const std::string e = Search(p);
  EXPECT_NE(e.find("<SearchDestination>OfficialWebSite</SearchDestination><Page_number>1</Page_number>"
                   "<Page_size>20</Page_size>"),
            std::string::npos);
  // DrivingCab appears only when it has a value; the car's golden text has no such element, not
  // even an empty one. SellerType and Commercial are missing between DrivingCab and DoorCount
  // because there is no seller type, although Commercial was set.
  EXPECT_EQ(Slice(e, "<MonthTillInspection/>", "</SearchParameter>"),
            "<MonthTillInspection/><DrivingCab><string>SLEEPING_BERTH</string></DrivingCab><DoorCount/>"
            "<LicensedWeight_min/><LicensedWeight_max/><WheelFormula/><Ambit_zipcode>80331</Ambit_zipcode>"
            "<Ambit_radius>100</Ambit_radius><Ambit_country>DE</Ambit_country><ImageCount_min/><ImageCount_max/>"
            "</SearchParameter>");
}

// The post-code elements: radius "0" sends the post code and the country a
// second time; without a radius or a country nothing is sent.
TEST_F(EnvelopeTest, PostCodeElements) {
  // Radius "0" and an empty radius are different cases. "0" asks for the post code itself and
  // gives Zipcode with Country, whereas an empty radius drops the post code. Any other radius in
  // the table gives the three Ambit elements, provided that post code and country are both there.
  struct Case {
    const char* zip;
    const char* radius;
    const char* country;
    const char* expected;  // between <WheelFormula/> and <ImageCount_min/>
  } cases[] = {
      {"50667", "0", "DE", "<Zipcode>50667</Zipcode><Country>DE</Country>"},
      {"50667", "", "DE", ""},
      {"50667", "25", "", ""},
      {"", "25", "DE", ""},
      {"50667", "25", "DE", "<Ambit_zipcode>50667</Ambit_zipcode><Ambit_radius>25</Ambit_radius>"
                            "<Ambit_country>DE</Ambit_country>"},
  };
  for (const Case& c : cases) {
    ServiceParameter p;
    p.Zipcode = c.zip;
    p.Ambit_radius = c.radius;
    p.Country = c.country;
    // Slicing between two neighbours that are always written makes an empty expectation
    // meaningful: the two must then stand directly side by side.
    EXPECT_EQ(Slice(Search(p), "<WheelFormula/>", "<ImageCount_min/>"),
              std::string("<WheelFormula/>") + c.expected + "<ImageCount_min/>")
        << c.zip << "|" << c.radius << "|" << c.country;
  }
  ServiceParameter zero;
  zero.Zipcode = "50667";
  zero.Ambit_radius = "0";
  zero.Country = "DE";
  const std::string e = Search(zero);
  // The slice above begins after this place, so it could not notice if the first Country had been
  // moved instead of repeated.
  EXPECT_NE(e.find("<Vatable/><Country>DE</Country>"), std::string::npos);  // the first Country, in its place
}

TEST_F(EnvelopeTest, FeaturesAndExportExclusion) {
  // EXPORT is excluded by default, and a record that asks for EXPORT itself empties the exclusion,
  // since both at once would contradict each other. PARKING_SENSORS is taken out of the Feature
  // list wherever it stands, and a list holding nothing else becomes <Feature/>. Lower-case
  // "export" is an ordinary feature and leaves the exclusion in place.
  struct Case {
    std::vector<std::string> features;
    const char* feature;
    const char* exclude;
  } cases[] = {
      {{}, "<Feature/>", "<ExcludeFeature><string>EXPORT</string></ExcludeFeature>"},
      {{"PARKING_SENSORS"}, "<Feature/>", "<ExcludeFeature><string>EXPORT</string></ExcludeFeature>"},
      {{"EXPORT", "PARKING_SENSORS"}, "<Feature><string>EXPORT</string></Feature>", "<ExcludeFeature/>"},
      {{"export", "ABS"}, "<Feature><string>export</string><string>ABS</string></Feature>",
       "<ExcludeFeature><string>EXPORT</string></ExcludeFeature>"},
  };
  for (const Case& c : cases) {
    ServiceParameter p;
    p.Feature = c.features;
    const std::string e = Search(p);
    // The neighbours on both sides are part of the text searched for, so the element must have
    // this content and also stand at this place.
    EXPECT_NE(e.find(std::string("<Category/>") + c.feature + "<Condition/>"), std::string::npos) << c.feature;
    EXPECT_NE(e.find(std::string("<DaytimeRunningLamps/>") + c.exclude + "<Price_min/>"), std::string::npos)
        << c.exclude;
  }
}

// Values are escaped and go out as UTF-8, as the declaration says.
TEST_F(EnvelopeTest, ValuesAreEscapedUtf8) {
  ServiceParameter p;
  p.ModelDescription = "Kühlschrank & <Co>";
  p.Category = {"Größe"};
  const std::string e = Search(p);
  EXPECT_NE(e.find("<ModelDescription>K\xC3\xBChlschrank &amp; &lt;Co&gt;</ModelDescription>"), std::string::npos);
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows: "\x9Fe" would be read as one number too large for a char.
  EXPECT_NE(e.find("<Category><string>Gr\xC3\xB6\xC3\x9F" "e</string></Category>"), std::string::npos);
  XmlDocument doc;
  EXPECT_TRUE(doc.SetDoc(e)) << doc.GetError();
}

// The two destinations are different so that each envelope shows which one it took. GetAd for one
// key uses the ad destination, the one for several keys uses the search destination, and the
// reduced and minimal requests carry none. The head is the same for all four: they send the ad
// token, not the search token.
TEST_F(EnvelopeTest, AdEnvelopes) {
  theConfig.SetText(&MarketServerConfig::getAdDestination, "AdDB");
  theConfig.SetText(&MarketServerConfig::getSearchDestination, "SearchDB");
  theConfig.SetText(&ServiceSession::adClientToken, "abcdefabcdefabcdefabcdefabcdef12");
  const std::string head = Head("abcdefabcdefabcdefabcdefabcdef12");
  const std::string tail = "</soap:Body></soap:Envelope>";
  EXPECT_EQ(Normalised(MobileService::CreateGetAdEnvelope("123456789")),
            head + "<GetAd xmlns=\"" + kNs + "\"><AdParameter><AdDestination>AdDB</AdDestination>"
                   "<Keys><string>123456789</string></Keys></AdParameter></GetAd>" + tail);
  EXPECT_EQ(Normalised(MobileService::CreateGetAdReducedEnvelope("7")),
            head + "<GetAdReduced xmlns=\"" + kNs + "\"><AdParameter><Keys><string>7</string></Keys></AdParameter>"
                   "</GetAdReduced>" + tail);
  EXPECT_EQ(Normalised(MobileService::CreateGetAdMinimalEnvelope("7")),
            head + "<GetAdMinimal xmlns=\"" + kNs + "\"><AdParameter><Keys><string>7</string></Keys></AdParameter>"
                   "</GetAdMinimal>" + tail);
  // Several keys go into one Keys element, one <string> each, in the order given.
  EXPECT_EQ(Normalised(MobileService::CreateGetAdKeysEnvelope({"1", "2"})),
            head + "<GetAd xmlns=\"" + kNs + "\"><AdParameter><AdDestination>SearchDB</AdDestination>"
                   "<Keys><string>1</string><string>2</string></Keys></AdParameter></GetAd>" + tail);
}

TEST(ServiceParameter, ExportFeatureIsExactlyUpperCase) {
  ServiceParameter p;
  EXPECT_FALSE(p.HasExportFeature());
  // Neither the lower-case word nor the one with a trailing blank counts, since the comparison
  // neither folds case nor trims. A single exact entry anywhere in the list is enough, as the last
  // push shows.
  p.Feature = {"ABS", "export", "EXPORT "};
  EXPECT_FALSE(p.HasExportFeature());
  p.Feature.push_back("EXPORT");
  EXPECT_TRUE(p.HasExportFeature());
}

}  // namespace
