// The main window's side of the sort list window "Bestandsverwaltung": it
// makes the window (the hit commands open it through SortListAccess), lets
// its vehicles be dropped on the two hit lists and answers its commands with
// the main window's hit operations (SortListBridge).
#include <QTreeView>
#include <optional>
#include <string>

#include "actions/VehicleActions.h"
#include "agents/AgentListServices.h"
#include "app/BallonDlg.h"
#include "app/HitReception.h"
#include "app/SortListHost.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "app/dlg_sortlist.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/SmallServices.h"
#include "core/UserMessage.h"
#include "resultlist/CZRListCtrl.h"
#include "search/URLCreator.h"

// The sort list's commands on the main window's hit operations and its
// vehicle actions.
class TamaroDlg::SortListBridge final : public SortListHost {
 public:
  explicit SortListBridge(TamaroDlg& dlg) : dlg_(dlg) {}

  const AgentArray& Agents() const override { return dlg_.m_Agents; }
  int HitTotal() const override { return dlg_.m_hitTotal; }
  int SuppressedTotal() const override { return dlg_.m_duplicateCount + dlg_.m_zipCount + dlg_.m_sparePartCount; }

  std::string DetailUrl(const CarContainer& vehicle) override { return URLCreator().GetDetailUrl(&vehicle); }
  void OpenVehicle(const CarContainerPtr& vehicle) override { dlg_.OpenVehicle(vehicle); }
  void MarkVehicleOpened(const CarContainerPtr& vehicle) override {
    dlg_.MarkVehicleOpened(*vehicle, VehicleActions::kOpenedTextColour);
  }
  bool HasCallingService() const override { return dlg_.balloons_->Caller() != nullptr; }
  bool HasVehicleMailer() const override { return dlg_.reception_->Mailer() != nullptr; }
  void CallSeller(const CarContainer& vehicle) override {
    if (CallingController* caller = dlg_.balloons_->Caller()) caller->CallSeller(vehicle);
  }
  void InsertHitRow(const CarContainerPtr& vehicle) override { dlg_.InsertHitRow(vehicle); }
  void SendVehicleMail(const CarContainerPtr& vehicle, const std::string& recipient) override {
    if (VehicleMailer* mailer = dlg_.reception_->Mailer()) mailer->SendVehicleMail(vehicle, recipient, MailTrigger::Command);
  }
  void ShowRoute(const CarContainer& vehicle) override { dlg_.ShowRoute(vehicle.Ort); }
  int ParkdeckActiveCount() const override {
    const ParkdeckStore* store = dlg_.Actions().Neighbours().parkdeck;
    return store ? store->GetActiveCount() : 0;
  }
  void ParkVehicle(const CarContainerPtr& vehicle) override { dlg_.ParkVehicle(vehicle.get()); }
  void RefreshParkdeck() override {
    if (ParkdeckWindow* window = dlg_.Actions().Neighbours().parkdeckWindow) window->FillList();
    // Once per command: the parked vehicles are in the file at once.
    if (ParkdeckStore* store = dlg_.Actions().Neighbours().parkdeck) store->Save();
  }
  void TellParkdeckFull() override { dlg_.Actions().TellParkdeckFull(); }
  void CreateOffer(const CarContainerPtr& vehicle) override { dlg_.Actions().CreateOfferOf(vehicle); }
  void CreateContract(const CarContainerPtr& vehicle) override { dlg_.CreateContract(vehicle.get()); }
  void PriceVehicle(const CarContainerPtr& vehicle) override { dlg_.PriceVehicle(vehicle.get()); }
  void OpenPricingPage(const CarContainerPtr& vehicle) override { dlg_.OpenPricingPage(vehicle.get()); }
  void ShowHitInfo(const CarContainerPtr& vehicle) override { dlg_.ShowHitInfo(vehicle.get()); }
  void ExportVehicles(const CarContainerArray& vehicles, bool html) override {
    if (html) dlg_.Actions().ExportHtml(vehicles);
    else dlg_.Actions().ExportCsv(vehicles);
  }
  bool AskQuestion(const std::string& caption, const std::string& text, int extraHeight) override {
    return dlg_.AskQuestion(caption, text, extraHeight);
  }
  void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) override {
    ShowUserMessage(text, caption.empty() ? GetProductName() : caption, extraHeight);
  }

 private:
  TamaroDlg& dlg_;
};

// What the agent and hit commands reach before and after the window is made.
// Until then the window is hidden and shows nothing: the list it is pointed
// at and whether it was refilled are kept, and the window takes those calls
// as it is made (the commands that show it point it at its list and refill
// it just before).
class TamaroDlg::SortListOnDemand final : public SortListAccess {
 public:
  explicit SortListOnDemand(TamaroDlg& dlg) : dlg_(dlg) {}

  bool IsVisible() const override { return dlg_.sortListDlg_ && dlg_.sortListDlg_->IsVisible(); }
  void SelectList(const std::string& agentId) override {
    if (dlg_.sortListDlg_) dlg_.sortListDlg_->SelectList(agentId);
    else listKey_ = agentId;
  }
  void FillSelectionCombo() override {
    if (dlg_.sortListDlg_) dlg_.sortListDlg_->FillSelectionCombo();
    else comboFilled_ = true;
  }
  void FillList() override {
    if (dlg_.sortListDlg_) dlg_.sortListDlg_->FillList();
    else listFilled_ = true;
  }
  void ShowNormal() override {
    dlg_.CreateSortList();
    dlg_.sortListDlg_->ShowNormal();
  }
  // The window was just made: the calls it missed.
  void Replay(dlg_sortlist& window) {
    if (listKey_) window.SelectList(*listKey_);  // fills the combo too
    else if (comboFilled_) window.FillSelectionCombo();
    if (listFilled_) window.FillList();
    listKey_.reset();
    comboFilled_ = listFilled_ = false;
  }

 private:
  TamaroDlg& dlg_;
  std::optional<std::string> listKey_;
  bool comboFilled_ = false;
  bool listFilled_ = false;
};

void TamaroDlg::PrepareSortList() {
  sortListOnDemand_ = std::make_shared<SortListOnDemand>(*this);
  SetSortList(sortListOnDemand_.get());
}

void TamaroDlg::CreateSortList() {
  if (sortListDlg_) return;
  sortListBridge_ = std::make_shared<SortListBridge>(*this);
  sortListDlg_ = new dlg_sortlist(*sortListBridge_, m_tableColumns, this);
  // The list style the window has applied since its start.
  if (layoutReady_) sortListDlg_->ApplyListStyle(theConfig.BigLetters);
  // Vehicles dragged from the sort list are copied into either hit list.
  sortListDlg_->AcceptDropsOn(hitList_->viewport(), "Treffer");
  sortListDlg_->AcceptDropsOn(resultGrid_->viewport(), "Treffer");
  if (sortListOnDemand_) sortListOnDemand_->Replay(*sortListDlg_);
}

void TamaroDlg::CloseSortList() {
  if (sortListDlg_ && sortListDlg_->isVisible()) sortListDlg_->OnClose();
}
