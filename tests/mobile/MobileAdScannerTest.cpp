// The quick reader of ad documents against the tree reader: every document
// the quick one reads gives the tree reader's record, field by field, and
// what it must not read it leaves to the tree.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "MobileDocumentFixtures.h"
#include "mobile/MobilePortalParser.h"

// A failed comparison names the fields the ad reader fills.
static void PrintTo(const VehicleDetails& d, std::ostream* os) {
  *os << "{readState " << d.readState << ", vatable " << int(d.vatable) << ", damage " << int(d.damageUnrepaired);
  // The table pairs a label with a pointer to each string, so nothing is copied, and the pointers
  // are good for as long as the caller's record. It only feeds the message: whether two records
  // are equal is decided by VehicleDetails' comparison, so a field missing here does not change a
  // test's result, it just stays out of the printed record.
  const std::pair<const char*, const std::string*> fields[] = {
      {"adId", &d.adId}, {"creationDate", &d.creationDate}, {"modificationDate", &d.modificationDate},
      {"category", &d.category}, {"modelDescription", &d.modelDescription}, {"exteriorColor", &d.exteriorColor},
      {"mileage", &d.mileage}, {"generalInspection", &d.generalInspection}, {"doors", &d.doors},
      {"seats", &d.seats}, {"firstRegistration", &d.firstRegistration}, {"emissionClass", &d.emissionClass},
      {"emissionSticker", &d.emissionSticker}, {"fuel", &d.fuel}, {"gearbox", &d.gearbox}, {"power", &d.power},
      {"climatisation", &d.climatisation}, {"cubicCapacity", &d.cubicCapacity}, {"price", &d.price},
      {"features", &d.features}, {"description", &d.description}, {"imageUrls", &d.imageUrls},
      {"sellerType", &d.sellerType}, {"sellerName", &d.sellerName}, {"sellerCity", &d.sellerCity},
      {"sellerCountryZip", &d.sellerCountryZip}, {"phone", &d.phone}, {"marketKey", &d.marketKey},
      {"readTime", &d.readTime}};
  // Each value stands in quotes so that an empty string, a single blank and a trailing line end
  // can be told apart, which is just where the two readers could differ.
  for (const auto& [name, value] : fields) *os << ", " << name << " \"" << *value << '"';
  *os << '}';
}

namespace {

// The tests keep no state in the fixture. It exists only for the suite-wide set-up below; every
// case brings its own document and its own records.
class MobileAdScannerTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite and not before each, so all tests here parse with
  // the same loaded lookup.
  static void SetUpTestSuite() { LoadMobileLookupOnce(); }
};

// Replaces the first occurrence only, in a copy, so the shared base document stays as it is.
// EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Without this check replace() would throw on npos and end the whole test. As it is, the missing
  // text is reported and the unaltered document goes on to the comparison.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Most cases are made from this document by exact text replacement. They therefore depend on how
// the fixture functions spell it: the quotes, the order of attributes and the single blanks
// between them.
const std::string kDealerCar = AdDocument("ad", "seller", DealerCarVehicle("ad"), DealerCarRest("ad"));
// Has to match the description element of the dealer's car byte for byte, since WithDescription
// searches for it. If the fixture's text changes and this does not, every case built with
// WithDescription fails in Replaced.
const std::string kDescription = "<ad:description>Gepflegt &lt;b&gt;scheckheft&lt;/b&gt;</ad:description>";

// The dealer's car with its description replaced by `description`.
std::string WithDescription(const std::string& description) {
  // The argument is the whole element with its tags, not just its text. That lets a case pass an
  // empty element or two descriptions in a row.
  return Replaced(kDealerCar, kDescription, description);
}

// The document is owned by the case, but `what` is a bare pointer, so it must point at something
// that outlives the case; the tests pass string literals.
struct Case {
  const char* what;
  std::string document;
  bool quick;  // the quick reader reads it (else it is the tree's)
};

// Runs one document through three ways of reading: the quick reader alone, the tree reader alone,
// and Parse, the entry that has both behind it. The tree's record is the yardstick for the other
// two. No expected field values are written down, so a new case needs only a document and the
// answer to whether the quick reader takes it.
void ExpectSameRecord(const Case& c) {
  // All cases of a table fail at the same few lines below, so the trace is what tells which
  // document was being read.
  SCOPED_TRACE(c.what);
  VehicleDetails quick;
  const bool read = CMobilePortalParser::ParseQuick(c.document, quick);
  // Pins down who read the document. Without it a quick reader that declined everything would
  // still pass, because Parse would equal the tree and the last comparison would be skipped.
  EXPECT_EQ(read, c.quick);
  // Called for broken documents too, so the tree reader has to return a record for an empty text
  // or plain words as well; an exception would fail the test.
  const VehicleDetails tree = CMobilePortalParser::ParseTree(c.document);
  VehicleDetails parsed = CMobilePortalParser().Parse(c.document);
  // The read time is taken over from the tree's record so that separate parses cannot differ by
  // it. The other fields are compared as they were read.
  parsed.readTime = tree.readTime;
  EXPECT_EQ(parsed, tree);
  // After a refusal the quick record is not looked at, so ParseQuick may leave it partly filled
  // when it returns false.
  if (read) {
    quick.readTime = tree.readTime;
    EXPECT_EQ(quick, tree);
  }
}

// Each document changes one or two things about the dealer's car, or builds a small ad of its own,
// and stays within what the quick reader accepts. Only the two roots cut off inside their tag at
// the end of the table are refused.
TEST_F(MobileAdScannerTest, DocumentsOfThePlainFormReadLikeTheTree) {
  const std::string ad = kDealerCar;
  // The numbers in the names of the root cases are the length of the whole document: 12 characters
  // up to the opening quote, the digits, and 3 for the closing quote and the tag's end. With 17
  // digits that is 12 + 17 + 3 = 32. Change the digits and the name together, or the lengths on
  // both sides of 32 are no longer covered.
  const Case cases[] = {
      {"the dealer's car", ad, true},
      {"no declaration", ad.substr(ad.find("?>") + 2), true},
      {"declaration with encoding, blanks and line ends around",
       " \r\n<?xml version='1.0' encoding='ISO-8859-1'?>\r\n" + ad.substr(ad.find("?>") + 2) + "\r\n ", true},
      {"layout between the elements", Replaced(Replaced(ad, "<ad:vehicle>", "\r\n  <ad:vehicle>\r\n  "),
                                               "</ad:price>", "</ad:price>\n\t"), true},
      {"single quotes and blanks around '='",
       Replaced(Replaced(ad, "key=\"BMW\"", "key = 'BMW'"), "value=\"320d Touring\"", "value\n=\t\"320d Touring\""),
       true},
      {"markup characters in a value", Replaced(ad, "320d Touring", "320d >Touring< 'x'"), true},
      {"specifics before the model",
       AdDocument("ad", "seller",
                  "<ad:specifics><ad:power value=\"90\"/></ad:specifics><ad:make key=\"VW\"/>"
                  "<ad:model-description value=\"Golf\"/>"),
       true},
      {"children out of their usual order, one twice",
       AdDocument("ad", "seller",
                  "<ad:specifics><ad:condition key=\"USED\"/><ad:power value=\"90\"/><ad:fuel key=\"DIESEL\"/>"
                  "<ad:mileage value=\"1.000\"/><ad:exterior-color key=\"BLACK\"/><ad:power value=\"70\"/>"
                  "<ad:cubic-capacity value=\"1\"/><ad:condition key=\"NEW\"/></ad:specifics>"
                  "<ad:model-description value=\"Golf\"/><ad:make key=\"VW\"/>"),
       true},
      {"the first of two elements counts",
       Replaced(Replaced(ad, "<ad:make key=\"BMW\"/>", "<ad:make key=\"BMW\"/><ad:make key=\"AUDI\"/>"),
                "<ad:vehicle>", "<ad:creation-date value=\"late\"/><ad:vehicle>"),
       true},
      {"the first of two attributes counts", Replaced(ad, "key=\"BMW\"", "key=\"BMW\" key=\"AUDI\""), true},
      {"a second vehicle is not read",
       Replaced(ad, "</ad:vehicle>", "</ad:vehicle><ad:vehicle><ad:make key=\"AUDI\"/></ad:vehicle>"), true},
      {"elements the reader does not know, nested",
       Replaced(ad, "<ad:class key=\"Car\"/>",
                "<ad:class key=\"Car\"><ad:make key=\"NO\"/></ad:class><x.y-z_1:w a=\"1\"><b><c/></b>t</x.y-z_1:w>"),
       true},
      {"comments and CDATA outside the description",
       Replaced(ad, "<ad:images>", "<!-- a <b> comment --><ad:images><![CDATA[<ad:image>]]>"), true},
      {"foreign prefix without the rewrite", AdDocument("ns9", "s7", DealerCarVehicle("ns9"), DealerCarRest("ns9")),
       true},
      {"another root", "<other a='1'><ad:make key=\"BMW\"/></other>", true},
      {"no vehicle", AdDocument("ad", "seller", "", DealerCarRest("ad")), true},
      {"an empty vehicle element", Replaced(AdDocument("ad", "seller", "", ""), "<ad:vehicle></ad:vehicle>",
                                            "<ad:vehicle/>"), true},
      {"vehicle without specifics",
       AdDocument("ad", "seller", "<ad:make key=\"VW\"/><ad:model-description value=\"Golf\"/>"), true},
      {"empty specifics", AdDocument("ad", "seller", "<ad:specifics/><ad:make key=\"VW\"/>"), true},
      {"no seller", ad.substr(0, ad.find("<seller:seller")) + "</ad:ad>", true},
      {"the private seller", Replaced(ad, "DEALER", "FOR_SALE_BY_OWNER"), true},
      {"named references in values",
       Replaced(Replaced(ad, "value=\"320d Touring\"", "value=\"320d &amp; &lt;Touring&gt; &quot;&apos;\""),
                "key=\"BMW\"", "key=\"B&amp;W\""),
       true},
      {"references the parser keeps as text",
       Replaced(ad, "value=\"320d Touring\"", "value=\"&amp &ampx; &AMP; &lt&gt; & &#; &amp;#252; &unknown;\""),
       true},
      {"numeric references become Windows-1252 bytes",
       Replaced(Replaced(ad, "value=\"320d Touring\"", "value=\"M&#252;ller &#x20AC; &#8364; &#0; &#x110000; &#9731;\""),
                "size=\"L\"", "size=\"&#76;\""),
       true},
      {"a reference names the large image", Replaced(ad, "size=\"S\"", "size=\"&#x4C;\""), true},
      {"names that begin with a wanted name",
       Replaced(ad, "<ad:make key=\"BMW\"/>",
                "<ad:make-x key=\"NO\"/><ad:makes key=\"NO\"/><ad:mak key=\"NO\"/><ad:make keys=\"NO\" "
                "key-x=\"NO\" KEY=\"NO\" ke=\"NO\" key=\"BMW\"/>"),
       true},
      {"a blank before '=' after a wanted name", Replaced(ad, "key=\"BMW\"", "key\t=\"BMW\""), true},
      {"'>' and '/>' inside quotes", Replaced(ad, "key=\"BMW\"", "x='a/>b' key='B>W' y=\"/>\""), true},
      {"a blank before '/>' and '>'",
       Replaced(Replaced(ad, "key=\"BMW\"/>", "key=\"BMW\" />"), "<ad:vehicle>", "<ad:vehicle >"), true},
      {"the wanted attribute last of several", Replaced(ad, "size=\"S\" url=", "url=\"u\" a=\"1\" size=\"S\" b="), true},
      {"a single child again right after the first",
       Replaced(Replaced(ad, "</ad:price>", "<ad:consumer-price-amount value=\"1\"/></ad:price>"),
                "<ad:metalic value=\"true\"/>", "<ad:metalic value=\"true\"/><ad:metalic value=\"false\"/>"),
       true},
      {"names that begin with a wanted name without attributes",
       Replaced(ad, "<ad:vehicle>", "<ad:vehicles/><ad:vehicle-x><ad:make key=\"NO\"/></ad:vehicle-x><ad:vehicle>"),
       true},
      {"two blanks before the second attribute", Replaced(ad, "\"S\" url=", "\"S\"  url="), true},
      {"the second attribute in single quotes", Replaced(ad, "url=\"http://img/1s\"", "url='http://img/1s'"), true},
      {"a reference in the second attribute", Replaced(ad, "url=\"http://img/1l\"", "url=\"http://img/1l?a=1&amp;b=2\""),
       true},
      {"one attribute more than the reader takes", Replaced(ad, "number=\"1234\"", "number=\"1234\" x=\"1\""), true},
      {"the phone's attributes in another order",
       Replaced(ad, "country-calling-code=\"49\" area-code=\"30\"", "area-code=\"30\" country-calling-code=\"49\""),
       true},
      {"an end tag where an empty element is usual", Replaced(ad, "<ad:make key=\"BMW\"/>", "<ad:make key=\"BMW\"></ad:make>"),
       true},
      {"repeated children, one of them in another form",
       Replaced(Replaced(ad, "<ad:feature key=\"ESP\"/>",
                         "<ad:feature key='ESP'/><ad:feature key=\"ABS\" /><ad:feature key=\"ESP\"></ad:feature>"
                         "<ad:feature key=\"X&amp;Y\"/><ad:feature key=\"ESP\"/>"),
                "<ad:representation size=\"L\" url=\"http://img/1l\"/>",
                "<ad:representation size=\"L\" url=\"http://img/1l\"/>\n<ad:representation size=\"L\" url=\"u\"/>"
                "<ad:representation url=\"v\" size=\"L\"/><ad:representation size=\"L\" url=\"w\"/>"),
       true},
      {"attributes the reader does not take, after its own",
       Replaced(Replaced(Replaced(ad, "<ad:feature key=\"ABS\"/>", "<ad:feature key=\"ABS\" x=\"1\" key=\"NO\"/>"),
                         "<ad:feature key=\"ESP\"/>", "<ad:feature key=\"ESP\" x='1'/>"),
                "<ad:vehicle>", "<ad:vehicle x=\"a/>b\" y=\"&amp;\">"),
       true},
      {"an attribute in single quotes holding '\"/>'",
       Replaced(ad, "<ad:feature key=\"ABS\"/>", "<ad:feature key=\"ABS\" x='a\"/><ad:feature key=\"ESP\"/>'/>"), true},
      {"the phone without attributes", Replaced(ad, "<seller:phone country-calling-code=\"49\" area-code=\"30\" number=\"1234\"/>",
                                                "<seller:phone/>"),
       true},
      {"empty images one after the other", Replaced(ad, "<ad:images>", "<ad:images><ad:image/><ad:image/>"), true},
      {"the shortest root with its key", "<ad:ad key=\"\"/>", true},
      // The root's tag reaching the last bytes of the text, around the room
      // a tag's head is compared in.
      {"the root's key, 30 bytes left", "<ad:ad key=\"123456789012345\"/>", true},
      {"the root's key, 31 bytes left", "<ad:ad key=\"1234567890123456\"/>", true},
      {"the root's key, 32 bytes left", "<ad:ad key=\"12345678901234567\"/>", true},
      {"the root's key, 33 bytes left", "<ad:ad key=\"123456789012345678\"/>", true},
      {"the root's key cut off", "<ad:ad key", false},
      {"the root's key cut off after '='", "<ad:ad key=", false},
  };
  // The checks inside are EXPECTs, so a failing document does not keep the later ones from being
  // read.
  for (const Case& c : cases) ExpectSameRecord(c);
}

// The description is element text, so blanks, line ends, comments, CDATA and child elements all
// bear on its value. The blank-only cases vary what stands beside the blank, because the quick
// reader must keep or drop it exactly as the tree does.
TEST_F(MobileAdScannerTest, TheDescriptionKeepsWhatTheXmlLayerKeeps) {
  // Every case expects true: a cut or unknown reference, or a number above the last Unicode code
  // point such as 0x110000, is no reason to fall back to the tree.
  const Case cases[] = {
      {"text with tags as references", kDealerCar, true},
      {"CDATA and text", WithDescription("<ad:description>a <![CDATA[<b>x</b> &amp;]]> b</ad:description>"), true},
      {"a comment between texts", WithDescription("<ad:description>a<!-- c -->b</ad:description>"), true},
      {"text of a child element is not the description's",
       WithDescription("<ad:description>a<p>inner</p>b<br/>c</ad:description>"), true},
      {"numeric references", WithDescription("<ad:description>Gr&#252;n &#x80; &#8364;</ad:description>"), true},
      {"only named references",
       WithDescription("<ad:description>&lt;&gt;&amp;&quot;&apos;&lt;i&gt;x&lt;/i&gt;</ad:description>"), true},
      {"references cut short or unknown",
       WithDescription("<ad:description>a &lt b &l &am &quo; &amp;lt; &#252;&lt;&#x110000;&gt; &x;</ad:description>"),
       true},
      {"a cut reference at the end", WithDescription("<ad:description>x &lt</ad:description>"), true},
      {"only a blank", WithDescription("<ad:description> </ad:description>"), true},
      {"only a tab and blanks", WithDescription("<ad:description> \t </ad:description>"), true},
      {"a blank value with line ends elsewhere",
       Replaced(WithDescription("<ad:description>  </ad:description>"), "<ad:images>", "\r\n<ad:images>"), true},
      {"a line break as the only text", WithDescription("<ad:description>\r\n</ad:description>"), true},
      {"blanks and a line end", WithDescription("<ad:description> \n </ad:description>"), true},
      {"a blank before a comment", WithDescription("<ad:description> <!--c--></ad:description>"), true},
      {"a blank after a comment", WithDescription("<ad:description><!--c--> </ad:description>"), true},
      {"a blank after CDATA", WithDescription("<ad:description><![CDATA[x]]> </ad:description>"), true},
      {"blanks around a child", WithDescription("<ad:description> <b/> x </ad:description>"), true},
      {"a blank between two children", WithDescription("<ad:description>a<b/> <c/>b</ad:description>"), true},
      {"blank text before an element", WithDescription("<ad:description> <b>x</b></ad:description>"), true},
      {"text with line ends",
       WithDescription("<ad:description>\r\n  Erste Zeile\r\n  zweite  Zeile\r\n</ad:description>"), true},
      {"an empty description", WithDescription("<ad:description/>"), true},
      {"empty description with end tag", WithDescription("<ad:description></ad:description>"), true},
      {"the first of two descriptions",
       WithDescription("<ad:description>eins</ad:description><ad:description>zwei</ad:description>"), true},
  };
  for (const Case& c : cases) ExpectSameRecord(c);
}

// The description is copied sixteen bytes at a time: a reference at every
// place of a longer text, at a block's edge as well as in the short rest.
TEST_F(MobileAdScannerTest, AReferenceAnywhereInALongDescription) {
  // 46 characters, two blocks of sixteen and a rest of 14, with no '&' or '<' of its own, so the
  // inserted reference is the first one the reader meets.
  const std::string text = "Scheckheft gepflegt, Nichtraucher und Garantie";
  // Two named references, a numeric one, one without its semicolon and a lone ampersand. The
  // complete ones shrink to a single character, so from there on the places read and written no
  // longer run in step.
  for (const char* reference : {"&lt;", "&amp;", "&#252;", "&lt", "&"}) {
    // The end is included: at 46 the reference stands after the last letter, directly before the
    // next one. That makes 47 places for each of the five references.
    for (std::size_t at = 0; at <= text.size(); ++at) {
      // A second reference and a second run of plain text follow, so a copy that goes wrong after
      // the first reference shows too. With "&lt;" at place 14 the reference covers places 14 to
      // 17 and crosses the edge at 16.
      const std::string description = text.substr(0, at) + reference + text.substr(at) + "&gt;" + text;
      ExpectSameRecord({reference, WithDescription("<ad:description>" + description + "</ad:description>"), true});
    }
  }
}

// False means only that the quick reader declines, not that the document is bad XML: a document
// type, a comment before the root or a byte order mark is legal and still left to the tree. The
// end tag with blanks is the one accepted case, the counterpart to the end tag with a longer name.
TEST_F(MobileAdScannerTest, WhatItDoesNotReadGoesToTheTree) {
  const std::string ad = kDealerCar;
  // The document without its declaration, so that something else can stand first. For a
  // declaration of 21 characters find gives 19 and the body starts at 21. The fixture must keep
  // its declaration, since npos + 2 would wrap round to 1.
  const std::string body = ad.substr(ad.find("?>") + 2);
  std::string deep;
  // Each turn wraps the text so far, which gives 60 start tags followed by 60 matching end tags.
  // The nesting is well formed, so its depth is the only reason to refuse it, and the count must
  // stay above what the scanner keeps.
  for (int i = 0; i < 60; ++i) deep = "<d>" + deep + "</d>";
  // The case with the zero byte gives the length 4 explicitly, because a string built from the
  // bare literal would end at the zero and hold just "32".
  const Case cases[] = {
      {"empty", "", false},
      {"blank", " \r\n ", false},
      {"only a declaration", "<?xml version=\"1.0\"?>", false},
      {"not XML", "Bad Gateway", false},
      {"cut off", ad.substr(0, ad.size() / 2), false},
      {"unclosed tag", "<ad:ad><unclosed", false},
      {"end tag of another name", Replaced(ad, "</ad:vehicle>", "</ad:vehicles>"), false},
      {"end tag with a longer name", Replaced(ad, "</ad:price>", "</ad:price-x>"), false},
      {"end tag with blanks", Replaced(ad, "</ad:price>", "</ad:price \r\n>"), true},
      {"attribute without quotes", Replaced(ad, "key=\"BMW\"", "key=BMW"), false},
      {"attribute without value", Replaced(ad, "key=\"BMW\"", "key"), false},
      {"attributes without a blank between", Replaced(ad, "size=\"S\" url", "size=\"S\"url"), false},
      {"unclosed attribute value", "<ad:ad key=\"1/>", false},
      {"a second root", ad + "<ad:ad key=\"2\"/>", false},
      {"text after the root", ad + "trailing", false},
      {"text before the root", "x" + body, false},
      {"a document type", "<!DOCTYPE ad>" + body, false},
      {"a processing instruction inside", Replaced(ad, "<ad:images>", "<?pi data?><ad:images>"), false},
      {"a comment before the root", "<!-- c -->" + body, false},
      {"a byte order mark", "\xEF\xBB\xBF" + ad, false},
      {"a zero byte in a value", Replaced(ad, "320d", std::string("32\0d", 4)), false},
      {"a name with other bytes", Replaced(ad, "<ad:make key", "<ad:m\xE4ke key"), false},
      {"an unclosed comment", Replaced(ad, "<ad:images>", "<!-- c <ad:images>"), false},
      {"an unclosed CDATA section", Replaced(ad, "<ad:images>", "<![CDATA[ c <ad:images>"), false},
      {"a lone '<' in text", WithDescription("<ad:description>a < b</ad:description>"), false},
      {"nested deeper than the scanner keeps", Replaced(ad, "<ad:images>", deep + "<ad:images>"), false},
  };
  // For a refused document only Parse is held against the tree. This shows that nothing the quick
  // reader had picked up before it gave up remains in the record.
  for (const Case& c : cases) ExpectSameRecord(c);
}

// Covers each prefix from the empty text to the document short of its last character; the full
// length is left out because the quick reader takes it. This relies on the document ending with
// the root's end tag: blanks after the root are accepted, so with a line end there the longest cut
// would still be complete.
TEST_F(MobileAdScannerTest, EveryCutOfADocumentGoesToTheTree) {
  for (std::size_t size = 0; size < kDealerCar.size(); ++size)
    ExpectSameRecord({"cut", kDealerCar.substr(0, size), false});
}

}  // namespace
