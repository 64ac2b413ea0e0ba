#include "agents/AgentScheduler.h"

#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/Logger.h"

namespace {

// Agents served by the BCA and easyautosale loaders of the main window's
// timers, not by a search thread.
bool IsLoaderMarket(const std::string& key) { return key == "BCA" || key == "easyautosale"; }

// The run state of a search stopped after an error ("Fehler!").
constexpr int kStateError = 3;

// The agents whose start the maximum of running threads holds back.
bool IsThrottled(const std::string& key) { return key.rfind("Mobile (", 0) == 0 || key == "AutoScout24"; }

}  // namespace

AgentScheduler::AgentScheduler(AgentArray& agents, SearchThreadLauncher& launcher)
    : agents_(agents), launcher_(launcher) {}

void AgentScheduler::ScheduleAgents() {
  // The count is read again before each agent: a start may change the list.
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    const std::shared_ptr<suchparameter> agent = agents_[i];
    if (!agent) continue;
    agent->ownerWindow.store(owner_);
    if (agent->Agentaktiv.load() != 1 || agent->visible != 1 || agent->state.load() != 0) continue;
    if (IsThrottled(agent->Boerse) &&
        RunningSearchThreadCount().load() >= theConfig.maxConcurrentSearchThreadCount)
      continue;
    agent->command.store(AgentCommand::None);
    StartAgentThread(agent);
  }
}

void AgentScheduler::StartAgentThread(const std::shared_ptr<suchparameter>& agent) {
  if (!agent || IsLoaderMarket(agent->Boerse)) return;
  TheLogger().Log("Starte Thread " + agent->Agentname + "(" + agent->Boerse + ")");
  const SearchProcedure procedure = SearchProcedureForKey(agent->Boerse);
  const SearchThreadProcedure function = FindSearchProcedure(procedure);
  if (!function) return;
  // The thread reads the request: it is built here, on the UI thread, if
  // the load left it waiting.
  agent->EnsureRequest();
  agent->state.store(1);
  if (launcher_.IsRunning(*agent)) {
    launcher_.Resume(*agent);
    return;
  }
  if (!launcher_.Launch(agent, procedure, function)) agent->state.store(0);
}

int AgentScheduler::RestartAgentsAwaitingCustomerData() {
  if (!CustomerDataComplete(CustomerDataUse::IdAndKey)) return 0;
  int restarted = 0;
  for (const std::shared_ptr<suchparameter>& agent : agents_) {
    if (!agent || agent->awaitsCustomerData.load() == 0) continue;
    // Its thread ends right after the stop; the next call takes it.
    if (launcher_.IsRunning(*agent)) continue;
    agent->awaitsCustomerData.store(0);
    if (agent->state.load() != kStateError || agent->Agentaktiv.load() != 1 || agent->visible != 1 ||
        agent->IsRetired())
      continue;
    agent->command.store(AgentCommand::None);
    agent->state.store(0);
    ++restarted;
    TheLogger().Log(agent->Agentname + " sucht erneut: Kundendaten eingetragen");
  }
  return restarted;
}
