#include "agents/AgentenManager.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "agents/AgentFileFormat.h"
#include "agents/AgentFileReader.h"
#include "config/ApplicationConfig.h"
#include "core/AgentIdentity.h"
#include "core/DailyBackup.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "lookup/ZipLocationManager.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"

namespace {

bool Begins(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool RunningEligible(const suchparameter& a) { return a.Agentaktiv.load() == 1 && a.visible == 1; }

// Some listed, active agent for which test holds.
template <class Test>
bool AnyRunning(const AgentArray& agents, Test test) {
  return std::any_of(agents.begin(), agents.end(),
                     [&](const std::shared_ptr<suchparameter>& a) { return a && RunningEligible(*a) && test(*a); });
}

bool IsAuctionSource(const suchparameter& a, std::string_view source) {
  return Begins(a.Boerse, source) ||
         ((Begins(a.Boerse, "Mobile (PKW)") || Begins(a.Boerse, "AutoScout24")) && a.DoFilterFromAuctions == 1);
}

std::unordered_set<std::string> IdsOf(const AgentArray& agents) {
  std::unordered_set<std::string> ids;
  ids.reserve(agents.size());
  for (const auto& a : agents)
    if (a) ids.insert(a->ID);
  return ids;
}

// Draws ids until one is not in taken.
std::string UnusedId(const std::unordered_set<std::string>& taken) {
  std::string id = CreateAgentId();
  while (taken.count(id)) id = CreateAgentId();
  return id;
}

}  // namespace

// ---- queries --------------------------------------------------------------------

bool AgentenManager::HasActiveAutoscoutAgent() const {
  return AnyRunning(agents_, [](const suchparameter& a) { return a.Boerse == "AutoScout24"; });
}

bool AgentenManager::HasActiveMobileAgent() const {
  return AnyRunning(agents_, [](const suchparameter& a) { return Begins(a.Boerse, "Mobile ("); });
}

bool AgentenManager::HasBcaAgent() const {
  return AnyRunning(agents_, [](const suchparameter& a) { return IsAuctionSource(a, "BCA"); });
}

bool AgentenManager::HasEasyautosaleAgent() const {
  return AnyRunning(agents_, [](const suchparameter& a) { return IsAuctionSource(a, "easyautosale"); });
}

int AgentenManager::CountListedAgents() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(),
                                        [](const std::shared_ptr<suchparameter>& a) { return a && a->visible == 1; }));
}

void AgentenManager::SetAuctionSearch(unsigned char value) {
  for (const auto& a : agents_)
    if (a && RunningEligible(*a) && (Begins(a->Boerse, "Mobile (PKW)") || Begins(a->Boerse, "AutoScout24")))
      a->DoFilterFromAuctions = value;
}

suchparameter* AgentenManager::FindAgent(const std::string& id) const { return byId_.Find(id); }

const std::vector<suchparameter*>& AgentenManager::FindAgents(const std::string& id) const {
  return byId_.FindAll(id);
}

const std::vector<suchparameter*>& AgentenManager::FindAgents(const std::string& id, AgentIdIndex::Hint& hint) const {
  return byId_.FindAll(id, hint);
}

int AgentenManager::FindAgentIndex(const std::string& id) const {
  for (std::size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i] && agents_[i]->ID == id) return static_cast<int>(i);
  return 0;
}

std::string AgentenManager::NewAgentId() const { return UnusedId(IdsOf(agents_)); }

void AgentenManager::CopyAgents(AgentArray* agents) {
  if (!agents) return;
  std::unordered_set<std::string> taken = IdsOf(agents_);
  for (std::shared_ptr<suchparameter>& a : *agents) {
    if (!a) continue;
    a->ID = UnusedId(taken);
    taken.insert(a->ID);
    agents_.push_back(std::move(a));
  }
  agents->clear();
}

void AgentenManager::AppendLoadedAgents(AgentArray& loaded) {
  std::unordered_set<std::string> taken = IdsOf(agents_);
  for (std::shared_ptr<suchparameter>& a : loaded) {
    if (!a) continue;
    if (a->ID.empty() || taken.count(a->ID)) a->ID = UnusedId(taken);
    taken.insert(a->ID);
    agents_.push_back(std::move(a));
  }
  loaded.clear();
}

// ---- the agent file ----------------------------------------------------------------

std::string AgentenManager::SaveSearchParameterFile() const {
  return WriteAgentFileText(agents_, NowTime(), theConfig.GetText(&ApplicationConfig::ClientID));
}

bool AgentenManager::LoadSearchParameterFile(const std::string& path, std::string* fileBytes) {
  std::string bytes;
  bool missing = false;
  if (!ReadWholeFile(ToFsPath(path), &bytes, &missing)) {
    if (missing) ShowUserMessage("Datei " + path + " nicht gefunden", "", 0);
    else ShowUserMessage("Datei " + path + " konnte nicht gelesen werden", "", 0);
    return false;
  }
  // Only a file that is whole counts as loaded: the agents of a cut-off file
  // would be written back without the ones that are missing.
  const AgentFileCheck check = CheckAgentFileWhole(bytes);
  if (!check.complete) {
    TheLogger().Log("Suchparameter beschädigt, nicht geladen: " + PathText(path) + " (" + check.problem + ")");
    ShowUserMessage("Die Suchparameter-Datei " + PathText(path) + " ist beschädigt (" + check.problem +
                        ").\nSie wurde nicht geladen und wird nicht überschrieben.",
                    "Suchparameter beschädigt", 0);
    return false;
  }
  const std::size_t before = agents_.size();
  if (!LoadSearchParameterText(bytes)) {
    agents_.resize(before);
    TheLogger().Log("Laden der Suchparameter abgebrochen: " + path);
    return false;
  }
  TheLogger().Log("Suchparameter geladen: " + path + " (" + std::to_string(agents_.size() - before) + " Suchagenten)");
  if (fileBytes) *fileBytes = std::move(bytes);
  return true;
}

namespace {
AgentenManager::RequestHook& DefaultRequestHook() {
  static AgentenManager::RequestHook hook;
  return hook;
}
}  // namespace

void AgentenManager::SetDefaultRequestHook(RequestHook hook) { DefaultRequestHook() = std::move(hook); }

bool AgentenManager::LoadSearchParameterText(std::string_view bytes) {
  const RequestHook& requestHook = requestHook_ ? requestHook_ : DefaultRequestHook();
  SearchParameterHashTable fileIds;
  std::unordered_set<std::string> arrayIds = IdsOf(agents_);
  std::size_t counted = 0;
  bool stopped = false;
  ReadAgentFileLines(bytes, [&](ReadAgent&& read) {
    // The rest of the file is only walked through once stopped.
    if (stopped || (loadStop_ && counted++ % 64 == 0 && loadStop_())) {
      stopped = true;
      return;
    }
    suchparameter& a = *read.agent;
    if (!IsSupportedMarket(a)) return;
    if (fileIds.Contains(a.ID)) return;  // the first agent of an id wins
    fileIds.Insert(a.ID);
    // An id that an agent of the array already has (another file loaded
    // before) would make both agents one for every lookup by id.
    if (!a.ID.empty() && arrayIds.count(a.ID)) a.ID = UnusedId(arrayIds);
    arrayIds.insert(a.ID);
    agents_.push_back(read.agent);
    MigrateAgent(a);
    a.Reset();
    a.Agentaktiv = read.active;
    if (requestHook) requestHook(a);
    DeactivateTrucksNlAgent(a);
    if (a.PLZ.size() == 5 && a.Land == "Deutschland") {
      std::string city = TheZipLocationManager().GetCity(a.PLZ);
      if (!city.empty()) a.zipCity = std::move(city);
    }
  });
  return !stopped;
}

// ---- backups --------------------------------------------------------------------------

bool AgentenManager::BackupSearchParameterFile(const std::string& path) const {
  std::string bytes;
  if (!ReadWholeFile(ToFsPath(path), &bytes)) {
    TheLogger().Log("Suchparameter Backup konnte nicht angelegt werden");
    return false;
  }
  return BackupSearchParameterBytes(bytes);
}

bool AgentenManager::BackupSearchParameterBytes(std::string_view bytes) const {
  const std::string date = FormatLocalTimeText(NowTime(), "%Y.%m.%d");
  const std::string target = GetSuchparameterFolder() + "/Backup " + date + ".suchparameter";
  switch (WriteDailyBackup(ToFsPath(target), bytes)) {
    case DailyBackupOutcome::Written:
      TheLogger().Log("Suchparameter Backup " + date + " gespeichert");
      return true;
    case DailyBackupOutcome::KeptEarlier:
      TheLogger().Log("Suchparameter Backup " + date + " besteht schon und bleibt erhalten");
      return true;
    case DailyBackupOutcome::Failed:
      break;
  }
  TheLogger().Log("Suchparameter Backup konnte nicht angelegt werden");
  return false;
}

void AgentenManager::PruneBackups() {
  PruneBackupFolder(ToFsPath(GetSuchparameterFolder()), {kBackupLimit, kBackupsAlwaysKept, kBackupMaxAgeSeconds},
                    NowTime());
}
