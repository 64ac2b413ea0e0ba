// A record of the Mobile feed of the maker's vehicle server, with any bytes:
// the parser never crashes or throws, keeps the cut of the cleaned fields and
// gives a class the dispatch knows; the record then runs through the Mobile
// category filters against one agent of every Mobile market (all wishing for
// something), which must not crash either.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/MobileVehicleDispatch.h"
#include "feeds/MobileZRServerParser.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"

namespace {

// A feed page holds a few hundred records of a few KiB each.
constexpr std::size_t kMaxInput = 64 * 1024;

const char* const kMarkets[] = {"Mobile (PKW)",           "Mobile (LKW bis 7,5t)", "Mobile (Auflieger)",
                                "Mobile (Anhänger)",      "Mobile (Busse)",        "Mobile (Motorrad)",
                                "Mobile (LKW über 7,5t)", "Mobile (SZM)",          "Mobile (Wohn)",
                                "Mobile (Baumaschinen)",  "Mobile (Alle LKW)"};

const AgentSnapshot& Agents() {
  static const std::shared_ptr<const AgentSnapshot> snapshot = [] {
    AgentArray agents;
    int id = 0;
    for (const char* market : kMarkets) {
      auto a = std::make_shared<suchparameter>();
      a->ID = std::to_string(++id);
      a->Boerse = market;
      a->started = 1;
      a->Aufbau = "4/5";
      a->standtageMax = 30;
      a->HasUsb = 1;
      a->HasAdaptiveCruiseControl = 1;
      a->HasPartLeatherInterior = 1;
      a->Toilette = 1;
      a->Kategorie = "alle Busse";
      agents.push_back(a);
    }
    return BuildAgentSnapshot(agents, IgnoreConfig{});
  }();
  return *snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    FuzzDataFolder();
    std::string mobile;
    if (LoadXmlResource(kMobileLookupResource, mobile)) theMesaLookup.LoadFromXml(mobile);
    return true;
  }();
  (void)ready;
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;

  const VehicleDetails v = MobileZRServerParser::Parse(text);
  FUZZ_CHECK(v.vehicleClass >= 0 && v.vehicleClass <= 12);
  FUZZ_CHECK(v.modificationDate.size() <= 255 && v.adId.size() <= 255 && v.model.size() <= 255);
  FUZZ_CHECK(v.mileage.size() <= 258 && v.power.size() <= 258);
  static const MobileFilterSet filters;
  (void)DispatchMobileVehicle(v, Agents(), filters);
  return 0;
}
