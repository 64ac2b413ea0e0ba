#pragma once
// TruckscoutAnhaengerSuchmaske: the TruckScout24 search mask of the trailer
// dialog - the common criteria of TruckscoutSuchmaske plus the total weight
// pair, the axles and four equipment boxes. Each walk runs the common part
// first. Held by dlg_truckscout_anhaenger; UI thread only.
#include "dialogs/truckscout/TruckscoutSuchmaske.h"

class TruckscoutAnhaengerSuchmaske : public TruckscoutSuchmaske {
 public:
  explicit TruckscoutAnhaengerSuchmaske(const AgentDialogHost& host);

  QComboBox* gewichtBis = nullptr;
  QComboBox* gewichtVon = nullptr;
  QComboBox* achsen = nullptr;
  QCheckBox* ladebordwand = nullptr;
  QCheckBox* kran = nullptr;
  QCheckBox* anhaengerkupplung = nullptr;
  QCheckBox* abs = nullptr;

  std::vector<std::string> weights, axles;

  void FillCombos();
  void SetDefaults();
  void LoadAgent(const suchparameter& agent);
  void SaveAgent(suchparameter& record) const;
};
