#pragma once
// dlg_mobile_auflieger: the agent dialog of the Mobile category of
// semi-trailers ("Mobile (Auflieger)"): its binding table on the agent dialog
// kit, the semi-trailer bodies, the shared axle, payload and weight lists, the
// makes of the semi-trailer class of the Mobile lookup, four equipment boxes;
// no check before OK. Opened by the main window's command 40092 and by
// "Agent bearbeiten" for an agent of its key (RegisterMobileTruckDialogs);
// modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_mobile_auflieger : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (Auflieger)";

  dlg_mobile_auflieger(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();
};
