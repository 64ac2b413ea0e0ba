// The push feed's ad reader over the shipped Mobile reference data: a table of
// small ads, each checked on the field it is about; the equipment list with
// every flag set; text that is no ad; the dispatcher through the real filters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FeedTestSupport.h"
#include "core/DataFolders.h"
#include "feeds/CDJsonParser.h"
#include "feeds/CDVehicleDispatcher.h"
#include "feeds/FeedDumps.h"
#include "feeds/FilterReasonLog.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The feed sends UTF-8; the test's own literals are Windows-1252.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Ad(const char8_t* members) { return "{\"ad\":{" + Utf8(members) + "}}"; }

class PushAdReader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadShippedMobileLookup(); }
  VehicleDetails Parse(const std::string& json) const { return parser_.Parse(json); }

  ScopedDataDir data_;
  CDJsonParser parser_;
};

struct FieldCase {
  const char* name;
  const char8_t* members;  // the members of "ad"
  std::string VehicleDetails::*field;
  const char* expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class PushAdFields : public PushAdReader, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PushAdFields, FieldAsExpected) {
  EXPECT_EQ(Parse(Ad(GetParam().members)).*(GetParam().field), GetParam().expected);
}

using V = VehicleDetails;

INSTANTIATE_TEST_SUITE_P(
    Ads, PushAdFields,
    ::testing::Values(
        FieldCase{"CarMakeDisplayName", u8R"("vehicleClass":"Car","make":"AUDI")", &V::make, "Audi"},
        FieldCase{"CarMarketKey", u8R"("vehicleClass":"Car")", &V::marketKey, "Mobile (PKW)"},
        FieldCase{"MotorhomeMarketKey", u8R"("vehicleClass":"Motorhome")", &V::marketKey, "Mobile (Wohn)"},
        FieldCase{"UnknownClassMarketKey", u8R"("vehicleClass":"Raumschiff")", &V::marketKey, "Mobile (PKW)"},
        FieldCase{"CategoryText", u8R"("vehicleClass":"Car","category":"Cabrio")", &V::category, "Cabrio/Roadster"},
        FieldCase{"UnknownCategoryStaysKey", u8R"("vehicleClass":"Car","category":"Raumschiff")", &V::category,
                  "Raumschiff"},
        FieldCase{"Fuel", u8R"("fuel":"DIESEL")", &V::fuel, "Diesel"},
        FieldCase{"Gearbox", u8R"("gearbox":"AUTOMATIC_GEAR")", &V::gearbox, "Automatik"},
        FieldCase{"RegistrationSixCharacters", u8R"("firstRegistration":"202005")", &V::firstRegistration, "05/20"},
        FieldCase{"RegistrationDashedStays", u8R"("firstRegistration":"2020-05")", &V::firstRegistration,
                  "2020-05"},
        FieldCase{"InspectionNewFromFlag", u8R"("generalInspection":"","newHuAu":true)", &V::generalInspection,
                  "Neu"},
        FieldCase{"InspectionGivenBeatsFlag", u8R"("generalInspection":"202607","newHuAu":true)",
                  &V::generalInspection, "07/26"},
        FieldCase{"MileageUnit", u8R"("mileage":123456)", &V::mileage, "123456 km"},
        FieldCase{"MileageZero", u8R"("mileage":0)", &V::mileage, "0 km"},
        FieldCase{"MileageAbove31Bits", u8R"("mileage":3000000000)", &V::mileage, ""},
        FieldCase{"MileageNegative", u8R"("mileage":-5)", &V::mileage, ""},
        FieldCase{"MileageFraction", u8R"("mileage":12.5)", &V::mileage, ""},
        FieldCase{"MileageAsText", u8R"("mileage":"123")", &V::mileage, ""},
        FieldCase{"PowerUnit", u8R"("power":110)", &V::power, "110 kW"},
        FieldCase{"Seats", u8R"("seats":5)", &V::seats, "5"},
        FieldCase{"MetallicAppended", u8R"("exteriorColor":"BLACK","metallic":true)", &V::exteriorColor,
                  "Schwarz metallic"},
        FieldCase{"MetallicAsTextIsNotTrue", u8R"("exteriorColor":"GREY","metallic":"true")", &V::exteriorColor,
                  "Grau"},
        FieldCase{"Doors", u8R"("doors":"FOUR_OR_FIVE")", &V::doors, "4/5"},
        FieldCase{"StickerMissingIsNone", u8R"("mobileAdId":"1")", &V::emissionSticker, "keine"},
        FieldCase{"Condition", u8R"("condition":"USED")", &V::condition, "Gebrauchtfahrzeug"},
        FieldCase{"NoFlagsNoList", u8R"("abs":false,"headlightType":"HALOGEN")", &V::features, ""},
        FieldCase{"OnlyAbs", u8R"("abs":true)", &V::features, "ABS"},
        FieldCase{"FlagAsTextIsNotSet", u8R"("abs":"true","esp":1)", &V::features, ""},
        FieldCase{"BiXenonWithFlagOnce", u8R"("xenonHeadlights":true,"headlightType":"BI_XENON_HEADLIGHTS")",
                  &V::features, "Xenonscheinwerfer"},
        FieldCase{"XenonWithoutFlag", u8R"("abs":true,"headlightType":"XENON_HEADLIGHTS")", &V::features,
                  "ABS, Xenonscheinwerfer"},
        FieldCase{"LedHeadlights", u8R"("headlightType":"LED_HEADLIGHTS")", &V::features, "LED-Scheinwerfer"},
        FieldCase{"ParkingAssistantsInOrder",
                  u8R"("parkingAssistants":["REAR_SENSORS","SONAR",7,"CAM_360_DEGREES","FRONT_SENSORS"])",
                  &V::features, "Einparkhilfe (Hinten), Einparkhilfe (360°), Einparkhilfe (Vorne)"},
        FieldCase{"ParkingAssistantsNoArray", u8R"("parkingAssistants":"REAR_VIEW_CAM")", &V::features, ""},
        FieldCase{"ImageRef27", u8R"("images":[{"ref":"i.example/a/$_27.jpg","baseUrl":"b.example/x"}])",
                  &V::imageUrls, "i.example/a/$_7.jpg"},
        FieldCase{"ImageBaseUrl", u8R"("images":[{"ref":"i.example/a/$_1.jpg","baseUrl":"b.example/x"}])",
                  &V::imageUrls, "https://b.example/x?rule=mo-80.jpg"},
        FieldCase{"ThreeImagesJoined",
                  u8R"("images":[{"ref":"$_27$_27"},{"baseUrl":"b/2"},{"ref":"c/$_27"},7])", &V::imageUrls,
                  "$_7$_7 | https://b/2?rule=mo-80.jpg | c/$_7"},
        FieldCase{"PriceCut", u8R"("price":{"consumerPriceGross":"15000.50","consumerPriceNet":"12605.04"})",
                  &V::price, "15000"},
        FieldCase{"NetPriceCut", u8R"("price":{"consumerPriceGross":"15000.50","consumerPriceNet":"12605.04"})",
                  &V::netPrice, "12605"},
        FieldCase{"PrivateCommercialSeller", u8R"("seller":{"type":"FOR_SALE_BY_OWNER","commercial":true})",
                  &V::sellerType, "Gewerblicher Anbieter"},
        FieldCase{"PrivateSeller", u8R"("seller":{"type":"FOR_SALE_BY_OWNER"})", &V::sellerType,
                  "Privater Anbieter"},
        FieldCase{"NoSellerIsDealer", u8R"("mobileAdId":"1")", &V::sellerType, "Händler"},
        FieldCase{"PhoneWithoutInternationalPrefix",
                  u8R"("seller":{"phones":[{"nationalPrefix":"089","number":"123456"}]})", &V::phone,
                  "089 123456"},
        FieldCase{"PhoneFull",
                  u8R"("seller":{"phones":[{"internationalPrefix":49,"nationalPrefix":"171","number":"98765"}]})",
                  &V::phone, "+49 171 98765"},
        FieldCase{"PhonePrefixZero", u8R"("seller":{"phones":[{"internationalPrefix":0,"number":"98765"}]})",
                  &V::phone, "98765"},
        FieldCase{"Fax", u8R"("seller":{"fax":{"internationalPrefix":49,"number":"555"}})", &V::fax, "+49 555"},
        FieldCase{"SellerCityDecoded", u8R"("seller":{"address":{"city":"  M&amp;M   Stadt "}})", &V::sellerCity,
                  "M&M Stadt"},
        FieldCase{"UmlautMakeOfMotorhome", u8R"("vehicleClass":"Motorhome","make":"Bürstner")", &V::make,
                  "Bürstner"},
        FieldCase{"UmlautTown", u8R"("seller":{"address":{"city":"München"}})", &V::sellerCity, "München"},
        FieldCase{"UmlautDescription", u8R"("description":"Schöne Grüße € ß")", &V::description,
                  "Schöne Grüße € ß"},
        FieldCase{"EscapedUmlaut", u8R"("model":"K\u00e4fer")", &V::model, "Käfer"},
        FieldCase{"SignThePageCannotHold", u8R"("emissionClass":"EURO6 ✓")", &V::emissionClass, "EURO6 ?"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(PushAdReader, CellTakesThePlaceOfTheSecondPhone) {
  const VehicleDetails v = Parse(Ad(
      u8R"("seller":{"phones":[{"number":"1"},{"number":"2"},{"number":"3"},{"number":"4"}],)"
      u8R"("cell":{"internationalPrefix":49,"nationalPrefix":"171","number":"99"}})"));
  EXPECT_EQ(v.phone, "1");
  EXPECT_EQ(v.phone2, "+49 171 99");
  EXPECT_EQ(v.phone3, "3");
}

TEST_F(PushAdReader, VatableNeedsRateAndNetPrice) {
  const struct {
    const char8_t* price;
    unsigned char vatable;
  } rows[] = {{u8R"({"consumerPriceGross":"100","vatRate":"19.00"})", 0},
              {u8R"({"consumerPriceGross":"100","consumerPriceNet":"","vatRate":"19.00"})", 0},
              {u8R"({"consumerPriceGross":"100","consumerPriceNet":"84"})", 0},
              {u8R"({"consumerPriceNet":"84","vatRate":"19.00"})", 1},
              {u8R"({"consumerPriceNet":84,"vatRate":"19.00"})", 0}};
  for (const auto& row : rows) {
    const std::string json = "{\"ad\":{\"price\":" + Utf8(row.price) + "}}";
    EXPECT_EQ(Parse(json).vatable, row.vatable) << json;
  }
}

TEST_F(PushAdReader, SellerFlagsAndAddress) {
  const VehicleDetails v = Parse(Ad(
      u8R"("seller":{"companyName":"Autohaus Süd","type":"FOR_SALE_BY_OWNER","commercial":true,)"
      u8R"("address":{"street":"Hauptstraße 1","zipcode":"80331","country":"DE"}})"));
  EXPECT_EQ(v.privateSeller, 1);
  EXPECT_EQ(v.sellerName, "Autohaus Süd");
  EXPECT_EQ(v.sellerStreet, "Hauptstraße 1");
  EXPECT_EQ(v.sellerZipcode, "80331");
  EXPECT_EQ(v.sellerCountry, "DE");
  const VehicleDetails dealer = Parse(Ad(u8R"("seller":{"type":"DEALER","commercial":true})"));
  EXPECT_EQ(dealer.privateSeller, 0);
  EXPECT_EQ(dealer.sellerType, "Händler");
}

TEST_F(PushAdReader, FlagsAndClassNumber) {
  const VehicleDetails v = Parse(Ad(
      u8R"("vehicleClass":"Bus","damageUnrepaired":true,"accidentDamaged":true,"roadworthy":true,)"
      u8R"("mobileAdId":"4711","axles":3,"licensedWeight":18000,"detailPageUrl":"https://x/4711")"));
  EXPECT_EQ(v.vehicleClass, VehicleClass::Bus);
  EXPECT_EQ(v.marketKey, "Mobile (Busse)");
  EXPECT_EQ(v.damageUnrepaired, 1);
  EXPECT_EQ(v.accidentDamaged, 1);
  EXPECT_EQ(v.roadworthy, 1);
  EXPECT_EQ(v.adId, "4711");
  EXPECT_EQ(v.axles, "3");
  EXPECT_EQ(v.licensedWeight, "18000");
  EXPECT_EQ(v.detailUrl, "https://x/4711");
}

// Every flag set: the list in the table's order (a slip in a key or a text
// shows here).
TEST_F(PushAdReader, AllEquipmentFlagsGiveTheWholeList) {
  std::ifstream in(std::string(TAMARO_TEST_DATA) + "/feeds/push-ad-all-equipment.json", std::ios::binary);
  std::stringstream json;
  json << in.rdbuf();
  ASSERT_FALSE(json.str().empty());
  const VehicleDetails v = Parse(json.str());
  EXPECT_EQ(v.features,
    "ABS, Allradantrieb, Anhängerkupplung, Behindertengerecht, Bluetooth, Bordcomputer, "
    "Multi-CD-Wechsler, Dachreling, Einparkhilfe, Elektr. Fensterheber, Elektr. Seitenspiegel, ESP, "
    "Freisprecheinrichtung, Garantie, Isofix, Kurvenlicht, Multifunktionslenkrad, Panorama-Dach, "
    "Für Gewerbe, Ex-/Import, MP3-Schnittstelle, BSS, Navigationssystem, CD-Spieler, "
    "Zentralverriegelung, Lichtsensor, Nebelscheinwerfer, Biodiesel geeignet, Regensensor, Skisack, "
    "Taxi, Partikelfilter, Pflanzenöl geeignet, Retarder/Intarder, Traktionskontrolle, "
    "Tagfahrlicht, Scheckheftgepflegt, Elektr. Wegfahrsperre, Tempomat, Standheizung, Sportsitze, "
    "Sportpaket, Sportfahrwerk, E10-geeignet, Servolenkung, Sitzheizung, Leichtmetallfelgen, "
    "Xenonscheinwerfer, Schiebetür, Schiebedach, Tuner/Radio, Start/Stopp-Automatik, "
    "Nichtraucher-Fahrzeug, HU neu, Elektr. Sitzeinstellung, Plug-in-Hybrid, Head-Up Display, "
    "Vermietung möglich, EBS, Kran, Kommunalfahrzeug, Luftfederung, Scheibenbremse, "
    "Schnellwechseleinrichtung, Kompressor, Elektrostarter, Kickstarter, Sturzbuegel, Scheibe, "
    "Koffer, Katalysator, WC, TV, Behinderten-Umbau, Ladebordwand, Standklimaanlage, "
    "Super-Single-Bereifung, Frontheber, Fronthydraulik, Kabine, Straßenzulassung, "
    "Fahrerschlafplatz, Küche, Kühlbox, Schlafsitze, Biodieselumrüstung, Harnstofftank (AdBlue), "
    "Pflanzenölumrüstung, Vollverkleidung, Schutzdach, Festbett, Etagenbett, Mittelsitzgruppe, "
    "Rundsitzgruppe, Seitensitzgruppe, Separate Dusche, Heckgarage, Markise, Hagelschaden, "
    "Abstandswarner, Alarmanlage, Allwetterreifen, Ambiente-Beleuchtung, Android Auto, "
    "Apple CarPlay, Armlehne, Beheizbare Frontscheibe, Beheizbares Lenkrad, Berganfahrassistent, "
    "Blendfreies Fernlicht, Elektr. Heckklappe, elektr. Sitzeinstellung hinten, Fernlichtassistent, "
    "Gepäckraumabtrennung, Induktionsladen für Smartphones, Innenspiegel autom. abblendend, "
    "Isofix Beifahrersitz, Lederlenkrad, Lordosenstütze, Massagesitze, Musikstreaming integriert, "
    "Müdigkeitswarner, Nachtsicht-Assistent, Notrufsystem, Raucherpaket, Reifendruckkontrolle, "
    "Schaltwippen, Scheinwerferreinigung, Sitzheizung hinten, Sommerreifen, Soundsystem, "
    "Sprachsteuerung, Stahlfelgen, Touchscreen, USB, Umklappbarer Beifahrersitz, "
    "Verkehrszeichenerkennung, Volldigitales Kombiinstrument, Winterpaket, Winterreifen, "
    "WLAN / Wifi Hotspot");
  EXPECT_EQ(v.generalInspection, "Neu");
  EXPECT_EQ(v.make, "Audi");
}

// A flag counts only when the first member of its name is the literal true;
// the order of the list is the table's, not the ad's.
TEST_F(PushAdReader, EquipmentFlagsReadTheFirstMemberOfTheirName) {
  const struct {
    const char8_t* members;
    const char* features;
  } rows[] = {
      {u8R"("esp":true,"abs":true)", "ABS, ESP"},
      {u8R"("abs":false,"abs":true,"esp":true)", "ESP"},
      {u8R"("abs":true,"abs":false)", "ABS"},
      {u8R"("abs":1,"esp":"true","taxi":null,"wc":true)", "WC"},
      {u8R"("ABS":true,"abs ":true,"absx":true)", ""},
      {u8R"("ad":{"abs":true},"usb":true)", "USB"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Parse(Ad(row.members)).features, row.features) << Utf8(row.members);
}

TEST_F(PushAdReader, TextThatIsNoAdGivesTheEmptyRecordAndADump) {
  const char* const texts[] = {"nicht json", "{\"ad\":{\"make\":\"AUDI\"", "[1,2]", "{\"event\":1}",
                               "{\"ad\":[1]}", "{\"ad\":\"AUDI\"}", "{\"ad\":{}} trailing"};
  VehicleDetails empty;
  empty.marketKey = "Mobile (PKW)";
  empty.emissionSticker = "keine";
  empty.sellerType = "Händler";
  for (const char* text : texts) {
    ResetDumpCounts();
    const fs::path logs = GetLogsFolder();
    fs::remove_all(logs);
    EXPECT_EQ(Parse(text), empty) << text;
    bool dumped = false;
    if (fs::exists(logs))
      for (const auto& entry : fs::directory_iterator(logs))
        dumped = dumped || entry.path().filename().string().rfind("partner", 0) == 0;
    EXPECT_TRUE(dumped) << text;
  }
  EXPECT_EQ(Parse(""), empty);
}

TEST_F(PushAdReader, MembersOfTheWrongKindReadAsMissing) {
  const VehicleDetails v = Parse(Ad(
      u8R"("vehicleClass":1,"make":["AUDI"],"mileage":"100","metallic":1,"images":{"ref":"x"},)"
      u8R"("price":"100","seller":"privat","mobileAdId":"7")"));
  EXPECT_EQ(v.adId, "7");
  EXPECT_EQ(v.vehicleClass, 0);
  EXPECT_EQ(v.make, "");
  EXPECT_EQ(v.mileage, "");
  EXPECT_EQ(v.imageUrls, "");
  EXPECT_EQ(v.price, "");
  EXPECT_EQ(v.sellerType, "Händler");
}

// The reader parses its own copy of the text: the caller's bytes stay as
// they are, escapes are resolved, and what surrounds the object is judged as
// a JSON reader of a text in memory judges it (a byte order mark, or any of
// its three bytes in their order, is passed over; the text ends at a zero
// byte; anything else after the object makes it no ad).
TEST_F(PushAdReader, FramingOfTheAdText) {
  const std::string ad = Ad(u8R"("mobileAdId":"7","model":"A\"4\\\/x\u00fc")");
  const struct {
    std::string text;
    const char* adId;
  } rows[] = {
      {ad, "7"},
      {"\xEF\xBB\xBF" + ad, "7"},
      {"\xEF" + ad, "7"},
      {"\xBB\xBF" + ad, "7"},
      {"\xEF\xBF" + ad, "7"},
      {" \r\n\t" + ad + " \r\n", "7"},
      {ad + std::string(1, '\0') + "danach", "7"},
      {"\xBF\xBB" + ad, ""},
      {"\xEF\xBB\xBF\xEF" + ad, ""},
      {ad + "x", ""},
      {ad.substr(0, ad.size() - 1), ""},
  };
  for (const auto& row : rows) {
    const std::string copy = row.text;
    const VehicleDetails v = Parse(row.text);
    EXPECT_EQ(v.adId, row.adId) << row.text;
    if (*row.adId) {
      EXPECT_EQ(v.model, "A\"4\\/xü") << row.text;
    }
    EXPECT_EQ(row.text, copy);
  }
}

// An ad far larger than usual is read whole, and the ads read after it, on
// the same thread or on others, are read as if they came first.
TEST_F(PushAdReader, LargeAdsAndAdsAfterThemOnSeveralThreads) {
  std::string members = R"("mobileAdId":"1","description":")" + std::string(200000, 'x') + R"(","images":[)";
  for (int i = 0; i < 400; ++i)
    members += (i ? "," : "") + std::string(R"({"ref":"https://i/)") + std::to_string(i) + R"($_27.jpg"})";
  members += "]";
  for (int i = 0; i < 300; ++i) members += ",\"extra" + std::to_string(i) + "\":" + std::to_string(i);
  const std::string large = "{\"ad\":{" + members + "}}";
  const std::string small = Ad(u8R"("mobileAdId":"2","abs":true,"make":"AUDI","vehicleClass":"Car")");

  const VehicleDetails first = Parse(large);
  EXPECT_EQ(first.adId, "1");
  EXPECT_EQ(first.description, std::string(200000, 'x'));
  EXPECT_TRUE(first.imageUrls.starts_with("https://i/0$_7.jpg | https://i/1$_7.jpg | ")) << first.imageUrls.substr(0, 80);
  EXPECT_TRUE(first.imageUrls.ends_with(" | https://i/399$_7.jpg"));
  const VehicleDetails smallFirst = Parse(small);
  EXPECT_EQ(smallFirst.adId, "2");
  EXPECT_EQ(smallFirst.features, "ABS");
  EXPECT_EQ(smallFirst.make, "Audi");

  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        if (!(Parse(round % 2 ? small : large) == (round % 2 ? smallFirst : first))) ++wrong[t];
        if (!(Parse(small) == smallFirst)) ++wrong[t];
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(PushAdReader, DeepNestingIsNoCrash) {
  const std::string deep = "{\"ad\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_EQ(Parse(deep).vehicleClass, 0);
}

TEST(PushAdHelpers, NumbersAndTexts) {
  rapidjson::Document doc;
  doc.Parse(R"({"n":42,"neg":-3,"big":2147483648,"max":2147483647,"d":2.5,"s":"x","t":true,"f":false})");
  ASSERT_FALSE(doc.HasParseError());
  EXPECT_EQ(CDJsonParser::GetUInt(doc, "n"), 42);
  EXPECT_EQ(CDJsonParser::GetUInt(doc, "neg"), -3);
  EXPECT_EQ(CDJsonParser::GetUInt(doc, "big"), -1);
  EXPECT_EQ(CDJsonParser::GetUInt(doc, "max"), 2147483647);
  EXPECT_EQ(CDJsonParser::GetUInt(doc, "d"), -1);
  EXPECT_EQ(CDJsonParser::GetUInt(doc, "none"), -1);
  EXPECT_EQ(CDJsonParser::GetDouble(doc, "d"), 2.5);
  EXPECT_EQ(CDJsonParser::GetDouble(doc, "n"), 42.0);
  EXPECT_EQ(CDJsonParser::GetDouble(doc, "s"), 0.0);
  EXPECT_EQ(CDJsonParser::GetString(doc, "n"), "");
  EXPECT_TRUE(CDJsonParser::GetBool(doc, "t"));
  EXPECT_FALSE(CDJsonParser::GetBool(doc, "f"));
  EXPECT_FALSE(CDJsonParser::GetBool(doc, "s"));
  EXPECT_EQ(CDJsonParser::GetString(doc["n"], "s"), "");  // not an object
  EXPECT_EQ(CDJsonParser::CutDecimals("15000.99.1"), "15000");
  EXPECT_EQ(CDJsonParser::CutDecimals("15000"), "15000");
  EXPECT_EQ(CDJsonParser::CutDecimals(".5"), "");
  EXPECT_EQ(CDJsonParser::FormatPhone(-1, "", "123"), "123");
  EXPECT_EQ(CDJsonParser::FormatPhone(43, "", "123"), "+43 123");
}

// ---- dispatcher through the real filters ----------------------------------------------------

class PushDispatch : public PushAdReader {
 protected:
  void SetUp() override { clock_.SetLocal(2024, 3, 15, 10, 20, 30); }
  void TearDown() override { TheFilterReasonLog().Close(); }
  std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& market) {
    return AddMarketAgent(agents_, id, market);
  }
  // The agent that takes the ad, "" for none.
  std::string Taker(const std::string& json) const {
    return HitAgentId(dispatcher_.DispatchVehicle(Parse(json), *BuildAgentSnapshot(agents_, IgnoreConfig{})));
  }

  FakeClock clock_;
  ScopedClock scoped_{&clock_};
  AgentArray agents_;
  CDVehicleDispatcher dispatcher_;
};

constexpr const char8_t* kVehicleTail =
    u8R"(,"mobileAdId":"4711","make":"HYMER","model":"B 544","firstRegistration":"202005",)"
    u8R"("modificationDate":"2024-03-15T08:00:00","seller":{"address":{"country":"DE"}}}})";

std::string Vehicle(const char8_t* vehicleClass) {
  return "{\"ad\":{\"vehicleClass\":\"" + Utf8(vehicleClass) + "\"" + Utf8(kVehicleTail);
}

TEST_F(PushDispatch, MotorhomeNobodyTakesGoesNowhere) {
  Agent("WOHN", "Mobile (Wohn)")->Marke = "Dethleffs";
  Agent("ALL", "Mobile (Alle LKW)");
  EXPECT_EQ(Taker(Vehicle(u8"Motorhome")), "");
  agents_.front()->Marke.clear();
  EXPECT_EQ(Taker(Vehicle(u8"Motorhome")), "WOHN");
}

TEST_F(PushDispatch, BusNobodyTakesGoesToTheAllTrucksAgent) {
  Agent("BUS", "Mobile (Busse)")->Marke = "Setra";
  Agent("ALL", "Mobile (Alle LKW)");
  EXPECT_EQ(Taker(Vehicle(u8"Bus")), "ALL");
}

TEST_F(PushDispatch, ClassZeroReachesOnlyTheAllTrucksAgents) {
  Agent("CAR", "Mobile (PKW)");
  EXPECT_EQ(Taker(Vehicle(u8"Raumschiff")), "");
  EXPECT_EQ(Taker("kein json"), "");
  Agent("ALL", "Mobile (Alle LKW)");
  EXPECT_EQ(Taker(Vehicle(u8"Raumschiff")), "ALL");
}

TEST_F(PushDispatch, CurrentSnapshotIsUsedWithoutOne) {
  Agent("WOHN", "Mobile (Wohn)");
  PublishAgentSnapshot(agents_, IgnoreConfig{});
  EXPECT_NE(dispatcher_.DispatchVehicle(Parse(Vehicle(u8"Motorhome"))).find("<agentid>WOHN</agentid>"),
            std::string::npos);
  PublishAgentSnapshot(AgentArray{}, IgnoreConfig{});
}

}  // namespace
