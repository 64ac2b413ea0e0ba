#include "actions/ParkdeckCarContainer.h"

#include <utility>

#include "core/DateText.h"
#include "platform/Clock.h"

namespace {

void Shift(std::string& current, std::string& old, std::string value) {
  old = std::move(current);
  current = std::move(value);
}

}  // namespace

void ParkdeckCarContainer::SetPreisAktuell(std::string value) { Shift(PreisAktuell, PreisAlt, std::move(value)); }
void ParkdeckCarContainer::SetEZAktuell(std::string value) { Shift(EZAktuell, EZAlt, std::move(value)); }
void ParkdeckCarContainer::SetKMAktuell(std::string value) { Shift(KMAktuell, KMAlt, std::move(value)); }
void ParkdeckCarContainer::SetKWAktuell(std::string value) { Shift(KWAktuell, KWAlt, std::move(value)); }

void ParkdeckCarContainer::FillVehicle() {
  vehicle.Autoname = Autoname;
  if (!AUTOID.empty()) vehicle.ID = AUTOID;
  // A phone already in the record (the second and third number of a parked
  // hit) stays; the first is the one the row shows.
  vehicle.Telefon = Telefon;
  vehicle.Preis = PreisAktuell;
  vehicle.EZ = EZAktuell;
  vehicle.KM = KMAktuell;
  vehicle.KW = KWAktuell;
}

void ParkdeckCarContainer::SetUpdated() {
  if (UhrzeitGefunden.empty()) UhrzeitGefunden = Uhrzeit;
  Uhrzeit = FormatLocalTimeText(NowTime(), "%d.%m.%y - %H:%M:%S");
}
