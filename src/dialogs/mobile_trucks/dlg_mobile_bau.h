#pragma once
// dlg_mobile_bau: the agent dialog of the Mobile category of construction
// machines ("Mobile (Baumaschinen)"): its binding table on the agent dialog
// kit, the machine categories (into Kategorie) and operating hours (into
// Fahrzeugart), years of construction in the registration fields, the makes
// of the construction-machine class of the Mobile lookup, four equipment
// boxes and the radius check. Opened by the main window's command 40102 and
// by "Agent bearbeiten" for an agent of its key (RegisterMobileTruckDialogs);
// modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_mobile_bau : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (Baumaschinen)";

  dlg_mobile_bau(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();

 protected:
  std::string CheckForm() const override;
};
