#pragma once
// Small Mobile API documents for the reader and search-thread tests, and the
// shipped Mobile lookup loaded once.
#include <gtest/gtest.h>

#include <string>

#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "mobile/MobileNameSpace.h"

inline void LoadMobileLookupOnce() {
  if (theMesaLookup.HasMakes()) return;
  std::string mobile;
  ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, mobile));
  theMesaLookup.LoadFromXml(mobile);
  ASSERT_TRUE(theMesaLookup.HasMakes());
}

// One dealer's listing of a bridge search answer.
inline std::string BridgeListing(const std::string& key, const std::string& make = "BMW",
                                 const std::string& model = "320d Touring", const std::string& price = "18900") {
  return "<p:ad key=\"" + key +
         "\"><p:creation-date value=\"2026-12-10T08:00:00\"/><p:modification-date value=\"2026-12-12T09:30:00.000\"/>"
         "<p:vehicle><p:make key=\"" + make + "\"/><p:model-description value=\"" + model + "\"/></p:vehicle>"
         "<p:price><p:consumer-price-amount value=\"" + price + "\"/></p:price>"
         "<q:seller key=\"D1\"><q:type value=\"DEALER\"/></q:seller></p:ad>";
}

// A result page of a bridge search answer around the listings, in the
// prefixes "p" (ads) and "q" (sellers) that the search's rewrite turns into
// "ns2" and "ns3".
inline std::string ResultPage(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:result xmlns:p=\"" + MobileApiNameSpaceUri("ad") +
         "\" xmlns:q=\"" + MobileApiNameSpaceUri("seller") + "\">" + entries + "</p:result>";
}

// An ad document with the ad namespace under `ad` and the seller namespace
// under `seller`; `vehicleInner` is the content of the vehicle element.
inline std::string AdDocument(const std::string& ad, const std::string& seller, const std::string& vehicleInner,
                              const std::string& rest = "") {
  const std::string a = ad + ":";
  const std::string s = seller + ":";
  return "<?xml version=\"1.0\"?><" + a + "ad xmlns:" + ad + "=\"" + MobileApiNameSpaceUri("ad") + "\" xmlns:" +
         seller + "=\"" + MobileApiNameSpaceUri("seller") + "\" key=\"123456\">" + "<" + a +
         "creation-date value=\"2026-12-01T10:00:00+01:00\"/><" + a + "vehicle>" + vehicleInner + "</" + a +
         "vehicle>" + rest + "<" + s + "seller key=\"77\"><" + s + "type value=\"DEALER\"/><" + s +
         "company-name value=\"Autohaus M&amp;uuml;ller\"/><" + s + "address><" + s + "zipcode value=\"10115\"/><" + s +
         "city value=\"Berlin\"/><" + s + "country-code value=\"DE\"/></" + s + "address><" + s +
         "phone country-calling-code=\"49\" area-code=\"30\" number=\"1234\"/></" + s + "seller></" + a + "ad>";
}

// The vehicle of the dealer's used car: manual air conditioning, Diesel,
// EURO5, VAT shown, no damage, features ABS and ESP.
inline std::string DealerCarVehicle(const std::string& a) {
  return "<" + a + ":class key=\"Car\"/><" + a + ":category key=\"EstateCar\"/><" + a + ":make key=\"BMW\"/><" + a +
         ":model-description value=\"320d Touring\"/><" + a + ":damage-and-unrepaired value=\"false\"/><" + a +
         ":features><" + a + ":feature key=\"ABS\"/><" + a + ":feature key=\"ESP\"/><" + a +
         ":feature key=\"UNKNOWN_KEY\"/></" + a + ":features><" + a + ":specifics><" + a +
         ":exterior-color key=\"BLACK\"><" + a + ":metalic value=\"true\"/></" + a + ":exterior-color><" + a +
         ":mileage value=\"125.000\"/><" + a + ":general-inspection value=\"2027-05\"/><" + a +
         ":first-registration value=\"2009-03\"/><" + a + ":emission-class key=\"EURO5\"/><" + a +
         ":fuel key=\"DIESEL\"/><" + a + ":gearbox key=\"MANUAL_GEAR\"/><" + a + ":power value=\"135\"/><" + a +
         ":climatisation key=\"MANUAL_CLIMATISATION\"/><" + a + ":condition key=\"USED\"/><" + a +
         ":door-count key=\"FOUR_OR_FIVE\"/><" + a + ":num-seats Value=\"5\"/></" + a + ":specifics>";
}

inline std::string DealerCarRest(const std::string& a) {
  return "<" + a + ":description>Gepflegt &lt;b&gt;scheckheft&lt;/b&gt;</" + a + ":description><" + a +
         ":images><" + a + ":image><" + a + ":representation size=\"S\" url=\"http://img/1s\"/><" + a +
         ":representation size=\"L\" url=\"http://img/1l\"/></" + a + ":image><" + a + ":image><" + a +
         ":representation size=\"L\" url=\"http://img/2l\"/></" + a + ":image></" + a + ":images><" + a +
         ":price><" + a + ":consumer-price-amount value=\"12500.50\"/><" + a + ":vatable value=\"true\"/></" + a +
         ":price>";
}
