#pragma once
// The main window as the agent dialogs' host: its agent array, ids, hits,
// request derivation and thread start (with the window's test seams), its
// agent table, the program's lookups and post-code table, the program's
// message box and colour chooser. Owned by TamaroDlg, made with its agent
// list; UI thread only.
#include "dialogs/common/AgentDialogHost.h"

class TamaroDlg;

class TamaroAgentDialogHost final : public AgentDialogHost {
 public:
  explicit TamaroAgentDialogHost(TamaroDlg& dlg) : dlg_(dlg) {}

  AgentArray& Agents() override;
  std::string NewAgentId() override;
  void SubtractAgentHitCount(const std::string& agentId) override;
  void RemoveAgentHits(const std::string& agentId) override;
  void DeriveRequest(suchparameter& agent) override;
  void StartAgentThread(const std::shared_ptr<suchparameter>& agent) override;
  HitTextReceiver* OwnerWindow() override;
  void RefreshAgentList() override;
  const MESALookUpManager& MobileLookup() const override;
  std::string TownOfPostCode(const std::string& postCode) const override;
  int CurrentYear() const override;
  const MakeList& TruckscoutMakes(const std::string& marketKey) const override;
  const MakeList& CaraworldMakes(bool motorhomes) const override;
  const ModelList& CaraworldModels(bool motorhomes) const override;
  void ShowMessage(QWidget* parent, const std::string& caption, const std::string& text, int extraHeight) override;
  COLORREF PickAgentColour(COLORREF current, QWidget* parent) override;

 private:
  TamaroDlg& dlg_;
};
