// One record of the AutoScout24 feed (feeds/AS24ZRServerParser.h) with any
// bytes, then through the AutoScout24 filter with a wide-open agent: no crash;
// a record is either empty (unreadable, dumped) or an AutoScout24 record with
// its units and exactly one of "changed" and "new".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/HitText.h"
#include "feeds/AS24ZRServerFilter.h"
#include "feeds/AS24ZRServerParser.h"
#include "lookup/AutoscoutLookupManager.h"

namespace {

// Records of the feed are small; a page is far below this.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

const AgentSnapshot& OpenAgent() {
  static const std::shared_ptr<const AgentSnapshot> snapshot = [] {
    auto agent = std::make_shared<suchparameter>();
    agent->ID = "FUZZ";
    agent->Boerse = "AutoScout24";
    agent->Land = "(alle Länder)";
    agent->started = 1;
    return BuildAgentSnapshot({agent}, IgnoreConfig{true, true, true, true});
  }();
  return *snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxRecordBytes, text)) return 0;
  FuzzDataFolder();  // dumps of unreadable records land in a private folder
  theAutoscoutLookup.LoadFromResource();
  const AS24ZRServerParser parser(theAutoscoutLookup, "http://images.test/images/");
  const VehicleDetails v = parser.Parse(text);
  if (v.marketKey.empty()) {
    FUZZ_CHECK(v == VehicleDetails{});
    return 0;
  }
  FUZZ_CHECK(v.marketKey == "AutoScout24");
  FUZZ_CHECK(v.mileage.ends_with(" km") && v.power.ends_with(" kW"));
  FUZZ_CHECK(v.changedListing + v.newListing == 1);
  FUZZ_CHECK(v.imageUrls.empty() || v.imageUrls.starts_with("http"));
  // The open agent takes every readable record; its hit names the agent once.
  const std::string hit = AS24ZRServerFilter().Filter(v, OpenAgent());
  FUZZ_CHECK(ReadHitValue(hit, "agentid") == "FUZZ");
  FUZZ_CHECK(hit.starts_with("<treffer>neu</treffer>"));
  return 0;
}
