// The contract page as a pure function of the contract and company data:
// two golden pages, and the rules of the fill checked one by one.
#include "actions/ContractGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(TAMARO_TEST_DATA) / "actions";

// Counts hits that do not overlap, since each search starts behind the last hit. The searched text
// must not be empty, or the loop would not end.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Every typed field filled; Windows-1252 "é", "„", "“" and "€", and markup characters.
ContractData FilledContract() {
  // The constructor sets contract_date from the time it is given. It is overwritten below, so the
  // golden page does not depend on the day of the test run.
  ContractData d(0);
  d.seller_fullname = "Ren\xE9 M\xFCller";
  d.seller_street = "Gartenweg 5";
  d.seller_zipAndCity = "80331 M\xFCnchen";
  d.seller_phone = "089 1234";
  d.seller_passportNumber = "L01X00T47";
  d.seller_birthday = "01.02.1970";
  d.makeModelDescription = "Audi A4 \x84" "Avant\x93";
  d.mileage = "45.000 km";
  d.firstRegistration = "03/15";
  d.power = "110 kW";
  d.nextHuCheckDate = "05/25";
  d.indentificationNumber = "WAUZZZ8K";
  d.licencePlateNumber = "M-AB 123";
  d.vehicleBriefNumber = "ZB II 42";
  d.sellDate = "06.03.24";
  d.accident = "Kratzer <hinten> & Delle";
  d.extras_amount = "4";
  // Split because "d" and "e" are hex digits and would be read as part of the escape before them.
  d.extras_kind = "Winterr\xE4" "der";
  d.extras_name = "Alu";
  d.extras_number = "17\"";
  d.extras_comment = "gebraucht";
  d.price = "12.500 \x80";
  d.priceInWords = "zw\xF6lftausendf\xFC" "nfhundert Euro";
  // Blanks only, but not empty: the page has to show them as typed, while an empty field gets the
  // blank marker.
  d.additionalAggrements = "   ";
  d.contract_date = "05.03.24";
  return d;
}

// The mobile phone, the trade register and both picture paths hold words that occur nowhere else
// in these values. If one of them turns up on the page, a field was printed that does not belong
// there.
ContractConfigValues Company() {
  ContractConfigValues c;
  c.companyName = "Autohaus S\xFC" "d & Co";
  c.street = "Ringstra\xDF" "e 9";
  c.zipCode = "10115";
  c.city = "Berlin";
  c.phone = "030 1";
  c.fax = "030 2";
  c.owner = "Hans S\xFC" "d";
  c.financialInstitution = "Sparkasse";
  c.iban = "DE89 3704";
  c.swiftNumber = "BELADEBEXXX";
  c.court = "Charlottenburg";
  c.taxNumber = "27/1";
  c.salesTaxId = "DE1";
  c.mobilPhone = "0171 NICHT";
  c.tradeRegister = "HRB NICHT";
  c.signaturPicture = "/nicht/gedruckt.jpg";
  c.companyLogoPicture = "/nicht/logo.png";
  return c;
}

// The data goes in as Windows-1252 and the page comes out as UTF-8. The file is compared byte for
// byte, so any change to the template needs a new golden page.
TEST(ContractPage, FilledContractEqualsGoldenPage) {
  const std::string page = FillContractHtml(FilledContract(), Company(), true);
  EXPECT_EQ(page, ReadFileBytes(kGolden / "contract-filled.html"));
}

TEST(ContractPage, EmptyContractEqualsGoldenPage) {
  ContractData d(0);
  // Only the date is set, because the constructor would otherwise put in the day of time 0.
  d.contract_date = "05.03.24";
  const std::string page = FillContractHtml(d, ContractConfigValues{}, false);
  EXPECT_EQ(page, ReadFileBytes(kGolden / "contract-empty.html"));
}

TEST(ContractPage, EveryTypedFieldIsReplacedBlankOrEscaped) {
  ContractData empty(0);
  const std::string page = FillContractHtml(empty, ContractConfigValues{}, false);
  // Walks the field table, so a field added there without a matching replacement in the page is
  // caught by its leftover placeholder.
  for (const ContractDataField& f : kContractDataFields)
    EXPECT_EQ(page.find(std::string("<!--") + f.name + "-->"), std::string::npos) << f.name;
  // Each of the 24 fields gives a grey cell holding only the blank marker.
  EXPECT_EQ(Count(page, "bgcolor=\"#f0f0f0\"><font face=\"verdana\" size=\"2\">&nbsp;</font>"), 24u);
  // The date cell shows the date the record was made with.
  EXPECT_NE(page.find(">" + empty.contract_date + "</font>"), std::string::npos);

  const std::string filled = FillContractHtml(FilledContract(), Company(), false);
  // UTF-8 for "é", "„", "“", "€", "ü"; markup characters escaped; blanks stay.
  EXPECT_NE(filled.find("Ren\xC3\xA9 M\xC3\xBCller"), std::string::npos);
  // The quotes 84 and 93 in Windows-1252 are U+201E and U+201C and take three bytes each in UTF-8.
  EXPECT_NE(filled.find("Audi A4 \xE2\x80\x9E" "Avant\xE2\x80\x9C"), std::string::npos);
  EXPECT_NE(filled.find("12.500 \xE2\x82\xAC"), std::string::npos);
  EXPECT_NE(filled.find("Kratzer &lt;hinten&gt; &amp; Delle"), std::string::npos);
  EXPECT_NE(filled.find("17&quot;"), std::string::npos);
  EXPECT_NE(filled.find("size=\"2\">   </font>"), std::string::npos);
  // No unconverted byte may be left. The capital letter Ä is C3 84 in UTF-8, so a template text
  // with that letter would trip this check too.
  EXPECT_EQ(filled.find("\x84"), std::string::npos);
}

// A labelled line appears only if its value is filled, label included, so an empty value leaves no
// bare "IBAN: " behind. The bank's name is printed without a label.
TEST(ContractPage, BuyerBlockShowsOnlyFilledLabelledLines) {
  const std::string none = FillContractHtml(ContractData(0), ContractConfigValues{}, false);
  for (const char* label : {"Telefon: ", "Telefax: ", "SWIFT: ", "IBAN: ", "Amtsgericht ", "Steuer-Nr.: ",
                            "USt.ID-Nr.: "})
    EXPECT_EQ(none.find(label), std::string::npos) << label;
  // Name and street replaced by nothing, the town line by one blank; the
  // lines that are left out stay comments; the place cell stays empty.
  EXPECT_NE(none.find("nowrap><font face=\"verdana\" size=\"2\"></font>"), std::string::npos);
  // The town line joins zip code and city with a blank. With both empty, that blank is all that
  // remains.
  EXPECT_NE(none.find("nowrap><font face=\"verdana\" size=\"2\"> </font>"), std::string::npos);
  EXPECT_NE(none.find("<!--company_phone-->"), std::string::npos);
  EXPECT_NE(none.find("<td valign=\"top\"><font face=\"verdana\" size=\"2\"><!--contract_city--></font>"),
            std::string::npos);

  ContractConfigValues bank;
  bank.iban = "DE89";
  bank.financialInstitution = "Volksbank";
  const std::string page = FillContractHtml(ContractData(0), bank, false);
  EXPECT_NE(page.find(">IBAN: DE89</font>"), std::string::npos);
  EXPECT_NE(page.find(">Volksbank</font>"), std::string::npos);

  const std::string full = FillContractHtml(ContractData(0), Company(), false);
  for (const char* line : {">Autohaus S\xC3\xBC" "d &amp; Co<", ">10115 Berlin<", ">Telefon: 030 1<", ">Telefax: 030 2<",
                           ">SWIFT: BELADEBEXXX<", ">Amtsgericht Charlottenburg<", ">Steuer-Nr.: 27/1<",
                           ">USt.ID-Nr.: DE1<", ">Hans S\xC3\xBC" "d<"})
    EXPECT_NE(full.find(line), std::string::npos) << line;
  // Not printed: mobile phone, trade register, the picture paths.
  for (const char* hidden : {"NICHT", "gedruckt", "logo"}) EXPECT_EQ(full.find(hidden), std::string::npos) << hidden;
  // The city is used a second time as the place in front of the date, in the cell just before ",
  // den".
  EXPECT_NE(full.find("size=\"2\">Berlin</font></td>\n<td valign=\"top\"><font face=\"verdana\" size=\"2\">, den"),
            std::string::npos);
}

// The picture's address is a fixed resource name and not the signature path from the company data,
// which stays off the page. Without the picture the placeholder remains in place as a comment and
// is not visible.
TEST(ContractPage, SignaturePictureOnlyWhenAsked) {
  const std::string with = FillContractHtml(ContractData(0), Company(), true);
  EXPECT_NE(with.find(std::string("<img src=\"") + kContractSignatureResource + "\""), std::string::npos);
  const std::string without = FillContractHtml(ContractData(0), Company(), false);
  EXPECT_EQ(without.find("<img"), std::string::npos);
  EXPECT_NE(without.find("<!--SignatureImage-->"), std::string::npos);
}

// The order matters: the filled page is made first, so anything it left behind would show in the
// empty one. The template must still hold its placeholders, which means that filling works on a
// copy.
TEST(ContractPage, TwoContractsInARowShareNothing) {
  const std::string first = FillContractHtml(FilledContract(), Company(), true);
  const std::string second = FillContractHtml(ContractData(0), ContractConfigValues{}, false);
  EXPECT_EQ(second.find("M\xC3\xBCller"), std::string::npos);
  EXPECT_NE(ContractTemplate().find("<!--seller_fullname-->"), std::string::npos);
}

TEST(ContractPage, TheDateIsTheDayOfTheRecord) {
  // 2024-03-05 12:00 UTC is the 5th in Berlin.
  EXPECT_EQ(ContractData(1709640000).contract_date, "05.03.24");
}

}  // namespace
