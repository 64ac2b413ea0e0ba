/*
 * Fetches auctions and vehicles from the auction data server on worker threads and keeps them in
 * tables by id. A load fills a BCAThreadContainer and hands it to Impl::Start; the worker fetches,
 * parses and gives the result to the delegate instead of storing it. The live search stores its
 * vehicles itself and runs those not yet offered past the agents' filter. Separate mutexes guard
 * the tables, the delegate and the worker list. Shutdown sets the stop flag and joins the workers,
 * which use Impl through a raw pointer.
 */
#include "auctions/BCAAuctionsManager.h"

#include <chrono>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "auctions/BCAFilter.h"
#include "auctions/BCAXmlReader.h"
#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/DateText.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/WebAccess.h"
#include "feeds/AgentSnapshot.h"
#include "platform/Sleeper.h"

namespace {

constexpr const char* kAuctionListPlace = "BCAAuctionsManager::LoadAuctionListInThread";
constexpr const char* kAuctionVehiclesPlace = "BCAAuctionsManager::LoadVehiclesFromAuctionInThread";
constexpr const char* kLiveSearchPlace = "BCAAuctionsManager::LoadVehiclesLiveSearchInThread";
constexpr const char* kAuctionListFailed = "Fehler beim Laden der BCA Auktionen";
constexpr std::chrono::milliseconds kHitPause{2};

// One GET with the auction data server's account; the status (-1 when no
// answer came) and the body of a 200 answer. The stop flag ends it under way.
struct Answer {
  int status = -1;
  std::string body;
};
Answer Get(const std::string& url, const std::atomic<bool>& stop) {
  const std::unique_ptr<WebAccess::Request> request = WebAccess::GetBCACredentials(url);
  // The request keeps the flag's address; the flag is a member of Impl, which outlives the workers
  // because they are joined first.
  request->cancel = &stop;
  WebAccess web;
  const std::unique_ptr<WebAccess::Result> result = web.GetResult(*request);
  Answer a;
  if (result) {
    a.status = result->status;
    a.body = std::move(result->body);
  }
  return a;
}

std::string StatusText(const Answer& a) { return a.status < 0 ? "keine Antwort" : "Status " + std::to_string(a.status); }

void Error(const char* place, const std::string& message) { TheLogger().WriteError(place, "", message); }

}  // namespace

struct BCAAuctionsManager::Impl {
  Impl(SourceReaderRecord& r, const std::atomic<bool>* t) : reader(r), terminate(t) {}

  // Not owned: the record must outlive the manager, since IsBusy and the live search use it.
  SourceReaderRecord& reader;
  const std::atomic<bool>* terminate;
  // Nothing here clears it again, so after RequestStop or Shutdown no further load starts.
  std::atomic<bool> stop{false};

  const std::string auctionListUrl = std::string(kBcaServerUrl) + "/v1/auctions";
  const std::string auctionVehiclesUrl = std::string(kBcaServerUrl) + "/v1/vehicles/auction/";
  const std::string liveSearchUrl = std::string(kBcaServerUrl) + "/v1/vehicles/timestamp/";
  const std::string vehiclePageUrl = kBcaVehiclePageUrl;

  // ---- the tables, under `lock` ----
  mutable std::mutex lock;
  // Copied into a run when its load starts, so a later SetLookup affects only later loads.
  const BCALookup* lookup = nullptr;
  // The indices hold because auctions only grows; erasing or sorting there would make them point
  // to other auctions.
  std::map<std::string, std::size_t> auctionTable;  // id -> index in auctions
  BCAAuctionList auctions;
  std::map<std::string, CarContainerPtr> vehicleTable;  // vehicle id -> record
  CarContainerArray vehicles;
  // Kept apart from vehicleTable: a vehicle stored by an auction load has not been offered yet,
  // and clearing this set drops no vehicle.
  std::set<std::string> offered;  // vehicle ids the live search has run past the agents
  bool auctionListLoading = false;
  // A multiset, so two loads of the same auction count as two and IsAuctionLoading stays true
  // until both have ended.
  std::multiset<std::string> auctionsLoading;

  std::atomic<bool> firstLiveSearchEnded{false};
  std::atomic<bool> firstLiveSearchDone{false};

  // ---- the delegate, under `delegateLock` (held during a call) ----
  std::mutex delegateLock;
  BCAAuctionsManagerDelegate* delegate = nullptr;

  // ---- the workers, under `workerLock` ----
  struct Worker {
    std::thread thread;
    // The thread holds its own share of the flag, so moving the Worker into the list does not
    // disturb it.
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  std::mutex workerLock;
  std::list<Worker> workers;

  bool Stopped() const { return stop.load() || (terminate && terminate->load()); }

  // Runs the job on a worker of its own; false when no thread could be started.
  bool Start(std::function<void()> job) {
    std::lock_guard guard(workerLock);
    // Tested under workerLock: Shutdown sets the flag before JoinAll takes this lock, so a Start
    // that got past the test has its worker in the list by then, and a later one is turned away.
    if (stop.load()) return false;
    // Join the runs that have ended.
    for (auto it = workers.begin(); it != workers.end();) {
      if (it->done->load()) {
        // Must come before the erase, since destroying a joinable std::thread ends the program.
        // The flag is the job's last step, so the join hardly waits.
        it->thread.join();
        it = workers.erase(it);
      } else {
        ++it;
      }
    }
    Worker w;
    try {
      // An exception leaving the job would end the program, which is why the runs catch their own.
      w.thread = std::thread([job = std::move(job), done = w.done] {
        job();
        done->store(true);
      });
    } catch (const std::system_error& e) {
      TheLogger().WriteError("BCAAuctionsManager", "Thread", e.what());
      return false;
    }
    workers.push_back(std::move(w));
    return true;
  }

  // Takes the list out first and joins without the lock, because a worker's delegate call may
  // itself start a load and needs workerLock. A worker added that way meanwhile is not waited for.
  void JoinAll() {
    std::list<Worker> all;
    {
      std::lock_guard guard(workerLock);
      all.swap(workers);
    }
    for (Worker& w : all)
      if (w.thread.joinable()) w.thread.join();
  }

  template <class Call>
  void CallDelegate(Call call) {
    // The lock spans the call, so a delegate must not call SetDelegate from inside one of its
    // methods: the mutex is not recursive.
    std::lock_guard guard(delegateLock);
    if (delegate && !Stopped()) call(*delegate);
  }

  // ---- the runs (worker threads); each catches what it throws ----
  void AuctionListRun(const BCAThreadContainer& run);
  void AuctionVehiclesRun(const BCAThreadContainer& run);
  void LiveSearchRun(const BCAThreadContainer& run);
  // Stores the vehicle unless its id is known; true when the live search has
  // not yet offered this id to the agents (it is marked offered now).
  bool TakeForOffer(const CarContainerPtr& vehicle);
  void LiveSearchFinished(SourceReaderRecord& reader, bool good);
};

void BCAAuctionsManager::Impl::AuctionListRun(const BCAThreadContainer& run) {
  // Without a value the load failed; an empty list is a success with no auctions.
  std::optional<BCAAuctionList> result;
  try {
    const Answer a = Get(run.url, stop);
    if (a.status == 200) {
      TheLogger().Log("BCA Auktionen geladen");
      std::string why;
      result = ParseBCAAuctions(a.body, &why);
      if (result) TheLogger().Log(std::to_string(result->size()) + " BCA Auktionen geparsed");
      else Error(kAuctionListPlace, std::string(kAuctionListFailed) + ": " + why);
    } else {
      Error(kAuctionListPlace, std::string(kAuctionListFailed) + " (" + StatusText(a) + ")");
    }
  } catch (const std::exception& e) {
    Error(kAuctionListPlace, e.what());
    result.reset();
  }
  // Without a window to take it the list is dropped: the window decides what
  // the manager keeps.
  CallDelegate([&](BCAAuctionsManagerDelegate& d) { d.AuctionsLoaded(std::move(result)); });
  // Taken only after the delegate call, so the delegate may call AddAuctionIfNew, which needs this
  // lock. IsAuctionListLoading is still true during that call.
  std::lock_guard guard(lock);
  auctionListLoading = false;
}

void BCAAuctionsManager::Impl::AuctionVehiclesRun(const BCAThreadContainer& run) {
  std::optional<CarContainerArray> result;
  const std::string url = run.url + run.auctionId;
  try {
    const Answer a = Get(url, stop);
    if (a.status == 200) {
      TheLogger().Log("BCA Fahrzeuge zur Auktion geladen");
      std::string why;
      result = ParseBCAVehicles(a.body, run, &why);
      if (!result) Error(kAuctionVehiclesPlace, "Fehler beim Laden von BCA Fahrzeugen zu Auktion: " + url + ": " + why);
    } else {
      Error(kAuctionVehiclesPlace,
            "Fehler beim Laden von BCA Fahrzeugen zu Auktion: " + url + " (" + StatusText(a) + ")");
    }
  } catch (const std::exception& e) {
    Error(kAuctionVehiclesPlace, e.what());
    result.reset();
  }
  CallDelegate([&](BCAAuctionsManagerDelegate& d) { d.VehiclesLoaded(run.auctionId, std::move(result)); });
  std::lock_guard guard(lock);
  // Erases by iterator to remove one entry; erasing by key would also drop the entries of other
  // loads of this auction.
  auto it = auctionsLoading.find(run.auctionId);
  if (it != auctionsLoading.end()) auctionsLoading.erase(it);
}

// The two inserts are independent: a vehicle known from an auction load adds no second record but
// still gives true the first time, and false from then on until ClearLiveSearch.
bool BCAAuctionsManager::Impl::TakeForOffer(const CarContainerPtr& vehicle) {
  const std::string id = vehicle->vehicleId.str();
  std::lock_guard guard(lock);
  if (vehicleTable.emplace(id, vehicle).second) vehicles.push_back(vehicle);
  return offered.insert(id).second;
}

void BCAAuctionsManager::Impl::LiveSearchFinished(SourceReaderRecord& r, bool good) {
  // Set before the ended flag, so whoever sees a successful first search as ended also finds it
  // done.
  if (good) firstLiveSearchDone.store(true);
  if (!firstLiveSearchEnded.exchange(true)) TheLogger().Log("Erste BCA Livesuche beendet");
  r.busy.store(false);
}

void BCAAuctionsManager::Impl::LiveSearchRun(const BCAThreadContainer& run) {
  SourceReaderRecord& r = *run.reader;
  // Declared before finish, whose destructor reads it through a reference, also on the early
  // return.
  bool good = false;
  // Whatever happens below, the run ends here: busy cleared, the gate's flag set.
  struct Finish {
    Impl& impl;
    SourceReaderRecord& reader;
    bool& good;
    ~Finish() { impl.LiveSearchFinished(reader, good); }
  } finish{*this, r, good};
  try {
    const Answer a = Get(run.url, stop);
    std::string why;
    std::optional<CarContainerArray> vehicles;
    if (a.status == 200 && !a.body.empty()) {
      vehicles = ParseBCAVehicles(a.body, run, &why);
    } else {
      why = a.status == 200 ? "leere Antwort" : StatusText(a);
    }
    if (!vehicles) {
      Error(kLiveSearchPlace, std::string(kAuctionListFailed) + " (" + why + ")");
      return;
    }
    // Set before the agents run, so a search stopped or failing in the loop still counts as
    // answered.
    good = true;
    TheLogger().Log("BCA Live Fahrzeuge geladen: " + std::to_string(vehicles->size()));
    // One snapshot serves the whole run, so all its vehicles meet the same agents.
    const std::shared_ptr<const AgentSnapshot> agents = CurrentAgentSnapshot();
    const BCAFilter filter;
    // The pause watches a single flag; the other one is noticed by Stopped at the top of the loop,
    // after a pause of about 2 ms.
    const std::atomic<bool>* waitFlag = terminate ? terminate : &stop;
    for (const CarContainerPtr& vehicle : *vehicles) {
      if (Stopped()) break;
      // Marks the vehicle as offered before filtering, so one without a hit is not tried again by
      // later runs until ClearLiveSearch.
      if (!TakeForOffer(vehicle)) continue;
      const std::string hit = filter.Filter(*vehicle, *agents);
      if (hit.empty() || !r.ownerWindow) continue;
      // Asked again because a stop may have come while the filter ran.
      if (Stopped()) break;
      r.ownerWindow->OnHitText(hit);
      SleepUnlessTerminated(kHitPause, waitFlag);
    }
  } catch (const std::exception& e) {
    Error(kLiveSearchPlace, e.what());
  } catch (...) {
    Error(kLiveSearchPlace, "unbekannter Fehler");
  }
}

// ---- BCAAuctionsManager ----

BCAAuctionsManager::BCAAuctionsManager(SourceReaderRecord& reader, const std::atomic<bool>* terminate)
    : impl_(std::make_unique<Impl>(reader, terminate)) {}

// The workers must have ended before impl_ goes. A second Shutdown finds an empty list and does
// nothing more.
BCAAuctionsManager::~BCAAuctionsManager() { Shutdown(); }

void BCAAuctionsManager::InitLookups() {
  {
    std::lock_guard guard(impl_->lock);
    // A lookup already given through SetLookup is kept.
    if (!impl_->lookup) impl_->lookup = &theBCALookup;
  }
  // Called outside the block above, since it takes the same lock.
  LoadAuctionList();
}

bool BCAAuctionsManager::IsBusy() const { return impl_->reader.busy.load(); }

void BCAAuctionsManager::ClearLiveSearch() {
  std::lock_guard guard(impl_->lock);
  impl_->offered.clear();
}

// Does nothing while a search runs. Testing busy and setting it are two steps, which holds because
// the calls come from the UI thread.
void BCAAuctionsManager::StartLiveSearch() {
  if (!IsBusy()) LoadVehiclesLiveSearch(impl_->reader);
}

bool BCAAuctionsManager::FirstLiveSearchEnded() const { return impl_->firstLiveSearchEnded.load(); }

void BCAAuctionsManager::SetLookup(const BCALookup* lookup) {
  std::lock_guard guard(impl_->lock);
  impl_->lookup = lookup;
}

// Once this returns with null, no worker uses the old delegate. A delegate method must not wait
// for the thread that calls this, or both would hang.
void BCAAuctionsManager::SetDelegate(BCAAuctionsManagerDelegate* delegate) {
  std::lock_guard guard(impl_->delegateLock);
  impl_->delegate = delegate;
}

void BCAAuctionsManager::LoadAuctionList() {
  TheLogger().Log("Lade BCA Auktionen");
  BCAThreadContainer run;
  run.url = impl_->auctionListUrl;
  {
    std::lock_guard guard(impl_->lock);
    // Set before Start: a fast worker may clear it before Start returns, and setting it afterwards
    // would leave it true for good.
    impl_->auctionListLoading = true;
  }
  if (!impl_->Start([impl = impl_.get(), run] { impl->AuctionListRun(run); })) {
    std::lock_guard guard(impl_->lock);
    impl_->auctionListLoading = false;
  }
}

void BCAAuctionsManager::LoadVehiclesFromAuction(const std::string& auctionId) {
  BCAThreadContainer run;
  run.auctionId = auctionId;
  run.url = impl_->auctionVehiclesUrl;
  run.vehiclePageUrl = impl_->vehiclePageUrl;
  {
    std::lock_guard guard(impl_->lock);
    run.lookup = impl_->lookup;
    impl_->auctionsLoading.insert(auctionId);
  }
  if (!impl_->Start([impl = impl_.get(), run] { impl->AuctionVehiclesRun(run); })) {
    std::lock_guard guard(impl_->lock);
    auto it = impl_->auctionsLoading.find(auctionId);
    if (it != impl_->auctionsLoading.end()) impl_->auctionsLoading.erase(it);
  }
}

void BCAAuctionsManager::LoadVehiclesLiveSearch(SourceReaderRecord& reader) {
  TheLogger().Log("Starte BCA-Livesuche");
  reader.busy.store(true);
  BCAThreadContainer run;
  // The address ends in the timestamp, "/offset/" and the time window text.
  run.url = impl_->liveSearchUrl + GetBCALiveTimestamp() + "/offset/" +
            GetBCATimeWindowText(theConfig.bcaFetchFirstBeforeAuctionsStartHours);
  run.vehiclePageUrl = impl_->vehiclePageUrl;
  run.reader = &reader;
  run.manager = this;
  {
    std::lock_guard guard(impl_->lock);
    run.lookup = impl_->lookup;
  }
  // Without a thread no LiveSearchFinished will run, so busy is cleared here.
  if (!impl_->Start([impl = impl_.get(), run] { impl->LiveSearchRun(run); })) reader.busy.store(false);
}

bool BCAAuctionsManager::IsAuctionListLoading() const {
  std::lock_guard guard(impl_->lock);
  return impl_->auctionListLoading;
}

bool BCAAuctionsManager::IsAuctionLoading(const std::string& auctionId) const {
  std::lock_guard guard(impl_->lock);
  return impl_->auctionsLoading.count(auctionId) > 0;
}

bool BCAAuctionsManager::AddAuctionIfNew(const BCAAuction& auction) {
  std::lock_guard guard(impl_->lock);
  // The size before the append is the new index: with 3 auctions stored, the next gets 3. A known
  // id keeps its old entry, its vehiclesLoaded included.
  if (!impl_->auctionTable.emplace(auction.id, impl_->auctions.size()).second) return false;
  impl_->auctions.push_back(auction);
  return true;
}

// An unknown id is ignored, so the auction must be added first.
void BCAAuctionsManager::SetAuctionVehiclesLoaded(const std::string& auctionId, bool loaded) {
  std::lock_guard guard(impl_->lock);
  auto it = impl_->auctionTable.find(auctionId);
  if (it != impl_->auctionTable.end()) impl_->auctions[it->second].vehiclesLoaded = loaded;
}

bool BCAAuctionsManager::HasAuctionVehicles(const std::string& auctionId) const {
  std::lock_guard guard(impl_->lock);
  auto it = impl_->auctionTable.find(auctionId);
  return it != impl_->auctionTable.end() && impl_->auctions[it->second].vehiclesLoaded;
}

bool BCAAuctionsManager::AddVehicleIfNew(const CarContainerPtr& vehicle) {
  if (!vehicle) return false;
  std::lock_guard guard(impl_->lock);
  if (!impl_->vehicleTable.emplace(vehicle->vehicleId.str(), vehicle).second) return false;
  impl_->vehicles.push_back(vehicle);
  return true;
}

// Goes by the auction id in each vehicle, so vehicles the live search stored are found as well.
CarContainerArray BCAAuctionsManager::GetAuctionVehicles(const std::string& auctionId) const {
  std::lock_guard guard(impl_->lock);
  CarContainerArray result;
  for (const CarContainerPtr& v : impl_->vehicles)
    if (v->auctionId.view() == auctionId) result.push_back(v);
  return result;
}

CarContainerArray BCAAuctionsManager::GetAllVehicles() const {
  std::lock_guard guard(impl_->lock);
  return impl_->vehicles;
}

int BCAAuctionsManager::CountAuctionVehicles(const std::string& auctionId) const {
  std::lock_guard guard(impl_->lock);
  int n = 0;
  for (const CarContainerPtr& v : impl_->vehicles)
    if (v->auctionId.view() == auctionId) ++n;
  return n;
}

// Knows only auctions added through AddAuctionIfNew; a vehicle of another auction gives no value.
std::optional<BCAAuction> BCAAuctionsManager::FindAuctionOfVehicle(const CarContainer& vehicle) const {
  const std::string id = vehicle.auctionId.str();
  std::lock_guard guard(impl_->lock);
  for (const BCAAuction& a : impl_->auctions)
    if (a.id == id) return a;
  return std::nullopt;
}

BCAAuctionList BCAAuctionsManager::GetAuctions() const {
  std::lock_guard guard(impl_->lock);
  return impl_->auctions;
}

bool BCAAuctionsManager::IsFirstLiveSearchDone() const { return impl_->firstLiveSearchDone.load(); }

// Leaves the stop flag alone, so loads can be started afterwards.
void BCAAuctionsManager::WaitIdle() { impl_->JoinAll(); }

// Returns at once without joining; the workers end at their next look at the flag.
void BCAAuctionsManager::RequestStop() { impl_->stop.store(true); }

void BCAAuctionsManager::Shutdown() {
  // Set before joining, so that transfers under way are cancelled and not waited out.
  impl_->stop.store(true);
  impl_->JoinAll();
}
