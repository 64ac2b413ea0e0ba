#include "feeds/ZRServerReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "config/ApplicationConfig.h"
#include "core/Codec.h"
#include "core/Convert.h"
#include "core/Logger.h"

ZRServerReader MobileZRServerReader;
ZRServerReader AS24ZRServerReader;

namespace {

constexpr std::string_view kStyledExecutionTime =
    "<span id=\"lbl_ExecutionTime\" style=\"display:inline-block;\"><font color=\"Black\">";
constexpr std::string_view kPlainExecutionTime = "<span id=\"lbl_ExecutionTime\">";

// The text behind `marker` (plus `skip` characters) up to `end`; "" when
// either is missing.
std::string_view Between(std::string_view text, std::string_view marker, std::size_t skip, std::string_view end) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + marker.size() + skip;
  if (from > text.size()) return {};
  const std::size_t to = text.find(end, from);
  if (to == std::string_view::npos) return {};
  return text.substr(from, to - from);
}

std::string FeedHost(std::string MarketServerConfig::*field) { return theConfig.GetText(field); }

void LogErrorCode(const std::string& prefix, const std::string& url, const std::string& text,
                  const std::string& place) {
  TheLogger().LogSoap(place, prefix, "ZRServerReader ErrorCode " + ReadErrorCode(text));
  TheLogger().LogSoap(place, prefix, url);
}

}  // namespace

std::int64_t LeadingNumber64(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

void ZRServerReader::SetLastDbID(const std::string& text) {
  if (LeadingNumber64(text) > LeadingNumber64(lastDbId)) {
    lastDbId = text;
  } else if (text.empty()) {
    lastDbId.clear();
  }
}

void ZRServerReader::ReadLastDbID(std::string_view answer) {
  const std::size_t at = answer.find("lbl_LastDBID");
  if (at == std::string_view::npos) return;
  const std::string_view id = Between(answer.substr(at), "<db_id>", 0, "</db_id>");
  if (!id.empty()) SetLastDbID(std::string(id));
}

std::string ZRServerReader::ReadExecutionTime(std::string_view answer) {
  return std::string(Between(answer, kStyledExecutionTime, 0, "</font>"));
}

std::string ZRServerReader::GetServerStatus() const {
  std::lock_guard lock(statusLock_);
  return serverStatus_;
}

void ZRServerReader::SetServerStatus(std::string text) {
  std::lock_guard lock(statusLock_);
  serverStatus_ = std::move(text);
}

std::string ReadPlainExecutionTime(std::string_view answer) {
  return std::string(Between(answer, kPlainExecutionTime, 0, "</span>"));
}

std::string ReadErrorCode(std::string_view text) {
  const std::string_view code = Between(text, "lbl_ErrorCode", 2, "</span");
  return std::string(code.empty() ? text : code);
}

void ReadAS24ErrorCode(const std::string& url, const std::string& text, const std::string& place) {
  LogErrorCode("AS24API " + FeedHost(&MarketServerConfig::autoscoutSpiderHost), url, text, place);
}

void ReadMobileErrorCode(const std::string& url, const std::string& text, const std::string& place) {
  LogErrorCode("MobileAPI " + FeedHost(&MarketServerConfig::mobileSpiderHost), url, text, place);
}

void ReadMobileApiDelay(std::string_view answer) {
  if (answer.find("lbl_APIDelay") == std::string_view::npos) return;
  theConfig.SetText(&MarketServerConfig::mobileApiDelay, std::string(Between(answer, "lbl_APIDelay", 2, "</")));
}

namespace {

// The bytes the one pass stops at: line feed, "&", "%" and every byte above
// 127.
constexpr std::array<bool, 256> kMark = [] {
  std::array<bool, 256> marks{};
  for (int c = 0x80; c < 256; ++c) marks[c] = true;
  for (unsigned char c : {'\n', '&', '%'}) marks[c] = true;
  return marks;
}();

// The place of the first mark in text[at, n); n when there is none. Blocks
// of 64 bytes without one are passed over in a loop the compiler can widen
// (one test per statement keeps it from a bit test; shorter blocks it
// unrolls instead); in the block with a mark, a table finds it.
std::size_t NextMark(const char* text, std::size_t at, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (; at + 64 <= n; at += 64) {
    unsigned char any = 0;
    for (std::size_t k = 0; k < 64; ++k) {
      const unsigned char c = p[at + k];
      any |= static_cast<unsigned char>(c >> 7);
      any |= c == '\n';
      any |= static_cast<unsigned char>(c - '%') < 2;  // "%", "&"
    }
    if (any) break;
  }
  // In the block with a mark, eight bytes a step as one word (the byte first
  // in the text lowest), then the table for the last few bytes.
  static_assert(std::endian::native == std::endian::little, "the mark search reads bytes as little-endian words");
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kLow7 = kOnes * 0x7F, kHigh = kOnes * 0x80;
  // 0x80 in each byte of `low` (bytes up to 0x7F) that is `c`; no byte
  // carries into the next.
  const auto equal = [](std::uint64_t low, unsigned char c) {
    const std::uint64_t x = low ^ (kOnes * c);
    return ~((x + kLow7) | x) & kHigh;
  };
  for (; at + 8 <= n; at += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + at, 8);
    const std::uint64_t low = w & kLow7;
    const std::uint64_t marks = (w & kHigh) | equal(low, '\n') | equal(low, '&') | equal(low, '%');
    if (marks) return at + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  }
  while (at < n && !kMark[p[at]]) ++at;
  return at;
}

// The Windows-1252 letter of the UTF-8 umlauts and ß (lead byte C3) by their
// second byte; 0 for any other. The character-set repair replaces each of
// them, and "&amp;", the same way wherever they stand: no other step of its
// list matches a part of them or what they become. Every other mark takes the
// repair's whole list.
constexpr std::array<unsigned char, 256> kUmlautAfterC3 = [] {
  std::array<unsigned char, 256> letters{};
  letters[0xA4] = 0xE4;  // ä
  letters[0xBC] = 0xFC;  // ü
  letters[0xB6] = 0xF6;  // ö
  letters[0x9F] = 0xDF;  // ß
  letters[0x96] = 0xD6;  // Ö
  letters[0x84] = 0xC4;  // Ä
  letters[0x9C] = 0xDC;  // Ü
  return letters;
}();

// The two marks repaired where they stand: a UTF-8 umlaut (its byte) and
// "&amp;" ("&"), at `at` of `in`; `at` moves behind it. False for any other
// mark, which is left as it is.
bool RepairUmlautOrAmp(std::string_view in, std::size_t& at, std::string& out) {
  const auto c = static_cast<unsigned char>(in[at]);
  if (c == 0xC3 && at + 1 < in.size() && kUmlautAfterC3[static_cast<unsigned char>(in[at + 1])]) {
    out += static_cast<char>(kUmlautAfterC3[static_cast<unsigned char>(in[at + 1])]);
    at += 2;
    return true;
  }
  if (in.substr(at, 5) == "&amp;") {
    out += '&';
    at += 5;
    return true;
  }
  return false;
}

const void* LastBefore(const char* text, std::size_t from, std::size_t to, char c) {
  return to > from ? memrchr(text + from, c, to - from) : nullptr;
}

// The first `tag` (a closing tag such as "</Table>") in text from `from` on;
// npos when there is none. Every tag opens with "<", so a search led by that
// byte stops at each of them: blocks of places where the tag's "<", third
// byte and ">" do not all stand are passed over in a loop the compiler can
// widen.
std::size_t FindClosingTag(std::string_view text, std::size_t from, std::string_view tag) {
  const std::size_t size = tag.size();
  if (text.size() < size) return std::string_view::npos;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto open = static_cast<unsigned char>(tag[0]), third = static_cast<unsigned char>(tag[2]),
             close = static_cast<unsigned char>(tag[size - 1]);
  const std::size_t starts = text.size() - size + 1;  // the places a match can start at
  std::size_t at = from;
  while (at < starts) {
    for (; at + 32 <= starts; at += 32) {
      unsigned char any = 0;
      for (std::size_t k = 0; k < 32; ++k)
        any |= static_cast<unsigned char>((p[at + k] == open) & (p[at + k + 2] == third) &
                                          (p[at + k + size - 1] == close));
      if (any) break;
    }
    for (const std::size_t blockEnd = std::min(starts, at + 32); at < blockEnd; ++at)
      if (p[at] == open && text.substr(at, size) == tag) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::string CutDataSet(std::string_view answer) {
  constexpr std::string_view kOpen = "<NewDataSet>", kClose = "</NewDataSet>";
  const std::size_t from = answer.find(kOpen);
  if (from == std::string_view::npos) return {};
  // memmem skips ahead by the length of the set's closing tag.
  const void* const end = memmem(answer.data() + from, answer.size() - from, kClose.data(), kClose.size());
  if (!end) return {};
  const auto to = static_cast<std::size_t>(static_cast<const char*>(end) - answer.data());
  std::string set;
  set.reserve(to + kClose.size() - from);
  RepairDataSetPart(answer.substr(from, to + kClose.size() - from), set);
  return set;
}

bool RepairDataSetPart(std::string_view part, std::string& out) {
  // One pass over the part: line feeds dropped, the umlauts and "&amp;"
  // replaced where they stand, and any piece between two "<" with another
  // mark (or one broken by a line feed) repaired with RepairCharacterSet as a
  // whole, which gives what it gives for the whole set: no step of the repair
  // reaches over a "<". The result is never longer than what is read.
  const char* const in = part.data();
  const std::size_t n = part.size();
  bool tagsKept = true;
  std::size_t read = 0;
  std::size_t doneRead = 0, doneWritten = out.size();  // where the last repaired piece ended
  while (read < n) {
    const std::size_t mark = NextMark(in, read, n);
    out.append(in + read, mark - read);
    read = mark;
    if (read == n) break;
    const auto c = static_cast<unsigned char>(in[read]);
    if (c == '\n') {
      // A run of line feeds between a ">" and a "<" joins no tag to another.
      const std::size_t runStart = read;
      while (read < n && in[read] == '\n') ++read;
      if (!((runStart == 0 || in[runStart - 1] == '>') && read < n && in[read] == '<')) tagsKept = false;
      continue;
    }
    if (RepairUmlautOrAmp(part, read, out)) continue;
    // The mark's piece, from behind the "<" before it to the next "<" (the
    // "<" match one to one in what is read and what is written).
    tagsKept = false;
    const void* const openIn = LastBefore(in, doneRead, read, '<');
    const char* const written = out.data();
    const void* const openOut = LastBefore(written, doneWritten, out.size(), '<');
    const std::size_t pieceIn = openIn ? static_cast<std::size_t>(static_cast<const char*>(openIn) - in) + 1 : doneRead;
    const std::size_t pieceOut =
        openOut ? static_cast<std::size_t>(static_cast<const char*>(openOut) - written) + 1 : doneWritten;
    const void* const close = std::memchr(in + read, '<', n - read);
    const std::size_t pieceEnd = close ? static_cast<std::size_t>(static_cast<const char*>(close) - in) : n;
    std::string piece;
    piece.reserve(pieceEnd - pieceIn);
    for (std::size_t i = pieceIn; i < pieceEnd; ++i)
      if (in[i] != '\n') piece += in[i];
    const std::string repaired = RepairCharacterSet(piece);
    out.resize(pieceOut);
    out += repaired;
    read = doneRead = pieceEnd;
    doneWritten = out.size();
  }
  return tagsKept;
}

bool RepairTextOfDataSet(std::string_view& text, std::string& repaired, std::size_t clearTo) {
  const char* const in = text.data();
  const std::size_t n = text.size();
  std::size_t at = NextMark(in, std::min(clearTo, n), n);
  if (at == n) return true;
  if (repaired.capacity() - repaired.size() < n) return false;  // the repair is never longer
  const std::size_t from = repaired.size();
  std::size_t done = 0;
  while (at < n) {
    repaired.append(in + done, at - done);
    if (!RepairUmlautOrAmp(text, at, repaired)) {
      repaired.resize(from);
      return false;
    }
    done = at;
    at = NextMark(in, at, n);
  }
  repaired.append(in + done, n - done);
  text = std::string_view(repaired).substr(from);
  return true;
}

std::size_t FindRecordOrSetEnd(std::string_view text, std::size_t from) {
  constexpr std::string_view kRecordEnd = "</Table>", kSetEnd = "</NewDataSet>";
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  // Both tags open with "</" and a capital no other place of a record
  // holds so often: blocks of places where "</T" or "</N" does not start
  // are passed over in a loop the compiler can widen.
  const std::size_t starts = text.size() < 3 ? 0 : text.size() - 2;  // the places "</X" can start at
  constexpr std::size_t kBlock = 64;
  std::size_t at = from;
  while (at < starts) {
    for (; at + kBlock <= starts; at += kBlock) {
      unsigned char any = 0;
      for (std::size_t k = 0; k < kBlock; ++k)
        any |= static_cast<unsigned char>((p[at + k] == '<') & (p[at + k + 1] == '/') &
                                          ((p[at + k + 2] == 'T') | (p[at + k + 2] == 'N')));
      if (any) break;
    }
    for (const std::size_t blockEnd = std::min(starts, at + kBlock); at < blockEnd; ++at) {
      if (p[at] != '<') continue;
      const std::string_view rest = text.substr(at);
      if (rest.starts_with(kRecordEnd) || rest.starts_with(kSetEnd)) return at;
    }
  }
  return std::string_view::npos;
}

bool NextTableRecord(std::string_view dataSet, std::size_t& offset, std::string_view& record) {
  constexpr std::string_view kOpen = "<Table>", kClose = "</Table>";
  if (offset > dataSet.size()) return false;
  const std::size_t close = FindClosingTag(dataSet, offset, kClose);
  if (close == std::string_view::npos) return false;
  const std::size_t end = close + kClose.size();
  const std::size_t open = dataSet.substr(0, close).find(kOpen, offset);
  record = open == std::string_view::npos ? std::string_view() : dataSet.substr(open, end - open);
  offset = end;
  return true;
}

VehicleDetails NewListingMarker::Mark(VehicleDetails record) {
  MarkInPlace(record);
  return record;
}

void NewListingMarker::MarkInPlace(VehicleDetails& record) {
  ++count_;
  const long number = TextToLongSafe2(record.adId);
  highest_ = std::max(highest_, number);
  record.newListing = count_ > 100 && number >= highest_ - 1000;
}

void MarkMobileNewListing(VehicleDetails& record) {
  static NewListingMarker marker;
  marker.MarkInPlace(record);
}

void MarkAS24NewListing(VehicleDetails& record) {
  static NewListingMarker marker;
  marker.MarkInPlace(record);
}
