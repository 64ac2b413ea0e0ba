// The AutoScout24 offer-page phone reader (actions/SellerPhoneReader.h) with
// any bytes a broken, cut or foreign page may hold: no crash, and the number
// holds only the characters a phone number may keep and is no longer than
// the page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "actions/SellerPhoneReader.h"
#include "core/WebGrab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string page;
  if (!FuzzInput(data, size, CWebGrab::kMaxBodyBytes, page)) return 0;
  const std::string number = SellerPhoneReader::ParseAutoscoutOfferPage(page);
  FUZZ_CHECK(number.size() <= page.size());
  FUZZ_CHECK(SellerPhoneReader::KeepPhoneCharacters(number) == number);
  FUZZ_CHECK(number.find('"') == std::string::npos);
  // The marker readers of the other layouts see the same bytes.
  for (int reader = 0; reader < SellerPhoneReader::kMarkerReaderCount; ++reader)
    (void)SellerPhoneReader::ParseWithMarkerReader(reader, page);
  return 0;
}
