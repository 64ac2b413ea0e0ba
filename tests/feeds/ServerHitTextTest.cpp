// The hit text of a server vehicle: golden texts of a full and an empty
// record, and the main window's reader gets every field back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CarContainer.h"
#include "core/HitText.h"
#include "feeds/ZRServerFilterBase.h"

namespace {

// A record with nearly all fields filled, built anew on each call, so a test may change its copy
// freely. The three phones and the fax end in 1 to 4 and the two prices differ, so a mix-up shows
// in the texts. vehicleClass and readState are not set.
VehicleDetails FullVehicle() {
  VehicleDetails v;
  v.modificationDate = "2024-03-15T10:00:00+01:00";
  v.creationDate = "2024-03-01T09:00:00+01:00";
  v.make = "Mercedes-Benz";
  v.model = "C 200";
  // Text that looks like an agent id element, placed in a field that is written before the real
  // agentid. Unescaped, it would offer a reader a wrong id first; the "&" checks the third kind of
  // entity.
  v.modelDescription = "C 200 <agentid>X</agentid> & Co";
  v.firstRegistration = "05/19";
  v.mileage = "45000 km";
  v.power = "135 kW";
  v.exteriorColor = "Weiß metallic";
  v.sellerCountry = "DE";
  v.sellerZipcode = "80331";
  v.sellerCity = "München";
  v.marketKey = "Mobile (PKW)";
  v.phone = "+49 89 1";
  v.phone2 = "+49 170 2";
  v.phone3 = "+49 89 3";
  v.fax = "+49 89 4";
  v.adId = "123456";
  v.distance = "12 km";
  v.gearbox = "Automatik";
  v.fuel = "Benzin";
  v.constructionYear = "2019";
  v.imageUrls = "http://img/1.jpg | http://img/2.jpg";
  v.emissionClass = "EURO6";
  v.emissionSticker = "4 (Grün)";
  v.doors = "4/5";
  v.seats = "5";
  v.climatisation = "Klimaautomatik";
  v.sellerName = "Autohaus Süd";
  v.sellerStreet = "Hauptstr. 1";
  v.interiorType = "Teilleder";
  v.features = "ABS, ESP";
  v.description = "Top & gepflegt";
  v.category = "Limousine";
  v.licensedWeight = "2000";
  v.generalInspection = "05/25";
  v.emissionsInspection = "05/25";
  // The "&" between the query parameters must appear as an entity in the hit text and come back as
  // a single character on reading.
  v.detailUrl = "http://example.invalid/a?b=1&c=2";
  v.damageUnrepaired = 1;
  v.roadworthy = 1;
  v.accidentDamaged = 0;
  v.vatable = 1;
  v.price = "25900";
  v.netPrice = "21765";
  v.privateSeller = 0;
  v.newListing = 1;
  return v;
}

// The whole text is compared, so the order of the elements is fixed as well as their content. The
// ad id fills both autoid and autourlid, and detailurl appears twice, after auDate and again at
// the end.
TEST(ServerHitText, FullRecordGolden) {
  const std::string expected =
      "<treffer>neu</treffer>"
      "<modificationTime>2024-03-15T10:00:00+01:00</modificationTime>"
      "<creationTime>2024-03-01T09:00:00+01:00</creationTime>"
      "<autoname>Mercedes-Benz C 200 &lt;agentid&gt;X&lt;/agentid&gt; &amp; Co</autoname>"
      "<make>Mercedes-Benz</make>"
      "<model>C 200</model>"
      "<modelDes>C 200 &lt;agentid&gt;X&lt;/agentid&gt; &amp; Co</modelDes>"
      "<autoez>05/19</autoez>"
      "<autokilometer>45000 km</autokilometer>"
      "<autoleistung>135 kW</autoleistung>"
      "<autofarbe>Weiß metallic</autofarbe>"
      "<autoort>DE-80331 München</autoort>"
      "<autoboerse>Mobile (PKW)</autoboerse>"
      "<telefon>+49 89 1&amp;+49 170 2&amp;+49 89 3</telefon>"
      "<fax>+49 89 4</fax>"
      "<autoid>123456</autoid>"
      "<autourlid>123456</autourlid>"
      "<agentid>AGENTABCDE</agentid>"
      "<entfernung>12 km</entfernung>"
      "<getriebeart>Automatik</getriebeart>"
      "<kraftstoff>Benzin</kraftstoff>"
      "<baujahr>2019</baujahr>"
      "<galleryImage>http://img/1.jpg | http://img/2.jpg</galleryImage>"
      "<emissionc>EURO6</emissionc>"
      "<emissions>4 (Grün)</emissions>"
      "<doors>4/5</doors>"
      "<seats>5</seats>"
      "<clima>Klimaautomatik</clima>"
      "<dealername>Autohaus Süd</dealername>"
      "<dealerstreet>Hauptstr. 1</dealerstreet>"
      "<interior>Teilleder</interior>"
      "<features>ABS, ESP</features>"
      "<freetext>Top &amp; gepflegt</freetext>"
      "<autobau>Limousine</autobau>"
      "<licensedWeight>2000</licensedWeight>"
      "<huDate>05/25</huDate>"
      "<auDate>05/25</auDate>"
      "<detailurl>http://example.invalid/a?b=1&amp;c=2</detailurl>"
      "<damaged>ja</damaged>"
      "<roadworthy>ja</roadworthy>"
      "<damagedByAccident>nein</damagedByAccident>"
      "<mwst>ja</mwst>"
      "<autopreis>21765</autopreis>"
      "<eMailsenden>Ja</eMailsenden>"
      "<privat>Nein</privat>"
      "<justAd>Ja</justAd>"
      "<detailurl>http://example.invalid/a?b=1&amp;c=2</detailurl>";
  // The arguments after the agent id ask for the net price and for mail. The first makes autopreis
  // 21765 instead of 25900, the second gives "Ja" in eMailsenden.
  EXPECT_EQ(ZRServerFilterBase::CreateHitXml(FullVehicle(), "AGENTABCDE", true, true), expected);
}

// Empty fields still give their elements, and joining characters remain: autoname holds one space
// and autoort "- ", while telefon is empty. The treffer element says "neu" even with newListing at
// 0; that flag shows in justAd, here "Nein".
TEST(ServerHitText, EmptyRecordGolden) {
  const std::string expected =
      "<treffer>neu</treffer><modificationTime></modificationTime><creationTime></creationTime>"
      "<autoname> </autoname><make></make><model></model><modelDes></modelDes><autoez></autoez>"
      "<autokilometer></autokilometer><autoleistung></autoleistung><autofarbe></autofarbe>"
      "<autoort>- </autoort><autoboerse></autoboerse><telefon></telefon><fax></fax><autoid></autoid>"
      "<autourlid></autourlid><agentid></agentid><entfernung></entfernung><getriebeart></getriebeart>"
      "<kraftstoff></kraftstoff><baujahr></baujahr><galleryImage></galleryImage><emissionc></emissionc>"
      "<emissions></emissions><doors></doors><seats></seats><clima></clima><dealername></dealername>"
      "<dealerstreet></dealerstreet><interior></interior><features></features><freetext></freetext>"
      "<autobau></autobau><licensedWeight></licensedWeight><huDate></huDate><auDate></auDate>"
      "<detailurl></detailurl><damaged>nein</damaged><roadworthy>nein</roadworthy>"
      "<damagedByAccident>nein</damagedByAccident><mwst>nein</mwst><autopreis></autopreis>"
      "<eMailsenden>Nein</eMailsenden><privat>Nein</privat><justAd>Nein</justAd><detailurl></detailurl>";
  EXPECT_EQ(ZRServerFilterBase::CreateHitXml(VehicleDetails{}, "", false, false), expected);
}

// Writer and reader are checked against each other: the text made from the record is parsed into a
// CarContainer and compared with the record, not with literal texts, except where the two sides
// store a value differently.
TEST(ServerHitText, ReadBackFieldForField) {
  const VehicleDetails v = FullVehicle();
  // Net price is declined here, unlike in the golden test, so the read price must come from the
  // price field.
  const std::string text = ZRServerFilterBase::CreateHitXml(v, "AGENTABCDE", false, true);
  CarContainer hit;
  const HitTextExtras extras = ReadHitText(text, hit, true);
  // The value that looks like an element stays part of the model text.
  EXPECT_EQ(hit.AgentID, "AGENTABCDE");
  // Equal only if the entities are turned back into characters after the elements have been
  // separated.
  EXPECT_EQ(hit.modelDes, v.modelDescription);
  // The title has no field of its own in the record; the writer joins make and model text with one
  // space, and the reader keeps the joined form.
  EXPECT_EQ(hit.Autoname, v.make + " " + v.modelDescription);
  // The word "neu" in the treffer element is turned into this constant.
  EXPECT_EQ(hit.FoundType, CarContainerFoundNew);
  EXPECT_EQ(hit.ModificationTime, v.modificationDate);
  EXPECT_EQ(hit.ErstelltAm, v.creationDate);
  EXPECT_EQ(hit.Make, v.make);
  EXPECT_EQ(hit.Model, v.model);
  EXPECT_EQ(hit.EZ, v.firstRegistration);
  EXPECT_EQ(hit.KM, v.mileage);
  EXPECT_EQ(hit.KW, v.power);
  EXPECT_EQ(hit.Farbe, v.exteriorColor);
  EXPECT_EQ(hit.Ort, "DE-80331 München");
  EXPECT_EQ(hit.Boerse, v.marketKey);
  // The single telefon element is split again at the "&" between the numbers, giving three
  // separate fields.
  EXPECT_EQ(hit.Telefon, v.phone);
  EXPECT_EQ(hit.phone2, v.phone2);
  EXPECT_EQ(hit.phone3, v.phone3);
  EXPECT_EQ(hit.fax, v.fax);
  EXPECT_EQ(hit.ID, v.adId);
  EXPECT_EQ(hit.URLID, v.adId);
  EXPECT_EQ(hit.Entfernung, v.distance);
  EXPECT_EQ(hit.Getriebeart, v.gearbox);
  EXPECT_EQ(hit.Kraftstoff, v.fuel);
  EXPECT_EQ(hit.Bild, v.imageUrls);
  EXPECT_EQ(hit.EmissionClass, v.emissionClass);
  EXPECT_EQ(hit.EmissionSticker, v.emissionSticker);
  EXPECT_EQ(hit.doors, v.doors);
  EXPECT_EQ(hit.seats, v.seats);
  EXPECT_EQ(hit.clima, v.climatisation);
  EXPECT_EQ(hit.dealername, v.sellerName);
  EXPECT_EQ(hit.dealerstreet, v.sellerStreet);
  EXPECT_EQ(hit.interior, v.interiorType);
  EXPECT_EQ(hit.Features, v.features);
  EXPECT_EQ(hit.freetext, v.description);
  EXPECT_EQ(hit.Aufbau, v.category);
  EXPECT_EQ(hit.licensedWeight, v.licensedWeight);
  EXPECT_EQ(hit.huDate, v.generalInspection);
  EXPECT_EQ(hit.auDate, v.emissionsInspection);
  EXPECT_EQ(hit.detailurl, v.detailUrl);
  // For this record the expected text is "(MwSt.) 25900", so the container's price is a display
  // text and not a bare number.
  EXPECT_EQ(hit.Preis, "(MwSt.) " + v.price);  // gross price: the agent wants no net price
  EXPECT_EQ(hit.mwst, 1);
  // The reader maps "ja" to 1 and "nein" to 0; damagedByAccident and privat cover the 0 side.
  EXPECT_EQ(hit.damaged, 1);
  EXPECT_EQ(hit.roadworthy, 1);
  EXPECT_EQ(hit.damagedByAccident, 0);
  EXPECT_EQ(hit.privat, 0);
  EXPECT_EQ(hit.justAd, 1);
  // The mail wish is returned beside the container, in the extras.
  EXPECT_TRUE(extras.sendEmail);
}

// With only the second phone set, the separator is still written before it, so the number does not
// move into the first place. No separator follows for the absent third phone.
TEST(ServerHitText, PhonesJoinedWithoutGaps) {
  VehicleDetails v;
  v.phone2 = "0170 2";
  EXPECT_NE(ZRServerFilterBase::CreateHitXml(v, "A", false, false).find("<telefon>&amp;0170 2</telefon>"),
            std::string::npos);
}

// A missing net price does not fall back to the gross price: the 9000 must not appear in
// autopreis, and the element stays but is empty.
TEST(ServerHitText, NetPriceWantedButMissingGivesEmptyPrice) {
  VehicleDetails v;
  v.price = "9000";
  EXPECT_NE(ZRServerFilterBase::CreateHitXml(v, "A", true, false).find("<autopreis></autopreis>"),
            std::string::npos);
}

// The record behaves as a plain value: numbers start at 0, texts start empty, equality compares
// contents, and changing a copy leaves other records alone.
TEST(VehicleDetailsRecord, FreshCopyAndIndependence) {
  const VehicleDetails fresh;
  EXPECT_EQ(fresh.vehicleClass, 0);
  EXPECT_EQ(fresh.readState, 0);
  EXPECT_EQ(fresh.newListing, 0);
  EXPECT_TRUE(fresh.make.empty());
  VehicleDetails copy = FullVehicle();
  EXPECT_EQ(copy, FullVehicle());
  copy.make = "Audi";
  copy.newListing = 0;
  EXPECT_EQ(FullVehicle().make, "Mercedes-Benz");
  EXPECT_NE(copy, FullVehicle());
}

// Elements whose value is put together from several fields: every "&", "<"
// and ">" of every field written as an entity, the joining texts as they are.
TEST(ServerHitText, JoinedValuesEscapeEveryPiece) {
  // The setters are captureless lambdas, which convert to plain function pointers. Each case
  // starts from an empty record and names the complete expected element, tags included, so extra
  // characters inside it fail too.
  struct Case {
    const char* name;
    void (*set)(VehicleDetails&);
    const char* element;
  };
  // The phone cases fix the separator rule: first and third give "1&3" in form, without a gap for
  // the second, while the second alone keeps its leading "&". The long text puts its marks after
  // 60 characters and before 60 more, 124 in all.
  const Case cases[] = {
      {"make and model text", [](VehicleDetails& v) { v.make = "A&B"; v.modelDescription = "<X> & Y"; },
       "<autoname>A&amp;B &lt;X&gt; &amp; Y</autoname>"},
      {"model text alone", [](VehicleDetails& v) { v.modelDescription = "Z"; }, "<autoname> Z</autoname>"},
      {"place", [](VehicleDetails& v) { v.sellerCountry = "D<E"; v.sellerZipcode = "8&0"; v.sellerCity = "Bad > Tölz"; },
       "<autoort>D&lt;E-8&amp;0 Bad &gt; Tölz</autoort>"},
      {"first and third phone", [](VehicleDetails& v) { v.phone = "089 <1>"; v.phone3 = "0171 & 3"; },
       "<telefon>089 &lt;1&gt;&amp;0171 &amp; 3</telefon>"},
      {"second phone only", [](VehicleDetails& v) { v.phone2 = "2"; }, "<telefon>&amp;2</telefon>"},
      {"three phones", [](VehicleDetails& v) { v.phone = "1"; v.phone2 = "2"; v.phone3 = "3"; },
       "<telefon>1&amp;2&amp;3</telefon>"},
      {"long text with marks", [](VehicleDetails& v) { v.description = std::string(60, 'a') + "<b>&" + std::string(60, 'c'); },
       "<freetext>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa&lt;b&gt;&amp;"
       "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc</freetext>"},
  };
  for (const Case& c : cases) {
    VehicleDetails v;
    c.set(v);
    EXPECT_NE(ZRServerFilterBase::CreateHitXml(v, "A", false, false).find(c.element), std::string::npos) << c.name;
  }
}

// Values of every length from none to past the longest short value, plain
// (with the bytes next to the marks, "%", "'", ";", "=" and "?") and with a
// mark at every place, in an element
// of one field and in one joined from pieces: each byte as it is, each mark
// as its entity, nothing of the neighbouring fields.
TEST(ServerHitText, EveryValueLengthWithAndWithoutMarks) {
  // A deliberately simple model of the escaping to compare with. It reads the input once and
  // appends to a separate string, so the "&" of an entity it has just written is not escaped
  // again.
  const auto escaped = [](const std::string& value) {
    std::string out;
    for (const char c : value) {
      if (c == '&') out += "&amp;";
      else if (c == '<') out += "&lt;";
      else if (c == '>') out += "&gt;";
      else out += c;
    }
    return out;
  };
  // Common standard libraries hold up to 15 or 22 characters inside the string object itself;
  // going to 40 passes both limits.
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string plain;
    // Even places take the next of these nine bytes, odd places a letter, so length 5 gives
    // "%b'd;" and all nine occur from length 17 on. The modulus 9 leaves out the terminating zero.
    // The bytes above 0x7F are not valid UTF-8 when they stand alone and must still pass
    // unchanged.
    const char near[] = "%';=?\xE4\xA6\xBC\xBE";
    for (std::size_t i = 0; i < length; ++i) plain += i % 2 ? static_cast<char>('a' + i % 26) : near[i / 2 % 9];
    // The plain value plus one copy per place and mark: 1 + 3 * length values, which is 121 at
    // length 40 and 2501 over the whole loop.
    std::vector<std::string> values = {plain};
    if (length > 0) {
      for (std::size_t at = 0; at < length; ++at) {
        for (const char mark : {'&', '<', '>'}) {
          // Starts again from the plain text each time, so a value holds exactly one mark,
          // including at the first and the last byte.
          std::string marked = plain;
          marked[at] = mark;
          values.push_back(marked);
        }
      }
    }
    for (const std::string& value : values) {
      VehicleDetails v;
      v.model = "M";
      // The same value goes into a field written alone and into both ends of the joined place,
      // while model, ad id and zip code stay short and fixed to reveal any spill.
      v.fax = value;
      v.adId = "I";
      v.sellerCountry = value;
      v.sellerZipcode = "Z";
      v.sellerCity = value;
      const std::string hit = ZRServerFilterBase::CreateHitXml(v, "A", false, false);
      // The search runs on into the next element, so nothing may be lost or added between the
      // closing fax tag and autoid.
      EXPECT_NE(hit.find("<fax>" + escaped(value) + "</fax><autoid>I</autoid>"), std::string::npos)
          << length << " " << value;
      EXPECT_NE(hit.find("<model>M</model>"), std::string::npos);
      EXPECT_NE(hit.find("<autoort>" + escaped(value) + "-Z " + escaped(value) + "</autoort>"), std::string::npos)
          << length << " " << value;
    }
  }
}

}  // namespace
