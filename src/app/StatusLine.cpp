#include "app/StatusLine.h"

#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/Clock.h"

const char* const kStockReadFeedHint = "Bestand gelesen. Neue Angebote kommen über die Feeds: Kundendaten fehlen.";

namespace {

// The markets whose agents read the stock once and then take their new
// offers from the maker's feeds. The AutoScout24 car search ends after the
// stock ("Bestand gelesen"), later cars come with the AutoScout24 feed; a
// Mobile agent's bridge search reads the stock once, later offers come with
// the Mobile feed and the live feed. AutoScout24 motorbikes, the TruckScout24
// categories ("AutoScout24 (LKW)", ...) and the other markets search again
// and again themselves.
struct FeedMarket {
  const char* key;
  bool prefix;  // true: every key that begins with `key`
};
constexpr FeedMarket kFeedMarkets[] = {
    {"AutoScout24", false},
    {"Mobile (", true},
};

}  // namespace

bool NewOffersComeFromFeeds(std::string_view marketKey) {
  for (const FeedMarket& m : kFeedMarkets) {
    const std::string_view key = m.key;
    if (m.prefix ? marketKey.substr(0, key.size()) == key : marketKey == key) return true;
  }
  return false;
}

void StatusMessageHold::Show(std::string text, std::int64_t seconds) {
  text_ = std::move(text);
  untilMs_ = TheClock().TickMs() + static_cast<std::uint64_t>(seconds < 0 ? 0 : seconds) * 1000;
  shown_ = true;
}

bool StatusMessageHold::Holds() const { return shown_ && TheClock().TickMs() < untilMs_; }

std::string FormatDataVolumeMb(double bytes) {
  // std::to_chars ignores the C and Qt locales: a German locale must not turn
  // the point into a comma before the comma is set below.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, bytes / 1024.0 / 1024.0, std::chars_format::fixed, 6);
  std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text.substr(0, 2);
  text[point] = ',';
  return text.substr(0, point + 3);
}

StatusLineView ComposeStatusLine(const StatusLineState& s) {
  StatusLineView view;
  const std::int64_t seconds = s.elapsedSeconds < 0 ? 0 : s.elapsedSeconds;
  const std::int64_t days = seconds / 86400;
  const std::int64_t inDay = seconds % 86400;
  char time[32];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(inDay / 3600),
                static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
  std::string run = "  Laufzeit: ";
  if (days > 0) {
    view.colour = ColorRed();
    run += std::to_string(days) + " Tage ";
  }
  run += time;
  // A search switched off makes the line blink.
  if (!s.searchOn) view.colour = seconds % 60 % 2 == 0 ? ColorRed() : ColorBlack();

  std::string text;
  if (s.listedAgents >= s.maxThreads) text += "Threads: " + std::to_string(s.runningThreads);
  text += run + "   Bestand: " + std::to_string(s.hitTotal);
  if (s.newHits > 0) text += "   Neue Inserate: " + std::to_string(s.newHits);
  if (s.showTraffic) text += "    Daten : " + FormatDataVolumeMb(s.dataBytes) + " MB";
  text += "   Suchagenten: " + std::to_string(s.listedAgents);

  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  view.text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  return view;
}
