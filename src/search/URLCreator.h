#pragma once
// URLCreator: builds the marketplaces' addresses. A class without state;
// callers make one on the stack. Hosts come from core/MarketHosts.h, the
// dealer's choice of the Mobile dealer area from the settings
// (UseMobileDealerWebpages).
//
// This file holds the detail-page addresses of hits: wherever the dealer
// opens, mails, parks or prints a hit, GetDetailUrl gives the offer's page.
// Any thread may call it.
#include <string>

class CarContainer;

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
};

// Lets the page opener (config/PageOpener.h) open hits at GetDetailUrl's
// address. Start-up calls it once.
void InstallDetailUrlFunction();
