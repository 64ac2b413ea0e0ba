#pragma once
// URLCreator: builds the marketplaces' addresses. A class without state;
// callers make one on the stack. Hosts come from core/MarketHosts.h, the
// dealer's choice of the Mobile dealer area from the settings
// (UseMobileDealerWebpages).
//
// Detail pages of hits (URLCreator.cpp): wherever the dealer opens, mails,
// parks or prints a hit, GetDetailUrl gives the offer's page. Any thread may
// call them.
//
// Search addresses of agents (AutoscoutSearchUrl.cpp, MobileSearchUrl.cpp,
// ClassicDriverSearchUrl.cpp): each builder turns an agent's criteria into the
// address its search thread fetches or the marketplace's own result page, and
// writes it into the agent only when the whole address is built. They run on
// the UI thread before the agent's search thread starts (SearchUrlDispatcher.h
// says who calls them); the make and model binders of the lookups have run
// just before. Texts the agent holds as stored are percent-encoded
// (SearchUrlText.h).
#include <string>

#include "search/SearchUrlText.h"

class CarContainer;
class ClassicDriverLookupManager;
class ZipLocationManager;
class suchparameter;

class URLCreator {
 public:
  // The page of the hit: its stored detail URL, or one built from its market
  // label, URL id and source when it has none, or when the dealer wants the
  // Mobile dealer area and the stored URL is not there. "NULL" without a hit.
  std::string GetDetailUrl(const CarContainer* hit) const;
  // The same from the hit's texts.
  std::string GetDetailUrl(const std::string& storedUrl, const std::string& marketLabel, const std::string& urlId,
                           const std::string& source) const;
  // The page built from the market label (trimmed) and the URL id (trimmed);
  // empty for a label without a page (BCA, easyautosale, unknown labels).
  std::string CreateDetailUrl(const std::string& marketLabel, const std::string& urlId,
                              const std::string& source) const;
  // An AutoScout24 link made absolute: "/angebote/..." on the site's host; a
  // link without the site's domain name under "/angebote/" (its "&ehid="
  // turned into "?ehid="); any other link unchanged.
  std::string NormalizeAutoscoutUrl(const std::string& link, const std::string& source) const;
  // The Mobile ad's page on the marketplace's mobile site.
  std::string CreateMobileAdPageUrl(const std::string& listingId) const;

  // ---- search addresses ----
  // AutoScout24 cars: the result list, newest first, into the search URL; the
  // start delay drawn from 1 to 10. Splits the model free text into the
  // agent's model terms first.
  void CreateAutoscoutSearchUrl(suchparameter& agent, const RandomSource& random = DrawRandomRange) const;
  // AutoScout24 motorbikes: the result list into the search URL, from the
  // make and model records the motorbike binder set. No start delay.
  void CreateAutoscoutMotoUrl(suchparameter& agent) const;
  // Mobile cars: the marketplace's result page into the results-page URL
  // (secondUrl) and the exact-page flag (adAgeByMarketplace: 0 when the page
  // cannot show the agent's ad age). A post code missing from `zips` gives the
  // location parts without coordinates.
  void CreateMobileSearchUrl(suchparameter& agent, const ZipLocationManager& zips) const;
  // Classic Driver: the search interface into the search URL and the
  // marketplace's result page into the results-page URL (secondUrl); make and
  // model ids from the Classic Driver list.
  void CreateClassicDriverSearchUrl(suchparameter& agent) const;
  void CreateClassicDriverSearchUrl(suchparameter& agent, const ClassicDriverLookupManager& makes) const;

  // Price, power and mileage criteria as bare digits: the exact number when it
  // is 0 or more, else the criterion text; then every ".", "," and blank
  // removed ("(beliebig)" comes back unchanged).
  std::string GetPriceFrom(const suchparameter& agent) const;
  std::string GetPriceTo(const suchparameter& agent) const;
  std::string GetPowerFrom(const suchparameter& agent) const;
  std::string GetPowerTo(const suchparameter& agent) const;
  std::string GetMileageFrom(const suchparameter& agent) const;
  std::string GetMileageTo(const suchparameter& agent) const;
};

// Lets the page opener (config/PageOpener.h) open hits at GetDetailUrl's
// address. Start-up calls it once.
void InstallDetailUrlFunction();
