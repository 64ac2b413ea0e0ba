// The company data file reader (actions/ContractConfig.h) with any bytes a
// damaged or hand-edited "ContractConfig.xml" may hold, read the way Load
// reads the file (lines joined): reading never crashes, a text that does not
// parse leaves every value empty, and what was read, written again, reads
// back to the same values and the same document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "actions/ContractConfig.h"
#include "platform/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ContractConfigValues read;
  read.city = "vorher";
  if (!ContractConfig::ReadText(JoinLines(bytes), read)) {
    FUZZ_CHECK(read == ContractConfigValues{});
    return 0;
  }
  const std::string written = ContractConfig::DocumentText(read, "Montag, Januar 01, 2024 00:00:00");
  ContractConfigValues again;
  FUZZ_CHECK(ContractConfig::ReadText(JoinLines(written), again));
  FUZZ_CHECK(again == read);
  FUZZ_CHECK(ContractConfig::DocumentText(again, "Montag, Januar 01, 2024 00:00:00") == written);
  return 0;
}
