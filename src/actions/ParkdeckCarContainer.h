#pragma once
// ParkdeckCarContainer: one entry of the Parkdeck, the dealer's list of parked
// vehicles ("parkplatz.xml"). It carries its own copy of the vehicle record
// (the inner record) and the Parkdeck's fields beside it: the times, the name
// and phone as parked, the status text, the row colours, the note, and for
// price, first registration, mileage and power the value the vehicle had
// before the last update ("Alt") and the one it has now ("Aktuell").
//
// VehicleActions::ParkVehicle and the Parkdeck file reader
// (CarContainerStorage) build entries; the Parkdeck list (ParkdeckList) holds
// them as shared pointers, so the window's rows and an update run's snapshot
// keep an entry alive after the list let it go. The key of an entry is its
// inner record's detail URL.
//
// Threads: an entry's fields are changed on the UI thread only. The update
// run (ParkdeckUpdateRun) reads what it needs (market key, detail URL,
// listing id) into its snapshot on the UI thread and hands each result back
// to the UI thread, which writes it into the entry.
#include <memory>
#include <string>

#include "core/CarContainer.h"

class ParkdeckCarContainer {
 public:
  // The status texts of an entry.
  static constexpr const char* kPresent = "vorhanden";  // parked, not yet verified
  static constexpr const char* kOnline = "Bestand";     // the offer is still online
  static constexpr const char* kGone = "gelöscht";      // the marketplace said the offer is gone
  static constexpr const char* kUnknown = "unbekannt";  // undecided (also: the check failed)

  // A fresh record: an empty inner vehicle, active, white background.
  ParkdeckCarContainer() = default;
  ParkdeckCarContainer(const ParkdeckCarContainer&) = delete;
  ParkdeckCarContainer& operator=(const ParkdeckCarContainer&) = delete;
  virtual ~ParkdeckCarContainer() = default;

  // Each keeps the current value as the old one, then stores the new one;
  // unconditionally, so an unchanged value makes old and current equal.
  void SetPreisAktuell(std::string value);
  void SetEZAktuell(std::string value);
  void SetKMAktuell(std::string value);
  void SetKWAktuell(std::string value);
  // Writes the values the row shows (name, listing id, phone, and the current
  // price, first registration, mileage and power) into the inner record, so
  // every command on the entry gets the vehicle the dealer sees. Each path
  // that builds or changes an entry (parking, the file reader, the update
  // run) calls it.
  void FillVehicle();
  // Marks the entry verified now (the clock's local time as
  // "dd.mm.yy - HH:MM:SS"); an empty UhrzeitGefunden first takes the
  // previous Uhrzeit.
  void SetUpdated();

  // The key of the entry: the inner record's detail URL.
  std::string Key() const { return std::string(vehicle.detailurl); }

  CarContainer vehicle;          // the inner vehicle record
  std::string AUTOID;            // the listing id
  std::string Uhrzeit;           // last verification, at parking the found time (dd.mm.yy - HH:MM:SS)
  std::string UhrzeitGefunden;   // first seen; once set, never changed
  std::string Autoname;          // the vehicle's name
  std::string Telefon;           // the seller's first phone
  std::string Source;            // the source that delivered the vehicle
  std::string entfernung;        // distance from the dealer
  std::string Besonderheiten;    // special features (from the file only)
  std::string Note;              // the dealer's note; may hold line breaks
  std::string tag;               // free tag, written to the file, never read back
  std::string Status = kPresent;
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

using ParkdeckCarContainerPtr = std::shared_ptr<ParkdeckCarContainer>;
