#pragma once
// The pieces every marketplace search thread shares around its own page
// reader: the look at the program's end and the agent's command before each
// request, the page request with the settings' proxy and time-out (its length
// counted in the data volume), the pause after a failed request, the known-id
// test of a listing and the hit texts' common values.
//
// All of it runs on the agent's search thread (agents/AgentSearchThread.h)
// and talks to the main window only through the agent record. Waits are the
// thread's agent wait, so a command or the program's end cuts them short.
#include <atomic>
#include <chrono>
#include <string>

#include "core/DoublingBackoff.h"
#include "search/HitTags.h"
#include "search/PageVerdict.h"

class AgentSearchThread;
class CWebGrab;
class suchparameter;

// The user agents the marketplaces are asked with.
extern const char* const kAutoscoutUserAgent;  // AutoScout24 and TruckScout24
extern const char* const kPlainUserAgent;      // CaraWorld, Autoanzeigen, Classic Driver

// What a thread does before its next request.
enum class AgentOrder { Fetch, LeavePass, End };

// The program stopping ends the thread. "break" shows run state 4 and ends
// it. "suspend" shows run state 4 too; with `suspendIdles` the thread pauses
// 2 s and leaves the pass (it stays alive and looks again), else it ends.
AgentOrder ReadAgentOrder(AgentSearchThread& thread, bool suspendIdles);

// A pass end need not pause: the program is stopping, or the agent's command
// ends the thread ("break"; "suspend" too unless `suspendIdles`).
bool EndPending(const AgentSearchThread& thread, bool suspendIdles);

// Run state 1 while the agent's passes are below erste_runde, else 2 with
// the pass-done flag set.
void MarkPassState(suchparameter& agent);

// One page request.
struct PageRequest {
  const char* userAgent = kAutoscoutUserAgent;
  unsigned timeoutMs = 30000;
  bool reload = false;
  bool locked = false;  // the one lock of the AutoScout24 page requests (GetFileLocked)
  // Ends the request under way once set (the thread's StopFlag); null: none.
  const std::atomic<bool>* cancel = nullptr;
  // The agent whose status and run log say that requests fail and why
  // (ReportFetchFailure) and that they work again; null: nobody.
  suchparameter* agent = nullptr;
};
// Fetches with `grab` (proxy from the settings when it is switched on, the
// request's cancel flag); a fetched page adds its length to the data volume.
// False when the request failed or was cut short by the stop (the web error
// log says why).
bool FetchSearchPage(CWebGrab& grab, const std::string& url, std::string& page, const PageRequest& request);
// The same with a new CWebGrab.
bool FetchSearchPage(const std::string& url, std::string& page, const PageRequest& request);
// A request of the thread with `userAgent` and the settings' time-out
// (httpTimeoutMs); the thread's stop ends it; a failure is the thread's
// agent's to report.
PageRequest SettingsPageRequest(const AgentSearchThread& thread, const char* userAgent);

// The pause before the next try after a failed request: 5 s, doubling up to
// 5 min; Reset after a success.
class FetchBackoff : public DoublingBackoff {
 public:
  static constexpr std::chrono::milliseconds kFirst{5000};
  static constexpr std::chrono::milliseconds kLongest{300000};
  FetchBackoff() : DoublingBackoff(kFirst, kLongest) {}
};

// The agent's status text while its requests fail: "Anfrage fehlgeschlagen: "
// and the reason ("Proxy: Anmeldung abgelehnt").
extern const char* const kFetchFailedText;
// A failed request: the agent's status text names the reason and the run log
// names the agent, the reason and the URL - once per failure state: a retry
// that fails for the same reason changes nothing. The search sent nothing
// then; its counts are no answer of the market.
void ReportFetchFailure(suchparameter& agent, const std::string& reason, const std::string& url);
// A request that worked again takes the failure back (status text and one
// run-log line); any other status text stays.
void ClearFetchFailure(suchparameter& agent);
// What the agent's status says of failing requests ("Anfrage fehlgeschlagen:
// Proxy: Anmeldung abgelehnt"), also as the tail of another text; empty
// while its requests work.
std::string FetchFailureOf(const suchparameter& agent);
inline bool FetchFailing(const suchparameter& agent) { return !FetchFailureOf(agent).empty(); }

// The agent's status text after an unrecognised result page.
extern const char* const kUnreadablePageText;  // "Ergebnisseite nicht lesbar"
// Reports an unrecognised result page: the agent's status text says so and
// the run log names the agent and the URL. The thread then pauses as after a
// failed request and reads no further page of that pass.
void ReportUnreadablePage(suchparameter& agent, const std::string& url);
// ReportUnreadablePage, then the failed-request pause of `backoff`.
void BackOffUnreadablePage(AgentSearchThread& thread, const std::string& url, FetchBackoff& backoff);
// A page read well again takes the report back (a status text that says
// anything else stays).
void ClearUnreadablePage(suchparameter& agent);

// Records agent id + `listingKey` in the agent's known ids (this run's too);
// true when the key was new. An empty key (a listing without its id) is
// never new.
bool RememberListing(suchparameter& agent, const std::string& listingKey);
// The key of a listing that a marketplace names by id and price:
// "<id>-><price>", so that a new price makes it a hit again. Empty when the
// listing has no id.
std::string PricedListingKey(const std::string& id, const std::string& price);
// "neu" once the agent's passes have reached erste_runde, else "bestand".
const char* HitKind(const suchparameter& agent);
const char* YesNo(bool yes);
// A hit of the list's elements with what every marketplace writes alike:
// "treffer", "autoboerse", "agentid" and "eMailsenden".
HitTextBuilder MarketHit(const HitTagList& tags, const suchparameter& agent);
// Sends the hit of a listing unless the agent is a replaced one (id "000")
// or, with `needsActive`, switched off. True when the owner window took it.
bool SendMarketHit(AgentSearchThread& thread, const HitTextBuilder& hit, bool needsActive);
// The end of a thread that keeps searching until it is stopped: a run state
// 1 becomes 2 and the command is cleared.
void FinishSearchThread(suchparameter& agent);
