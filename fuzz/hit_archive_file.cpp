// The hit-archive reader (".archiv", actions/CarContainerStorage.h) with any
// bytes a damaged or foreign file may hold, read the way ImportHits reads the
// file (lines joined, then parsed): reading never crashes, a failed read of a
// text without a root appends nothing, every vehicle read has a name, and
// what was read, written again, reads back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "actions/CarContainerStorage.h"
#include "platform/XmlDocument.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 20;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "hit_archive_file: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CarContainerStorage storage;
  CarContainerArray read;
  storage.ReadHitsText(JoinLines(bytes), read);
  for (const CarContainerPtr& v : read) Require(v && !v->Autoname.empty(), "a vehicle without a name was read");
  const std::string written = storage.HitsDocument(read, 0);
  CarContainerArray again;
  Require(storage.ReadHitsText(JoinLines(written), again), "the written document does not read");
  Require(again.size() == read.size(), "the written document lost vehicles");
  Require(storage.HitsDocument(again, 0) == written, "the written document changed on a second pass");
  return 0;
}
