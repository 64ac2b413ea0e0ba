#pragma once
// Data folders for benchmarks whose subject writes filter reasons, made once
// per process: one whose today's filter-reason file has reached the day's
// cap (a busy day after the cap: every block is dropped), and one whose file
// is being written. UseReasonFolder points the program (TAMARO_DATA_DIR) at
// one of them; the logs of the run go there too.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/DateText.h"
#include "feeds/FilterReasonLog.h"
#include "platform/Clock.h"

enum class ReasonFile { kPastItsCap, kWritten };

// The path of today's filter-reason file of a data folder.
inline std::string TodaysReasonFile(const std::string& dataFolder) {
  return dataFolder + "/Logs/FilterReasons " + FormatLocalTimeText(NowTime(), "%Y-%m-%d") + ".txt";
}

inline std::string ReasonDataFolder(ReasonFile kind) {
  const auto make = [](bool capped) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamaro-bench-reasons-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directories(pattern + "/Logs");
    const std::string file = TodaysReasonFile(pattern);
    std::ofstream(file, std::ios::binary).flush();
    // A sparse file: the size counts, not the disk.
    if (capped) std::filesystem::resize_file(file, FilterReasonLog::kDefaultCapBytes);
    return pattern;
  };
  static const std::string capped = make(true);
  static const std::string written = make(false);
  return kind == ReasonFile::kPastItsCap ? capped : written;
}

// Points the program at the folder; the process's filter-reason writer
// starts on its file with the next block.
inline std::string UseReasonFolder(ReasonFile kind) {
  const std::string folder = ReasonDataFolder(kind);
  TheFilterReasonLog().Close();
  setenv("TAMARO_DATA_DIR", folder.c_str(), 1);
  return folder;
}

// Empties the written folder's file (between timed steps, when it grows
// large); the writer opens it again with the next block.
inline void EmptyWrittenReasonFile() {
  TheFilterReasonLog().Close();
  std::filesystem::resize_file(TodaysReasonFile(ReasonDataFolder(ReasonFile::kWritten)), 0);
}

// A file opened for appending: the plain way of writing the same bytes.
class PlainAppend {
 public:
  PlainAppend() {
    path_ = ReasonDataFolder(ReasonFile::kWritten) + "/plain-append.txt";
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) std::abort();
  }
  ~PlainAppend() { ::close(fd_); }
  void Write(const std::string& bytes) {
    if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  }
  void Empty() {
    if (::ftruncate(fd_, 0) != 0) std::abort();
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// The bytes of the file from `from` on.
inline std::string BytesFrom(const std::string& path, std::uintmax_t from) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  return std::string(std::istreambuf_iterator<char>(in), {});
}
