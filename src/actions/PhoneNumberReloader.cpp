/*
 * Chooses, by the hit's marketplace name, where a missing seller's number can be read, and returns
 * it or an empty string. AutoScout24 addresses must pass IsAutoscoutPage before the page reader
 * fetches them, while Mobile hits go to the function handed in, with the ad's ID. The detail
 * address built on the way is also stored in the hit.
 */
#include "actions/PhoneNumberReloader.h"

#include <utility>

#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "platform/Cp1252.h"

namespace {

// The host of an http or https address, lower-cased; empty for anything else.
std::string HostOf(const std::string& url) {
  // start is the length of the scheme, so the host begins right behind it. It ends at the first
  // "/", "?" or "#", and a port is cut off as well.
  std::size_t start = 0;
  if (cp1252::StartsWithNoCase(url, "http://")) start = 7;
  else if (cp1252::StartsWithNoCase(url, "https://")) start = 8;
  else return {};
  const std::size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (authority.find('@') != std::string::npos) return {};  // no credentials in a page address
  const std::size_t colon = authority.find(':');
  if (colon != std::string::npos) authority.erase(colon);
  return cp1252::Lower(authority);
}

bool Refuse(const std::string& url) {
  TheLogger().Log("Telefonnummer: Adresse abgelehnt: " + url);
  return false;
}

}  // namespace

PhoneNumberReloader::PhoneNumberReloader(DetailUrlFunction detailUrl, MobilePhoneFunction mobilePhone)
    : detailUrl_(std::move(detailUrl)), mobilePhone_(std::move(mobilePhone)) {}

bool PhoneNumberReloader::IsAutoscoutPage(const std::string& url) {
  const std::string host = HostOf(url);
  if (host.empty()) return false;
  const MarketHosts hosts = GetMarketHosts();
  const std::string site = cp1252::Lower(hosts.autoscout);
  const std::string domain = cp1252::Lower(hosts.autoscoutDomain);
  // The leading dot matters: a host that merely ends in the same letters as the domain does not
  // match, only a real subdomain does.
  return host == site || host == domain || (host.size() > domain.size() && host.ends_with("." + domain));
}

std::string PhoneNumberReloader::TryReloadPhonenumber(CarContainer& vehicle) {
  const std::string market = vehicle.Boerse;
  if (market == "AutoScout24") {
    const std::string url = detailUrl_ ? detailUrl_(vehicle) : std::string();
    vehicle.detailurl = url;
    const std::string domain = GetMarketHosts().autoscoutDomain;
    // These path tests only pick the page layout; an address containing both parts counts as an
    // offer.
    const bool offer = url.find(domain + "/angebote/") != std::string::npos;
    const bool classified = !offer && url.find(domain + "/classified/") != std::string::npos;
    if (!offer && !classified) {
      TheLogger().WriteError("CallingController::TryReloadPhonenumber", "", "AS24 Detail URL unzulässig");
      return {};
    }
    // The search above would also match the text inside another host's path or query, so the host
    // itself is checked before anything is fetched.
    if (!IsAutoscoutPage(url)) return Refuse(url), std::string();
    return offer ? reader_.ReadAutoscoutOfferPage(url) : reader_.ReadAutoscoutClassifiedPage(url);
  }
  if (market == "AutoScout24 (Moto)") {
    // For this market URLID is used as the page address itself, not as an ad number.
    const std::string url = vehicle.URLID;
    if (!IsAutoscoutPage(url)) return Refuse(url), std::string();
    return reader_.ReadAutoscoutClassifiedPage(url);
  }
  if (market.starts_with("Mobile (")) return mobilePhone_ ? mobilePhone_(vehicle.URLID) : std::string();
  return {};
}
