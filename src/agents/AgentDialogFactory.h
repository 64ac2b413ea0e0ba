#pragma once
// The agent dialogs by market key. The main window opens every agent dialog
// through this table: CreateNewAgent runs a key's dialog in new-agent mode,
// EditAgent in edit mode with the agent. Each marketplace's dialog registers
// its runner here as it is built; a key without a runner has no dialog
// (the window then behaves as for the discontinued keys "Autoscout (CH)" and
// "Autobild").
//
// A runner runs its dialog modally on the UI thread. Its OK does the real
// work (the new record into the agent array, the edited one retired, the
// request built, the thread started); the runner reports how the dialog
// ended and the id of the agent its OK created.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Suchparameter.h"

struct AgentDialogResult {
  bool confirmed = false;  // OK, not Cancel
  std::string newAgentId;  // the agent the OK created; empty after Cancel
  // Every agent the OK created, in the order of the agent array, for a
  // dialog that makes more than one (the car master); empty otherwise.
  std::vector<std::string> newAgentIds = {};
};

class AgentDialogFactory {
 public:
  // edited: the agent to show in edit mode; nullptr for a new agent.
  using Runner = std::function<AgentDialogResult(suchparameter* edited)>;

  // An empty runner withdraws the key's dialog.
  void Register(const std::string& marketKey, Runner runner) {
    if (runner) runners_[marketKey] = std::move(runner);
    else runners_.erase(marketKey);
    if (onChange_) onChange_();
  }
  // Called after every Register: the main window re-evaluates which of its
  // commands have their dialog.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  bool HasDialog(const std::string& marketKey) const { return runners_.count(marketKey) != 0; }
  // Runs the key's dialog; an unconfirmed empty result when it has none.
  AgentDialogResult Run(const std::string& marketKey, suchparameter* edited) const {
    auto it = runners_.find(marketKey);
    return it == runners_.end() ? AgentDialogResult{} : it->second(edited);
  }

 private:
  std::map<std::string, Runner> runners_;
  std::function<void()> onChange_;
};

// The new-agent commands of the menu "Fahrzeugsuche" with their market keys
// (and the four commands without a menu entry), in one table.
struct NewAgentCommand {
  int command;
  const char* marketKey;  // nullptr: the command does nothing
};
const NewAgentCommand* NewAgentCommands(std::size_t* count);
