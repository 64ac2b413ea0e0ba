#pragma once
// The text of the main window's status line (timer 101) as a pure function
// of what the window counts. Widget-free; TamaroDlg::UpdateStatusLine
// gathers the state, calls ComposeStatusLine and shows the result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ColourScheme.h"

struct StatusLineState {
  std::int64_t elapsedSeconds = 0;  // run time of the program
  bool searchOn = true;             // "Neue Fahrzeuge suchen"
  int listedAgents = 0;
  int maxThreads = 500;             // maxConcurrentSearchThreadCount
  int runningThreads = 0;           // RunningSearchThreadCount
  int hitTotal = 0;
  int newHits = 0;
  bool showTraffic = false;         // "Datendurchsatz anzeigen"
  double dataBytes = 0;             // bytes received so far
};

struct StatusLineView {
  std::string text;
  // The text colour to set; none: the colour stays as it is.
  std::optional<COLORREF> colour;
};

StatusLineView ComposeStatusLine(const StatusLineState& state);

// Bytes as mebibytes with a decimal comma, cut two places after the comma
// (13,107,200 bytes: "12,50").
std::string FormatDataVolumeMb(double bytes);

// A message for the dealer in the status line (a parked vehicle, a mail that
// did not go out, a settings file that failed): it stands in place of the
// usual line (run time and counters) for its hold time, so the refresh of
// every second does not wipe it before it is read. A newer message replaces
// it at once; when the time is up the usual line comes back. Time comes from
// TheClock(), so tests move it with a FakeClock. Widget-free; the main
// window's UI thread owns it (TamaroDlg::ShowStatusMessage shows through it,
// TamaroDlg::UpdateStatusLine asks it first).
class StatusMessageHold {
 public:
  // The message stands for `seconds` from now, in place of any before it.
  void Show(std::string text, std::int64_t seconds);
  // Whether a message stands now; its text then is Text().
  bool Holds() const;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  std::uint64_t untilMs_ = 0;
  bool shown_ = false;
};

// Seconds a message stands in place of the status line.
inline constexpr std::int64_t kStatusMessageSeconds = 15;

// The one-time hint of the status line: an AutoScout24 car agent reads the
// current stock once ("Bestand gelesen"); new offers then come from the
// maker's feeds, which send nothing without the customer data. A dealer who
// sees the stock and an empty hit list learns why, once per run.
extern const char* const kStockReadFeedHint;
// Seconds the hint stands in place of the status line.
inline constexpr std::int64_t kStockReadHintSeconds = 30;

// Whether the new offers of an agent of this market key come from the maker's
// feeds once its own search has read the stock (true), or from its own
// searches, again and again (false). Only the former need the hint.
bool NewOffersComeFromFeeds(std::string_view marketKey);

class StockReadHint {
 public:
  // Called with every status line tick; true at the first tick at which a
  // direct search has read its stock while the customer data are missing.
  // Never again after that.
  bool ShouldShow(bool stockRead, bool customerDataComplete) {
    if (shown_ || !stockRead || customerDataComplete) return false;
    shown_ = true;
    return true;
  }

 private:
  bool shown_ = false;
};
