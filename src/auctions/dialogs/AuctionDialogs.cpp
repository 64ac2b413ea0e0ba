/*
 * Ties two agent dialog classes to the factory, each under the key its own class declares, so no
 * key is spelled here.
 */
#include "auctions/dialogs/AuctionDialogs.h"

#include "auctions/dialogs/dlg_bcaEdit.h"
#include "auctions/dialogs/dlg_easyautosale.h"
#include "dialogs/common/AgentDialogRegistration.h"

void RegisterAuctionDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  RegisterAgentDialog<dlg_bcaEdit>(factory, host, parent, {dlg_bcaEdit::kMarketKey});
  RegisterAgentDialog<dlg_easyautosale>(factory, host, parent, {dlg_easyautosale::kMarketKey});
}
