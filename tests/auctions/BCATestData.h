/*
 * Builds server answers as XML text, so that the readers can be tested without a network. The
 * pieces fit together by shared ids: a vehicle element names its body, colour or fuel by id, the
 * lookup filled from the pool turns these into names, and the expected hit text contains the
 * resulting names. A change to an id, a name or a default value therefore has to be carried
 * through all of them. Vehicle elements use the zr prefix without declaring it and need the
 * surrounding list, which binds it.
 */
#pragma once
// Answers of the auction data server and an id pool for the BCA tests.
#include <string>

#include "lookup/ServerLookup.h"

namespace bca_test {

// The maker's extension namespace as the server declares it.
inline const std::string kNs = "https://www.kolibra-tamaro.de/ZRExtension";

// Ids of the vehicle records to their names.
inline const char kIdPool[] =
    "<idpool><elements>"
    "<element><id>B3</id><text>Limousine</text><name>body</name></element>"
    "<element><id>C2</id><text>Schwarz</text><name>body_colorgroup</name></element>"
    "<element><id>G1</id><text>Schaltgetriebe</text><name>gear_type</name></element>"
    "<element><id>F1</id><text>Diesel</text><name>fuel_type</name></element>"
    "<element><id>E6</id><text>Euro 6</text><name>emission_class</name></element>"
    "<element><id>S4</id><text>4 (Grün)</text><name>emission_sticker</name></element>"
    "<element><id>VT1</id><text>19% MwSt.</text><name>vat_type</name></element>"
    "<element><id>EUR</id><text>Euro</text><name>currency</name></element>"
    "</elements></idpool>";

// A lookup filled from kIdPool (no server, no cache).
inline BCALookup& TestLookup() {
  // Filled once on first use and then shared by the tests of the program. It is deliberately
  // reached through a pointer that is not deleted, so no destructor runs at exit while something
  // may still use it.
  static BCALookup* lookup = [] {
    auto* l = new BCALookup("", "/nonexistent/BCALookup.xml");
    l->Parse(kIdPool);
    return l;
  }();
  return *lookup;
}

// One vehicle element; `id` its vehicle id, `brand` its make.
inline std::string Vehicle(const std::string& id, const std::string& brand = "Volkswagen",
                           const std::string& price = "12500.00", const std::string& auction = "A-17") {
  // The arguments go into the markup unescaped, so they must not contain characters such as & or
  // <. Several values are there to test the reader: a second price of 99 that must not replace the
  // first, two blank equipment ids that must be skipped, a lower-case code that is kept as sent,
  // and an end date in ISO 8601 beside a start date in the server's own form.
  return "<vehicle>"
         "<dealer_id>D-77</dealer_id>"
         "<vehicle_id>" + id + "</vehicle_id>"
         "<body id=\"B3\"/>"
         "<brand>" + brand + "</brand>"
         "<model>Golf</model>"
         "<version>1.4 TSI Highline</version>"
         "<body_colorgroup id=\"C2\"/>"
         "<doors>5</doors><seats>5</seats>"
         "<gear_type id=\"G1\"/><gears>6</gears>"
         "<fuel_type id=\"F1\"/>"
         "<initial_registration>2015-03-20</initial_registration>"
         "<kilowatt>110</kilowatt>"
         "<emission><sticker id=\"S4\"/><class id=\"E6\"/></emission>"
         "<mileage>123456</mileage>"
         "<prices><price><vat_included>true</vat_included><value>" + price + "</value>"
         "<vat_type id=\"VT1\"/><currency id=\"EUR\"/></price>"
         "<price><value>99</value><vat_included>false</vat_included></price></prices>"
         "<equipments><equipment><text id=\" FC001 \"/></equipment><equipment><text id=\"\"/></equipment>"
         "<equipment><text id=\"  \"/></equipment><equipment><text id=\"fc046\"/></equipment></equipments>"
         "<x_code><zr:auction key=\"" + auction + "\"><zr:start_date>20.03.26 - 10:00:00</zr:start_date>"
         "<zr:end_date>2026-03-29T18:30:00+02:00</zr:end_date></zr:auction></x_code>"
         "</vehicle>";
}

// A vehicle list with the given vehicle elements.
inline std::string VehicleList(const std::string& vehicles) {
  // Binds zr to the extension namespace for everything inside. The elements are inserted as they
  // are, several in a row if wanted; an empty string gives a list without vehicles, which the
  // reader must accept as a good answer.
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><response xmlns:zr=\"" + kNs +
         "\"><vehicle_data><vehicles>" + vehicles + "</vehicles></vehicle_data></response>";
}

// The auction list with two auctions.
inline std::string AuctionList() {
  // The first title has a numeric character reference, an escaped ampersand and a double space,
  // and must be read as "Frühjahrs Auktion & mehr". The second auction has neither count nor
  // dates, which must give 0 and empty text.
  return "<?xml version=\"1.0\"?><response xmlns:zr=\"" + kNs +
         "\"><x_code><zr:auctions>"
         "<zr:auction key=\"A-17\" count=\"42\"><zr:title>Fr&#252;hjahrs  Auktion &amp; mehr</zr:title>"
         "<zr:start_date>20.03.26 - 10:00:00</zr:start_date><zr:end_date>21.03.26 - 18:00:00</zr:end_date>"
         "</zr:auction>"
         "<zr:auction key=\"A-18\"><zr:title>Leasingrückläufer</zr:title></zr:auction>"
         "</zr:auctions></x_code></response>";
}

// The hit text of Vehicle(id) (read with TestLookup) for the agent.
inline std::string ExpectedHit(const std::string& id, const std::string& encodedId, const std::string& agentId) {
  // Compared as one whole string, so the order of the elements and the empty ones count too. It
  // matches just the default brand, price and auction of Vehicle: 2015-03-20 becomes 03/15, 123456
  // becomes 123.456 km and 12500.00 becomes 12.500 €. The model element holds the version text,
  // while Golf appears in the name alone. The caller passes the id both plain and encoded, for
  // example "V 1001/A" and "V%201001%2FA", so the encoding is checked against a fixed value and
  // not computed here.
  return std::string(
         "<treffer>neu</treffer><modificationTime></modificationTime><creationTime></creationTime>"
              "<autoname>Volkswagen Golf 1.4 TSI Highline</autoname><make>Volkswagen</make>"
              "<model>1.4 TSI Highline</model><autoez>03/15</autoez><autokilometer>123.456 km</autokilometer>"
              "<autoleistung>110 kW</autoleistung><autofarbe>Schwarz</autofarbe><autoort> </autoort>"
              "<autoboerse>BCA</autoboerse><telefon></telefon><autoid></autoid><autourlid>" + id + "</autourlid>"
              "<entfernung></entfernung><getriebeart>Schaltgetriebe</getriebeart><kraftstoff>Diesel</kraftstoff>"
              "<galleryImage></galleryImage><emissionc>Euro 6</emissionc><emissions>4 (Grün)</emissions>"
              "<huDate></huDate><auDate></auDate><autobau>Limousine</autobau><licensedWeight></licensedWeight>"
              "<urlFullPath>https://www.kolibra-tamaro.de/kolibra/index.php?VehId=" + encodedId + "</urlFullPath>"
              "<detailurl>https://www.kolibra-tamaro.de/kolibra/index.php?VehId=" + encodedId + "</detailurl>"
              "<vehicleId>" + id + "</vehicleId><auctionId>A-17</auctionId><agentid>" + agentId + "</agentid>"
              "<mwst>ja</mwst><privat>Nein</privat><damaged>nein</damaged><roadworthy>nein</roadworthy>"
              "<damagedByAccident>nein</damagedByAccident><isAuction>ja</isAuction><autopreis>12.500 €</autopreis>"
              "<eMailsenden>Nein</eMailsenden>");
}

}  // namespace bca_test
