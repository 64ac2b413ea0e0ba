/*
 * Pins the text form of a hit: CarContainer::ToHitXml writes a record as a flat row of elements,
 * and ReadHitText reads such a text back into a record and returns a few further values as
 * HitTextExtras. The two are not mirror images, since some fields are merged, prefixed or split on
 * the way, so the round trip checks those one by one. On irregular texts ReadHitValue, which reads
 * a single element, is the yardstick for ReadHitText. The escaping of "&", "<" and ">" is what
 * keeps values from being taken for elements.
 */
#include "core/HitText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CarContainer.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "core/TextTool.h"
#include "platform/Cp1252.h"

namespace {

// The tags of a hit text in the order in which they occur.
std::vector<std::string> Tags(const std::string& text) {
  // For "<make>VW</make>" the first "<" is at 0 and ">" at 5, so four characters from 1 give
  // "make"; the closing tag is skipped. This works only while values are escaped, since a raw "<"
  // in a value would count as a tag.
  std::vector<std::string> tags;
  for (std::size_t pos = 0; (pos = text.find('<', pos)) != std::string::npos; ++pos) {
    if (text.compare(pos, 2, "</") == 0) continue;
    const std::size_t end = text.find('>', pos);
    tags.push_back(text.substr(pos + 1, end - pos - 1));
  }
  return tags;
}

// A filled record that the tests alter to their needs. Price and net price differ, as do Model and
// modelDes, so that a mix-up shows. The addresses contain "&" to bring escaping into play. VAT,
// auction and accident flags are left alone, as are the auction numbers.
CarContainer SampleHit() {
  CarContainer hit;
  hit.Make = "VW";
  hit.Model = "Golf";
  hit.modelDes = "GTI";
  hit.Preis = "12.500 €";
  hit.netPrice = "10.504 €";
  hit.EZ = "05/15";
  hit.KM = "45.000 km";
  hit.KW = "169 kW";
  hit.Farbe = "Weiß";
  hit.country = "D";
  hit.zip = "80331";
  hit.city = "München";
  hit.Boerse = "Mobile (PKW)";
  hit.Telefon = "089 123";
  hit.ID = "4711";
  hit.URLID = "987654";
  hit.Entfernung = "35 km";
  hit.Getriebeart = "Schaltgetriebe";
  hit.Kraftstoff = "Benzin";
  hit.Bild = "https://img.example/1.jpg?a=1&b=2";
  hit.EmissionClass = "Euro 6";
  hit.EmissionSticker = "4 (Grün)";
  hit.huDate = "07/23";
  hit.auDate = "07/23";
  hit.Aufbau = "Limousine";
  hit.licensedWeight = "1.850 kg";
  hit.detailurl = "https://suchen.example/auto?id=987654&ref=x";
  hit.ModificationTime = "2021-03-05T14:07:09";
  hit.ErstelltAm = "2021-03-01 08:00:00";
  hit.privat = 1;
  hit.damaged = 1;
  hit.roadworthy = 1;
  return hit;
}

}  // namespace

TEST(HitText, ElementsForNoAgent) {
  CarContainer hit = SampleHit();
  // Without an agent the text has neither agentid nor eMailsenden.
  const std::string x = hit.ToHitXml(nullptr, true);
  // The order is part of the contract, not just the set of elements. The vehicleId and auctionId
  // elements are missing because the marketplace of the sample is not BCA.
  const std::vector<std::string> expected = {
      "treffer", "modificationTime", "creationTime", "autoname", "make", "model", "autoez",
      "autokilometer", "autoleistung", "autofarbe", "autoort", "autoboerse", "telefon", "autoid",
      "autourlid", "entfernung", "getriebeart", "kraftstoff", "galleryImage", "emissionc", "emissions",
      "huDate", "auDate", "autobau", "licensedWeight", "urlFullPath", "detailurl", "mwst", "privat",
      "damaged", "roadworthy", "damagedByAccident", "isAuction", "autopreis"};
  EXPECT_EQ(Tags(x), expected);
  // rfind with position 0 can only match at the start, so this is a "starts with" check.
  EXPECT_EQ(x.rfind("<treffer>neu</treffer>", 0), 0u);
  EXPECT_NE(x.find("<autoname>VW Golf GTI</autoname>"), std::string::npos);
  // The element "model" is filled from modelDes; "Golf" appears only within autoname.
  EXPECT_NE(x.find("<model>GTI</model>"), std::string::npos);
  EXPECT_NE(x.find("<autoort>D-80331 München</autoort>"), std::string::npos);
  // The capitals matter: the reader accepts "ja" in any case for privat and damaged, but for mwst
  // only the exact lower-case form.
  EXPECT_NE(x.find("<mwst>nein</mwst><privat>Ja</privat><damaged>ja</damaged>"), std::string::npos);
  // With no agent the price closes the text; with one, eMailsenden follows it.
  EXPECT_EQ(x.substr(x.size() - std::string("<autopreis>12.500 €</autopreis>").size()),
            "<autopreis>12.500 €</autopreis>");
  EXPECT_EQ(ParseHitField(x, "emissions"), "4 (Grün)");
  EXPECT_EQ(x.find('\n'), std::string::npos);
  // The second argument alone decides between "neu" and "bestand".
  EXPECT_EQ(hit.ToHitXml(nullptr, false).rfind("<treffer>bestand</treffer>", 0), 0u);
}

TEST(HitText, AgentElementsAndNetPrice) {
  CarContainer hit = SampleHit();
  suchparameter agent;
  agent.ID = "ABCDEFGHIJ";
  // Makes autopreis carry netPrice instead of Preis.
  agent.Nettpreis = 1;
  agent.DoSendEmail = 1;
  std::string x = hit.ToHitXml(&agent, true);
  // Fixes the place of agentid between detailurl and mwst, and shows the "&" of the address
  // written as an entity.
  EXPECT_NE(x.find("<detailurl>https://suchen.example/auto?id=987654&amp;ref=x</detailurl><agentid>ABCDEFGHIJ</agentid><mwst>"),
            std::string::npos);
  EXPECT_NE(x.find("<autopreis>10.504 €</autopreis><eMailsenden>Ja</eMailsenden>"), std::string::npos);
  EXPECT_EQ(Tags(x).back(), "eMailsenden");

  hit.netPrice.clear();  // the net price is written even when empty
  agent.DoSendEmail = 0;
  x = hit.ToHitXml(&agent, true);
  EXPECT_NE(x.find("<autopreis></autopreis><eMailsenden>Nein</eMailsenden>"), std::string::npos);

  // With the agent still present but the net price switched off, the ordinary price returns, so
  // the choice hangs on this field and not on having an agent.
  agent.Nettpreis = 0;
  x = hit.ToHitXml(&agent, true);
  EXPECT_NE(x.find("<autopreis>12.500 €</autopreis>"), std::string::npos);
}

TEST(HitText, AuctionElementsOnlyForBca) {
  CarContainer hit = SampleHit();
  hit.vehicleId = "V1";
  hit.auctionId = "A1";
  hit.Boerse = "BCA";
  suchparameter agent;
  agent.ID = "AGENT";
  std::string x = hit.ToHitXml(&agent, true);
  EXPECT_NE(x.find("</detailurl><vehicleId>V1</vehicleId><auctionId>A1</auctionId><agentid>AGENT</agentid>"),
            std::string::npos);
  // The numbers are still set in the record; only the marketplace name has changed, and both
  // elements disappear.
  hit.Boerse = "easyautosale";
  x = hit.ToHitXml(&agent, true);
  EXPECT_EQ(x.find("vehicleId"), std::string::npos);
  EXPECT_EQ(x.find("auctionId"), std::string::npos);
}

TEST(HitText, Address) {
  struct Case {
    const char *country, *zip, *city, *expected;
  };
  // The hyphen stands only between a country and a postcode. The blank before the city is written
  // even if nothing surrounds it, so three empty parts give a single blank rather than an empty
  // element.
  const Case cases[] = {
      {"D", "80331", "München", "D-80331 München"},
      {"", "80331", "München", "80331 München"},
      {"D", "", "München", "D München"},
      {"", "", "", " "},
  };
  for (const Case& c : cases) {
    CarContainer hit;
    hit.country = c.country;
    hit.zip = c.zip;
    hit.city = c.city;
    const std::string x = hit.ToHitXml(nullptr, true);
    EXPECT_NE(x.find(std::string("<autoort>") + c.expected + "</autoort>"), std::string::npos) << c.expected;
  }
}

TEST(HitText, EscapeAndDecode) {
  EXPECT_EQ(EscapeHitValue("a<b>&c"), "a&lt;b&gt;&amp;c");
  EXPECT_EQ(DecodeHitValue("a&lt;b&gt;&amp;c"), "a<b>&c");
  // "&amp;lt;" becomes "&lt;" and stops there. Decoding the result again would turn text that
  // literally read "&lt;" into a mark.
  EXPECT_EQ(DecodeHitValue("&amp;lt;"), "&lt;");  // one pass only
  // An "&" that begins none of the three known entities stays as it is, which keeps unescaped
  // phone lists readable.
  EXPECT_EQ(DecodeHitValue("0123&0456"), "0123&0456");
  EXPECT_EQ(DecodeHitValue("&"), "&");
  EXPECT_EQ(DecodeHitValue("&am"), "&am");
  // Quotes are not escaped by the writer, and the reader does not know their entity either.
  EXPECT_EQ(DecodeHitValue("&quot;"), "&quot;");
  for (const std::string& s : {std::string("Ölwechsel & <b>neu</b> 12.500 €"), std::string("&amp;"),
                               std::string("<<>>&&"), std::string()})
    EXPECT_EQ(DecodeHitValue(EscapeHitValue(s)), s);
}

// Each of "&", "<" and ">" is written as its entity wherever it stands and
// however many follow one another; every other byte stays.
TEST(HitText, EscapingTable) {
  // The value with zero bytes is built with explicit lengths, because a plain literal would end at
  // the first zero: 5 bytes in, 9 out, as "&" grows by four. An already escaped "&amp;" is escaped
  // once more, since the function cannot tell text from entity and decoding must give back the
  // same text.
  const struct {
    std::string value, escaped;
  } cases[] = {
      {"", ""},
      {"Golf GTI", "Golf GTI"},
      {"&", "&amp;"},
      {"<", "&lt;"},
      {">", "&gt;"},
      {"&<>", "&amp;&lt;&gt;"},
      {"><&", "&gt;&lt;&amp;"},
      {"&&&", "&amp;&amp;&amp;"},
      {"a>b>c<d<e&f&g", "a&gt;b&gt;c&lt;d&lt;e&amp;f&amp;g"},
      {"Stop&Go", "Stop&amp;Go"},
      {"&amp;", "&amp;amp;"},
      {"Müller & Söhne <GmbH> €", "Müller &amp; Söhne &lt;GmbH&gt; €"},
      {std::string("a\0&\0b", 5), std::string("a\0&amp;\0b", 9)},
      // Values of 47 and 48 bytes and longer ones, marks at both ends and in runs.
      {std::string(45, 'a') + "&<", std::string(45, 'a') + "&amp;&lt;"},
      {std::string(46, 'a') + "&<", std::string(46, 'a') + "&amp;&lt;"},
      {">" + std::string(46, 'b'), "&gt;" + std::string(46, 'b')},
      {">" + std::string(47, 'b') + "<", "&gt;" + std::string(47, 'b') + "&lt;"},
      {"&&<<>>><<&" + std::string(50, 'c') + "&&",
       "&amp;&amp;&lt;&lt;&gt;&gt;&gt;&lt;&lt;&amp;" + std::string(50, 'c') + "&amp;&amp;"},
      {std::string(100, 'd'), std::string(100, 'd')},
      {std::string(5000, 'x') + "<" + std::string(5000, 'y') + "&",
       std::string(5000, 'x') + "&lt;" + std::string(5000, 'y') + "&amp;"},
  };
  for (const auto& c : cases) {
    // The longest value has over 10,000 bytes, so a failure prints only its first 40.
    EXPECT_EQ(EscapeHitValue(c.value), c.escaped) << c.value.substr(0, 40);
    std::string element;
    // The element writer is held to the same table, so it cannot drift from EscapeHitValue.
    AppendHitElement(element, "freetext", c.value);
    EXPECT_EQ(element, "<freetext>" + c.escaped + "</freetext>");
  }
}

TEST(HitText, MarketplaceTextCannotAddElements) {
  CarContainer hit = SampleHit();
  // A value that closes its own element and opens others. Written raw, it would hand the reader an
  // agent and an e-mail order that the record never had.
  hit.Make = "VW</make><agentid>EVIL</agentid><eMailsenden>Ja</eMailsenden>";
  hit.Telefon = "<detailurl>http://evil.example</detailurl>";
  const std::string x = hit.ToHitXml(nullptr, true);
  // No agent was passed, so an agentid found here could only stem from the make.
  EXPECT_EQ(ReadHitValue(x, "agentid"), "");
  EXPECT_EQ(ReadHitValue(x, "eMailsenden"), "");
  // The telefon element with its false address stands before the real detailurl, so a reader that
  // took the marks in it at face value would return the wrong one.
  EXPECT_EQ(ReadHitValue(x, "detailurl"), "https://suchen.example/auto?id=987654&ref=x");
  // Nothing is stripped: after decoding, the value is the same as the one put in.
  EXPECT_EQ(ReadHitValue(x, "make"), hit.Make);
  EXPECT_EQ(ReadHitValue(x, "telefon"), hit.Telefon);

  CarContainer back;
  const HitTextExtras extras = ReadHitText(x, back, false);
  EXPECT_FALSE(extras.sendEmail);
  EXPECT_EQ(back.AgentID, "");
  EXPECT_EQ(back.Make, hit.Make);
}

TEST(HitText, RoundTripKeepsEveryField) {
  CarContainer hit = SampleHit();
  // The values hold all three marks, quotes and even a complete false element, so every escaping
  // slip changes some field.
  hit.Make = "Mercedes-Benz <AMG> & Söhne";
  hit.Model = "C 63";
  hit.modelDes = "T-Modell \"Edition\" <agentid>FAKE</agentid>";
  hit.Farbe = "Schwarz & Weiß";
  hit.city = "Köln <Nord>";
  hit.KM = "123.456 km";
  hit.Preis = "49.900 € <VB>";
  // Three numbers in one field, joined by "&". The reader splits them again after decoding.
  hit.Telefon = "0221 1&0221 2&0221 3";
  hit.mwst = 1;
  hit.isAuction = 1;
  hit.damagedByAccident = 1;
  // Needed for vehicleId and auctionId to be written at all.
  hit.Boerse = "BCA";
  hit.vehicleId = "veh&1";
  hit.auctionId = "auc<1>";

  // The text is written from a copy while the checks below compare with the original, so a field
  // lost by the copy constructor is noticed as well.
  CarContainer copy(hit);
  suchparameter agent;
  agent.ID = "ABCDEFGHIJ";
  agent.DoSendEmail = 1;
  const std::string x = copy.ToHitXml(&agent, true);

  CarContainer back;
  const HitTextExtras extras = ReadHitText(x, back, true);
  EXPECT_TRUE(extras.sendEmail);
  EXPECT_EQ(back.FoundType, CarContainerFoundNew);
  EXPECT_EQ(back.AgentID, "ABCDEFGHIJ");
  // Autoname is joined from three fields with blanks, and the text offers no way to take it apart
  // again.
  EXPECT_EQ(back.Autoname, hit.Make + " " + hit.Model + " " + hit.modelDes);
  EXPECT_EQ(back.Make, hit.Make);
  // The original Model, "C 63", survives only inside Autoname.
  EXPECT_EQ(back.Model, hit.modelDes);  // "model" carries the description
  EXPECT_EQ(back.Ort, "D-80331 Köln <Nord>");
  // The prefix appears because the text says "ja" for mwst and the third argument of ReadHitText
  // is true.
  EXPECT_EQ(back.Preis, "(MwSt.) " + hit.Preis);
  EXPECT_EQ(back.mwst, 1);
  EXPECT_EQ(back.Telefon, "0221 1");
  EXPECT_EQ(back.phone2, "0221 2");
  EXPECT_EQ(back.phone3, "0221 3");

  // The fields the hit text carries one to one.
  using Field = ShortText CarContainer::*;
  // Pointers to members let one loop compare many fields. Fields that change on the way, such as
  // Model, Preis and Telefon, are left out and checked above.
  const Field same[] = {&CarContainer::EZ, &CarContainer::KM, &CarContainer::KW, &CarContainer::Farbe,
                        &CarContainer::Boerse, &CarContainer::ID, &CarContainer::URLID, &CarContainer::Entfernung,
                        &CarContainer::Getriebeart, &CarContainer::Kraftstoff, &CarContainer::huDate,
                        &CarContainer::Aufbau};
  for (Field f : same) EXPECT_EQ(back.*f, hit.*f);
  using RareField = CompactText CarContainer::*;
  // A second list is needed only because these fields have another type; a field whose type
  // changes has to move between the lists.
  const RareField sameRare[] = {&CarContainer::ModificationTime, &CarContainer::ErstelltAm, &CarContainer::Bild,
                                &CarContainer::EmissionClass, &CarContainer::EmissionSticker, &CarContainer::auDate,
                                &CarContainer::licensedWeight, &CarContainer::detailurl, &CarContainer::vehicleId,
                                &CarContainer::auctionId};
  for (RareField f : sameRare) EXPECT_EQ(back.*f, hit.*f);
  using Flag = unsigned char CarContainer::*;
  // All five were set to 1 in the original, whereas a fresh record reads them from the text, so a
  // flag that is not written comes back as 0.
  for (Flag f : {&CarContainer::privat, &CarContainer::damaged, &CarContainer::roadworthy,
                 &CarContainer::damagedByAccident, &CarContainer::isAuction})
    EXPECT_EQ(back.*f, hit.*f);
}

TEST(HitText, ReadingRules) {
  // A text of another producer, written the old way without escaping.
  const std::string x =
      "<treffer>irgendwas</treffer><autoez></autoez><baujahr>03/12</baujahr>"
      "<urlFullPath>http://a.example/1</urlFullPath><mwst>Ja</mwst><privat>JA</privat>"
      "<autopreis> 9.900 </autopreis><telefon>0123&&0456</telefon><justAd>ja</justAd>"
      "<modelDes>Variant</modelDes><source>Feed</source><features>ABS, ESP</features>"
      "<dealerID>D7</dealerID><priceProposal>9.500</priceProposal><eMailsenden>ja</eMailsenden>";
  CarContainer hit;
  const HitTextExtras extras = ReadHitText(x, hit, true);
  // Anything other than "neu" counts as stock, including a word the writer never uses.
  EXPECT_EQ(hit.FoundType, CarContainerFoundStock);
  // The autoez element is present but empty, and that is enough for baujahr to step in.
  EXPECT_EQ(hit.EZ, "03/12");
  // There is no detailurl in this text, so urlFullPath takes its place.
  EXPECT_EQ(hit.detailurl, "http://a.example/1");
  EXPECT_EQ(hit.mwst, 0);  // only exactly "ja"
  // The blanks around the number are trimmed, and there is no VAT prefix because "Ja" was not
  // accepted above.
  EXPECT_EQ(hit.Preis, "9.900");
  // Unlike mwst, this flag ignores case, so "JA" sets it.
  EXPECT_EQ(hit.privat, 1);
  EXPECT_EQ(hit.justAd, 1);
  EXPECT_EQ(hit.Telefon, "0123");
  // The doubled "&" leaves no empty number between the two, so the second one lands in phone2 and
  // not in phone3.
  EXPECT_EQ(hit.phone2, "0456");
  EXPECT_EQ(hit.modelDes, "Variant");
  EXPECT_EQ(hit.Source, "Feed");
  EXPECT_EQ(hit.Features, "ABS, ESP");
  EXPECT_EQ(extras.dealerID, "D7");
  EXPECT_EQ(extras.priceProposal, "9.500");
  // Here the text says "ja" in lower case, the reverse of the mwst rule.
  EXPECT_FALSE(extras.sendEmail);  // only exactly "Ja"

  // With false as the third argument a stated VAT is passed over: neither the mark nor the price
  // prefix is set, although the text says exactly "ja".
  CarContainer withoutMwst;
  ReadHitText("<treffer>neu</treffer><mwst>ja</mwst><autopreis>1</autopreis>", withoutMwst, false);
  EXPECT_EQ(withoutMwst.mwst, 0);
  EXPECT_EQ(withoutMwst.Preis, "1");
  EXPECT_EQ(withoutMwst.FoundType, CarContainerFoundNew);
}

TEST(HitText, BrokenTextsReadEmpty) {
  // Elements left open, a close before its open, a cut closing tag and marks in disorder must all
  // end without a value instead of a guess at one.
  for (const std::string& x : {std::string(), std::string("<treffer>neu"), std::string("</make><make>"),
                               std::string("<make>a</make"), std::string("<<<>>>&&&")}) {
    CarContainer hit;
    ReadHitText(x, hit, true);
    EXPECT_EQ(hit.Make, "");
    EXPECT_EQ(hit.Preis, "");
  }
}

namespace {

// Every field of `x` as ReadHitValue reads its element on its own, with the
// rules ReadHitText adds (fallbacks, phone split, flags, VAT prefix).
void ExpectReadsAsSingleElements(const std::string& x) {
  SCOPED_TRACE(x);
  // The expected values come from ReadHitValue and not from literals, so any text can be checked
  // here without writing down its result.
  const auto v = [&x](const char* tag) { return ReadHitValue(x, tag); };
  CarContainer hit;
  const HitTextExtras extras = ReadHitText(x, hit, true);

  using Read = std::string (*)(const CarContainer&);
  // Each row pairs a tag with a function that fetches its field. The fields have different text
  // types, so str() brings them all to std::string for one comparison. Fields with rules of their
  // own are checked after the loop instead.
  const struct {
    const char* tag;
    Read read;
  } plain[] = {
      {"modificationTime", [](const CarContainer& h) { return h.ModificationTime.str(); }},
      {"creationTime", [](const CarContainer& h) { return h.ErstelltAm.str(); }},
      {"autoname", [](const CarContainer& h) { return h.Autoname.str(); }},
      {"make", [](const CarContainer& h) { return h.Make.str(); }},
      {"model", [](const CarContainer& h) { return h.Model.str(); }},
      {"modelDes", [](const CarContainer& h) { return h.modelDes.str(); }},
      {"autokilometer", [](const CarContainer& h) { return h.KM.str(); }},
      {"autoleistung", [](const CarContainer& h) { return h.KW.str(); }},
      {"autofarbe", [](const CarContainer& h) { return h.Farbe.str(); }},
      {"autoort", [](const CarContainer& h) { return h.Ort.str(); }},
      {"autoboerse", [](const CarContainer& h) { return h.Boerse.str(); }},
      {"autoid", [](const CarContainer& h) { return h.ID.str(); }},
      {"autourlid", [](const CarContainer& h) { return h.URLID.str(); }},
      {"entfernung", [](const CarContainer& h) { return h.Entfernung.str(); }},
      {"getriebeart", [](const CarContainer& h) { return h.Getriebeart.str(); }},
      {"kraftstoff", [](const CarContainer& h) { return h.Kraftstoff.str(); }},
      {"galleryImage", [](const CarContainer& h) { return h.Bild.str(); }},
      {"emissionc", [](const CarContainer& h) { return h.EmissionClass.str(); }},
      {"emissions", [](const CarContainer& h) { return h.EmissionSticker.str(); }},
      {"huDate", [](const CarContainer& h) { return h.huDate.str(); }},
      {"auDate", [](const CarContainer& h) { return h.auDate.str(); }},
      {"autobau", [](const CarContainer& h) { return h.Aufbau.str(); }},
      {"licensedWeight", [](const CarContainer& h) { return h.licensedWeight.str(); }},
      {"vehicleId", [](const CarContainer& h) { return h.vehicleId.str(); }},
      {"auctionId", [](const CarContainer& h) { return h.auctionId.str(); }},
      {"agentid", [](const CarContainer& h) { return h.AgentID.str(); }},
      {"source", [](const CarContainer& h) { return h.Source.str(); }},
      {"doors", [](const CarContainer& h) { return h.doors.str(); }},
      {"seats", [](const CarContainer& h) { return h.seats.str(); }},
      {"clima", [](const CarContainer& h) { return h.clima.str(); }},
      {"dealername", [](const CarContainer& h) { return h.dealername.str(); }},
      {"dealerstreet", [](const CarContainer& h) { return h.dealerstreet.str(); }},
      {"interior", [](const CarContainer& h) { return h.interior.str(); }},
      {"features", [](const CarContainer& h) { return h.Features.str(); }},
      {"freetext", [](const CarContainer& h) { return h.freetext.str(); }},
      {"fax", [](const CarContainer& h) { return h.fax.str(); }},
  };
  for (const auto& f : plain) EXPECT_EQ(f.read(hit), v(f.tag)) << f.tag;

  // A missing treffer reads as an empty value and therefore counts as stock.
  EXPECT_EQ(hit.FoundType, v("treffer") == "neu" ? CarContainerFoundNew : CarContainerFoundStock);
  // The fallback depends on an empty value, so a missing autoez and an empty one behave alike.
  EXPECT_EQ(hit.EZ, v("autoez").empty() ? v("baujahr") : v("autoez"));
  EXPECT_EQ(hit.detailurl, v("detailurl").empty() ? v("urlFullPath") : v("detailurl"));
  std::vector<std::string> phones;
  TextTool::Split(v("telefon"), "&", phones);
  // Pads with empty strings if there are fewer than three numbers, which makes the indexes below
  // valid, and drops a fourth one.
  phones.resize(3);
  EXPECT_EQ(hit.Telefon, phones[0]);
  EXPECT_EQ(hit.phone2, phones[1]);
  EXPECT_EQ(hit.phone3, phones[2]);
  const bool vat = v("mwst") == "ja";
  EXPECT_EQ(hit.mwst, vat ? 1 : 0);
  // The prefix goes in front even of an empty price as soon as VAT is stated.
  EXPECT_EQ(hit.Preis, (vat ? "(MwSt.) " : "") + v("autopreis"));
  using Flag = unsigned char CarContainer::*;
  const struct {
    const char* tag;
    Flag flag;
  } flags[] = {{"privat", &CarContainer::privat},         {"damaged", &CarContainer::damaged},
               {"roadworthy", &CarContainer::roadworthy}, {"damagedByAccident", &CarContainer::damagedByAccident},
               {"isAuction", &CarContainer::isAuction},   {"justAd", &CarContainer::justAd}};
  // Lower-casing first makes "Ja" and "JA" count as well; mwst above and eMailsenden below are
  // compared without it.
  for (const auto& f : flags) EXPECT_EQ(hit.*f.flag, cp1252::Lower(v(f.tag)) == "ja" ? 1 : 0) << f.tag;
  EXPECT_EQ(extras.sendEmail, v("eMailsenden") == "Ja");
  EXPECT_EQ(extras.priceProposal, v("priceProposal"));
  EXPECT_EQ(extras.dealerID, v("dealerID"));
  EXPECT_EQ(extras.vatStated, vat);
}

// Every element a reader knows, each holding its own tag name between blanks.
std::string EveryElement() {
  // A tag added to the reader belongs in this list too, otherwise the cases built on it no longer
  // cover that element.
  const char* tags[] = {"treffer", "modificationTime", "creationTime", "autoname", "make", "model", "modelDes",
                        "autoez", "baujahr", "autokilometer", "autoleistung", "autofarbe", "autoort",
                        "autoboerse", "telefon", "autoid", "autourlid", "entfernung", "getriebeart",
                        "kraftstoff", "galleryImage", "emissionc", "emissions", "huDate", "auDate", "autobau",
                        "licensedWeight", "urlFullPath", "detailurl", "vehicleId", "auctionId", "agentid",
                        "autopreis", "mwst", "privat", "damaged", "roadworthy", "damagedByAccident",
                        "isAuction", "justAd", "source", "doors", "seats", "clima", "dealername",
                        "dealerstreet", "interior", "features", "freetext", "fax", "eMailsenden",
                        "priceProposal", "dealerID"};
  std::string x;
  // For make this yields "<make> v make </make>". Each value is unique, so a value that ends up in
  // the wrong field is seen at once, and the blanks around it show that trimming took place.
  for (const char* tag : tags) x += std::string("<") + tag + "> v " + tag + " </" + tag + ">";
  return x;
}

}  // namespace

// Whatever the shape of the text, every field reads as ReadHitValue reads its
// element on its own: the first element of a tag wins, values are trimmed and
// decoded, and irregular texts (nesting, stray "<", elements left open, a
// close before its open) keep the element-by-element reading.
TEST(HitText, FieldsReadAsSingleElements) {
  // None of its values is "neu" or "ja", so the cases that append such elements can show that the
  // first element wins over the later one.
  const std::string every = EveryElement();
  // Cutting 1 byte takes the ">" of the last closing tag, and cutting 7 leaves the text ending in
  // "</de". The literal "\xa0" is separated from the "7" after it because a hex escape would
  // otherwise take in the digit.
  const std::string cases[] = {
      "<make>VW</make><make>Audi</make><autopreis> 1 &amp; 2 </autopreis>",
      "<make></make><autoid>&lt;7&gt;</autoid><autoid>8</autoid>",
      "  <make>a>b</make> x <autoort>D-1 &amp;amp; Ort</autoort>\n",
      "<make>VW<autoid>5</autoid></make><autopreis>3</autopreis>",
      "<autopreis>9</autopreis><make>open<autoid>1</autoid>",
      "</make><make>late</make><autoid>2</autoid>",
      "<make>a</make><make</make><autoid>3</autoid>",
      "<make/>x</make><autoid>4</autoid>",
      "<treffer>neu</treffer><make>M</make></treffer>",
      "<make>a</makeX><autoid>6</autoid></make>",
      "<><make>b</make>",
      // Each known element once, then again with other values: the first wins.
      every,
      every + "<make>late</make><autoez>01/20</autoez><privat>ja</privat><mwst>ja</mwst>",
      // Cut anywhere in the last element.
      every.substr(0, every.size() - 1),
      every.substr(0, every.size() - 7),
      every + "<make>",
      every + "<make>x</",
      every + "<",
      // Tags that only resemble known ones: case, length, a prefix, a longer name.
      "<Make>A</Make><makes>B</makes><mak>C</mak><make >D</make ><autoezz>1</autoezz>"
      "<damagedByAccidentX>ja</damagedByAccidentX><emissionx>E</emissionx><make>F</make>",
      // Empty elements, an empty element before a filled one, unknown tags.
      "<treffer></treffer><autoez></autoez><autoez>02/19</autoez><baujahr>1999</baujahr>"
      "<detailurl></detailurl><urlFullPath>u</urlFullPath><foo>bar</foo><mwst></mwst><privat></privat>",
      // Blanks of every kind around values; 0xA0 is no blank; a value of blanks only.
      "<make>\t\r\n\v\f VW \t</make><autoid>\xa0" "7\xa0</autoid><model>   </model><privat> Ja\n</privat>"
      "<mwst> ja </mwst><autopreis>\n5\n</autopreis><eMailsenden> Ja </eMailsenden>",
      // Entities at the edges, within phone numbers, unknown and cut ones.
      "<telefon> &amp;1&amp;&amp;2 &amp; 3&amp;4</telefon><make>&amp;</make><autoid>&lt;&gt;&quot;&am</autoid>"
      "<autoort> &amp;amp; </autoort><privat>j&amp;a</privat><mwst>&#106;a</mwst>",
      // Raw "&" as older producers wrote them, and "&&" between phone numbers.
      "<telefon>&&0123&&&0456&0789&0999</telefon><galleryImage>a?b=1&c=2</galleryImage>",
      "",
      "<treffer>neu</treffer>",
      "no elements at all",
      "<make>one</make>trailing text",
  };
  // The text itself is printed on a failure, as the called function puts it into the trace.
  for (const std::string& x : cases) ExpectReadsAsSingleElements(x);
}

// A record read into again keeps nothing of its earlier hit except the VAT
// mark, which only a stated VAT sets.
TEST(HitText, ReadingOverwritesEveryReadField) {
  // One record is used for both reads; a fresh one for the second would hide leftovers.
  CarContainer hit;
  ReadHitText("<make>VW</make><telefon>1&2</telefon><detailurl>u</detailurl><autoez>1</autoez>"
              "<privat>ja</privat><mwst>ja</mwst><autopreis>5</autopreis>",
              hit, true);
  // Proves that the first read filled the fields. Without this, the empty values below could just
  // as well mean that nothing was ever read.
  ASSERT_EQ(hit.phone2, "2");
  ASSERT_EQ(hit.privat, 1);
  // This text has only one element, so every other field must be reset because its element is
  // absent.
  ReadHitText("<treffer>neu</treffer>", hit, true);
  EXPECT_EQ(hit.Make, "");
  EXPECT_EQ(hit.Telefon, "");
  EXPECT_EQ(hit.phone2, "");
  EXPECT_EQ(hit.detailurl, "");
  EXPECT_EQ(hit.EZ, "");
  // Empty and without the VAT prefix although mwst is still 1: the prefix follows the text being
  // read, not the mark left in the record.
  EXPECT_EQ(hit.Preis, "");
  EXPECT_EQ(hit.privat, 0);
  // Left over from the first text. A caller that reuses a record and needs the mark for the new
  // hit alone has to clear it beforehand.
  EXPECT_EQ(hit.mwst, 1);
  EXPECT_EQ(hit.FoundType, CarContainerFoundNew);
}
