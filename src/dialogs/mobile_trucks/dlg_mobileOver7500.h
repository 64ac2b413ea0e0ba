#pragma once
// dlg_mobileOver7500: the agent dialog of the Mobile category of trucks over
// 7.5 t ("Mobile (LKW über 7,5t)"): its binding table on the agent dialog
// kit, the truck bodies, cabs, climates, wheel formulas, axles and weights,
// the makes of the heavy-truck class of the Mobile lookup, nineteen equipment
// boxes, the colour boxes, the post-code handler with country and radius and
// the make and radius checks. A typed range box that holds a list text shows
// it again only when an entry equals it. Opened by the main window's command
// 40041 and by "Agent bearbeiten" for an agent of its key
// (RegisterMobileTruckDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_mobileOver7500 : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (LKW über 7,5t)";

  dlg_mobileOver7500(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();

 protected:
  std::string CheckForm() const override;
};
