// The TruckScout24 page readers on small answers and list pages.
#include "search/TruckscoutListingReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarketPageFixture.h"

namespace {

const std::string kSite = "https://www.truckscout24.de";

TEST(TruckscoutListingReader, ReadsEveryFieldOfAListing) {
  const auto listings = ReadTruckscoutAnswer(TruckAnswer({TruckListing({})}), 21, kSite);
  ASSERT_EQ(listings.size(), 1u);
  const TruckscoutListing& l = listings[0];
  EXPECT_EQ(l.id, "4711");
  EXPECT_EQ(l.detailUrl, "https://www.truckscout24.de/angebote/4711");
  EXPECT_EQ(l.title, "MAN TGX 18.440 XLX");
  EXPECT_EQ(l.price, "45.000");
  EXPECT_EQ(l.mileage, "125.000");
  EXPECT_EQ(l.power, "324");
  EXPECT_EQ(l.colour, "Weiß");
  EXPECT_EQ(l.emissionClass, "Euro 6");
  EXPECT_EQ(l.gearbox, "Automatik");
  EXPECT_EQ(l.designation, "Sattelzugmaschine");
  EXPECT_EQ(l.fuel, "Diesel");
  EXPECT_EQ(l.firstRegistration, "03/2019");
  EXPECT_EQ(l.location, "80331 München");
  EXPECT_EQ(l.galleryImage, "https://pics.example/4711.jpg");
}

TEST(TruckscoutListingReader, FieldRules) {
  struct Case {
    const char* what;
    TruckListingFields fields;
    std::string TruckscoutListing::*field;
    std::string expected;
  } cases[] = {
      {"no price block", With<TruckListingFields>(&TruckListingFields::price, ""), &TruckscoutListing::price, ""},
      {"Baujahr without Erstzulassung", With<TruckListingFields>(&TruckListingFields::registrationLabel, "Baujahr:", &TruckListingFields::registration, "2015"),
       &TruckscoutListing::firstRegistration, "2015"},
      {"Erstzulassung wins over Baujahr",
       With<TruckListingFields>(&TruckListingFields::extra, R"(<span>Baujahr:<\/span><span>2001<\/span>)"),
       &TruckscoutListing::firstRegistration, "03/2019"},
      {"no registration", With<TruckListingFields>(&TruckListingFields::registrationLabel, ""), &TruckscoutListing::firstRegistration, ""},
      {"Diesel in the title wins", With<TruckListingFields>(&TruckListingFields::title, "Iveco Daily Diesel", &TruckListingFields::fuel, "Benzin"), &TruckscoutListing::fuel,
       "Diesel"},
      {"Benzin", With<TruckListingFields>(&TruckListingFields::title, "VW Crafter", &TruckListingFields::fuel, "Benzin"), &TruckscoutListing::fuel, "Benzin"},
      {"no fuel", With<TruckListingFields>(&TruckListingFields::title, "Schmitz Cargobull", &TruckListingFields::fuel, "-"), &TruckscoutListing::fuel, ""},
      {"entities in the title", With<TruckListingFields>(&TruckListingFields::title, "Mercedes &amp; Co"), &TruckscoutListing::title, "Mercedes & Co"},
  };
  for (const Case& c : cases) {
    const auto listings = ReadTruckscoutAnswer(TruckAnswer({TruckListing(c.fields)}), 21, kSite);
    ASSERT_EQ(listings.size(), 1u) << c.what;
    EXPECT_EQ(listings[0].*c.field, c.expected) << c.what;
  }
}

TEST(TruckscoutListingReader, MissingMarkersGiveEmptyValuesNeverTheRestOfThePage) {
  // The price block without its end, the image without its closing quote,
  // the colour without its end marker.
  const std::string listing = R"(<section data-listing-id=\"9\">)"
                              R"(<div data-grid=\"price\">\n<span>\n 12.000 euro)"
                              R"(<li>Farbe:<span>rot)"
                              R"(data-lazy=\"https:\/\/pics\/9.jpg)"
                              R"(<\/section>\n    <\/section>)";
  const auto listings = ReadTruckscoutAnswer(TruckAnswer({listing, TruckListing({})}), 21, kSite);
  ASSERT_EQ(listings.size(), 2u);
  EXPECT_EQ(listings[0].id, "9");
  EXPECT_EQ(listings[0].price, "");
  EXPECT_EQ(listings[0].colour, "");
  EXPECT_EQ(listings[0].galleryImage, "");
  EXPECT_EQ(listings[0].detailUrl, "");
  EXPECT_EQ(listings[1].id, "4711");
}

TEST(TruckscoutListingReader, AtMostTheLimitAndNothingAfterAnUnclosedListing) {
  std::vector<std::string> thirty;
  for (int i = 0; i < 30; ++i) thirty.push_back(TruckListing(With<TruckListingFields>(&TruckListingFields::id, std::to_string(i))));
  const auto many = ReadTruckscoutAnswer(TruckAnswer(thirty), 21, kSite);
  ASSERT_EQ(many.size(), 21u);
  EXPECT_EQ(many.back().id, "20");

  std::string unclosed = TruckListing(With<TruckListingFields>(&TruckListingFields::id, "2"));
  unclosed.resize(unclosed.size() - 20);
  const auto cut = ReadTruckscoutAnswer(TruckAnswer({TruckListing(With<TruckListingFields>(&TruckListingFields::id, "1")), unclosed, TruckListing({})}), 21,
                                        kSite);
  ASSERT_EQ(cut.size(), 2u);  // the unclosed listing swallows the next one's start
  EXPECT_EQ(cut[0].id, "1");
  EXPECT_TRUE(ReadTruckscoutAnswer("", 21, kSite).empty());
}

TEST(TruckscoutListingReader, AjaxUrl) {
  EXPECT_EQ(TruckscoutAjaxUrl(kSite + "/main/search/index?main-category-ids[]=7&page=3", kSite),
            kSite + "/main/search/ajax-filtered-search?is-ci=0&main-category-ids[]=7&page=3");
  // The bus address and foreign ones stay as they are.
  EXPECT_EQ(TruckscoutAjaxUrl(kSite + "/busse/index?x=1", kSite), kSite + "/busse/index?x=1");
  EXPECT_EQ(TruckscoutAjaxUrl("https://other.example/main/search/index?x", kSite),
            "https://other.example/main/search/index?x");
}

TEST(TruckscoutListingReader, ShortRegistration) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"12/2019", "12/19"}, {"1/2008", "01/08"},  {"12/2008", "12/08"}, {" 03/2020 ", "03/20"},
      {"2019", "2019"},     {"03/19", "03/19"},   {"", ""},             {"ab/2019", "ab/2019"},
      {"/2019", "/2019"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortRegistration(c.in), c.out) << c.in;
}

TEST(TruckscoutListPageReader, ReadsListingsAndTheNextPage) {
  const auto page = ReadTruckscoutListPage(
      TruckListPage({TruckListItem("777"), TruckListItem("778", "9.990,-", "1/2008")},
                    TruckListPaging("/search/ger/list.asp?page=2")),
      100, "http://www.truckscout24.de");
  ASSERT_EQ(page.kind, TruckscoutListPage::Kind::Listings);
  ASSERT_EQ(page.listings.size(), 2u);
  const TruckscoutListListing& l = page.listings[0];
  EXPECT_EQ(l.id, "777");
  EXPECT_EQ(l.title, "MAN TGX 18.440");
  EXPECT_EQ(l.price, "45000");
  EXPECT_EQ(l.mileage, "125.000 km");
  EXPECT_EQ(l.firstRegistration, "12/19");
  EXPECT_EQ(l.location, "80331 München");
  EXPECT_TRUE(l.german);
  EXPECT_EQ(l.galleryImage, "http://pics.example/777.jpg");
  EXPECT_EQ(l.fuel, "Diesel");
  EXPECT_EQ(page.listings[1].price, "9990");
  EXPECT_EQ(page.listings[1].firstRegistration, "01/08");
  EXPECT_EQ(page.nextUrl, "http://www.truckscout24.de/search/ger/list.asp?page=2");
}

TEST(TruckscoutListPageReader, PageKindsAndPassEnds) {
  const std::string site = "http://www.truckscout24.de";
  const std::string paging = TruckListPaging("/search/ger/list.asp?page=2");
  struct Case {
    const char* what;
    std::string page;
    TruckscoutListPage::Kind kind;
    std::string next;
  } cases[] = {
      {"error page", "<div class=\"message messageError\">x</div>" + paging, TruckscoutListPage::Kind::Error, ""},
      {"error text", "Fast - nur eine Kleinigkeit", TruckscoutListPage::Kind::Error, ""},
      {"no result", "Leider wurde kein Ergebnis gefunden" + paging, TruckscoutListPage::Kind::NoResult, ""},
      {"one page only", TruckListPage({TruckListItem("1")}, ">Seite 1 von 1<" + paging),
       TruckscoutListPage::Kind::Listings, ""},
      {"link elsewhere", TruckListPage({TruckListItem("1")}, TruckListPaging("/werbung.html")),
       TruckscoutListPage::Kind::Listings, ""},
      {"no paginator", TruckListPage({TruckListItem("1")}, ""), TruckscoutListPage::Kind::Listings, ""},
  };
  for (const Case& c : cases) {
    const auto page = ReadTruckscoutListPage(c.page, 100, site);
    EXPECT_EQ(page.kind, c.kind) << c.what;
    EXPECT_EQ(page.nextUrl, c.next) << c.what;
  }
}

TEST(TruckscoutListPageReader, AnItemWithoutItsLinkIsEmptyAndKeepsTheNextItemApart) {
  const std::string broken = "<!-- one item of list --><div>kein Link</div>";
  const auto page = ReadTruckscoutListPage(TruckListPage({broken, TruckListItem("5")}, ""), 100, "http://h");
  ASSERT_EQ(page.listings.size(), 2u);
  EXPECT_EQ(page.listings[0].id, "");
  EXPECT_EQ(page.listings[1].id, "5");
  std::vector<std::string> items(120, TruckListItem("1"));
  EXPECT_EQ(ReadTruckscoutListPage(TruckListPage(items, ""), 100, "http://h").listings.size(), 100u);
}

}  // namespace

// The answer carries the listing HTML inside a JSON string: the markers cut
// the escaped text, and every value has the escapes undone before it is
// cleaned like any page text. Characters Windows-1252 lacks read "?".
TEST(TruckscoutListingReader, ValuesHaveTheAnswersEscapesUndone) {
  struct Case {
    const char* what;
    TruckListingFields fields;
    std::string TruckscoutListing::*field;
    std::string expected;
  } cases[] = {
      {"slash", With<TruckListingFields>(&TruckListingFields::designation, R"(Pritsche\/Plane)"),
       &TruckscoutListing::designation, "Pritsche/Plane"},
      {"quote", With<TruckListingFields>(&TruckListingFields::designation, R"(Koffer \"Spezial\")"),
       &TruckscoutListing::designation, "Koffer \"Spezial\""},
      {"backslash", With<TruckListingFields>(&TruckListingFields::designation, R"(Kipper 3\\4)"),
       &TruckscoutListing::designation, "Kipper 3\\4"},
      {"line break and tab at the ends", With<TruckListingFields>(&TruckListingFields::designation, R"(\tKoffer\n)"),
       &TruckscoutListing::designation, "Koffer"},
      {"umlaut as \\u", With<TruckListingFields>(&TruckListingFields::designation, R"(K\u00fchlkoffer)"),
       &TruckscoutListing::designation, "Kühlkoffer"},
      {"upper-case hex digits", With<TruckListingFields>(&TruckListingFields::designation, R"(K\u00FChlkoffer)"),
       &TruckscoutListing::designation, "Kühlkoffer"},
      {"euro sign as \\u", With<TruckListingFields>(&TruckListingFields::designation, R"(Miete 50 \u20ac)"),
       &TruckscoutListing::designation, "Miete 50 €"},
      {"L with stroke", With<TruckListingFields>(&TruckListingFields::designation, R"(\u0141ad)"),
       &TruckscoutListing::designation, "?ad"},
      {"emoji as a surrogate pair", With<TruckListingFields>(&TruckListingFields::designation, R"(Top \ud83d\ude00)"),
       &TruckscoutListing::designation, "Top ?"},
      {"a lone surrogate", With<TruckListingFields>(&TruckListingFields::designation, R"(Top \ud83d!)"),
       &TruckscoutListing::designation, "Top ?!"},
      {"emoji in UTF-8", With<TruckListingFields>(&TruckListingFields::designation, "Top \xF0\x9F\x98\x80"),
       &TruckscoutListing::designation, "Top ?"},
      {"slash in the title", With<TruckListingFields>(&TruckListingFields::title, R"(MAN TGL 8.180 Pritsche\/Plane)"),
       &TruckscoutListing::title, "MAN TGL 8.180 Pritsche/Plane"},
      {"umlaut in the title", With<TruckListingFields>(&TruckListingFields::title, R"(Mercedes K\u00fchler)"),
       &TruckscoutListing::title, "Mercedes Kühler"},
      {"ampersand as \\u in the title", With<TruckListingFields>(&TruckListingFields::title, R"(Iveco \u0026 Co)"),
       &TruckscoutListing::title, "Iveco & Co"},
      {"registration", With<TruckListingFields>(&TruckListingFields::registration, R"(07\/2021)"),
       &TruckscoutListing::firstRegistration, "07/2021"},
  };
  for (const Case& c : cases) {
    const auto listings = ReadTruckscoutAnswer(TruckAnswer({TruckListing(c.fields)}), 21, kSite);
    ASSERT_EQ(listings.size(), 1u) << c.what;
    EXPECT_EQ(listings[0].*c.field, c.expected) << c.what;
  }
}
