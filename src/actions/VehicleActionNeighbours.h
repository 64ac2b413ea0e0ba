#pragma once
// The services the vehicle actions (VehicleActions.h) hand their work to:
// the Parkdeck list and window, the pricing dialog, the purchase contract,
// the offer (exposé), the two exports of the hit archive, and the window that
// shows the hits (messages, browser, row colours). Each is an interface its
// subsystem implements; VehicleActions holds them unowned and skips a step
// whose service is not set, so the program runs without what is not built and
// tests put recording fakes in.
//
// All calls come from the UI thread.
#include <string>

#include "actions/ParkdeckCarContainer.h"
#include "core/CarContainerList.h"

// The Parkdeck list: the parked vehicles, keyed by their detail URL.
class ParkdeckStore {
 public:
  virtual ~ParkdeckStore() = default;
  // Entries whose active flag is 1.
  virtual int GetActiveCount() const = 0;
  // An active entry has this detail URL.
  virtual bool Contains(const std::string& detailUrl) const = 0;
  // Appends the record; the list owns it from now on.
  virtual void Add(ParkdeckCarContainerPtr record) = 0;
  // Clears the active flag of the entry with this detail URL.
  virtual void Remove(const std::string& detailUrl) = 0;
  // Writes "parkplatz.xml" (not when the list is empty or a save runs).
  virtual bool Save() = 0;
  // The row colour of the entry with this detail URL.
  virtual void SetRowColor(const std::string& detailUrl, COLORREF colour) = 0;
};

// The Parkdeck window.
class ParkdeckWindow {
 public:
  virtual ~ParkdeckWindow() = default;
  // Rebuilds its list from the active entries.
  virtual void FillList() = 0;
  // Shows the window normally.
  virtual void Show() = 0;
  // Starts the update of every parked vehicle.
  virtual void UpdateAll() = 0;
  // Asks "Parkplatz leeren" when confirmations are on, removes every entry
  // and refills.
  virtual void EmptyParkdeck() = 0;
};

// What the pricing dialog gives back.
struct PricingOutcome {
  bool cancelled = true;
  std::string proposal;   // the price proposal; empty when none was taken
  std::string pricingId;  // the pricing service's id of the proposal
};

// The pricing dialog, run modally for one vehicle.
class PricingDialog {
 public:
  virtual ~PricingDialog() = default;
  virtual PricingOutcome Run(const CarContainer& vehicle) = 0;
};

// The purchase contract: the contract data dialog for the vehicle and, unless
// it was cancelled, the contract filled from the template with the contract
// and company data, and printed.
class PurchaseContract {
 public:
  virtual ~PurchaseContract() = default;
  virtual void Create(const CarContainer& vehicle) = 0;
};

// The offer (exposé): its dialog, then the offer page written and opened.
class OfferCreator {
 public:
  virtual ~OfferCreator() = default;
  virtual void CreateExpose(const CarContainer& vehicle) = 0;
  // The same for a hit the caller holds shared: a reload of its details may
  // update the record itself. By default the record is used as it stands.
  virtual void CreateExposeOf(const CarContainerPtr& vehicle) {
    if (vehicle) CreateExpose(*vehicle);
  }
};

// The exports of a list of vehicles: each asks for a file ("export.txt",
// "export.html") and writes the vehicles.
class VehicleExport {
 public:
  virtual ~VehicleExport() = default;
  virtual void ExportText(const CarContainerArray& vehicles) = 0;
  virtual void ExportHtml(const CarContainerArray& vehicles) = 0;
};

// The window side: the main window implements it (tests record).
class VehicleActionHost {
 public:
  virtual ~VehicleActionHost() = default;
  // The program's own message box; an empty caption is the product name.
  virtual void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) = 0;
  // A short text in the main window's status text (parking says what it did).
  virtual void ShowStatusText(const std::string& text) { (void)text; }
  // Opens a web page in the dealer's browser without waiting for it.
  virtual void OpenUrl(const std::string& url) = 0;
  // Colours the vehicle's rows in the hit lists as opened.
  virtual void MarkOpened(const CarContainer& vehicle) = 0;
  // Redraws the pricing cell of the vehicle's multi-line row.
  virtual void UpdatePricingCell(const CarContainer& vehicle) = 0;
};

// The neighbours in use; none owned, each may be null.
struct VehicleActionNeighbours {
  ParkdeckStore* parkdeck = nullptr;
  ParkdeckWindow* parkdeckWindow = nullptr;
  PricingDialog* pricing = nullptr;
  PurchaseContract* contract = nullptr;
  OfferCreator* offer = nullptr;
  VehicleExport* exporter = nullptr;
  // Given to every record added to the Parkdeck (its owner window).
  void* parkdeckOwner = nullptr;
};
