#pragma once
// The supervision of the live push feed, one step per tick of timer 192: a
// state machine without widgets, threads or sockets. The main window feeds it
// what it sees (an active Mobile agent, the feed's status code, whether the
// feed's worker still runs) and carries out what it answers (start the worker,
// the log lines, the next interval).
//
// Status codes are the ones the feed's worker writes (CDSocketStatus):
//   0, 7        the loop runs (or nothing happened yet): both failure counters to 0
//   6           authentication refused: authentication restart
//   1, 3, 5     socket, connect or send failure: error restart
//   9, 11-13    other failures: plain restart (counters unchanged)
//   2, 4, 8, 10 and any other code: nothing; 8 (loop ended after Stop) starts nothing.
// A restart never starts a second worker while the first still runs: the step
// is left for a later tick. Every supervised tick flips the lamp's blink
// phase; the lamp is red while a failure counter is above 0, else green and
// grey in turn. Owned by the main window; UI thread only.
#include <string>

#include "config/ApplicationConfig.h"  // COLORREF

class LiveFeedSupervisor {
 public:
  static constexpr int kNormalIntervalMs = 10000;
  static constexpr int kRestartIntervalMs = 15000;
  static constexpr int kRepeatedFailureIntervalMs = 30000;
  // More failures of one kind in a row than this give the longer interval.
  static constexpr int kFailuresBeforeLongInterval = 5;
  // Lamp colours (0x00BBGGRR).
  static constexpr COLORREF kLampFailing = 0x0000FF;
  static constexpr COLORREF kLampOn = 0x64D94C;
  static constexpr COLORREF kLampOff = 0xEBEBEB;

  enum class Start { None, First, Again };

  struct Step {
    // false: nothing to supervise yet (no active Mobile agent and the feed
    // never started); the timer keeps its period and nothing else happens.
    bool supervised = false;
    Start start = Start::None;
    int intervalMs = 0;        // the timer's next period (when supervised)
    std::string runLogLine;    // for the run log; empty for none
    std::string socketLogLine; // for the socket log; empty for none
  };

  // One tick. status: the feed's status code now; workerRunning: the feed's
  // worker has not ended yet.
  Step Tick(bool hasActiveMobileAgent, int status, bool workerRunning);

  bool Started() const { return started_; }
  int AuthenticationFailures() const { return authFailures_; }
  int Errors() const { return errors_; }
  // Lamp state of the feed: red while a failure counter is above 0.
  bool Failing() const { return authFailures_ > 0 || errors_ > 0; }
  void ToggleBlink() { blink_ = !blink_; }
  bool Blink() const { return blink_; }
  // The lamp's colour now: red while failing, else green in the blink phase
  // and the dialog grey outside it.
  COLORREF GetStatusColor() const { return Failing() ? kLampFailing : blink_ ? kLampOn : kLampOff; }

 private:
  bool started_ = false;
  bool blink_ = false;
  int authFailures_ = 0;
  int errors_ = 0;
};
