#include "search/AutoscoutSearch.h"

#include <algorithm>
#include <exception>

#include "agents/AgentSearchThread.h"
#include "config/ApplicationConfig.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "lookup/ZipLocationManager.h"
#include "platform/Cp1252.h"
#include "search/AutoscoutListingReader.h"
#include "search/ListingText.h"
#include "search/Vehicle.h"

using std::chrono::milliseconds;

namespace {

constexpr int kMaxFetches = 15;          // car thread: fetches over the whole thread
constexpr int kMaxPages = 20;            // pages of one pass
constexpr int kMaxListingsPerPage = 120;
constexpr int kMotorbikePageListings = 20;  // a full motorbike page calls for the next
constexpr const char* kLastPageMarker = "prev-next pagination-item--disabled";
constexpr const char* kListingWrapper = "class=\"ListItem_wrapper";

enum class Kind { Car, Motorbike };

std::string PageUrl(const std::string& searchUrl, int page) {
  return listing_text::Replaced(searchUrl, "&page=1", "&page=" + std::to_string(page));
}

std::string RemoveBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// One thread's run over the agent.
class AutoscoutRun {
 public:
  AutoscoutRun(AgentSearchThread& thread, Kind kind)
      : t_(thread), a_(thread.Agent()), kind_(kind), hosts_(GetMarketHosts()) {}

  void RunCar();
  // False when the thread is to end at once, its command left as it is.
  bool RunMotorbike();
  int HitsSent() const { return hitsSent_; }

 private:
  // Fetches the page and trims it to its listings part. A failed request
  // gives Failed, a page the reader does not recognise Unreadable (reported
  // with the agent); both pause when `pauseOnFailure`. A page of the site's
  // empty search sets `empty` and counts as a finished pass.
  enum class PageRead { Failed, Unreadable, Read };
  PageRead ReadPage(const std::string& url, std::string& page, bool& empty, bool pauseOnFailure);
  void SetTotals(const std::string& countText, int pages, const std::string& tail = "") {
    a_.SetTotalsText("Totals: " + countText + "\nPages Total: " + std::to_string(pages) + tail);
  }
  void MarkStockRead() {
    a_.started.store(1);
    a_.firstRoundDone.store(1);
    a_.state.store(2);
  }
  // Takes the listings of the page; returns how many were taken.
  int TakeListings(const std::string& page);
  void TakeListing(std::string_view listing);

  AgentSearchThread& t_;
  suchparameter& a_;
  const Kind kind_;
  const MarketHosts hosts_;
  FetchBackoff backoff_;
  int hitsSent_ = 0;
  int listingsRead_ = 0;
};

AutoscoutRun::PageRead AutoscoutRun::ReadPage(const std::string& url, std::string& page, bool& empty,
                                              bool pauseOnFailure) {
  if (!FetchAutoscoutPage(url, page, 5000, true, t_.StopFlag(), &a_)) {
    if (pauseOnFailure) t_.Wait(backoff_.Next());
    return PageRead::Failed;
  }
  page = TrimResultPage(page);
  const PageVerdict verdict = AutoscoutPageVerdict(page);
  if (verdict == PageVerdict::Unrecognised) {
    ReportUnreadablePage(a_, url);
    if (pauseOnFailure) t_.Wait(backoff_.Next());
    return PageRead::Unreadable;
  }
  backoff_.Reset();
  empty = verdict == PageVerdict::NoResults;
  if (empty) a_.roundCount.fetch_add(1);
  return PageRead::Read;
}

int AutoscoutRun::TakeListings(const std::string& page) {
  const std::string_view view(page);
  std::size_t from = 0;
  std::size_t wrapperAt = 0;  // next wrapper marker at or after `from` (cached: one walk per page)
  bool wrapperKnown = false;
  int taken = 0;
  while (taken < kMaxListingsPerPage) {
    const auto span = NextListingSpan(view, from);
    if (!span) break;
    if (kind_ == Kind::Car) {
      if (!wrapperKnown || (wrapperAt != std::string_view::npos && wrapperAt < span->begin)) {
        wrapperAt = view.find(kListingWrapper, span->begin);
        wrapperKnown = true;
      }
      if (wrapperAt == std::string_view::npos) break;
    }
    const std::string_view listing = view.substr(span->begin, span->end - span->begin);
    from = span->end;
    if (IsB2bListing(listing, hosts_)) continue;
    ++taken;
    if (kind_ == Kind::Car) ++listingsRead_;
    TakeListing(listing);
  }
  return taken;
}

void AutoscoutRun::TakeListing(std::string_view listing) {
  const bool mobileCross = IsMobileCrossListing(listing, hosts_);
  const bool truckCross = !mobileCross && IsTruckscoutCrossListing(listing, hosts_);
  Vehicle v;
  v.listingId = ReadListingId(listing);
  if (v.listingId.empty()) return;  // nothing to tell it from other listings by
  const std::string title = ReadListingTitle(listing);
  v.model = v.modelDescription = " " + title;
  v.price = ReadListingPrice(listing);
  v.mileage = ReadListingMileage(listing);
  v.firstRegistration = ReadListingFirstRegistration(listing);
  v.power = ReadListingPower(listing);
  v.gearbox = ReadListingGearbox(listing);
  v.fuel = ReadListingFuel(listing);
  v.countryCode = ReadListingCountry(listing);
  v.galleryImage = ReadListingImage(listing);
  v.sellerType = ReadListingSellerType(listing);
  const std::string address = ReadListingAddress(listing);
  if (const std::size_t blank = address.find(' '); blank != std::string::npos) {
    v.postCode = address.substr(0, blank);
    v.city = address.substr(blank + 1);
  }
  v.source = mobileCross ? "Mobile (PKW) bei AutoScout24" : truckCross ? "Truckscout bei AutoScout24" : "AutoScout24";

  v.CheckAlreadySeen(a_);
  v.valid = a_.AddKnownId(v.GetDuplicateKey(a_), true) ? 0 : 1;
  if (v.valid) {
    CheckListingRangesAndDistance(v, a_);
    if (kind_ == Kind::Motorbike) CheckListingModelText(v, a_);
    CheckListingRegistrationFrom(v, a_);
    CheckListingRegistrationTo(v, a_);
  }
  if (!mobileCross && SendListingHit(t_, v)) ++hitsSent_;
}

void AutoscoutRun::RunCar() {
  bool goOn = true;
  int fetches = 0;
  bool lastUnreadable = false;
  std::string countText;
  while (goOn) {
    std::string url = a_.searchUrl;
    int pageNumber = 1;
    // An unreadable page ends the pass unread: it does not count as a pass,
    // so the stock is still read from the first page on.
    bool unreadable = false;
    for (;;) {
      if (const AgentOrder order = ReadAgentOrder(t_, true); order != AgentOrder::Fetch) {
        goOn = order == AgentOrder::LeavePass;
        break;
      }
      a_.state.store(1);
      if (++fetches > kMaxFetches) {
        // The reason stays in the status: the unreadable page, or why the requests failed.
        const std::string failure = FetchFailureOf(a_);
        SetTotals(countText, fetches,
                  lastUnreadable      ? "\nAbgeschaltet: " + std::string(kUnreadablePageText)
                  : !failure.empty() ? "\nAbgeschaltet: " + failure
                                      : "\nAbgeschaltet");
        MarkStockRead();
        goOn = false;
        break;
      }
      std::string page;
      bool empty = false;
      const PageRead read = ReadPage(url, page, empty, fetches < kMaxFetches);
      lastUnreadable = read == PageRead::Unreadable;
      if (read == PageRead::Failed) continue;
      if (read == PageRead::Unreadable) {
        unreadable = true;
        break;
      }
      if (empty) pageNumber = 1;
      countText = ReadResultTotal(page);
      SetTotals(countText, fetches);
      if (ResultTotalNumber(countText) > theConfig.autoscoutTooManyLimit ||
          listingsRead_ >= theConfig.autoscoutTooManyLimit) {
        if (theConfig.abortIfTooMuchVehicles) {
          a_.Agentaktiv.store(0);
          a_.started.store(0);
          a_.state.store(5);
        } else {
          a_.Agentaktiv.store(1);
          MarkStockRead();
          a_.state.store(6);
        }
        goOn = false;
        break;
      }
      if (a_.roundCount.load() >= 1) {
        MarkStockRead();
        a_.SetTotalsText(a_.GetTotalsText() + "\nBestand gelesen");
        goOn = false;
        break;
      }
      a_.state.store(1);
      TakeListings(page);
      t_.Wait(milliseconds((theConfig.config_waitcycle + 5) * 1000));
      ++pageNumber;
      if (pageNumber > kMaxPages || page.find(kLastPageMarker) != std::string::npos) break;
      url = PageUrl(a_.searchUrl, pageNumber);
    }
    // End of a pass, whichever way it was left; a thread that ends does not pause first.
    if (unreadable) continue;
    if (a_.roundCount.fetch_add(1) + 1 >= theConfig.erste_runde && goOn) t_.Wait(milliseconds(3000));
  }
}

bool AutoscoutRun::RunMotorbike() {
  bool goOn = true;
  while (goOn) {
    std::string url = a_.searchUrl;
    int pageNumber = 1;
    int pagesThisPass = 0;
    bool unreadable = false;  // as in the car thread: the pass ends unread and uncounted
    for (;;) {
      if (const AgentOrder order = ReadAgentOrder(t_, true); order != AgentOrder::Fetch) {
        goOn = order == AgentOrder::LeavePass;
        break;
      }
      a_.state.store(a_.roundCount.load() >= 1 ? 2 : 1);
      ++pagesThisPass;
      std::string page;
      bool empty = false;
      const PageRead read = ReadPage(url, page, empty, true);
      if (read == PageRead::Failed) continue;
      if (read == PageRead::Unreadable) {
        unreadable = true;
        break;
      }
      if (empty) {
        pageNumber = 1;
        pagesThisPass = 0;
      }
      const std::string countText = ReadResultTotal(page);
      SetTotals(countText, pagesThisPass);
      if (ResultTotalNumber(countText) > theConfig.autoscoutTooManyLimit) {
        if (theConfig.abortIfTooMuchVehicles) {
          a_.Agentaktiv.store(0);
          a_.started.store(0);
          a_.state.store(5);
          return false;
        }
        a_.Agentaktiv.store(1);
        MarkStockRead();
        a_.state.store(6);
      }
      if (a_.roundCount.load() >= 1) {
        MarkStockRead();
        a_.SetTotalsText(a_.GetTotalsText() + "\nBestand gelesen");
        if (a_.Boerse == "AutoScout24") return false;
        t_.Wait(milliseconds(5000));
      } else {
        a_.state.store(1);
      }
      const int taken = TakeListings(page);
      t_.Wait(milliseconds((theConfig.config_waitcycle + 5) * 1000));
      ++pageNumber;
      if (pageNumber > kMaxPages || taken != kMotorbikePageListings) break;
      url = PageUrl(a_.searchUrl, pageNumber);
    }
    if (unreadable) continue;
    if (a_.roundCount.fetch_add(1) + 1 >= theConfig.erste_runde && goOn) t_.Wait(milliseconds(3000));
  }
  return true;
}

// The thread's own part of an exception's end; the runtime around it writes
// the error entry, run state 3 and "Fehler" as the progress text.
void MarkFailed(suchparameter& agent) {
  agent.started.store(1);
  agent.SetTotalsText("Fehler");
}

}  // namespace

bool FetchAutoscoutPage(const std::string& url, std::string& page, unsigned timeoutMs, bool locked,
                        const std::atomic<bool>* cancel, suchparameter* agent) {
  PageRequest request;
  request.cancel = cancel;
  request.agent = agent;
  request.timeoutMs = timeoutMs;
  request.reload = true;
  request.locked = locked;
  return FetchSearchPage(url, page, request);
}

void SuchAutoscout(AgentSearchThread& thread) {
  suchparameter& agent = thread.Agent();
  AutoscoutRun run(thread, Kind::Car);
  auto finish = [&] {
    agent.command.store(AgentCommand::None);
    // "Fahrzeuge: 0" only when the market answered with none.
    TheLogger().LogExtended("Suchthread beendet für " + agent.Agentname + "(" + agent.Boerse + ") " +
                            (FetchFailing(agent) ? FetchFailureOf(agent)
                                                 : "Fahrzeuge: " + std::to_string(run.HitsSent())));
  };
  try {
    agent.state.store(1);
    thread.Wait(milliseconds(static_cast<long long>(agent.startDelay) * 1200));
    agent.started.store(1);
    if (!theConfig.ReadAutoscoutInventory) {
      agent.firstRoundDone.store(1);
      agent.state.store(2);
    } else {
      run.RunCar();
    }
  } catch (...) {
    MarkFailed(agent);
    finish();
    throw;
  }
  if (agent.state.load() == 1) agent.state.store(2);
  finish();
}

void SuchScoutMaster(AgentSearchThread& thread) {
  suchparameter& agent = thread.Agent();
  if (!theConfig.ReadAutoscoutInventory) {
    agent.started.store(1);
    agent.firstRoundDone.store(1);
    agent.state.store(2);
    return;
  }
  AutoscoutRun run(thread, Kind::Motorbike);
  try {
    agent.state.store(1);
    thread.Wait(milliseconds(static_cast<long long>(agent.startDelay) * 1200));
    agent.started.store(1);
    if (!run.RunMotorbike()) return;
  } catch (...) {
    MarkFailed(agent);
    throw;
  }
  if (agent.state.load() == 1) agent.state.store(2);
  agent.command.store(AgentCommand::None);
}

void RegisterAutoscoutSearchProcedures() {
  RegisterSearchProcedure(SearchProcedure::Autoscout, SuchAutoscout);
  RegisterSearchProcedure(SearchProcedure::ScoutMaster, SuchScoutMaster);
}

// ---- Filters ----

namespace {
void CheckRange(Vehicle& vehicle, int value, int from, int to) {
  if ((from != -1 && value < from) || (to != -1 && value > to)) vehicle.valid = 0;
}
bool IsGermanCountry(const std::string& countryCode) { return !countryCode.empty() && countryCode[0] == 'D'; }
bool IsRegistrationText(const std::string& text) {
  return (text.size() == 5 && text.find('/') != std::string::npos) || FourDigitYearOfMonthYear(text).has_value();
}
constexpr const char* kAny = "(BELIEBIG)";
}  // namespace

void CheckListingRangesAndDistance(Vehicle& vehicle, const suchparameter& agent) {
  CheckListingPriceRange(vehicle, agent);
  CheckListingPowerRange(vehicle, agent);
  CheckListingMileageRange(vehicle, agent);
  ComputeListingDistance(vehicle, agent);
  CheckListingDistance(vehicle, agent);
}

bool SendListingHit(AgentSearchThread& thread, Vehicle& vehicle) {
  const suchparameter& agent = thread.Agent();
  if (!vehicle.valid || agent.IsRetired() || agent.Agentaktiv.load() != 1) return false;
  vehicle.marketKey = agent.Boerse;
  vehicle.agentId = agent.GetId();
  vehicle.sendEmail = agent.DoSendEmail;
  vehicle.privateSeller = agent.NurPrivat;
  vehicle.isNew = agent.roundCount.load() >= theConfig.erste_runde ? 1 : 0;
  return thread.SendHit(vehicle.ToHitXml());
}

void CheckListingPriceRange(Vehicle& vehicle, const suchparameter& agent) {
  CheckRange(vehicle, vehicle.GetPriceNumber(), agent.genauPreisvon, agent.genauPreisbis);
}

void CheckListingPowerRange(Vehicle& vehicle, const suchparameter& agent) {
  CheckRange(vehicle, vehicle.GetPowerNumber(), agent.genaukwvon, agent.genaukwbis);
}

void CheckListingMileageRange(Vehicle& vehicle, const suchparameter& agent) {
  CheckRange(vehicle, vehicle.GetMileageNumber(), agent.genaukmvon, agent.genaukmbis);
}

void ComputeListingDistance(Vehicle& vehicle, const suchparameter& agent) {
  vehicle.distance = -1;
  if (!IsGermanCountry(vehicle.countryCode) || agent.PLZ.empty()) return;
  vehicle.distance = TheZipLocationManager().GetDistance(vehicle.postCode, agent.PLZ);
  // An unknown distance shows no "-1 km".
  if (vehicle.distance >= 0) vehicle.distanceText = std::to_string(vehicle.distance);
}

void CheckListingDistance(Vehicle& vehicle, const suchparameter& agent) {
  if (IsGermanCountry(vehicle.countryCode) && !agent.PLZ.empty() && vehicle.distance == -1 &&
      !theConfig.ignore.IgnoreMissingDistance)
    vehicle.valid = 0;
}

void CheckListingModelText(Vehicle& vehicle, const suchparameter& agent) {
  if (agent.Variante.empty()) return;
  const std::string title = cp1252::Upper(vehicle.modelDescription);
  const std::string bareTitle = RemoveBlanks(title);
  std::vector<std::string> terms;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = agent.Variante.find(',', from);
    terms.push_back(agent.Variante.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  for (const std::string& raw : terms) {
    const std::string term = cp1252::Upper(raw);
    const bool exact = term.size() > 1 && term[0] == '#';
    const bool found = exact ? title.find(term.substr(1)) != std::string::npos
                             : bareTitle.find(RemoveBlanks(term)) != std::string::npos;
    if (!found) vehicle.valid = 0;
  }
}

void CheckListingRegistrationFrom(Vehicle& vehicle, const suchparameter& agent) {
  if (cp1252::Upper(agent.EZvon) == kAny || !IsRegistrationText(vehicle.firstRegistration)) return;
  if (MonthYearToDate(vehicle.firstRegistration) < MonthStartDate(agent.ezVonMonth, agent.EZvon)) vehicle.valid = 0;
}

void CheckListingRegistrationTo(Vehicle& vehicle, const suchparameter& agent) {
  if (cp1252::Upper(agent.EZbis) == kAny || !IsRegistrationText(vehicle.firstRegistration)) return;
  if (MonthYearToDate(vehicle.firstRegistration) > MonthEndDate(agent.ezBisMonth, agent.EZbis)) vehicle.valid = 0;
}
