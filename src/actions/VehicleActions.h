#pragma once
// VehicleActions: what the dealer does with one hit or a selection of hits
// apart from opening and deleting it - route planning, pricing and the
// pricing page, parking on the Parkdeck, the opened mark, the information
// boxes of a hit and of an agent, the purchase contract and the offer, the
// Parkdeck commands and the two exports.
//
// Widget-free: the operations take the vehicles they act on (any selection -
// the main window's two hit lists, the sort list, the Parkdeck or the
// auctions window), and reach the screen, the browser and the neighbouring
// subsystems through VehicleActionHost and VehicleActionNeighbours
// (VehicleActionNeighbours.h). A neighbour that is not set is skipped.
//
// The main window owns one object and keeps the old operation names as
// methods that call it. UI thread only; the settings are read on it.
#include <functional>
#include <string>

#include "actions/VehicleActionNeighbours.h"
#include "core/CarContainerList.h"

class ApplicationConfig;
class suchparameter;

// The route planning page for origin and destination (as typed, with
// blanks): "http://" + mapHost + "/maps?f=d&hl=de&geocode=&saddr=" + origin +
// "&daddr=" + destination, every blank of either written as "+" and every
// other character that could change the query percent-encoded.
std::string BuildRouteUrl(const std::string& mapHost, const std::string& origin, const std::string& destination);
// One place of the route query: the blank-separated words each
// percent-encoded (UrlEncodeText), joined by "+".
std::string EncodeRoutePlace(const std::string& place);

// The text of the hit information box: creation and modification time, the
// minutes between them and since the modification (up to `now`, the same
// ISO form), URL id, agent id and the duplicate hash.
std::string HitInfoText(const CarContainer& vehicle, const std::string& now, const std::string& hash);

class VehicleActions {
 public:
  // Parking stops at this many active Parkdeck entries.
  static constexpr int kParkdeckLimit = 200;
  // The colours callers pass for an opened vehicle's rows.
  static constexpr COLORREF kOpenedTextColour = 0xFF0000;      // single-line rows (blue)
  static constexpr COLORREF kOpenedRowColour = 0xFFC9A8;       // multi-line rows

  // Message texts.
  static constexpr const char* kNoRouteCaption = "Funktion nicht möglich!";
  static constexpr const char* kNoRouteText =
      "Für eine Routenplanung müssen Sie Ihren Standort in den Optionen eintragen.";
  static constexpr const char* kParkCaption = "Fahrzeug parken";
  static constexpr const char* kParkdeckFullText =
      "Es befindet sich schon die maximale\nAnzahl von Fahrzeugen im Parkplatz.";
  // Status texts of parking.
  static constexpr const char* kParkedStatus = "Fahrzeug geparkt";
  static constexpr const char* kParkedAlreadyStatus = "Fahrzeug bereits geparkt";
  static constexpr const char* kParkdeckFullStatus = "Parkplatz voll";
  static constexpr const char* kNoHitInfoText = "Informationen nicht verfügbar.";
  static constexpr const char* kNoVehicleCaption = "Angebot erstellen";
  static constexpr const char* kNoVehicleText = "Die Fahrzeugdaten konnten nicht ermittelt werden.";
  static constexpr const char* kNothingToExportText =
      "Es gibt keine Suchergebnisse zum Exportieren:\nEs ist kein Trefferarchiv geladen (\"Trefferarchiv laden\").";

  // Neither is owned; both outlive the object.
  VehicleActions(VehicleActionHost& host, const ApplicationConfig& settings);

  void SetNeighbours(const VehicleActionNeighbours& neighbours) { neighbours_ = neighbours; }
  const VehicleActionNeighbours& Neighbours() const { return neighbours_; }
  // The detail URL of a vehicle (the URL builder's); by default its stored one.
  using DetailUrlFunction = std::function<std::string(const CarContainer& vehicle)>;
  void SetDetailUrlFunction(DetailUrlFunction fn) { detailUrl_ = std::move(fn); }
  // Where the pricing lines go; by default the pricing log.
  using LogFunction = std::function<void(const std::string& line)>;
  void SetPricingLog(LogFunction fn) { pricingLog_ = std::move(fn); }

  // ---- Route planning ----
  // From the dealer's own address (the options) to the destination (a
  // vehicle's location) in the browser. Without an own street: the message,
  // no browser. True when the page was opened.
  bool ShowRoute(const std::string& destination);

  // ---- Pricing ----
  // The pricing dialog for the vehicle; a taken proposal is stored in the
  // vehicle (PricingPrice, PricingID), its multi-line cell redrawn and, when
  // the dealer wants it, the vehicle parked (within the Parkdeck limit, as
  // ParkVehicles). Each step in the pricing log.
  // Null, or no pricing dialog: nothing.
  void PriceVehicle(CarContainer* vehicle);
  // The pricing service's web page (MarketHosts::pricingPage) in the browser.
  void OpenPricingPage();

  // ---- Parkdeck ----
  // Parks the vehicles in the order given (the main window's single-line list
  // passes its selected rows from the last to the first). Before each the
  // active entries are counted: at the limit parking stops with the message,
  // shown once. A vehicle parked already gets its own message and is skipped.
  // The Parkdeck window is refilled and the Parkdeck saved once when anything
  // was parked. The count parked.
  int ParkVehicles(const CarContainerArray& vehicles);
  // Builds a Parkdeck record from the vehicle and adds it (AddToParkdeck).
  // No limit check (callers make it). Null: nothing. True when added.
  bool ParkVehicle(const CarContainer* vehicle);
  // Adds the record unless an active entry has its detail URL (then the
  // message, and the record is freed). True when added.
  bool AddToParkdeck(ParkdeckCarContainerPtr record);
  // "Parkplatz voll" in the status text and the message that the Parkdeck
  // holds the maximum.
  void TellParkdeckFull();
  // The Parkdeck record of a vehicle as ParkVehicle builds it.
  ParkdeckCarContainerPtr MakeParkdeckRecord(const CarContainer& vehicle) const;
  // The text colour a parked hit's row takes: the opened colour once the
  // dealer opened the hit, else black.
  static COLORREF ParkedTextColour(const CarContainer& vehicle);
  // Clears the entry's active flag and saves the Parkdeck.
  void RemoveFromParkdeck(const std::string& key);
  void SetParkdeckVehicleColor(const std::string& key, COLORREF colour);
  // "Parkplatz anzeigen": refills and shows the Parkdeck window.
  void ShowParkdeck();
  void UpdateParkdeck();
  void EmptyParkdeck();

  // ---- Marks and information ----
  // Colours the vehicle's rows in the hit lists as opened.
  void MarkVehicleOpened(const CarContainer& vehicle);
  // The hit information box; "Informationen nicht verfügbar." when the
  // creation or modification time is missing. Null: nothing.
  void ShowHitInfo(CarContainer* vehicle);
  // The agent's statistics in the box "Info". Null: nothing.
  void ShowAgentInfo(const suchparameter* agent);

  // ---- Documents ----
  // The purchase contract; null: the message under "Angebot erstellen".
  void CreateContract(const CarContainer* vehicle);
  // The offer (exposé) for the vehicle. Null: nothing.
  void CreateOffer(const CarContainer* vehicle);
  // The same for a vehicle held shared (the hit lists, the sort list): a
  // reload in the offer's dialog writes the rebuilt detail URL back into it.
  void CreateOfferOf(const CarContainerPtr& vehicle);
  // The exports of a list of vehicles (the hit archive). An empty list asks
  // for no file and writes none: the box says there is nothing to export.
  void ExportCsv(const CarContainerArray& vehicles);
  void ExportHtml(const CarContainerArray& vehicles);

 private:
  // Parks at(0) .. at(count - 1) as ParkVehicles says.
  int ParkEach(std::size_t count, const std::function<const CarContainer*(std::size_t)>& at);
  std::string DetailUrl(const CarContainer& vehicle) const;
  // The box for an empty export list; false (nothing said) for any other.
  bool TellNothingToExport(const CarContainerArray& vehicles);
  void LogPricing(const std::string& line) const;

  VehicleActionHost& host_;
  const ApplicationConfig& settings_;
  VehicleActionNeighbours neighbours_;
  DetailUrlFunction detailUrl_;
  LogFunction pricingLog_;
};
