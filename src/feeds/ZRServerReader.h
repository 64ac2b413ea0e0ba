#pragma once
// ZRServerReader: what a reader of one feed of the maker's vehicle server
// keeps between two runs - where the feed is (base URL of the routed host and
// the interface path), which account it uses, the server session, the record
// id the next page starts from, the busy flag of the run under way and the
// lamp's blink state - and the small readers of the feed page's markers.
//
// Two instances live for the whole process: MobileZRServerReader and
// AS24ZRServerReader. The UI thread fills baseUrl, interfacePath, account and
// tag once at start-up (before the first run), reads busy and flips blink
// from its timer; a run (FeedReaderThreads.h) works on every other field.
// `busy` is the hand-off: the timer starts a run only while it is clear, the
// run clears it on every way out. The server status text is read by the UI
// and written by the worker, so it is guarded.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "core/DoublingBackoff.h"
#include "core/WebSupport.h"
#include "feeds/VehicleDetails.h"

// The pause after a failed request of a feed: 2 s, doubling up to 60 s;
// Reset after the first good answer.
class FeedBackoff : public DoublingBackoff {
 public:
  static constexpr std::chrono::milliseconds kFirst{2000};
  static constexpr std::chrono::milliseconds kLongest{60000};
  FeedBackoff() : DoublingBackoff(kFirst, kLongest) {}
};

struct ZRServerReader {
  // Lamp colours: a run was started at the last blink / lamp at rest.
  static constexpr unsigned kBlinkColor = 0x64D94C;
  static constexpr unsigned kRestColor = 0xEBEBEB;

  // Set once by the UI thread at start-up.
  std::string baseUrl;        // "http://" + routed host; empty while no host is routed
  std::string interfacePath;  // "/MobileInterface/GetData.aspx", "/AutoscoutInterface/GetData.aspx"
  WebAccountKind account = WebAccountKind::MobileFeed;  // the feed account of the settings
  std::string tag;            // "New", "AS24"
  unsigned timeoutMs = 10000;  // receive time-out of a request

  std::atomic<bool> busy{false};
  std::atomic<bool> blink{false};

  // The run's own (one run at a time).
  std::string sessionId;  // "ASP.NET_SessionId" of the feed server
  std::string lastDbId;   // record id the next page starts from; empty when none is known
  FeedBackoff backoff;
  bool skipLogged = false;  // "no host / no account" written once

  std::string GetLastDbID() const { return lastDbId; }
  // Takes `text` when its number (a 64-bit one) is greater than the current
  // one; an empty text empties the id; otherwise the id never moves back.
  void SetLastDbID(const std::string& text);
  // The id between "<db_id>" and "</db_id>" behind the first "lbl_LastDBID";
  // nothing changes when there is none.
  void ReadLastDbID(std::string_view answer);
  // The text of the styled execution-time span, "" when it or its "</font>"
  // is missing.
  static std::string ReadExecutionTime(std::string_view answer);

  void ToggleBlink() { blink.store(!blink.load()); }
  unsigned GetStatusColor() const { return blink.load() ? kBlinkColor : kRestColor; }

  std::string GetServerStatus() const;
  void SetServerStatus(std::string text);

 private:
  mutable std::mutex statusLock_;
  std::string serverStatus_;
};

extern ZRServerReader MobileZRServerReader;
extern ZRServerReader AS24ZRServerReader;

// The number of an optional sign and the leading decimal digits (0 without
// digits), held at the 64-bit limits.
std::int64_t LeadingNumber64(std::string_view text);

// The text of the plain execution-time span, up to its "</span>"; "" without it.
std::string ReadPlainExecutionTime(std::string_view answer);
// The error code of a server answer (behind "lbl_ErrorCode" and the two
// characters that close the span's tag, up to "</span"); the whole text when
// there is none.
std::string ReadErrorCode(std::string_view text);
// Two SOAP-log entries under `place`: the error code, then the URL. The first
// line names the feed host ("AS24API ", "MobileAPI ").
void ReadAS24ErrorCode(const std::string& url, const std::string& text, const std::string& place);
void ReadMobileErrorCode(const std::string& url, const std::string& text, const std::string& place);
// The value behind "lbl_APIDelay" becomes the settings' Mobile API delay text;
// without the marker it stays as it was.
void ReadMobileApiDelay(std::string_view answer);

// The data set of a feed page: "<NewDataSet>" through the first
// "</NewDataSet>" after it, line feeds removed, entities and the character
// set repaired (RepairCharacterSet, core/Codec.h: every UTF-8 character that
// Windows-1252 has becomes its byte); empty without both.
std::string CutDataSet(std::string_view answer);
// The next "<Table>" ... "</Table>" record of the data set from `offset` on;
// false when no "</Table>" follows. `offset` moves behind the record. A
// record without its "<Table>" comes back empty.
bool NextTableRecord(std::string_view dataSet, std::size_t& offset, std::string_view& record);
// Appends `part` of a page's data set to `out`, repaired as CutDataSet
// repairs the whole set. A part runs from the set's "<NewDataSet>" or from
// just behind a "</Table>" through the next "</Table>" or the set's
// "</NewDataSet>"; the repairs of such parts, one after the other, are the
// repair of the set (no step of the repair reaches over a "<", nor over the
// ">" that ends a part). True when the repair did no more than drop line
// feeds between a ">" and a "<" and replace umlauts and "&amp;": then it
// made and broke no tag.
bool RepairDataSetPart(std::string_view part, std::string& out);
// A text between two tags of a data set, as the set's repair gives it:
// unchanged when it holds none of the bytes the repair looks at (line feed,
// "&", "%", bytes above 127); else, where those are only UTF-8 umlauts and
// "&amp;", the repaired text is appended to `repaired` and `text` views it
// there. This stays within the room `repaired` has, so that texts repaired
// before stay where they are. False (nothing appended) for any other text,
// which needs the repair of its whole part. `clearTo`: the caller knows
// that none of those bytes stands before that place.
bool RepairTextOfDataSet(std::string_view& text, std::string& repaired, std::size_t clearTo = 0);
// The place of the first "</Table>" or "</NewDataSet>" in `text` from
// `from` on; npos when there is neither.
std::size_t FindRecordOrSetEnd(std::string_view text, std::size_t from);

// The new-listing guess of the feed records: from the 101st record on, a
// listing number within 1000 of the highest seen so far is new.
class NewListingMarker {
 public:
  VehicleDetails Mark(VehicleDetails record);
  // The same on the caller's record, in place.
  void MarkInPlace(VehicleDetails& record);

 private:
  long count_ = 0;
  long highest_ = 0;
};
// The process-wide markers (Mobile worker only; no caller uses the AutoScout24 one).
// They mark the caller's record in place.
void MarkMobileNewListing(VehicleDetails& record);
void MarkAS24NewListing(VehicleDetails& record);
