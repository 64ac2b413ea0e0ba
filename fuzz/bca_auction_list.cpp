// The auction data server's auction list (auctions/BCAXmlReader.h) with any
// bytes: no crash; an answer read as a list holds only auctions with a key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "auctions/BCAXmlReader.h"
#include "core/RecordConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, 1024 * 1024, text)) return 0;
  std::string error;
  const std::optional<BCAAuctionList> auctions = ParseBCAAuctions(text, &error);
  if (auctions) {
    for (const BCAAuction& a : *auctions) {
      FUZZ_CHECK(!record_convert::Trim(a.id).empty());
      FUZZ_CHECK(a.title.size() <= 255);
      FUZZ_CHECK(!a.vehiclesLoaded);
    }
  } else {
    FUZZ_CHECK(!error.empty());
  }
  return 0;
}
