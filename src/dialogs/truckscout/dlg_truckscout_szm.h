#pragma once
// dlg_truckscout_szm and dlg_truckscout_transporter: the agent dialogs of
// the TruckScout24 tractor-unit ("AutoScout24 (SZM)") and van ("AutoScout24
// (Transporter)") categories. One dialog on the TruckScout24 frame,
// parametrised by its tables: the van dialog differs only in its lists (a
// colour list for the axles, a fuel list for the cab, its bodies, gearboxes
// and weights), its equipment boxes, its category text and its makes. Opened
// by the main window's commands 40098 and 40097 and by "Agent bearbeiten"
// for an agent of their keys (RegisterTruckscoutDialogs); modal, UI thread.
#include "dialogs/truckscout/TruckscoutAgentDialog.h"

class dlg_truckscout_szm : public TruckscoutAgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (SZM)";

  dlg_truckscout_szm(AgentDialogHost& host, QWidget* parent);

  // The dialog's tables (tests walk them).
  static const TruckscoutDialogTables& Tables();

 protected:
  // Another category of the family.
  dlg_truckscout_szm(AgentDialogHost& host, const TruckscoutDialogTables& tables, QWidget* parent);
};

class dlg_truckscout_transporter : public dlg_truckscout_szm {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (Transporter)";

  dlg_truckscout_transporter(AgentDialogHost& host, QWidget* parent);

  static const TruckscoutDialogTables& Tables();
};
