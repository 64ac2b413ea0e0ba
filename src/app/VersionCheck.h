#pragma once
// Reading the maker's answer to the version request ("version.php") and
// comparing it with the program's own version. Widget-free; the main window
// fetches the answer (TamaroDlg::CheckVersion) and calls these on its UI
// thread.
//
// The answer carries the marker "TAMARO"; two characters after it the
// announced version begins, ending before the next "<br>". Versions are
// compared component by component ("5.78" > "5.77.5", "6.0" > "5.77.5"),
// each component read as its leading digits (a suffix such as the "z" of
// "5.77.5z" is ignored; a missing component counts as 0).
#include <string>
#include <string_view>
#include <vector>

// The version text the answer announces, trimmed; empty when the answer has
// no marker or no "<br>" after it.
std::string AnnouncedVersion(std::string_view answer);

// The numeric components of a version text ("5.77.5z" -> 5, 77, 5).
std::vector<long long> VersionComponents(std::string_view version);

// True when `announced` is a higher version than `own`.
bool IsNewerVersion(std::string_view announced, std::string_view own);

// The outcome of one version request.
struct VersionCheckOutcome {
  bool current = true;   // false only when the server announces a higher version
  std::string logLine;   // run-log line telling why the answer counted as current, or what it announced
};

// requestOk: the request gave an answer with status 200.
VersionCheckOutcome EvaluateVersionAnswer(bool requestOk, int status, std::string_view answer,
                                          std::string_view ownVersion);
