// The Classic Driver addresses of an agent: the JSON search interface its
// search thread reads (make and model as the list's numeric ids), and the
// marketplace's result page the dealer opens (make and model as path).
#include <string>

#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "search/URLCreator.h"

using namespace search_url;

namespace {

// A make or model in the page path: blanks become "-", letter case stays.
std::string PathPart(const std::string& text) { return Encoded(Replaced(text, " ", "-")); }

// "price_from=..", "&" when both are set, "price_to=..".
std::string PriceQuery(const suchparameter& a) {
  std::string query;
  if (a.Preisvon != kAny) {
    query += "price_from=" + Encoded(Without(a.Preisvon, "."));
    if (a.Preisbis != kAny) query += "&";
  }
  if (a.Preisbis != kAny) query += "price_to=" + Encoded(Without(a.Preisbis, "."));
  return query;
}

}  // namespace

void URLCreator::CreateClassicDriverSearchUrl(suchparameter& agent) const {
  CreateClassicDriverSearchUrl(agent, theClassicDriverLookup);
}

void URLCreator::CreateClassicDriverSearchUrl(suchparameter& a, const ClassicDriverLookupManager& makes) const {
  GuardUrlBuild("URLCreator::CreateClassicDriverSearchUrl", [&] {
    const std::string site = "https://" + GetMarketHost(&MarketHosts::classicDriver);
    std::string page = site + "/de/cars/";
    if (a.Marke != kAny) {
      page += PathPart(a.Marke);
      if (a.Model != kAny) page += "/" + PathPart(a.Model);
    }
    page += "?" + PriceQuery(a);
    if (a.Preisvon != kAny && a.Preisbis != kAny) page += "&currency=EUR";
    page += "&page=1";

    std::string search = site + "/de/api/search/cars/?";
    if (a.Marke != kAny) {
      if (const HierarchicalLookupData* make = makes.FindMake(a.Marke)) {
        search += "make=" + Encoded(make->key);
        if (a.Model != kAny)
          if (const HierarchicalLookupData* model = makes.FindModel(make, a.Model))
            search += "&model=" + Encoded(model->key);
      }
    }
    search += "&" + PriceQuery(a) + "&nit=500";
    if (a.Platzhalter1 == 1) search += "&competition=1";

    a.secondUrl = std::move(page);
    a.searchUrl = std::move(search);
  });
}
