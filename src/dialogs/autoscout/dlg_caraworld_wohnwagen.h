#pragma once
// dlg_caraworld_wohnwagen: the CaraWorld agent dialog for caravans
// ("Caraworld (Wohnwagen und Caravans)"): make and series from the main
// window's caravan lists, four bed types in ABS (single), ASR (double), BSS
// (bunk) and ESP (alcove), payload in Variante2, berths in pairBond1Von,
// length in pairBond3Von/-Bis, prices, weights, registration years and the
// two flag-pair lists. An edited agent keeps what the form does not show
// (Variante, PLZ, PLZUmkreis). Opened by the main window's command 40107
// and by "Agent bearbeiten" (RegisterMarketAgentDialogs); modal, UI thread.
#include "dialogs/autoscout/CaraworldDialog.h"

class dlg_caraworld_wohnwagen : public CaraworldDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Caraworld (Wohnwagen und Caravans)";

  dlg_caraworld_wohnwagen(AgentDialogHost& host, QWidget* parent);

  static std::span<const FieldBinding> Bindings();
};
