// Cutting AutoScout24 result pages and reading their listings.
#include "search/AutoscoutListingReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "core/MarketHosts.h"
#include "AutoscoutPageFixture.h"

namespace {

using Reader = std::function<std::string(std::string_view)>;

// One row: the reader under test, the listing it gets and the text it must return. Empty braces
// for the fields mean the fixture's default listing.
struct ReaderCase {
  const char* what;
  Reader reader;
  CarListingFields fields;
  std::string expected;
};

// Starts from the default listing and applies one change, so a row shows just what differs from
// it.
CarListingFields With(std::function<void(CarListingFields&)> change) {
  CarListingFields f;
  change(f);
  return f;
}

// Prices and mileages lose dots and units: "€ 12.500,-" becomes "12500". A registration needs
// month and year: "03/2019" becomes "03/19", while "2019" alone gives nothing. Fuel codes are
// translated, placeholders such as "-/-" give an empty text and an unknown fuel like "LPG" passes
// through. The image list is cut behind its first ".jpg", and the address loses the country in
// front of the dash.
TEST(AutoscoutListingReader, ReadsTheFieldsOfAListing) {
  const std::vector<ReaderCase> cases = {
      {"title", ReadListingTitle, {}, "BMW 320d Touring"},
      {"title without version", ReadListingTitle, With([](auto& f) { f.version = ""; }), "BMW 320d"},
      {"price", ReadListingPrice, {}, "12500"},
      {"mileage", ReadListingMileage, {}, "12500"},
      {"mileage dash", ReadListingMileage, With([](auto& f) { f.mileage = "- km"; }), ""},
      {"registration 03/2019", ReadListingFirstRegistration, {}, "03/19"},
      {"registration 11/1998", ReadListingFirstRegistration, With([](auto& f) { f.registration = "11/1998"; }),
       "11/98"},
      {"registration 2019", ReadListingFirstRegistration, With([](auto& f) { f.registration = "2019"; }), ""},
      {"power", ReadListingPower, {}, "110"},
      {"power without kW", ReadListingPower, With([](auto& f) { f.power = "- PS"; }), ""},
      {"gearbox", ReadListingGearbox, {}, "Automatik"},
      {"gearbox -/-", ReadListingGearbox, With([](auto& f) { f.gearbox = "-/- (Getriebe)"; }), ""},
      {"fuel d", ReadListingFuel, {}, "Diesel"},
      {"fuel b", ReadListingFuel, With([](auto& f) { f.fuel = "b"; }), "Benzin"},
      {"fuel 2", ReadListingFuel, With([](auto& f) { f.fuel = "2"; }), "Elektro/Benzin"},
      {"fuel e", ReadListingFuel, With([](auto& f) { f.fuel = "e"; }), "Elektro"},
      {"fuel -/-", ReadListingFuel, With([](auto& f) { f.fuel = "-/-"; }), ""},
      {"fuel (komb)", ReadListingFuel, With([](auto& f) { f.fuel = "Hybrid (komb)"; }), ""},
      {"fuel other", ReadListingFuel, With([](auto& f) { f.fuel = "LPG"; }), "LPG"},
      {"country", ReadListingCountry, {}, "D"},
      {"address", ReadListingAddress, {}, "80331 München"},
      {"address without dash", ReadListingAddress, With([](auto& f) { f.address = "80331 München"; }),
       "80331 München"},
      {"seller dealer", ReadListingSellerType, {}, ""},
      {"seller private", ReadListingSellerType, With([](auto& f) { f.seller = "p"; }), "FOR_SALE_BY_OWNER"},
      {"id", ReadListingId, {}, "bmw-320d-touring-1"},
      {"image srcSet cut", ReadListingImage, {}, "https://img.example/a/b.jpg"},
      {"image without .jpg/", ReadListingImage, With([](auto& f) { f.image = " https://img.example/a.png "; }),
       "https://img.example/a.png"},
      {"make", ReadListingMake, {}, "9"},
      {"model", ReadListingModel, {}, "1234"},
  };
  for (const ReaderCase& c : cases) EXPECT_EQ(c.reader(CarListing(c.fields)), c.expected) << c.what;
}

TEST(AutoscoutListingReader, MissingMarkersGiveEmptyTexts) {
  // A listing cut short: every attribute and marker is missing, quotes and
  // tags stray about.
  const std::string bare = "<article class=\"x\">\"stray\" text <b>kW (</b> \xE2\x80\xA2 a-b";
  // Holds scraps of what the readers look for: "kW (" with no number before it, the UTF-8 bullet
  // that precedes an address, a dash and a quoted word. None of them may be taken for a value.
  const std::vector<std::pair<const char*, Reader>> readers = {
      {"title", ReadListingTitle},       {"price", ReadListingPrice},     {"mileage", ReadListingMileage},
      {"registration", ReadListingFirstRegistration}, {"power", ReadListingPower},
      {"gearbox", ReadListingGearbox},   {"fuel", ReadListingFuel},       {"country", ReadListingCountry},
      {"address", ReadListingAddress},   {"seller", ReadListingSellerType}, {"id", ReadListingId},
      {"image", ReadListingImage},       {"make", ReadListingMake},       {"model", ReadListingModel},
  };
  for (const auto& [what, reader] : readers) EXPECT_EQ(reader(bare), "") << what;
  // An attribute whose value has no closing quote.
  EXPECT_EQ(ReadListingPrice("<article data-price=\"12.500"), "");
  // The closing quote is missing here too, so the id must come back empty and not as the rest of
  // the page.
  EXPECT_EQ(ReadListingId("<article href=\"/angebote/abc"), "");
  EXPECT_EQ(ReadResultTotal("<h1>no count here</h1>"), "");
}

// The cut falls in front of "</aside>", so that tag stays in the result while the filter column
// before it goes, along with any article inside it.
TEST(AutoscoutListingReader, PageWithoutAsideIsUsedWhole) {
  EXPECT_EQ(TrimResultPage("<h1>x</h1><article>"), "<h1>x</h1><article>");
  EXPECT_EQ(TrimResultPage("<aside>f</aside><article>"), "</aside><article>");
}

// The fixture's filter column has an article of its own, so the count of 2 holds only because the
// page is trimmed first. A span is a pair of offsets with the end excluded; passing that end as
// the next start walks through the page.
TEST(AutoscoutListingReader, CutsListingsInOrderAndTheLastEndsBeforeItsClosingTag) {
  CarListingFields second;
  second.id = "second";
  const std::string page = TrimResultPage(CarResultPage("2", {CarListing({}), CarListing(second)}, true));
  EXPECT_EQ(CountListings(page), 2);
  const auto first = NextListingSpan(page, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(page.substr(first->begin, 8), "<article");
  EXPECT_EQ(ReadListingId(page.substr(first->begin, first->end - first->begin)), "bmw-320d-touring-1");
  EXPECT_EQ(CutNextListing(page), page.substr(first->begin, first->end - first->begin));
  const auto last = NextListingSpan(page, first->end);
  ASSERT_TRUE(last);
  // Ten characters are the length of "</article>": the last span stops right in front of it.
  EXPECT_EQ(page.compare(last->end, 10, "</article>"), 0);
  EXPECT_EQ(ReadListingId(page.substr(last->begin, last->end - last->begin)), "second");
  // From there on just closing tags and the page's footer are left, so the walk ends with no span.
  EXPECT_FALSE(NextListingSpan(page, last->end));
  // Without a closing tag the listing runs to the end of the page.
  EXPECT_EQ(CutNextListing("x<article a>b"), "<article a>b");
  EXPECT_EQ(CutNextListing("no listing"), "");
}

// The total is read as text and turned into a number separately. The text keeps its dot and a
// trailing blank, "1.234 ", and the number drops the dot to give 1234.
TEST(AutoscoutListingReader, ResultTotal) {
  const std::string page = TrimResultPage(CarResultPage("1.234", {}, true));
  EXPECT_EQ(ReadResultTotal(page), "1.234 ");
  struct Case {
    const char* text;
    // Zero stands for an empty or wordy text as well as for a real zero. Digits count up to the
    // first other character apart from dots, so "3. Seite" gives 3.
    long number;
  } cases[] = {{"501 ", 501}, {"1.234 ", 1234}, {"12", 12}, {"", 0}, {"keine", 0}, {"3. Seite", 3}};
  for (const Case& c : cases) EXPECT_EQ(ResultTotalNumber(c.text), c.number) << c.text;
}

TEST(AutoscoutListingReader, CrossListingsByDomainName) {
  // The links are built from the same host names the checks receive, so the test holds whatever
  // those names are.
  const MarketHosts hosts;
  CarListingFields f;
  // The subdomain in front shows that the match is on the domain, not on the complete host. Each
  // later assignment replaces this link, so a listing carries one link at a time.
  f.extra = "<a href=\"https://suchen." + hosts.mobileDomain + "/fahrzeuge/details.html?id=1\">";
  EXPECT_TRUE(IsMobileCrossListing(CarListing(f), hosts));
  EXPECT_FALSE(IsTruckscoutCrossListing(CarListing(f), hosts));
  f.extra = "<a href=\"https://www." + hosts.truckscoutDomain + "/angebote/x\">";
  EXPECT_TRUE(IsTruckscoutCrossListing(CarListing(f), hosts));
  f.extra = "<a href=\"https://" + hosts.autoscoutB2b + "/offer/1\">";
  EXPECT_TRUE(IsB2bListing(CarListing(f), hosts));
  EXPECT_FALSE(IsMobileCrossListing(CarListing({}), hosts));
  EXPECT_FALSE(IsB2bListing(CarListing({}), hosts));
}

// Feeds 300 damaged pages through the trimming, the total, the walk over the spans and eight of
// the field readers. The texts returned are ignored; what counts is that each call comes back.
TEST(AutoscoutListingReader, GarbageNeverCrashes) {
  // A fixed seed yields the same pages on each run, so a failing round can be repeated.
  std::mt19937 random(24);
  const std::string whole = CarResultPage("3", {CarListing({}), CarListing({})}, true);
  for (int round = 0; round < 300; ++round) {
    std::string page;
    if (round % 2) {
      // The remainder is at most size - 1, so the page always lacks at least its last character; a
      // length of 0 gives an empty page.
      page = whole.substr(0, random() % whole.size());  // a page cut short
    } else {
      page.resize(random() % 2000);
      for (char& c : page) c = static_cast<char>(random());
    }
    page = TrimResultPage(page);
    ReadResultTotal(page);
    std::size_t from = 0;
    while (const auto span = NextListingSpan(page, from)) {
      // An empty span would leave the start where it is and the loop would never end.
      ASSERT_GT(span->end, span->begin);
      // A view into the page, valid because the page is not changed inside this loop.
      const std::string_view l = std::string_view(page).substr(span->begin, span->end - span->begin);
      for (Reader r : {Reader(ReadListingTitle), Reader(ReadListingPrice), Reader(ReadListingAddress),
                       Reader(ReadListingPower), Reader(ReadListingGearbox), Reader(ReadListingImage),
                       Reader(ReadListingFirstRegistration), Reader(ReadListingId)})
        r(l);
      from = span->end;
    }
  }
}

}  // namespace
