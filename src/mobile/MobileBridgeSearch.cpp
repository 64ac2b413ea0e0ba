/*
 * Drives one agent's search from the start delay to the closing log line. Run loops over the same
 * steps: check the agent's command, request a page, then either let HandleStatus pause or stop, or
 * let ReadPage collect the listings, send the hits and choose the next page. Listings travel as
 * Candidates; one whose ad document does not load goes into a store shared by all runs, which the
 * agent's next run tries before its first request. Next::Leave from a step ends the loop, and
 * RunEnd then settles the agent's state.
 */
#include "mobile/MobileBridgeSearch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "agents/AgentSearchThread.h"
#include "core/DoublingBackoff.h"
#include "config/ApplicationConfig.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/RecordConvert.h"
#include "core/Suchparameter.h"
#include "lookup/MobileValueMaps.h"
#include "mobile/MobileAdParser.h"
#include "mobile/MobileDetailsLoader.h"
#include "mobile/MobileNameSpace.h"
#include "mobile/MobileSearchResultParser.h"
#include "mobile/MobileService.h"
#include "platform/XmlDocument.h"
#include "search/Vehicle.h"
#include "search/SearchRun.h"

using std::chrono::milliseconds;

namespace {

// Values of the agent's state. RunEnd turns only kRunning into kDone, so each of the others, once
// set, outlasts the end of the run.
constexpr int kRunning = 1;
constexpr int kDone = 2;
constexpr int kError = 3;
constexpr int kSuspended = 4;
constexpr int kTooManyOff = 5;
constexpr int kTooManyOn = 6;
constexpr int kBadRequest = 7;

constexpr milliseconds kPagePause{500};
constexpr milliseconds kRoundPause{3000};
constexpr milliseconds kBrokenPagePause{1000};
constexpr milliseconds kQuotaPause{30000};
constexpr milliseconds kServerPause{15000};
constexpr milliseconds kRetryFirst{1000};
constexpr milliseconds kRetryLongest{60000};
// The limits include the answer that stops the agent, because the counters are raised before they
// are compared: with 10 here, nine pauses are made and the tenth answer ends the run.
constexpr int kRetriesWithoutPage = 10;
constexpr int kQuotaLimit = 4;
constexpr int kServerLimit = 3;
constexpr int kBrokenPagesLimit = 5;
// The smallest page size gives the most pages.
constexpr int kMostPages = (kMaxBridgeTotal + 19) / 20;

// One listing of a page that may become a hit.
struct Candidate {
  std::unique_ptr<Vehicle> vehicle;
  // The key registered with the agent in TakeEntry, kept so that ForgetKnownId can release it if
  // the listing is given up.
  std::string key;
  bool needsDocument = false;
};

// Listings whose ad document did not load, kept with their agent (by its id)
// and tried again at the agent's next run. The listing's key stays known
// meanwhile, so the next search does not take it a second time; a listing
// that fails kKeptRuns runs, or finds the store full, is given up and its key
// forgotten, so a later search may take it again.
constexpr std::size_t kKeptPerAgent = 100;
constexpr int kKeptRuns = 3;

struct KeptAd {
  Candidate candidate;
  // Starts at 1 because a listing is only put here after its document has failed to load once.
  int failedRuns = 1;
};

class KeptAds {
 public:
  // False when the agent's store is full.
  bool Keep(const std::string& agentId, KeptAd ad) {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<KeptAd>& kept = byAgent_[agentId];
    if (kept.size() >= kKeptPerAgent) return false;
    kept.push_back(std::move(ad));
    return true;
  }
  // Moves the whole list out and removes the agent's entry, so the lock is not held while the
  // documents load. The caller owns the listings from then on and has to hand back through Keep
  // whatever should survive.
  std::vector<KeptAd> Take(const std::string& agentId) {
    std::lock_guard<std::mutex> lock(mu_);
    const auto it = byAgent_.find(agentId);
    if (it == byAgent_.end()) return {};
    std::vector<KeptAd> kept = std::move(it->second);
    byAgent_.erase(it);
    return kept;
  }

 private:
  std::mutex mu_;
  std::map<std::string, std::vector<KeptAd>> byAgent_;
};

// One store for the whole process, built at the first call. It has to outlive the BridgeRound
// objects, since a listing kept by one run is taken by a later one; it is in memory only and is
// gone when the program ends.
KeptAds& TheKeptAds() {
  static KeptAds kept;
  return kept;
}

// The state of a single run: counters, paging position and the service that holds the current
// page. It keeps references to the thread, its agent and the wait function, so all three must
// outlive it.
class BridgeRound {
 public:
  BridgeRound(AgentSearchThread& thread, const std::function<bool(milliseconds)>& wait)
      : thread_(thread), agent_(thread.Agent()), wait_(wait), loader_(thread.TerminateFlag()) {
    service_.SetStopFlag(thread.TerminateFlag());
  }

  void Run();
  // Returned by reference so that RunEnd, which is built before the search starts, logs the final
  // count and not the initial 0.
  const int& Hits() const { return hits_; }

 private:
  enum class Next { Go, Leave };

  void ShowProgress();
  Next CheckAgent();
  Next HandleStatus(int status);
  Next ReadPage(const ServiceResponse& response);
  void TakeEntry(XmlDocument& doc, const std::string& prefix, std::vector<Candidate>& page);
  void SendPage(std::vector<Candidate>& page);
  // Completes the candidate from its ad document and sends it when it passes;
  // false when the document did not load.
  bool CompleteAndSend(Candidate& candidate, const std::string& index);
  void KeepForNextRun(KeptAd ad, const std::string& index);
  void RetryKeptAds();
  void StopAfterError(int status);
  void EndRound();

  AgentSearchThread& thread_;
  suchparameter& agent_;
  const std::function<bool(milliseconds)>& wait_;
  MobileService service_;
  MobileDetailsLoader loader_;
  const NameSpaceList nameSpaces_ = SearchPageNameSpaces();
  // Limits for the listing's age in days, copied from the agent in Run; -1 leaves that side open.
  long minDays_ = -1, maxDays_ = -1;
  int hits_ = 0;
  int detailsRead_ = 0;
  // Counts over the whole run: unlike the server and retry counters, it is not cleared when a page
  // is read.
  int quotaAnswers_ = 0;
  int serverAnswers_ = 0;
  int unsentForCustomerData_ = 0;  // of serverAnswers_: not sent for lack of the customer data
  int brokenPages_ = 0;
  int retriesWithoutPage_ = 0;
  DoublingBackoff retryPause_{kRetryFirst, kRetryLongest};
  int pagesThisRound_ = 0;
  int lastPageRead_ = 0;
  bool keptAdsTried_ = false;
  std::string roundText_;
};

void BridgeRound::ShowProgress() {
  agent_.SetTotalsText("Totals: " + std::to_string(service_.Total) + "\nDetailsRead: " +
                       std::to_string(detailsRead_) + "\nSeite " + std::to_string(service_.CurrentPage) + " von " +
                       std::to_string(service_.MaxPages));
}

// Decides before each request whether the run goes on. A terminating thread leaves without
// touching the state, so RunEnd can still turn kRunning into kDone.
BridgeRound::Next BridgeRound::CheckAgent() {
  if (thread_.Terminating()) return Next::Leave;
  const AgentCommand command = agent_.command.load();
  if (command == AgentCommand::Break || command == AgentCommand::Suspend) {
    agent_.state.store(kSuspended);
    // The command is used up here, so that a later check does not act on it a second time.
    agent_.command.store(AgentCommand::None);
    return Next::Leave;
  }
  // EndRound raises this count, so the loop leaves at the check after the last page. If it is
  // already 1 when the run starts, the run ends before any request and before the kept ads are
  // tried.
  if (agent_.roundCount.load() >= 1) {
    agent_.state.store(kDone);
    agent_.started.store(1);
    return Next::Leave;
  }
  agent_.state.store(kRunning);
  return Next::Go;
}

void BridgeRound::StopAfterError(int status) {
  const std::string name = ServiceRequestStatusToString(status);
  agent_.state.store(kError);
  TheLogger().LogError("SuchparameterLogError", agent_.Agentname, name);
  TheLogger().Log(agent_.Agentname + " Bestandssuche abgeschaltet " + name);
}

// Handles the answers that carry no page. Next::Go means the same page is requested again, since
// service_.nextPage is not touched here. The results of the waits can be ignored because the loop
// checks the thread and the agent's command right afterwards.
BridgeRound::Next BridgeRound::HandleStatus(int status) {
  switch (status) {
    case 0:
    case 4:
    case 5:
      // No answer worth reading: try again after a growing pause, but not forever.
      if (++retriesWithoutPage_ >= kRetriesWithoutPage) {
        StopAfterError(status);
        return Next::Leave;
      }
      // ReadPage resets retryPause_, so the pauses start small again after each answer with a
      // page.
      wait_(retryPause_.Next());
      return Next::Go;
    case 8:
      if (++quotaAnswers_ >= kQuotaLimit) {
        StopAfterError(status);
        return Next::Leave;
      }
      wait_(kQuotaPause);
      return Next::Go;
    case 7:
      // Both counters run from the last page read, so they are equal only if none of the answers
      // since then came from a request that went out. With three answers of which two were unsent,
      // 2 == 3 fails and the agent does not wait for the customer data.
      if (service_.unsentForCustomerData) ++unsentForCustomerData_;
      if (++serverAnswers_ >= kServerLimit) {
        // Nothing went out only for lack of the customer data: the agent
        // searches again once they are complete (marked before the state,
        // which the UI thread reads first).
        const bool awaitsCustomerData = unsentForCustomerData_ == serverAnswers_;
        if (awaitsCustomerData) agent_.awaitsCustomerData.store(1);
        StopAfterError(status);
        if (awaitsCustomerData)
          TheLogger().Log(agent_.Agentname + " sucht erneut, sobald die Kundendaten eingetragen sind");
        return Next::Leave;
      }
      wait_(kServerPause);
      return Next::Go;
    case 2:
      agent_.state.store(kBadRequest);
      TheLogger().LogError("SuchparameterLogBadRequestError", agent_.Agentname, "");
      TheLogger().Log(agent_.Agentname + " automatisch abgeschaltet. Bad Request");
      return Next::Leave;
    case 3:
    case 6:
      StopAfterError(status);
      return Next::Leave;
    default:
      return Next::Go;
  }
}

// Turns the entry at the document's current position into a Candidate and appends it to the page
// if it passes every check that works on the search entry alone. No ad document is loaded here;
// that is left to CompleteAndSend.
void BridgeRound::TakeEntry(XmlDocument& doc, const std::string& prefix, std::vector<Candidate>& page) {
  Candidate c;
  c.vehicle = MobileSearchResultParser::CreateVehicle(agent_, doc, roundText_, prefix);
  Vehicle& v = *c.vehicle;
  v.CheckNetPrice(agent_);
  c.key = v.GetDuplicateKey(agent_);
  // A key the agent already knows drops the listing. The key is registered before the filters
  // below, so a listing they reject stays known too.
  if (agent_.AddKnownId(c.key, false)) v.valid = 0;
  // Both limits are inclusive: with a minimum of 3 and a maximum of 10, listings of 3 and 10 days
  // stay while 2 and 12 are dropped. A listing without a creation time is not tested for age.
  if (v.valid == 1 && !v.creationTime.empty()) {
    const long days = GetVehicleAgeDays(v.creationTime);
    if ((maxDays_ != -1 && days > maxDays_) || (minDays_ != -1 && days < minDays_)) v.valid = 0;
  }
  if (v.valid != 1 || agent_.IsRetired() || agent_.Agentaktiv.load() != 1) return;
  v.ComputeDistance(agent_);
  v.CheckDistance(agent_);
  v.CheckFirstRegistration(agent_);
  const bool needsDocument = v.NeedsDetailpage(agent_) == 1;
  if (v.valid != 1) return;
  // A car's search entry is complete unless the agent's wishes need the ad.
  c.needsDocument = v.marketKey != "Mobile (PKW)" || needsDocument;
  page.push_back(std::move(c));
}

// True means the listing is dealt with, whether it was sent or rejected. False comes only from a
// blank document, before the vehicle is filled or marked, so the candidate can be tried again as
// it is.
bool BridgeRound::CompleteAndSend(Candidate& candidate, const std::string& index) {
  Vehicle& v = *candidate.vehicle;
  if (candidate.needsDocument) {
    // Counts attempts, including those that bring no document; this is the number shown as
    // DetailsRead.
    ++detailsRead_;
    const std::string document = loader_.GetDetailpage(v.listingId);
    if (record_convert::Trim(document).empty()) return false;
    MobileAdParser::FillVehicle(v, document, agent_);
    MobileAdParser::CheckFreeText(v, document, agent_);
    MobileAdParser::CheckCompanyVehicle(v, document, agent_);
    MobileAdParser::CheckAdAge(v, document, agent_);
  }
  if (v.valid == 1) {
    const std::string hit = v.ToHitXml();
    if (thread_.SendHit(hit)) ++hits_;
    TheLogger().Log(agent_.Agentname + " added " + index + " [" + v.listingId + "]");
  } else {
    TheLogger().Log(agent_.Agentname + " not addded " + index + " [" + v.listingId + "]");
  }
  v.valid = 0;
  return true;
}

void BridgeRound::KeepForNextRun(KeptAd ad, const std::string& index) {
  // Copied first, because moving the ad into the store takes its vehicle and key away, while the
  // log lines and ForgetKnownId below still need them.
  const std::string listingId = ad.candidate.vehicle->listingId;
  const std::string key = ad.candidate.key;
  const int failedRuns = ad.failedRuns;
  // With a limit of 3, a listing is stored after its first and second failed run and given up
  // after the third. The count is tested first, so the ad is moved only when the store is really
  // asked.
  if (failedRuns < kKeptRuns && TheKeptAds().Keep(agent_.GetId(), std::move(ad))) {
    TheLogger().Log(agent_.Agentname + " Anzeige nicht geladen " + index + " [" + listingId +
                    "], beim nächsten Lauf erneut");
    return;
  }
  // Given up: a later search may take it again.
  agent_.ForgetKnownId(key);
  TheLogger().Log(agent_.Agentname + " Anzeige nicht geladen " + index + " [" + listingId + "], aufgegeben nach " +
                  std::to_string(failedRuns) + " Läufen");
}

void BridgeRound::SendPage(std::vector<Candidate>& page) {
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (agent_.Agentaktiv.load() != 1 || thread_.Terminating()) break;
    const std::string index = std::to_string(i);
    if (!CompleteAndSend(page[i], index)) KeepForNextRun(KeptAd{std::move(page[i]), 1}, index);
  }
}

// Gives the listings left over from earlier runs another try. The list is taken out of the store
// first, so the Keep calls in the loop fill a new list and do not alter the one being walked.
void BridgeRound::RetryKeptAds() {
  std::vector<KeptAd> kept = TheKeptAds().Take(agent_.GetId());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    KeptAd& ad = kept[i];
    const std::string index = "nachgeladen " + std::to_string(i);
    if (agent_.Agentaktiv.load() != 1 || thread_.Terminating()) {
      TheKeptAds().Keep(agent_.GetId(), std::move(ad));  // not tried: kept as it was
      continue;
    }
    if (!CompleteAndSend(ad.candidate, index)) {
      // Raised before KeepForNextRun compares it: a listing that arrives with 2 leaves with 3 and
      // is given up.
      ++ad.failedRuns;
      KeepForNextRun(std::move(ad), index);
    }
  }
}

// Puts the paging back to page 1 and raises roundCount, which makes the next CheckAgent leave with
// kDone.
void BridgeRound::EndRound() {
  agent_.roundCount.fetch_add(1);
  roundText_.clear();
  service_.CurrentPage = 0;
  service_.MaxPages = 0;
  service_.nextPage = 1;
  pagesThisRound_ = 0;
  lastPageRead_ = 0;
  wait_(kRoundPause);
}

BridgeRound::Next BridgeRound::ReadPage(const ServiceResponse& response) {
  // The rewrite has to come before GetElementPrefix, since the element searches below need the
  // prefix as it stands in the rewritten text.
  const std::string text = ApplyNameSpaces(nameSpaces_, response.text);
  const std::string prefix = GetElementPrefix(text);
  TheLogger().Log("Buffer Loaded");
  serverAnswers_ = 0;
  unsentForCustomerData_ = 0;
  retriesWithoutPage_ = 0;
  retryPause_.Reset();
  const int total = service_.Total;

  // A total of exactly 300 is still read, 301 is not. The run then ends before any listing of the
  // page is looked at; the configuration decides whether the agent is switched off or stays
  // active, and the state set here tells the two apart.
  if (total > kMaxBridgeTotal) {
    if (theConfig.abortIfTooMuchVehicles) {
      agent_.Agentaktiv.store(0);
      agent_.started.store(0);
      agent_.state.store(kTooManyOff);
    } else {
      agent_.Agentaktiv.store(1);
      agent_.started.store(1);
      agent_.state.store(kTooManyOn);
    }
    agent_.SetTotalsText("Totals: " + std::to_string(total));
    TheLogger().Log("Too much");
    return Next::Leave;
  }

  XmlDocument doc;
  // An unreadable page does not end the run by itself: haveResult stays false, no listing is
  // collected, and the paging below goes on with the numbers held by the service.
  const bool parsed = doc.SetDoc(text);
  if (!parsed) TheLogger().Log(agent_.Agentname + " Seite nicht lesbar: " + doc.GetError());
  doc.ResetPos();
  bool haveResult = parsed && doc.FindElem(prefix + "result");
  if (service_.MaxPages < -1) {
    ++brokenPages_;
    TheLogger().Log("Sleep");
    wait_(kBrokenPagePause);
  } else {
    brokenPages_ = 0;
  }
  if (brokenPages_ >= kBrokenPagesLimit) {
    agent_.Agentaktiv.store(0);
    agent_.state.store(kError);
    TheLogger().Log("Buffer Loaded");
    return Next::Leave;
  }

  TheLogger().Log("Look at Ads " + agent_.Agentname + "\n" + agent_.GetTotalsText());
  // The whole page is read off the tree before SendPage starts loading ad documents.
  std::vector<Candidate> page;
  if (haveResult && doc.IntoElem()) {
    doc.ResetMainPos();
    while (doc.FindElem(prefix + "ad")) TakeEntry(doc, prefix, page);
  }
  SendPage(page);
  page.clear();
  wait_(kPagePause);

  // Page on. The round ends at the last page, and also when an answer does
  // not move the page on or the most pages of an allowed search are read.
  ++pagesThisRound_;
  // The page number has to grow with each answer. If page 3 has been read and the next answer says
  // 3 again, 3 <= 3 ends the round; otherwise the loop could ask for the same page without end.
  // The first page passes because lastPageRead_ starts at 0.
  const bool stuck = service_.CurrentPage <= lastPageRead_;
  lastPageRead_ = service_.CurrentPage;
  // kMostPages is (300 + 19) / 20 = 15 in whole numbers, so the round ends after 15 pages even if
  // the service reports more.
  if (service_.CurrentPage >= service_.MaxPages || stuck || pagesThisRound_ >= kMostPages) {
    if (stuck) TheLogger().Log(agent_.Agentname + " Seite " + std::to_string(service_.CurrentPage) + " wiederholt");
    EndRound();
  } else {
    service_.nextPage = service_.CurrentPage + 1;
  }
  return Next::Go;
}

void BridgeRound::Run() {
  agent_.SetProgressText("Erste Runde - Bitte warten.");
  minDays_ = agent_.standtageMin;
  maxDays_ = agent_.standtageMax;
  agent_.state.store(kRunning);
  agent_.started.store(1);
  // A negative delay counts as 0. The value is widened before the multiplication, so a long delay
  // in seconds cannot overflow an int when turned into milliseconds.
  wait_(milliseconds(static_cast<long long>(std::max(0, static_cast<int>(agent_.startDelay))) * 1000));

  while (!thread_.Terminating()) {
    // A failed request's status stays until a request works again.
    if (!FetchFailing(agent_)) ShowProgress();
    if (CheckAgent() == Next::Leave) break;
    // Once per run, and only after CheckAgent has passed, so that a suspended agent loads nothing.
    if (!keptAdsTried_) {
      keptAdsTried_ = true;
      RetryKeptAds();
    }
    const ServiceResponse response = service_.TrySendSearchRequest(agent_);
    const int status = response.status;
    if (!service_.lastFailure.empty()) ReportFetchFailure(agent_, service_.lastFailure, service_.lastFailureUrl);
    else if (status == 1) ClearFetchFailure(agent_);
    // Status 1, anything above 8 and negative values are read as a page; HandleStatus therefore
    // sees only 0 and 2 to 8.
    const bool page = status == 1 || status > 8 || status < 0;
    if (!page) {
      if (HandleStatus(status) == Next::Leave) break;
      continue;
    }
    if (ReadPage(response) == Next::Leave) break;
  }
}

// The end of every run, also after an exception.
class RunEnd {
 public:
  RunEnd(suchparameter& agent, const int& hits) : agent_(agent), hits_(hits) {}
  ~RunEnd() {
    int running = kRunning;
    // Exchanged only if the state is still kRunning, so an error, a suspension or a too-large
    // result stays visible after the run.
    agent_.state.compare_exchange_strong(running, kDone);
    // "Fahrzeuge: 0" only when the market answered with none.
    TheLogger().LogExtended("Suchthread beendet für " + agent_.Agentname + "(" + agent_.Boerse + ") " +
                            (FetchFailing(agent_) ? FetchFailureOf(agent_) : "Fahrzeuge: " + std::to_string(hits_)));
  }
  RunEnd(const RunEnd&) = delete;
  RunEnd& operator=(const RunEnd&) = delete;

 private:
  suchparameter& agent_;
  const int& hits_;
};

}  // namespace

void RunMobileBridgeSearch(AgentSearchThread& thread, const std::function<bool(milliseconds)>& wait) {
  BridgeRound round(thread, wait);
  // Has to be declared after round: locals are destroyed in reverse order, so RunEnd reads the hit
  // count while round still exists.
  RunEnd end(thread.Agent(), round.Hits());
  round.Run();
}

void SuchMobileServiceBridge(AgentSearchThread& thread) {
  RunMobileBridgeSearch(thread, [&thread](milliseconds d) { return thread.Wait(d); });
}

void RegisterMobileSearchProcedures() {
  RegisterSearchProcedure(SearchProcedure::MobileServiceBridge, SuchMobileServiceBridge);
}
