#pragma once
// dlg_mobile_alle_lkw: the agent dialog that watches all Mobile commercial-
// vehicle classes at once ("Mobile (Alle LKW)"): its binding table on the
// agent dialog kit, the category list (into Kategorie) whose vehicle class
// fills the sorted make list, its own power and mileage lists, the country
// check and a free text kept without surrounding blanks. Opened by the main
// window's command 40114 and by "Agent bearbeiten" for an agent of its key
// (RegisterMobileTruckDialogs); modal, UI thread.
#include <span>
#include <string>

#include "dialogs/common/AgentDialog.h"

class dlg_mobile_alle_lkw : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Mobile (Alle LKW)";
  static constexpr int kCategoryId = 1005;

  dlg_mobile_alle_lkw(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();
  static const AgentDialogSpec& DialogSpec();
  // The make list of the selected category: "(beliebig)" and the makes of
  // its vehicle class, sorted; the make list is reset to "(beliebig)".
  void OnCategoryChanged();

 protected:
  std::string CheckForm() const override;
  void SaveMore(suchparameter& record) const override;

 private:
  const AgentDialogHost& lists_;  // the lookup the make lists come from
};
