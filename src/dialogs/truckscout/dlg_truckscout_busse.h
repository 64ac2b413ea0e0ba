#pragma once
// dlg_truckscout_busse: the agent dialog of the TruckScout24 bus category
// ("AutoScout24 (Busse)"): its binding table on the TruckScout24 frame, the
// category's own lists (bus types, colours, weights, fuels, gearboxes), the
// makes of the main window's TruckScout24 bus list, and the criteria the bus
// search does not read (all but the bus type). "Fahrerschlafplatz" goes to
// "Platzhalter1". Opened by the main window's command 40140 and by "Agent
// bearbeiten" for an agent of its key (RegisterTruckscoutDialogs); modal,
// UI thread.
#include "dialogs/truckscout/TruckscoutAgentDialog.h"

class dlg_truckscout_busse : public TruckscoutAgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (Busse)";

  dlg_truckscout_busse(AgentDialogHost& host, QWidget* parent);

  // The dialog's tables (tests walk them).
  static const TruckscoutDialogTables& Tables();
};
