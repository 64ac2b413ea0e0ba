/*
 * Turns the feed's status code into one restart decision per timer tick. The code is first sorted
 * into a reaction; Tick then clears the failure counters, waits, or fills a Step with a log line,
 * a start request and the next interval. Counters and the started flag last between ticks, so
 * earlier ticks shape the answer.
 */
#include "app/LiveFeedSupervisor.h"

#include "feeds/CDSocketStatus.h"

namespace {

enum class Reaction { Nothing, Reset, AuthRestart, ErrorRestart, PlainRestart };

Reaction ReactionTo(int status) {
  switch (status) {
    case CDSocketStatusUnkown:
    case CDSocketStatusRunLoopRunning:
      return Reaction::Reset;
    case CDSocketStatusRecieveAuthentificationFail:
      return Reaction::AuthRestart;
    case CDSocketStatusWinsockError:
    case CDSocketStatusConnectError:
    case CDSocketStatusSendAuthentificationFail:
      return Reaction::ErrorRestart;
    case CDSocketStatusError:
    case CDSocketJsonLengthOverflow:
    case CDSocketTimeout:
    case CDSocketStatusVehiclesMissing:
      return Reaction::PlainRestart;
    default:
      return Reaction::Nothing;
  }
}

}  // namespace

LiveFeedSupervisor::Step LiveFeedSupervisor::Tick(bool hasActiveMobileAgent, int status, bool workerRunning) {
  Step step;
  // Once started, supervision goes on even when no Mobile agent is active any more.
  if (!hasActiveMobileAgent && !started_) return step;
  step.supervised = true;
  step.intervalMs = kNormalIntervalMs;
  if (!started_) {
    started_ = true;
    step.start = Start::First;
    step.runLogLine = "Information: Start RI_DA Socket.\n";
    workerRunning = true;  // the worker just started: no second one in this tick
  }
  ToggleBlink();
  const std::string name = CDSocketStatusText(status);
  const Reaction reaction = ReactionTo(status);
  // Handled before workerRunning is tested, since a running loop must still clear the counters.
  if (reaction == Reaction::Reset) {
    authFailures_ = 0;
    errors_ = 0;
    return step;
  }
  // A failure is counted only after its worker has ended, so ticks spent waiting for that add
  // nothing.
  if (reaction == Reaction::Nothing || workerRunning) return step;
  if (reaction == Reaction::AuthRestart) {
    // Incremented before comparing: failures 1 to 5 give 15000 ms, the sixth 30000 ms, until a
    // Reset status.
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
    // No counter is involved, so the interval stays 15000 ms however often this repeats.
    step.socketLogLine = "Warning: Restart RI_DA Socket error: " + name + "\n";
    step.intervalMs = kRestartIntervalMs;
  }
  step.start = Start::Again;
  return step;
}
