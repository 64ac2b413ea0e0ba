/*
 * Builds page texts for tests by joining strings. A field struct starts out as a complete,
 * plausible listing; a test changes the fields it cares about and passes it to CarListing or
 * MotoListing. The resulting strings go to CarResultPage or MotoListPage, which place them in the
 * order given. Values are inserted without escaping, so a quote or tag inside a field changes the
 * markup around it.
 */
#pragma once
// Small AutoScout24 result pages for the reader and search-thread tests: car
// listings shaped by the markers the readers look for, and the motorbike list
// pages' script data.
#include <string>
#include <vector>

struct CarListingFields {
  std::string id = "bmw-320d-touring-1";
  std::string name = "BMW 320d";
  std::string version = "Touring";
  std::string price = "\xE2\x82\xAC 12.500,-";
  std::string mileage = "12.500 km";
  std::string registration = "03/2019";
  std::string fuel = "d";
  std::string country = "D";
  std::string seller = "d";
  std::string power = "110 kW (150 PS)";
  std::string gearbox = "Automatik";
  std::string address = "DE-80331 München";
  std::string image = "https://img.example/a/b.jpg/250x188.webp 250w, https://img.example/a/c.jpg/480x360.webp 480w";
  std::string extra;  // any further text inside the listing (a cross-listing's link, say)
};

inline std::string CarListing(const CarListingFields& f) {
  return "<article class=\"ListItem_article\" data-price=\"" + f.price + "\" data-mileage=\"" + f.mileage +
         "\" data-first-registration=\"" + f.registration + "\" data-fuel-type=\"" + f.fuel +
         "\" data-listing-country=\"" + f.country + "\" data-seller-type=\"" + f.seller +
         "\" data-make=\"9\" data-model=\"1234\"><div class=\"ListItem_wrapper\"><a href=\"/angebote/" + f.id +
         "\"><h2>" + f.name + "</h2><span class=\"ListItem_version\">" + f.version +
         "</span></a><picture><source srcSet=\"" + f.image +
         "\"/></picture><ul><li><svg><use href=\"#speedometer\"/></svg><span>" + f.power +
         "</span></li><li><svg><use href=\"#transmission\"/></svg><span>" + f.gearbox +
         "</span></li></ul><span class=\"SellerInfo_address\">Autohaus Muster \xE2\x80\xA2 " + f.address + "</span>" +
         f.extra + "</div></article>";
}

// A result page: the filter column, the count, the listings and, on the last
// page, the disabled "next" button.
inline std::string CarResultPage(const std::string& count, const std::vector<std::string>& listings,
                                 bool lastPage) {
  // The article in the filter column is deliberate bait: before trimming, a page with two listings
  // holds three "<article" tags.
  std::string page = "<html><body><aside><article>Filter</article></aside><main><h1><span>" + count +
                     "</span> Angebote f\xC3\xBCr BMW</h1>";
  for (const std::string& l : listings) page += l;
  page += lastPage ? "<button class=\"prev-next pagination-item--disabled\">weiter</button>" : "<a>weiter</a>";
  return page + "</main></body></html>";
}

struct MotoListingFields {
  std::string id = "4711";
  std::string make = "BMW";
  std::string model = "R 1200 GS";
  std::string version = "Adventure";
  std::string price = "12.500";
  std::string zip = "D-80331";
  std::string city = "münchen";
  std::string registration = "05/2014";
  // Carries its own quotes because MotoListing inserts it bare, which lets a test supply a value
  // that is not a string.
  std::string image = "\"/pics/4711/a.jpg?v=1\"";
};

// The id also goes in unquoted, as a number, and ",-" is added to the price: "12.500" becomes
// "12.500,-".
inline std::string MotoListing(const MotoListingFields& f) {
  return "{\"ei\":" + f.id + ",\"mk\":\"" + f.make + "\",\"md\":\"" + f.model + "\",\"vr\":\"" + f.version +
         "\",\"pp\":\"" + f.price + ",-\",\"zp\":\"" + f.zip + "\",\"ct\":\"" + f.city + "\",\"fr\":\"" +
         f.registration + "\",\"pk\":\"85\",\"ma\":\"23000\",\"gr\":\"M\",\"fl\":\"B\",\"bt\":12,\"firstimg\":" +
         f.image + ",\"x\":0}";
}

inline std::string MotoListPage(int totalCount, const std::vector<std::string>& listings) {
  std::string page = "<script>var totalCount = " + std::to_string(totalCount) + ";var items = [";
  // The comma goes in front of each listing but the first, so none trails at the end.
  for (std::size_t i = 0; i < listings.size(); ++i) page += (i ? "," : "") + listings[i];
  return page + "}];</script>";
}
