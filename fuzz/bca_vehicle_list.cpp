// The auction data server's vehicle list (auctions/BCAXmlReader.h) with any
// bytes: no crash; every vehicle read is a BCA auction vehicle whose detail
// address is the vehicle page with its id encoded, and whose feature codes
// are never blank.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "auctions/BCAXmlReader.h"
#include "core/CarContainer.h"
#include "core/RecordConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, 1024 * 1024, text)) return 0;
  const std::string page = "https://www.kolibra-tamaro.de/kolibra/index.php?VehId=";
  std::string error;
  const std::optional<CarContainerArray> vehicles = ParseBCAVehicles(text, page, nullptr, &error);
  if (!vehicles) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const CarContainerPtr& v : *vehicles) {
    FUZZ_CHECK(v != nullptr);
    FUZZ_CHECK(std::string(v->Boerse) == "BCA" && v->isAuction == 1);
    const std::string url = v->detailurl.str();
    FUZZ_CHECK(url.rfind(page, 0) == 0);
    FUZZ_CHECK(url.find_first_of(" \"<>&", page.size()) == std::string::npos);
    for (const std::string& code : v->equipment) FUZZ_CHECK(!record_convert::Trim(code).empty());
    // An empty value never carries a unit.
    FUZZ_CHECK(std::string(v->KM) != " km" && std::string(v->Preis).rfind(" ", 0) != 0);
  }
  return 0;
}
