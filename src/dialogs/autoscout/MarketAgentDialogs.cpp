/*
 * Ties six agent dialog classes to their market keys in the factory, one call per class, with the
 * key taken from the class's own kMarketKey.
 */
#include "dialogs/autoscout/MarketAgentDialogs.h"

#include "dialogs/autoscout/dlg_autoanzeigen_moto.h"
#include "dialogs/autoscout/dlg_autoanzeigen_pkw.h"
#include "dialogs/autoscout/dlg_autoanzeigen_womo.h"
#include "dialogs/autoscout/dlg_caraworld_reisemobile.h"
#include "dialogs/autoscout/dlg_caraworld_wohnwagen.h"
#include "dialogs/autoscout/dlg_classicdriver.h"
#include "dialogs/common/AgentDialogRegistration.h"

// A further dialog needs its header included above and a line of its own here, with a key that
// differs from the others, since the key decides which dialog opens.
void RegisterMarketAgentDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  RegisterAgentDialog<dlg_classicdriver>(factory, host, parent, {dlg_classicdriver::kMarketKey});
  RegisterAgentDialog<dlg_autoanzeigen_pkw>(factory, host, parent, {dlg_autoanzeigen_pkw::kMarketKey});
  RegisterAgentDialog<dlg_autoanzeigen_moto>(factory, host, parent, {dlg_autoanzeigen_moto::kMarketKey});
  RegisterAgentDialog<dlg_autoanzeigen_womo>(factory, host, parent, {dlg_autoanzeigen_womo::kMarketKey});
  RegisterAgentDialog<dlg_caraworld_wohnwagen>(factory, host, parent, {dlg_caraworld_wohnwagen::kMarketKey});
  RegisterAgentDialog<dlg_caraworld_reisemobile>(factory, host, parent, {dlg_caraworld_reisemobile::kMarketKey});
}
