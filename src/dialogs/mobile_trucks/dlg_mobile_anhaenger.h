#pragma once
// dlg_mobile_anhaenger: the agent dialog of the Mobile category of trailers
// ("Mobile (Anhänger)"): its binding table on the agent dialog kit, the
// trailer bodies, the shared axle, payload and weight lists, the makes of the
// trailer class of the Mobile lookup, six equipment boxes; no check before
// OK. Opened by the main window's command 40091 and by "Agent bearbeiten" for
// an agent of its key (RegisterMobileTruckDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_mobile_anhaenger : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (Anhänger)";

  dlg_mobile_anhaenger(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();
};
