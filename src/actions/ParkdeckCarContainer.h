#pragma once
// ParkdeckCarContainer: one entry of the Parkdeck, the dealer's list of parked
// vehicles ("parkplatz.xml"). It carries its own copy of the vehicle record
// (the inner record) and the Parkdeck's fields beside it: the times, the name
// and phone as parked, the status text, the row colours, and for price, first
// registration, mileage and power the value the vehicle had before the last
// update ("Alt") and the one it has now ("Aktuell").
//
// VehicleActions::ParkVehicle builds one from a hit and hands it to the
// Parkdeck list (ParkdeckStore), which owns it from then on; a record the list
// refuses is freed by whoever holds it. The key of an entry is its inner
// record's detail URL. Not shared between threads.
#include <memory>
#include <string>

#include "core/CarContainer.h"

class ParkdeckCarContainer {
 public:
  // A fresh record: an empty inner vehicle, active, white background.
  ParkdeckCarContainer() = default;
  ParkdeckCarContainer(const ParkdeckCarContainer&) = delete;
  ParkdeckCarContainer& operator=(const ParkdeckCarContainer&) = delete;

  // Each keeps the current value as the old one, then stores the new one.
  void SetPreisAktuell(std::string value);
  void SetEZAktuell(std::string value);
  void SetKMAktuell(std::string value);
  void SetKWAktuell(std::string value);

  // The key of the entry: the inner record's detail URL.
  std::string Key() const { return std::string(vehicle.detailurl); }

  CarContainer vehicle;          // the inner vehicle record
  std::string AUTOID;            // the listing id
  std::string Uhrzeit;           // found time of the vehicle (dd.mm.yy - HH:MM:SS)
  std::string UhrzeitGefunden;   // the same, kept when Uhrzeit is refreshed
  std::string Autoname;          // the vehicle's name
  std::string Telefon;           // the seller's first phone
  std::string Source;            // the source that delivered the vehicle
  std::string entfernung;        // distance from the dealer
  std::string Status = "vorhanden";  // "vorhanden" while the offer is online
  COLORREF fontColor = 0;            // text colour of the entry's row
  COLORREF backColor = 0xFFFFFF;     // background colour of the entry's row
  std::string PreisAktuell, PreisAlt;
  std::string EZAktuell, EZAlt;
  std::string KMAktuell, KMAlt;
  std::string KWAktuell, KWAlt;
  // The window the Parkdeck window calls back (route, opened mark); opaque
  // here, set when the record is added.
  void* ownerWindow = nullptr;
  // 1 while the entry is on the Parkdeck; removing it clears the flag.
  int active = 1;
};

using ParkdeckCarContainerPtr = std::unique_ptr<ParkdeckCarContainer>;
