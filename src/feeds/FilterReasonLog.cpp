/*
 * Turns the rejection records of a vehicle into a text block and appends it to a file named after
 * the day, with one mutex guarding the open file, its size and the cached day text. WriteBlock
 * works out today's path for each block and goes through OpenLocked when that path is not the open
 * one, so a new day needs no timer. Methods ending in Locked expect the caller to hold mu_.
 * TodayFull lets a caller skip the formatting once WriteBlock has set the cap flag.
 */
#include "feeds/FilterReasonLog.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/RecordConvert.h"
#include "feeds/ZRServerFilterBase.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFilePrefix = "FilterReasons";
constexpr auto kMaxAge = std::chrono::hours(72);

// Removes the filter-reason files of the folder last changed more than three days ago.
void RemoveOldFiles(const std::string& folder) {
  // A missing folder sets ec and ends the loop before its first pass. Each file has its own
  // fileEc, so one that cannot be read or removed does not stop the walk.
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(ToFsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = FromFsPath(it->path().filename());
    if (name.rfind(kFilePrefix, 0) != 0) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto changed = fs::last_write_time(it->path(), fileEc);
    if (!fileEc && now - changed > kMaxAge) fs::remove(it->path(), fileEc);
  }
}

}  // namespace

FilterReasonLog::~FilterReasonLog() { Close(); }

std::string FilterReasonLog::FormatBlock(const std::vector<FilteredOutContainer>& records) {
  if (records.empty()) return {};
  std::string block;
  AppendBlockHead(block, records.front());
  for (const FilteredOutContainer& r : records) AppendBlockLine(block, r.reason, r.agentName);
  AppendBlockEnd(block);
  return block;
}

void FilterReasonLog::AppendBlockHead(std::string& block, const FilteredOutContainer& head) {
  block += "AdId: ";
  block += head.adId;
  block += "\t Fahrzeug: ";
  block += record_convert::Trim(head.vehicleText);
  block += "\t Datum: ";
  block += head.timeStamp;
  block += "\r\nReason\t\t\tAgentenname\r\n";
}

void FilterReasonLog::AppendBlockLine(std::string& block, std::string_view reason, std::string_view agentName) {
  block += reason;
  block += "\t\t\t";
  block += agentName;
  block += "\r\n";
}

// The comparison is for inequality, so a clock set back also renews the text. The reference points
// at a member and is valid only while mu_ is held.
const std::string& FilterReasonLog::TodayLocked() {
  const auto now = static_cast<long long>(NowTime());
  if (now != dayTime_ || dayText_.empty()) {
    dayText_ = FormatLocalTimeText(static_cast<std::time_t>(now), "%Y-%m-%d");
    dayTime_ = now;
  }
  return dayText_;
}

// Must build the same text as OpenLocked stores in path_; otherwise WriteBlock would reopen the
// file for each block and lose capped_.
std::string FilterReasonLog::TodayPathLocked(std::string& day) {
  day = TodayLocked();
  std::string path = GetLogsFolder();
  path += "/";
  path += kFilePrefix;
  path += " ";
  path += day;
  path += ".txt";
  return path;
}

bool FilterReasonLog::TodayFull(std::string_view logsFolder) {
  std::lock_guard<std::mutex> lock(mu_);
  // CloseLocked leaves capped_ as it was, so the file_ test is needed too.
  if (!file_ || !capped_) return false;
  // The open file is today's file of that folder: path_ is
  // "<folder>/FilterReasons <day>.txt", compared piece by piece.
  std::string_view rest = path_;
  const auto take = [&rest](std::string_view piece) {
    if (rest.substr(0, piece.size()) != piece) return false;
    rest.remove_prefix(piece.size());
    return true;
  };
  return take(logsFolder) && take("/") && take(kFilePrefix) && take(" ") && take(TodayLocked()) && take(".txt") &&
         rest.empty();
}

void FilterReasonLog::WriteBlock(const std::string& block) {
  if (block.empty()) return;
  // Filled under the lock but logged after its release, so this line does not hold up other
  // writers.
  std::string capLine;
  {
    std::lock_guard<std::mutex> lock(mu_);
    std::string day;
    const std::string path = TodayPathLocked(day);
    if (!file_ || path != path_) {
      if (!OpenLocked(GetLogsFolder(), day)) return;
    }
    // Tested after the reopening, because OpenLocked clears the flag for a new file.
    if (capped_) return;
    // Blocks are written whole or not at all. With a cap of 100 and 90 bytes in the file, a block
    // of 10 still goes in; one of 11 sets capped_, and after that even a block of 5 is dropped.
    if (size_ + block.size() > capBytes_) {
      capped_ = true;
      capLine = "Filtergründe: " + PathText(path_) + " hat die Größengrenze erreicht; heute werden keine weiteren "
                "Filtergründe geschrieben.";
    } else {
      const std::size_t written = std::fwrite(block.data(), 1, block.size(), file_);
      std::fflush(file_);
      size_ += written;
    }
  }
  if (!capLine.empty()) TheLogger().Log(capLine);
}

bool FilterReasonLog::OpenLocked(const std::string& folder, const std::string& day) {
  CloseLocked();
  // A reopening on the same day skips the folder scan.
  if (cleanedDay_ != day) {
    RemoveOldFiles(folder);
    cleanedDay_ = day;
  }
  std::error_code ec;
  fs::create_directories(ToFsPath(folder), ec);
  const std::string path = folder + "/" + kFilePrefix + " " + day + ".txt";
  // Append mode keeps the day's earlier blocks, and binary mode leaves the CR LF pairs as they
  // are.
  file_ = std::fopen(ToFsPath(path).c_str(), "ab");
  if (!file_) {
    if (openErrorDay_ != day) {
      openErrorDay_ = day;
      TheLogger().LogError("ZRServerFilterBase::WriteFilterReasons", "",
                           "Datei " + PathText(path) + " konnte nicht geöffnet werden");
    }
    return false;
  }
  path_ = path;
  day_ = day;
  // Counting starts from what the file already holds, so the cap also spans restarts of the
  // program.
  const auto size = fs::file_size(ToFsPath(path), ec);
  size_ = ec ? 0 : size;
  capped_ = false;
  return true;
}

void FilterReasonLog::CloseLocked() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

void FilterReasonLog::Close() {
  std::lock_guard<std::mutex> lock(mu_);
  CloseLocked();
}

FilterReasonLog& TheFilterReasonLog() {
  static FilterReasonLog log;
  return log;
}
