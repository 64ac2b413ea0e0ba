#pragma once
// dlg_bcaEdit: the agent dialog of the BCA car auctions ("BCA Autoauktionen")
// on the agent dialog kit: the Mobile car makes and models, the six lists of
// the auction data server's id pool (theBCALookup), registration, power and
// mileage bounds, doors, seats and the 36 equipment boxes (BcaEquipmentFlags).
// A BCA agent has no search thread: the BCA live search runs every auction
// vehicle past it. Opened by the main window's command 40231 and by "Agent
// bearbeiten" for a BCA agent (RegisterAuctionDialogs); modal, UI thread.
#include <span>

#include "dialogs/common/AgentDialog.h"

class dlg_bcaEdit : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "BCA";

  dlg_bcaEdit(AgentDialogHost& host, QWidget* parent);

  // The dialog's binding table (tests walk it).
  static std::span<const FieldBinding> Bindings();

 protected:
  // A stored month without its year stays "(beliebig)".
  void LoadMore(const suchparameter& agent) override;
  // The name rule with the variant (make, model and variant); the recipient
  // without the blanks around it.
  void SaveMore(suchparameter& record) const override;
};
