#include "dialogs/common/AgentOkTransaction.h"

#include <memory>

#include "agents/AgentCommands.h"
#include "core/Logger.h"
#include "dialogs/common/AgentDialogHost.h"

namespace {

std::ptrdiff_t IndexOf(const AgentArray& agents, const std::string& id) {
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < agents.size(); ++i)
    if (agents[i] && agents[i]->ID == id) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

}  // namespace

AgentOkResult RunAgentOk(AgentDialogHost& host, const AgentOkRequest& request) {
  // ---- the record, filled apart from the array ----
  auto record = request.edited ? std::make_shared<suchparameter>(*request.edited) : std::make_shared<suchparameter>();
  record->ID = host.NewAgentId();
  if (request.fill) request.fill(*record);
  record->Boerse = request.marketKey;
  record->Reset();
  record->ownerWindow = host.OwnerWindow();
  if (request.colour) record->Agentenfarbe = *request.colour;
  host.DeriveRequest(*record);
  const std::string& name = record->Agentname;
  const std::string& key = request.marketKey;
  if (request.log == AgentOkLog::Entry) TheLogger().Log("Agent " + name + " erzeugt für " + key);

  // ---- one step on the array ----
  AgentArray& agents = host.Agents();
  const std::ptrdiff_t old = request.editing ? IndexOf(agents, request.oldId) : -1;
  AgentOkResult result;
  result.newId = record->ID;
  result.index = old >= 0 ? static_cast<std::size_t>(old) : agents.size();
  if (request.log == AgentOkLog::Entry)
    TheLogger().Log(request.editing ? "Eintrag " + name + " überschreiben für " + key
                                    : "Neuer Eintrag " + name + " für " + key);
  else if (request.log == AgentOkLog::AutoScout24)
    TheLogger().Log(request.editing ? "Agent " + name + " überschrieben für " + key
                                    : "Neuer Agent " + name + " für " + key);
  agents.insert(agents.begin() + static_cast<std::ptrdiff_t>(result.index), record);
  if (record->state.load() != kAgentStateRevise) {
    if (request.log != AgentOkLog::None) TheLogger().Log("Starte Thread für " + name);
    try {
      host.StartAgentThread(record);
    } catch (...) {
      agents.erase(agents.begin() + static_cast<std::ptrdiff_t>(result.index));
      throw;
    }
    result.started = true;
  }
  if (old >= 0) {
    const std::shared_ptr<suchparameter> retired = agents[result.index + 1];
    host.SubtractAgentHitCount(request.oldId);
    host.RemoveAgentHits(request.oldId);
    RetireAgent(*retired);
    result.replaced = true;
  }
  host.RefreshAgentList();
  return result;
}
