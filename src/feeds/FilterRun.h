#pragma once
// FilterRun: what the filter driver reads once for a whole walk of a feed's
// vehicles - a page of the paged feeds, or a single vehicle of a caller that
// has no walk - instead of once per vehicle: today's logs folder, where the
// driver asks whether the day's filter-reason file has reached its cap (the
// data folder comes from the environment, which the program sets at start
// and the tests set between cases).
//
// It also keeps what the driver's quick walk learns over the walk: the agents
// each make can meet (PageMakeCandidates.h).
//
// The walking thread makes one before its first vehicle and hands it to
// every driver call of the walk; nothing else uses it. No shared state.
#include <string>

#include "feeds/PageMakeCandidates.h"

struct FilterRun {
  // Resolves the logs folder now.
  FilterRun();

  std::string logsFolder;

  // Whether today's filter-reason file in logsFolder has reached its cap
  // (FilterReasonLog::TodayFull). A yes holds for the rest of its clock
  // second (neither day nor folder change within it), so most vehicles of a
  // page ask the clock only. The first ask of a walk keeps nothing.
  bool ReasonFileFull() const;

  // Filled by the driver calls of the walk (all on the walking thread).
  mutable PageMakeCandidates makes;

 private:
  mutable bool asked_ = false;       // asked before in this walk
  mutable bool full_ = false;        // a yes was kept
  mutable long long fullSecond_ = 0;  // the clock second of that yes
};
