#include "actions/HitArchiveFile.h"

#include "actions/CarContainerStorage.h"
#include "core/UserMessage.h"

namespace {
constexpr const char* kCaption = "Trefferarchiv";
}

bool HitArchiveFile::ExportHits(const std::string& path, const CarContainerArray& hits) {
  std::string why;
  if (CarContainerStorage().ExportHits(hits, path, &why)) return true;
  ShowUserMessage("Das Trefferarchiv " + path + " wurde nicht gespeichert:\n" + why, kCaption, 30);
  return false;
}

bool HitArchiveFile::ImportHits(const std::string& path, CarContainerArray& into) {
  const VehicleFileResult result = CarContainerStorage().ImportHits(into, path);
  switch (result.state) {
    case VehicleFileResult::State::kLoaded:
      return true;
    case VehicleFileResult::State::kPartly:
      ShowUserMessage(result.error + "\n\nDie lesbaren Fahrzeuge wurden geladen.", kCaption, 30);
      return true;
    case VehicleFileResult::State::kMissing:
    case VehicleFileResult::State::kFailed:
    case VehicleFileResult::State::kTooLarge:
      ShowUserMessage(result.error, kCaption, 30);
      return false;
  }
  return false;
}
