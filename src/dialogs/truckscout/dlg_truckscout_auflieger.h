#pragma once
// dlg_truckscout_auflieger: the agent dialog of the TruckScout24 semi-trailer
// category ("AutoScout24 (Auflieger)"): its binding table on the TruckScout24
// frame, the category's own lists (bodies, weights), the makes of the main
// window's TruckScout24 semi-trailer list, and the criteria the semi-trailer
// search does not read. Opened by the main window's command 40100 and by
// "Agent bearbeiten" for an agent of its key (RegisterTruckscoutDialogs);
// modal, UI thread.
#include "dialogs/truckscout/TruckscoutAgentDialog.h"

class dlg_truckscout_auflieger : public TruckscoutAgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (Auflieger)";

  dlg_truckscout_auflieger(AgentDialogHost& host, QWidget* parent);

  // The dialog's tables (tests walk them).
  static const TruckscoutDialogTables& Tables();
};
