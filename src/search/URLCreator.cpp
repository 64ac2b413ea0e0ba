/*
 * Chooses the web address at which a hit's offer opens. The hit overload of GetDetailUrl passes
 * the hit's texts to the text overload, which keeps a usable stored URL or hands over to
 * CreateDetailUrl. That method picks an address pattern by market label and sends AutoScout24
 * labels outside the truck table to NormalizeAutoscoutUrl. InstallDetailUrlFunction puts the page
 * opener on the same path. Hosts and settings are read during the call, so a change applies from
 * the next address on.
 */
#include "search/URLCreator.h"

#include "agents/AgentenManager.h"
#include "config/ApplicationConfig.h"
#include "config/PageOpener.h"
#include "core/CarContainer.h"
#include "core/MarketHosts.h"
#include "core/RecordConvert.h"
#include "core/TextHelpers.h"

using record_convert::Trim;

namespace {

// Market labels of the TruckScout24 categories: their hits carry the whole
// offer URL as id.
constexpr const char* kTruckscoutLabels[] = {
    "AutoScout24 (Wohn)",      "AutoScout24 (LKW)",    "AutoScout24 (SZM)",      "AutoScout24 (Transporter)",
    "AutoScout24 (Busse)",     "AutoScout24 (Anhänger)", "AutoScout24 (Auflieger)", "AutoScout24 (Baumaschinen)",
};

// "LKW-Mobile (LKW)" also contains "Mobile"; without the exclusion it would get a Mobile address
// and never reach its own branch in CreateDetailUrl.
bool IsMobileLabel(const std::string& label) { return Contains(label, "Mobile") && !Contains(label, "LKW-Mobile"); }

std::string AutoanzeigenUrl(const MarketHosts& hosts, const char* category, const std::string& id) {
  return "http://" + hosts.autoanzeigen + "/isa/autoanzeigen/a_showExpose?category=" + category +
         "&flowContext=Search&advertId=" + id;
}

}  // namespace

std::string URLCreator::GetDetailUrl(const CarContainer* hit) const {
  if (!hit) return "NULL";
  return GetDetailUrl(hit->detailurl, hit->Boerse, hit->URLID, hit->Source);
}

std::string URLCreator::GetDetailUrl(const std::string& storedUrl, const std::string& marketLabel,
                                     const std::string& urlId, const std::string& source) const {
  if (storedUrl.empty()) return CreateDetailUrl(marketLabel, urlId, source);
  // A stored Mobile URL outside the dealer area is rebuilt from the id. The reverse does not
  // happen: with the setting off, a stored dealer-area URL is returned as it is.
  if (theConfig.UseMobileDealerWebpages && IsMobileLabel(marketLabel) &&
      !Contains(storedUrl, GetMarketHost(&MarketHosts::mobileDealerArea)))
    return CreateDetailUrl(marketLabel, urlId, source);
  return storedUrl;
}

std::string URLCreator::CreateDetailUrl(const std::string& marketLabel, const std::string& urlId,
                                        const std::string& source) const {
  const std::string label = Trim(marketLabel);
  const std::string id = Trim(urlId);
  const MarketHosts hosts = GetMarketHosts();
  if (IsMobileLabel(label)) {
    if (theConfig.UseMobileDealerWebpages)
      return "http://" + hosts.mobileDealerArea + "/professional/search/index.html?page=des&adId=" + id;
    return "http://" + hosts.mobileSearch + "/fahrzeuge/details.html?id=" + id + "&isSearchRequest=true";
  }
  // Must stay ahead of the general AutoScout24 test, because these labels begin with "AutoScout24"
  // too. Their id is already a whole URL and must not go through NormalizeAutoscoutUrl.
  for (const char* truckLabel : kTruckscoutLabels)
    if (Contains(label, truckLabel)) return id;
  if (StartsWith(label, "AutoScout24", true)) return NormalizeAutoscoutUrl(id, source);
  if (Contains(label, "WebMobil24")) return "http://" + hosts.webMobil24 + "/web/de/suchen/p/index.htm?DETAIL=" + id;
  if (Contains(label, "Motobörse"))
    return "http://" + hosts.motoboerse + "/start.php?seite=privat-kraddetail&fahrzeug=" + id;
  if (Contains(label, "EU-Car")) return "http://" + hosts.euCar + "/de/eu_pkwsuche.php?w=details&id=" + id;
  // CaraWorld hits carry the offer's path from the result page as id.
  if (Contains(label, "Caraworld")) return "http://" + hosts.caraworld + id;
  if (Contains(label, "LKW-Mobile (LKW)")) return "http://" + hosts.lkwMobile + "/suchen/lkw/detail.php?ID=" + id;
  if (Contains(label, "Autoanzeigen (PKW)")) return AutoanzeigenUrl(hosts, "1", id);
  if (Contains(label, "Autoanzeigen (Motorrad)")) return AutoanzeigenUrl(hosts, "7", id);
  if (Contains(label, "Autoanzeigen (Wohn)")) return AutoanzeigenUrl(hosts, "5", id);
  if (Contains(label, AgentenManager::kTrucksNlMarketKey)) return "http://" + hosts.trucksNl + "/VehicleDetail.asp?vehicleid=" + id;
  if (Contains(label, "Classic Driver")) return "https://" + hosts.classicDriver + "/de/car/" + id;
  return {};
}

std::string URLCreator::NormalizeAutoscoutUrl(const std::string& link, const std::string& source) const {
  // The source names hits that AutoScout24 took over from another site; their
  // links are made absolute on AutoScout24 like every other.
  (void)source;
  const MarketHosts hosts = GetMarketHosts();
  // Tested first because a relative link lacks the domain as well; the next branch would put a
  // second "/angebote/" in front of it.
  if (StartsWith(link, "/angebote/", true)) return "https://" + hosts.autoscout + link;
  if (!Contains(link, hosts.autoscoutDomain)) {
    std::string path = link;
    // Starts the query part of a bare id: "123&ehid=9" ends as "/angebote/123?ehid=9". Links that
    // already carry the domain skip this step.
    record_convert::ReplaceAll(path, "&ehid=", "?ehid=");
    return "http://" + hosts.autoscout + "/angebote/" + path;
  }
  return link;
}

// Takes the id as given; unlike CreateDetailUrl it does not trim.
std::string URLCreator::CreateMobileAdPageUrl(const std::string& listingId) const {
  return "https://" + GetMarketHost(&MarketHosts::mobileSite) + "/auto-inserat/dummy/" + listingId + ".html";
}

void InstallDetailUrlFunction() {
  // The lambda captures nothing and makes its own URLCreator per call, so no object has to outlive
  // the registration.
  SetDetailUrlFunction([](const OpenableHit& hit) {
    return URLCreator().GetDetailUrl(hit.DetailUrl(), hit.MarketKey(), hit.UrlId(), hit.Source());
  });
}
