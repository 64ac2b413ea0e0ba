#include "actions/VehicleActions.h"

#include <utility>

#include "config/ApplicationConfig.h"
#include "config/RecordSettings.h"
#include "core/Codec.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "platform/Clock.h"

namespace {

constexpr int kNoRouteHeight = 20;
constexpr int kParkdeckFullHeight = 20;
constexpr int kParkedAlreadyHeight = 40;
constexpr int kHitInfoHeight = 70;
constexpr int kAgentInfoHeight = 20;
constexpr int kNoVehicleHeight = 30;
constexpr int kNothingToExportHeight = 30;

}  // namespace

std::string EncodeRoutePlace(const std::string& place) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = place.find(' ', start);
    out += UrlEncodeText(std::string_view(place).substr(start, blank - start));
    if (blank == std::string::npos) break;
    out += '+';
    start = blank + 1;
  }
  return out;
}

std::string BuildRouteUrl(const std::string& mapHost, const std::string& origin, const std::string& destination) {
  return "http://" + mapHost + "/maps?f=d&hl=de&geocode=&saddr=" + EncodeRoutePlace(origin) +
         "&daddr=" + EncodeRoutePlace(destination);
}

std::string HitInfoText(const CarContainer& vehicle, const std::string& now, const std::string& hash) {
  const std::string creation = vehicle.ErstelltAm.str();
  const std::string modification = vehicle.ModificationTime.str();
  std::string text = "Creation: " + creation + "\n";
  text += "Modification: " + modification + "\n";
  text += "Minuten Unterschied: " + std::to_string(MinutesBetween(creation, modification));
  text += "\nAlter der Änderungen: " + std::to_string(MinutesBetween(modification, now)) + " min";
  text += "\n\nURLID: " + vehicle.URLID + "\n";
  text += "AgentID: " + vehicle.AgentID + "\n";
  text += "\n" + hash + "\n";
  return text;
}

VehicleActions::VehicleActions(VehicleActionHost& host, const ApplicationConfig& settings)
    : host_(host), settings_(settings) {}

std::string VehicleActions::DetailUrl(const CarContainer& vehicle) const {
  return detailUrl_ ? detailUrl_(vehicle) : vehicle.detailurl.str();
}

void VehicleActions::LogPricing(const std::string& line) const {
  if (pricingLog_) pricingLog_(line);
  else TheLogger().LogPricing(line);
}

// ---- Route planning ----

bool VehicleActions::ShowRoute(const std::string& destination) {
  std::string street, zip, town;
  settings_.ReadShared([&](const ApplicationConfig& c) {
    street = c.EigeneAdresseStrasse;
    zip = c.EigeneAdressePLZ;
    town = c.EigeneAdresseStadt;
  });
  if (street.empty()) {
    host_.ShowMessage(kNoRouteText, kNoRouteCaption, kNoRouteHeight);
    return false;
  }
  host_.OpenUrl(BuildRouteUrl(GetMarketHosts().routeMaps, street + " " + zip + " " + town, destination));
  return true;
}

// ---- Pricing ----

void VehicleActions::PriceVehicle(CarContainer* vehicle) {
  if (!vehicle || !neighbours_.pricing) return;
  const std::string description = vehicle->Make + " " + vehicle->Model + " AdId: " + vehicle->URLID;
  LogPricing("Einpreisung gestartet: " + description);
  const PricingOutcome outcome = neighbours_.pricing->Run(*vehicle);
  if (outcome.cancelled || outcome.proposal.empty()) {
    LogPricing("Einpreisung abgebrochen: " + description);
    return;
  }
  vehicle->PricingPrice = outcome.proposal;
  vehicle->PricingID = outcome.pricingId;
  host_.UpdatePricingCell(*vehicle);
  LogPricing("Einpreisung erfolgreich: " + description + " Preisvorschlag: " + outcome.proposal +
             " ID: " + outcome.pricingId);
  if (settings_.movePricedVehiclesToParkdeck) ParkEach(1, [vehicle](std::size_t) { return vehicle; });
}

void VehicleActions::OpenPricingPage() { host_.OpenUrl(GetMarketHosts().pricingPage); }

// ---- Parkdeck ----

int VehicleActions::ParkVehicles(const CarContainerArray& vehicles) {
  return ParkEach(vehicles.size(), [&vehicles](std::size_t i) { return vehicles[i].get(); });
}

int VehicleActions::ParkEach(std::size_t count, const std::function<const CarContainer*(std::size_t)>& at) {
  int parked = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const CarContainer* vehicle = at(i);
    if (!vehicle) continue;
    // Counted before each vehicle: one command never takes the Parkdeck past the limit.
    if (neighbours_.parkdeck && neighbours_.parkdeck->GetActiveCount() >= kParkdeckLimit) {
      TellParkdeckFull();
      break;
    }
    if (ParkVehicle(vehicle)) ++parked;
  }
  if (parked > 0) {
    if (neighbours_.parkdeckWindow) neighbours_.parkdeckWindow->FillList();
    // Once per command: the parked vehicles are in the file at once.
    if (neighbours_.parkdeck) neighbours_.parkdeck->Save();
  }
  return parked;
}

void VehicleActions::TellParkdeckFull() {
  host_.ShowStatusText(kParkdeckFullStatus);
  host_.ShowMessage(kParkdeckFullText, kParkCaption, kParkdeckFullHeight);
}

COLORREF VehicleActions::ParkedTextColour(const CarContainer& v) {
  // Until the dealer opens a hit its Status holds the row's marker (white, or
  // the private or auction colour), not a text colour: the text is black then.
  return v.seen ? v.Status : 0;
}

ParkdeckCarContainerPtr VehicleActions::MakeParkdeckRecord(const CarContainer& v) const {
  auto record = std::make_shared<ParkdeckCarContainer>();
  CarContainer& inner = record->vehicle;
  inner.URLID = v.URLID;
  inner.Farbe = v.Farbe;
  inner.Aufbau = v.Aufbau;
  inner.Ort = v.Ort;
  inner.Boerse = v.Boerse;
  inner.Kraftstoff = v.Kraftstoff;
  inner.Getriebeart = v.Getriebeart;
  inner.PricingPrice = v.PricingPrice;
  inner.PricingID = v.PricingID;
  inner.Make = v.Make;
  inner.Model = v.Model;
  inner.modelDes = v.modelDes;
  inner.AgentID = v.AgentID;
  inner.phone2 = v.phone2;
  inner.phone3 = v.phone3;
  inner.Entfernung = v.Entfernung;
  inner.Uhrzeit = v.Uhrzeit;
  inner.detailurl = DetailUrl(v);
  record->AUTOID = v.ID;
  record->Uhrzeit = v.Uhrzeit;
  record->UhrzeitGefunden = v.Uhrzeit;
  record->Autoname = v.Autoname;
  record->SetPreisAktuell(v.Preis);
  record->SetEZAktuell(v.EZ);
  record->SetKMAktuell(v.KM);
  record->SetKWAktuell(v.KW);
  record->Telefon = v.Telefon;
  record->Source = v.Source.str();
  record->entfernung = v.Entfernung;
  record->Status = "vorhanden";
  record->fontColor = ParkedTextColour(v);
  record->backColor = v.StatusBackground;
  record->FillVehicle();
  return record;
}

bool VehicleActions::ParkVehicle(const CarContainer* vehicle) {
  if (!vehicle) return false;
  return AddToParkdeck(MakeParkdeckRecord(*vehicle));
}

bool VehicleActions::AddToParkdeck(ParkdeckCarContainerPtr record) {
  if (!record || !neighbours_.parkdeck) return false;
  if (neighbours_.parkdeck->Contains(record->Key())) {
    host_.ShowStatusText(kParkedAlreadyStatus);
    host_.ShowMessage("Das Fahrzeug\n\n" + record->Autoname + "\n\nist schon im Parkplatz.", kParkCaption,
                      kParkedAlreadyHeight);
    return false;
  }
  record->ownerWindow = neighbours_.parkdeckOwner;
  record->vehicle.detailurl = DetailUrl(record->vehicle);
  neighbours_.parkdeck->Add(std::move(record));
  host_.ShowStatusText(kParkedStatus);
  return true;
}

void VehicleActions::RemoveFromParkdeck(const std::string& key) {
  if (!neighbours_.parkdeck) return;
  neighbours_.parkdeck->Remove(key);
  neighbours_.parkdeck->Save();
}

void VehicleActions::SetParkdeckVehicleColor(const std::string& key, COLORREF colour) {
  if (neighbours_.parkdeck) neighbours_.parkdeck->SetRowColor(key, colour);
}

void VehicleActions::ShowParkdeck() {
  if (!neighbours_.parkdeckWindow) return;
  neighbours_.parkdeckWindow->FillList();
  neighbours_.parkdeckWindow->Show();
}

void VehicleActions::UpdateParkdeck() {
  if (neighbours_.parkdeckWindow) neighbours_.parkdeckWindow->UpdateAll();
}

void VehicleActions::EmptyParkdeck() {
  if (neighbours_.parkdeckWindow) neighbours_.parkdeckWindow->EmptyParkdeck();
}

// ---- Marks and information ----

void VehicleActions::MarkVehicleOpened(const CarContainer& vehicle) { host_.MarkOpened(vehicle); }

void VehicleActions::ShowHitInfo(CarContainer* vehicle) {
  if (!vehicle) return;
  if (vehicle->ModificationTime.empty() || vehicle->ErstelltAm.empty()) {
    host_.ShowMessage(kNoHitInfoText, "", 0);
    return;
  }
  const std::string hash = vehicle->GetHash(DuplicateKeySwitchesFrom(settings_.supress));
  host_.ShowMessage(HitInfoText(*vehicle, FormatIsoDateTime(NowTime()), hash), vehicle->Autoname, kHitInfoHeight);
}

void VehicleActions::ShowAgentInfo(const suchparameter* agent) {
  if (!agent) return;
  host_.ShowMessage(agent->GetTotalsText(), "Info", kAgentInfoHeight);
}

// ---- Documents ----

void VehicleActions::CreateContract(const CarContainer* vehicle) {
  if (!vehicle) {
    host_.ShowMessage(kNoVehicleText, kNoVehicleCaption, kNoVehicleHeight);
    return;
  }
  if (neighbours_.contract) neighbours_.contract->Create(*vehicle);
}

void VehicleActions::CreateOffer(const CarContainer* vehicle) {
  if (vehicle && neighbours_.offer) neighbours_.offer->CreateExpose(*vehicle);
}

void VehicleActions::CreateOfferOf(const CarContainerPtr& vehicle) {
  if (vehicle && neighbours_.offer) neighbours_.offer->CreateExposeOf(vehicle);
}

void VehicleActions::ExportCsv(const CarContainerArray& vehicles) {
  if (!neighbours_.exporter || TellNothingToExport(vehicles)) return;
  neighbours_.exporter->ExportText(vehicles);
}

void VehicleActions::ExportHtml(const CarContainerArray& vehicles) {
  if (!neighbours_.exporter || TellNothingToExport(vehicles)) return;
  neighbours_.exporter->ExportHtml(vehicles);
}

bool VehicleActions::TellNothingToExport(const CarContainerArray& vehicles) {
  if (!vehicles.empty()) return false;
  host_.ShowMessage(kNothingToExportText, "", kNothingToExportHeight);
  return true;
}
