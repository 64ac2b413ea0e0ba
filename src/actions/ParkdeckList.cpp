#include "actions/ParkdeckList.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "actions/VehicleActions.h"
#include "config/ApplicationConfig.h"
#include "config/SettingsFile.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/Clock.h"

namespace {

constexpr const char* kAutoScout24 = "AutoScout24";
constexpr const char* kMobileMarker = "Mobile (";

}  // namespace

std::string ParkdeckList::DefaultPath() { return GetSuchparameterFolder() + "/parkplatz.xml"; }

ParkdeckList::ParkdeckList(std::string path) : path_(std::move(path)) {}

std::string ParkdeckList::Path() const { return path_.empty() ? DefaultPath() : path_; }

int ParkdeckList::GetCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(entries_.size());
}

int ParkdeckList::GetActiveCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (const auto& e : entries_) n += e->active == 1 ? 1 : 0;
  return n;
}

ParkdeckCarContainerPtr ParkdeckList::GetAt(int index) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
  return entries_[static_cast<std::size_t>(index)];
}

std::vector<ParkdeckCarContainerPtr> ParkdeckList::Snapshot() const {
  std::lock_guard<std::mutex> lock(mu_);
  return entries_;
}

std::vector<ParkdeckCarContainerPtr> ParkdeckList::ActiveEntries() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<ParkdeckCarContainerPtr> out;
  for (const auto& e : entries_)
    if (e->active == 1) out.push_back(e);
  return out;
}

bool ParkdeckList::Contains(const std::string& detailUrl) const {
  std::lock_guard<std::mutex> lock(mu_);
  for (const auto& e : entries_)
    if (e->active == 1 && e->vehicle.detailurl == detailUrl) return true;
  return false;
}

void ParkdeckList::Add(ParkdeckCarContainerPtr record) {
  if (!record) return;
  std::lock_guard<std::mutex> lock(mu_);
  entries_.push_back(std::move(record));
}

void ParkdeckList::Remove(const std::string& detailUrl) {
  std::lock_guard<std::mutex> lock(mu_);
  for (const auto& e : entries_) {
    if (e->active == 1 && e->vehicle.detailurl == detailUrl) {
      e->active = 0;
      return;
    }
  }
}

void ParkdeckList::RemoveAll() {
  std::lock_guard<std::mutex> lock(mu_);
  for (const auto& e : entries_) e->active = 0;
}

void ParkdeckList::SetRowColor(const std::string& detailUrl, COLORREF colour) {
  std::lock_guard<std::mutex> lock(mu_);
  for (const auto& e : entries_) {
    if (e->active == 1 && e->vehicle.detailurl == detailUrl) {
      e->fontColor = colour;
      return;
    }
  }
}

ParkdeckCarContainerPtr ParkdeckList::FindByMarketAndUrlId(const std::string& market, const std::string& urlId) const {
  std::lock_guard<std::mutex> lock(mu_);
  for (const auto& e : entries_)
    if (e->vehicle.Boerse == market && e->vehicle.URLID == urlId) return e;
  return nullptr;
}

int ParkdeckList::CountAutoScout24() const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (const auto& e : entries_) n += (e->active == 1 && e->vehicle.Boerse == kAutoScout24) ? 1 : 0;
  return n;
}

int ParkdeckList::CountMobile() const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (const auto& e : entries_)
    n += (e->active == 1 && e->vehicle.Boerse.str().find(kMobileMarker) != std::string::npos) ? 1 : 0;
  return n;
}

ParkdeckLoadResult ParkdeckList::Load() {
  std::vector<ParkdeckCarContainerPtr> read;
  const std::string path = Path();
  ParkdeckLoadResult result = CarContainerStorage().LoadParkdeck(path, read, detailUrl_);
  if (result.state == ParkdeckLoadResult::State::kTooLarge) {
    // Not damaged, only larger than the program reads: it stays as it is,
    // and no save writes the empty Parkdeck over it.
    std::lock_guard<std::mutex> lock(mu_);
    entries_.clear();
    protectFile_ = true;
    TheLogger().Log("Parkplatz: die zu große Datei bleibt unverändert, der Parkplatz wird nicht gespeichert");
    return result;
  }
  if (result.state == ParkdeckLoadResult::State::kFailed) {
    // Kept aside under a name of its own, so the dealer's file is never
    // written over; the Parkdeck starts empty.
    const std::string aside = CarContainerStorage::SetDamagedFileAside(path);
    std::lock_guard<std::mutex> lock(mu_);
    entries_.clear();
    if (aside.empty()) {
      protectFile_ = true;
      TheLogger().Log("Parkplatz: die unlesbare Datei bleibt unverändert, der Parkplatz wird nicht gespeichert");
    } else {
      keptAside_ = aside;
      TheLogger().Log("Parkplatz: unlesbare Datei beiseitegelegt als " + aside);
    }
    return result;
  }
  if (read.size() > static_cast<std::size_t>(VehicleActions::kParkdeckLimit)) {
    // More than the Parkdeck holds: the first ones are read, and the whole
    // file is copied aside before any save writes the shorter list over it.
    const std::size_t all = read.size();
    read.resize(static_cast<std::size_t>(VehicleActions::kParkdeckLimit));
    result.count = VehicleActions::kParkdeckLimit;
    result.cutFrom = static_cast<int>(all);
    const std::string aside = CarContainerStorage::CopyDamagedFileAside(path);
    std::lock_guard<std::mutex> lock(mu_);
    const std::string counts = std::to_string(all) + " Einträge, die ersten " +
                               std::to_string(VehicleActions::kParkdeckLimit) + " geladen";
    if (aside.empty()) {
      protectFile_ = true;
      TheLogger().Log("Parkplatz: " + counts + "; die Datei bleibt unverändert, der Parkplatz wird nicht gespeichert");
    } else {
      keptAside_ = aside;
      TheLogger().Log("Parkplatz: " + counts + "; die ganze Datei ist beiseitegelegt als " + aside);
    }
    entries_ = std::move(read);
    return result;
  }
  std::lock_guard<std::mutex> lock(mu_);
  entries_ = std::move(read);
  return result;
}

std::string ParkdeckList::KeptAsidePath() const {
  std::lock_guard<std::mutex> lock(mu_);
  return keptAside_;
}

bool ParkdeckList::Save() {
  if (protectFile_) return false;
  bool expected = false;
  if (!saving_.compare_exchange_strong(expected, true)) return false;
  struct Clear {
    std::atomic<bool>& flag;
    ~Clear() { flag = false; }
  } clear{saving_};
  const std::vector<ParkdeckCarContainerPtr> entries = Snapshot();
  if (entries.empty()) return false;
  int keepDays = -1;
  theConfig.ReadShared([&](const ApplicationConfig& c) { keepDays = c.tage_parkplatz_speichern; });
  std::string why;
  if (CarContainerStorage().SaveParkdeck(entries, Path(), keepDays, &why)) return true;
  // Said where the dealer looks, as a failed save of the settings is.
  ShowSettingsStatus("Parkplatz nicht gespeichert: " + why);
  return false;
}
