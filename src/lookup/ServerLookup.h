#pragma once
// The two lookups that the maker's servers keep up to date and that the
// program keeps as files in the "Config" folder between runs:
//
//  - MobileLookup: the Mobile reference data text. It asks the lookup server
//    ("/GetLookup.ashx") whether a newer file than the cached one exists
//    ("If-Modified-Since", taken from the LastUpdate stamp of the cached
//    file) and falls back to the cache and to the copy built into the program.
//  - BCALookup: the id pool of the auction data server ("/v1/idpool"): ids of
//    its vehicle records to German texts, each with a group name. The cached
//    copy is checked with the entity tag kept in the setting bcaETag
//    ("if-none-match").
//
// The Mobile lookup refreshes on the UI thread during start-up. The BCA id
// pool is asked on a worker (the window does not wait on the server) and
// taken on the UI thread before any auction load or live search starts: the
// table is filled once and only read afterwards, by any thread, without a
// lock.
//
// A fresh copy is cached only when it is the expected document (an id pool
// with "elements", a reference data text with the root "Mesa2HomePage"); the
// cache file is replaced atomically, and the BCA entity tag is stored only
// once the new cache file is in place, so the tag always belongs to the file.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SmallServices.h"
#include "core/WebAccess.h"

// The servers' built-in addresses (the test runs send them to local servers
// through the redirect table).
inline constexpr const char* kLookupServerUrl = "http://lookup.kolibra-tamaro.de/GetLookup.ashx";
// The auction data server: one base URL for the id pool and the auction
// requests (BCAAuctionsManager), over TLS since every request carries the
// account's Basic credentials.
inline constexpr const char* kBcaServerUrl = "https://auktion.kolibra-tamaro.de";
inline constexpr const char* kBcaIdPoolPath = "/v1/idpool";

class ServerLookupBase {
 public:
  // cacheFile: the full path of the cache file; empty: cacheName in the
  // Config folder (looked up at each use, so an object made before start-up
  // follows the data folder that start-up chooses).
  ServerLookupBase(std::string serverUrl, std::string cacheFile, std::string logName, std::string cacheName = {});
  virtual ~ServerLookupBase();
  ServerLookupBase(const ServerLookupBase&) = delete;
  ServerLookupBase& operator=(const ServerLookupBase&) = delete;

  const std::string& ServerUrl() const { return m_strServerUrl; }
  std::string CacheFile() const;
  const std::string& LogName() const { return m_strLogName; }

  // True when the cache file is a file that can be opened for reading.
  bool CacheExists() const;
  // The cache file's lines joined without their line ends; empty when it
  // cannot be read.
  std::string ReadCache() const;
  // Replaces the cache file with the text (line feeds written as CR LF)
  // through a temporary file: the old file stays intact when writing fails.
  // False with the reason in `error` when the file was not written.
  bool WriteCache(const std::string& text, std::string* error = nullptr) const;

  // The value of the header line "Last-Modified:" / "Etag:" (name in any
  // letter case, at the start of a line) of raw response headers, blanks and
  // CR trimmed; empty when there is no such line or it has no line end.
  static std::string GetLastModified(std::string_view headers);
  static std::string GetEtag(std::string_view headers);

 protected:
  // One run-log line: the log name followed directly by the text (which starts
  // with a blank).
  void Log(const std::string& text) const;
  // The same line in the run log and in the lookup history.
  void LogWithHistory(const std::string& text) const;

 private:
  std::string m_strServerUrl;
  std::string m_strCacheFile;
  std::string m_strLogName;
  std::string m_strCacheName;
};

class MobileLookup : public ServerLookupBase {
 public:
  // The built-in reference data text (resource type "XMLFILES", id 551).
  static constexpr int kResourceId = 551;
  // The log name that starts every line of this lookup.
  static constexpr const char* kLogName = "Mobile Lookup";

  // Hands a reference data text to its loader.
  using DocumentLoader = std::function<void(const std::string& xml)>;
  // Where the text handed to the loader came from.
  enum class Source { None, Server, Cache, Resource };

  // The lookup server and the cache file "MobileLookup.xml" of the Config
  // folder; an empty cacheFile also means that file.
  MobileLookup();
  MobileLookup(std::string serverUrl, std::string cacheFile);

  // The LastUpdate stamp of the cached file's root element as an HTTP date;
  // empty without a cache file or a readable stamp. The stamp must be the
  // root's last attribute within the first 119 characters of the file.
  std::string GetCacheTimeStamp() const;
  // "2023-06-11T00:28:00+02:00" (exactly that form) as
  // "Sat, 10 Jun 2023 22:28:00 GMT"; anything else gives the empty text.
  static std::string ToHttpDate(const std::string& stamp);
  // GET of the server URL with the lookup server's account, with
  // "If-Modified-Since: <date>" when the date is not empty.
  std::unique_ptr<WebAccess::Result> Request(const std::string& httpDate) const;
  // The reference data text from the server (cached when it is a reference
  // data text) or from the cache; empty when neither has one.
  std::string Update();
  // The built-in text; empty (after a message to the dealer) when the program
  // holds none.
  std::string LoadFromResource();

  // The server route as a whole: Update(), the built-in text when that gives
  // none, and a non-empty text handed to the loader. Returns where the text
  // came from (None: the loader was not called).
  Source UpdateAndLoad(const DocumentLoader& loader);
  // The built-in text handed to the loader when there is one (what start-up
  // does: it always takes the built-in copy).
  Source LoadResource(const DocumentLoader& loader);

  // True when the text is a well-formed document whose root is "Mesa2HomePage".
  static bool IsReferenceDocument(const std::string& text);

  // Where the text of the last Update came from (None, Server or Cache).
  Source LastUpdateSource() const { return m_lastSource; }

 private:
  Source m_lastSource = Source::None;
};

class BCALookup : public ServerLookupBase {
 public:
  static constexpr const char* kLogName = "BCA Lookup";

  // The auction data server's id pool and the cache file "BCALookup.xml" of
  // the Config folder; an empty cacheFile also means that file.
  BCALookup();
  BCALookup(std::string serverUrl, std::string cacheFile);

  // GET of the server URL with the auction data server's account, with
  // "if-none-match: <tag>" when the tag is not empty; `cancel` ends it under
  // way. Any thread.
  std::unique_ptr<WebAccess::Result> Request(const std::string& etag,
                                             const std::atomic<bool>* cancel = nullptr) const;
  // Checks the cache against the server (tag in the setting bcaETag),
  // refreshes the cache and the tag when the server has a new id pool, and
  // fills the table from the server's or the cached copy: RequestTag,
  // Request and Apply in a row.
  void Update();
  // The tag to send (forgotten first when the cache file is gone).
  std::string RequestTag();
  // Takes the server's answer: the cache and the tag refreshed when it is a
  // new id pool, the table filled from it or from the cached copy.
  void Apply(const WebAccess::Result& result);
  // Adds the entries of an id pool text (a later entry with the same id
  // replaces the earlier one). False when the text is not an id pool (not
  // well-formed, or no "elements" under its root); nothing is added then.
  bool Parse(const std::string& text);
  // The text of the entry with exactly this id (case-sensitive); empty when none.
  std::string GetName(const std::string& id) const;
  // Appends the text of every entry of the group `name`, in the byte-wise
  // order of their ids. The list is not cleared first.
  void GetNames(const std::string& name, std::vector<std::string>& list) const;

  const std::map<std::string, BCALookupEntry>& Entries() const { return m_entries; }

  // Reads an id pool text into a table; false (table untouched) when the text
  // is not an id pool.
  static bool ParseIdPool(const std::string& text, std::map<std::string, BCALookupEntry>& table);

 private:
  std::map<std::string, BCALookupEntry> m_entries;
};

// The program's id pool of the auction data server, filled at start-up.
extern BCALookup theBCALookup;
