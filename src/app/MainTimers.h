#pragma once
// The main window's timer table: the ids, their periods, which of them the
// second start-up stage arms for a combination of settings, which the exit
// kills, and the decision of the feed-reader starters. Widget-free; the
// window (TamaroDlgTimers.cpp) carries the decisions out on its UI thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace main_timers {

constexpr int kStatusLine = 101;        // 1 s: status line
constexpr int kAgentTable = 102;        // 15 s: agent table refresh
constexpr int kHourly = 106;            // 1 h: memory log and version check
constexpr int kAfterInit = 108;         // 800 ms once: second start-up stage
constexpr int kAutoscoutReader = 181;   // 5 s, then 2 s: AutoScout24 feed reader
constexpr int kMobileReader = 185;      // 5 s, then 2 s: Mobile feed reader
constexpr int kBcaLiveSearch = 190;     // 2 s, then 6 h: BCA live search
constexpr int kEasyautosale = 191;      // 5 s, then 2 h: easyautosale load
constexpr int kLiveFeed = 192;          // 5 s, then 10/15/30 s: push feed supervision
constexpr int kAgentScheduler = 261;    // 5 s: agent scheduler
constexpr int kQuickFilter = 381;       // 2 s: quick filter of the agent list

constexpr int kHourlyPeriodMs = 3600000;
constexpr int kAfterInitDelayMs = 800;
constexpr int kReaderRepeatMs = 2000;
constexpr int kBcaRepeatMs = 21600000;
constexpr int kEasyautosaleRepeatMs = 7200000;

// The settings the arming depends on.
struct SearchSettings {
  bool useReaderInterfaces = true;   // "Neue Fahrzeuge suchen"
  bool useMobileOverSpider = false;
  bool useMobileOverPartner = true;
  bool filterBcaVehicles = true;
};

// The timers the second start-up stage arms, in its order, with their first
// period: 261 and 102 always; with the search on 181, 185 (Mobile feed
// server), 192 (push feed), 190 (BCA), 191 and 101; then 381 always.
std::vector<std::pair<int, int>> StartupTimers(const SearchSettings& settings);

// The timers the exit kills, in its order; 190 and 191 too, so no loader
// starts while the program ends.
std::vector<int> TimersKilledAtExit();

// One tick of a feed-reader starter (181, 185).
struct ReaderTick {
  bool kill = false;       // the timer is killed (and set again only with rearm)
  bool rearm = false;      // set the timer again with kReaderRepeatMs
  bool start = false;      // toggle the blink flag, mark busy, start the reader
  bool paintLamp = false;  // colour the reader's lamp
};
// conditionMet: an active agent of the reader's market exists and the BCA
// gate is open. When it is not met the timer keeps firing with its period
// and nothing happens; once the program ends the timer stops for good.
ReaderTick FeedReaderTick(bool terminating, bool conditionMet, bool readerBusy);

// The BCA gate of the feed readers: closed while a BCA agent exists, the BCA
// source is on and its first live search has not ended (whether it succeeded
// or not).
bool BcaGateOpen(bool hasBcaAgent, bool filterBcaVehicles, bool firstLiveSearchEnded);

// The four run-log lines of the hourly memory log from the text of
// /proc/meminfo: physical memory (MemTotal, MemAvailable) and the memory the
// system may commit (CommitLimit, minus Committed_AS), in mebibytes.
std::vector<std::string> MemoryLogLines(std::string_view meminfo);

}  // namespace main_timers
