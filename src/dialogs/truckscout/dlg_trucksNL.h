#pragma once
// dlg_trucksNL: the agent dialog of the TrucksNL marketplace (market key
// AgentenManager::kTrucksNlMarketKey) on the agent dialog kit: category,
// make and body of that category (TheTrucksNLLists, following every change
// of the category), build years, country, "Detailsuche" and the mail option.
// OK files the agent and starts its thread, which only marks it stopped and
// inactive: TrucksNL agents never search. Opened by the main window's
// command 40151 and by "Agent bearbeiten" for such an agent
// (RegisterTrucksNlDialog); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class AgentDialogFactory;

class dlg_trucksNL : public AgentDialog {
  Q_OBJECT
 public:
  dlg_trucksNL(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  // The make and body entries a category offers.
  static std::vector<std::string> MakesOf(const std::string& category);
  static std::vector<std::string> BodiesOf(const std::string& category);

 protected:
  // The name rule with the category in the place of the model.
  void SaveMore(suchparameter& record) const override;
};

// Registers dlg_trucksNL for the TrucksNL market key.
void RegisterTrucksNlDialog(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent);
