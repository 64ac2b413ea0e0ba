// One ad of the live push feed, with any bytes: the reader never crashes,
// throws or recurses without bound, gives the same record twice, keeps the
// cut of the decoded fields and a class the dispatch knows, and its equipment
// list never ends with a separator; the record then goes through the
// dispatcher to an agent of the car, bus, motorhome and all-trucks markets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzMobileLookup.h"
#include "FuzzSupport.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/CDJsonParser.h"
#include "feeds/CDVehicleDispatcher.h"

namespace {

// An ad is a few KiB; the connection cuts objects far smaller than this.
constexpr std::size_t kMaxInput = 64 * 1024;

const AgentSnapshot& PushAgents() {
  static const std::shared_ptr<const AgentSnapshot> snapshot = [] {
    AgentArray agents;
    for (const char* market : {"Mobile (PKW)", "Mobile (Busse)", "Mobile (Wohn)", "Mobile (Alle LKW)"}) {
      auto agent = std::make_shared<suchparameter>();
      agent->ID = market;
      agent->Boerse = market;
      agent->started = 1;
      agent->HasUsb = 1;
      agents.push_back(agent);
    }
    return BuildAgentSnapshot(agents, IgnoreConfig{});
  }();
  return *snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = FuzzMobileSetUp();
  (void)ready;
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;

  const CDJsonParser parser;
  const VehicleDetails v = parser.Parse(text);
  FUZZ_CHECK(v == parser.Parse(text));
  FUZZ_CHECK(v.vehicleClass >= 0 && v.vehicleClass <= 12);
  FUZZ_CHECK(!v.marketKey.empty());
  FUZZ_CHECK(v.make.size() <= 255 && v.model.size() <= 255 && v.modelDescription.size() <= 255 &&
             v.sellerCity.size() <= 255);
  FUZZ_CHECK(v.features.size() <= 2 || v.features.back() != ',');
  FUZZ_CHECK(v.features.empty() || v.features.back() != ' ');
  (void)TheVehicleDispatcher().DispatchVehicle(v, PushAgents());
  return 0;
}
