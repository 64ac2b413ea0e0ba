// The CaraWorld, Autoanzeigen and Classic Driver page readers.
#include "search/MarketListingReaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarketPageFixture.h"

namespace {

// ---- CaraWorld ----

TEST(CaraworldListingReader, ReadsAListingAndThePaginator) {
  // The fixture's paginator holds two links, the first to seite=1 and the second to the path given
  // here. The reader has to return the second. The last argument is the most listings it may
  // return.
  const auto page = ReadCaraworldPage(CaraPage({CaraListing({})}, "/wohnwagen?seite=2"), 20);
  ASSERT_EQ(page.listings.size(), 1u);
  const CaraworldListing& l = page.listings[0];
  EXPECT_EQ(l.url, "/wohnwagen/hobby-560-kmfe/4711.html");
  EXPECT_EQ(l.name, "Hobby 560 KMFe De Luxe");
  // The fixture holds 12.900,- and a currency sign; only the digits remain.
  EXPECT_EQ(l.price, "12900");
  EXPECT_EQ(l.firstRegistration, "03/2015");
  // The dealer's name before the line break and the country prefix "D - " are both dropped.
  EXPECT_EQ(l.location, "88339 Bad Waldsee");
  EXPECT_FALSE(l.privateSeller);
  EXPECT_TRUE(page.hasPaginator);
  EXPECT_EQ(page.paginatorLink, "/wohnwagen?seite=2");
}

// Each row changes one fixture field and checks one field of the result. The member pointers let
// one loop serve them all, as long as the checked field is a std::string.
TEST(CaraworldListingReader, FieldRules) {
  struct Case {
    const char* what;
    CaraListingFields fields;
    std::string CaraworldListing::*field;
    std::string expected;
  } cases[] = {
      {"unknown registration", With<CaraListingFields>(&CaraListingFields::registration, "00/0000"), &CaraworldListing::firstRegistration, ""},
      {"dash registration", With<CaraListingFields>(&CaraListingFields::registration, "-"), &CaraworldListing::firstRegistration, ""},
      {"blanks in the registration", With<CaraListingFields>(&CaraListingFields::registration, "04 / 2011"), &CaraworldListing::firstRegistration,
       "04/2011"},
      {"private seller", With<CaraListingFields>(&CaraListingFields::place, ""), &CaraworldListing::location, "Privatanbieter"},
      {"place without line break", With<CaraListingFields>(&CaraListingFields::place, "<p>D - 10115 Berlin</p>"), &CaraworldListing::location,
       "10115 Berlin"},
      {"short place", With<CaraListingFields>(&CaraListingFields::place, "<p>abc</p>"), &CaraworldListing::location, ""},
      {"negative-looking price", With<CaraListingFields>(&CaraListingFields::price, "-1.500,-"), &CaraworldListing::price, "1500"},
  };
  // With no next path the page has no paginator, so each row depends on its single listing alone.
  for (const Case& c : cases) {
    const auto page = ReadCaraworldPage(CaraPage({CaraListing(c.fields)}, ""), 20);
    // A fatal check, because the next line indexes the first listing.
    ASSERT_EQ(page.listings.size(), 1u) << c.what;
    EXPECT_EQ(page.listings[0].*c.field, c.expected) << c.what;
  }
  // Checked outside the table because privateSeller is not a string and the row's member pointer
  // cannot name it.
  EXPECT_TRUE(ReadCaraworldPage(CaraPage({CaraListing(With<CaraListingFields>(&CaraListingFields::place, ""))}, ""), 20).listings[0].privateSeller);
}

TEST(CaraworldListingReader, MissingMarkersAndLimits) {
  // No link: no URL (the thread skips it) and no name from elsewhere.
  const std::string noLink = "<!--s: fzg_list_item--><div>nur Text</div><!--e: fzg_list_item-->";
  // This listing has a start marker and a link but no end marker. It is placed last on the page,
  // so no later listing's end marker can close it.
  const std::string unclosed = "<!--s: fzg_list_item--><a href=\"/x/1.html\">Eriba";
  auto page = ReadCaraworldPage(CaraPage({noLink, CaraListing({}), unclosed}, ""), 20);
  // Damaged listings still take their place in the result, with empty fields, so the good one
  // keeps index 1.
  ASSERT_EQ(page.listings.size(), 3u);
  // Had the reader searched past the listing's end marker, it would have found the link of the
  // listing behind it.
  EXPECT_EQ(page.listings[0].url, "");
  EXPECT_EQ(page.listings[0].name, "");
  EXPECT_EQ(page.listings[1].url, "/wohnwagen/hobby-560-kmfe/4711.html");
  EXPECT_EQ(page.listings[2].url, "");
  EXPECT_FALSE(page.hasPaginator);

  std::vector<std::string> many;
  // Numbered addresses show which listings survive the limit: of 0 to 24 the first 20 stay, so the
  // last one kept is /w/19.html.
  for (int i = 0; i < 25; ++i) many.push_back(CaraListing(With<CaraListingFields>(&CaraListingFields::url, "/w/" + std::to_string(i) + ".html")));
  page = ReadCaraworldPage(CaraPage(many, "/wohnwagen?seite=2"), 20);
  ASSERT_EQ(page.listings.size(), 20u);
  EXPECT_EQ(page.listings.back().url, "/w/19.html");
  // The paginator stands behind all 25 listings and must still be found, so the limit may not end
  // the reading of the page.
  EXPECT_EQ(page.paginatorLink, "/wohnwagen?seite=2");

  // A paginator block without its end is not a paginator.
  page = ReadCaraworldPage("<!--s: v8paginator--><a href=\"/x\">", 20);
  EXPECT_FALSE(page.hasPaginator);
  EXPECT_EQ(page.paginatorLink, "");
}

// ---- Autoanzeigen ----

TEST(AutoanzeigenListingReader, ReadsAListingWithTheMakeOnceInTheName) {
  // The fixture has BMW in the make cell and again at the start of the attribute cell; the name
  // joins both and keeps the make once.
  const auto listings = ReadAutoanzeigenPage(AdPage({AdListing({})}), 1000);
  ASSERT_EQ(listings.size(), 1u);
  const AutoanzeigenListing& l = listings[0];
  EXPECT_EQ(l.advertId, "A100");
  EXPECT_EQ(l.name, "BMW 320d Touring");
  EXPECT_EQ(l.price, "12500");
  // The non-breaking space entity becomes a plain blank. The mileage below also loses its
  // thousands dot, from 45.000 to 45000.
  EXPECT_EQ(l.power, "110 kW");
  EXPECT_EQ(l.mileage, "45000 km");
  EXPECT_EQ(l.colour, "metallic");
}

// The colour is filled only when the page says metallic; "uni" leaves it empty. Repeats of the
// make are removed from the middle of the attribute too, so "BMW X5 BMW Individual" reads "BMW X5
// Individual".
TEST(AutoanzeigenListingReader, FieldRules) {
  struct Case {
    const char* what;
    AdListingFields fields;
    std::string AutoanzeigenListing::*field;
    std::string expected;
  } cases[] = {
      {"no price", With<AdListingFields>(&AdListingFields::price, ""), &AutoanzeigenListing::price, ""},
      {"not metallic", With<AdListingFields>(&AdListingFields::extra, "uni"), &AutoanzeigenListing::colour, ""},
      {"make twice in the attribute", With<AdListingFields>(&AdListingFields::attribute, "BMW X5 BMW Individual"), &AutoanzeigenListing::name,
       "BMW X5 Individual"},
      {"attribute without the make", With<AdListingFields>(&AdListingFields::make, "Opel", &AdListingFields::attribute, "Astra 1.6"), &AutoanzeigenListing::name,
       "Opel Astra 1.6"},
      {"no id", With<AdListingFields>(&AdListingFields::id, ""), &AutoanzeigenListing::advertId, ""},
  };
  for (const Case& c : cases) {
    const auto listings = ReadAutoanzeigenPage(AdPage({AdListing(c.fields)}), 1000);
    ASSERT_EQ(listings.size(), 1u) << c.what;
    EXPECT_EQ(listings[0].*c.field, c.expected) << c.what;
  }
}

TEST(AutoanzeigenListingReader, MissingMarkersAndTooManyResults) {
  const std::string bare = "<!-- iterator part --><tr><td>leer</td></tr><!-- /iterator part -->";
  // Placed last for the same reason as in the CaraWorld test: nothing behind it supplies the
  // missing end marker.
  const std::string unclosed = "<!-- iterator part --><td class=\"results-marke\">VW";
  const auto listings = ReadAutoanzeigenPage(AdPage({bare, AdListing({}), unclosed}), 1000);
  ASSERT_EQ(listings.size(), 3u);
  EXPECT_EQ(listings[0].advertId, "");
  EXPECT_EQ(listings[0].name, "");
  EXPECT_EQ(listings[1].advertId, "A100");
  EXPECT_EQ(listings[2].advertId, "");
  // The limit cuts the second of two complete listings.
  EXPECT_EQ(ReadAutoanzeigenPage(AdPage({AdListing({}), AdListing({})}), 1).size(), 1u);
  // The notice is recognised in its HTML form, with the umlaut as an entity, and from the text
  // before the table even when no listing follows.
  EXPECT_TRUE(AutoanzeigenTooManyResults(AdPage({}, "Es wurden &uuml;ber 100 PKWs. gefunden")));
  EXPECT_FALSE(AutoanzeigenTooManyResults(AdPage({AdListing({})})));
}

// ---- Classic Driver ----

TEST(ClassicDriverReader, ReadsListings) {
  const auto listings = ReadClassicDriverAnswer(ClassicAnswer("3", {ClassicListing({})}), 1000);
  ASSERT_EQ(listings.size(), 1u);
  const ClassicDriverListing& l = listings[0];
  EXPECT_EQ(l.number, "1234");
  EXPECT_EQ(l.name, "Porsche 911 2.7 RS");
  // Put together from two JSON values: the amount 45000 gets its thousands dot and the currency is
  // appended.
  EXPECT_EQ(l.price, "45.000 EUR");
  EXPECT_EQ(l.year, "1973");
  EXPECT_EQ(l.location, "Deutschland");
  EXPECT_EQ(l.listingType, "Händler");
  EXPECT_EQ(l.mileage, "85.000 km");
  // The answer holds only a number for the colour; the reader turns 12 into this name.
  EXPECT_EQ(l.colour, "Weiss");
  // Built from the analytics make and model in lower case, the year and the listing number, in
  // this order.
  EXPECT_EQ(l.urlId, "porsche/911/1973/1234");
}

// Colour 15 has no name and stays a number. A surrogate pair such as the emoji's is one character
// and gives one question mark, not two.
TEST(ClassicDriverReader, FieldRules) {
  struct Case {
    const char* what;
    ClassicListingFields fields;
    std::string ClassicDriverListing::*field;
    std::string expected;
  } cases[] = {
      {"colour 15 stays", With<ClassicListingFields>(&ClassicListingFields::colour, "15"), &ClassicDriverListing::colour, "15"},
      {"colour 6", With<ClassicListingFields>(&ClassicListingFields::colour, "6"), &ClassicDriverListing::colour, "Grün"},
      {"eight digits get no dots", With<ClassicListingFields>(&ClassicListingFields::amount, "12345678"), &ClassicDriverListing::price, "12345678 EUR"},
      {"minus stays in front", With<ClassicListingFields>(&ClassicListingFields::amount, "-45000"), &ClassicDriverListing::price, "-45.000 EUR"},
      {"make and model lower-cased", With<ClassicListingFields>(&ClassicListingFields::make, "Mercedes-Benz", &ClassicListingFields::model, "300 SL"), &ClassicDriverListing::urlId,
       "mercedes-benz/300 sl/1973/1234"},
      // The answer's JSON escapes are undone in the title; an escaped quote
      // belongs to it; a character Windows-1252 lacks reads "?".
      {"slash in the title", With<ClassicListingFields>(&ClassicListingFields::title, R"(Porsche 911 Targa\/Coupe)"),
       &ClassicDriverListing::name, "Porsche 911 Targa/Coupe"},
      {"quotes in the title", With<ClassicListingFields>(&ClassicListingFields::title, R"(Jaguar E-Type \"Series 1\")"),
       &ClassicDriverListing::name, "Jaguar E-Type \"Series 1\""},
      {"umlaut as \\u in the title", With<ClassicListingFields>(&ClassicListingFields::title, R"(Mercedes 300 SL Fl\u00fcgelt\u00fcrer)"),
       &ClassicDriverListing::name, "Mercedes 300 SL Flügeltürer"},
      {"L with stroke and an emoji", With<ClassicListingFields>(&ClassicListingFields::title, R"(\u0141ada \ud83d\ude97)"),
       &ClassicDriverListing::name, "?ada ?"},
  };
  for (const Case& c : cases) {
    const auto listings = ReadClassicDriverAnswer(ClassicAnswer("1", {ClassicListing(c.fields)}), 1000);
    ASSERT_EQ(listings.size(), 1u) << c.what;
    EXPECT_EQ(listings[0].*c.field, c.expected) << c.what;
  }
}

// The first listing has no colour and the second has 3. A search that ran past the first listing's
// end would report Blau for both.
TEST(ClassicDriverReader, AFieldTheListingLacksIsEmptyNotTakenFromTheNext) {
  const auto listings = ReadClassicDriverAnswer(
      ClassicAnswer("2", {ClassicListing(With<ClassicListingFields>(&ClassicListingFields::nid, "1", &ClassicListingFields::colour, "")), ClassicListing(With<ClassicListingFields>(&ClassicListingFields::nid, "2", &ClassicListingFields::colour, "3"))}),
      1000);
  ASSERT_EQ(listings.size(), 2u);
  EXPECT_EQ(listings[0].colour, "");
  EXPECT_EQ(listings[1].colour, "Blau");
  // Without analytics the URL id is the number; without a currency the
  // price is the amount; an amount without its end is empty.
  auto bare = ReadClassicDriverAnswer("{\"nid\":77,\"price\":{\"amount\":5000,\"x\":1}}", 1000);
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].urlId, "77");
  EXPECT_EQ(bare[0].price, "5000");
  // Here a brace instead of a comma follows 5000, which is the only difference that matters to the
  // price: the reader needs the comma to find the amount's end.
  bare = ReadClassicDriverAnswer("{\"nid\":77,\"price\":{\"amount\":5000}}", 1000);
  EXPECT_EQ(bare[0].price, "");
}

TEST(ClassicDriverReader, CountAndLimit) {
  EXPECT_EQ(ClassicDriverResultCount(ClassicAnswer("501", {})), 501);
  // A missing count is told apart from a count of zero, so an unrecognised answer cannot pass for
  // an empty search.
  EXPECT_EQ(ClassicDriverResultCount("{\"results\":[]}"), std::nullopt);
  // All 1200 listings carry the same number, so the limit counts entries and does not merge
  // duplicates.
  std::vector<std::string> many(1200, ClassicListing({}));
  EXPECT_EQ(ReadClassicDriverAnswer(ClassicAnswer("1200", many), 1000).size(), 1000u);
}

}  // namespace
