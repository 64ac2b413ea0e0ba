#pragma once
// FilterRun: what the filter driver reads once for a whole walk of a feed's
// vehicles - a page of the paged feeds, or a single vehicle of a caller that
// has no walk - instead of once per vehicle: today's logs folder, where the
// driver asks whether the day's filter-reason file has reached its cap (the
// data folder comes from the environment, which the program sets at start
// and the tests set between cases).
//
// The walking thread makes one before its first vehicle and hands it to
// every driver call of the walk; nothing else uses it. Plain value, no
// shared state.
#include <string>

struct FilterRun {
  // Resolves the logs folder now.
  FilterRun();

  std::string logsFolder;
};
