#pragma once
// The host names of the marketplaces' sites and of the services the program
// talks to, in one record. Every URL builder takes its host from here instead
// of a constant of its own; a new source adds its host as an entry.
//
// The defaults are the public hosts. The record is not part of the settings
// file: it changes only for scripted runs (and is then set at start-up).
// Tests keep the defaults and reach their local servers through the redirect
// table of the transport (platform/HttpRedirect.h), so every rule keyed on a
// host name behaves as it does against the real sites.
//
// Any thread reads it; GetMarketHosts hands out a copy taken under a lock.
#include <string>

struct MarketHosts {
  // The Mobile marketplace: public search pages, dealer area, mobile site, and
  // the domain name by which its pages and cross-listings are recognised.
  std::string mobileSearch = "suchen.mobile.de";
  std::string mobileDealerArea = "haendler.mobile.de";
  std::string mobileSite = "m.mobile.de";
  std::string mobileDomain = "mobile.de";
  // AutoScout24: the web site and the domain name its own links carry.
  std::string autoscout = "www.autoscout24.de";
  std::string autoscoutDomain = "autoscout24.de";
  // TruckScout24: the commercial-vehicle and caravan site of AutoScout24.
  std::string truckscout = "www.truckscout24.de";
  // Listings on AutoScout24 result pages: cross-listings of TruckScout24 carry
  // its domain name, offers of the dealer-to-dealer marketplace its host, and
  // the motorbike list pages' pictures lie on the picture host.
  std::string truckscoutDomain = "truckscout24.de";
  std::string autoscoutB2b = "b2b.autoscout24.de";
  std::string autoscoutPictures = "pictures.autoscout24.net";
  // The image server of the maker's AutoScout24 feed: put in front of an
  // image path that is not a full URL (an http URL ending in "/images/").
  std::string autoscoutImageBase = "http://pictures.autoscout24.net/images/";
  std::string caraworld = "www.caraworld.de";
  std::string autoanzeigen = "www.autoanzeigen.de";
  std::string trucksNl = "www.trucks.nl";
  std::string classicDriver = "www.classicdriver.com";
  // The maker's web site: the namespace of its SOAP bridge (and of the SOAP
  // actions) is "http://" + this host + "/MobileInterfaceBridge".
  std::string makerWeb = "www.kolibra-software.de";
  // The Mobile API's services host: its XML schema namespaces are "http://" +
  // this host + "/schema/ad", "/schema/seller", ...
  std::string mobileApiServices = "services.mobile.de";
  // The maker's host in the namespace of its own schema ("/schema/Wertomat").
  std::string makerSchema = "www.kolibra-software.de";
  // The display name of the Mobile marketplace in re-read ad records.
  std::string mobileDisplayName = "mobile.de";
  // The web map page whose route planning the hit commands open
  // ("/maps?f=d&saddr=...&daddr=..."), and the pricing service's web page
  // (a whole address) that a multi-line row's market analysis link opens.
  std::string routeMaps = "maps.google.de";
  std::string pricingPage = "https://www.kolibra-software.de/tamaro/einpreisung/";
  // The maker's pricing service: its HTTPS origin (scheme and host); the
  // request goes to this + kPricingServicePath.
  std::string pricingService = "https://pricing.kolibra-tamaro.de";
  // Older sources whose hits may still be stored.
  std::string webMobil24 = "www.webmobil24.com";
  std::string motoboerse = "www.motoboerse.de";
  std::string euCar = "www.eu-car.de";
  std::string lkwMobile = "www.lkw-mobile.de";
};

// The path of the pricing service's price proposal on its host.
inline constexpr const char* kPricingServicePath = "/kolibrapricingapi/route.php";

// A copy of the hosts in use.
MarketHosts GetMarketHosts();
// One of the hosts in use (GetMarketHost(&MarketHosts::mobileSite)), for
// callers that read one often.
std::string GetMarketHost(std::string MarketHosts::*host);
// Replaces them (start-up of scripted runs).
void SetMarketHosts(MarketHosts hosts);
