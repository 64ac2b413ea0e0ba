/*
 * Decides under one lock whether a prefix still has room today, then writes the file and the log
 * line after the lock is released, so that slow output does not hold up other threads.
 */
#include "feeds/FeedDumps.h"

#include <map>
#include <mutex>

#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/Clock.h"

namespace {

struct DayCount {
  std::string day;
  int count = 0;
};

std::mutex& DumpLock() {
  static std::mutex mu;
  return mu;
}

std::map<std::string, DayCount>& DumpCounts() {
  static std::map<std::string, DayCount> counts;
  return counts;
}

}  // namespace

bool DumpMalformedRecord(const std::string& prefix, const std::string& text) {
  const std::string day = FormatLocalTimeText(NowTime(), "%Y-%m-%d");
  bool write = false;
  bool announce = false;
  {
    std::lock_guard<std::mutex> lock(DumpLock());
    DayCount& entry = DumpCounts()[prefix];
    // A new prefix has an empty day and so starts here too.
    if (entry.day != day) entry = DayCount{day, 0};
    write = entry.count < kDumpsPerDay;
    announce = entry.count == kDumpsPerDay;
    // Counting stops at 101: call 101 still finds 100 and announces the limit, later calls find
    // 101 and stay silent.
    if (entry.count <= kDumpsPerDay) ++entry.count;
  }
  if (write) TheLogger().DumpXml(text, prefix);
  if (announce)
    TheLogger().Log("Fehlerhafte Daten: " + std::to_string(kDumpsPerDay) + " Dateien \"" + prefix +
                    "\" heute geschrieben, weitere werden heute nicht gespeichert.");
  return write;
}

void ResetDumpCounts() {
  std::lock_guard<std::mutex> lock(DumpLock());
  DumpCounts().clear();
}
