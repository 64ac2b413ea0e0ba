#pragma once
// The lists in which hits live while the program runs, the orders in which
// they are shown, and the state record of the auction and RSS readers.
//
// CarContainerList, the hit container: every hit the main window received
// (oldest first), bounded by a limit, and the vehicles of the easyautosale
// reader. Records are shared (CarContainerPtr): the container, the result
// views and the workers each hold their reference, and a record dropped from
// every holder is freed.
//
// Threads: `hits` has no lock of its own; the main window uses it on its UI
// thread and takes its global hit lock around the reception of a hit. The
// easyautosale list is filled on the reader's worker thread and read on the UI
// thread; it is guarded inside the container and read as a snapshot.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CarContainer.h"
#include "core/Suchparameter.h"

class HitTextReceiver;

using CarContainerPtr = std::shared_ptr<CarContainer>;
using CarContainerArray = std::vector<CarContainerPtr>;

// Message 0x89: the hit container dropped hits; recount every agent's hits.
inline constexpr unsigned kRecountAgentHitsMessage = 0x89;

// What the hit container keeps beside each listed hit, so that dropping the
// oldest hits needs no look into their records (by then long out of the
// caches): the found type, the suppression and the agent id, as they were when
// the hit was listed (a listed hit's found type, suppression and agent id do
// not change; the hit reception settles them before the container takes it).
struct HitMark {
  std::uint32_t agent = 0;  // the agent id's number in the list's id table
  int found = 0;            // CarContainer::FoundType
  int suppression = 0;      // CarContainer::SuppressionType
};

// The hits one overflow dropped, oldest first, with their marks. The owner may
// take the records out (e.g. to let them go elsewhere); the container empties
// both arrays afterwards and keeps their room for the next overflow.
struct DroppedHits {
  CarContainerArray records;
  std::vector<HitMark> marks;  // marks[i] belongs to records[i]
  // The list's agent ids by HitMark::agent (the list's own; valid during the
  // call).
  const std::vector<std::string>* agentIds = nullptr;

  const std::string& AgentIdOf(const HitMark& mark) const { return (*agentIds)[mark.agent]; }
};

// The main window's side of the hit container (TamaroDlg implements it).
class HitListOwner {
 public:
  virtual ~HitListOwner() = default;
  // Message 0x89 (wParam 0, lParam 0): recount every agent's hits from the
  // list. Returns 0.
  virtual long OnRecountAgentHits(std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Called synchronously on the UI thread, once per overflow (through
  // TakeDroppedHits, unless the owner overrides that), with the hits the
  // container just dropped (they have left the list already). An owner
  // that keeps an index of its agents takes these hits off their counters
  // (SubtractAgentHits), which gives the counts of a full recount at the
  // cost of the dropped hits alone; by default it sends message 0x89.
  virtual void OnHitsDropped(const CarContainerArray& dropped) {
    (void)dropped;
    OnRecountAgentHits(0, 0);
  }
  // The container calls this one (UI thread, once per overflow): the same
  // drop with each hit's mark, so the owner can count the hits off without
  // reading their records, and may take the records. By default it passes the
  // records to OnHitsDropped.
  virtual void TakeDroppedHits(DroppedHits& dropped) { OnHitsDropped(dropped.records); }
};

class CarContainerList {
 public:
  CarContainerList() = default;
  CarContainerList(const CarContainerList&) = delete;
  CarContainerList& operator=(const CarContainerList&) = delete;

  // The main window that hears of dropped hits (not owned; may be null).
  void SetOwnerWindow(HitListOwner* owner) { ownerWindow_ = owner; }
  HitListOwner* GetOwnerWindow() const { return ownerWindow_; }

  // The limit of the hit list and how many hits one overflow removes; a
  // maximum of 0 or less means no limit.
  void SetLimit(int maximum, int dropCount);
  int GetMaxHits() const { return maxHits_; }
  int GetDropCount() const { return dropCount_; }

  // Appends a hit and reads its sort keys when it has none yet. When the list
  // is full it first drops the oldest new hits (stock hits stay); when too
  // few of those exist it drops the oldest stock hits for the rest, so the
  // list never holds more than the limit. After a drop the owner window hears
  // of the dropped hits, once (TakeDroppedHits).
  void AddLimited(CarContainerPtr record);
  // The hits, oldest first. Dropped hits leave gaps that are closed in
  // batches; this closes the open ones first (UI thread, like every
  // operation on the hits).
  const CarContainerArray& GetArray() const;
  // The number of hits, without closing gaps.
  std::size_t GetCount() const;
  // How many hits AddLimited took in the container's life (never lowered): a
  // reader that keeps an index of the hits sees whether another hand added any.
  std::uint64_t AddCount() const { return adds_; }
  // Whether this very record is in the list (compares the objects, reads no
  // record).
  bool Holds(const CarContainer* record) const;

  // ---- easyautosale vehicles (any thread) ----
  void AddEasyautosale(CarContainerPtr record);
  CarContainerArray GetEasyautosaleArray() const;
  int GetEasyautosaleCount() const;
  bool HasEasyautosale() const { return easyautosaleLoaded_.load(); }

  // Removes every hit of the agent (with stockOnly only its stock hits).
  // Always true.
  bool RemoveByAgent(const std::string& agentId, bool stockOnly);
  // Removes the first hit with the record's guid. Always true.
  bool RemoveByGuid(const CarContainer& record);
  // RemoveByGuid for every record of a selection in one pass over the list:
  // the order of the remaining hits is kept; a record given twice removes
  // two hits with its guid. A guid is its record object's identity (a copy
  // gets a new one), so the pass compares the objects. Returns how many were
  // removed.
  int RemoveSelection(const std::vector<const CarContainer*>& selection);
  // When this very record is in the list: Status = colour, seen = 1.
  void MarkSeen(const CarContainer* record, COLORREF colour);
  // MarkSeen for every record of a selection in one pass; returns how many
  // listed records were marked.
  int MarkSeenSelection(const std::vector<const CarContainer*>& selection, COLORREF colour);
  // Removes up to last - first hits from the front, skipping stock hits.
  // Returns how many were removed.
  int DropOldest(int first, int last);
  // The first hit with exactly this URLID and AgentID, or null.
  CarContainerPtr FindHit(const std::string& urlId, const std::string& agentId) const;
  // FindHit with the values of the elements "URLID" and "AGENTID" of a text.
  CarContainerPtr FindByTagText(const std::string& text) const;
  // The value of the first element `tag` of a hit-like text, untrimmed and
  // decoded; empty when the closing mark is missing.
  static std::string GetTagValue(const std::string& text, const std::string& tag);

 private:
  // Move up to `count` of the oldest non-stock (stock) hits into `dropped`,
  // leaving gaps (null entries) behind.
  void DropOldestInto(int count, DroppedHits& dropped);
  void DropOldestStockInto(int count, DroppedHits& dropped);
  // Closes the gaps, keeping the order.
  void Compact() const;
  // Removes the hits for which keep(position) is false, keeping the order
  // (no gaps open). Returns how many were removed.
  template <class Keep>
  int KeepOnly(Keep&& keep);
  // After hits were removed anywhere: the scan positions start again.
  void AfterRemoval();
  // The number of an agent id in agentIds_ (added when new).
  std::uint32_t AgentNumber(std::string_view agentId);

  HitListOwner* ownerWindow_ = nullptr;
  // The hits with gaps where dropped ones were; null entries are nothing else,
  // since AddLimited never takes a null record.
  mutable CarContainerArray hits_;
  // marks_[i] is the mark of hits_[i] (of a gap: what its hit had).
  mutable std::vector<HitMark> marks_;
  // Every agent id a listed hit has had, by number, and the numbers by id.
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::vector<std::string> agentIds_;
  std::unordered_map<std::string, std::uint32_t, IdHash, std::equal_to<>> agentNumbers_;
  mutable std::size_t holes_ = 0;
  // No remaining non-stock hit lies before newScan_, no stock hit before
  // stockScan_ (a listed hit's found type does not change), so repeated drops
  // never walk the kept stock hits at the front again.
  mutable std::size_t newScan_ = 0;
  mutable std::size_t stockScan_ = 0;
  int maxHits_ = -1;
  int dropCount_ = -1;
  std::uint64_t adds_ = 0;
  DroppedHits droppedRoom_;  // empty; its capacity serves the next overflow

  mutable std::mutex easyautosaleLock_;
  CarContainerArray easyautosaleHits_;
  std::atomic<bool> easyautosaleLoaded_{false};
};

// The hit container of the program.
extern CarContainerList theHitContainer;

// Recounts every agent's hit counters from the hits in the list, as the main
// window does on message 0x89: newHits, stockHits and the three live
// suppression counters become what the listed hits of the agent (matched by
// AgentID == ID) give; hits loaded from the stored vehicles (found type 3)
// stay in loadedHits and are not counted again. Returns the number of hits.
// `agents` is any range of pointers (raw or shared) to agents.
template <class AgentRange>
int RecountAgentHits(AgentRange& agents, const CarContainerArray& hits) {
  std::unordered_map<std::string, std::vector<suchparameter*>> byId;
  for (auto& a : agents) {
    suchparameter& agent = *a;
    agent.ResetRunCounters();
    agent.stockHits = 0;
    byId[agent.ID].push_back(&agent);
  }
  for (const CarContainerPtr& hit : hits) {
    if (!hit || hit->FoundType == CarContainerFoundLoaded) continue;
    const auto it = byId.find(hit->AgentID);
    if (it == byId.end()) continue;
    for (suchparameter* agent : it->second) {
      agent->CountHit(hit->FoundType);
      switch (hit->SuppressionType) {
        case CarContainerSuppressionDuplicate: ++agent->suppressedDuplicates; break;
        case CarContainerSuppressionSparePart: ++agent->suppressedSpareParts; break;
        case CarContainerSuppressionZipFilter: ++agent->suppressedZip; break;
        default: break;
      }
    }
  }
  return static_cast<int>(hits.size());
}

// The agents of a list by their ID, for taking dropped hits off their
// counters. The owner builds it when its agent list changes.
using AgentsById = std::unordered_map<std::string, std::vector<suchparameter*>>;

template <class AgentRange>
AgentsById IndexAgentsById(AgentRange& agents) {
  AgentsById byId;
  for (auto& a : agents) byId[a->ID].push_back(&*a);
  return byId;
}

// One dropped hit of the found type and suppression off one agent's counters.
inline void SubtractAgentHit(suchparameter& agent, int found, int suppression) {
  const auto down = [](int& counter) {
    if (counter > 0) --counter;
  };
  down(found == CarContainerFoundNew ? agent.newHits : agent.stockHits);
  switch (suppression) {
    case CarContainerSuppressionDuplicate: down(agent.suppressedDuplicates); break;
    case CarContainerSuppressionSparePart: down(agent.suppressedSpareParts); break;
    case CarContainerSuppressionZipFilter: down(agent.suppressedZip); break;
    default: break;
  }
}

// Takes dropped hits off their agents' counters: the reverse of what
// RecountAgentHits counts for them (hits loaded from the stored vehicles are
// not counted there, so not here either). Counters that are already 0 stay 0.
// `agentsOf(id)` gives the agents with the id (a range of suchparameter*).
template <class AgentsOf>
void SubtractAgentHitsOf(AgentsOf&& agentsOf, const CarContainerArray& dropped) {
  for (const CarContainerPtr& hit : dropped) {
    if (!hit || hit->FoundType == CarContainerFoundLoaded) continue;
    for (suchparameter* agent : agentsOf(hit->AgentID.str()))
      SubtractAgentHit(*agent, hit->FoundType, hit->SuppressionType);
  }
}

// The same from the marks of a drop, without reading the records.
// `agentsOf(mark)` gives the agents with the mark's agent id
// (dropped.AgentIdOf(mark)).
template <class AgentsOf>
void SubtractDroppedHitsOf(AgentsOf&& agentsOf, const DroppedHits& dropped) {
  for (const HitMark& mark : dropped.marks) {
    if (mark.found == CarContainerFoundLoaded) continue;
    for (suchparameter* agent : agentsOf(mark)) SubtractAgentHit(*agent, mark.found, mark.suppression);
  }
}

// The same with an index built by IndexAgentsById.
inline void SubtractAgentHits(const AgentsById& byId, const CarContainerArray& dropped) {
  static const std::vector<suchparameter*> none;
  SubtractAgentHitsOf(
      [&](const std::string& id) -> const std::vector<suchparameter*>& {
        const auto it = byId.find(id);
        return it == byId.end() ? none : it->second;
      },
      dropped);
}

// ---- Sort list orders ----------------------------------------------------------

// A comes-before test of two records.
using HitLess = bool (*)(const CarContainer& a, const CarContainer& b);

// The ascending and descending tests of one column of the sort list. Every
// test is a strict weak ordering, so it may be handed to std::sort.
struct SortListOrder {
  const char* caption;  // the column caption, e.g. "Preis"
  HitLess ascending;
  HitLess descending;
};

// The orders of every column: "Fahrzeugname", "Preis", "Aufbau",
// "Kraftstoffart", "Getriebeart", "Farbe", "Ort", "Autobörse",
// "Erstzulassung", "Hauptuntersuchung", "Kilometerstand", "Leistung",
// "Entfernung", "Standtage", "Datum - Uhrzeit", "Telefon", "Quelle".
const std::vector<SortListOrder>& SortListOrders();
// The order of a caption, or null.
const SortListOrder* FindSortListOrder(const std::string& caption);
// Sorts the hits by the column (stable: equal keys keep their order), each
// key computed once. False when the caption has no order.
bool SortHits(CarContainerArray& hits, const std::string& caption, bool ascending);

// ---- Auction and RSS readers --------------------------------------------------------

// The state of the BCA and easyautosale readers.
class SourceReaderRecord {
 public:
  SourceReaderRecord() = default;
  SourceReaderRecord(const SourceReaderRecord&) = delete;
  SourceReaderRecord& operator=(const SourceReaderRecord&) = delete;
  ~SourceReaderRecord() = default;

  std::string proxyUser;       // user name of the proxy
  std::string proxyPassword;   // password of the proxy; never logged
  AgentArray* agents = nullptr;        // the main window's agent list (not owned)
  HitTextReceiver* ownerWindow = nullptr;  // the main window (not owned)
  std::string baseUrl;
  std::string path;
  std::string password;
  std::string user;
  std::atomic<bool> busy{false};  // a load is running (set and cleared on different threads)
  std::string tag;                // "BCA" or "easyautosale"
};

// The two reader records; filled by the main window's second start-up stage.
extern SourceReaderRecord theBcaReaderRecord;
extern SourceReaderRecord theEasyautosaleReaderRecord;
