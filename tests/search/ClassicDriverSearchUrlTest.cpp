// The Classic Driver search interface and result page of an agent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SearchUrlTestSupport.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "lookup/XmlResources.h"
#include "search/URLCreator.h"

namespace {

const std::string kSite = "https://www.classicdriver.com";

// The table is loaded on the first call and shared by later ones. The XML source is in force only
// inside the lambda, so LoadFromResource has to run there.
const ClassicDriverLookupManager& Makes() {
  static ClassicDriverLookupManager* makes = [] {
    ScopedXmlResourceSource source([](int id, std::string& bytes) {
      // Any other resource id is refused, so only the Classic Driver table can come from this
      // source.
      if (id != kClassicDriverLookupResource) return false;
      bytes = "<?xml version=\"1.0\"?><Makes><Make Id=\"302\" Name=\"Alfa Romeo\">"
              "<Model Id=\"77\" Name=\"Giulia Sprint\"/></Make><Make Id=\"452\" Name=\"DAF\"/></Makes>";
      return true;
    });
    // Never deleted, so the returned reference stays valid until the process ends.
    auto* m = new ClassicDriverLookupManager;
    m->LoadFromResource();
    return m;
  }();
  return *makes;
}

}  // namespace

TEST(ClassicDriverSearchUrl, PageAndInterfaceUrls) {
  // Without the table no id could be found, and the rows below would fail for a misleading reason.
  ASSERT_TRUE(Makes().IsLoaded());
  struct Case {
    const char* name;
    std::function<void(suchparameter&)> setUp;
    // The page address carries names with blanks turned into hyphens, so Alfa Romeo becomes
    // Alfa-Romeo.
    std::string page;
    // The interface address carries ids from the table instead, 302 for the same make. An unknown
    // name contributes nothing but leaves its separator, hence the doubled ampersands.
    // Platzhalter1 adds competition=1 here and leaves the page address alone.
    std::string search;
  } cases[] = {
      {"no make, no prices", [](suchparameter&) {}, kSite + "/de/cars/?&page=1",
       kSite + "/de/api/search/cars/?&&nit=500"},
      {"make, model and both prices",
       [](suchparameter& a) {
         a.Marke = "Alfa Romeo";
         a.Model = "Giulia Sprint";
         a.Preisvon = "10.000";
         a.Preisbis = "50.000";
       },
       kSite + "/de/cars/Alfa-Romeo/Giulia-Sprint?price_from=10000&price_to=50000&currency=EUR&page=1",
       kSite + "/de/api/search/cars/?make=302&model=77&price_from=10000&price_to=50000&nit=500"},
      {"only a price from", [](suchparameter& a) { a.Preisvon = "10.000"; },
       kSite + "/de/cars/?price_from=10000&page=1", kSite + "/de/api/search/cars/?&price_from=10000&nit=500"},
      {"only a price to", [](suchparameter& a) { a.Preisbis = "5.000"; }, kSite + "/de/cars/?price_to=5000&page=1",
       kSite + "/de/api/search/cars/?&price_to=5000&nit=500"},
      {"make the list lacks", [](suchparameter& a) { a.Marke = "Trabant"; }, kSite + "/de/cars/Trabant?&page=1",
       kSite + "/de/api/search/cars/?&&nit=500"},
      {"model the list lacks, make found case-insensitively",
       [](suchparameter& a) {
         // The lookup finds DAF and yields make=452, while the page address keeps the spelling
         // typed here.
         a.Marke = "daf";
         a.Model = "Variomatic";
       },
       kSite + "/de/cars/daf/Variomatic?&page=1", kSite + "/de/api/search/cars/?make=452&&nit=500"},
      {"race cars", [](suchparameter& a) { a.Platzhalter1 = 1; }, kSite + "/de/cars/?&page=1",
       kSite + "/de/api/search/cars/?&&nit=500&competition=1"},
  };
  for (const Case& c : cases) {
    auto a = AnyAgent();
    c.setUp(*a);
    // One call fills both secondUrl and searchUrl.
    URLCreator().CreateClassicDriverSearchUrl(*a, Makes());
    EXPECT_EQ(a->secondUrl, c.page) << c.name;
    EXPECT_EQ(a->searchUrl, c.search) << c.name;
  }
}
