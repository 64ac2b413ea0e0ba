// The Mobile feed record parser over the shipped Mobile reference data: a
// table of small records, each checked on the field it is about; the record
// as a whole; malformed records; the camper makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DataFolders.h"
#include "core/Logger.h"
#include "feeds/FeedDumps.h"
#include "feeds/MobileZRServerParser.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class MobileParser : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string mobile;
    ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, mobile));
    theMesaLookup.LoadFromXml(mobile);
    ASSERT_TRUE(theMesaLookup.HasMakes());
  }
  ScopedDataDir data_;
};

std::string Table(const std::string& children) { return "<Table>" + children + "</Table>"; }

struct FieldCase {
  const char* name;
  const char* children;
  std::string VehicleDetails::*field;
  const char* expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class MobileParserFields : public MobileParser, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(MobileParserFields, FieldAsExpected) {
  const VehicleDetails v = MobileZRServerParser::Parse(Table(GetParam().children));
  EXPECT_EQ(v.*(GetParam().field), GetParam().expected);
}

using V = VehicleDetails;
const std::string kLongText(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Records, MobileParserFields,
    ::testing::Values(
        FieldCase{"CarMakeKeyGivesDisplayName", "<cs>car</cs><mk>AUDI</mk>", &V::make, "Audi"},
        FieldCase{"CarMarketKey", "<cs>Car</cs>", &V::marketKey, "Mobile (PKW)"},
        FieldCase{"MotorhomeBuerstner", "<cs>motorhome</cs><mk>BUERSTNER</mk>", &V::make, "Bürstner"},
        FieldCase{"MotorhomeHymerUnchanged", "<cs>motorhome</cs><mk>HYMER</mk>", &V::make, "HYMER"},
        FieldCase{"MotorhomeEuraMobilLeadingBlank", "<cs>motorhome</cs><mk>EURAMOBIL</mk>", &V::make, " Eura Mobil"},
        FieldCase{"MotorhomeMarketKey", "<cs>Motorhome</cs>", &V::marketKey, "Mobile (Wohn)"},
        FieldCase{"CategoryKeyGivesText", "<cs>Car</cs><c>Cabrio</c>", &V::category, "Cabrio/Roadster"},
        FieldCase{"UnknownCategoryStaysKey", "<cs>Car</cs><c>Raumschiff</c>", &V::category, "Raumschiff"},
        FieldCase{"FuelKey", "<fu>DIESEL</fu>", &V::fuel, "Diesel"},
        FieldCase{"GearKey", "<g>AUTOMATIC_GEAR</g>", &V::gearbox, "Automatik"},
        FieldCase{"MileageDotsRemoved", "<m>123.456</m>", &V::mileage, "123456 km"},
        FieldCase{"MileageEmpty", "<m></m>", &V::mileage, ""},
        FieldCase{"PowerKeepsDots", "<p>1.5</p>", &V::power, "1.5 kW"},
        FieldCase{"PowerEmpty", "<p/>", &V::power, ""},
        FieldCase{"PriceCutAtDot", "<cp> 15000.00 </cp>", &V::price, "15000"},
        FieldCase{"NetPrice", "<cp>15000.00</cp><vr>0.19</vr>", &V::netPrice, "12605"},
        FieldCase{"NetPriceRateWithComma", "<cp>15000.00</cp><vr>0,19</vr>", &V::netPrice, "12605"},
        FieldCase{"NetPriceWithoutRate", "<cp>15000.00</cp>", &V::netPrice, ""},
        FieldCase{"NetPriceRateNoNumber", "<cp>15000.00</cp><vr>neunzehn</vr>", &V::netPrice, ""},
        FieldCase{"NetPriceRateMinusOne", "<cp>15000.00</cp><vr>-1</vr>", &V::netPrice, ""},
        FieldCase{"PhoneSplitFirst", "<tel>(089) 123456 &amp; 0171 98765</tel>", &V::phone, "089 123456"},
        FieldCase{"PhoneSplitSecond", "<tel>(089) 123456 &amp; 0171 98765</tel>", &V::phone2, "0171 98765"},
        FieldCase{"PhoneWithoutAmpersand", "<tel>089 123456</tel>", &V::phone, "089 123456"},
        FieldCase{"PhoneWithoutAmpersandNoSecond", "<tel>089 123456</tel>", &V::phone2, ""},
        FieldCase{"PhoneThird", "<tel>1&amp;2&amp;(3)&amp;4</tel>", &V::phone3, "3"},
        FieldCase{"PrivateCommercial", "<sd>FOR_SALE_BY_OWNER</sd><sc>true</sc>", &V::sellerType,
                  "Gewerblicher Anbieter"},
        FieldCase{"PrivatePlain", "<sd>FOR_SALE_BY_OWNER</sd>", &V::sellerType, "Privater Anbieter"},
        FieldCase{"Dealer", "<sd>DEALER</sd><sc>true</sc>", &V::sellerType, "Händler"},
        FieldCase{"InspectionPrefixRemoved", "<gi>HU: 05/2026</gi>", &V::generalInspection, "05/2026"},
        FieldCase{"InspectionNewFromFeatures", "<gi>HU: 05/2026</gi><f>ABS,HU_AU_NEU</f>", &V::generalInspection,
                  "Neu"},
        FieldCase{"FeaturesTranslated", "<cs>Car</cs><f>ABS,ESP,UNBEKANNT</f>", &V::features, "ABS, ESP"},
        FieldCase{"ColourTranslated", "<ec>GREY</ec>", &V::exteriorColor, "Grau"},
        FieldCase{"StickerMissingIsNone", "<k>1</k>", &V::emissionSticker, "keine"},
        FieldCase{"DoorCount", "<dc>FOUR_OR_FIVE</dc>", &V::doors, "4/5"},
        FieldCase{"Climatisation", "<cl>MANUAL_CLIMATISATION</cl>", &V::climatisation, "Klimaanlage"},
        FieldCase{"Cab", "<drc>SLEEPING_BERTH</drc>", &V::drivingCab, "Liegeplatz"},
        FieldCase{"Drive", "<dm>CHAIN_DRIVE</dm>", &V::drivingMode, "Kette"},
        FieldCase{"FeedIdNotTrimmed", "<db_id> 42 </db_id>", &V::feedId, " 42 "},
        FieldCase{"EntitiesDecoded", "<sn>M&amp;amp;M Autohaus</sn>", &V::sellerName, "M&M Autohaus"},
        FieldCase{"FirstElementOfACodeCounts", "<k>1</k><k>2</k>", &V::adId, "1"},
        FieldCase{"FirstElementCountsWhenRepeatedLater", "<k>1</k><mk>BMW</mk><k>2</k><mod>A4</mod>", &V::adId, "1"},
        FieldCase{"UnknownElementBetweenCodes", "<k>1</k><xy>9</xy><mk>BMW</mk><mod>A4</mod>", &V::model, "A4"},
        FieldCase{"CodesAgainstTheirOrder", "<mod>A4</mod><mv>Avant</mv><k>5</k><mk>BMW</mk>", &V::modelDescription,
                  "Avant"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(MobileParser, LongFreeTextKeptWholeLongDateCut) {
  const VehicleDetails v = MobileZRServerParser::Parse(Table("<d>" + kLongText + "</d><md>" + kLongText + "</md>"));
  EXPECT_EQ(v.description, kLongText);
  EXPECT_EQ(v.modificationDate, kLongText.substr(0, 255));
}

TEST_F(MobileParser, ChangedListingFlag) {
  const struct {
    const char* children;
    unsigned char expected;
  } rows[] = {{"<hc>FALSE</hc>", 0}, {"<hc>0</hc>", 0}, {"<hc>true</hc>", 1}, {"", 1}, {"<hc>nein</hc>", 1}};
  for (const auto& row : rows)
    EXPECT_EQ(MobileZRServerParser::Parse(Table(row.children)).changedListing, row.expected) << row.children;
}

TEST_F(MobileParser, FlagsAndClass) {
  const VehicleDetails v = MobileZRServerParser::Parse(
      Table("<v>true</v><acc>true</acc><sd>FOR_SALE_BY_OWNER</sd><cs>SemiTrailerTruck</cs>"));
  EXPECT_EQ(v.vatable, 1);
  EXPECT_EQ(v.damageUnrepaired, 1);
  EXPECT_EQ(v.privateSeller, 1);
  EXPECT_EQ(v.vehicleClass, VehicleClass::SemiTrailerTruck);
  EXPECT_EQ(v.marketKey, "Mobile (SZM)");
  const VehicleDetails w = MobileZRServerParser::Parse(Table("<v>TRUE</v><acc>1</acc>"));
  EXPECT_EQ(w.vatable, 0);
  EXPECT_EQ(w.damageUnrepaired, 0);
}

TEST_F(MobileParser, OrderOfTheChildrenDoesNotMatter) {
  const std::string a = "<cs>Car</cs><mk>BMW</mk><k>77</k><cp>9990</cp><vr>0.19</vr><ec>RED</ec><f>ABS</f>";
  const std::string b = "<f>ABS</f><ec>RED</ec><vr>0.19</vr><cp>9990</cp><k>77</k><mk>BMW</mk><cs>Car</cs>";
  const VehicleDetails va = MobileZRServerParser::Parse(Table(a));
  EXPECT_EQ(va, MobileZRServerParser::Parse(Table(b)));
  EXPECT_EQ(va.make, "BMW");
  EXPECT_EQ(va.netPrice, "8394");
}

TEST_F(MobileParser, RecordThatIsNoXmlGivesEmptyRecordAndADump) {
  ResetDumpCounts();
  const int before = TheLogger().MobileRecordsRead();
  const VehicleDetails v = MobileZRServerParser::Parse("<Table><k>4711</k><cs>Car</Table>");
  EXPECT_EQ(v, VehicleDetails{});
  EXPECT_EQ(v.vehicleClass, 0);
  EXPECT_EQ(TheLogger().MobileRecordsRead(), before);
  bool dumped = false;
  for (const auto& entry : fs::directory_iterator(GetLogsFolder()))
    dumped = dumped || entry.path().filename().string().rfind("mobile", 0) == 0;
  EXPECT_TRUE(dumped);
  EXPECT_EQ(MobileZRServerParser::Parse(""), VehicleDetails{});
}

TEST_F(MobileParser, ParsedRecordIsCounted) {
  const int before = TheLogger().MobileRecordsRead();
  MobileZRServerParser::Parse(Table("<k>1</k>"));
  EXPECT_EQ(TheLogger().MobileRecordsRead(), before + 1);
}

// Metallic comes from the translated features, in any case; a small lookup
// of our own holds such a feature (the shipped one has none).
TEST(MobileParserMetallic, ColourGetsMetallicFromTranslatedFeatures) {
  MESALookUpManager lookup;
  ASSERT_TRUE(lookup.LoadFromXml(
      "<Mesa2HomePage><Classes><Class MesaKey=\"Car\" MesaValue=\"Pkw\"><Features>"
      "<Feature MesaKey=\"METALLIC\" MesaValue=\"Metallic-Lackierung\" HomepageValue=\"Metallic-Lackierung\"/>"
      "<Feature MesaKey=\"ABS\" MesaValue=\"ABS\" HomepageValue=\"ABS\"/>"
      "</Features><Makes><Make MesaKey=\"AUDI\" MesaValue=\"Audi\" HomepageValue=\"Audi\"/></Makes>"
      "</Class></Classes></Mesa2HomePage>"));
  ScopedDataDir data;
  EXPECT_EQ(MobileZRServerParser::Parse("<Table><cs>Car</cs><ec>BLACK</ec><f>ABS,METALLIC</f></Table>", lookup)
                .exteriorColor,
            "Schwarz metallic");
  EXPECT_EQ(MobileZRServerParser::Parse("<Table><cs>Car</cs><ec>BLACK</ec><f>ABS</f></Table>", lookup).exteriorColor,
            "Schwarz");
  // Without a colour the text is trimmed.
  EXPECT_EQ(MobileZRServerParser::Parse("<Table><cs>Car</cs><f>METALLIC</f></Table>", lookup).exteriorColor,
            "metallic");
}

TEST(MobileCamperMakes, EveryKeyAndOthersUnchanged) {
  const struct {
    const char* key;
    const char* name;
  } rows[] = {{"FORD_REIMO", " Ford / Reimo"}, {"FOURWHEELCAMPER", " Four-Wheel Camper"},
              {"HOMECAR", " Home-Car"},      {"SIXPAC", " Six-Pac"},
              {"TAB", " T@b"},               {"VOEGELE", " Vögele"},
              {"EURAMOBIL", " Eura Mobil"},  {"POESSL", "Pössl"},
              {"BUERSTNER", "Bürstner"},     {"buerstner", "buerstner"},
              {"BUERSTNER ", "BUERSTNER "},  {"", ""}};
  for (const auto& row : rows) EXPECT_EQ(MobileZRServerParser::NormalizeCamperMake(row.key), row.name) << row.key;
}

}  // namespace
