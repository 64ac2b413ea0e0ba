/*
 * Computes which main-window timers to arm or kill, what one reader tick has to do, and the memory
 * lines for the run log. Each function works from its arguments alone and touches no timer, so the
 * caller must carry out what is returned. BcaGateOpen supplies part of the condition that
 * FeedReaderTick receives.
 */
#include "app/MainTimers.h"

#include <cstdint>

namespace main_timers {

std::vector<std::pair<int, int>> StartupTimers(const SearchSettings& s) {
  std::vector<std::pair<int, int>> armed = {{kAgentScheduler, 5000}, {kAgentTable, 15000}};
  if (s.useReaderInterfaces) {
    armed.emplace_back(kAutoscoutReader, 5000);
    if (s.useMobileOverSpider) armed.emplace_back(kMobileReader, 5000);
    if (s.useMobileOverPartner) armed.emplace_back(kLiveFeed, 5000);
    if (s.filterBcaVehicles) armed.emplace_back(kBcaLiveSearch, 2000);
    armed.emplace_back(kEasyautosale, 5000);
    armed.emplace_back(kStatusLine, 1000);
  }
  armed.emplace_back(kQuickFilter, 2000);
  return armed;
}

std::vector<int> TimersKilledAtExit() {
  // Also names kHourly and kAfterInit, which StartupTimers does not arm.
  return {kStatusLine,    kAgentTable,      kAgentScheduler, kHourly,       kQuickFilter, kAutoscoutReader,
          kMobileReader,  kLiveFeed,        kBcaLiveSearch,  kEasyautosale, kAfterInit};
}

ReaderTick FeedReaderTick(bool terminating, bool conditionMet, bool readerBusy) {
  ReaderTick tick;
  if (!conditionMet && !terminating) return tick;
  tick.kill = true;
  if (terminating) return tick;
  // A busy reader is not started again, but the timer is still rearmed, so a later tick gets
  // another try.
  tick.start = !readerBusy;
  tick.paintLamp = true;
  tick.rearm = true;
  return tick;
}

bool BcaGateOpen(bool hasBcaAgent, bool filterBcaVehicles, bool firstLiveSearchEnded) {
  // One false input is enough to open the gate: without a BCA agent the readers need not wait.
  return !(hasBcaAgent && filterBcaVehicles && !firstLiveSearchEnded);
}

}  // namespace main_timers

namespace main_timers {

namespace {

// The value in kB of a "/proc/meminfo" line; 0 when missing.
std::uint64_t MeminfoKb(std::string_view text, std::string_view key) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    // The strict size test keeps line[key.size()] in range, and the colon stops a key from
    // matching a longer name that begins with it.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      std::uint64_t value = 0;
      for (std::size_t i = key.size() + 1; i < line.size(); ++i) {
        const char c = line[i];
        // Blanks before the number are skipped and the first non-digit after it ends the scan:
        // "MemTotal:  2048 kB" gives 2048.
        if (c >= '0' && c <= '9') value = value * 10 + static_cast<std::uint64_t>(c - '0');
        else if (value > 0) break;
      }
      return value;
    }
    pos = end + 1;
  }
  return 0;
}

}  // namespace

std::vector<std::string> MemoryLogLines(std::string_view meminfo) {
  const std::uint64_t total = MeminfoKb(meminfo, "MemTotal");
  const std::uint64_t available = MeminfoKb(meminfo, "MemAvailable");
  const std::uint64_t commitLimit = MeminfoKb(meminfo, "CommitLimit");
  const std::uint64_t committed = MeminfoKb(meminfo, "Committed_AS");
  // The values are unsigned, so a commitment above the limit would wrap to a huge number; it
  // counts as 0 instead.
  const std::uint64_t freeCommit = commitLimit > committed ? commitLimit - committed : 0;
  // The division drops the remainder: 2047 kB is shown as 1 MB.
  auto mb = [](std::uint64_t kb) { return std::to_string(kb / 1024) + " MB"; };
  return {"TotalPhysicalMemory: " + mb(total), "FreePhysicalMemory: " + mb(available),
          "TotalVirtualMemory: " + mb(commitLimit), "FreeVirtualMemory: " + mb(freeCommit)};
}

}  // namespace main_timers
