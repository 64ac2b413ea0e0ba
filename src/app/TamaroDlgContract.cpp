// The main window's pricing, sales contract and company data: the pricing
// dialog and the contract printer that the vehicle actions call, the company
// data record that start-up loads, and the command "Kaufvertragsdaten...".
// The work is done in actions/ and dialogs/actions/; this file creates them
// and hands them to the window.
#include <memory>
#include <utility>

#include "actions/ContractConfig.h"
#include "actions/VehicleActions.h"
#include "app/MainMenuModel.h"
#include "app/MainWindowServices.h"
#include "app/TamaroDlg.h"
#include "dialogs/actions/dlg_ContractConfig.h"
#include "dialogs/actions/dlg_contract.h"
#include "dialogs/actions/dlg_einpreiser.h"

namespace {

// Start-up's load of the company data.
class CompanyDataLoad final : public ContractDataService {
 public:
  explicit CompanyDataLoad(ContractConfig& config) : config_(config) {}
  void Load() override { config_.Load(); }

 private:
  ContractConfig& config_;
};

}  // namespace

struct TamaroDlg::ContractParts {
  explicit ContractParts(TamaroDlg& dlg) : load(config), pricing(&dlg), printer(config, &dlg) {}
  ContractConfig config;
  CompanyDataLoad load;
  EinpreiserDialogRunner pricing;
  ContractPrinter printer;
};

void TamaroDlg::InstallPricingAndContract() {
  if (contractParts_) return;
  contractParts_ = std::make_shared<ContractParts>(*this);
  // Only pricing and contract are ours; the other neighbours stay as they are.
  VehicleActionNeighbours neighbours = vehicleActions_->Neighbours();
  neighbours.pricing = &contractParts_->pricing;
  neighbours.contract = &contractParts_->printer;
  SetVehicleActionNeighbours(neighbours);
  if (!services_.contractData) services_.contractData = &contractParts_->load;
  AttachCommand(ID_CONTRACT_CONFIG, [this] { OnContractConfig(); });
}

void TamaroDlg::OnContractConfig() {
  if (terminating_ || !contractParts_) return;
  dlg_ContractConfig dlg(contractParts_->config);
  dlg.DoModal();
}

ContractConfig* TamaroDlg::CompanyData() const { return contractParts_ ? &contractParts_->config : nullptr; }

void TamaroDlg::SetContractPreview(ContractPreview preview) {
  if (contractParts_) contractParts_->printer.SetPreview(std::move(preview));
}
