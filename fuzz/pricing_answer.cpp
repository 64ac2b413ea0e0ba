// The pricing service's answer reader (actions/EinpreiserMessages.h) with any
// bytes: it never crashes, an answer is either a proposal or an error with a
// code, and only a proposal carries prices.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "actions/EinpreiserMessages.h"
#include "core/WebGrab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > CWebGrab::kMaxBodyBytes) return 0;
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const EinpreiserResult r = EinpreiserResponseParser::Parse(answer);
  if (!r.Ok()) {
    FUZZ_CHECK(r.optimalPrice == 0 && r.minPrice == 0 && r.maxPrice == 0);
    FUZZ_CHECK(r.pricingId.empty() && r.priceId.empty());
  }
  FUZZ_CHECK(r.margin == 0);
  EinpreiserResult error;
  const bool hasError = EinpreiserResponseParser::ParseError(answer, error);
  FUZZ_CHECK(hasError == (!r.Ok() && r.errorCode != kPricingUnreadableCode && r.errorCode != kPricingNoProposalCode));
  ComputePricingMargin(answer, r.optimalPrice);
  return 0;
}
