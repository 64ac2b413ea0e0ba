#pragma once
// dlg_mobile_wohn: the agent dialog of the Mobile motorhome and caravan
// category ("Mobile (Wohn)"): its binding table on the agent dialog kit -
// category, the make from the Mobile motorhome makes, the model as free
// text, typed prices, mileages and powers read by the kit's number reader -
// the colour boxes that exclude each other, seller and condition, the post
// code with country and radius, and its two checks before anything is
// filed (a make, a post code only in Germany). Opened by the main window's
// command 40073 and by "Agent bearbeiten" for an agent of its key
// (RegisterMobilePassengerDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"
#include "dialogs/mobile/MobileFormParts.h"

class dlg_mobile_wohn : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (Wohn)";
  static constexpr const char* kNoMakeMessage = "Sie müssen eine Marke auswählen.";
  static constexpr const char* kPostCodeAbroadMessage = "Eine Postleitzahl-Suche ist nur in Deutschland möglich.";

  dlg_mobile_wohn(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();

 protected:
  std::string CheckForm() const override;
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;

 private:
  mobile_passenger::MobilePostCode postCode_;
};
