#pragma once
// dlg_motoscout: the AutoScout24 motorbike agent dialog ("AutoScout24
// (Moto)"): fixed lists in AutoScout24's wording on the agent dialog kit, the
// make and model lists of the AutoScout24 lookup's motorbikes, the seller
// list that sets one of two flags, and the make check. Opened by command
// 40035 and by "Agent bearbeiten" for an agent of its key
// (RegisterAutoscout24Dialogs); modal, UI thread.
#include <span>
#include <string>

#include "dialogs/common/AgentDialog.h"

class dlg_motoscout : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24 (Moto)";
  static constexpr const char* kMakeMessage = "Sie müssen eine Marke auswählen.";

  dlg_motoscout(AgentDialogHost& host, QWidget* parent);

  static std::span<const FieldBinding> Bindings();

 protected:
  std::string CheckForm() const override;
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;

 private:
  bool editing_ = false;
  std::string storedName_, storedMake_, storedModel_;
};
