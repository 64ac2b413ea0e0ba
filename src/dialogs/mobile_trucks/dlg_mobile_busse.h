#pragma once
// dlg_mobile_busse: the agent dialog of the Mobile category of buses
// ("Mobile (Busse)"): its binding table on the agent dialog kit, the bus
// types (into Fahrzeugart), seats (into Aufbau), the bus's own price,
// mileage, fuel and capitalised sticker lists, the sorted makes of the bus
// class of the Mobile lookup, fourteen equipment boxes (cold box, sleeping
// seats and TV in the spare flags Platzhalter1 to 3), the colour boxes, the
// post-code handler with country and radius, the country check, and the
// seller list that fills three flags. Kategorie is left as the new record
// has it. Opened by the main window's command 40139 and by "Agent
// bearbeiten" for an agent of its key (RegisterMobileTruckDialogs); modal,
// UI thread.
#include <span>
#include <string>

#include "dialogs/common/AgentDialog.h"

class dlg_mobile_busse : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (Busse)";
  // The seller list (not sorted); its three choices each set one flag.
  static constexpr int kSellerId = 1039;

  dlg_mobile_busse(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();

 protected:
  std::string CheckForm() const override;
  // The seller flags: the last of NurHaendler, NurPrivat, Firmenfahrzeuge
  // that is set picks its entry; OK sets the flag of the chosen entry alone.
  // OK also copies the TV and retarder boxes into the flags the bus request
  // reads (TV, Retarder).
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;
};
