#pragma once
// The one wait of a search thread: between pages, between rounds, while the
// agent is suspended. It ends early when the agent's command changes (the
// dealer stops, suspends or restarts the agent) or when the program stops
// its searches, so neither ever waits for a pause to run out.
//
// Built over TheSleeper() (platform/Sleeper.h): the wait sleeps in slices,
// each cut short when `wake` is set, and looks at the command and the stop
// flags between slices. Tests that install an InstantSleeper wait no time.
//
// Runs on the search thread; `wake` is set from any thread.
#include <atomic>
#include <chrono>

class suchparameter;

// The longest slice of a wait: the latest a command written without a wake-up
// is seen.
inline constexpr std::chrono::milliseconds kAgentWaitSlice{250};

// Waits `duration`. False when it ended early: the agent's command is no
// longer what it was when the wait began, or a stop flag is set (each may be
// null). `wake` is cleared after each slice it cut short.
bool AgentWait(const suchparameter& agent, std::chrono::milliseconds duration, std::atomic<bool>& wake,
               const std::atomic<bool>* terminate, const std::atomic<bool>* stop);
