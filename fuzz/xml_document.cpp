// The XML layer (platform/XmlDocument.h) with any text a service, a lookup
// server or an old file may hand it: parsing never crashes, every element can
// be walked and read, and a document that parsed comes back from its own
// written form (lines joined as the program reads its files) exactly as it
// was written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/XmlDocument.h"

namespace {

// Larger than any answer or file the program reads.
constexpr std::size_t kMaxInput = 1 << 20;

// Visits every element with the cursor, depth first, and reads its name, text
// and an attribute.
void WalkAll(XmlDocument& doc) {
  doc.ResetPos();
  int depth = 0;
  for (;;) {
    if (doc.FindElem()) {
      (void)doc.GetTagName();
      (void)doc.GetData();
      (void)doc.GetAttrib("Version");
      (void)doc.GetChildDataByName("Name");
      if (doc.FindChildElem()) (void)doc.GetChildData();
      doc.ResetChildPos();
      if (doc.IntoElem()) ++depth;
    } else {
      if (depth == 0) break;
      FUZZ_CHECK(doc.OutOfElem());
      --depth;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;

  XmlDocument doc;
  if (!doc.SetDoc(text)) {
    FUZZ_CHECK(!doc.GetError().empty());
    XmlDocument partial;
    if (!partial.SetDoc(text, true)) WalkAll(partial);
    return 0;
  }
  WalkAll(doc);

  const std::string written = doc.GetDoc();
  XmlDocument again;
  if (!again.SetDoc(JoinLines(written))) {
    std::fprintf(stderr, "written form does not parse: %s\n%s\n", again.GetError().c_str(), written.c_str());
    std::abort();
  }
  FuzzCheckSame("written forms", written, again.GetDoc());
  return 0;
}
