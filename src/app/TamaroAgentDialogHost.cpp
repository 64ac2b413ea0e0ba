/*
 * Answers the agent dialogs' questions and carries out their changes by passing each call on to
 * the main window, the program's lookups or a small helper dialog. The object keeps no state of
 * its own beyond the reference to the window, so a change made through it acts directly on the
 * window's data. Make and model lists go out as references into the window's members and are valid
 * only as long as the window lives.
 */
#include "app/TamaroAgentDialogHost.h"

#include <utility>

#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/ZipLocationManager.h"
#include "ui/ODMessageBox.h"
#include "ui/PickColour.h"

AgentArray& TamaroAgentDialogHost::Agents() { return dlg_.m_Agents; }
std::string TamaroAgentDialogHost::NewAgentId() { return dlg_.m_AgentenManager.NewAgentId(); }
// The window's totals follow the stock: the replaced agent's hits leave them
// with the hits themselves (RemoveAgentHits).
void TamaroAgentDialogHost::SubtractAgentHitCount(const std::string&) {}
void TamaroAgentDialogHost::RemoveAgentHits(const std::string& agentId) {
  // Hits go first, then the recount: in the other order the totals would still include the removed
  // agent's hits.
  dlg_.RemoveAgentHits(agentId);
  dlg_.CountTotalsFromStock();
}
void TamaroAgentDialogHost::DeriveRequest(suchparameter& agent) { dlg_.DeriveAgentRequest(agent); }
void TamaroAgentDialogHost::StartAgentThread(const std::shared_ptr<suchparameter>& agent) {
  dlg_.StartNewAgentThread(agent);
}
HitTextReceiver* TamaroAgentDialogHost::OwnerWindow() { return &dlg_; }
void TamaroAgentDialogHost::RefreshAgentList() { dlg_.RefreshAgentList(); }
const MESALookUpManager& TamaroAgentDialogHost::MobileLookup() const { return theMesaLookup; }
std::string TamaroAgentDialogHost::TownOfPostCode(const std::string& postCode) const {
  return TheZipLocationManager().GetCity(postCode);
}
int TamaroAgentDialogHost::CurrentYear() const {
  // A private settings object, made only to read the year of today.
  return ApplicationConfig().currentYear;
}
const MakeList& TamaroAgentDialogHost::TruckscoutMakes(const std::string& marketKey) const {
  // The table is rebuilt at each call but holds only pointers, so the list returned outlives it.
  // Keys must match byte for byte, umlaut included: "AutoScout24 (SZM)" yields
  // m_TruckscoutSzmMarken, while plain "AutoScout24" matches no row.
  const std::pair<const char*, const MakeList*> lists[] = {
      {"AutoScout24 (LKW)", &dlg_.m_TruckscoutLkwMarken},
      {"AutoScout24 (Anhänger)", &dlg_.m_TruckscoutAnhaengerMarken},
      {"AutoScout24 (Auflieger)", &dlg_.m_TruckscoutAufliegerMarken},
      {"AutoScout24 (Baumaschinen)", &dlg_.m_TruckscoutBauMarken},
      {"AutoScout24 (Busse)", &dlg_.m_TruckscoutBusMarken},
      {"AutoScout24 (SZM)", &dlg_.m_TruckscoutSzmMarken},
      {"AutoScout24 (Transporter)", &dlg_.m_TruckscoutTransporterMarken},
      {"AutoScout24 (Wohn)", &dlg_.m_TruckscoutWohnMarken},
  };
  for (const auto& [key, list] : lists)
    if (marketKey == key) return *list;
  // A key without a row is left to the base class.
  return AgentDialogHost::TruckscoutMakes(marketKey);
}
const MakeList& TamaroAgentDialogHost::CaraworldMakes(bool motorhomes) const {
  return motorhomes ? dlg_.m_CaraworldWohnmobilMarken : dlg_.m_CaraworldWohnwagenMarken;
}
// Pass the same flag as to CaraworldMakes, or the models of one vehicle kind appear under the
// makes of the other.
const ModelList& TamaroAgentDialogHost::CaraworldModels(bool motorhomes) const {
  return motorhomes ? dlg_.m_CaraworldWohnmobilModelle : dlg_.m_CaraworldWohnwagenModelle;
}
void TamaroAgentDialogHost::ShowMessage(QWidget* parent, const std::string& caption, const std::string& text,
                                        int extraHeight) {
  // The box is a local object, so its texts and height are set before DoModal runs it.
  ODMessageBox box(parent);
  box.caption = caption;
  box.text = text;
  box.extraHeight = extraHeight;
  box.DoModal();
}
COLORREF TamaroAgentDialogHost::PickAgentColour(COLORREF current, QWidget* parent) {
  return PickColour(current, parent);
}
