#pragma once
// The text of the main window's status line (timer 101) as a pure function
// of what the window counts. Widget-free; TamaroDlg::UpdateStatusLine
// gathers the state, calls ComposeStatusLine and shows the result.
#include <cstdint>
#include <optional>
#include <string>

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

// The one-time hint of the status line: an AutoScout24 agent reads the
// current stock once ("Bestand gelesen"); new offers then come from the
// maker's feeds, which send nothing without the customer data. A dealer who
// sees the stock and an empty hit list learns why, once per run.
extern const char* const kStockReadFeedHint;
// Seconds the hint stands in place of the status line.
inline constexpr std::int64_t kStockReadHintSeconds = 30;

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
