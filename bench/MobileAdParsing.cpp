// Reading one typical Mobile ad document (canonical prefixes) with
// CMobilePortalParser::Parse against a bare pugixml parse of the same bytes,
// interleaved in one benchmark that reports "ratio" = reader / pugixml.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "mobile/MobileNameSpace.h"
#include "mobile/MobilePortalParser.h"
#include "platform/XmlDocument.h"

#include "ThreadClock.h"

namespace {

// An ad of a dealer's car: thirty features, ten images in three sizes, a
// description of a few hundred characters, the seller with address and phone.
std::string TypicalAd() {
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ad:ad xmlns:ad=\"" + MobileApiNameSpaceUri("ad") +
                  "\" xmlns:seller=\"" + MobileApiNameSpaceUri("seller") + "\" key=\"281234567\">";
  t += "<ad:creation-date value=\"2026-12-01T10:00:00+01:00\"/><ad:modification-date value=\"2026-12-02T10:00:00+01:00\"/>";
  t += "<ad:vehicle><ad:class key=\"Car\"/><ad:category key=\"EstateCar\"/><ad:make key=\"BMW\"/>"
       "<ad:model key=\"320\"/><ad:model-description value=\"320d Touring Sport Line Navi Xenon\"/>"
       "<ad:damage-and-unrepaired value=\"false\"/><ad:features>";
  const char* features[] = {"ABS", "ESP", "ALLOY_WHEELS", "NAVIGATION_SYSTEM", "XENON_HEADLIGHTS", "CRUISE_CONTROL"};
  for (int i = 0; i < 30; ++i) t += "<ad:feature key=\"" + std::string(features[i % 6]) + "\"/>";
  t += "</ad:features><ad:specifics><ad:exterior-color key=\"BLACK\"><ad:metalic value=\"true\"/></ad:exterior-color>"
       "<ad:mileage value=\"125.000\"/><ad:general-inspection value=\"2027-05\"/><ad:door-count key=\"FOUR_OR_FIVE\"/>"
       "<ad:num-seats Value=\"5\"/><ad:first-registration value=\"2019-03\"/><ad:emission-class key=\"EURO6\"/>"
       "<ad:emission-sticker key=\"EMISSIONSSTICKER_GREEN\"/><ad:fuel key=\"DIESEL\"/><ad:gearbox key=\"MANUAL_GEAR\"/>"
       "<ad:power value=\"140\"/><ad:climatisation key=\"AUTOMATIC_CLIMATISATION_2_ZONES\"/>"
       "<ad:cubic-capacity value=\"1995\"/><ad:condition key=\"USED\"/></ad:specifics></ad:vehicle>";
  t += "<ad:description>";
  for (int i = 0; i < 8; ++i) t += "Scheckheftgepflegt, Nichtraucher, &lt;b&gt;Garantie&lt;/b&gt; inklusive. ";
  t += "</ad:description><ad:images>";
  for (int i = 0; i < 10; ++i) {
    t += "<ad:image>";
    for (const char* size : {"S", "M", "L"})
      t += "<ad:representation size=\"" + std::string(size) + "\" url=\"https://img.example/" + std::to_string(i) +
           "/" + size + ".jpg\"/>";
    t += "</ad:image>";
  }
  t += "</ad:images><ad:price><ad:consumer-price-amount value=\"24990.00\"/><ad:vatable value=\"true\"/></ad:price>";
  t += "<seller:seller key=\"4711\"><seller:type value=\"DEALER\"/><seller:company-name value=\"Autohaus Beispiel\"/>"
       "<seller:address><seller:zipcode value=\"10115\"/><seller:city value=\"Berlin\"/>"
       "<seller:country-code value=\"DE\"/></seller:address>"
       "<seller:phone country-calling-code=\"49\" area-code=\"30\" number=\"1234567\"/></seller:seller></ad:ad>";
  return t;
}

void BM_ParseVsPugixml(benchmark::State& state) {
  KeepFreedMemory();
  static const bool loaded = [] {
    std::string mobile;
    return LoadXmlResource(kMobileLookupResource, mobile) && theMesaLookup.LoadFromXml(mobile);
  }();
  (void)loaded;
  const std::string doc = TypicalAd();
  const CMobilePortalParser parser;
  std::int64_t ours = 0, bare = 0;
  for (auto _ : state) {
    ours += TimeRun([&](int) { benchmark::DoNotOptimize(parser.Parse(doc).readState); });
    bare += TimeRun([&](int) {
      pugi::xml_document d;
      benchmark::DoNotOptimize(d.load_buffer(doc.data(), doc.size()).status);
    });
  }
  const double ratio = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
  state.counters["ratio"] = ratio;
  std::printf("ad document: reader / pugixml = %.2f (bytes %zu)\n", ratio, doc.size());
}
BENCHMARK(BM_ParseVsPugixml)->Unit(benchmark::kMicrosecond);

// The XML layer's own share: loading the same bytes into an XmlDocument.
void BM_LoadOnlyVsPugixml(benchmark::State& state) {
  KeepFreedMemory();
  const std::string doc = TypicalAd();
  std::int64_t ours = 0, bare = 0;
  for (auto _ : state) {
    ours += TimeRun([&](int) {
      XmlDocument x;
      benchmark::DoNotOptimize(x.SetDoc(doc));
    });
    bare += TimeRun([&](int) {
      pugi::xml_document d;
      benchmark::DoNotOptimize(d.load_buffer(doc.data(), doc.size()).status);
    });
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
}
BENCHMARK(BM_LoadOnlyVsPugixml)->Unit(benchmark::kMicrosecond);

}  // namespace
