#pragma once
// dlg_classicdriver: the agent dialog of the Classic Driver marketplace for
// classic cars ("Classic Driver"): make and model from the Classic Driver
// lookup, a price range in fixed steps, the racing-car option (stored in
// "Platzhalter1", where the request builder reads it) and the notification
// options, on the agent dialog kit. No agent colour: an edited agent keeps
// its row colour, a new one gets the default. An empty name box names the
// agent after its make alone. Opened by the main window's command 40164 and
// by "Agent bearbeiten" (RegisterMarketAgentDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_classicdriver : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Classic Driver";

  dlg_classicdriver(AgentDialogHost& host, QWidget* parent);

  static std::span<const FieldBinding> Bindings();
  // The 58 steps of both price lists, in their order.
  static std::span<const char* const> PriceSteps();

 protected:
  void SaveMore(suchparameter& record) const override;
};
