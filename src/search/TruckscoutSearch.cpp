#include "search/TruckscoutSearch.h"

#include <exception>
#include <vector>

#include "agents/AgentSearchThread.h"
#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "lookup/ZipLocationManager.h"
#include "search/HitTags.h"
#include "search/SearchRun.h"
#include "search/TruckscoutListingReader.h"
#include "search/TruckscoutURLCreator.h"

using std::chrono::milliseconds;

namespace {

constexpr int kPagesPerPass = 20;
constexpr int kListingsPerPage = 21;
constexpr int kListPageListings = 100;
constexpr milliseconds kPassPause{5000};
constexpr milliseconds kNoResultPause{10000};

milliseconds PagePause() { return milliseconds((theConfig.config_waitcycle + 2) * 1000LL); }

void EndPass(AgentSearchThread& thread, bool goOn) {
  thread.Agent().roundCount.fetch_add(1);
  if (goOn && !EndPending(thread, true)) thread.Wait(kPassPause);
}

void TakeListing(AgentSearchThread& thread, const TruckscoutListing& l) {
  suchparameter& agent = thread.Agent();
  const std::string vehicleId = PricedListingKey(l.id, l.price);
  if (!RememberListing(agent, vehicleId)) return;
  HitTextBuilder hit = MarketHit(TruckscoutHitTags(), agent);
  hit.Set("autoname", l.title)
      .Set("autobau", l.designation)
      .Set("autopreis", l.price)
      .Set("autoez", l.firstRegistration)
      .Set("autokilometer", l.mileage)
      .Set("autoleistung", l.power)
      .Set("autofarbe", l.colour)
      .Set("autoort", l.location)
      .Set("autoid", vehicleId)
      .Set("autourlid", l.detailUrl)
      .Set("galleryImage", l.galleryImage)
      .Set("kraftstoff", l.fuel)
      .Set("emissionc", l.emissionClass)
      .Set("getriebeart", l.gearbox);
  SendMarketHit(thread, hit, false);
}

// The distance text of a German list-page listing: its post code (the
// leading digits of the location) against the agent's.
std::string ListingDistance(const suchparameter& agent, const TruckscoutListListing& l) {
  if (!l.german || agent.PLZ.empty() || agent.Land != "Deutschland") return {};
  const std::string postCode = l.location.substr(0, l.location.find_first_not_of("0123456789"));
  if (postCode.empty()) return {};
  const int km = TheZipLocationManager().GetDistance(agent.PLZ, postCode);
  return km == -1 ? std::string() : std::to_string(km) + " km";
}

void TakeListListing(AgentSearchThread& thread, const TruckscoutListListing& l) {
  suchparameter& agent = thread.Agent();
  const std::string vehicleId = PricedListingKey(l.id, l.price);
  if (!RememberListing(agent, vehicleId)) return;
  HitTextBuilder hit = MarketHit(TruckscoutListHitTags(), agent);
  hit.Set("autoname", l.title)
      .Set("autopreis", l.price)
      .Set("autoez", l.firstRegistration)
      .Set("autokilometer", l.mileage)
      .Set("autoort", l.location)
      .Set("autoid", vehicleId)
      .Set("autourlid", l.id)
      .Set("entfernung", ListingDistance(agent, l))
      .Set("galleryImage", l.galleryImage)
      .Set("kraftstoff", l.fuel);
  SendMarketHit(thread, hit, false);
}

void RunListPages(AgentSearchThread& thread) {
  suchparameter& agent = thread.Agent();
  const std::string site = "http://" + GetMarketHosts().truckscout;
  FetchBackoff backoff;
  agent.state.store(1);
  bool goOn = true;
  while (goOn) {
    std::string url = agent.searchUrl;
    bool unreadable = false;  // the pass ended on an unreadable page: not counted
    for (;;) {
      if (const AgentOrder order = ReadAgentOrder(thread, true); order != AgentOrder::Fetch) {
        goOn = order == AgentOrder::LeavePass;
        break;
      }
      std::string answer;
      if (!FetchSearchPage(url, answer, SettingsPageRequest(thread, kAutoscoutUserAgent))) {
        thread.Wait(backoff.Next());
        continue;
      }
      const TruckscoutListPage page = ReadTruckscoutListPage(answer, kListPageListings, site);
      if (page.kind == TruckscoutListPage::Kind::Unrecognised) {
        BackOffUnreadablePage(thread, url, backoff);
        unreadable = true;
        break;
      }
      backoff.Reset();
      ClearUnreadablePage(agent);
      if (page.kind == TruckscoutListPage::Kind::Error) {
        agent.state.store(3);
        agent.Agentaktiv.store(0);
        goOn = false;
        break;
      }
      if (page.kind == TruckscoutListPage::Kind::NoResult) {
        agent.roundCount.fetch_add(1);
        agent.state.store(2);
        agent.firstRoundDone.store(1);
        thread.Wait(kNoResultPause);
        break;
      }
      MarkPassState(agent);
      for (const TruckscoutListListing& l : page.listings) TakeListListing(thread, l);
      thread.Wait(PagePause());
      if (page.nextUrl.empty()) break;
      url = page.nextUrl;
    }
    if (!unreadable) EndPass(thread, goOn);
  }
}

}  // namespace

void SuchTruckscout(AgentSearchThread& thread) {
  suchparameter& agent = thread.Agent();
  const std::string site = "https://" + GetMarketHosts().truckscout;
  FetchBackoff backoff;
  agent.state.store(1);
  ReportUnsentCriteria(agent);
  bool goOn = true;
  while (goOn) {
    bool unreadable = false;
    for (int pageNumber = 1; pageNumber <= kPagesPerPass;) {
      if (const AgentOrder order = ReadAgentOrder(thread, true); order != AgentOrder::Fetch) {
        goOn = order == AgentOrder::LeavePass;
        break;
      }
      const std::string pageUrl =
          pageNumber == 1 ? agent.searchUrl : agent.searchUrl + "&page=" + std::to_string(pageNumber);
      std::string answer;
      if (!FetchSearchPage(TruckscoutAjaxUrl(pageUrl, site), answer, SettingsPageRequest(thread, kAutoscoutUserAgent))) {
        thread.Wait(backoff.Next());
        continue;
      }
      const std::vector<TruckscoutListing> listings = ReadTruckscoutAnswer(answer, kListingsPerPage, site);
      if (TruckscoutAnswerVerdict(answer, listings) == PageVerdict::Unrecognised) {
        // No further page of this pass; the pass starts again after the pause, uncounted.
        BackOffUnreadablePage(thread, pageUrl, backoff);
        unreadable = true;
        break;
      }
      backoff.Reset();
      ClearUnreadablePage(agent);
      MarkPassState(agent);
      for (const TruckscoutListing& l : listings) TakeListing(thread, l);
      thread.Wait(PagePause());
      ++pageNumber;
    }
    if (!unreadable) EndPass(thread, goOn);
  }
}

void SuchTruckscoutListe(AgentSearchThread& thread) {
  // Not one of the scheduler's procedures: it reports a failure under its
  // own name.
  auto fail = [&thread](const std::string& message) {
    TheLogger().LogError("SuchTruckscoutListe", "", message);
    thread.Agent().state.store(3);
    thread.Agent().SetProgressText("Fehler");
  };
  try {
    RunListPages(thread);
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail("Unbekannter Fehler");
  }
}
