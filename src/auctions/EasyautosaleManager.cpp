/*
 * Searches the easyautosale feeds on a worker thread and reports listings that match an agent. A
 * run takes the make words in turn: it fetches and parses a feed, drops the listings already in
 * the table, gives the rest to the delegate and then filters them against the current agent
 * snapshot. The reader's busy flag keeps runs from overlapping, and two stop flags, the program's
 * and the manager's own, can end a run between feeds or listings.
 */
#include "auctions/EasyautosaleManager.h"

#include <exception>
#include <memory>
#include <utility>

#include "auctions/EasyautosaleFilter.h"
#include "auctions/EasyautosaleRss.h"
#include "config/ApplicationConfig.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/WebGrab.h"
#include "feeds/AgentSnapshot.h"
#include "platform/Sleeper.h"

namespace {

constexpr const char* kRunPlace = "EasyautosaleManager::LoadVehiclesLiveSearchInThread";
// A feed of a popular make holds a few thousand items.
constexpr std::size_t kMaxFeedBytes = 32u << 20;

// Clears the reader's busy flag however the run ends.
class BusyClear {
 public:
  // Only clears the flag; StartLiveSearch sets it. The reader may be null, as a run called
  // directly needs none.
  explicit BusyClear(SourceReaderRecord* reader) : reader_(reader) {}
  ~BusyClear() {
    if (reader_) reader_->busy.store(false);
  }
  // A copy would clear the flag on its own destruction, possibly while the run is still going.
  BusyClear(const BusyClear&) = delete;
  BusyClear& operator=(const BusyClear&) = delete;

 private:
  SourceReaderRecord* reader_;
};

}  // namespace

// The flag is held by reference and must outlive the manager.
EasyautosaleManager::EasyautosaleManager(const std::atomic<bool>& terminate) : terminate_(terminate) {}

EasyautosaleManager::~EasyautosaleManager() {
  // Set before joining, or the wait would last for all remaining feeds.
  stop_.store(true);
  Join();
}

bool EasyautosaleManager::StartLiveSearch() {
  if (!reader_ || reader_->busy.load() || stop_.load()) return false;
  // A finished thread stays joinable, and assigning to a joinable std::thread terminates the
  // program.
  Join();
  // Set here rather than in the worker, so a second call right after this one already sees it.
  reader_->busy.store(true);
  worker_ = std::thread([this] { LoadVehiclesLiveSearch(); });
  return true;
}

void EasyautosaleManager::Join() {
  if (worker_.joinable()) worker_.join();
}

bool EasyautosaleManager::AddIfNew(const CarContainerPtr& listing) {
  if (!listing) return false;
  std::lock_guard<std::mutex> lock(tableLock_);
  // An existing entry is left untouched, so the first listing with a link wins, also when a feed
  // repeats the link. Map and vector grow together under the lock.
  const auto [it, added] = vehicleTable_.try_emplace(listing->vehicleId.str(), listing);
  if (!added) return false;
  vehicles_.push_back(listing);
  return true;
}

std::size_t EasyautosaleManager::KnownCount() const {
  std::lock_guard<std::mutex> lock(tableLock_);
  return vehicles_.size();
}

void EasyautosaleManager::LoadVehiclesLiveSearch() {
  BusyClear clear(reader_);
  try {
    bool anyFetched = false;
    std::size_t failed = 0;
    std::string lastFailure;
    const auto makeWords = EasyautosaleMakeWords();
    for (const std::string_view makeWord : makeWords) {
      if (Stopping()) return;
      bool fetched = false;
      std::string failure;
      // Leaving here skips the lines after the loop, so a stopped run changes neither of the two
      // result flags.
      if (!ReadFeed(makeWord, fetched, failure)) return;
      anyFetched = anyFetched || fetched;
      if (!fetched) {
        ++failed;
        lastFailure = std::move(failure);
      }
    }
    // The dealer learns of feeds that gave nothing, in one line a run.
    if (failed > 0)
      TheLogger().Log(std::string(kEasyautosaleLoadFailed) + ": " + std::to_string(failed) + " von " +
                      std::to_string(makeWords.size()) + " Feeds (" + lastFailure + ")");
    lastRunLoadedNothing_.store(!anyFetched);
    // A run in which no feed answered (no connection) is not the first pass
    // whose hits stay quiet; the next run is.
    if (anyFetched && !firstLiveSearchDone_.exchange(true)) TheLogger().Log("Erste Easyautosale Livesuche beendet");
  } catch (const std::exception& e) {
    // An exception leaving the thread function would terminate the program.
    TheLogger().LogError(kRunPlace, "Exception", std::string(e.what()).substr(0, 255));
  }
}

bool EasyautosaleManager::ReadFeed(std::string_view makeWord, bool& fetched, std::string& failure) {
  std::string body;
  {
    CWebGrab grab;
    grab.SetTimeout(timing_.receiveTimeoutMs);
    grab.SetMaxBodyBytes(kMaxFeedBytes);
    grab.SetProxy(theConfig.GetProxy());
    // The end (destructor) ends a feed read under way.
    grab.SetCancelFlag(&stop_);
    const bool got = grab.GetFile(EasyautosaleFeedUrl(makeWord), body, kEasyautosaleUserAgent);
    // Only an answer of 200 carries a feed.
    if (!got || grab.GetStatusCode() != 200) {
      // A 404 gives "Server antwortet mit 404"; with no status at all the server counts as
      // unreachable. Either way the run goes on with the next feed.
      failure = grab.GetStatusCode() > 0 ? "Server antwortet mit " + std::to_string(grab.GetStatusCode())
                                         : std::string("Feed-Server nicht erreichbar");
      return true;
    }
  }
  EasyautosaleFeedRead read = ParseEasyautosaleRss(std::move(body), makeWord);
  if (!read.recognised) {
    TheLogger().Log("Easyautosale Feed nicht lesbar: " + std::string(makeWord) + " (" + read.error + ")");
    failure = "Feed nicht lesbar";
    return true;
  }
  // Set before the listings are looked at, so a readable feed without new listings still counts as
  // fetched.
  fetched = true;
  if (read.brokenItems > 0)
    TheLogger().Log("Easyautosale Feed " + std::string(makeWord) + ": " + std::to_string(read.brokenItems) +
                    " Einträge nicht lesbar");

  CarContainerArray kept;
  kept.reserve(read.listings.size());
  for (CarContainerPtr& listing : read.listings) {
    if (Stopping()) return false;
    if (AddIfNew(listing)) kept.push_back(std::move(listing));
  }
  read.listings.clear();  // the known ones go here
  if (delegate_) delegate_->VehiclesLoaded(std::string(makeWord), kept);

  if (kept.empty()) return true;
  const EasyautosaleFilter filter;
  // Holding the pointer keeps one snapshot alive for the whole feed; a newer one takes effect with
  // the next feed.
  const std::shared_ptr<const AgentSnapshot> agents = CurrentAgentSnapshot();
  HitTextReceiver* window = reader_ ? reader_->ownerWindow : nullptr;
  for (const CarContainerPtr& listing : kept) {
    if (Stopping()) return false;
    const std::string hit = filter.Filter(*listing, *agents);
    if (hit.empty()) continue;
    if (window) window->OnHitText(hit);
    // The sleeper is given only the program's flag, so the manager's own stop is checked after the
    // pause.
    if (!TheSleeper().Sleep(timing_.hitPause, &terminate_) || stop_.load()) return false;
  }
  return true;
}
