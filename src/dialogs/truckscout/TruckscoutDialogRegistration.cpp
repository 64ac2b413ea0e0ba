/*
 * Connects each TruckScout24 dialog class with its market key in the factory, so that the key
 * alone decides which dialog belongs to an agent. The keys are taken from the classes' own
 * kMarketKey constants, which keeps a key and its dialog from drifting apart.
 */
#include "dialogs/truckscout/TruckscoutDialogRegistration.h"

#include <QDialog>

#include "dialogs/common/AgentDialogRegistration.h"
#include "dialogs/truckscout/dlg_truckscout_anhaenger.h"
#include "dialogs/truckscout/dlg_truckscout_auflieger.h"
#include "dialogs/truckscout/dlg_truckscout_bau.h"
#include "dialogs/truckscout/dlg_truckscout_busse.h"
#include "dialogs/truckscout/dlg_truckscout_lkw.h"
#include "dialogs/truckscout/dlg_truckscout_szm.h"
#include "dialogs/truckscout/dlg_truckscout_wohn.h"

// A further dialog class needs its own line here. The braces pass the keys as a list, which for
// these classes holds one key.
void RegisterTruckscoutDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  RegisterAgentDialog<dlg_truckscout_anhaenger>(factory, host, parent, {dlg_truckscout_anhaenger::kMarketKey});
  RegisterAgentDialog<dlg_truckscout_auflieger>(factory, host, parent, {dlg_truckscout_auflieger::kMarketKey});
  RegisterAgentDialog<dlg_truckscout_bau>(factory, host, parent, {dlg_truckscout_bau::kMarketKey});
  RegisterAgentDialog<dlg_truckscout_busse>(factory, host, parent, {dlg_truckscout_busse::kMarketKey});
  RegisterAgentDialog<dlg_truckscout_lkw>(factory, host, parent, {dlg_truckscout_lkw::kMarketKey});
  RegisterAgentDialog<dlg_truckscout_szm>(factory, host, parent, {dlg_truckscout_szm::kMarketKey});
  RegisterAgentDialog<dlg_truckscout_transporter>(factory, host, parent, {dlg_truckscout_transporter::kMarketKey});
  RegisterAgentDialog<dlg_truckscout_wohn>(factory, host, parent, {dlg_truckscout_wohn::kMarketKey});
}
