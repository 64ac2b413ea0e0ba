#pragma once
// FilterReasonLog: the daily filter-reason files "FilterReasons %Y-%m-%d.txt"
// in the "Logs" folder, where the feed filters write why no agent took a
// vehicle - one block per vehicle:
//   "AdId: <id>\t Fahrzeug: <make model text>\t Datum: <dd.mm.yy - HH:MM:SS >"
//   "Reason\t\t\tAgentenname"
//   "<reason>\t\t\t<agent name>"   (one line per rejecting agent)
//   ""                              (lines end in CR LF)
//
// One writer per process (TheFilterReasonLog) serialises the blocks of all
// feed threads, so blocks never interleave. It keeps the day's file open and
// flushes after every block; at a change of day (or of the logs folder) it
// opens the new day's file and removes filter-reason files older than three
// days. A day's file stops growing at the size cap (one run-log line says so);
// a file that cannot be opened gives one error-log line a day and the block is
// dropped - the filters go on.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct FilteredOutContainer;

class FilterReasonLog {
 public:
  static constexpr std::uintmax_t kDefaultCapBytes = 50ull * 1024 * 1024;

  explicit FilterReasonLog(std::uintmax_t capBytes = kDefaultCapBytes) : capBytes_(capBytes) {}
  ~FilterReasonLog();
  FilterReasonLog(const FilterReasonLog&) = delete;
  FilterReasonLog& operator=(const FilterReasonLog&) = delete;

  // The block of one vehicle's records (the first record gives the head line).
  static std::string FormatBlock(const std::vector<FilteredOutContainer>& records);
  // The same in pieces, for a writer that has no records: the head lines of
  // the vehicle (from the record's adId, vehicleText and timeStamp), one line
  // per rejecting agent, and the end of the block.
  static void AppendBlockHead(std::string& block, const FilteredOutContainer& head);
  static void AppendBlockLine(std::string& block, std::string_view reason, std::string_view agentName);
  static void AppendBlockEnd(std::string& block) { block += "\r\n"; }
  // Appends one block to today's file in the current logs folder. Any thread.
  void WriteBlock(const std::string& block);
  // Today's file in `logsFolder` (the current one, as the caller resolved it:
  // FilterRun) has reached the cap: a block written now would be dropped, so
  // the filters need not format one. False before the file was first opened
  // (WriteBlock finds out). Nothing is built while the file takes blocks. Any
  // thread.
  bool TodayFull(std::string_view logsFolder);
  // Closes the open file (the next block opens it again).
  void Close();

 private:
  bool OpenLocked(const std::string& folder, const std::string& day);
  void CloseLocked();
  // The path of today's file in the current logs folder, and the day; the
  // day text is kept per second of the clock (under mu_).
  std::string TodayPathLocked(std::string& day);
  const std::string& TodayLocked();

  const std::uintmax_t capBytes_;
  std::mutex mu_;
  std::FILE* file_ = nullptr;
  std::string path_;            // of the open file
  std::string day_;             // day of the open file
  std::uintmax_t size_ = 0;     // bytes in the open file
  bool capped_ = false;         // the day's file reached the cap
  std::string openErrorDay_;    // day of the last open-error line
  std::string cleanedDay_;      // day the old files were last removed
  long long dayTime_ = -1;      // the clock's second dayText_ was made for
  std::string dayText_;
};

// The one writer of the process.
FilterReasonLog& TheFilterReasonLog();
