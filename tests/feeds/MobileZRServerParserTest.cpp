// The Mobile feed record parser over the shipped Mobile reference data: a
// table of small records, each checked on the field it is about; the record
// as a whole; malformed records; the camper makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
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

// Feeds record texts to MobileZRServerParser::Parse and compares the VehicleDetails it returns,
// field by field or as a whole. The translated fields need theMesaLookup, so the suite fills that
// shared table before its first test; the metallic test hands Parse a lookup of its own instead.
// The later tests build one record twice, without and with blanks between the children, and demand
// equal vehicles, which checks the reading of the feed's tight shape against that of an ordinary
// XML document. Two tests also watch the shared logger's count of records, and the camper makes
// are checked by calling NormalizeCamperMake directly.
class MobileParser : public ::testing::Test {
 protected:
  // gtest calls this once per suite, not once per test. MobileParserFields is a suite of its own
  // that inherits it, so the table is loaded for that suite too.
  static void SetUpTestSuite() {
    std::string mobile;
    ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, mobile));
    theMesaLookup.LoadFromXml(mobile);
    // Stops here when no makes were loaded; otherwise the cause would show up only as many wrong
    // translations in the field cases.
    ASSERT_TRUE(theMesaLookup.HasMakes());
  }
  // gtest builds a new fixture object for each test, so each test has its own instance, set up
  // before its body and released after it.
  ScopedDataDir data_;
};

// The children go in as they are, without escaping, so a case can hold entities, a bare "&" or
// broken markup.
std::string Table(const std::string& children) { return "<Table>" + children + "</Table>"; }

struct FieldCase {
  const char* name;
  const char* children;
  // A pointer to member lets one table check different text fields. It fits std::string members
  // only; the numeric flags and the vehicle class have tests of their own.
  std::string VehicleDetails::*field;
  const char* expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FieldCase.
// With it a failed case shows its name instead of the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Takes the lookup setup and data folder from MobileParser and GetParam from the gtest interface.
class MobileParserFields : public MobileParser, public ::testing::WithParamInterface<FieldCase> {};

// Each case parses its own record and looks at one field, so a record that fills several fields
// appears several times, as the split phone does.
TEST_P(MobileParserFields, FieldAsExpected) {
  const VehicleDetails v = MobileZRServerParser::Parse(Table(GetParam().children));
  EXPECT_EQ(v.*(GetParam().field), GetParam().expected);
}

using V = VehicleDetails;
// 300 characters, chosen to lie above the 255 at which the modification date is cut.
const std::string kLongText(300, 'x');

// The net price is price / (1 + rate) with the decimals cut: 15000 / 1.19 = 12605.04 gives 12605.
// A rate of -1 would make the divisor zero and gives an empty text, as does a rate that is no
// number. Phone parts are split at "&" and an empty part keeps its place, so "&0171 1" leaves the
// first phone empty and fills the second. Brackets go and the ends are trimmed, but inner blanks
// stay: " ( 089 ) 1 " becomes "089  1". The lambda at the end makes the test names, which gtest
// needs unique and without blanks or punctuation.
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
        FieldCase{"PriceBlankInsideKept", "<cp>15 000.00</cp>", &V::price, "15 000"},
        FieldCase{"PriceOnlyCents", "<cp>.50</cp>", &V::price, ""},
        FieldCase{"PriceWithEntity", "<cp>1&amp;2.00</cp>", &V::price, "1&2"},
        FieldCase{"MileageBlanksRunAndDots", "<m> 1.2  3 </m>", &V::mileage, "12 3 km"},
        FieldCase{"PowerBlanksOnly", "<p>   </p>", &V::power, ""},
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
        FieldCase{"PhoneEmptyFirstPart", "<tel>&amp;0171 1</tel>", &V::phone, ""},
        FieldCase{"PhoneSecondAfterEmptyFirst", "<tel>&amp;0171 1</tel>", &V::phone2, "0171 1"},
        FieldCase{"PhoneEmptyMiddlePart", "<tel>1 &amp;&amp; 3</tel>", &V::phone3, "3"},
        FieldCase{"PhoneNothingAfterLastAmpersand", "<tel>089 1 &amp;</tel>", &V::phone2, ""},
        FieldCase{"PhoneLoneAmpersandInFeedShape", "<tel>(089) 1 & 2</tel>", &V::phone2, "2"},
        FieldCase{"PrivateCommercial", "<sd>FOR_SALE_BY_OWNER</sd><sc>true</sc>", &V::sellerType,
                  "Gewerblicher Anbieter"},
        FieldCase{"PrivatePlain", "<sd>FOR_SALE_BY_OWNER</sd>", &V::sellerType, "Privater Anbieter"},
        FieldCase{"Dealer", "<sd>DEALER</sd><sc>true</sc>", &V::sellerType, "Händler"},
        FieldCase{"InspectionPrefixRemoved", "<gi>HU: 05/2026</gi>", &V::generalInspection, "05/2026"},
        FieldCase{"InspectionPrefixOnly", "<gi>HU:</gi>", &V::generalInspection, ""},
        FieldCase{"InspectionPrefixAfterBlank", "<gi> HU:05/2026 </gi>", &V::generalInspection, "05/2026"},
        FieldCase{"InspectionPrefixTwiceJoinsBlanks", "<gi>HU: a HU: b</gi>", &V::generalInspection, "a b"},
        FieldCase{"InspectionPrefixThenBlankRun", "<gi>HU:  05/2026  x</gi>", &V::generalInspection, "05/2026 x"},
        FieldCase{"InspectionPrefixOtherCase", "<gi>hu: 05/2026</gi>", &V::generalInspection, "hu: 05/2026"},
        FieldCase{"InspectionPrefixWithEntity", "<gi>HU: 05&amp;06</gi>", &V::generalInspection, "05&06"},
        FieldCase{"PhonePartInBrackets", "<tel> ( 089 ) 1 &amp; 2</tel>", &V::phone, "089  1"},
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

// The two texts are equally long, so the difference in the result comes from the field: the
// description has no limit at 255, the date does.
TEST_F(MobileParser, LongFreeTextKeptWholeLongDateCut) {
  const VehicleDetails v = MobileZRServerParser::Parse(Table("<d>" + kLongText + "</d><md>" + kLongText + "</md>"));
  EXPECT_EQ(v.description, kLongText);
  EXPECT_EQ(v.modificationDate, kLongText.substr(0, 255));
}

TEST_F(MobileParser, ChangedListingFlag) {
  // The flag is 0 just for "false", in any case and with blanks around it, or for exactly "0".
  // Other texts count as changed, "00" and "falsch" among them, and so does a record without the
  // element.
  const struct {
    const char* children;
    unsigned char expected;
  } rows[] = {{"<hc>FALSE</hc>", 0}, {"<hc>FaLsE</hc>", 0}, {"<hc> false </hc>", 0}, {"<hc>falsch</hc>", 1}, {"<hc>0</hc>", 0}, {"<hc>00</hc>", 1}, {"<hc>true</hc>", 1}, {"", 1}, {"<hc>nein</hc>", 1}};
  // The rows share one test, so the children are added to the message to tell which row failed.
  for (const auto& row : rows)
    EXPECT_EQ(MobileZRServerParser::Parse(Table(row.children)).changedListing, row.expected) << row.children;
}

// These flags work the other way round from changedListing: they are set by the text "true" and
// are 0 for anything else tried here.
TEST_F(MobileParser, FlagsAndClass) {
  const VehicleDetails v = MobileZRServerParser::Parse(
      Table("<v>true</v><acc>true</acc><sd>FOR_SALE_BY_OWNER</sd><cs>SemiTrailerTruck</cs>"));
  EXPECT_EQ(v.vatable, 1);
  EXPECT_EQ(v.damageUnrepaired, 1);
  EXPECT_EQ(v.privateSeller, 1);
  EXPECT_EQ(v.vehicleClass, VehicleClass::SemiTrailerTruck);
  // The market key is derived from the class in cs; no element of the record carries it.
  EXPECT_EQ(v.marketKey, "Mobile (SZM)");
  // "TRUE" and "1" do not count as true: the comparison respects case and takes no number.
  const VehicleDetails w = MobileZRServerParser::Parse(Table("<v>TRUE</v><acc>1</acc>"));
  EXPECT_EQ(w.vatable, 0);
  EXPECT_EQ(w.damageUnrepaired, 0);
}

// Some fields need more than one element: the make is looked up by class, and the net price needs
// both cp and vr. They can be worked out only after all children are read; the second record, the
// first one reversed, would show it if one were computed too early.
TEST_F(MobileParser, OrderOfTheChildrenDoesNotMatter) {
  const std::string a = "<cs>Car</cs><mk>BMW</mk><k>77</k><cp>9990</cp><vr>0.19</vr><ec>RED</ec><f>ABS</f>";
  const std::string b = "<f>ABS</f><ec>RED</ec><vr>0.19</vr><cp>9990</cp><k>77</k><mk>BMW</mk><cs>Car</cs>";
  const VehicleDetails va = MobileZRServerParser::Parse(Table(a));
  EXPECT_EQ(va, MobileZRServerParser::Parse(Table(b)));
  // Fixed values besides the comparison, since two equally empty records would also be equal.
  EXPECT_EQ(va.make, "BMW");
  // 9990 / 1.19 = 8394.96, so the decimals are cut and not rounded up to 8395.
  EXPECT_EQ(va.netPrice, "8394");
}

TEST_F(MobileParser, RecordThatIsNoXmlGivesEmptyRecordAndADump) {
  ResetDumpCounts();
  // The logger is shared by the whole process and other tests raise its count, so only the
  // difference is compared.
  const int before = TheLogger().MobileRecordsRead();
  // cs is not closed before the end tag of Table. The k element ahead of the error is well formed,
  // yet its 4711 must not survive: a record is taken whole or not at all.
  const VehicleDetails v = MobileZRServerParser::Parse("<Table><k>4711</k><cs>Car</Table>");
  EXPECT_EQ(v, VehicleDetails{});
  EXPECT_EQ(v.vehicleClass, 0);
  EXPECT_EQ(TheLogger().MobileRecordsRead(), before);
  bool dumped = false;
  // rfind with position 0 tests whether the name begins with "mobile". The iterator throws if the
  // folder does not exist, which fails the test as well.
  for (const auto& entry : fs::directory_iterator(GetLogsFolder()))
    dumped = dumped || entry.path().filename().string().rfind("mobile", 0) == 0;
  EXPECT_TRUE(dumped);
  // An empty text is treated like a malformed record. It is parsed after the search for the dump,
  // so it cannot be the one that made the file found there.
  EXPECT_EQ(MobileZRServerParser::Parse(""), VehicleDetails{});
}

// The counterpart to the malformed record: one successful parse raises the count by exactly one,
// and the result itself is of no interest here.
TEST_F(MobileParser, ParsedRecordIsCounted) {
  const int before = TheLogger().MobileRecordsRead();
  MobileZRServerParser::Parse(Table("<k>1</k>"));
  EXPECT_EQ(TheLogger().MobileRecordsRead(), before + 1);
}

// Records in other shapes than the feed's own (blanks and line ends between
// the children, attributes, comments, CDATA, references the document
// resolves, blanks in the tags) read as their XML says.
TEST_F(MobileParser, RecordsOfEveryShapeReadAsTheirXml) {
  // The rows show the order of the steps: "&lt;B&gt;" is decoded first and then loses its angle
  // brackets, giving "A B C". An empty first k still counts as the first, so the 8 after it is
  // ignored. The bytes FC and DF are read as Latin-1 and come out as UTF-8; that literal is split
  // before the "e" because a hex escape would otherwise swallow it as another digit. The feed id
  // keeps its blanks and line ends.
  const struct {
    // The whole record with its root, not just the children as in FieldCase, because the rows vary
    // the root too; its name is not checked.
    const char* record;
    std::string VehicleDetails::*field;
    const char* expected;
  } rows[] = {
      {"<Table><k>7</k></Table>", &V::adId, "7"},
      {"<Table> <k>7</k> </Table>", &V::adId, "7"},
      {"<Table>\r\n<k>7</k>\r\n</Table>", &V::adId, "7"},
      {"<Table><k a=\"1\">7</k></Table>", &V::adId, "7"},
      {"<Table><k >7</k ></Table>", &V::adId, "7"},
      {"<Table><k>7<!-- acht --></k></Table>", &V::adId, "7"},
      {"<Table><k /><k>8</k></Table>", &V::adId, ""},
      {"<Table><k>\t7 </k></Table>", &V::adId, "7"},
      {"<Other><k>7</k></Other>", &V::adId, "7"},
      {"<Table><mv>Sport & Style</mv></Table>", &V::modelDescription, "Sport & Style"},
      {"<Table><mv>Sport &amp; Style</mv></Table>", &V::modelDescription, "Sport & Style"},
      {"<Table><mv>A &lt;B&gt; C</mv></Table>", &V::modelDescription, "A B C"},
      {"<Table><mv>A &#252; B</mv></Table>", &V::modelDescription, "A ü B"},
      {"<Table><mv>&#8364; 5</mv></Table>", &V::modelDescription, "€ 5"},
      {"<Table><mv>&#x41;&#66;</mv></Table>", &V::modelDescription, "AB"},
      {"<Table><mv><![CDATA[M&M <b>]]></mv></Table>", &V::modelDescription, "M&M b"},
      {"<Table><mv>a<![CDATA[b]]>c</mv></Table>", &V::modelDescription, "abc"},
      {"<Table><sn>Gr\xFC\xDF" "e</sn></Table>", &V::sellerName, "Grüße"},
      {"<Table><db_id> 4&amp;2 </db_id></Table>", &V::feedId, " 4&2 "},
      {"<Table><db_id>1\r\n2</db_id></Table>", &V::feedId, "1\r\n2"},
  };
  for (const auto& row : rows) EXPECT_EQ(MobileZRServerParser::Parse(row.record).*(row.field), row.expected) << row.record;
}

TEST_F(MobileParser, MalformedRecordsOfEveryShapeGiveTheEmptyRecord) {
  // std::string rather than const char*, because one row holds a NUL byte. Its length of 24 is
  // given explicitly, as the constructor would otherwise stop at the NUL and test a merely
  // truncated record. If that row is edited, the length has to follow.
  const std::string rows[] = {
      "<Table><k>1</kk></Table>",       "<Table><k>1</k>",          "<Table><k>1</Table>",
      "<Table><k>1</k></Table></Table>", "<Table><1>1</1></Table>",   "<Table><k>1</k></Tabl>",
      "<Table><k/</Table>",             std::string("<Table><k>1\0</k></Table>", 24), "<Table></k></Table>",
  };
  for (const std::string& row : rows) EXPECT_EQ(MobileZRServerParser::Parse(row), VehicleDetails{}) << row;
}

// A full record as the feed sends it, and the same record with a blank
// between its children (which the XML reader takes): every field the same.
TEST_F(MobileParser, FullRecordReadsTheSameInEitherWay) {
  // The bare "&" in mv, tel and sn is not well-formed XML, but the feed sends it and the parser
  // has to take it. Umlauts are single Latin-1 bytes, as in the feed, while the expected texts
  // below are UTF-8.
  const char* const children[] = {
      "<db_id>900001</db_id>", "<md>2024-03-15T08:11:00+01:00</md>", "<cd>2024-03-02T07:00:00+01:00</cd>",
      "<cs>Car</cs>", "<hc>false</hc>", "<acc>false</acc>", "<k>380000001</k>", "<mk>AUDI</mk>", "<mod>A4</mod>",
      "<mv>Audi A4  Avant 2.0 TDI Sport & Style</mv>", "<c>EstateCar</c>",
      "<q>https://suchen.mobile.de/fahrzeuge/details.html?id=380000001</q>", "<fr>02/2009</fr>", "<cy>2009</cy>",
      "<cl>AUTOMATIC_CLIMATISATION_2_ZONES</cl>", "<m>104.729</m>", "<g>AUTOMATIC_GEAR</g>", "<fu>DIESEL</fu>",
      "<dc>FOUR_OR_FIVE</dc>", "<p>61</p>", "<it>PARTIAL_LEATHER</it>", "<z>10115</z>", "<coc>DE</coc>",
      "<ci>M\xFCnchen</ci>", "<ec>BLACK</ec>", "<ems>EMISSIONSSTICKER_GREEN</ems>", "<emc>EURO6</emc>",
      "<gi>HU: 02/2026</gi>", "<lw>1801</lw>", "<ns>5</ns>", "<tel>(089) 12345-1 & 0171 5551</tel>",
      "<fax>089 12345-99</fax>", "<cp>10919.00</cp>", "<sc>false</sc>", "<sd>DEALER</sd>",
      "<sn>Autohaus Beispiel GmbH & Co. KG</sn>", "<ss>Hauptstra\xDF" "e 1</ss>", "<vr>0.19</vr>", "<v>true</v>",
      "<d>Gepflegtes Fahrzeug, Finanzierung m\xF6glich. Irrt\xFCmer vorbehalten.</d>",
      "<f>ABS,ESP,ALLOY_WHEELS,NAVIGATION_SYSTEM,HU_AU_NEU</f>",
      "<gu>https://img.example.invalid/1/1.jpg|https://img.example.invalid/1/2.jpg</gu>"};
  // Both texts get the same children; only the blanks outside the elements differ, so no field may
  // change.
  std::string tight = "<Table>", spaced = "<Table>";
  for (const char* child : children) {
    tight += child;
    spaced += std::string(" ") + child;
  }
  tight += "</Table>";
  spaced += " </Table>";
  const VehicleDetails v = MobileZRServerParser::Parse(tight);
  // Compares all that VehicleDetails' equality covers; the checks after it pin values, so that a
  // mistake common to both readings is noticed.
  EXPECT_EQ(v, MobileZRServerParser::Parse(spaced));
  EXPECT_EQ(v.make, "Audi");
  // The two blanks after "A4" in the record become one.
  EXPECT_EQ(v.modelDescription, "Audi A4 Avant 2.0 TDI Sport & Style");
  EXPECT_EQ(v.phone, "089 12345-1");
  EXPECT_EQ(v.phone2, "0171 5551");
  EXPECT_EQ(v.sellerName, "Autohaus Beispiel GmbH & Co. KG");
  EXPECT_EQ(v.sellerCity, "München");
  EXPECT_EQ(v.sellerStreet, "Hauptstraße 1");
  EXPECT_EQ(v.mileage, "104729 km");
  EXPECT_EQ(v.price, "10919");
  // 10919 / 1.19 = 9175.63, cut to 9175.
  EXPECT_EQ(v.netPrice, "9175");
  // HU_AU_NEU among the features wins over the date in gi.
  EXPECT_EQ(v.generalInspection, "Neu");
  EXPECT_EQ(v.description, "Gepflegtes Fahrzeug, Finanzierung möglich. Irrtümer vorbehalten.");
  // Nine characters cover the first two features and the comma after them, which shows that more
  // follow without fixing their texts.
  EXPECT_EQ(v.features.substr(0, 9), "ABS, ESP,");
  EXPECT_EQ(v.feedId, "900001");
}

// The feed's codes come in reading order; names that begin like the code
// expected next but are longer or shorter, codes out of order, repeated and
// unknown ones read as their XML says.
TEST_F(MobileParser, NamesLikeTheExpectedCodeReadAsTheirXml) {
  // No expected values are given: the spaced reading is the yardstick for the tight one.
  const char* const rows[] = {
      "<db_id>1</db_id><mdx>2</mdx><md>3</md>",
      "<db_id>1</db_id><m>2</m><md>3</md>",
      "<db_idx>1</db_idx><db_id>2</db_id>",
      "<db_i>1</db_i><db_id>2</db_id>",
      "<db_id>1</db_id><md/><md>3</md><cd>4</cd>",
      "<k>1</k><mk>AUDI</mk><mkk>BMW</mkk><mod>A4</mod>",
      "<mod>A4</mod><mv>x</mv><mvv>y</mvv><c>Limousine</c><cs>Car</cs>",
      "<c>EstateCar</c><cs>Car</cs><c>Limousine</c>",
      "<cs>Car</cs><hc>true</hc><hc_>false</hc_><acc>true</acc>",
      "<gu>a</gu><gu>b</gu>",
      "<f>ABS</f><g>MANUAL_GEAR</g><gu>c</gu>",
      "<v>true</v><vr>0.19</vr><v>false</v><cp>1190</cp>",
      "<s1>x</s1><sn>Name</sn><ss>Weg 1</ss>",
  };
  for (const char* children : rows) {
    const std::string tight = Table(children);
    std::string spaced = tight;
    // The blank goes between ">" and "<", which moves "<" to at + 2, so the search goes on from at
    // + 3. This works as long as no text holds "><" and no element is written as an empty pair;
    // otherwise the blank would land inside an element and change its content.
    for (std::size_t at = spaced.find("><"); at != std::string::npos; at = spaced.find("><", at + 3))
      spaced.insert(at + 1, " ");
    // Without this a failed insertion would compare a record with itself and prove nothing.
    ASSERT_NE(tight, spaced);
    EXPECT_EQ(MobileZRServerParser::Parse(tight), MobileZRServerParser::Parse(spaced)) << tight;
  }
}

// One piece that makes a text other than plain ("&" before a letter, "#" or
// "_", a ">" in a text, two blanks, a byte the cleaner drops or replaces) in
// a record's texts, at every place, reads as the document says.
TEST_F(MobileParser, OnePieceInAnyTextAtAnyPlaceReadsAsItsXml) {
  const char* const pieces[] = {"&b", "&#252;", "&_", "& ", "&", ">", "a>", "  ", "\xE4", "\xDF", "\xE9", "\xA0",
                                "%28", "'", "\\", "\t", "\x7F", "&amp;", "&lt;"};
  const std::string mv = "Audi A4 Avant 2.0 TDI Sport Style quattro";  // 41 bytes
  for (const char* piece : pieces) {
    // Steps of three give the places 0, 3, up to 39, so the piece is put before the text and
    // inside it but not after its last character.
    for (std::size_t at = 0; at <= mv.size(); at += 3) {
      // Puts mv either in its usual place, between mk and c, or behind d at the end of the record,
      // where it comes out of order.
      for (const bool last : {false, true}) {
        std::string text = mv;
        text.insert(at, piece);
        const std::string children = "<db_id>900001</db_id><mk>AUDI</mk>" + (last ? std::string() : "<mv>" + text + "</mv>") +
                                     "<c>EstateCar</c><d>Gepflegt, Nichtraucher.</d>" +
                                     (last ? "<mv>" + text + "</mv>" : std::string());
        const std::string tight = Table(children);
        std::string spaced = tight;
        for (std::size_t gap = spaced.find("><"); gap != std::string::npos; gap = spaced.find("><", gap + 3))
          spaced.insert(gap + 1, " ");
        EXPECT_EQ(MobileZRServerParser::Parse(tight), MobileZRServerParser::Parse(spaced)) << tight;
      }
    }
  }
}

// Records of codes and texts drawn at random (fixed seed) from the pieces
// that matter to the reading (references, "&", markup, line ends, bytes
// above 127, blanks): read in the feed's own shape and, with a blank between
// the children, as an XML document, they give the same vehicle.
TEST_F(MobileParser, DrawnRecordsReadTheSameInEitherWay) {
  // "xy" is a code the parser does not know. Codes are drawn independently, so repeats and any
  // order occur.
  const char* const codes[] = {"db_id", "md", "cs", "hc", "k", "mk", "mod", "mv", "c", "m", "g", "fu", "p",
                               "ci", "ec", "gi", "tel", "cp", "sd", "sn", "vr", "v", "d", "f", "gu", "xy"};
  // Joined pieces form further cases, such as "&" followed by "a", which looks like the start of a
  // reference but is none.
  const char* const pieces[] = {"a", "Car", "AUDI", "1", ".", "0.19", " ", "  ", "&", "& ", "&amp;", "&amp;amp;",
                                "&#252;", "&#8364;", "&lt;", ">", "'", "%20", "\t", "\r", "\xE4", "\xE9",
                                "\xC3\xBC", "HU:", "ABS,ESP", "HU_AU_NEU", "metallic", "(", ")"};
  // The standard fixes the sequence of mt19937, and the plain remainder keeps the draws the same
  // on each platform, which the library's distributions do not promise. Changing a table or the
  // number of draws changes all records after it.
  std::mt19937 draw(71);
  for (int round = 0; round < 1500; ++round) {
    std::string tight = "<Table>", spaced = "<Table>";
    // 0 to 7 children; with none, both texts are the same bare Table.
    const int children = static_cast<int>(draw() % 8);
    for (int k = 0; k < children; ++k) {
      const std::string code = codes[draw() % std::size(codes)];
      std::string text;
      const int count = static_cast<int>(draw() % 5);
      for (int j = 0; j < count; ++j) text += pieces[draw() % std::size(pieces)];
      // An empty text is written either as a single tag or as a start and end tag. The extra draw
      // happens for empty texts only.
      const std::string child =
          text.empty() && draw() % 2 ? "<" + code + "/>" : "<" + code + ">" + text + "</" + code + ">";
      tight += child;
      // The blank is added while building, not by searching for "><" as above, because drawn texts
      // may end in ">" and empty pairs occur.
      spaced += " " + child;
    }
    tight += "</Table>";
    spaced += "</Table>";
    // Stops at the first difference, as one record is enough to look into.
    ASSERT_EQ(MobileZRServerParser::Parse(tight), MobileZRServerParser::Parse(spaced)) << tight;
  }
}

// Metallic comes from the translated features, in any case; a small lookup
// of our own holds such a feature (the shipped one has none).
TEST(MobileParserMetallic, ColourGetsMetallicFromTranslatedFeatures) {
  // A local object passed to Parse as second argument, so the shared table stays as it is for the
  // other tests.
  MESALookUpManager lookup;
  ASSERT_TRUE(lookup.LoadFromXml(
      "<Mesa2HomePage><Classes><Class MesaKey=\"Car\" MesaValue=\"Pkw\"><Features>"
      "<Feature MesaKey=\"METALLIC\" MesaValue=\"Metallic-Lackierung\" HomepageValue=\"Metallic-Lackierung\"/>"
      "<Feature MesaKey=\"ABS\" MesaValue=\"ABS\" HomepageValue=\"ABS\"/>"
      "</Features><Makes><Make MesaKey=\"AUDI\" MesaValue=\"Audi\" HomepageValue=\"Audi\"/></Makes>"
      "</Class></Classes></Mesa2HomePage>"));
  // A plain TEST has no fixture to supply this, so it is set up here.
  ScopedDataDir data;
  // The feature's text is "Metallic-Lackierung" with a capital, yet "metallic" in lower case is
  // appended after a blank. "Schwarz" comes out although this lookup lists no colours.
  EXPECT_EQ(MobileZRServerParser::Parse("<Table><cs>Car</cs><ec>BLACK</ec><f>ABS,METALLIC</f></Table>", lookup)
                .exteriorColor,
            "Schwarz metallic");
  // The control: the same colour with a feature that does not speak of metallic stays bare.
  EXPECT_EQ(MobileZRServerParser::Parse("<Table><cs>Car</cs><ec>BLACK</ec><f>ABS</f></Table>", lookup).exteriorColor,
            "Schwarz");
  // Without a colour the text is trimmed.
  EXPECT_EQ(MobileZRServerParser::Parse("<Table><cs>Car</cs><f>METALLIC</f></Table>", lookup).exteriorColor,
            "metallic");
}

// The key must match exactly: "buerstner" in lower case and "BUERSTNER " with a trailing blank
// come back unchanged, and so does the empty text. The leading blank of several names is part of
// the result and must not be trimmed.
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
