#pragma once
// dlg_PKWmaster: the car master dialog ("PKWMaster"). One form in the
// AutoScout24 wording makes two new agents: an "AutoScout24" agent and a
// "Mobile (PKW)" agent (PkwMasterAgents), each filed and started as the
// kit's OK files one agent. It never edits an agent. Opened by command 40173
// (RegisterPkwMasterDialog); modal, UI thread. The opener completes every id
// of NewAgentIds().
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dialogs/common/AgentDialog.h"
#include "dialogs/mobile/PkwMasterAgents.h"

class AgentDialogFactory;

class dlg_PKWmaster : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kOpenKey = "PKWMaster";

  dlg_PKWmaster(AgentDialogHost& host, QWidget* parent);

  static std::span<const FieldBinding> Bindings();

  // The two agents' ids after OK, the AutoScout24 agent first.
  const std::vector<std::string>& NewAgentIds() const { return newIds_; }
  // "Neue Agenten automatisch färben" and the colour drawn for each agent;
  // the program's setting and RandomAgentColour unless a test sets them.
  void SetAutomaticColours(bool on) { automatic_ = on; }
  void SetColourDraw(std::function<COLORREF()> draw) { draw_ = std::move(draw); }

  // The form as OK reads it.
  PkwMasterForm ReadForm() const;
  void OnOK() override;

 private:
  void CreateAutoscoutAgent(const PkwMasterForm& form);
  void CreateMobileAgent(const PkwMasterForm& form);
  void CreateAgent(const char* marketKey, const std::function<void(suchparameter&)>& fill);

  AgentDialogHost& host_;
  bool automatic_;
  std::function<COLORREF()> draw_;
  std::vector<std::string> newIds_;
};

// Registers the car master for "PKWMaster" (new agents only).
void RegisterPkwMasterDialog(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent);
