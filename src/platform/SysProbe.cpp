/*
 * Gathers facts about the machine and the process from /proc, the os-release files and libc calls.
 * Reading and parsing are kept apart: a Probe function fetches a text and hands it to a Parse
 * function, which works on whatever string it is given. The line-based parsers share ForEachLine,
 * and KbValue serves both meminfo and status. No call keeps state for the next one. Failure shows
 * as false, zero or an empty string, or leads to a fallback value.
 */
#include "platform/SysProbe.h"

#include "platform/SafeWrite.h"

#include <climits>
#include <cstdlib>
#include <limits>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace {

// The lines of a text, one at a time.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a line break is still delivered, and a final line break adds no empty
    // line: "a\nb\n" gives "a" and "b".
    if (end == std::string_view::npos) end = text.size();
    f(text.substr(pos, end - pos));
    pos = end + 1;
  }
}

// "Key:   12345 kB" -> 12345 * 1024 bytes. The unit is always kB in these files.
bool KbValue(std::string_view line, std::string_view key, std::uint64_t* bytes) {
  // The size test comes first because it keeps line[key.size()] in range. The colon must follow
  // the key directly, so a longer name that merely starts with the key does not match.
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') return false;
  std::string_view rest = line.substr(key.size() + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::uint64_t v = 0;
  bool any = false;
  while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
    unsigned d = static_cast<unsigned>(rest.front() - '0');
    // Tested before the multiplication, since unsigned overflow would wrap silently.
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
    v = v * 10 + d;
    any = true;
    rest.remove_prefix(1);
  }
  if (!any) return false;
  if (v > std::numeric_limits<std::uint64_t>::max() / 1024) return false;
  *bytes = v * 1024;
  return true;
}

bool ParseHex(std::string_view s, std::uint64_t* out) {
  // Sixteen hex digits fill 64 bits, so this limit keeps the shift below from losing the upper
  // ones.
  if (s.empty() || s.size() > 16) return false;
  std::uint64_t v = 0;
  for (char c : s) {
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    v = (v << 4) | d;
  }
  *out = v;
  return true;
}

}  // namespace

std::string ProbeExecutablePath() {
  std::vector<char> buf(PATH_MAX + 1);
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

bool ParseMemInfo(std::string_view text, MemoryReading* out) {
  std::uint64_t total = 0, available = 0, freeMem = 0, swapTotal = 0, swapFree = 0;
  bool haveTotal = false, haveAvailable = false, haveFree = false;
  ForEachLine(text, [&](std::string_view line) {
    std::uint64_t v;
    if (KbValue(line, "MemTotal", &v)) {
      total = v;
      haveTotal = true;
    } else if (KbValue(line, "MemAvailable", &v)) {
      available = v;
      haveAvailable = true;
    } else if (KbValue(line, "MemFree", &v)) {
      freeMem = v;
      haveFree = true;
    } else if (KbValue(line, "SwapTotal", &v)) {
      swapTotal = v;
    } else if (KbValue(line, "SwapFree", &v)) {
      swapFree = v;
    }
  });
  // Nothing is written to out before this test, so a failed parse leaves the caller's reading
  // untouched.
  if (!haveTotal) return false;
  out->totalBytes = total;
  out->swapTotalBytes = swapTotal;
  out->swapFreeBytes = swapFree;
  out->availableBytes = haveAvailable ? available : (haveFree ? freeMem : 0);
  return true;
}

bool ProbeMemory(MemoryReading* out) {
  std::string text;
  if (!ReadWholeFile("/proc/meminfo", &text)) return false;
  return ParseMemInfo(text, out);
}

bool ParseStatusVmSize(std::string_view text, std::uint64_t* bytes) {
  bool found = false;
  ForEachLine(text, [&](std::string_view line) {
    // Testing found first keeps the first match and stops a later line from overwriting bytes.
    if (!found && KbValue(line, "VmSize", bytes)) found = true;
  });
  return found;
}

std::uint64_t ProbeProcessVirtualBytes() {
  std::string text;
  std::uint64_t bytes = 0;
  if (ReadWholeFile("/proc/self/status", &text) && ParseStatusVmSize(text, &bytes)) return bytes;
  return 0;
}

std::uint64_t ParseMapsTop(std::string_view text) {
  std::uint64_t top = 0;
  ForEachLine(text, [&](std::string_view line) {
    // "start-end perms offset dev inode path"
    std::size_t dash = line.find('-');
    std::size_t blank = line.find(' ');
    // The dash must come before the first blank, or it belongs to a later column. In "7f00-7fff
    // r-xp" the dash is at 4 and the blank at 9, so the four characters "7fff" are the end.
    if (dash == std::string_view::npos || blank == std::string_view::npos || dash > blank) return;
    std::uint64_t end = 0;
    if (!ParseHex(line.substr(dash + 1, blank - dash - 1), &end)) return;
    // The kernel's vsyscall page lies above the user part; it does not count.
    if (line.find("[vsyscall]") != std::string_view::npos) return;
    if (end > top) top = end;
  });
  return top;
}

std::uint64_t ProbeAddressSpaceBytes() {
  struct rlimit rl {};
  // This is the soft limit, the one the kernel enforces.
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) return static_cast<std::uint64_t>(rl.rlim_cur);
  std::string maps;
  std::uint64_t top = 0;
  if (ReadWholeFile("/proc/self/maps", &maps)) top = ParseMapsTop(maps);
  // Without a usable mapping the answer is 128 TiB for 64-bit pointers, else 3 GiB.
  if (top == 0) return sizeof(void*) == 8 ? (std::uint64_t{1} << 47) : (std::uint64_t{3} << 30);
  // A top of 0x7ffffffff000 gives 2^47, and an exact power of two stays as it is. The 2^63 bound
  // matters: one more shift would make size zero and the loop endless.
  std::uint64_t size = 1;
  while (size < top && size < (std::uint64_t{1} << 63)) size <<= 1;
  return size;
}

std::string ParseOsReleasePrettyName(std::string_view text) {
  std::string result;
  ForEachLine(text, [&](std::string_view line) {
    constexpr std::string_view key = "PRETTY_NAME=";
    if (line.substr(0, key.size()) != key) return;
    std::string_view v = line.substr(key.size());
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    std::string out;
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
      char q = v.front();
      // Copies up to the matching quote, or to the end of the line when there is none. A backslash
      // escapes the next character only within double quotes.
      for (std::size_t i = 1; i < v.size() && v[i] != q; ++i) {
        if (q == '"' && v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
      }
    } else {
      out.assign(v);
    }
    // A later assignment replaces an earlier one, as it would in a shell.
    result = out;
  });
  return result;
}

std::string ProbeSystemName() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::string text;
    if (ReadWholeFile(file, &text)) {
      std::string name = ParseOsReleasePrettyName(text);
      // A file that is readable but gives no name does not end the search.
      if (!name.empty()) return name;
    }
  }
  struct utsname u {};
  if (::uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
  return "Linux";
}

std::string ProbeHostName() {
  char buf[HOST_NAME_MAX + 1] = {};
  // The zeroed buffer with one byte held back ends the text even if a cut-off name comes without a
  // terminator.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return std::string(buf);
}

std::string ProbeUserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd pw {};
  struct passwd* result = nullptr;
  // getpwuid_r also returns 0 when there is no entry, leaving result null, so both are tested. The
  // name points into buf and is copied by the return.
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_name &&
      *result->pw_name)
    return result->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}
