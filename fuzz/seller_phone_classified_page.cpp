// The AutoScout24 classified-page phone reader (actions/SellerPhoneReader.h)
// with any bytes: no crash, only phone characters, never more than the page;
// and the element text assembly on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "actions/ElementTextAssembler.h"
#include "actions/SellerPhoneReader.h"
#include "core/WebGrab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string page;
  if (!FuzzInput(data, size, CWebGrab::kMaxBodyBytes, page)) return 0;
  const std::string number = SellerPhoneReader::ParseAutoscoutClassifiedPage(page);
  FUZZ_CHECK(number.size() <= page.size());
  FUZZ_CHECK(SellerPhoneReader::KeepPhoneCharacters(number) == number);
  (void)ElementTextAssembler::Assemble(page);
  return 0;
}
