// The main window's Parkdeck: the list of parked vehicles, its update run and
// its window, made at start-up. The vehicle actions park into the list and
// refill the window; start-up and the end sequence load and save the file
// through the VehicleStoreService below (when no other service is set); the
// window reaches the rest of the program through the host below.
#include <memory>
#include <utility>

#include "actions/HitMailServices.h"
#include "actions/ParkdeckList.h"
#include "actions/ParkdeckUpdateRun.h"
#include "actions/VehicleActions.h"
#include "app/HitReception.h"
#include "app/ParkdeckVehicleStore.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/PageOpener.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/actions/ParkdeckWindowHost.h"
#include "dialogs/actions/dlg_parkplatz.h"
#include "mobile/ParkdeckOfferReaders.h"
#include "search/URLCreator.h"
#include "ui/ODMessageBox.h"
#include "ui/UiThread.h"

namespace {

// Hands each read to the reader in use, which tests may replace before a run.
class ReplaceableReader : public ParkdeckOfferReader {
 public:
  explicit ReplaceableReader(std::shared_ptr<ParkdeckOfferReader> reader) : reader_(std::move(reader)) {}
  // A read already under way keeps the reader it started with, because Current() gave it its own
  // shared pointer; the new reader serves from the next read on. The old one is freed when its
  // last holder lets go.
  void Set(std::shared_ptr<ParkdeckOfferReader> reader) {
    std::lock_guard<std::mutex> lock(mu_);
    reader_ = std::move(reader);
  }
  // The lock is held only while Current() copies the pointer, not during the read, so a slow
  // server does not block Set() or a second read.
  ParkdeckVerdict ReadAutoScout24(const std::string& url, const std::atomic<bool>* stop) override {
    return Current()->ReadAutoScout24(url, stop);
  }
  ParkdeckVerdict ReadMobile(const std::string& id, const std::atomic<bool>* stop) override {
    return Current()->ReadMobile(id, stop);
  }

 private:
  // Returned by value on purpose: the copy keeps the reader alive for the whole read even if Set()
  // replaces it meanwhile.
  std::shared_ptr<ParkdeckOfferReader> Current() {
    std::lock_guard<std::mutex> lock(mu_);
    return reader_;
  }
  std::mutex mu_;
  std::shared_ptr<ParkdeckOfferReader> reader_;
};

}  // namespace

// Keeps the Parkdeck's list, reader, run and store together and answers the window's requests with
// the main window's services. Members are built in declaration order, and later ones are given
// earlier ones: run_ takes reader_, store_ takes list_ and run_. Reordering them would hand over
// objects not yet built.
class TamaroDlg::ParkdeckParts : public ParkdeckWindowHost {
 public:
  explicit ParkdeckParts(TamaroDlg& dlg)
      : dlg_(dlg),
        reader_(std::make_shared<ReplaceableReader>(std::make_shared<ParkdeckOfferReaders>())),
        run_(reader_, [](std::function<void()> fn) { RunOnUiThread(std::move(fn), false); }, &TerminateFlag()),
        store_(list_, run_) {
    // Set before the window is made, so the list can already build detail addresses when the
    // window first gets it.
    list_.SetDetailUrlFunction([](const CarContainer& v) { return URLCreator().GetDetailUrl(&v); });
    window_ = new dlg_parkplatz(list_, run_, *this, &dlg);
  }

  // ---- ParkdeckWindowHost ----
  bool Ask(const std::string& caption, const std::string& text, int extraHeight) override {
    ODQuestionBox box(window_);
    box.caption = caption;
    box.text = text;
    box.extraHeight = extraHeight;
    box.SetButtonTexts("Ja", "Nein");
    // Any result other than IDCANCEL counts as a yes.
    return box.DoModal() != IDCANCEL;
  }
  void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) override {
    ShowUserMessage(text, caption.empty() ? GetProductName() : caption, extraHeight);
  }
  void OpenVehicle(CarContainer& vehicle) override {
    // The address is built afresh and written into the caller's record, so the entry keeps it
    // after the page is opened.
    vehicle.detailurl = URLCreator().GetDetailUrl(&vehicle);
    if (dlg_.openUrl_) dlg_.openUrl_(vehicle.detailurl.str());
    else StartOpenUrlThread(vehicle.detailurl.str());
  }
  void SetParkdeckVehicleColor(const std::string& detailUrl, COLORREF colour) override {
    dlg_.SetParkdeckVehicleColor(detailUrl, colour);
  }
  void ShowRoute(const std::string& location) override { dlg_.ShowRoute(location); }
  // The caller is looked up at each question, so one set or removed after start-up counts at once;
  // CallSeller checks again and does nothing without one.
  bool CanCallSeller() const override { return dlg_.caller_ != nullptr; }
  void CallSeller(const CarContainer& vehicle) override {
    if (dlg_.caller_) dlg_.caller_->CallSeller(vehicle);
  }
  // The entry's record is the Parkdeck's own: the mail queue gets a copy.
  bool CanSendMail() const override { return dlg_.mailer_ != nullptr; }
  void SendMail(const CarContainer& vehicle, const std::string& recipient) override {
    if (dlg_.mailer_)
      dlg_.mailer_->SendVehicleMail(std::make_shared<CarContainer>(vehicle), recipient, MailTrigger::Command);
  }
  bool CanCreateOffer() const override { return dlg_.vehicleActions_->Neighbours().offer != nullptr; }
  void CreateOffer(const CarContainer& vehicle) override { dlg_.vehicleActions_->CreateOffer(&vehicle); }

  TamaroDlg& dlg_;
  ParkdeckList list_;
  // Shared with run_, so a reader set here is the one the run's next read uses.
  std::shared_ptr<ReplaceableReader> reader_;
  ParkdeckUpdateRun run_;
  ParkdeckVehicleStore store_;
  dlg_parkplatz* window_ = nullptr;  // a child of the main window
};

// Needs vehicleActions_ to exist. The neighbours are fetched, two entries changed and the set put
// back, which keeps the others, such as the exporter. They and services_ hold plain pointers into
// the parts, so the parts must outlive their use.
void TamaroDlg::AttachParkdeck() {
  parkdeckParts_ = std::make_shared<ParkdeckParts>(*this);
  // A store set earlier stays in charge of loading and saving; the list and window below are
  // attached either way.
  if (!services_.vehicleStore) services_.vehicleStore = &parkdeckParts_->store_;
  VehicleActionNeighbours neighbours = vehicleActions_->Neighbours();
  neighbours.parkdeck = &parkdeckParts_->list_;
  neighbours.parkdeckWindow = parkdeckParts_->window_;
  SetVehicleActionNeighbours(neighbours);
}

void TamaroDlg::LinkStoredVehicles() {
  if (!parkdeckParts_) return;
  StoredVehicleLinks links;
  links.hits = &theHitContainer;
  links.findAgent = [this](const std::string& id) { return m_AgentenManager.FindAgent(id); };
  // A plain pointer to the reception's own keys, not a copy: reception_ must exist by now and stay
  // alive while the store uses the links.
  links.duplicateHashes = &reception_->DuplicateKeys();
  parkdeckParts_->store_.SetStoredVehicleLinks(std::move(links));
}

void TamaroDlg::RaiseParkdeckStop() {
  if (parkdeckParts_) parkdeckParts_->store_.RaiseParkdeckStop();
}

bool TamaroDlg::StopParkdeckRun(std::chrono::milliseconds bound) {
  // Without a Parkdeck there is no run to wait for, so the answer is true at once; otherwise the
  // store decides within the bound.
  return !parkdeckParts_ || parkdeckParts_->store_.StopParkdeckRun(bound);
}

// This and the next two give null until AttachParkdeck has run, so callers must check; the parts
// keep ownership.
ParkdeckList* TamaroDlg::Parkdeck() const { return parkdeckParts_ ? &parkdeckParts_->list_ : nullptr; }
ParkdeckUpdateRun* TamaroDlg::ParkdeckRun() const { return parkdeckParts_ ? &parkdeckParts_->run_ : nullptr; }
dlg_parkplatz* TamaroDlg::ParkdeckDialog() const { return parkdeckParts_ ? parkdeckParts_->window_ : nullptr; }

void TamaroDlg::SetParkdeckOfferReader(std::shared_ptr<ParkdeckOfferReader> reader) {
  // Before AttachParkdeck there is nothing to hold the reader and it is dropped, so a replacement
  // must be set afterwards.
  if (parkdeckParts_) parkdeckParts_->reader_->Set(std::move(reader));
}
