#pragma once
// dlg_mobile: the agent dialog of the Mobile car category ("Mobile (PKW)"):
// its binding table on the agent dialog kit - make and model from the Mobile
// car makes (the models follow every make change), about thirty lists, typed
// prices, mileages and powers - and what is no table row: the body-type and
// colour boxes that store words, days in stock, seller and condition, the
// 101-box equipment grid (ArrangeFeatureBoxes), the post code with country
// and radius, and the default name from make, model and variant. Opened by
// the main window's command 40029 and by "Agent bearbeiten" for an agent of
// its key (RegisterMobilePassengerDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"
#include "dialogs/mobile/MobileAgentRules.h"
#include "dialogs/mobile/MobileFormParts.h"

class AgentDialogFactory;

class dlg_mobile : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (PKW)";

  dlg_mobile(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();

  // Whether OK builds the name from make, model and variant.
  bool IsDefaultAgentName() const;
  // The left edge of the equipment grid in client pixels: that of the list
  // "Privat- und Händlerinserate".
  int GetGridLeft() const;
  // Places the 101 equipment boxes (MobileAgentRules' FeatureBoxRect).
  void ArrangeFeatureBoxes();

 protected:
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;

 private:
  void BuildExtras();
  void OnAllBodyTypes();

  mobile_passenger::MobilePostCode postCode_;
  mobile_passenger::CarNameInput opened_;  // the name, make, model and variant as opened
};

// Registers the Mobile car, motorbike and motorhome dialogs for their keys.
void RegisterMobilePassengerDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent);
