/*
 * Temporary folders and byte-exact file helpers for tests. ScopedDataDir points TAMARO_DATA_DIR at
 * a TempDir of its own and puts the former value back before that folder is removed.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so it needs this writable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "tamaro-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code remove_all reports a failure there instead of throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedDataDir::ScopedDataDir() {
  if (const char* v = std::getenv("TAMARO_DATA_DIR")) {
    hadOld_ = true;
    old_ = v;
  }
  setenv("TAMARO_DATA_DIR", dir_.str().c_str(), 1);
}

ScopedDataDir::~ScopedDataDir() {
  if (hadOld_) setenv("TAMARO_DATA_DIR", old_.c_str(), 1);
  else unsetenv("TAMARO_DATA_DIR");
}

std::string ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> SplitCrLf(const std::string& s) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  // "a", CR LF, CR LF, "b" gives "a", "" and "b"; an empty text gives no lines.
  while (pos < s.size()) {
    std::size_t end = s.find("\r\n", pos);
    if (end == std::string::npos) {
      out.push_back(s.substr(pos));
      break;
    }
    out.push_back(s.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}
