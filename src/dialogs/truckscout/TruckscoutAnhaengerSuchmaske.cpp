/*
 * Extends the common search mask by the trailer's weights, axles and equipment boxes, moving their
 * values between the controls and a suchparameter. The combos must hold their entries before
 * SetDefaults or LoadAgent runs, since both select among existing entries. The methods hide the
 * base ones and are not virtual, so a call through a TruckscoutSuchmaske reference runs the common
 * part alone.
 */
#include "dialogs/truckscout/TruckscoutAnhaengerSuchmaske.h"

#include "core/Suchparameter.h"
#include "dialogs/truckscout/TruckscoutLists.h"

// The begin and end iterators come from separate calls, which works because each call returns a
// span over the same constant array.
TruckscoutAnhaengerSuchmaske::TruckscoutAnhaengerSuchmaske(const AgentDialogHost& host)
    : TruckscoutSuchmaske(host),
      weights(truckscout::TrailerWeightList().begin(), truckscout::TrailerWeightList().end()),
      axles(truckscout::AxleList().begin(), truckscout::AxleList().end()) {}

void TruckscoutAnhaengerSuchmaske::FillCombos() {
  TruckscoutSuchmaske::FillCombos();
  FillCombo(gewichtVon, weights);
  FillCombo(gewichtBis, weights);
  FillCombo(achsen, axles);
}

void TruckscoutAnhaengerSuchmaske::SetDefaults() {
  TruckscoutSuchmaske::SetDefaults();
  SetComboSel(gewichtVon, 0);
  SetComboSel(gewichtBis, 0);
  SetComboSel(achsen, 0);
}

void TruckscoutAnhaengerSuchmaske::LoadAgent(const suchparameter& agent) {
  TruckscoutSuchmaske::LoadAgent(agent);
  SelectComboText(gewichtVon, agent.GesammtGewichtvon);
  SelectComboText(gewichtBis, agent.GesammtGewichtbis);
  SelectComboText(achsen, agent.Achsen);
  SetCheck(ladebordwand, agent.Ladebordwand);
  SetCheck(abs, agent.ABS);
  SetCheck(anhaengerkupplung, agent.Anhaengerkupplung);
  SetCheck(kran, agent.Kran);
}

void TruckscoutAnhaengerSuchmaske::SaveAgent(suchparameter& record) const {
  TruckscoutSuchmaske::SaveAgent(record);
  record.GesammtGewichtvon = GetComboText(gewichtVon);
  record.GesammtGewichtbis = GetComboText(gewichtBis);
  record.Achsen = GetComboText(achsen);
  record.Ladebordwand = GetCheck(ladebordwand) ? 1 : 0;
  record.ABS = GetCheck(abs) ? 1 : 0;
  record.Anhaengerkupplung = GetCheck(anhaengerkupplung) ? 1 : 0;
  record.Kran = GetCheck(kran) ? 1 : 0;
}
