#include "search/MarketSearch.h"

#include <chrono>
#include <string>
#include <vector>

#include "agents/AgentSearchThread.h"
#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "core/WebGrab.h"
#include "search/HitTags.h"
#include "search/MarketListingReaders.h"
#include "search/SearchRun.h"
#include "search/TruckscoutSearch.h"

using std::chrono::milliseconds;

namespace {

constexpr int kCaraworldPageListings = 20;
constexpr milliseconds kCaraworldRetry{5000};
constexpr int kAutoanzeigenPageListings = 1000;
constexpr milliseconds kAutoanzeigenLongPause{600000};
constexpr int kClassicDriverListings = 1000;
constexpr long kClassicDriverMaxResults = 500;
constexpr milliseconds kClassicDriverPagePause{5000};
constexpr milliseconds kClassicDriverPassPause{300000};
constexpr int kTooMany = 5;  // "zuviele"

void SwitchOffTooMany(suchparameter& agent) {
  agent.Agentaktiv.store(0);
  agent.state.store(kTooMany);
}

// Runs a thread's passes; unless they ask to end at once (false), the thread
// ends by FinishSearchThread. An exception clears the command too before the
// runtime records the failure.
template <typename Run>
void RunUntilStopped(AgentSearchThread& thread, Run&& run) {
  bool finish = true;
  try {
    finish = run();
  } catch (...) {
    thread.Agent().command.store(AgentCommand::None);
    throw;
  }
  if (finish) FinishSearchThread(thread.Agent());
}

// ---- CaraWorld ----

void TakeCaraworldListing(AgentSearchThread& thread, const CaraworldListing& l) {
  suchparameter& agent = thread.Agent();
  const std::string vehicleId = PricedListingKey(l.url, l.price);
  if (!RememberListing(agent, vehicleId)) return;
  HitTextBuilder hit = MarketHit(CaraworldHitTags(), agent);
  hit.Set("autoname", l.name)
      .Set("autopreis", l.price)
      .Set("autoez", l.firstRegistration)
      .Set("autoort", l.location)
      .Set("autoid", vehicleId)
      .Set("autourlid", l.url)
      .Set("privat", YesNo(l.privateSeller));
  SendMarketHit(thread, hit, true);
}

void RunCaraworld(AgentSearchThread& thread) {
  suchparameter& agent = thread.Agent();
  const std::string siteRoot = "http://" + GetMarketHosts().caraworld;
  CWebGrab grab;
  FetchBackoff backoff;  // after unreadable pages
  std::string url = agent.searchUrl;
  agent.state.store(1);
  bool goOn = true;
  bool nextPage = true;  // the last page announced a next one (kept across passes)
  while (goOn) {
    bool uncounted = false;  // the pass ended on an unreadable page or a failed request
    if (agent.roundCount.load() < 1) {
      agent.state.store(1);
    } else {
      agent.state.store(2);
      agent.firstRoundDone.store(1);
    }
    for (;;) {
      if (ReadAgentOrder(thread, false) != AgentOrder::Fetch) {
        goOn = false;
        break;
      }
      std::string page;
      if (!FetchSearchPage(grab, url, page, SettingsPageRequest(thread, kPlainUserAgent))) {
        thread.Wait(kCaraworldRetry);
        if (nextPage) continue;
        // The market did not answer: no pass for an empty search.
        uncounted = true;
        break;
      }
      const CaraworldPage read = ReadCaraworldPage(page, kCaraworldPageListings);
      if (read.verdict == PageVerdict::Unrecognised) {
        BackOffUnreadablePage(thread, url, backoff);
        uncounted = true;
        break;
      }
      backoff.Reset();
      ClearUnreadablePage(agent);
      for (const CaraworldListing& l : read.listings) TakeCaraworldListing(thread, l);
      thread.Wait(milliseconds((theConfig.config_waitcycle + 4) * 4000LL));
      if (read.paginatorLink.empty()) {
        TheLogger().Log("Paginator not found");
        nextPage = false;
        break;
      }
      const std::string next = siteRoot + read.paginatorLink;
      nextPage = next != url;
      if (!nextPage) break;
      url = next;
    }
    url = agent.searchUrl;
    if (uncounted) continue;
    const int passes = agent.roundCount.fetch_add(1) + 1;
    if (goOn && !EndPending(thread, false)) thread.Wait(milliseconds(passes == 1 ? 5000 : 1000));
  }
}

// ---- Autoanzeigen ----

void TakeAutoanzeigenListing(AgentSearchThread& thread, const AutoanzeigenListing& l) {
  suchparameter& agent = thread.Agent();
  const std::string vehicleId = PricedListingKey(l.advertId, l.price);
  if (!RememberListing(agent, vehicleId)) return;
  HitTextBuilder hit = MarketHit(CaraworldHitTags(), agent);
  hit.Set("autoname", l.name)
      .Set("autopreis", l.price)
      .Set("autokilometer", l.mileage)
      .Set("autoleistung", l.power)
      .Set("autofarbe", l.colour)
      .Set("autoid", vehicleId)
      .Set("autourlid", l.advertId)
      .Set("privat", YesNo(agent.NurPrivat == 1));
  SendMarketHit(thread, hit, true);
}

void RunAutoanzeigen(AgentSearchThread& thread) {
  suchparameter& agent = thread.Agent();
  CWebGrab grab;
  FetchBackoff backoff;
  agent.state.store(1);
  bool goOn = true;
  while (goOn) {
    MarkPassState(agent);
    const AgentOrder order = ReadAgentOrder(thread, true);
    if (order == AgentOrder::End) goOn = false;
    if (order == AgentOrder::Fetch) {
      std::string page;
      if (!FetchSearchPage(grab, agent.searchUrl, page, SettingsPageRequest(thread, kPlainUserAgent))) {
        // The market did not answer: the pass is not counted.
        thread.Wait(backoff.Next());
        continue;
      } else if (AutoanzeigenTooManyResults(page)) {
        SwitchOffTooMany(agent);
        goOn = false;
      } else {
        const std::vector<AutoanzeigenListing> listings = ReadAutoanzeigenPage(page, kAutoanzeigenPageListings);
        if (AutoanzeigenPageVerdict(page, listings) == PageVerdict::Unrecognised) {
          // As a failed request, but the pass is not counted: its listings are still unread.
          BackOffUnreadablePage(thread, agent.searchUrl, backoff);
          continue;
        }
        backoff.Reset();
        ClearUnreadablePage(agent);
        for (const AutoanzeigenListing& l : listings) TakeAutoanzeigenListing(thread, l);
        if (agent.roundCount.load() > theConfig.erste_runde + 1) thread.Wait(kAutoanzeigenLongPause);
      }
    }
    const int passes = agent.roundCount.fetch_add(1) + 1;
    if (goOn && !EndPending(thread, true))
      thread.Wait(milliseconds(passes == theConfig.erste_runde ? 5000 : 1000));
  }
}

// ---- Classic Driver ----

void TakeClassicDriverListing(AgentSearchThread& thread, const ClassicDriverListing& l) {
  suchparameter& agent = thread.Agent();
  if (l.number.empty()) return;
  if (!RememberListing(agent, l.urlId)) return;
  HitTextBuilder hit = MarketHit(ClassicDriverHitTags(), agent);
  hit.Set("autoname", l.name)
      .Set("autobau", l.listingType)
      .Set("autopreis", l.price)
      .Set("autoez", l.year)
      .Set("autokilometer", l.mileage)
      .Set("autofarbe", l.colour)
      .Set("autoort", l.location)
      .Set("autoid", l.number)
      .Set("autourlid", l.urlId);
  SendMarketHit(thread, hit, true);
}

// False when the thread ends at once (too many results).
bool RunClassicDriver(AgentSearchThread& thread) {
  suchparameter& agent = thread.Agent();
  CWebGrab grab;
  agent.state.store(1);
  bool goOn = true;
  while (goOn) {
    bool stopped = false;
    if (ReadAgentOrder(thread, false) != AgentOrder::Fetch) {
      goOn = false;
      stopped = agent.state.load() == 4;
    } else {
      std::string answer;
      if (!FetchSearchPage(grab, agent.searchUrl, answer, SettingsPageRequest(thread, kPlainUserAgent))) {
        // The market did not answer: asked again after the pass pause, the pass not counted.
        if (!EndPending(thread, false)) thread.Wait(kClassicDriverPassPause);
        continue;
      }
      if (const auto count = ClassicDriverResultCount(answer); count && *count > kClassicDriverMaxResults) {
        SwitchOffTooMany(agent);
        return false;
      }
      const std::vector<ClassicDriverListing> listings = ReadClassicDriverAnswer(answer, kClassicDriverListings);
      if (ClassicDriverAnswerVerdict(answer, listings) == PageVerdict::Unrecognised) {
        // Asked again after the pass pause, as after a failed request; the pass is not counted.
        ReportUnreadablePage(agent, agent.searchUrl);
        if (!EndPending(thread, false)) thread.Wait(kClassicDriverPassPause);
        continue;
      }
      ClearUnreadablePage(agent);
      for (const ClassicDriverListing& l : listings) TakeClassicDriverListing(thread, l);
      thread.Wait(kClassicDriverPagePause);
    }
    if (!stopped) agent.state.store(2);
    agent.firstRoundDone.store(1);
    agent.roundCount.fetch_add(1);
    if (goOn && !EndPending(thread, false)) thread.Wait(kClassicDriverPassPause);
  }
  return true;
}

}  // namespace

void SuchCaraworld(AgentSearchThread& thread) {
  RunUntilStopped(thread, [&] {
    RunCaraworld(thread);
    return true;
  });
}

void SuchAutoanzeigen(AgentSearchThread& thread) {
  RunUntilStopped(thread, [&] {
    RunAutoanzeigen(thread);
    return true;
  });
}

void SuchClassicDriver(AgentSearchThread& thread) {
  RunUntilStopped(thread, [&] { return RunClassicDriver(thread); });
}

void SuchTrucksNL(AgentSearchThread& thread) {
  thread.Agent().state.store(3);
  thread.Agent().Agentaktiv.store(0);
}

void RegisterMarketSearchProcedures() {
  RegisterSearchProcedure(SearchProcedure::Truckscout, SuchTruckscout);
  RegisterSearchProcedure(SearchProcedure::Caraworld, SuchCaraworld);
  RegisterSearchProcedure(SearchProcedure::Autoanzeigen, SuchAutoanzeigen);
  RegisterSearchProcedure(SearchProcedure::ClassicDriver, SuchClassicDriver);
  RegisterSearchProcedure(SearchProcedure::TrucksNL, SuchTrucksNL);
}
