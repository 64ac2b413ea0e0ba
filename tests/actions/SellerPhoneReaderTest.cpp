// Reading a seller's number from listing pages, the number cleaning and
// joining, and the element text assembly.
#include "actions/SellerPhoneReader.h"

#include <gtest/gtest.h>

#include "core/DataVolumeCounter.h"

#include <string>

#include "actions/ElementTextAssembler.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"

namespace {

// KeepPhoneCharacters filters byte by byte and drops what it does not keep without putting a blank
// in its place. "Tel: 0171 12" therefore keeps the blank after the colon and becomes " 0171 12".
TEST(SellerPhoneReader, KeepPhoneCharacters) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The row with char(127), char(0xE4) and char(0xFF) expects all three to go. Where char is
  // signed the last two are negative, so a bare "less than 58" test would wrongly keep them.
  const Case cases[] = {
      {"+49 (0)171/123-45", "+49 (0)171/123-45"},
      {"Tel: 0171 12", " 0171 12"},              // ":" (58) and letters go
      {"0171;<=>?@[\\]^_`z9", "01719"},          // 58 to 122 go
      {"{|}~", "{|}"},                           // 123 to 125 stay, 126 goes
      {std::string("\t!/09") + char(127) + char(0xE4) + char(0xFF), "\t!/09"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SellerPhoneReader::KeepPhoneCharacters(c.in), c.out) << c.in;
}

// Numbers are compared after blanks and "&nbsp;" are taken out, and the result carries the
// stripped form. "0171 111" and "0171111" thus count as one number, and the joined text reads
// "0171111 oder 0172222".
TEST(SellerPhoneReader, JoinPhoneNumbers) {
  struct Case {
    const char* a;
    const char* b;
    const char* c;
    const char* out;
  };
  // The third number is checked against the first as well as the second: 0171, 0172, 0171 gives
  // two numbers. An empty number adds no " oder ", wherever it stands.
  const Case cases[] = {
      {"0171 111", "0171111", "0172 222", "0171111 oder 0172222"},
      {"0171", "0172", "0173", "0171 oder 0172 oder 0173"},
      {"0171", "0172", "0172", "0171 oder 0172"},
      {"0171", "0172", "0171", "0171 oder 0172"},
      {"0171", "", "0173", "0171 oder 0173"},
      {"0171", "0171", "0171", "0171"},
      {"0171&nbsp;1", "", "", "01711"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SellerPhoneReader::JoinPhoneNumbers(c.a, c.b, c.c), c.out) << c.a;
}

// The elements hold pieces of text under an id, and the script part names the ids in the order in
// which the pieces are to be read.
TEST(ElementTextAssembler, Assemble) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In the first row a, b and c hold 12, 34 and 56, and the script refers to c, a, b, which gives
  // 56 12 34 without blanks. A reference counts once its closing quote is found, and an id
  // referred to twice is written twice.
  const Case cases[] = {
      {"<span id='a'>12</span><span id='b'>34</span><span id='c'>56</span><script>x('#c');x('#a');x('#b');",
       "561234"},
      {"<i id='a'>1</i><i id='b'>2</i><script>#a' #a' #z' #b'", "112"},  // twice, unknown left out
      {"<i id='A'>1</i><script>#a'", ""},                               // case-sensitive
      {"<i id='a'>1</i> #a'", ""},                                      // no script part
      {"<i id='a'>1</i><script>#a", ""},                                // unterminated reference
      {"<i id='a", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementTextAssembler::Assemble(c.in), c.out) << c.in;
  // With equal entries the first index is returned, here 1 and not 2; an entry that is not in the
  // list gives -1.
  EXPECT_EQ(ElementTextAssembler::IndexOf({"a", "b", "b"}, "b"), 1);
  EXPECT_EQ(ElementTextAssembler::IndexOf({"a"}, "A"), -1);
}

// Both parsers read the number from a "tel:" link and clean it, but differ in where they start.
// The offer page prefers the link after the contact heading, the classified page takes the first
// link of the whole page, so the first row gives two different numbers.
TEST(SellerPhoneReader, AutoscoutPages) {
  struct Case {
    const char* page;
    const char* offer;
    const char* classified;
  };
  const Case cases[] = {
      // Upper-case markers match; the number after the contact heading wins.
      {"<A HREF=\"TEL:0111\">x</A><H2>Kontakt</SPAN><A HREF=\"TEL:+49 (0)30 1234-5\">", "+49 (0)30 1234-5",
       "0111"},
      // Without the heading the whole page is searched.
      {"<p><a href=\"tel:0171&nbsp;222\">", "0171 222", "0171 222"},
      {"<a href=\"tel:Hotline 0800\">", " 0800", " 0800"},
      {"kontakt</span> nothing", "", ""},
      {"<a href=\"tel:0171", "", ""},  // no closing quote
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SellerPhoneReader::ParseAutoscoutOfferPage(c.page), c.offer) << c.page;
    EXPECT_EQ(SellerPhoneReader::ParseAutoscoutClassifiedPage(c.page), c.classified) << c.page;
  }
}

// One page per marker reader, in the order of their table.
TEST(SellerPhoneReader, MarkerReaders) {
  // The reader is given by name and looked up in the table, so a row here does not depend on the
  // reader's position.
  struct Case {
    const char* reader;
    std::string page;
    std::string number;
  };
  // The rows show where each reader begins and stops. For ReadProviderPhones the 999 before
  // "Fahrzeuganbieter" is skipped and the first three numbers after it are taken: 0171 1, 0171 1
  // and 0172 2. The repeated one is joined away, which leaves "01711 oder 01722", and the fourth,
  // 0173, is not read. ReadDealerInfo passes over 1 and 2 and takes the number after the cell with
  // colspan.
  const Case cases[] = {
      {"ReadAfterTelefon", "<p>Telefon: 0171&nbsp;22 abc</p>", "0171 22 "},
      {"ReadAfterTelefon", "<p>telefon: 0171</p>", ""},
      {"ReadFromAdXml",
       "<ns2:ad xmlns:ns2=\"a\" xmlns:ns3=\"b\"><ns3:seller><ns3:phone country-calling-code=\"49\" "
       "area-code=\"171\" number=\"1234\"/></ns3:seller></ns2:ad>",
       "+49 171/1234"},
      {"ReadFromAdXml",
       "<ns2:ad xmlns:ns2=\"a\" xmlns:ns3=\"b\"><ns3:seller><ns3:phone country-calling-code=\"49\" "
       "area-code=\"171\" number=\"\"/></ns3:seller></ns2:ad>",
       ""},
      {"ReadFromAdXml", "<ns2:ad><ns3:seller>", ""},
      {"ReadAfterBrTelPlain", "x<br>Tel: 030 1&amp;<br>", " 030 1&"},
      {"ReadAfterBrTelPlain", "x<br>tel: 030<br>", ""},
      {"ReadFromTelefonCell", "<td nowrap>Telefon</td>\n<td>0171 1&nbsp;|&nbsp;0172 2</td>", "0171 1  0172 2"},
      {"ReadFromTelefonCell", "<td>0171</td>", ""},
      {"ReadAfterTelefonCopy", "Telefon: 0171 x<", "0171 "},
      {"ReadAfterBrTel", "<br>Tel: 0171&nbsp;-2<", "0171 -2"},
      {"ReadProviderPhones",
       "Tel.:</b>999</p><b>Fahrzeuganbieter</b><p><b>Tel.:</b> 0171 1</p><p><b>Tel.:</b>0171 1</p>"
       "<p><b>Tel.:</b>0172 2</p><p><b>Tel.:</b>0173</p>",
       "01711 oder 01722"},
      {"ReadProviderPhones", "<p><b>Tel.:</b>030</p>", "030"},
      {"ReadAfterBrTelefon", "Telefon: 0111<br>Telefon: 0222<", "0111"},
      {"ReadAfterBrTelefon", "Telefon: 0111<", ""},
      {"ReadDealerInfo", "Tel.: 1<!-- dealer info--><TD>Tel.: 2<TD colspan=\"3\">Tel.: 3<", "3"},
      {"ReadDealerInfo", "<TD colspan=\"3\">Tel.: 3<", "3"},
      {"ReadAfterTelDot", "Tel.: 0171 Mo-Fr<", "0171 Mo-Fr"},
      {"ReadContact", "<p class=\"contact\">Ruf an 0171<", "Ruf an 0171"},
      {"ReadContact", "0123456789abc<", "9abc"},
      {"ReadContact", "short", ""},
      {"ReadProviderTel", "Tel. 1<strong>Anbieter</strong> Tel. 0171 2<", "0171 2"},
      {"ReadProviderTel", "Tel. 1<", "1"},
  };
  for (const Case& c : cases) {
    int reader = -1;
    for (int i = 0; i < SellerPhoneReader::kMarkerReaderCount; ++i)
      if (std::string(SellerPhoneReader::MarkerReaderName(i)) == c.reader) reader = i;
    // A misspelt name leaves the index at -1; the assertion ends the test before that index
    // reaches the reader table.
    ASSERT_GE(reader, 0) << c.reader;
    EXPECT_EQ(SellerPhoneReader::ParseWithMarkerReader(reader, c.page), c.number) << c.reader << ": " << c.page;
  }
  // Every row of the table has a page above, in the table's order.
  const char* order[] = {"ReadAfterTelefon",   "ReadFromAdXml",    "ReadAfterBrTelPlain", "ReadFromTelefonCell",
                         "ReadAfterTelefonCopy", "ReadAfterBrTel", "ReadProviderPhones",  "ReadAfterBrTelefon",
                         "ReadDealerInfo",     "ReadAfterTelDot", "ReadContact",         "ReadProviderTel"};
  // The count is asserted first because the loop below runs over exactly twelve names of the order
  // array.
  ASSERT_EQ(SellerPhoneReader::kMarkerReaderCount, 12);
  for (int i = 0; i < 12; ++i) EXPECT_STREQ(SellerPhoneReader::MarkerReaderName(i), order[i]);
}

TEST(SellerPhoneReader, FetchesThePageWithTheBrowsersIdentity) {
  TestHttpServer server;
  server.On("/angebote/golf-1", TestHttpResponse::Text("<b>Kontakt</SPAN><A HREF=\"TEL:+49 30 1\">", "text/html"));
  server.On("/missing", TestHttpResponse::Status(404));
  // Requests to the public origin are sent to the local server while this object lives, so the
  // reader can be given the addresses it meets in real use.
  ScopedHttpRedirects redirect("https://www.autoscout24.de=" + server.Origin());
  SellerPhoneReader reader;
  // The counter is shared by the whole process and may already hold bytes of other tests, so the
  // difference is measured.
  const std::uint64_t before = TheDataVolumeCounter().Bytes();
  EXPECT_EQ(reader.ReadAutoscoutOfferPage("https://www.autoscout24.de/angebote/golf-1"), "+49 30 1");
  // LastRequest changes with each request, so the header is checked before the next page is
  // fetched.
  EXPECT_EQ(server.LastRequest().Header("User-Agent"), SellerPhoneReader::kUserAgent);
  // The page's length reaches the data volume of the status line.
  EXPECT_EQ(TheDataVolumeCounter().Bytes() - before,
            std::string("<b>Kontakt</SPAN><A HREF=\"TEL:+49 30 1\">").size());
  // A 404 answer gives an empty number. It is requested after the volume check, so its bytes
  // cannot disturb that sum.
  EXPECT_EQ(reader.ReadAutoscoutClassifiedPage("https://www.autoscout24.de/missing"), "");
  // A file address gives the empty string too, the same result as a page that could not be loaded.
  EXPECT_EQ(reader.ReadWithMarkerReader(0, "file:///etc/passwd"), "");
}

}  // namespace
