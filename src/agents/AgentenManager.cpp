#include "agents/AgentenManager.h"

#include <algorithm>
#include <vector>

#include "agents/AgentFileFormat.h"
#include "agents/AgentFileReader.h"
#include "agents/AgentIdSet.h"
#include "config/ApplicationConfig.h"
#include "core/AgentIdentity.h"
#include "core/DailyBackup.h"
#include "core/DataFolders.h"
#include "core/DataReadCheck.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "lookup/ZipLocationManager.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/XmlDocument.h"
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

std::string AgentenManager::NewAgentId() const { return UnusedAgentId(AgentIdSet::Of(agents_)); }

void AgentenManager::CopyAgents(AgentArray* agents) {
  if (!agents) return;
  AgentIdSet taken = AgentIdSet::Of(agents_, agents->size());
  for (std::shared_ptr<suchparameter>& a : *agents) {
    if (!a) continue;
    a->ID = UnusedAgentId(taken);
    taken.Insert(a->ID);
    agents_.push_back(std::move(a));
  }
  agents->clear();
}

void AgentenManager::AppendLoadedAgents(AgentArray& loaded, std::optional<AgentIdSet> loadedIds) {
  if (agents_.empty() && loadedIds) {
    AgentIdSet& taken = *loadedIds;
    const auto held = std::count_if(loaded.begin(), loaded.end(), [](const auto& a) { return a != nullptr; });
    const bool everyHasId = taken.size() == static_cast<std::size_t>(held);
    agents_.reserve(static_cast<std::size_t>(held));
    for (std::shared_ptr<suchparameter>& a : loaded) {
      if (!a) continue;
      if (!everyHasId && a->ID.empty()) {
        a->ID = UnusedAgentId(taken);
        taken.Insert(a->ID);
      }
      agents_.push_back(std::move(a));
    }
    loaded.clear();
    return;
  }
  AgentIdSet taken = AgentIdSet::Of(agents_, loaded.size());
  for (std::shared_ptr<suchparameter>& a : loaded) {
    if (!a) continue;
    if (!taken.Insert(a->ID)) {  // no id, or one the array has
      a->ID = UnusedAgentId(taken);
      taken.Insert(a->ID);
    }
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
  bool missing = false, tooLarge = false;
  std::string readProblem;
  if (!ReadWholeFile(ToFsPath(path), &bytes, &missing, &readProblem, kAgentFileReadCap, &tooLarge)) {
    if (missing) {
      ShowUserMessage("Datei " + path + " nicht gefunden", "", 0);
    } else if (tooLarge) {
      TheLogger().Log("Suchparameter nicht geladen: " + readProblem);
      ShowUserMessage(readProblem + ".\nSie wurde nicht geladen und wird nicht überschrieben.",
                      "Suchparameter nicht geladen", 0);
    } else {
      // The reason stays with the message ("Permission denied", "ist keine gewöhnliche Datei", ...).
      TheLogger().Log("Suchparameter nicht lesbar, nicht geladen: " + readProblem);
      const std::size_t colon = readProblem.rfind(": ");
      const std::string reason = colon == std::string::npos ? readProblem : readProblem.substr(colon + 2);
      // The start's message named it already.
      if (!ToldUnreadable(path)) ShowUserMessage("Datei " + path + " konnte nicht gelesen werden: " + reason, "", 0);
    }
    return false;
  }
  // A file another program wrote in UTF-8 is read in the program's
  // Windows-1252; one with a character that has no such form is refused
  // whole, as a damaged file is (the backup keeps the bytes as read).
  std::string text = fileBytes ? bytes : std::move(bytes);
  std::string why;
  if (!FileTextToCp1252(text, &why)) {
    TheLogger().Log("Suchparameter nicht lesbar, nicht geladen: " + PathText(path) + " (" + why + ")");
    ShowUserMessage("Die Suchparameter-Datei " + PathText(path) + " kann nicht gelesen werden (" + why +
                        ").\nSie wurde nicht geladen und wird nicht überschrieben.",
                    "Suchparameter nicht lesbar", 0);
    return false;
  }
  // Only a file that is whole counts as loaded: the agents of a cut-off file
  // would be written back without the ones that are missing.
  const AgentFileCheck check = CheckAgentFileWhole(text);
  if (!check.complete) {
    TheLogger().Log("Suchparameter beschädigt, nicht geladen: " + PathText(path) + " (" + check.problem + ")");
    ShowUserMessage("Die Suchparameter-Datei " + PathText(path) + " ist beschädigt (" + check.problem +
                        ").\nSie wurde nicht geladen und wird nicht überschrieben.",
                    "Suchparameter beschädigt", 0);
    return false;
  }
  const std::size_t before = agents_.size();
  if (!LoadSearchParameterText(text, check.agents)) {
    agents_.resize(before);
    TheLogger().Log("Laden der Suchparameter abgebrochen: " + path);
    return false;
  }
  TheLogger().Log("Suchparameter geladen: " + path + " (" + std::to_string(agents_.size() - before) + " Suchagenten)");
  if (fileBytes) *fileBytes = std::move(bytes);
  return true;
}

namespace {

AgentenManager::RequestHooks& DefaultRequestHooks() {
  static AgentenManager::RequestHooks hooks;
  return hooks;
}

// A hook given whole is the bind half with nothing left to build later.
AgentenManager::RequestHooks Whole(AgentenManager::RequestHook hook) {
  AgentenManager::RequestHooks hooks;
  if (hook)
    hooks.bind = [hook = std::move(hook)](suchparameter& a) {
      hook(a);
      return false;
    };
  return hooks;
}

}  // namespace

void AgentenManager::SetRequestHook(RequestHook hook) { requestHooks_ = Whole(std::move(hook)); }

void AgentenManager::SetDefaultRequestHook(RequestHook hook) { DefaultRequestHooks() = Whole(std::move(hook)); }

void AgentenManager::SetDefaultRequestHooks(RequestHooks hooks) { DefaultRequestHooks() = std::move(hooks); }

bool AgentenManager::LoadSearchParameterText(std::string_view bytes, std::size_t expected) {
  loadedIds_.reset();
  const RequestHooks& hooks = requestHooks_.bind || requestHooks_.build ? requestHooks_ : DefaultRequestHooks();
  // One builder for every agent of this load.
  const auto builder =
      hooks.build ? std::make_shared<const suchparameter::RequestBuilder>(hooks.build) : nullptr;
  // The ids of this file as written in it (an id replaced below is kept as
  // a copy), and, when the array had agents before, the ids of the array
  // with this file's agents appended; an array that was empty would hold the
  // file's ids again. Both hold views of the records' ids, which nothing
  // changes during the load.
  SearchParameterHashTable fileIds(expected);
  const bool arrayHadAgents = !agents_.empty();
  agents_.reserve(agents_.size() + expected);
  AgentIdSet arrayIds = arrayHadAgents ? AgentIdSet::Of(agents_) : AgentIdSet();
  std::size_t counted = 0;
  bool stopped = false;
  const auto take = [&](ReadAgent&& read) {
    // The rest of the file is only walked through once stopped.
    if (stopped || (loadStop_ && counted++ % 64 == 0 && loadStop_())) {
      stopped = true;
      return;
    }
    suchparameter& a = *read.agent;
    if (!IsSupportedMarket(a)) return;
    if (arrayHadAgents) {
      if (fileIds.Contains(a.ID)) return;  // the first agent of an id wins
      // An id that an agent of the array already has (another file loaded
      // before) would make both agents one for every lookup by id.
      if (!a.ID.empty() && arrayIds.Contains(a.ID)) {
        fileIds.InsertCopy(a.ID);
        a.ID = UnusedAgentId(arrayIds);
      } else {
        fileIds.Insert(a.ID);
      }
      arrayIds.Insert(a.ID);
    } else if (!a.ID.empty() && !fileIds.Insert(a.ID)) {
      return;  // the first agent of an id wins
    }
    agents_.push_back(read.agent);
    MigrateAgent(a);
    a.Reset();
    a.Agentaktiv = read.active;
    // The rest of the request is built when the agent is first used.
    if ((!hooks.bind || hooks.bind(a)) && builder) a.DeferRequest(builder);
    DeactivateTrucksNlAgent(a);
    if (a.PLZ.size() == 5 && a.Land == "Deutschland") {
      std::string city = TheZipLocationManager().GetCity(a.PLZ);
      if (!city.empty()) a.zipCity = std::move(city);
    }
  };
  // The new records push the id sets out of the cache. Each agent's place in
  // them is asked for as it is read, and the agent is taken a few agents
  // later, still in file order.
  constexpr std::size_t kAhead = 8;
  ReadAgent waiting[kAhead];
  std::size_t next = 0;  // the oldest waiting agent once all places are used
  std::size_t readCount = 0;
  ReadAgentFileLines(bytes, [&](ReadAgent&& agent) {
    if (!stopped) {
      fileIds.Prefetch(agent.agent->ID);
      if (arrayHadAgents) arrayIds.Prefetch(agent.agent->ID);
    }
    if (readCount++ >= kAhead) take(std::move(waiting[next]));
    waiting[next] = std::move(agent);
    next = (next + 1) % kAhead;
  });
  for (std::size_t i = 0; i < std::min(readCount, kAhead); ++i) {
    const std::size_t k = readCount < kAhead ? i : (next + i) % kAhead;
    take(std::move(waiting[k]));
  }
  // Into an empty array, the file's ids are exactly the ids of the agents
  // appended.
  if (!arrayHadAgents && !stopped) loadedIds_ = std::move(fileIds);
  return !stopped;
}

// ---- backups --------------------------------------------------------------------------

bool AgentenManager::BackupSearchParameterFile(const std::string& path) const {
  std::string bytes;
  if (!ReadWholeFile(ToFsPath(path), &bytes, nullptr, nullptr, kAgentFileReadCap)) {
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
