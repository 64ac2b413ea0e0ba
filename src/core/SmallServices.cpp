/*
 * Implements independent helpers: Base64 text, random draws, file clean-up by wildcard, elapsed
 * seconds and names for exception codes. A RandomRange object owns its generator while
 * DrawRandomRange keeps one per thread; both seed through SeedEngine and share the counter
 * g_seedCount. File clean-up by pattern runs from Matches, which lists the fitting entries of a
 * folder, through a check of age and kind to the removal, and swallows errors on the way. The
 * handler for range messages is shared by all threads and guarded by g_messageMu.
 */
#include "core/SmallServices.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/UserMessage.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"

// ---------------------------------------------------------------- BaseCoder

std::string BaseCoder::Encode(std::string_view text) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of three: 4 bytes need (4 + 2) / 3 * 4 = 8 characters, padding
  // included.
  out.reserve((text.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Reads three bytes as one 24-bit number and writes it as four 6-bit indexes into the alphabet.
  // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
  for (; i + 3 <= text.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{static_cast<unsigned char>(text[i])} << 16) |
                            (std::uint32_t{static_cast<unsigned char>(text[i + 1])} << 8) |
                            std::uint32_t{static_cast<unsigned char>(text[i + 2])};
    out += kAlphabet[(n >> 18) & 0x3F];
    out += kAlphabet[(n >> 12) & 0x3F];
    out += kAlphabet[(n >> 6) & 0x3F];
    out += kAlphabet[n & 0x3F];
  }
  // Zero, one or two bytes remain. Missing low bits count as 0: "M" becomes "TQ==" and "Ma"
  // becomes "TWE=", so the output length stays a multiple of 4.
  const std::size_t rest = text.size() - i;
  if (rest == 1) {
    const std::uint32_t n = std::uint32_t{static_cast<unsigned char>(text[i])} << 16;
    out += kAlphabet[(n >> 18) & 0x3F];
    out += kAlphabet[(n >> 12) & 0x3F];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t n = (std::uint32_t{static_cast<unsigned char>(text[i])} << 16) |
                            (std::uint32_t{static_cast<unsigned char>(text[i + 1])} << 8);
    out += kAlphabet[(n >> 18) & 0x3F];
    out += kAlphabet[(n >> 12) & 0x3F];
    out += kAlphabet[(n >> 6) & 0x3F];
    out += '=';
  }
  return out;
}

// -------------------------------------------------------------- RandomRange

namespace {

std::atomic<std::int32_t> g_seedCount{0};

std::mutex g_messageMu;
RandomRange::MessageHandler g_messageHandler;

void ShowMessage(const std::string& text) {
  RandomRange::MessageHandler handler;
  {
    // The handler is copied under the lock and called after its release, so one that blocks on a
    // message box or calls SetMessageHandler itself does not deadlock on g_messageMu.
    std::lock_guard<std::mutex> l(g_messageMu);
    handler = g_messageHandler;
  }
  if (handler) {
    handler(text);
  } else {
    ShowUserMessage(text, "", 0);
  }
}

// Fresh seed material from the system's entropy source, mixed with the date
// and the program-wide counter so that even a weak source gives every seeding
// its own sequence.
void SeedEngine(std::mt19937& engine, std::uint32_t count) {
  std::random_device device;
  const std::time_t now = NowTime();
  const std::tm local = LocalTime(now);
  const std::uint32_t calendar = static_cast<std::uint32_t>(now) + static_cast<std::uint32_t>(local.tm_year) +
                                 static_cast<std::uint32_t>(local.tm_mday) + count +
                                 static_cast<std::uint32_t>(local.tm_mon) + 1901u;
  std::seed_seq seq{device(), device(), device(), device(), calendar, count};
  engine.seed(seq);
}

}  // namespace

RandomRange::RandomRange(std::int32_t low, std::int32_t high) : low_(low), high_(high) {
  if (high < low) {
    ShowMessage(kReversedRangeMessage);
    low_ = 0;
    high_ = 1;
  }
  // A range used without Seed still draws from a seeded generator.
  SeedEngine(engine_, static_cast<std::uint32_t>(g_seedCount.load()));
}

void RandomRange::Seed() {
  // fetch_add gives each caller its own count even when several threads seed at once; the
  // constructor only reads the counter.
  const std::int32_t count = g_seedCount.fetch_add(1);
  SeedEngine(engine_, static_cast<std::uint32_t>(count));
}

std::int32_t RandomRange::Next() {
  std::uniform_int_distribution<std::int32_t> dist(low_, high_);
  return dist(engine_);
}

int DrawRandomRange(int low, int high) {
  if (high < low) return RandomRange(low, high).Next();  // tells the dealer, draws from 0 to 1
  // Seeding costs more than thousands of draws; each thread seeds its own
  // generator once.
  thread_local std::mt19937 engine = [] {
    std::mt19937 e;
    SeedEngine(e, static_cast<std::uint32_t>(g_seedCount.fetch_add(1)));
    return e;
  }();
  // The range belongs to the single draw, so calls with different bounds can share the thread's
  // one generator.
  return std::uniform_int_distribution<int>(low, high)(engine);
}

void RandomRange::SetMessageHandler(MessageHandler handler) {
  std::lock_guard<std::mutex> l(g_messageMu);
  g_messageHandler = std::move(handler);
}

// --------------------------------------------------------------- FileHelper

namespace fs = std::filesystem;

namespace {

// "*" and "?" over Windows-1252 characters, without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Greedy match that remembers only the latest "*". When a later character fails, that star takes
  // one more character of the name and matching resumes behind it: "a*bc" on "abbc" first lets the
  // star stand for nothing, fails at the second "b", then lets it take the first "b" and succeeds.
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // Tested before the literal case, so a star in the pattern stays a wildcard even where the
    // name itself holds a "*".
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || cp1252::ToLower(pattern[p]) == cp1252::ToLower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here; trailing stars may stand for nothing, but any other pattern
  // character left over means no match.
  return p == pattern.size();
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  if (WildcardMatch(pattern, name)) return true;
  // As on Windows, "Backup*.*" also finds "Backup1" without an extension.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
    return WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

// The entries of the pattern's folder whose names match, collected before
// anything is deleted.
std::vector<fs::path> Matches(const std::string& pattern) {
  std::vector<fs::path> found;
  const std::size_t slash = pattern.find_last_of('/');
  // The slash stays with the folder, so "/x*" searches "/" and not an empty path. Without a slash
  // the working directory is searched; a pattern that ends in a slash has no name part and finds
  // nothing.
  const std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash + 1);
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) return found;

  std::error_code ec;
  fs::directory_iterator it(ToFsPath(folder), ec);
  const fs::directory_iterator end;
  // A folder that cannot be opened gives an empty result, and an error on the way ends the listing
  // with what was found so far.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = cp1252::Utf8ToCp1252(it->path().filename().string());
    if (NameMatches(namePattern, name)) found.push_back(it->path());
  }
  return found;
}

// The age of a file counts from its last change: Linux keeps no reliable
// creation time, and a file that is still written to is not old.
bool ChangeTime(const fs::path& path, std::time_t& out) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  out = st.st_mtime;
  return true;
}

bool IsDeletableFile(const fs::path& path) {
  std::error_code ec;
  // Does not follow links: a link to a folder counts as a link, and fs::remove then deletes the
  // link and leaves the folder alone.
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec) return false;
  return fs::is_regular_file(st) || fs::is_symlink(st);
}

}  // namespace

void FileHelper::DeleteIfExists(const std::string& path) {
  const fs::path p = ToFsPath(path);
  if (!IsDeletableFile(p)) return;
  std::error_code ec;
  fs::remove(p, ec);
}

void FileHelper::DeleteOlderThan(const std::string& pattern, std::int64_t maxAgeSeconds) {
  const std::time_t now = NowTime();
  for (const fs::path& p : Matches(pattern)) {
    std::time_t created = 0;
    if (!ChangeTime(p, created)) continue;
    // Strictly older: with a limit of 60 seconds a file aged 60 stays and one aged 61 goes. A file
    // dated in the future has a negative age.
    if (static_cast<std::int64_t>(now) - static_cast<std::int64_t>(created) > maxAgeSeconds &&
        IsDeletableFile(p)) {
      std::error_code ec;
      fs::remove(p, ec);
    }
  }
}

int FileHelper::CountFiles(const std::string& pattern) { return static_cast<int>(Matches(pattern).size()); }

// ----------------------------------------------------------------- Laufzeit

Laufzeit::Laufzeit() : startTickMs_(TheClock().TickMs()) {}

std::int64_t Laufzeit::GetElapsed() const {
  const std::uint64_t now = TheClock().TickMs();
  // The ticks are unsigned, so a start later than now would otherwise wrap round to a huge span.
  if (now < startTickMs_) return 0;
  return static_cast<std::int64_t>((now - startTickMs_) / 1000);
}

void Laufzeit::Restart() { startTickMs_ = TheClock().TickMs(); }

// ------------------------------------------------------------- SE_Exception

namespace {

struct ExceptionName {
  std::uint32_t code;
  const char* name;
};

constexpr std::array<ExceptionName, 16> kExceptionNames = {{
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
}};

}  // namespace

std::string SE_Exception::GetDescription(const std::string& location, const std::string& extra) const {
  std::string text = "Unbekannte Exception";
  for (const ExceptionName& e : kExceptionNames) {
    if (e.code == code_) {
      text = e.name;
      break;
    }
  }
  // Source paths came with backslashes on Windows and come with slashes here.
  const std::size_t sep = location.find_last_of("\\/");
  text += "\n\n";
  // Code 0xC0000094 at "src/mail/Send.cpp" gives "EXCEPTION_INT_DIVIDE_BY_ZERO", a blank line and
  // "Send.cpp". A location whose only separator is its first character is kept whole.
  text += (sep == std::string::npos || sep == 0) ? location : location.substr(sep + 1);
  if (!extra.empty()) {
    text += "\n\n";
    text += extra;
  }
  return text;
}

void TranslateStructuredException(std::uint32_t code) { throw SE_Exception(code); }
