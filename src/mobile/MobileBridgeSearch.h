#pragma once
// The search thread of the Mobile agents (every market key beginning with
// "Mobile ("): one round over all result pages of the agent's bridge search
// parameters, each new listing completed from its ad document where needed
// and sent as a hit to the agent's owner window.
//
// Runs as an agent search thread (agents/AgentSearchThread.h): the runtime
// counts it in RunningSearchThreadCount and catches what it throws. Its waits
// are the agent wait, so a command or the program's end cuts them short.
#include <chrono>
#include <functional>

class AgentSearchThread;

// The most results a search may have to be paged through.
inline constexpr int kMaxBridgeTotal = 300;

// One run of the thread procedure.
void SuchMobileServiceBridge(AgentSearchThread& thread);
// The same with the thread's waits going through `wait` (tests record them);
// `wait` returns false when the wait ended early.
void RunMobileBridgeSearch(AgentSearchThread& thread,
                           const std::function<bool(std::chrono::milliseconds)>& wait);

// Registers SuchMobileServiceBridge with the scheduler's procedure table.
void RegisterMobileSearchProcedures();
