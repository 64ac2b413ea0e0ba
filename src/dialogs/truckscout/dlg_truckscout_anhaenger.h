#pragma once
// dlg_truckscout_anhaenger: the agent dialog of the TruckScout24 trailer
// category ("AutoScout24 (Anhänger)"): its binding table on the TruckScout24
// frame (which builds the controls and lays them out), and a
// TruckscoutAnhaengerSuchmaske bound to the controls of the common
// criteria, which shows a stored agent in them, writes them on OK and checks
// the radius. The four equipment boxes ("ABS", "Anhängerkupplung", "Kran",
// "Ladebordwand") are the dialog's own. Opened by the main window's command
// 40099 and by "Agent bearbeiten" for an agent of its key
// (RegisterTruckscoutDialogs); modal, UI thread.
#include "dialogs/truckscout/TruckscoutAgentDialog.h"
#include "dialogs/truckscout/TruckscoutAnhaengerSuchmaske.h"

class dlg_truckscout_anhaenger : public TruckscoutAgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (Anhänger)";

  dlg_truckscout_anhaenger(AgentDialogHost& host, QWidget* parent);

  // The dialog's tables (tests walk them).
  static const TruckscoutDialogTables& Tables();
  const TruckscoutAnhaengerSuchmaske& Mask() const { return mask_; }

 protected:
  std::string CheckForm() const override;
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;

 private:
  TruckscoutAnhaengerSuchmaske mask_;
};
