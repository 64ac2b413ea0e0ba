#pragma once
// The search threads of the agents: one thread runs one thread procedure for
// one agent (suchparameter::workerThread names it), and AgentSearchThreads
// starts, wakes and stops them.
//
// Thread procedures
// -----------------
// Which procedure serves which market key is fixed here (SearchProcedureForKey);
// the search subsystems register their procedures at start-up
// (RegisterSearchProcedure). A key whose procedure is not registered behaves
// as a key without a thread: nothing starts.
//
// A procedure gets its AgentSearchThread and reads the agent through it. It
// waits only through Wait (ends early on a new command or the stop), tests
// Terminating() before each request, and hands each hit to SendHit. The
// runtime around it:
//  * counts the Mobile and AutoScout24 car threads in RunningSearchThreadCount
//    from the procedure's start to its end (the procedures do not);
//  * catches every exception the procedure lets out: an error entry under the
//    procedure's name, run state 3, status text "Fehler".
//
// Threads and ownership
// ---------------------
// AgentSearchThreads lives on the UI thread (the main window owns it through
// its scheduler); Launch, Resume, SendCommand, Reap, RequestStop and StopAll
// are called there. Each thread keeps its agent record and its own state
// alive through shared pointers.
//
// The stop: RequestStop raises one flag that every thread's waits and
// requests watch (StopFlag; the procedures hand it to their page requests,
// whose libcurl progress callback reads it), so a request under way ends
// within about a second, also while its page drips. StopAll raises it too
// and joins the threads within a bound; a thread that misses the bound is
// kept and joined by a later StopAll or by the destructor, never detached.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Suchparameter.h"

// The thread procedures, by the market keys they serve.
enum class SearchProcedure {
  None = 0,
  MobileServiceBridge,  // every key beginning with "Mobile ("
  Autoscout,            // "AutoScout24"
  ScoutMaster,          // "AutoScout24 (Moto)"
  Truckscout,           // the eight TruckScout24 keys
  Caraworld,            // the two CaraWorld keys
  Autoanzeigen,         // the three Autoanzeigen keys
  TrucksNL,             // the TrucksNL key
  ClassicDriver,        // "Classic Driver"
};

// The procedure of a market key (compared exactly; only "Mobile (" is a
// prefix); None for "BCA", "easyautosale" and every other key.
SearchProcedure SearchProcedureForKey(const std::string& marketKey);
// "SuchMobileServiceBridge", "SuchAutoscout", ...: the place of its log entries.
const char* SearchProcedureName(SearchProcedure procedure);
// The Mobile and AutoScout24 car threads, held back by the scheduler's maximum.
bool IsCountedProcedure(SearchProcedure procedure);

class AgentSearchThread;
using SearchThreadProcedure = std::function<void(AgentSearchThread& thread)>;

// Registers (or, with an empty function, removes) the procedure. Any thread.
void RegisterSearchProcedure(SearchProcedure procedure, SearchThreadProcedure function);
// The registered function; empty when none.
SearchThreadProcedure FindSearchProcedure(SearchProcedure procedure);

// Running Mobile and AutoScout24 car threads (the status line shows it, the
// scheduler holds counted agents back at the maximum).
std::atomic<int>& RunningSearchThreadCount();

// What several threads and their runtime share.
struct SearchThreadsShared;

class AgentSearchThread {
 public:
  AgentSearchThread(std::shared_ptr<suchparameter> agent, SearchProcedure procedure,
                    std::shared_ptr<SearchThreadsShared> shared, const std::atomic<bool>* terminate);
  AgentSearchThread(const AgentSearchThread&) = delete;
  AgentSearchThread& operator=(const AgentSearchThread&) = delete;

  suchparameter& Agent() const { return *agent_; }
  SearchProcedure Procedure() const { return procedure_; }

  // ---- For the procedure, on its thread ----
  // Waits; false when it ended early (new command, program stopping).
  bool Wait(std::chrono::milliseconds duration);
  // The program is stopping the searches: end before the next request.
  bool Terminating() const;
  // The process-wide end flag given at the start (may be null), for the
  // waits of clients that take a stop flag.
  const std::atomic<bool>* TerminateFlag() const { return terminate_; }
  // The searches' stop flag (never null): raised by RequestStop and StopAll.
  // Page requests take it as their cancel flag.
  const std::atomic<bool>* StopFlag() const;
  // Waits while the agent's command is "suspend" (and the program runs).
  void IdleWhileSuspended();
  // Hands the hit text to the agent's owner window and returns when it has
  // filed it. Dropped (false) while stopping or without an owner.
  bool SendHit(const std::string& hitText);

  // ---- For any thread ----
  // Until the procedure has returned (or thrown).
  bool Alive() const { return !ended_.load(); }
  // Cuts the present wait short; the procedure looks at the command again.
  void Wake() { wake_.store(true); }

  // The runtime's part: runs the procedure with the counting and the catch.
  void Run(const SearchThreadProcedure& function);

 private:
  void MarkEnded();

  std::shared_ptr<suchparameter> agent_;
  const SearchProcedure procedure_;
  std::shared_ptr<SearchThreadsShared> shared_;
  const std::atomic<bool>* terminate_;
  std::atomic<bool> wake_{false};
  std::atomic<bool> ended_{false};
};

// Starting, resuming and asking after an agent's thread. The scheduler talks
// to this; tests put a recording one in.
class SearchThreadLauncher {
 public:
  virtual ~SearchThreadLauncher() = default;
  // A thread of the agent still lives.
  virtual bool IsRunning(const suchparameter& agent) const = 0;
  // Wakes the agent's living thread (a suspended one goes on).
  virtual void Resume(suchparameter& agent) = 0;
  // Starts the procedure for the agent and stores the thread in its
  // workerThread; false when no thread could be started.
  virtual bool Launch(const std::shared_ptr<suchparameter>& agent, SearchProcedure procedure,
                      const SearchThreadProcedure& function) = 0;
};

class AgentSearchThreads final : public SearchThreadLauncher {
 public:
  // `terminate` is the process-wide end flag (may be null); threads end when
  // it or StopAll says so.
  explicit AgentSearchThreads(const std::atomic<bool>* terminate);
  // StopAll with kDefaultStopBound.
  ~AgentSearchThreads() override;
  AgentSearchThreads(const AgentSearchThreads&) = delete;
  AgentSearchThreads& operator=(const AgentSearchThreads&) = delete;

  static constexpr std::chrono::milliseconds kDefaultStopBound{5000};

  bool IsRunning(const suchparameter& agent) const override;
  void Resume(suchparameter& agent) override;
  bool Launch(const std::shared_ptr<suchparameter>& agent, SearchProcedure procedure,
              const SearchThreadProcedure& function) override;

  // Writes the agent's command and wakes its thread's wait.
  void SendCommand(suchparameter& agent, AgentCommand command);
  // Joins the threads that have ended and forgets them.
  void Reap();
  // Threads started and not yet reaped that still run.
  int LivingCount() const;
  // Raises the stop without waiting: no thread starts any more, every wait
  // is woken, and every request under way ends (StopFlag).
  void RequestStop();
  // RequestStop, then joins the threads as they end, within `bound`. A
  // thread still running after that is logged ("Suchthread beim Beenden
  // noch aktiv"), forgotten by its agent and kept for a later StopAll or the
  // destructor. True when every thread was joined.
  bool StopAll(std::chrono::milliseconds bound);

 private:
  struct Entry {
    std::shared_ptr<AgentSearchThread> thread;
    std::thread handle;
  };
  void Forget(Entry& entry);

  const std::atomic<bool>* terminate_;
  std::shared_ptr<SearchThreadsShared> shared_;
  std::vector<Entry> threads_;
  // Threads that missed a StopAll's bound, already logged.
  std::vector<Entry> lingering_;
  bool stopped_ = false;
};
