#pragma once
// The agent scheduler: every 5 seconds (the main window's timer 261) it walks
// the agent list and starts the search thread of every agent that is due, and
// it is the one place that maps an agent's market key to its thread.
//
// Due is an agent that is active, listed (visible) and in run state 0. The
// Mobile agents and the AutoScout24 car agents are held back while
// RunningSearchThreadCount is at the setting maxConcurrentSearchThreadCount;
// every other agent starts at once. The scheduler sets run state 1 before the
// thread starts (so the next tick never starts it again) and never starts a
// second thread for an agent whose thread still lives: "start" on a suspended
// agent wakes its idling thread instead.
//
// UI thread only. The main window owns it; TamaroDlg::ScheduleAgents and
// TamaroDlg::StartAgentThread call it. The launcher starts the threads
// (AgentSearchThreads in the program, a recording one in tests).
#include <memory>

#include "agents/AgentSearchThread.h"
#include "core/Suchparameter.h"

class HitTextReceiver;

class AgentScheduler {
 public:
  // The agent list and the launcher outlive the scheduler.
  AgentScheduler(AgentArray& agents, SearchThreadLauncher& launcher);

  // The window every agent sends its hits to; stored in each agent at every tick.
  void SetOwner(HitTextReceiver* owner) { owner_ = owner; }

  // One tick: for each agent in list order, the owner window, then - when it
  // is due and not held back - command cleared and StartAgentThread.
  void ScheduleAgents();
  // Starts the agent's thread: nothing for "BCA" and "easyautosale"; else the
  // run-log line "Starte Thread " + name + "(" + key + ")", and for a key with
  // a registered procedure the request built if the load left it waiting
  // (suchparameter::EnsureRequest), run state 1 and the thread (or the living
  // thread woken). A start that fails leaves run state 0 for the next tick.
  void StartAgentThread(const std::shared_ptr<suchparameter>& agent);
  // Once the customer data (ClientID and ClientKey) are complete: every agent
  // whose search stopped in run state 3 only for lack of them
  // (suchparameter::awaitsCustomerData) goes back to run state 0, so that the
  // next tick starts its round. Its hits, known listings and counters stay.
  // An agent the dealer switched off, one no longer listed, one whose thread
  // still lives or that left state 3 meanwhile keeps its state; the mark is
  // cleared for all but a still living thread's. Nothing while the data are
  // incomplete. Returns the number of agents set to search again.
  int RestartAgentsAwaitingCustomerData();

 private:
  AgentArray& agents_;
  SearchThreadLauncher& launcher_;
  HitTextReceiver* owner_ = nullptr;
};
