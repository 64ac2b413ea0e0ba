/*
 * Fetches one page of a vehicle feed per run, matches its records against the agents and sends the
 * hits to the receiver. A run takes its feed's lock, marks the reader busy, checks host and
 * accounts, requests the page and walks its records. The reader carries the state from run to run:
 * position, server session, back-off and status. It has to be set up by its Init function before
 * the first run. ServerFeedRunner puts such runs on a worker thread, one at a time.
 */
#include "feeds/FeedReaderThreads.h"

#include <exception>
#include <mutex>

#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/DataVolumeCounter.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/WebGrab.h"
#include "feeds/AS24ZRServerFilter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/DataSetWalk.h"
#include "feeds/MobileVehicleDispatch.h"
#include "feeds/AS24ZRServerParser.h"
#include "feeds/MobileZRServerParser.h"
#include "platform/Sleeper.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kAS24Place = "GetVehiclesFromAS24ZRServerReader";
constexpr const char* kMobilePlace = "GetVehiclesFromMobileZRServerReader";
constexpr std::chrono::milliseconds kErrorPause{30000};
constexpr std::chrono::milliseconds kHitPause{2};

// One run of each feed at a time, whoever started it.
std::mutex& AS24FeedLock() {
  static std::mutex lock;
  return lock;
}
std::mutex& MobileFeedLock() {
  static std::mutex lock;
  return lock;
}

// Clears the busy flag however the run ends, by return or by exception. StartIfIdle has already
// set it for runs on the worker; setting it again here covers direct calls.
class BusyGuard {
 public:
  explicit BusyGuard(ZRServerReader& reader) : reader_(reader) { reader_.busy.store(true); }
  ~BusyGuard() { reader_.busy.store(false); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  ZRServerReader& reader_;
};

// False (the run log says why, once per reader) while the reader has no host
// or its account is incomplete.
bool ReadyToSend(ZRServerReader& reader, WebAccount& account) {
  account = GetWebAccount(reader.account);
  std::string missing;
  // Only the first gap is reported, in the order host, account, customer data.
  if (reader.baseUrl.empty()) {
    missing = "Kein Host für den Fahrzeugserver " + reader.tag + " im Serverrouting";
  } else if (!WebAccountComplete(account)) {
    missing = WebAccountMissingText(reader.account);
  } else if (!CustomerDataComplete(CustomerDataUse::IdAndKey)) {
    missing = CustomerDataMissingText(CustomerDataUse::IdAndKey);
  }
  if (missing.empty()) {
    // Once the reader is complete again the flag is cleared, so a later gap is logged anew.
    reader.skipLogged = false;
    return true;
  }
  if (!reader.skipLogged) TheLogger().Log("Fahrzeugserver " + reader.tag + " nicht abgefragt: " + missing);
  reader.skipLogged = true;
  return false;
}

// The request of a run with the reader's account, the client headers and the
// session. A failed request waits out the back-off before the run ends.
bool FetchPage(ZRServerReader& reader, const WebAccount& account, const std::string& url, CWebGrab& grab,
               std::string& answer, const std::atomic<bool>& terminate) {
  grab.SetTimeout(reader.timeoutMs);
  grab.SetConnectTimeout(reader.timeoutMs);
  // Caps the whole transfer at three times the single timeout: 10000 ms for connecting gives 30000
  // ms in total.
  grab.SetTotalTimeout(reader.timeoutMs * 3);
  grab.SetProxy(theConfig.GetProxy());
  grab.SetCredentials(account.user, account.password);
  grab.m_bSendClientHeaders = true;
  grab.m_strClientV = "1";
  grab.m_strClientID = theConfig.GetText(&ApplicationConfig::ClientID);
  grab.m_strClientKey = theConfig.GetText(&ApplicationConfig::ClientKey);
  grab.m_strSessionCookie = reader.sessionId;
  // The program's end cuts the request short, also while the page drips.
  grab.SetCancelFlag(&terminate);
  if (!grab.GetFileZRService(url, answer, GetClientName())) {
    // The wait happens inside the run, so the reader stays busy and its feed's lock stays held;
    // StartIfIdle refuses new runs until it is over. The terminate flag is passed along so that
    // the program's end can cut the wait short.
    TheSleeper().Sleep(reader.backoff.Next(), &terminate);
    return false;
  }
  reader.backoff.Reset();
  TheDataVolumeCounter().Add(answer.size());
  return true;
}

// Hands a hit to the window and pauses briefly; false once the run is to end.
bool SendHit(const std::string& hit, HitTextReceiver* receiver, const std::atomic<bool>& terminate) {
  // Without a receiver the hit is dropped here, though the caller has already counted it.
  if (receiver) receiver->OnHitText(hit);
  return TheSleeper().Sleep(kHitPause, &terminate);
}

// Puts an empty snapshot in place of a null one, so the runs can dereference the result without a
// check. They hold the pointer for the whole page, so one page is judged against one set of
// agents.
std::shared_ptr<const AgentSnapshot> Agents() {
  std::shared_ptr<const AgentSnapshot> agents = CurrentAgentSnapshot();
  return agents ? agents : std::make_shared<const AgentSnapshot>();
}

// Runs `body` with the reader busy; an exception ends the run with one
// error-log entry.
template <class Body>
void GuardedRun(ZRServerReader& reader, const char* place, Body body) {
  // Stands outside the try block, so the reader stays busy until an error has been logged as well.
  BusyGuard busy(reader);
  try {
    body();
  } catch (const std::exception& e) {
    TheLogger().LogError(place, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(place, "CException", "unbekannter Fehler");
  }
}

// The vehicles of a page's records, as `next(read)` reads them (`read`
// false at the end): the first record id kept, the hit text of `judge`
// counted and sent. A page without any id keeps the reader's position, so
// the feed is neither read again from its start nor jumps to its head.
template <class NextVehicle, class Judge>
void WalkRecords(ZRServerReader& reader, NextVehicle next, Judge judge, void (Logger::*countHit)(bool),
                 HitTextReceiver* receiver, const std::atomic<bool>& terminate) {
  std::string keptId;
  bool read = true;
  while (!terminate.load()) {
    // When `read` comes back false the returned vehicle is only a filler and must not be used.
    VehicleDetails vehicle = next(read);
    if (!read) break;
    // Taken before the vehicle is moved into `judge`, which may empty it. Ids "", "812", "811"
    // keep "812", and records without a hit count too.
    if (keptId.empty()) keptId = vehicle.feedId;
    const std::string hit = judge(std::move(vehicle));
    if (hit.empty()) continue;
    (TheLogger().*countHit)(true);
    if (!SendHit(hit, receiver, terminate)) break;
  }
  // Also reached after an early end, so the position moves on even if the page was not walked to
  // its end.
  if (!keptId.empty()) reader.SetLastDbID(keptId);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void RunAS24(ZRServerReader& reader, HitTextReceiver* receiver, const std::atomic<bool>& terminate) {
  WebAccount account;
  if (!ReadyToSend(reader, account)) return;
  std::string url = reader.baseUrl + reader.interfacePath;
  // Without a position the parameter is left out, while the Mobile run asks for the current
  // position in that case.
  if (!reader.lastDbId.empty()) url += "?lastid=" + reader.lastDbId;
  CWebGrab grab;
  std::string answer;
  if (!FetchPage(reader, account, url, grab, answer, terminate)) return;
  const std::string plainSpan = ReadPlainExecutionTime(answer);
  reader.sessionId = grab.m_strSessionCookie;
  reader.SetServerStatus(ZRServerReader::ReadExecutionTime(answer));
  // Only logged and reported; the records of such a page are still read below.
  if (Contains(answer, "Anzahl Fahrzeuge: 500")) {
    const std::string message = "AS24API > 500 Fahrzeuge. LastDbID=" + reader.lastDbId;
    TheLogger().Log(message);
    ReadAS24ErrorCode(url, message, kAS24Place);
  }
  // The blank before the zero makes this match an empty page only: "Anzahl Fahrzeuge: 10" does not
  // contain it.
  if (Contains(answer, "Anzahl Fahrzeuge: 0") || !Contains(answer, "AutoscoutInterface")) return;
  if (Contains(plainSpan, "Anzahl Fahrzeuge:")) reader.SetServerStatus(plainSpan);

  const AS24ZRServerParser parser;
  const AS24ZRServerFilter filter;
  const std::shared_ptr<const AgentSnapshot> agents = Agents();
  // The records are views into this text and `offset` is the place reached in it, so both have to
  // outlive the walk.
  const std::string dataSet = CutDataSet(answer);
  std::size_t offset = 0;
  WalkRecords(
      reader,
      [&](bool& read) {
        std::string_view record;
        // Empty records are passed over here, so a false `read` means the end of the data set and
        // not a gap in it.
        while ((read = NextTableRecord(dataSet, offset, record)))
          if (!record.empty()) return parser.Parse(std::string(record));
        return VehicleDetails();
      },
      [&](VehicleDetails vehicle) {
        // A record without a make is skipped (its id still counts).
        return vehicle.make.empty() ? std::string() : filter.Filter(std::move(vehicle), *agents);
      },
      &Logger::CountAS24ServerRecord, receiver, terminate);
}

const MobileFilterSet& MobileFeedFilters() {
  static const MobileFilterSet filters;
  return filters;
}

void RunMobile(ZRServerReader& reader, HitTextReceiver* receiver, const std::atomic<bool>& terminate) {
  WebAccount account;
  if (!ReadyToSend(reader, account)) return;
  const std::string url = reader.baseUrl + reader.interfacePath +
                          (reader.lastDbId.empty() ? std::string("?getLastDBID=0") : "?lastid=" + reader.lastDbId);
  CWebGrab grab;
  std::string answer;
  if (!FetchPage(reader, account, url, grab, answer, terminate)) return;
  // The status checks below look only at the part before the vehicle data, so a word such as
  // "error" in a vehicle's text cannot trigger them. Without the marker the head is empty and none
  // of them applies.
  const std::size_t carData = answer.find("lbl_carData");
  const std::string_view head =
      carData == std::string::npos ? std::string_view() : std::string_view(answer).substr(0, carData);
  // Comes before the session is stored, so that an error answer leaves no session behind. The
  // pause again keeps the reader busy.
  if (Contains(head, "error")) {
    ReadMobileErrorCode(url, answer, "MobileZRServerReader " + reader.tag);
    TheSleeper().Sleep(kErrorPause, &terminate);
    reader.sessionId.clear();  // the next request opens a new server session
    return;
  }
  reader.sessionId = grab.m_strSessionCookie;
  ReadMobileApiDelay(answer);
  reader.SetServerStatus(ZRServerReader::ReadExecutionTime(answer));
  // An answer that gives a position carries no vehicles to walk: the position is read and the run
  // ends. Once lastDbId is filled, the next request asks with "?lastid=".
  if (Contains(head, "<span id=\"lbl_LastDBID\">") && Contains(head, "</db_id>")) {
    reader.ReadLastDbID(head);
    return;
  }
  if (Contains(head, "Anzahl Fahrzeuge: 500") || Contains(head, "<ErrorCode>174</ErrorCode>")) {
    const std::string message = "MobileAPI > 500 Fahrzeuge. LastDbID=" + reader.lastDbId;
    TheLogger().Log(message);
    ReadMobileErrorCode(url, message, kMobilePlace);
  }
  if (Contains(answer, "Anzahl Fahrzeuge: 0") || !Contains(answer, "MobileInterface")) return;

  const std::shared_ptr<const AgentSnapshot> agents = Agents();
  const FilterRun run;
  // The walk views `answer`, which must stay unchanged until WalkRecords returns.
  DataSetWalk records(answer);
  WalkRecords(
      reader, [&](bool& read) { return MobileZRServerParser::ParseNext(records, read); },
      [&](VehicleDetails&& vehicle) {
        return DispatchMobileServerVehicle(std::move(vehicle), *agents, MobileFeedFilters(), run);
      },
      &Logger::CountMobileServerRecord, receiver, terminate);
}

}  // namespace

void GetVehiclesFromAS24ZRServerReader(ZRServerReader& reader, HitTextReceiver* receiver,
                                       const std::atomic<bool>& terminate) {
  // Held around the whole run, so a second caller waits here rather than being turned away. The
  // busy flag is cleared before the lock is released.
  std::lock_guard lock(AS24FeedLock());
  GuardedRun(reader, kAS24Place, [&] { RunAS24(reader, receiver, terminate); });
}

void GetVehiclesFromMobileZRServerReader(ZRServerReader& reader, HitTextReceiver* receiver,
                                         const std::atomic<bool>& terminate) {
  std::lock_guard lock(MobileFeedLock());
  GuardedRun(reader, kMobilePlace, [&] { RunMobile(reader, receiver, terminate); });
}

// Changes the caller's record in place: the new-listing mark has to be set before the record is
// moved on to the filters.
std::string DispatchMobileServerVehicle(VehicleDetails&& record, const AgentSnapshot& agents,
                                        const MobileFilterSet& filters, const FilterRun& run) {
  MarkMobileNewListing(record);
  return DispatchMobileVehicle(std::move(record), agents, filters, run);
}

namespace {

void InitReader(ZRServerReader& reader, std::string MarketServerConfig::*host, const char* path,
                WebAccountKind account, const char* tag) {
  const std::string routed = theConfig.GetText(host);
  reader.baseUrl = routed.empty() ? std::string() : "http://" + routed;
  reader.interfacePath = path;
  reader.account = account;
  reader.tag = tag;
}

}  // namespace

void InitMobileZRServerReader(ZRServerReader& reader) {
  InitReader(reader, &MarketServerConfig::mobileSpiderHost, "/MobileInterface/GetData.aspx",
             WebAccountKind::MobileFeed, "New");
}

void InitAS24ZRServerReader(ZRServerReader& reader) {
  InitReader(reader, &MarketServerConfig::autoscoutSpiderHost, "/AutoscoutInterface/GetData.aspx",
             WebAccountKind::AS24Feed, "AS24");
}

// Keeps references to the reader and the terminate flag, so both must outlive the runner. The run
// function has to clear reader.busy at its end, as the two feed functions do; otherwise
// StartIfIdle would refuse from then on.
ServerFeedRunner::ServerFeedRunner(ZRServerReader& reader, Run run, HitTextReceiver* receiver,
                                   const std::atomic<bool>& terminate)
    : reader_(reader), run_(run), receiver_(receiver), terminate_(terminate) {}

// Waits for a run in progress; set the terminate flag first to keep that wait short.
ServerFeedRunner::~ServerFeedRunner() { Join(); }

bool ServerFeedRunner::StartIfIdle() {
  if (reader_.busy.load()) return false;
  // The last run is over, but its thread may still need joining before the worker can start again.
  Join();
  // Set before the thread starts: a second call that comes before the worker reaches its BusyGuard
  // would otherwise find the reader idle. Test and store are separate steps, so calls have to come
  // from one thread.
  reader_.busy.store(true);
  worker_.Start([this] { run_(reader_, receiver_, terminate_); });
  return true;
}

void ServerFeedRunner::Join() { worker_.Join(); }

bool ServerFeedRunner::JoinWithin(std::chrono::milliseconds bound) { return worker_.JoinWithin(bound); }
