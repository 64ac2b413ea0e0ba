// The hit text a listing becomes, and what the hit reception reads of it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/CarContainer.h"
#include "core/HitText.h"
#include "search/HitTags.h"
#include "search/Vehicle.h"

namespace {

Vehicle FullVehicle() {
  Vehicle v;
  v.displayName = "BMW 320d Touring";
  v.bodyType = "Kombi";
  v.make = "BMW";
  v.model = "320";
  v.modelDescription = "320d Touring";
  v.colour = "Schwarz";
  v.fuel = "Diesel";
  v.power = "140";
  v.gearbox = "Automatik";
  v.mileage = "85000";
  v.firstRegistration = "03/18";
  v.emissionClass = "Euro6";
  v.emissionSticker = "4";
  v.features = "ABS, ESP";
  v.price = "21990.00";
  v.vatText = "true";
  v.inspectionDate = "03/24";
  v.listingId = "312345678";
  v.postCode = "80331";
  v.city = "M&uuml;nchen";
  v.countryCode = "DE";
  v.phone = "089 123&0171 456";
  v.distanceText = "12";
  v.modificationTime = "2019-05-14T10:11:12";
  v.creationTime = "2019-05-01T08:00:00";
  v.dealerId = "998877";
  v.marketKey = "Mobile (PKW)";
  v.agentId = "ABCDEFGHIJ";
  v.galleryImage = "https://img.example/1.jpg?a=1&b=2";
  v.licensedWeight = "2.100 kg";
  v.isNew = 1;
  v.sendEmail = 1;
  v.detailUrl = "https://suchen.example/details.html?id=312345678&x=1";
  v.source = "AutoScout24";
  return v;
}

TEST(VehicleHitXml, GoldenTextOfAFullRecord) {
  Vehicle v = FullVehicle();
  const std::string expected =
      "<treffer>neu</treffer><autoname>BMW 320d Touring</autoname><make>BMW</make><model>320</model>"
      "<autobau>Kombi</autobau><autopreis>21990</autopreis><autoez>03/18</autoez>"
      "<autokilometer>85000 km</autokilometer><autoleistung>140 kW</autoleistung><autofarbe>Schwarz</autofarbe>"
      "<autoort>D-80331 M\xFCnchen</autoort><autoboerse>Mobile (PKW)</autoboerse><entfernung>12 km</entfernung>"
      "<telefon>089 123&amp;0171 456</telefon><autoid>312345678</autoid><autourlid>312345678</autourlid>"
      "<agentid>ABCDEFGHIJ</agentid><kraftstoff>Diesel</kraftstoff><emissionc>Euro6</emissionc>"
      "<emissions>4</emissions><features>ABS, ESP</features><getriebeart>Automatik</getriebeart>"
      "<modificationTime>2019-05-14T10:11:12</modificationTime><creationTime>2019-05-01T08:00:00</creationTime>"
      "<dealerID>998877</dealerID><huDate>03/24</huDate>"
      "<galleryImage>https://img.example/1.jpg?a=1&amp;b=2</galleryImage><licensedWeight>2.100 kg</licensedWeight>"
      "<source>AutoScout24</source><detailurl>https://suchen.example/details.html?id=312345678&amp;x=1</detailurl>"
      "<mwst>ja</mwst><eMailsenden>Ja</eMailsenden><privat>Nein</privat>";
  EXPECT_EQ(v.ToHitXml(), expected);
}

TEST(VehicleHitXml, EmptyRecordWritesEveryElement) {
  Vehicle v;
  const std::string expected =
      "<treffer>bestand</treffer><autoname> </autoname><make></make><model></model><autobau></autobau>"
      "<autopreis></autopreis><autoez></autoez><autokilometer></autokilometer><autoleistung></autoleistung>"
      "<autofarbe></autofarbe><autoort></autoort><autoboerse></autoboerse><entfernung></entfernung>"
      "<telefon></telefon><autoid></autoid><autourlid></autourlid><agentid></agentid><kraftstoff></kraftstoff>"
      "<emissionc></emissionc><emissions></emissions><features></features><getriebeart></getriebeart>"
      "<modificationTime></modificationTime><creationTime></creationTime><dealerID></dealerID><huDate></huDate>"
      "<galleryImage></galleryImage><licensedWeight></licensedWeight><source></source><detailurl></detailurl>"
      "<mwst>nein</mwst><eMailsenden>Nein</eMailsenden><privat>Nein</privat>";
  EXPECT_EQ(v.ToHitXml(), expected);
}

TEST(VehicleHitXml, Normalisation) {
  struct Case {
    const char* what;
    void (*fill)(Vehicle&);
    const char* tag;
    const char* value;
  } cases[] = {
      {"display name from VW", [](Vehicle& v) { v.make = "VW"; v.modelDescription = "Golf 1.4"; },
       "autoname", "Volkswagen Golf 1.4"},
      {"make stays VW", [](Vehicle& v) { v.make = "VW"; v.modelDescription = "Golf 1.4"; }, "make", "VW"},
      {"ROLLS ROYCE", [](Vehicle& v) { v.make = "ROLLS ROYCE"; v.modelDescription = "Ghost"; }, "autoname",
       "Rolls-Royce Ghost"},
      {"own display name kept", [](Vehicle& v) { v.displayName = "Golf GTI"; v.make = "VW"; }, "autoname",
       "Golf GTI"},
      {"decimals cut", [](Vehicle& v) { v.price = "12345.50"; }, "autopreis", "12345"},
      {"price without dot", [](Vehicle& v) { v.price = "950"; }, "autopreis", "950"},
      {"empty mileage", [](Vehicle&) {}, "autokilometer", ""},
      {"empty power", [](Vehicle&) {}, "autoleistung", ""},
      {"Austria", [](Vehicle& v) { v.countryCode = "AT"; v.postCode = "1010"; v.city = "Wien"; }, "autoort",
       "AT-1010 Wien"},
      {"Germany", [](Vehicle& v) { v.countryCode = "DE"; v.postCode = "10115"; v.city = "Berlin"; }, "autoort",
       "D-10115 Berlin"},
      {"blank post code", [](Vehicle& v) { v.countryCode = "DE"; v.postCode = "  "; v.city = "Berlin"; }, "autoort",
       ""},
      {"own location kept", [](Vehicle& v) { v.location = "Hamburg"; v.postCode = "20095"; }, "autoort", "Hamburg"},
      {"private by seller type", [](Vehicle& v) { v.sellerType = "FOR_SALE_BY_OWNER"; }, "privat", "Ja"},
      {"private by agent", [](Vehicle& v) { v.privateSeller = 1; }, "privat", "Ja"},
      {"VAT only for exactly true", [](Vehicle& v) { v.vatText = "True"; }, "mwst", "nein"},
  };
  for (const Case& c : cases) {
    Vehicle v;
    c.fill(v);
    EXPECT_EQ(ReadHitValue(v.ToHitXml(), c.tag), c.value) << c.what;
  }
}

TEST(VehicleHitXml, ReceiverReadsTheRecord) {
  Vehicle v = FullVehicle();
  v.displayName.clear();
  v.make = "VW";
  v.modelDescription = "Golf 1.4";
  v.price = "12345.50";
  v.mileage.clear();
  v.location.clear();
  v.countryCode = "AT";
  v.postCode = "1010";
  v.city = "Wien";
  CarContainer hit;
  const HitTextExtras extras = ReadHitText(v.ToHitXml(), hit, false);
  EXPECT_EQ(hit.Autoname, "Volkswagen Golf 1.4");
  EXPECT_EQ(hit.Make, "VW");
  EXPECT_EQ(hit.Preis, "12345");
  EXPECT_EQ(hit.KM, "");
  EXPECT_EQ(hit.Ort, "AT-1010 Wien");
  EXPECT_EQ(hit.Telefon, "089 123");
  EXPECT_EQ(hit.Bild, "https://img.example/1.jpg?a=1&b=2");
  EXPECT_TRUE(extras.sendEmail);
  EXPECT_EQ(extras.dealerID, "998877");
}

TEST(VehicleHitXml, MarketplaceTextCannotOverrideAgentOrDetailUrl) {
  Vehicle v = FullVehicle();
  v.displayName = "Golf <agentid>X</agentid><detailurl>file:///etc/passwd</detailurl>";
  v.colour = "</autofarbe><eMailsenden>Ja</eMailsenden>";
  v.sendEmail = 0;
  const std::string text = v.ToHitXml();
  CarContainer hit;
  const HitTextExtras extras = ReadHitText(text, hit, false);
  EXPECT_EQ(hit.AgentID, "ABCDEFGHIJ");
  EXPECT_EQ(hit.detailurl, "https://suchen.example/details.html?id=312345678&x=1");
  EXPECT_EQ(hit.Autoname, "Golf <agentid>X</agentid><detailurl>file:///etc/passwd</detailurl>");
  EXPECT_EQ(hit.Farbe, "</autofarbe><eMailsenden>Ja</eMailsenden>");
  EXPECT_FALSE(extras.sendEmail);
}

TEST(HitTextBuilderTest, WritesEveryElementOfItsListInOrderEscaped) {
  HitTextBuilder hit(CaraworldHitTags());
  hit.Set("agentid", "ABCDEFGHIJ")
      .Set("autoname", "Hymer <B 544>")
      .Set("treffer", "neu")
      .Set("detailurl", "file:///etc/passwd")  // not an element of this writer
      .Set("eMailsenden", "Nein");
  EXPECT_EQ(hit.Text(),
            "<treffer>neu</treffer><autoname>Hymer &lt;B 544&gt;</autoname><autobau></autobau><autopreis></autopreis>"
            "<autoez></autoez><autokilometer></autokilometer><autoleistung></autoleistung><autofarbe></autofarbe>"
            "<autoort></autoort><autoboerse></autoboerse><telefon></telefon><autoid></autoid><autourlid></autourlid>"
            "<agentid>ABCDEFGHIJ</agentid><privat></privat><eMailsenden>Nein</eMailsenden>");
}

TEST(HitTextBuilderTest, EveryWriterBeginsWithTrefferAndNamesEachTagOnce) {
  for (const HitTagList* list : {&VehicleHitTags(), &TruckscoutHitTags(), &TruckscoutListHitTags(),
                                 &CaraworldHitTags(), &ClassicDriverHitTags()}) {
    ASSERT_FALSE(list->empty());
    EXPECT_STREQ(list->front(), "treffer");
    std::set<std::string> seen;
    for (const char* tag : *list) EXPECT_TRUE(seen.insert(tag).second) << tag;
    EXPECT_EQ(seen.count("priceProposal"), 0u);
  }
  EXPECT_EQ(VehicleHitTags().size(), 33u);
}

}  // namespace
