#pragma once
// dlg_truckscout_lkw: the agent dialog of the TruckScout24 truck category
// ("AutoScout24 (LKW)"): its binding table on the TruckScout24 frame, the
// category's own lists (bodies, weights, cabs, gearboxes), the makes of the
// main window's TruckScout24 truck list, and the criteria the truck search
// does not read. Opened by the main window's command 40096 and by "Agent
// bearbeiten" for an agent of its key (RegisterTruckscoutDialogs); modal,
// UI thread.
#include "dialogs/truckscout/TruckscoutAgentDialog.h"

class dlg_truckscout_lkw : public TruckscoutAgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (LKW)";

  dlg_truckscout_lkw(AgentDialogHost& host, QWidget* parent);

  // The dialog's tables (tests walk them).
  static const TruckscoutDialogTables& Tables();
};
