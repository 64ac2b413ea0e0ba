// The filter files of the sibling products (feeds/FilterImport.h) with any
// bytes: no crash, a broken document gives no agents at all, and every
// filter of an accepted text becomes a BCA agent whose make and model the
// shipped Mobile reference data knows, or one marked for revision.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "feeds/FilterImport.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "platform/XmlDocument.h"

namespace {

const MESALookUpManager& ShippedLookup() {
  static const std::unique_ptr<MESALookUpManager> lookup = [] {
    auto l = std::make_unique<MESALookUpManager>();
    std::string xml;
    if (LoadXmlResource(kMobileLookupResource, xml)) l->LoadFromXml(xml);
    return l;
  }();
  return *lookup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, FalvorFilterImport::kMaxFileBytes, text)) return 0;
  // As ReadFile reads it: lines joined, a UTF-8 file converted (or refused).
  text = JoinLines(text);
  if (!FileTextToCp1252(text)) return 0;
  if (!FalvorFilterImport::IsKnownFormat(text)) return 0;
  const FalvorFilterImport import(nullptr, ShippedLookup());
  const std::unique_ptr<AgentArray> agents = import.ParseFilters(text);
  if (!agents) return 0;  // not well-formed: nothing is taken from it
  for (const auto& agent : *agents) {
    FUZZ_CHECK(agent && agent->Boerse == "BCA");
    const bool revision = agent->Agentname.starts_with("_Überarbeiten_ ");
    FUZZ_CHECK(revision == (agent->Agentaktiv.load() == 0));
    if (!revision && agent->Marke != "(beliebig)") FUZZ_CHECK(ShippedLookup().FindCarMake(agent->Marke) != nullptr);
  }
  return 0;
}
