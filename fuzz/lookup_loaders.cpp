// The loaders of the lookup data the maker's servers send (lookup/): the
// Mobile reference data, the auction id pool and the post-code table, with any
// text a server may answer: no crash, a text that is not well-formed loads
// nothing, and what was loaded can be looked up.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "lookup/LookupMessages.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/ServerLookup.h"
#include "lookup/ZipLocationManager.h"
#include "platform/XmlDocument.h"

namespace {

// Larger than the reference data (about 100 KB) the server sends.
constexpr std::size_t kMaxInput = 1 << 20;

// The tree's nodes, depth first, each name read.
std::size_t CountNodes(const LookupTree& nodes) {
  std::size_t count = 0;
  for (const auto& node : nodes) {
    (void)node->DisplayName().size();
    for (const HierarchicalLookupData* member : node->members) (void)member->key.size();
    count += 1 + CountNodes(node->children);
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;
  // Messages and run-log lines go nowhere (the default prints them).
  static ScopedLookupSinks quiet([](const std::string&) {}, [](const std::string&) {});
  const bool wellFormed = XmlDocument().SetDoc(text);

  {
    MESALookUpManager mobile;
    const bool loaded = mobile.LoadFromXml(text);
    if (!wellFormed) FUZZ_CHECK(!loaded && !mobile.HasMakes());
    for (int classId = 0; classId <= 13; ++classId)
      if (const LookupTree* makes = mobile.MakesOfClass(classId)) (void)CountNodes(*makes);
    (void)CountNodes(mobile.Features());
    (void)CountNodes(mobile.Categories());
    if (const HierarchicalLookupData* audi = mobile.FindCarMake("AUDI")) (void)mobile.FindModel(audi, "TT");
    (void)mobile.FindCategoryByKey("Cabrio", 0);
    FUZZ_CHECK(!mobile.LoadFromXml(text) || !loaded);
  }
  {
    std::map<std::string, BCALookupEntry> pool;
    const bool parsed = BCALookup::ParseIdPool(text, pool);
    if (!parsed) FUZZ_CHECK(pool.empty());
    if (!wellFormed) FUZZ_CHECK(!parsed);
  }
  {
    ZipLocationManager zips;
    zips.ParseLocations(text);
    (void)zips.GetCity("50667");
    (void)ZipLocationManager::ParseCoordinate(text);
  }
  return 0;
}
