// The text codecs (core/Codec.h) and the hit-text entity decoding with any
// bytes a page, feed or service answer may hold: no crash, and the promises
// the callers rely on (one line, at most 255 characters when cut, the way back
// of the hit-text escaping).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/Codec.h"
#include "core/HitText.h"

namespace {

// A field cut out of a page: larger than any the readers cut.
constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;

  const std::string cut = DecodeHtmlEntities(text, true);
  FUZZ_CHECK(cut.size() <= 255);
  const std::string full = DecodeHtmlEntities(text, false);
  FUZZ_CHECK(full.find('\n') == std::string::npos && full.find('\r') == std::string::npos);
  FUZZ_CHECK(full.rfind(cut, 0) == 0 || cut.size() == 255);

  const std::string shortRepair = DecodeHtmlEntitiesShort(text);
  // The wider repair is never longer than the text, and without a byte that
  // can open a UTF-8 character it is the short one.
  const std::string repaired = RepairCharacterSet(text);
  FUZZ_CHECK(repaired.size() <= text.size());
  bool leadByte = false;
  for (char c : text) leadByte = leadByte || static_cast<unsigned char>(c) >= 0xC2;
  if (!leadByte) FUZZ_CHECK(repaired == shortRepair);
  (void)EncodeHtmlEntities(text);
  const std::string url = UrlEncodeText(text);
  for (char c : std::string(" +&=#?")) FUZZ_CHECK(url.find(c) == std::string::npos);
  (void)StripHtmlTags(text);
  FUZZ_CHECK(Md5Hex(text).size() == 32);

  FuzzCheckSame("hit value way back", text, DecodeHitValue(EscapeHitValue(text)));
  return 0;
}
