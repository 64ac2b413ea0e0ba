#pragma once
// dlg_truckscout_bau: the agent dialog of the TruckScout24 construction-
// machine category ("AutoScout24 (Baumaschinen)"): its binding table on the
// TruckScout24 frame, the category's own lists (machine types, prices,
// operating hours), the makes of the main window's TruckScout24 construction-
// machine list, and the criteria that search does not read. The operating
// hours go to "Verbrauchvon"/"Verbrauchbis", three equipment boxes to
// "Platzhalter1" to "Platzhalter3". Opened by the main window's command
// 40144 and by "Agent bearbeiten" for an agent of its key
// (RegisterTruckscoutDialogs); modal, UI thread.
#include "dialogs/truckscout/TruckscoutAgentDialog.h"

class dlg_truckscout_bau : public TruckscoutAgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (Baumaschinen)";

  dlg_truckscout_bau(AgentDialogHost& host, QWidget* parent);

  // The dialog's tables (tests walk them).
  static const TruckscoutDialogTables& Tables();
};
