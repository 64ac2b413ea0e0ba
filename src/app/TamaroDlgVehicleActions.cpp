// The main window's vehicle actions: the commands of menus 221 and 504 and of
// the main menu that route, price, park, inform, make contracts and offers
// and export, and the links of the multi-line rows. The work is done by
// VehicleActions (actions/VehicleActions.h); this file picks the vehicles
// from the two hit lists and is the window side of the actions.
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>
#include <utility>

#include "actions/VehicleActions.h"
#include "app/HitListModel.h"
#include "app/HitReception.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/PageOpener.h"
#include "core/PricingRule.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "resultlist/CZRListModel.h"
#include "search/URLCreator.h"

namespace {

// The rows of the single-line list that are selected, top first.
std::vector<int> SelectedRowsOf(const QTreeView* list) {
  std::vector<int> rows;
  const QItemSelectionModel* selection = list ? list->selectionModel() : nullptr;
  if (!selection) return rows;
  for (const QModelIndex& index : selection->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The vehicle of the single-line (false) or multi-line (true) list that a
// command for one vehicle acts on; null when none is selected.
CarContainerPtr SelectedVehicle(const TamaroDlg::SelectedHitSource& source, bool multiLine) {
  return source ? source(multiLine) : nullptr;
}

}  // namespace

// The window side of the actions, and the links of the multi-line rows.
class TamaroDlg::VehicleActionWindow : public VehicleActionHost, public RowLinkCommands {
 public:
  explicit VehicleActionWindow(TamaroDlg& dlg) : dlg_(dlg) {}

  // ---- VehicleActionHost ----
  void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) override {
    ShowUserMessage(text, caption.empty() ? GetProductName() : caption, extraHeight);
  }
  void ShowStatusText(const std::string& text) override { dlg_.ShowStatusMessage(text); }
  void OpenUrl(const std::string& url) override {
    if (dlg_.openUrl_) dlg_.openUrl_(url);
    else StartOpenUrlThread(url);
  }
  void MarkOpened(const CarContainer& vehicle) override {
    dlg_.resultModel_->SetVehicleColor(&vehicle, VehicleActions::kOpenedRowColour);
    // Every row of the single-line list that shows this record.
    for (int row = 0; row < dlg_.hitModel_->rowCount(); ++row)
      if (dlg_.hitModel_->Hit(row).get() == &vehicle) dlg_.SetHitRowColor(row, VehicleActions::kOpenedTextColour);
  }
  void UpdatePricingCell(const CarContainer& vehicle) override { dlg_.resultModel_->UpdatePricingCell(&vehicle); }

  // ---- RowLinkCommands: the links of a multi-line row ----
  void ShowRoute(const CarContainer& vehicle) override { dlg_.ShowRoute(vehicle.Ort); }
  void PriceVehicle(const CarContainer& vehicle) override {
    // The link names the row's record; the proposal is written into it. The
    // link follows the context menu's rule.
    if (!CanPriceVehicle(vehicle)) return;
    dlg_.PriceVehicle(dlg_.resultModel_->GetVehicle(dlg_.resultModel_->RowOf(vehicle.guid)).get());
  }
  void OpenPricingPage(const CarContainer& vehicle) override { dlg_.OpenPricingPage(&vehicle); }
  void OpenVehicleAndCallSeller(const CarContainer& vehicle) override {
    const CarContainerPtr record = dlg_.resultModel_->GetVehicle(dlg_.resultModel_->RowOf(vehicle.guid));
    if (!record) return;
    dlg_.OpenVehicleInBrowser(record);
    if (dlg_.caller_) dlg_.caller_->CallSellerOf(record);
  }
  void ShowAuctionsDialog(const CarContainer& vehicle) override { dlg_.ShowAuctionsDialog(&vehicle); }
  void DeleteHits() override { dlg_.DeleteHits(); }

 private:
  TamaroDlg& dlg_;
};

void TamaroDlg::AttachVehicleActionCommands() {
  vehicleActionWindow_ = std::make_shared<VehicleActionWindow>(*this);
  vehicleActions_ = std::make_shared<VehicleActions>(*vehicleActionWindow_, theConfig);
  vehicleActions_->SetDetailUrlFunction([](const CarContainer& v) { return URLCreator().GetDetailUrl(&v); });
  if (!services_.rowLinks) services_.rowLinks = vehicleActionWindow_.get();
  SetVehicleOpenedMark([this](const CarContainer& vehicle, COLORREF colour) { MarkVehicleOpened(vehicle, colour); });
  AttachCommand(ID_HITLIST_ROUTE, [this] { OnHitListRoute(); });
  AttachCommand(ID_ZRLIST_ROUTE, [this] { OnZRListRoute(); });
  SetVehicleActionNeighbours({});
  AttachParkdeck();
}

void TamaroDlg::SetVehicleActionNeighbours(const VehicleActionNeighbours& neighbours) {
  VehicleActionNeighbours n = neighbours;
  if (!n.parkdeckOwner) n.parkdeckOwner = this;
  vehicleActions_->SetNeighbours(n);
  // The handler when the neighbour is there, else none (disabled).
  const auto attach = [this](int id, const void* neighbour, void (TamaroDlg::*handler)()) {
    AttachCommand(id, neighbour ? std::function<void()>([this, handler] { (this->*handler)(); }) : nullptr);
  };
  attach(ID_HITLIST_PRICING, n.pricing, &TamaroDlg::OnHitListPricing);
  attach(ID_ZRLIST_PRICING, n.pricing, &TamaroDlg::OnZRListPricing);
  attach(ID_HITLIST_CREATEOFFER, n.offer, &TamaroDlg::OnHitListCreateOffer);
  attach(ID_ZRLIST_CREATEOFFER, n.offer, &TamaroDlg::OnZRListCreateOffer);
  attach(ID_HITLIST_PARK, n.parkdeck, &TamaroDlg::OnHitListPark);
  attach(ID_ZRLIST_PARK, n.parkdeck, &TamaroDlg::OnZRListPark);
  attach(ID_HITLIST_CREATECONTRACT, n.contract, &TamaroDlg::OnHitListCreateContract);
  attach(ID_ZRLIST_CREATECONTRACT, n.contract, &TamaroDlg::OnZRListCreateContract);
  attach(ID_SHOW_PARKDECK, n.parkdeckWindow, &TamaroDlg::OnShowParkdeck);
  attach(ID_UPDATE_PARKDECK, n.parkdeckWindow, &TamaroDlg::OnUpdateParkdeck);
  attach(ID_EMPTY_PARKDECK, n.parkdeckWindow, &TamaroDlg::OnEmptyParkdeck);
  attach(ID_EXPORT_CSV, n.exporter, &TamaroDlg::OnExportCsv);
  attach(ID_EXPORT_HTML, n.exporter, &TamaroDlg::OnExportHtml);
}

VehicleActions& TamaroDlg::Actions() { return *vehicleActions_; }

// ---- The operations other windows call ----

void TamaroDlg::ShowRoute(const std::string& destination) { vehicleActions_->ShowRoute(destination); }
void TamaroDlg::PriceVehicle(CarContainer* vehicle) { vehicleActions_->PriceVehicle(vehicle); }
void TamaroDlg::OpenPricingPage(const CarContainer*) { vehicleActions_->OpenPricingPage(); }
void TamaroDlg::ParkVehicle(const CarContainer* vehicle) { vehicleActions_->ParkVehicle(vehicle); }
bool TamaroDlg::AddToParkdeck(ParkdeckCarContainerPtr record) {
  return vehicleActions_->AddToParkdeck(std::move(record));
}
void TamaroDlg::MarkVehicleOpened(const CarContainer& vehicle, COLORREF) { vehicleActions_->MarkVehicleOpened(vehicle); }
void TamaroDlg::RemoveFromParkdeck(const std::string& key) { vehicleActions_->RemoveFromParkdeck(key); }
void TamaroDlg::SetParkdeckVehicleColor(const std::string& key, COLORREF colour) {
  vehicleActions_->SetParkdeckVehicleColor(key, colour);
}
void TamaroDlg::ShowHitInfo(CarContainer* vehicle) { vehicleActions_->ShowHitInfo(vehicle); }
void TamaroDlg::CreateContract(const CarContainer* vehicle) { vehicleActions_->CreateContract(vehicle); }

void TamaroDlg::ShowHitListHitInfo() { ShowHitInfo(SelectedVehicle(selectedHit_, false).get()); }
void TamaroDlg::ShowZRListHitInfo() { ShowHitInfo(SelectedVehicle(selectedHit_, true).get()); }

void TamaroDlg::ShowAgentInfo() { vehicleActions_->ShowAgentInfo(GetSelectedAgent().get()); }

// ---- Commands of menus 221 (single-line) and 504 (multi-line) ----

void TamaroDlg::OnHitListRoute() {
  if (const CarContainerPtr v = SelectedVehicle(selectedHit_, false)) ShowRoute(v->Ort);
}
void TamaroDlg::OnZRListRoute() {
  if (const CarContainerPtr v = SelectedVehicle(selectedHit_, true)) ShowRoute(v->Ort);
}
void TamaroDlg::OnHitListPricing() { PriceVehicle(SelectedVehicle(selectedHit_, false).get()); }
void TamaroDlg::OnZRListPricing() { PriceVehicle(SelectedVehicle(selectedHit_, true).get()); }

void TamaroDlg::OnHitListCreateOffer() { vehicleActions_->CreateOfferOf(SelectedVehicle(selectedHit_, false)); }
void TamaroDlg::OnZRListCreateOffer() { vehicleActions_->CreateOfferOf(SelectedVehicle(selectedHit_, true)); }

void TamaroDlg::OnHitListPark() {
  std::vector<int> rows = SelectedRowsOf(hitList_);
  CarContainerArray vehicles;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (CarContainerPtr v = hitModel_->Hit(*it)) vehicles.push_back(std::move(v));
  vehicleActions_->ParkVehicles(vehicles);
}

void TamaroDlg::OnZRListPark() {
  CarContainerArray vehicles;
  resultModel_->GetSelectedVehicles(vehicles);
  vehicleActions_->ParkVehicles(vehicles);
}

void TamaroDlg::OnHitListCreateContract() {
  if (const CarContainerPtr v = SelectedVehicle(selectedHit_, false)) CreateContract(v.get());
}

void TamaroDlg::OnZRListCreateContract() {
  // Also without a vehicle: the dealer hears why nothing happens.
  CreateContract(SelectedVehicle(selectedHit_, true).get());
}

// ---- Main menu: Parkdeck and exports ----

void TamaroDlg::OnShowParkdeck() { vehicleActions_->ShowParkdeck(); }
void TamaroDlg::OnUpdateParkdeck() { vehicleActions_->UpdateParkdeck(); }
void TamaroDlg::OnEmptyParkdeck() { vehicleActions_->EmptyParkdeck(); }
void TamaroDlg::OnExportCsv() { vehicleActions_->ExportCsv(ArchiveRows()); }
void TamaroDlg::OnExportHtml() { vehicleActions_->ExportHtml(ArchiveRows()); }
