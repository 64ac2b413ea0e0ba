#pragma once
// AgentenManager: the main window's helper over its agent array. It answers
// the questions the timers ask about the agents, finds agents by id, gives new
// agents their ids, appends imported agents, writes and reads the agent file
// (AgentFileFormat.h, AgentFileReader.h) and keeps dated backups of it.
//
// The array belongs to the main window; the manager only holds a reference to
// it and never removes a record (a record is never freed while the program
// runs: a hidden agent has visible == 0). Runs on the UI thread; the records'
// fields it reads may be written by running search threads at the same time
// only where suchparameter makes them atomic.
//
// Backups are "Backup %Y.%m.%d.suchparameter" in the "Suchparameter" folder of
// the data root, one per day, the first of the day kept; PruneBackups removes
// old ones. The main window
// calls PruneBackups once when it builds its manager.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "agents/AgentIdIndex.h"
#include "agents/AgentIdSet.h"
#include "core/Suchparameter.h"

class AgentenManager {
 public:
  // Rebuilds an agent's search request from its criteria (the search-URL
  // dispatcher). A hook given whole runs for every agent the load appends.
  using RequestHook = std::function<void(suchparameter& agent)>;
  // The request in two halves: `bind` runs at load for every agent (what the
  // agent list shows at once: make and model records, the run state) and
  // gives false when no request is to be built; `build` is left waiting in
  // the agent (suchparameter::DeferRequest) until its first use.
  using BindHook = std::function<bool(suchparameter& agent)>;
  struct RequestHooks {
    BindHook bind;
    RequestHook build;
  };

  // The market key of the TrucksNL marketplace: its domain name.
  static constexpr const char* kTrucksNlMarketKey = "trucks.nl";
  // Backups kept by PruneBackups: more than kBackupLimit files make it delete
  // those older than kBackupMaxAgeSeconds, except the newest kBackupsAlwaysKept.
  static constexpr int kBackupLimit = 50;
  static constexpr long long kBackupMaxAgeSeconds = 90LL * 24 * 60 * 60;
  static constexpr std::size_t kBackupsAlwaysKept = 10;

  explicit AgentenManager(AgentArray& agents) : agents_(agents), byId_(agents) {}

  // Until the dispatcher is installed, loading builds no request.
  void SetRequestHook(RequestHook hook);
  // Asked every few agents while a file loads: true stops the load, which
  // then appends nothing (the program is ending).
  using LoadStop = std::function<bool()>;
  void SetLoadStop(LoadStop stop) { loadStop_ = std::move(stop); }
  // The hooks of every manager that was given none of its own; start-up sets
  // them once, before any agent file is loaded (UI thread).
  static void SetDefaultRequestHook(RequestHook hook);
  static void SetDefaultRequestHooks(RequestHooks hooks);

  // ---- queries (only listed and active agents count, except CountListedAgents) ----
  // Some agent with the market key "AutoScout24" exactly.
  bool HasActiveAutoscoutAgent() const;
  // Some agent whose key begins with "Mobile (".
  bool HasActiveMobileAgent() const;
  // Some agent whose key begins with "BCA", or with "Mobile (PKW)" or
  // "AutoScout24" while its auction flag is 1.
  bool HasBcaAgent() const;
  // The same with "easyautosale" in place of "BCA".
  bool HasEasyautosaleAgent() const;
  // Agents with visible == 1.
  int CountListedAgents() const;

  // Every listed, active agent whose key begins with "Mobile (PKW)" or
  // "AutoScout24" gets its auction flag set to value.
  void SetAuctionSearch(unsigned char value);

  // The first agent with exactly this id; nullptr when none has it. Answered
  // from the id index (AgentIdIndex.h).
  suchparameter* FindAgent(const std::string& id) const;
  // Every agent with exactly this id, in array order (the counters of dropped
  // hits). Valid until the next lookup or change of the array.
  const std::vector<suchparameter*>& FindAgents(const std::string& id) const;
  // The same, starting from what the last lookup of this id found (the hint
  // belongs to the id; AgentIdIndex::Hint).
  const std::vector<suchparameter*>& FindAgents(const std::string& id, AgentIdIndex::Hint& hint) const;
  // The array changed (agents added, removed, moved or given other ids): the
  // id index is rebuilt before its next answer. The window calls it with
  // every publication of its agents.
  void AgentsChanged() { byId_.Invalidate(); }
  // The array the manager works on.
  const AgentArray& Agents() const { return agents_; }
  // Its index; 0 when no agent has the id (callers use it as an insertion place).
  int FindAgentIndex(const std::string& id) const;
  // Ten capital letters that no agent of the array has as its id.
  std::string NewAgentId() const;
  // Appends the agents (nothing for nullptr), each with a new id; the records
  // move into the array.
  void CopyAgents(AgentArray* agents);
  // Appends the loaded agents (the records move into the array), each with
  // its id unless that is empty or an agent of the array has it already:
  // then it gets a new one. One pass over the array for the ids in use.
  // With `loadedIds` (TakeLoadedIds of the manager that read them) and an
  // empty array, those are the ids in use: the records are walked again only
  // when some agent has no id.
  void AppendLoadedAgents(AgentArray& loaded, std::optional<AgentIdSet> loadedIds = std::nullopt);

  // ---- the agent file ----
  // The most an agent file may hold to be read: 100,000 agents with every
  // field filled (about 10 KB each as the program writes them).
  static constexpr std::size_t kAgentFileReadCap = std::size_t{1} << 30;  // 1 GiB
  // The whole file for the listed agents, created now, with the customer id of
  // the settings. The save commands write it with AtomicWriteFile.
  std::string SaveSearchParameterFile() const;
  // Reads the file (path as Windows-1252 text) and appends its agents; true
  // when the file is whole (CheckAgentFileWhole; also without agents), and
  // then *fileBytes (when given) holds the bytes read. A missing, unreadable,
  // too large (kAgentFileReadCap) or damaged file (cut off, binary, another
  // format) appends nothing, tells the dealer which file and why, and gives
  // false. A file in UTF-8 (with a byte-order mark, or declared so) is read
  // converted (FileTextToCp1252); one with a character that Windows-1252
  // lacks is refused like a damaged one. A load stopped (SetLoadStop) gives false without a message. Writes
  // "Suchparameter geladen: " + path and the number of agents to the run log.
  bool LoadSearchParameterFile(const std::string& path, std::string* fileBytes = nullptr);
  // The same for the bytes of a file (no message, no log line); false when
  // the load was stopped (the agents up to there are appended). `expected`
  // agents (the whole-file check's count) get room made at once.
  bool LoadSearchParameterText(std::string_view bytes, std::size_t expected = 0);
  // After a load into an empty array that ran to its end: the ids of the
  // agents it appended, each once (views into their records, good while the
  // records live and keep their ids); else none. Taken once, for
  // AppendLoadedAgents of the array the agents move to, right after the load.
  std::optional<AgentIdSet> TakeLoadedIds() { return std::exchange(loadedIds_, std::nullopt); }

  // ---- steps of the load for one agent ----
  // False for the discontinued marketplaces.
  static bool IsSupportedMarket(const suchparameter& agent);
  // Brings keys and criteria of older versions to the current ones.
  static void MigrateAgent(suchparameter& agent);
  // TrucksNL agents are loaded switched off.
  static void DeactivateTrucksNlAgent(suchparameter& agent);

  // ---- backups ----
  // Today's backup of the agent file as read (the bytes read at its load,
  // before anything was changed). The first backup of a day wins: a later
  // load on the same day leaves it alone (DailyBackup.h). The run log says
  // what happened; false when it could not be written.
  bool BackupSearchParameterBytes(std::string_view bytes) const;
  // The same with the file as it is on disk now.
  bool BackupSearchParameterFile(const std::string& path) const;
  // With more than kBackupLimit backups, deletes those whose last change lies
  // more than kBackupMaxAgeSeconds back, but never the newest kBackupsAlwaysKept.
  static void PruneBackups();

 private:
  AgentArray& agents_;
  RequestHooks requestHooks_;
  // A cache over agents_: lookups bring it up to date.
  mutable AgentIdIndex byId_;
  LoadStop loadStop_;
  std::optional<AgentIdSet> loadedIds_;  // see TakeLoadedIds
};
