/*
 * Maps a market key to a procedure, keeps the registered functions in a locked table, and runs
 * each function on a thread of its own. Launch creates the thread; its Run does the counting,
 * turns an exception into run state 3 and marks the end last. Owner and threads share one block
 * with the stop flag, a mutex and a condition variable, through which StopAll learns that threads
 * have ended. The agent holds just a plain pointer to its thread, so Forget clears that pointer
 * before an entry leaves the list of running threads.
 */
#include "agents/AgentSearchThread.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>

#include "agents/AgentWait.h"
#include "agents/AgentenManager.h"
#include "core/HitText.h"
#include "core/Logger.h"

// Owned jointly by AgentSearchThreads and its threads. The stop flag is read without the mutex;
// the mutex serves the end marks and the wait for them.
struct SearchThreadsShared {
  std::atomic<bool> stop{false};
  std::mutex mu;
  std::condition_variable ended;
};

namespace {

struct KeyProcedure {
  const char* key;
  SearchProcedure procedure;
};

// Whole keys; "Mobile (" is tested before as the one prefix.
constexpr KeyProcedure kKeyProcedures[] = {
    {"AutoScout24", SearchProcedure::Autoscout},
    {"AutoScout24 (Moto)", SearchProcedure::ScoutMaster},
    {"AutoScout24 (Wohn)", SearchProcedure::Truckscout},
    {"AutoScout24 (LKW)", SearchProcedure::Truckscout},
    {"AutoScout24 (Busse)", SearchProcedure::Truckscout},
    {"AutoScout24 (Transporter)", SearchProcedure::Truckscout},
    {"AutoScout24 (Baumaschinen)", SearchProcedure::Truckscout},
    {"AutoScout24 (SZM)", SearchProcedure::Truckscout},
    {"AutoScout24 (Anhänger)", SearchProcedure::Truckscout},
    {"AutoScout24 (Auflieger)", SearchProcedure::Truckscout},
    {"Caraworld (Wohnwagen und Caravans)", SearchProcedure::Caraworld},
    {"Caraworld (Wohn- und Reisemobile)", SearchProcedure::Caraworld},
    {"Autoanzeigen (PKW)", SearchProcedure::Autoanzeigen},
    {"Autoanzeigen (Motorrad)", SearchProcedure::Autoanzeigen},
    {"Autoanzeigen (Wohn)", SearchProcedure::Autoanzeigen},
    {AgentenManager::kTrucksNlMarketKey, SearchProcedure::TrucksNL},
    {"Classic Driver", SearchProcedure::ClassicDriver},
};

struct ProcedureName {
  SearchProcedure procedure;
  const char* name;
};

constexpr ProcedureName kProcedureNames[] = {
    {SearchProcedure::MobileServiceBridge, "SuchMobileServiceBridge"},
    {SearchProcedure::Autoscout, "SuchAutoscout"},
    {SearchProcedure::ScoutMaster, "SuchScoutMaster"},
    {SearchProcedure::Truckscout, "SuchTruckscout"},
    {SearchProcedure::Caraworld, "SuchCaraworld"},
    {SearchProcedure::Autoanzeigen, "SuchAutoanzeigen"},
    {SearchProcedure::TrucksNL, "SuchTrucksNL"},
    {SearchProcedure::ClassicDriver, "SuchClassicDriver"},
};

std::mutex g_registryLock;
// Built on first use, so a registration during static initialisation already finds the map.
// Callers hold g_registryLock.
std::map<SearchProcedure, SearchThreadProcedure>& Registry() {
  static std::map<SearchProcedure, SearchThreadProcedure> registry;
  return registry;
}

constexpr std::chrono::seconds kSuspendedPoll{1};

}  // namespace

SearchProcedure SearchProcedureForKey(const std::string& marketKey) {
  // rfind with position 0 matches only at the start: "Mobile (X)" qualifies, "Mobile" alone does
  // not.
  if (marketKey.rfind("Mobile (", 0) == 0) return SearchProcedure::MobileServiceBridge;
  for (const KeyProcedure& k : kKeyProcedures)
    if (marketKey == k.key) return k.procedure;
  return SearchProcedure::None;
}

const char* SearchProcedureName(SearchProcedure procedure) {
  for (const ProcedureName& p : kProcedureNames)
    if (p.procedure == procedure) return p.name;
  return "";
}

// Must select the same keys as IsThrottled in the scheduler, or agents would be held back by a
// count that leaves them out. "AutoScout24 (Moto)" maps to ScoutMaster and is in neither set.
bool IsCountedProcedure(SearchProcedure procedure) {
  return procedure == SearchProcedure::MobileServiceBridge || procedure == SearchProcedure::Autoscout;
}

void RegisterSearchProcedure(SearchProcedure procedure, SearchThreadProcedure function) {
  std::lock_guard<std::mutex> l(g_registryLock);
  // A second registration replaces the first; threads already launched go on with their own copy
  // of the function.
  if (function) Registry()[procedure] = std::move(function);
  else Registry().erase(procedure);
}

SearchThreadProcedure FindSearchProcedure(SearchProcedure procedure) {
  std::lock_guard<std::mutex> l(g_registryLock);
  auto it = Registry().find(procedure);
  // The copy is made under the lock, so the caller can run it while another thread changes the
  // registry.
  return it == Registry().end() ? SearchThreadProcedure() : it->second;
}

std::atomic<int>& RunningSearchThreadCount() {
  static std::atomic<int> count{0};
  return count;
}

// ---- AgentSearchThread ----

AgentSearchThread::AgentSearchThread(std::shared_ptr<suchparameter> agent, SearchProcedure procedure,
                                     std::shared_ptr<SearchThreadsShared> shared, const std::atomic<bool>* terminate)
    : agent_(std::move(agent)), procedure_(procedure), shared_(std::move(shared)), terminate_(terminate) {}

bool AgentSearchThread::Wait(std::chrono::milliseconds duration) {
  return AgentWait(*agent_, duration, wake_, terminate_, &shared_->stop);
}

const std::atomic<bool>* AgentSearchThread::StopFlag() const { return &shared_->stop; }

bool AgentSearchThread::Terminating() const {
  return shared_->stop.load() || (terminate_ && terminate_->load());
}

// A wake alone does not end the suspension: the loop tests the command again after each wait, so
// the command must have changed or the stop been raised.
void AgentSearchThread::IdleWhileSuspended() {
  while (agent_->command.load() == AgentCommand::Suspend && !Terminating()) Wait(kSuspendedPoll);
}

bool AgentSearchThread::SendHit(const std::string& hitText) {
  if (Terminating()) return false;
  // Read once into a local, so the null test and the call use the same pointer even if the
  // scheduler stores another meanwhile.
  HitTextReceiver* owner = agent_->ownerWindow.load();
  if (!owner) return false;
  owner->OnHitText(hitText);
  return true;
}

void AgentSearchThread::Run(const SearchThreadProcedure& function) {
  const bool counted = IsCountedProcedure(procedure_);
  if (counted) ++RunningSearchThreadCount();
  // Nothing a procedure throws may end the process: it ends this search.
  auto fail = [this](const std::string& message) {
    TheLogger().LogError(SearchProcedureName(procedure_), "", message);
    agent_->state.store(3);
    agent_->SetProgressText("Fehler");
  };
  try {
    function(*this);
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail("Unbekannter Fehler");
  }
  // Reached after a normal return and after an exception alike. It precedes MarkEnded, so whoever
  // sees Alive() false finds the count already lowered.
  if (counted) --RunningSearchThreadCount();
  MarkEnded();
}

void AgentSearchThread::MarkEnded() {
  // Without the lock the mark and its notify could fall between StopAll's test and its sleep; the
  // notify would be lost and StopAll would sit out its whole bound.
  std::lock_guard<std::mutex> l(shared_->mu);
  ended_.store(true);
  shared_->ended.notify_all();
}

// ---- AgentSearchThreads ----

AgentSearchThreads::AgentSearchThreads(const std::atomic<bool>* terminate)
    : terminate_(terminate), shared_(std::make_shared<SearchThreadsShared>()) {}

AgentSearchThreads::~AgentSearchThreads() {
  // Leaves threads_ empty and in lingering_ only what missed the bound. The joins that follow have
  // no time limit, but destroying a joinable std::thread would end the process.
  StopAll(kDefaultStopBound);
  // The stop ended their requests; what is left is joined, not let go.
  for (Entry& e : lingering_) e.handle.join();
}

bool AgentSearchThreads::IsRunning(const suchparameter& agent) const {
  return agent.workerThread && agent.workerThread->Alive();
}

// Leaves the command alone: the caller stores the new one first, otherwise a suspended thread goes
// back to idling.
void AgentSearchThreads::Resume(suchparameter& agent) {
  if (agent.workerThread) agent.workerThread->Wake();
}

bool AgentSearchThreads::Launch(const std::shared_ptr<suchparameter>& agent, SearchProcedure procedure,
                                const SearchThreadProcedure& function) {
  // Joins the agent's ended thread, if there is one, and clears its pointer before a new one is
  // stored.
  Reap();
  if (stopped_ || !agent || !function || IsRunning(*agent)) return false;
  auto thread = std::make_shared<AgentSearchThread>(agent, procedure, shared_, terminate_);
  try {
    // The closure holds its own references to the thread object and the function, so both last as
    // long as Run. The constructor throws when the system can start no thread, which becomes the
    // false below.
    std::thread handle([thread, function] { thread->Run(function); });
    threads_.push_back({thread, std::move(handle)});
  } catch (const std::exception& e) {
    TheLogger().LogError("AgentSearchThreads::Launch", "", e.what());
    return false;
  }
  agent->workerThread = thread.get();
  return true;
}

void AgentSearchThreads::SendCommand(suchparameter& agent, AgentCommand command) {
  // Stored before the wake, so that the woken procedure reads the new command and not the old one.
  agent.command.store(command);
  if (agent.workerThread) agent.workerThread->Wake();
}

void AgentSearchThreads::Forget(Entry& entry) {
  suchparameter& agent = entry.thread->Agent();
  // Clears the pointer only if it still names this entry's thread; a pointer to another thread
  // stays.
  if (agent.workerThread == entry.thread.get()) agent.workerThread = nullptr;
}

void AgentSearchThreads::Reap() {
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (it->thread->Alive()) {
      ++it;
      continue;
    }
    it->handle.join();
    Forget(*it);
    it = threads_.erase(it);
  }
}

// Lingering threads are left out, so the count is 0 after StopAll even if one of them still runs.
int AgentSearchThreads::LivingCount() const {
  int n = 0;
  for (const Entry& e : threads_)
    if (e.thread->Alive()) ++n;
  return n;
}

void AgentSearchThreads::RequestStop() {
  stopped_ = true;
  // Raised before the wakes: a thread woken earlier could find no stop and begin another wait.
  shared_->stop.store(true);
  for (Entry& e : threads_) e.thread->Wake();
}

bool AgentSearchThreads::StopAll(std::chrono::milliseconds bound) {
  RequestStop();
  const auto allEnded = [this] {
    for (const std::vector<Entry>* list : {&threads_, &lingering_})
      for (const Entry& e : *list)
        if (e.thread->Alive()) return false;
    return true;
  };
  {
    std::unique_lock<std::mutex> l(shared_->mu);
    // The test runs first and with the mutex held, so nothing is waited for when no thread lives.
    // The result is not needed, as the loop below asks each thread itself.
    shared_->ended.wait_for(l, bound, allEnded);
  }
  for (Entry& e : threads_) {
    // Must come before the move below, which empties the entry. From here IsRunning is false even
    // for a living thread; stopped_ keeps Launch from starting a second one.
    Forget(e);
    if (e.thread->Alive()) {
      // Its request ends at the stop; it is joined later.
      TheLogger().Log(std::string("Suchthread beim Beenden noch aktiv: ") + SearchProcedureName(e.thread->Procedure()) +
                      " (" + e.thread->Agent().Agentname + ")");
      lingering_.push_back(std::move(e));
    } else {
      e.handle.join();
    }
  }
  threads_.clear();
  // Also takes threads left by an earlier StopAll. With a bound of 5 s and a thread that needs 8
  // s, this call returns false after about 5 s and a later one, or the destructor, joins it.
  for (auto it = lingering_.begin(); it != lingering_.end();) {
    if (it->thread->Alive()) {
      ++it;
      continue;
    }
    it->handle.join();
    it = lingering_.erase(it);
  }
  return lingering_.empty();
}
