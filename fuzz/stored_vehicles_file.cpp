// The stored-vehicles reader (".fahrzeuge", actions/CarContainerStorage.h)
// with any bytes a damaged or hand-edited file may hold, read the way
// LoadVehicles reads the file (lines joined, then parsed) against one agent
// that takes every vehicle: reading never crashes, the counters match the
// vehicles read, and what was read, written again, reads back with the same
// vehicles and texts. The same bytes as a file, loaded as the start loads
// it (a piece at a time where the file allows), give the same vehicles.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "actions/CarContainerStorage.h"
#include "platform/AtomicFile.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "platform/XmlDocument.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 20;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "stored_vehicles_file: %s\n", what);
  std::abort();
}

// Every agent id finds a fresh agent, so no vehicle is dropped as known.
struct Agents {
  std::vector<std::unique_ptr<suchparameter>> made;
  suchparameter* Find(const std::string& id) {
    made.push_back(std::make_unique<suchparameter>());
    made.back()->ID = id;
    return made.back().get();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CarContainerStorage storage;
  Agents agents;
  IdMap hashes;
  StoredVehicleMatching matching;
  matching.findAgent = [&](const std::string& id) { return agents.Find(id); };
  matching.duplicateHashes = &hashes;
  matching.suppressDuplicates = (size % 2) == 1;
  CarContainerArray read;
  VehicleLoadCounts counts;
  const bool whole = storage.ReadVehiclesText(JoinLines(bytes), read, matching, counts);
  Require(counts.loaded == static_cast<int>(read.size()), "the counters do not match the vehicles read");
  Require(counts.duplicate + counts.zip + counts.sparePart <= counts.loaded, "more suppressed than loaded");
  (void)whole;
  // From a file (no conversion from UTF-8 in the text path above).
  if (!FileTextSaysUtf8(bytes)) {
    static const std::string path = "/tmp/stored_vehicles_fuzz_" + std::to_string(getpid()) + ".fahrzeuge";
    if (AtomicWriteFile(path, bytes)) {
      Agents fileAgents;
      IdMap fileHashes;
      StoredVehicleMatching fromFile = matching;
      fromFile.findAgent = [&](const std::string& id) { return fileAgents.Find(id); };
      fromFile.duplicateHashes = &fileHashes;
      CarContainerArray loaded;
      storage.LoadVehicles(loaded, fromFile, path);
      Require(loaded.size() == read.size(), "the file gives other vehicles than its text");
      for (std::size_t i = 0; i < read.size(); ++i)
        Require(loaded[i]->Autoname.str() == read[i]->Autoname.str(), "the file gives another name than its text");
      std::remove(path.c_str());
    }
  }
  // Written (all kept) and read again, the vehicles give the same document.
  const std::string written = storage.VehiclesDocument(read, -1, 0, {});
  CarContainerArray again;
  VehicleLoadCounts againCounts;
  matching.suppressDuplicates = false;
  Require(storage.ReadVehiclesText(JoinLines(written), again, matching, againCounts),
          "the written document does not read");
  Require(again.size() == read.size(), "the written document lost vehicles");
  // Every text field but the two ids (decoded once more on each writing) and
  // the status colour (black comes back grey) survives the second pass.
  for (std::size_t i = 0; i < read.size(); ++i) {
    Require(again[i]->Autoname.str() == read[i]->Autoname.str(), "a name changed on a second pass");
    Require(again[i]->Features.str() == read[i]->Features.str(), "the features changed on a second pass");
    Require(again[i]->AgentID.str() == read[i]->AgentID.str(), "an agent id changed on a second pass");
    Require(again[i]->SuppressionType == read[i]->SuppressionType, "a suppression changed on a second pass");
  }
  return 0;
}
