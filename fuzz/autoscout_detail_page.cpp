// The AutoScout24 detail-page reader (mobile/AutoscoutDetailParser.h) with any
// bytes a broken, cut or foreign page may hold: no crash, a read status of
// the three, and every number field either empty or ending in its unit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/WebGrab.h"
#include "mobile/AutoscoutDetailParser.h"
#include "platform/Cp1252.h"

namespace {

bool EmptyOrEndsWith(const std::string& text, const std::string& end) { return text.empty() || text.ends_with(end); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A page larger than a fetch accepts never reaches the reader.
  std::string page;
  if (!FuzzInput(data, size, CWebGrab::kMaxBodyBytes, page)) return 0;
  const ExposeData d = AutoscoutDetailParser().Parse(page);
  FUZZ_CHECK(d.Status == ExposeData::kNotKnown || d.Status == ExposeData::kFound || d.Status == ExposeData::kGone);
  FUZZ_CHECK(d.Status != ExposeData::kFound || !d.Title.empty());
  FUZZ_CHECK(EmptyOrEndsWith(d.Price, " €"));
  FUZZ_CHECK(EmptyOrEndsWith(d.Mileage, " km"));
  FUZZ_CHECK(EmptyOrEndsWith(d.Power, " kW"));
  FUZZ_CHECK(d.FirstRegistration.empty() || d.FirstRegistration.size() == 5);
  FUZZ_CHECK(EmptyOrEndsWith(cp1252::Lower(d.Pictures), ".jpg"));
  return 0;
}
