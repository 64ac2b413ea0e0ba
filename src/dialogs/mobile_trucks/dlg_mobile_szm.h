#pragma once
// dlg_mobile_szm: the agent dialog of the Mobile category of tractor units
// ("Mobile (SZM)"): its binding table on the agent dialog kit, the tractor
// types (into Fahrzeugart), cabs, wheel formulas, axles and weights, the
// makes of the tractor-unit class of the Mobile lookup, eighteen equipment
// boxes, the colour boxes, the post-code handler with country and radius and
// the make and radius checks. Opened by the main window's command 40093 and
// by "Agent bearbeiten" for an agent of its key (RegisterMobileTruckDialogs);
// modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_mobile_szm : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (SZM)";

  dlg_mobile_szm(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();

 protected:
  std::string CheckForm() const override;
};
