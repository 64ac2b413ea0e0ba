#include "feeds/ZRServerReader.h"

#include <algorithm>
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

std::string CutDataSet(std::string_view answer) {
  constexpr std::string_view kOpen = "<NewDataSet>", kClose = "</NewDataSet>";
  const std::size_t from = answer.find(kOpen);
  if (from == std::string_view::npos) return {};
  const std::size_t to = answer.find(kClose, from);
  if (to == std::string_view::npos) return {};
  // The set without its line feeds, copied between them.
  const std::string_view whole = answer.substr(from, to + kClose.size() - from);
  std::string set;
  set.reserve(whole.size());
  for (std::size_t at = 0; at < whole.size();) {
    const void* feed = std::memchr(whole.data() + at, '\n', whole.size() - at);
    const std::size_t end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - whole.data()) : whole.size();
    set.append(whole.data() + at, end - at);
    at = end + 1;
  }
  return DecodeHtmlEntitiesShort(std::move(set));
}

bool NextTableRecord(std::string_view dataSet, std::size_t& offset, std::string_view& record) {
  constexpr std::string_view kOpen = "<Table>", kClose = "</Table>";
  // Every tag opens with "<", so a search led by that byte stops at each of
  // them; memmem looks for the whole pattern.
  if (offset > dataSet.size()) return false;
  const void* found = memmem(dataSet.data() + offset, dataSet.size() - offset, kClose.data(), kClose.size());
  if (!found) return false;
  const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(found) - dataSet.data());
  const std::size_t end = close + kClose.size();
  const std::size_t open = dataSet.substr(0, close).find(kOpen, offset);
  record = open == std::string_view::npos ? std::string_view() : dataSet.substr(open, end - open);
  offset = end;
  return true;
}

VehicleDetails NewListingMarker::Mark(VehicleDetails record) {
  ++count_;
  const long number = TextToLongSafe2(record.adId);
  highest_ = std::max(highest_, number);
  record.newListing = count_ > 100 && number >= highest_ - 1000;
  return record;
}

VehicleDetails MarkMobileNewListing(VehicleDetails record) {
  static NewListingMarker marker;
  return marker.Mark(std::move(record));
}

VehicleDetails MarkAS24NewListing(VehicleDetails record) {
  static NewListingMarker marker;
  return marker.Mark(std::move(record));
}
