#pragma once
// dlg_truckscout_wohn: the agent dialog of the TruckScout24 caravan and
// motorhome category ("AutoScout24 (Wohn)"): its binding table on the
// TruckScout24 frame without the family's radius check, with price, power
// and mileage lists the dealer may type an exact number into (a text that
// reads as no number is refused at OK), and its own seller rule
// ("Firmenfahrzeuge"/"NurPrivat"). Opened by the main window's command 40044
// and by "Agent bearbeiten" for an agent of its key
// (RegisterTruckscoutDialogs); modal, UI thread.
#include "dialogs/truckscout/TruckscoutAgentDialog.h"

class dlg_truckscout_wohn : public TruckscoutAgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (Wohn)";

  dlg_truckscout_wohn(AgentDialogHost& host, QWidget* parent);

  // The dialog's tables (tests walk them).
  static const TruckscoutDialogTables& Tables();

 protected:
  std::string CheckForm() const override { return {}; }
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;
};
