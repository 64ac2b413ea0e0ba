#pragma once
// dlg_mobile_motorrad: the agent dialog of the Mobile motorbike category
// ("Mobile (Motorrad)"): its binding table on the agent dialog kit - the make
// from the Mobile motorbike makes, the model as free text, typed prices,
// mileages and powers read by the kit's number reader - the colour boxes
// that exclude each other, seller and condition, and the post code with
// country and radius. Opened by the main window's command 40089 and by
// "Agent bearbeiten" for an agent of its key
// (RegisterMobilePassengerDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"
#include "dialogs/mobile/MobileFormParts.h"

class dlg_mobile_motorrad : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (Motorrad)";

  dlg_mobile_motorrad(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();

 protected:
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;

 private:
  mobile_passenger::MobilePostCode postCode_;
};
