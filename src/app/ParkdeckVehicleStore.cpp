#include "app/ParkdeckVehicleStore.h"

#include "actions/CarContainerStorage.h"
#include "actions/EndSequence.h"
#include "config/ApplicationConfig.h"
#include "config/RecordSettings.h"
#include "config/SettingsFile.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"

bool ParkdeckVehicleStore::LoadVehicles(const std::string& path, VehicleLoadCounts& counts) {
  if (!links_.hits) return false;
  StoredVehicleMatching matching;
  matching.findAgent = links_.findAgent;
  matching.duplicateHashes = links_.duplicateHashes;
  theConfig.ReadShared([&](const ApplicationConfig& c) {
    matching.suppressDuplicates = c.supress.IsActive && c.supress.SuppressDuplicateIncludeLoadedVehicle;
    matching.switches = DuplicateKeySwitchesFrom(c.supress);
  });
  CarContainerArray loaded;
  const VehicleFileResult result = CarContainerStorage().LoadVehicles(loaded, matching, path);
  // The container drops its oldest hits at its limit: what it held before,
  // plus what it took, less what it holds now.
  const std::size_t held = links_.hits->GetCount() + loaded.size();
  for (CarContainerPtr& v : loaded) links_.hits->AddLimited(std::move(v));
  counts = result.counts;
  counts.removed = static_cast<int>(held - links_.hits->GetCount());
  using State = VehicleFileResult::State;
  if (result.state == State::kLoaded || result.state == State::kMissing) {
    // Read now: a file that failed earlier in the run may be saved again.
    if (path == protectedVehicleFile_) protectedVehicleFile_.clear();
    counts.complete = true;
    return true;
  }
  if (result.state == State::kTooLarge) {
    // Not damaged, only larger than the program reads: it stays where it
    // is, as it is, and the end writes nothing over it.
    protectedVehicleFile_ = path;
    TheLogger().Log("Fahrzeuge: die Datei bleibt unverändert und wird nicht gespeichert: " + path);
    ShowUserMessage(result.error + "\n\nDie gespeicherten Fahrzeuge werden in dieser Sitzung nicht gespeichert.",
                    "Fahrzeuge laden", 40);
    return false;
  }
  // Damaged or unreadable: kept under a name of its own, so that the end's
  // save starts a new file and the old one stays for the dealer.
  const std::string aside = CarContainerStorage::SetDamagedFileAside(path);
  if (aside.empty()) {
    protectedVehicleFile_ = path;
    TheLogger().Log("Fahrzeuge: die Datei bleibt unverändert und wird nicht gespeichert: " + path);
    ShowUserMessage(result.error + "\n\nDie gespeicherten Fahrzeuge werden in dieser Sitzung nicht gespeichert.",
                    "Fahrzeuge laden", 40);
    return false;
  }
  TheLogger().Log("Fahrzeuge: beschädigte Datei beiseitegelegt als " + aside);
  ShowUserMessage(result.error + "\n\nDie Datei wurde unverändert aufbewahrt als\n" + aside, "Fahrzeuge laden", 40);
  return true;
}

bool ParkdeckVehicleStore::SaveVehicles(const std::string& path) {
  if (!links_.hits || path.empty()) return false;
  if (path == protectedVehicleFile_) {
    TheLogger().Log("Fahrzeuge nicht gespeichert: die Datei wurde nicht geladen: " + path);
    return false;
  }
  std::string why;
  if (CarContainerStorage().SaveVehicles(links_.hits->GetArray(), path, &why)) return true;
  // Said where the dealer looks, as a failed save of the settings is.
  ShowSettingsStatus("Fahrzeuge nicht gespeichert: " + why);
  return false;
}

void ParkdeckVehicleStore::DeleteTemporaryFiles() {
  TheLogger().Log(std::to_string(DeleteHtmlFiles()) + kHtmlDeletedLog);
  TheLogger().Log(std::to_string(DeleteCsvFiles()) + kCsvDeletedLog);
}

bool ParkdeckVehicleStore::LoadParkdeck() {
  const ParkdeckLoadResult result = list_.Load();
  if (result.state == ParkdeckLoadResult::State::kLoaded)
    TheLogger().Log("Parkplatz: " + std::to_string(result.count) + " Fahrzeuge geladen");
  if (result.state == ParkdeckLoadResult::State::kLoaded && result.cutFrom > 0) {
    // More than the Parkdeck holds: the dealer learns that the rest is not
    // lost but lies in the copy kept aside.
    const std::string aside = list_.KeptAsidePath();
    const std::string cut = "Die Datei " + list_.Path() + " enthält " + std::to_string(result.cutFrom) +
                            " Fahrzeuge; der Parkplatz fasst " + std::to_string(result.count) + ". Die ersten " +
                            std::to_string(result.count) + " wurden geladen.";
    ShowUserMessage(cut + (aside.empty() ? "\n\nDer Parkplatz wird in dieser Sitzung nicht gespeichert."
                                         : "\n\nDie ganze Datei wurde unverändert aufbewahrt als\n" + aside),
                    "Parkplatz laden", 40);
  }
  if (result.state == ParkdeckLoadResult::State::kTooLarge)
    ShowUserMessage(result.error + ".\n\nDie Datei bleibt unverändert; der Parkplatz wird in dieser Sitzung nicht "
                                   "gespeichert.",
                    "Parkplatz laden", 40);
  if (result.state == ParkdeckLoadResult::State::kFailed) {
    const std::string aside = list_.KeptAsidePath();
    ShowUserMessage(result.error + (aside.empty() ? "\n\nDer Parkplatz wird in dieser Sitzung nicht gespeichert."
                                                  : "\n\nDie Datei wurde unverändert aufbewahrt als\n" + aside),
                    "Parkplatz laden", 40);
  }
  return list_.MayWrite();
}

void ParkdeckVehicleStore::RaiseParkdeckStop() {
  if (run_.IsRunning()) run_.Cancel();
}

bool ParkdeckVehicleStore::StopParkdeckRun(std::chrono::milliseconds bound) {
  if (!run_.IsRunning()) return true;
  run_.Cancel();
  if (run_.Join(bound)) return true;
  TheLogger().Log("Parkplatz: die Aktualisierung endete nicht rechtzeitig");
  return false;
}

bool ParkdeckVehicleStore::SaveParkdeck() {
  // A run still under way was stopped by the end; what it found so far goes
  // into the file, and it is joined after the saves.
  run_.Cancel();
  run_.DeliverPending();
  return list_.Save();
}
