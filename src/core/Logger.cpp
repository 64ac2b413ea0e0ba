#include "core/Logger.h"

#include "core/DataFolders.h"
#include "core/LogMask.h"
#include "core/SystemInfo.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/Sleeper.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::recursive_mutex g_logLock;
std::recursive_mutex g_serviceLogLock;

constexpr std::uintmax_t kMiB = 1024 * 1024;
constexpr std::uintmax_t kOversizeMiB = 50;     // a log of more than 50 whole MiB goes
constexpr long long kFilterReasonsAge = 259200;  // 3 days
constexpr long long kOldLogAge = 604800;         // 7 days

std::string TimeText(const char* format) {
  std::tm tm = NowLocal();
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

std::string LineTime() { return TimeText("%Y-%m-%d %H:%M:%S"); }

// The files were written in text mode on Windows: every line feed on disk is CR LF.
std::string TextMode(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16 + 2);
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string WithoutLineFeeds(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\n') out += c;
  return out;
}

fs::path LogsPath() { return ToFsPath(GetLogsFolder()); }

fs::path LogFile(const std::string& fileName) { return ToFsPath(GetLogsFolder() + "/" + fileName); }

// The data folders are made before the first line goes to disk, so nothing of
// a first start is lost.
void EnsureLogsFolder() {
  std::error_code ec;
  if (!fs::is_directory(LogsPath(), ec)) CreateDataFolders();
}

int OpenForAppend(const fs::path& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);  // the dealer's own data
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAndClose(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool AppendToFile(const fs::path& path, const std::string& bytes) {
  int fd = OpenForAppend(path);
  if (fd < 0) return false;
  return WriteAndClose(fd, bytes);
}

bool NameEndsWithNoCase(const std::string& name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         cp1252::EqualsNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

// Calls f(path, stat) for every regular file of the Logs folder whose name fits.
template <typename Match, typename F>
void ForEachLogFile(Match&& match, F&& f) {
  std::error_code ec;
  fs::directory_iterator it(LogsPath(), ec);
  if (ec) return;
  for (const fs::directory_entry& entry : it) {
    if (!match(FromFsPath(entry.path().filename()))) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    f(entry.path(), st);
  }
}

bool IsTxt(const std::string& name) { return NameEndsWithNoCase(name, ".txt"); }

// Needs both locks.
void DeleteOversizedLogsLocked() {
  ForEachLogFile(IsTxt, [](const fs::path& path, const struct stat& st) {
    if (static_cast<std::uintmax_t>(st.st_size) / kMiB > kOversizeMiB) {
      std::error_code ec;
      fs::remove(path, ec);
    }
  });
}

// Both locks, always the log lock first.
class BothLogLocks {
 public:
  BothLogLocks() : log_(g_logLock), service_(g_serviceLogLock) {}

 private:
  std::lock_guard<std::recursive_mutex> log_;
  std::lock_guard<std::recursive_mutex> service_;
};

}  // namespace

std::string ErrorLogHeader(const std::string& clientId) {
  std::string h;
  h += "Programm ID " + clientId + "\n";
  h += "ComputerName " + GetComputerNameText() + "\n";
  h += "UserName " + GetUserNameText() + "\n";
  h += "WinVersion " + GetWindowsVersion() + "\n";
  h += "TotalPhysicalMemory " + GetTotalPhysicalMemory() + "\n";
  h += "FreePhysicalMemory " + GetFreePhysicalMemory() + "\n";
  h += "TotalVirtualMemory " + GetTotalVirtualMemory() + "\n";
  h += "FreeVirtualMemory " + GetFreeVirtualMemory() + "\n";
  h += "\n\n";
  return h;
}

Logger::Logger() : Logger(TimeText("%Y-%m-%d %H-%M-%S")) {}

Logger::Logger(const std::string& start)
    : runLogName_("run " + start + ".txt"),
      soapLogName_("soaplog " + start + ".txt"),
      socketLogName_("socketlog " + start + ".txt"),
      pricingLogName_("einpreiser " + start + ".txt") {}

void Logger::CleanUpLogs() {
  BothLogLocks locks;
  // One pass over the folder for the three rules. Age is the time since the
  // file was last written.
  const auto isFilterReasons = [](const std::string& n) { return cp1252::StartsWithNoCase(n, "FilterReasons"); };
  const long long now = static_cast<long long>(NowTime());
  ForEachLogFile([&](const std::string& n) { return IsTxt(n) || isFilterReasons(n); },
                 [&](const fs::path& path, const struct stat& st) {
                   const std::string name = FromFsPath(path.filename());
                   const long long age = now - static_cast<long long>(st.st_mtime);
                   const bool oversized = static_cast<std::uintmax_t>(st.st_size) / kMiB > kOversizeMiB;
                   if ((IsTxt(name) && (oversized || age > kOldLogAge)) ||
                       (isFilterReasons(name) && age > kFilterReasonsAge)) {
                     std::error_code ec;
                     fs::remove(path, ec);
                   }
                 });
}

bool Logger::Log(const std::string& text) { return WriteLine(text, runLogName_); }

void Logger::LogExtended(const std::string& text) {
  if (extendedRunLogOn_.load()) WriteLine(text, runLogName_);
}

void Logger::LogSocket(const std::string& text) { WriteLine(text, socketLogName_); }
void Logger::LogPricing(const std::string& text) { WriteLine(text, pricingLogName_); }
void Logger::LogLookupHistory(const std::string& text) { WriteLine(text, kLookupHistoryFile); }

bool Logger::WriteLine(const std::string& text, const std::string& fileName) {
  const std::string masked = MaskSecrets(WithoutLineFeeds(text));
  bool written;
  {
    std::lock_guard<std::recursive_mutex> l(g_logLock);
    EnsureLogsFolder();
    // A file error loses the line; the caller learns it from the result.
    written = AppendToFile(LogFile(fileName), TextMode(LineTime() + " : " + masked + "\n"));
  }
  if (showMessages_.load()) ShowMessage(masked);
  return written;
}

void Logger::LogError(const std::string& where, const std::string& what, const std::string& detail,
                      const std::string& fileName) {
  if (showMessages_.load()) ShowMessage(MaskSecrets(what));
  if (errorLogOn_.load()) WriteError(where, what, detail, fileName);
}

void Logger::WriteError(const std::string& where, const std::string& what, const std::string& detail,
                        const std::string& fileName) {
  BothLogLocks locks;
  WriteErrorEntryLocked(where, what, detail, fileName, true);
}

void Logger::LogWebError(const std::string& where, const std::string& what, const std::string& detail) {
  BothLogLocks locks;
  if (!webErrorLogOn_.load()) return;
  WriteErrorEntryLocked(where, what, detail, kWebErrorLogFile, false);
}

bool Logger::WriteErrorEntryLocked(const std::string& where, const std::string& what, const std::string& detail,
                                   const std::string& fileName, bool retry) {
  DeleteOversizedLogsLocked();
  EnsureLogsFolder();
  const fs::path path = LogFile(fileName);
  std::error_code ec;
  const bool existed = fs::exists(path, ec);
  const std::string time = LineTime();
  int fd = OpenForAppend(path);
  if (fd < 0 && retry) {
    SleepUnlessTerminated(std::chrono::milliseconds(1000), nullptr);
    fd = OpenForAppend(path);
  }
  if (fd < 0) return false;
  std::string entry;
  if (!existed) entry += ErrorLogHeader(ClientId());
  entry += time + " -> " + MaskSecrets(what) + "\n";
  entry += MaskSecrets(where) + "\n";
  entry += MaskSecrets(detail) + "\n";
  entry += "\n";
  return WriteAndClose(fd, TextMode(entry));
}

void Logger::LogSoap(const std::string& where, const std::string& what, const std::string& detail) {
  BothLogLocks locks;
  if (!soapLogOn_.load()) return;
  DeleteOversizedLogsLocked();
  EnsureLogsFolder();
  std::string entry = LineTime() + " -> " + MaskSecrets(what) + "\n" + MaskSecrets(where) + "\n";
  if (!detail.empty()) entry += MaskSecrets(detail) + "\n";
  // A file error is swallowed: the callers log from their own error handling.
  AppendToFile(LogFile(soapLogName_), TextMode(entry));
}

void Logger::DumpXml(const std::string& text, const std::string& prefix) {
  const std::string name = prefix + TimeText("%Y-%m-%d %H-%M-%S") + ".xml";
  const std::string masked = MaskSecrets(text);
  std::lock_guard<std::recursive_mutex> l(g_logLock);
  EnsureLogsFolder();
  AppendToFile(LogFile(name), masked);
}

bool Logger::AppendText(const std::string& text, const std::string& fileName) {
  const std::string masked = MaskSecrets(text);
  std::lock_guard<std::recursive_mutex> l(g_logLock);
  EnsureLogsFolder();
  return AppendToFile(LogFile(fileName), masked);
}

void Logger::WriteLastMobileVehicle(const std::string& text) {
  const std::string masked = MaskSecrets(text);
  std::lock_guard<std::recursive_mutex> l(g_serviceLogLock);
  EnsureLogsFolder();
  const fs::path path = LogFile(kLastMobileVehicleFile);
  // The new text replaces the old file in one step, so a reader never sees half of it.
  if (WriteFileReplacing(path, masked)) return;
  SleepUnlessTerminated(std::chrono::milliseconds(1000), nullptr);
  WriteFileReplacing(path, masked);
}

void Logger::CountAS24ServerRecord(bool hit) { ++(hit ? as24Hits_ : as24Records_); }
void Logger::CountMobileServerRecord(bool hit) { ++(hit ? mobileHits_ : mobileRecords_); }
void Logger::CountSocketRecord(bool hit) { ++(hit ? socketHits_ : socketRecords_); }

void Logger::SetShowMessages(bool show) { showMessages_.store(show); }

void Logger::SetWriteErrorLog(int flag) { errorLogOn_.store(flag == 1); }
void Logger::SetWriteWebErrorLog(int flag) { webErrorLogOn_.store(flag == 1); }
void Logger::SetWriteSoapLog(int flag) { soapLogOn_.store(flag == 1); }
void Logger::SetWriteExtendedRunLog(int flag) { extendedRunLogOn_.store(flag == 1); }

void Logger::SetClientId(const std::string& id) {
  std::lock_guard<std::mutex> l(mu_);
  clientId_ = id;
}

std::string Logger::ClientId() const {
  std::lock_guard<std::mutex> l(mu_);
  return clientId_;
}

void Logger::SetMessageSink(MessageSink sink) {
  std::lock_guard<std::mutex> l(mu_);
  sink_ = std::move(sink);
}

void Logger::ShowMessage(const std::string& maskedText) {
  MessageSink sink;
  {
    std::lock_guard<std::mutex> l(mu_);
    sink = sink_;
  }
  if (sink) sink(maskedText);
}

Logger& TheLogger() {
  static Logger* logger = new Logger();
  return *logger;
}
