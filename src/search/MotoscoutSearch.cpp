#include "search/MotoscoutSearch.h"

#include <chrono>
#include <string>

#include "agents/AgentSearchThread.h"
#include "config/ApplicationConfig.h"
#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "search/AutoscoutSearch.h"
#include "search/ListingText.h"
#include "search/MotoscoutListingReader.h"
#include "search/Vehicle.h"

using std::chrono::milliseconds;

namespace {

constexpr int kMaxListingsPerPage = 120;
constexpr int kFullPage = 80;       // a page this full calls for the next one
constexpr int kLastNextPage = 6;    // only the first six pages ever call for a next one

void TakeListing(AgentSearchThread& thread, std::string_view listing, const AutoscoutLookupManager* lookup,
                 const MarketHosts& hosts) {
  suchparameter& agent = thread.Agent();
  Vehicle v;
  v.listingId = ReadMotoscoutId(listing);
  if (v.listingId.empty()) return;
  v.make = ReadMotoscoutMake(listing);
  v.model = v.modelDescription = ReadMotoscoutModel(listing) + " " + ReadMotoscoutVersion(listing);
  v.price = ReadMotoscoutPrice(listing);
  v.postCode = ReadMotoscoutPostCode(listing, true);
  v.firstRegistration = ReadMotoscoutFirstRegistration(listing);
  v.power = ReadMotoscoutPower(listing);
  v.gearbox = ReadMotoscoutGearbox(listing, lookup);
  v.fuel = ReadMotoscoutFuel(listing, lookup);
  v.mileage = ReadMotoscoutMileage(listing);
  v.bodyType = ReadMotoscoutBodyType(listing, lookup);
  v.city = ReadMotoscoutCity(listing);
  v.countryCode = ReadMotoscoutCountry(listing);
  v.galleryImage = ReadMotoscoutImage(listing, hosts.autoscoutPictures);

  v.valid = agent.AddKnownId(v.GetDuplicateKey(agent), true) ? 0 : 1;
  if (v.valid) CheckListingRangesAndDistance(v, agent);
  if (v.valid) CheckListingModelText(v, agent);
  SendListingHit(thread, v);
}

}  // namespace

void SuchMotoscout(AgentSearchThread& thread, const AutoscoutLookupManager* lookup) {
  suchparameter& agent = thread.Agent();
  const MarketHosts hosts = GetMarketHosts();
  FetchBackoff backoff;
  std::string url = agent.searchUrl;
  int pageNumber = 1;
  agent.state.store(1);
  thread.Wait(milliseconds(static_cast<long long>(agent.startDelay) * 1000));
  agent.started.store(1);

  bool run = true;
  bool nextPage = false;  // the last page read called for the next one
  while (run) {
    do {
      if (thread.Terminating()) {
        run = false;
        break;
      }
      const AgentCommand command = agent.command.load();
      if (command == AgentCommand::Break || command == AgentCommand::Suspend) {
        agent.state.store(4);
        run = false;
        break;
      }
      std::string page;
      if (!FetchAutoscoutPage(url, page, 6000, false, thread.StopFlag(), &agent)) {
        // The same URL again after the pause while a pass is under way.
        thread.Wait(backoff.Next());
        continue;
      }
      if (MotoscoutPageVerdict(page) == PageVerdict::Unrecognised) {
        // As after a failed request: the pause, then the pass anew from its first page, uncounted.
        BackOffUnreadablePage(thread, url, backoff);
        url = agent.searchUrl;
        pageNumber = 1;
        nextPage = true;
        continue;
      }
      backoff.Reset();
      ClearUnreadablePage(agent);
      if (MotoscoutTooManyResults(page)) {
        if (theConfig.abortIfTooMuchVehicles) {
          agent.Agentaktiv.store(0);
          agent.started.store(0);
          agent.state.store(5);
          run = false;
          break;
        }
        agent.Agentaktiv.store(1);
        agent.started.store(1);
        agent.firstRoundDone.store(1);
        agent.state.store(6);
      }
      if (agent.roundCount.load() < theConfig.erste_runde) {
        agent.state.store(1);
      } else {
        agent.state.store(2);
        agent.started.store(1);
        agent.firstRoundDone.store(1);
        if (agent.Boerse != "AutoScout24 (Moto)") return;  // the command stays as it is
        thread.Wait(milliseconds(2000));
      }
      int taken = 0;
      std::size_t from = 0;
      while (taken < kMaxListingsPerPage) {
        const auto span = NextMotoscoutListingSpan(page, from);
        if (!span) break;
        from = span->end;
        ++taken;
        TakeListing(thread, std::string_view(page).substr(span->begin, span->end - span->begin), lookup, hosts);
      }
      thread.Wait(milliseconds((theConfig.config_waitcycle + 3) * 1000));
      ++pageNumber;
      nextPage = false;
      if (pageNumber <= kLastNextPage && taken >= kFullPage) {
        url = listing_text::Replaced(agent.searchUrl, "&page=1", "&page=" + std::to_string(pageNumber));
        nextPage = true;
      }
    } while (nextPage);
    // End of the pass.
    url = agent.searchUrl;
    // A thread that ends does not pause first.
    if (agent.roundCount.fetch_add(1) + 1 >= theConfig.erste_runde && run) thread.Wait(milliseconds(5000));
    if (run) thread.Wait(milliseconds(10000));
  }
  agent.command.store(AgentCommand::None);
}
