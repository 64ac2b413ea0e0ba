#pragma once
// dlg_caraworld_reisemobile: the CaraWorld agent dialog for motorhomes
// ("Caraworld (Wohn- und Reisemobile)"), the caravan dialog's larger
// sibling: make and series from the main window's motorhome lists, five bed
// types (ESP is the alcove or lifting bed here), five body types in
// Platzhalter1 ("Alkoven") to Platzhalter5, height in pairBond2Von/-Bis,
// seats with belts in Sitzebis, mileage, power, fuel and gearbox. A post-code
// box and radius list that are never shown carry an edited agent's PLZ and
// PLZUmkreis over; the radius is enabled only for a post code of five
// characters. Opened by the main window's command 40108 and by "Agent
// bearbeiten" (RegisterMarketAgentDialogs); modal, UI thread.
#include "dialogs/autoscout/CaraworldDialog.h"

class dlg_caraworld_reisemobile : public CaraworldDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Caraworld (Wohn- und Reisemobile)";

  dlg_caraworld_reisemobile(AgentDialogHost& host, QWidget* parent);

  static std::span<const FieldBinding> Bindings();

 protected:
  void LoadMore(const suchparameter& agent) override;

 private:
  // Enables the radius for a post code of five characters; otherwise
  // disables it and, with `resetRadius`, chooses "(beliebig)". True for five.
  bool OnPostCodeChanged(bool resetRadius);
};
