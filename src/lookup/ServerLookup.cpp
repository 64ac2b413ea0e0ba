/*
 * Refreshes two XML reference texts with conditional GET requests and keeps a copy of each on
 * disk. The Mobile side reads its request date out of the cached file, then uses the server's new
 * text, else the cache, else the built-in resource, and hands the result to a loader. The BCA side
 * sends a stored entity tag and parses the server's or the cached copy into an id table. The
 * shared base does the file access, header parsing and logging. On the BCA side RequestTag,
 * Request and Apply belong in that order, because Apply writes the file, the tag and the table.
 */
#include "lookup/ServerLookup.h"

#include "platform/Cp1252.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "config/ApplicationConfig.h"
#include "core/Codec.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "lookup/LookupMessages.h"
#include "lookup/XmlResources.h"
#include "platform/AtomicFile.h"
#include "platform/FsPath.h"
#include "platform/XmlDocument.h"

// Its table starts empty, so GetName gives empty texts until Apply or Parse has filled it.
BCALookup theBCALookup;

namespace {

// The value of the header line that starts with `nameWithColon`.
std::string HeaderValue(std::string_view headers, std::string_view nameWithColon) {
  std::size_t lineStart = 0;
  while (lineStart < headers.size()) {
    const std::size_t lf = headers.find('\n', lineStart);
    // The name is compared only at the start of a line, so the same words inside another header's
    // value do not count. The first matching line decides.
    if (cp1252::StartsWithNoCase(headers.substr(lineStart), nameWithColon)) {
      // A header without its line end counts as cut off.
      if (lf == std::string_view::npos) return {};
      // The length cannot wrap below zero: the matched name holds no line feed, so lf lies at or
      // behind the end of the name.
      std::string_view v = headers.substr(lineStart + nameWithColon.size(), lf - lineStart - nameWithColon.size());
      while (!v.empty() && (v.front() == ' ' || v.front() == '\r' || v.front() == '\t')) v.remove_prefix(1);
      while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\t')) v.remove_suffix(1);
      return std::string(v);
    }
    if (lf == std::string_view::npos) break;
    lineStart = lf + 1;
  }
  return {};
}

// Text mode on the dealer's old system wrote every line feed as CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a bare line feed gets a CR: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is. The
    // test for i == 0 keeps text[i - 1] inside the string.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// The caller must make sure that from + count lies within the string; ToHttpDate checks the total
// length first.
bool IsDigits(const std::string& s, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Expects digits already checked by IsDigits. The fields read here have at most four, so the int
// cannot overflow.
int Number(const std::string& s, std::size_t from, std::size_t count) {
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  y -= m <= 2;
  // Rounds down for negative years too, so that yoe stays within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // One era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. For that date y is
  // 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 19518 gives era 5, doe 8501, yoe 23, doy 101 and mp 3, which
// is 2023-06-10.
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of doe first; a plain division by 365 would reach the next year too
  // early.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that follows the March-based one.
  y = static_cast<int>(yy + (m <= 2));
}

unsigned DaysInMonth(int year, unsigned month) {
  static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must be 1 to 12, since it indexes the table directly.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// ---- ServerLookupBase ---------------------------------------------------------

ServerLookupBase::ServerLookupBase(std::string serverUrl, std::string cacheFile, std::string logName,
                                   std::string cacheName)
    : m_strServerUrl(std::move(serverUrl)),
      m_strCacheFile(std::move(cacheFile)),
      m_strLogName(std::move(logName)),
      m_strCacheName(std::move(cacheName)) {}

std::string ServerLookupBase::CacheFile() const {
  // An explicit path wins. With neither a path nor a name the result is empty, which CacheExists
  // takes as no cache.
  if (!m_strCacheFile.empty() || m_strCacheName.empty()) return m_strCacheFile;
  return GetConfigFolder() + "/" + m_strCacheName;
}

ServerLookupBase::~ServerLookupBase() = default;

bool ServerLookupBase::CacheExists() const {
  const std::string path = CacheFile();
  if (path.empty()) return false;
  // Without blocking: a pipe in the cache's place must not stop the start.
  const int fd = ::open(ToFsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Asks the open descriptor rather than the path, so the answer concerns the very file that was
  // opened. A directory opens for reading too, but fails this test.
  const bool isFile = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return isFile;
}

std::string ServerLookupBase::ReadCache() const {
  std::string text;
  // A missing, unreadable and empty file all give the same empty text, which the callers treat as
  // no cache.
  if (!CacheExists() || !ReadJoinedLines(CacheFile(), text)) return {};
  return text;
}

bool ServerLookupBase::WriteCache(const std::string& text, std::string* error) const {
  return AtomicWriteFile(CacheFile(), WithCrLf(text), error);
}

std::string ServerLookupBase::GetLastModified(std::string_view headers) {
  return HeaderValue(headers, "Last-Modified:");
}

std::string ServerLookupBase::GetEtag(std::string_view headers) { return HeaderValue(headers, "Etag:"); }

void ServerLookupBase::Log(const std::string& text) const { LogLookupLine(m_strLogName + text); }

void ServerLookupBase::LogWithHistory(const std::string& text) const {
  Log(text);
  TheLogger().LogLookupHistory(m_strLogName + text);
}

// ---- MobileLookup -------------------------------------------------------------

MobileLookup::MobileLookup() : MobileLookup(kLookupServerUrl, std::string()) {}

MobileLookup::MobileLookup(std::string serverUrl, std::string cacheFile)
    : ServerLookupBase(std::move(serverUrl), std::move(cacheFile), kLogName, "MobileLookup.xml") {}

std::string MobileLookup::GetCacheTimeStamp() const {
  if (!CacheExists()) return {};
  std::FILE* f = std::fopen(ToFsPath(CacheFile()).c_str(), "rb");
  if (!f) return {};
  // The first line, at most 119 characters of it.
  std::string line;
  // An int, so that EOF stays distinct from a byte of value 0xFF.
  int c;
  while (line.size() < 119 && (c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
  std::fclose(f);
  if (!line.empty() && line.back() == '\r') line.pop_back();

  static constexpr std::string_view kAttribute = "LastUpdate=\"";
  std::size_t at = line.find(kAttribute);
  if (at == std::string::npos) return {};
  std::string stamp = line.substr(at + kAttribute.size());
  // If the closing mark is not found, the rest of the line stays in the stamp and ToHttpDate
  // judges it by length and form.
  const std::size_t end = stamp.find("\">");
  if (end != std::string::npos) stamp.erase(end);

  // Without the fractional seconds: from the "." up to the sign of the offset.
  const std::size_t dot = stamp.find('.');
  if (dot != std::string::npos) {
    // "2023-06-11T00:28:00.123+02:00" becomes "2023-06-11T00:28:00+02:00". Without a sign
    // everything from the dot on goes, and the 19 characters left are refused by ToHttpDate.
    const std::size_t sign = stamp.find_first_of("+-", dot);
    stamp.erase(dot, sign == std::string::npos ? std::string::npos : sign - dot);
  }
  return ToHttpDate(stamp);
}

std::string MobileLookup::ToHttpDate(const std::string& stamp) {
  // 2023-06-11T00:28:00+02:00
  if (stamp.size() != 25) return {};
  if (!IsDigits(stamp, 0, 4) || stamp[4] != '-' || !IsDigits(stamp, 5, 2) || stamp[7] != '-' ||
      !IsDigits(stamp, 8, 2) || stamp[10] != 'T' || !IsDigits(stamp, 11, 2) || stamp[13] != ':' ||
      !IsDigits(stamp, 14, 2) || stamp[16] != ':' || !IsDigits(stamp, 17, 2) ||
      (stamp[19] != '+' && stamp[19] != '-') || !IsDigits(stamp, 20, 2) || stamp[22] != ':' || !IsDigits(stamp, 23, 2))
    return {};
  const int year = Number(stamp, 0, 4);
  const unsigned month = static_cast<unsigned>(Number(stamp, 5, 2));
  const unsigned day = static_cast<unsigned>(Number(stamp, 8, 2));
  const int hour = Number(stamp, 11, 2), minute = Number(stamp, 14, 2), second = Number(stamp, 17, 2);
  const int offHours = Number(stamp, 20, 2), offMinutes = Number(stamp, 23, 2);
  // The month is tested before DaysInMonth is called, because || stops at the first true part and
  // the table has only twelve entries.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59 || offHours > 23 || offMinutes > 59)
    return {};

  // The offset is how far local time is ahead of UTC, so it is subtracted below: 00:28 at +02:00
  // becomes 22:28 of the previous day.
  const int offset = (stamp[19] == '-' ? -1 : 1) * (offHours * 3600 + offMinutes * 60);
  const std::int64_t utc =
      DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  std::int64_t days = utc / 86400;
  std::int64_t secs = utc % 86400;
  // Integer division rounds toward zero, so times before 1970 need this step: utc -1 gives day 0
  // and second -1, corrected to day -1 and second 86399.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  int y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  // 1970-01-01 was a Thursday.
  const std::int64_t weekday = ((days % 7) + 7 + 4) % 7;

  // HTTP dates use English names whatever the locale. Index 0 is Sunday: day 19518 leaves
  // remainder 2, plus 4 gives 6, "Sat".
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s, %02u %s %04d %02d:%02d:%02d GMT", kDays[weekday], d, kMonths[m - 1], y,
                static_cast<int>(secs / 3600), static_cast<int>(secs % 3600 / 60), static_cast<int>(secs % 60));
  std::string date = buffer;
  // "Sat, 10 Jun 2023 22:28:00 GMT" has 29 characters. A year pushed to 10000 by the offset makes
  // 30 and gives the empty text.
  return date.size() == 29 ? date : std::string();
}

std::unique_ptr<WebAccess::Result> MobileLookup::Request(const std::string& httpDate) const {
  auto request = WebAccess::GetLookupCredentials(ServerUrl());
  // Without a date the request is unconditional, so the server has no reason to answer 304.
  if (!httpDate.empty()) request->extraHeader = "If-Modified-Since: " + httpDate;
  WebAccess web;
  return web.GetResult(*request);
}

bool MobileLookup::IsReferenceDocument(const std::string& text) {
  XmlDocument doc;
  if (!doc.SetDoc(text) || !doc.FindElem()) return false;
  return doc.GetTagName() == "Mesa2HomePage";
}

std::string MobileLookup::Update() {
  m_lastSource = Source::None;
  const bool hadCache = CacheExists();
  const std::string date = hadCache ? GetCacheTimeStamp() : std::string();

  Log(" Prüfe Lookup von Server");
  const std::unique_ptr<WebAccess::Result> result = Request(date);

  // The cache is looked for again, since the file may have gone while the request ran. A 304
  // without a file ends in the last fallback, which then gives an empty text.
  if (!result->sendFailed && result->status == 304 && CacheExists()) {
    Log(" LokalesLookup ist aktuell");
    Log(" Lade Lookup von Festplatte");
    std::string text = ReadCache();
    if (!text.empty()) m_lastSource = Source::Cache;
    return text;
  }
  if (!result->sendFailed && result->status == 200) {
    Log(" Lokales Lookup ist veraltet oder fehlt");
    if (IsReferenceDocument(result->body)) {
      const std::string lastModified = GetLastModified(result->headers);
      LogWithHistory(" Speichere aktualisierte Version auf Festplatte (" + lastModified + ")");
      std::string error;
      // A failed write does not stop the update: this run still uses the new text, and the old
      // file keeps its old stamp for the next request.
      if (!WriteCache(result->body, &error)) Log(" Speichern fehlgeschlagen: " + error);
      m_lastSource = Source::Server;
      return result->body;
    }
    // Whatever the server sent, it is not the reference data: the cache stays.
    Log(" Antwort des Servers ist kein gültiges Lookup");
  }
  // No usable answer: the cache as it is, when there is one.
  std::string text = ReadCache();
  // With an empty text the source stays None, as set at the start.
  if (!text.empty()) m_lastSource = Source::Cache;
  return text;
}

std::string MobileLookup::LoadFromResource() {
  Log(" Lade Lookup aus Rescource");
  std::string bytes;
  if (!LoadXmlResource(kResourceId, bytes)) {
    ShowLookupMessage(LogName() + "Ein Fehler ist aufgetreten.\n Recource nicht gefunden!");
    return {};
  }
  return bytes;
}

MobileLookup::Source MobileLookup::UpdateAndLoad(const DocumentLoader& loader) {
  std::string text = Update();
  Source source = m_lastSource;
  // An empty text is the only sign that server and cache both gave nothing; the built-in copy is
  // then the last resort.
  if (text.empty()) {
    text = LoadFromResource();
    source = text.empty() ? Source::None : Source::Resource;
  }
  // Calling an unset std::function would throw, so a missing loader is skipped, and the source is
  // still returned.
  if (source != Source::None && loader) loader(text);
  return source;
}

MobileLookup::Source MobileLookup::LoadResource(const DocumentLoader& loader) {
  const std::string text = LoadFromResource();
  if (text.empty()) return Source::None;
  if (loader) loader(text);
  return Source::Resource;
}

// ---- BCALookup ----------------------------------------------------------------

BCALookup::BCALookup() : BCALookup(std::string(kBcaServerUrl) + kBcaIdPoolPath, std::string()) {}

BCALookup::BCALookup(std::string serverUrl, std::string cacheFile)
    : ServerLookupBase(std::move(serverUrl), std::move(cacheFile), kLogName, "BCALookup.xml") {}

std::unique_ptr<WebAccess::Result> BCALookup::Request(const std::string& etag,
                                                     const std::atomic<bool>* cancel) const {
  auto request = WebAccess::GetBCACredentials(ServerUrl());
  if (!etag.empty()) request->extraHeader = "if-none-match: " + etag;
  // The flag is passed on as a pointer and must stay alive until this call returns.
  request->cancel = cancel;
  WebAccess web;
  return web.GetResult(*request);
}

// The temporary result lives until Apply returns, so the reference passed to it stays valid.
void BCALookup::Update() { Apply(*Request(RequestTag())); }

std::string BCALookup::RequestTag() {
  // A tag without its file could bring a 304 and leave nothing to load; with an empty tag the
  // request goes out unconditionally.
  if (!CacheExists()) theConfig.SetText(&ApplicationConfig::bcaETag, std::string());
  Log(" Prüfe von Server");
  return theConfig.GetText(&ApplicationConfig::bcaETag);
}

void BCALookup::Apply(const WebAccess::Result& result) {
  Log(" Prüfung abgeschlossen");

  std::string text;
  // Remembers whether the text came from disk, because a later parse failure must clear the tag
  // only in that case.
  bool fromCache = false;
  // Without a cache file the text stays empty, and the check before parsing ends the call with the
  // table unchanged.
  auto useCacheAfterError = [&] {
    if (!CacheExists()) return;
    Log(" Fehler beim Validieren des Lookups");
    Log(" Lade Lookup von Festplatte");
    text = ReadCache();
    fromCache = true;
  };

  if (result.sendFailed) {
    useCacheAfterError();
  } else if (result.status == 304 && CacheExists()) {
    Log(" Lokales Lookup ist aktuell");
    Log(" Lade Lookup von Festplatte");
    text = ReadCache();
    fromCache = true;
  } else if (result.status == 200) {
    Log(" Lokales Lookup ist veraltet oder fehlt");
    // A scratch table used only to test the body before the file is replaced. The real table is
    // filled by Parse further down.
    std::map<std::string, BCALookupEntry> check;
    if (ParseIdPool(result.body, check)) {
      const std::string lastModified = GetLastModified(result.headers);
      const std::string newTag = GetEtag(result.headers);
      LogWithHistory(" Speichere aktualisierte Version auf Festplatte (" + lastModified + ")");
      std::string error;
      if (WriteCache(result.body, &error)) {
        // The tag names the file now on disk, and only then.
        theConfig.SetText(&ApplicationConfig::bcaETag, newTag);
      } else {
        // The old tag stays together with the old file, and this run still takes the new text.
        Log(" Speichern fehlgeschlagen: " + error);
      }
      text = result.body;
    } else {
      // Not an id pool (an error page, a cut-off answer): neither cached nor
      // taken as the new tag.
      Log(" Antwort des Servers ist kein gültiges Lookup");
      useCacheAfterError();
    }
  } else {
    useCacheAfterError();
  }

  if (text.empty()) {
    Log(" Kann nicht geparsed werden");
    return;
  }
  Log(" Parse");
  if (!Parse(text) && fromCache) {
    // A damaged cache file would be confirmed by every later 304: forget its
    // tag so that the next start fetches a whole copy.
    Log(" Lokales Lookup ist beschädigt");
    theConfig.SetText(&ApplicationConfig::bcaETag, std::string());
  }
}

bool BCALookup::ParseIdPool(const std::string& text, std::map<std::string, BCALookupEntry>& table) {
  XmlDocument doc;
  if (!doc.SetDoc(text)) return false;
  // The root may have any name; what counts is an "elements" element directly below it.
  if (!doc.FindElem() || !doc.IntoElem() || !doc.FindElem("elements") || !doc.IntoElem()) return false;
  // Entries are gathered here first and merged only at the end, so the early returns leave the
  // caller's table untouched.
  std::map<std::string, BCALookupEntry> read;
  while (doc.FindElem("element")) {
    BCALookupEntry entry;
    entry.id = DecodeHtmlEntities(doc.GetChildDataByName("id"), true);
    entry.text = DecodeHtmlEntities(doc.GetChildDataByName("text"), true);
    entry.name = DecodeHtmlEntities(doc.GetChildDataByName("name"), true);
    // The key is copied out first because entry itself is moved in the same call.
    std::string id = entry.id;
    read.insert_or_assign(std::move(id), std::move(entry));
  }
  // Merges rather than replaces: a table with ids a and b, given a text with b and c, ends with a,
  // the new b and c.
  for (auto& [id, entry] : read) table.insert_or_assign(id, std::move(entry));
  return true;
}

bool BCALookup::Parse(const std::string& text) { return ParseIdPool(text, m_entries); }

std::string BCALookup::GetName(const std::string& id) const {
  auto it = m_entries.find(id);
  // Returns the entry's text; its name field holds the group that GetNames compares.
  return it == m_entries.end() ? std::string() : it->second.text;
}

// Walks the whole table, as only ids are indexed. An unknown group adds nothing, and equal texts
// under different ids are all appended.
void BCALookup::GetNames(const std::string& name, std::vector<std::string>& list) const {
  for (const auto& [id, entry] : m_entries)
    if (entry.name == name) list.push_back(entry.text);
}
