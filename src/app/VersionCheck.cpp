/*
 * Decides from a server's reply whether the running program is out of date. EvaluateVersionAnswer
 * is the entry: it sifts out failed requests and replies without the marker, cuts the announced
 * text out with AnnouncedVersion and hands it with the own version to IsNewerVersion, which
 * compares the lists VersionComponents makes. The functions keep no state, and an unreadable reply
 * leaves the version counted as current.
 */
#include "app/VersionCheck.h"

#include <algorithm>
#include <cstddef>

#include "core/RecordConvert.h"
#include "platform/Cp1252.h"

namespace {

constexpr std::string_view kMarker = "TAMARO";
constexpr std::string_view kLineEnd = "<br>";

}  // namespace

std::string AnnouncedVersion(std::string_view answer) {
  const std::size_t marker = answer.find(kMarker);
  if (marker == std::string_view::npos) return {};
  // For "TAMARO: 5.78<br>" the marker is at 0, so start is 0 + 6 + 2 = 8; the line end is found at
  // 12 and the four characters "5.78" remain.
  const std::size_t start = marker + kMarker.size() + 2;
  // A start equal to the size passes here, but then no line end is found and the result is empty
  // too.
  if (start > answer.size()) return {};
  const std::size_t end = answer.find(kLineEnd, start);
  if (end == std::string_view::npos) return {};
  return record_convert::Trim(std::string(answer.substr(start, end - start)));
}

std::vector<long long> VersionComponents(std::string_view version) {
  std::vector<long long> parts;
  const std::string trimmed = record_convert::Trim(std::string(version));
  // The view now points into the local string, which lives until the return.
  version = trimmed;
  if (version.empty()) return parts;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t dot = version.find('.', pos);
    const std::string_view part = version.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
    long long value = 0;
    for (char c : part) {
      if (!cp1252::IsDigit(c)) break;
      // Absurdly long components stay at a large value instead of overflowing.
      value = std::min<long long>(value * 10 + (c - '0'), 1'000'000'000'000LL);
    }
    // A part without leading digits counts as 0, so "5." gives 5, 0.
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  return parts;
}

bool IsNewerVersion(std::string_view announced, std::string_view own) {
  std::vector<long long> a = VersionComponents(announced);
  std::vector<long long> b = VersionComponents(own);
  const std::size_t n = std::max(a.size(), b.size());
  // The vector comparison ranks a longer list above its own prefix; padding with zeros makes
  // "5.77" and "5.77.0" equal.
  a.resize(n, 0);
  b.resize(n, 0);
  return a > b;
}

VersionCheckOutcome EvaluateVersionAnswer(bool requestOk, int status, std::string_view answer,
                                          std::string_view ownVersion) {
  VersionCheckOutcome out;
  if (!requestOk || status != 200) {
    out.logLine = "Versionsprüfung: keine Antwort des Servers (Status " + std::to_string(status) +
                  "), Version gilt als aktuell";
    return out;
  }
  if (answer.find(kMarker) == std::string_view::npos) {
    out.logLine = "Versionsprüfung: Antwort ohne Versionsangabe, Version gilt als aktuell";
    return out;
  }
  // With a marker but no line end this is empty; its components pad to zeros, which are never
  // higher than the own version.
  const std::string announced = AnnouncedVersion(answer);
  out.current = !IsNewerVersion(announced, ownVersion);
  out.logLine = "Versionsprüfung: Server meldet Version " + announced + ", eigene Version " +
                std::string(ownVersion) + (out.current ? " (aktuell)" : " (nicht aktuell)");
  return out;
}
