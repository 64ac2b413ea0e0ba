#include "app/LiveFeedSupervisor.h"

#include <array>

namespace {

constexpr std::array<const char*, 14> kStatusNames = {
    "CDSocketStatusUnkown",
    "CDSocketStatusWinsockError",
    "CDSocketStatusWinsockOk",
    "CDSocketStatusConnectError",
    "CDSocketStatusConnectOk",
    "CDSocketStatusSendAuthentificationFail",
    "CDSocketStatusRecieveAuthentificationFail",
    "CDSocketStatusRunLoopRunning",
    "CDSocketStatusRunLoopEnded",
    "CDSocketStatusError",
    "CDSocketStatusOK",
    "CDSocketJsonLengthOverflow",
    "CDSocketTimeout",
    "CDSocketStatusVehiclesMissing",
};

enum class Reaction { Nothing, Reset, AuthRestart, ErrorRestart, PlainRestart };

Reaction ReactionTo(int status) {
  switch (status) {
    case 0:
    case 7:
      return Reaction::Reset;
    case 6:
      return Reaction::AuthRestart;
    case 1:
    case 3:
    case 5:
      return Reaction::ErrorRestart;
    case 9:
    case 11:
    case 12:
    case 13:
      return Reaction::PlainRestart;
    default:
      return Reaction::Nothing;
  }
}

}  // namespace

std::string LiveFeedStatusText(int status) {
  if (status < 0 || status >= static_cast<int>(kStatusNames.size())) return "CDSocketStatusUndefined";
  return kStatusNames[static_cast<std::size_t>(status)];
}

LiveFeedSupervisor::Step LiveFeedSupervisor::Tick(bool hasActiveMobileAgent, int status, bool workerRunning) {
  Step step;
  if (!hasActiveMobileAgent && !started_) return step;
  step.supervised = true;
  step.intervalMs = kNormalIntervalMs;
  if (!started_) {
    started_ = true;
    step.start = Start::First;
    step.runLogLine = "Information: Start RI_DA Socket.\n";
    workerRunning = true;  // the worker just started: no second one in this tick
  }
  const std::string name = LiveFeedStatusText(status);
  const Reaction reaction = ReactionTo(status);
  if (reaction == Reaction::Reset) {
    authFailures_ = 0;
    errors_ = 0;
    return step;
  }
  if (reaction == Reaction::Nothing || workerRunning) return step;
  if (reaction == Reaction::AuthRestart) {
    const bool repeated = ++authFailures_ > kFailuresBeforeLongInterval;
    step.socketLogLine = repeated ? "Critical: Restart RI_DA Socket after multiple authentification failures.\n"
                                  : "Warning: Restart RI_DA Socket after authentification failure.\n";
    step.intervalMs = repeated ? kRepeatedFailureIntervalMs : kRestartIntervalMs;
  } else if (reaction == Reaction::ErrorRestart) {
    const bool repeated = ++errors_ > kFailuresBeforeLongInterval;
    step.socketLogLine = repeated ? "Critical: Restart RI_DA Socket after multiple error: " + name + "\n"
                                  : "Warning: Restart RI_DA Socket error: " + name + "\n";
    step.intervalMs = repeated ? kRepeatedFailureIntervalMs : kRestartIntervalMs;
  } else {
    step.socketLogLine = "Warning: Restart RI_DA Socket error: " + name + "\n";
    step.intervalMs = kRestartIntervalMs;
  }
  step.start = Start::Again;
  return step;
}
