/*
 * Reads and rewrites single values of a key=value text file. No content is cached: each GetValue
 * or SetValue reads the whole file again, creating it empty if needed, and splits it into lines.
 * SetValue then builds the complete new text in memory and replaces the file with it. There is no
 * lock across reading and writing, so two writers at the same time could lose one of the changes.
 */
#include "config/OldStyleConfig.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "core/Convert.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "platform/AtomicFile.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"

namespace {

// The lines of the file as a text-mode reader sees them: split at LF, one CR
// before the LF dropped.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // A line end at the very end of the file yields no extra empty line: "a=1\r\nb=2\r\n" gives
  // "a=1" and "b=2". Without this, every rewrite would add a blank line.
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return lines;
}

bool KeyIs(const std::string& line, const std::string& key) {
  std::size_t eq = line.find('=');
  // Both tests are on the part before the first "=", so "proxy_name2=x" does not match the key
  // "proxy_name".
  return eq != std::string::npos && line.compare(0, eq, key) == 0 && eq == key.size();
}

std::string TrimBlanks(const std::string& s) {
  const char* ws = " \t\r\n";
  std::size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(ws);
  return s.substr(a, b - a + 1);
}

void ReportFileError(const std::string& where, const std::string& text) {
  TheLogger().WriteError(where, "Dateifehler", text);
}

// Reads the whole file, creating it empty when it does not exist.
bool ReadOrCreate(const std::string& path, std::string& bytes, const std::string& where) {
  bool missing = false;
  std::string why;
  if (ReadWholeFile(ToFsPath(path), &bytes, &missing, &why)) return true;
  bytes.clear();
  if (!missing) {
    ReportFileError(where, why);
    return false;
  }
  // Opened without O_TRUNC, so a file that another process created since the failed read keeps its
  // content.
  int fd = ::open(ToFsPath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    ReportFileError(where, "Datei " + PathText(path) + " kann nicht angelegt werden: " +
                               std::error_code(errno, std::generic_category()).message());
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace

OldStyleConfig::OldStyleConfig(std::string fileName) : fileName_(std::move(fileName)) {}

OldStyleConfig::~OldStyleConfig() = default;

std::string OldStyleConfig::FilePath() const { return GetConfigFolder() + "/" + fileName_; }

std::string OldStyleConfig::GetValue(const std::string& key) const {
  std::string bytes;
  if (!ReadOrCreate(FilePath(), bytes, "OldStyleConfig::GetValue")) return {};
  for (const std::string& line : SplitLines(bytes)) {
    // KeyIs has made sure that the "=" stands right after the key, so the value starts at
    // key.size() + 1.
    if (KeyIs(line, key)) return TrimBlanks(line.substr(key.size() + 1));
  }
  return {};
}

void OldStyleConfig::SetValue(const std::string& key, const std::string& value) const {
  const std::string path = FilePath();
  std::string bytes;
  // Stopping here matters: going on with empty bytes would replace a file that merely could not be
  // read by a single line.
  if (!ReadOrCreate(path, bytes, "OldStyleConfig::SetValue")) return;
  std::string out;
  bool found = false;
  for (const std::string& line : SplitLines(bytes)) {
    if (KeyIs(line, key)) {
      out += key + "=" + value;
      found = true;
    } else {
      out += line;
    }
    // Every line gets CR LF, also one that ended in a bare LF or a last line that had no line end.
    out += "\r\n";
  }
  if (!found) out += key + "=" + value + "\r\n";
  std::string error;
  if (!AtomicWriteFile(path, out, &error)) ReportFileError("OldStyleConfig::SetValue", error);
}

void OldStyleConfig::SetValue(const std::string& key, int value) const { SetValue(key, IntToString(value)); }

std::string MakeEmptyString() { return std::string(); }
