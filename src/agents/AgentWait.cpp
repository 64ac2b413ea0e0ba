/*
 * Counts a pause down in slices, comparing the agent's command with the one read at entry before
 * each slice and after the last.
 */
#include "agents/AgentWait.h"

#include <algorithm>

#include "core/Suchparameter.h"
#include "platform/Sleeper.h"

bool AgentWait(const suchparameter& agent, std::chrono::milliseconds duration, std::atomic<bool>& wake,
               const std::atomic<bool>* terminate, const std::atomic<bool>* stop) {
  const AgentCommand atStart = agent.command.load();
  const auto ended = [&] {
    return (terminate && terminate->load()) || (stop && stop->load()) || agent.command.load() != atStart;
  };
  std::chrono::milliseconds remaining = duration;
  for (;;) {
    // Tested before the time, so a stop during the last slice still gives false: 600 ms sleeps
    // 250, 250, 100, then looks again.
    if (ended()) return false;
    if (remaining.count() <= 0) return true;
    const std::chrono::milliseconds slice = std::min(remaining, kAgentWaitSlice);
    TheSleeper().Sleep(slice, &wake);
    wake.store(false);
    remaining -= slice;
  }
}
