#pragma once
// Where the lookup loaders and binders report: a message the dealer confirms
// with OK (a lookup text that is missing or broken) and lines of the run log
// (agents revised by a binder). The main window installs its message box and
// the logger at start-up, before any worker runs; until then both go to
// stderr (as UTF-8).
#include <functional>
#include <string>

using LookupTextSink = std::function<void(const std::string&)>;

// Installs a receiver and returns the one before; an empty receiver restores
// the stderr default.
LookupTextSink SetLookupMessageSink(LookupTextSink sink);
LookupTextSink SetLookupLogSink(LookupTextSink sink);

// A message with an OK button.
void ShowLookupMessage(const std::string& text);
// One line of the run log.
void LogLookupLine(const std::string& text);

// Installs both receivers for the life of the object (tests).
class ScopedLookupSinks {
 public:
  ScopedLookupSinks(LookupTextSink messages, LookupTextSink log);
  ~ScopedLookupSinks();
  ScopedLookupSinks(const ScopedLookupSinks&) = delete;
  ScopedLookupSinks& operator=(const ScopedLookupSinks&) = delete;

 private:
  LookupTextSink oldMessages_;
  LookupTextSink oldLog_;
};
