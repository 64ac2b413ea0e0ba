#pragma once
// dlg_easyautosale: the agent dialog of the easyautosale listings ("Agent für
// Easyautosale") on the agent dialog kit: the AutoScout24 car makes and
// models, registration, the kW/PS power list, mileage and ten body boxes
// whose words go into "Fahrzeugart" (EasyautosaleBodies). An easyautosale
// agent has no search thread: the easyautosale live search runs every new
// listing past it. Opened by the main window's command 40238 and by "Agent
// bearbeiten" for such an agent (RegisterAuctionDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_easyautosale : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "easyautosale";

  dlg_easyautosale(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();

 protected:
  // The body boxes from and into "Fahrzeugart".
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;
};
