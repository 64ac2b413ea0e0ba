#pragma once
// What the sort list window (dlg_sortlist) needs of the main window and of
// the vehicle operations: the agents and counters its selection combo shows,
// and the hit commands its own commands reuse (open, mark, route, park,
// offer, contract, pricing, mail, export, copying into the hit lists), plus
// the program's question and message boxes. The main window implements it
// (TamaroDlgSortList.cpp); tests put in a recording fake.
//
// All calls on the UI thread. Vehicles are the hit container's shared records.
#include <string>

#include "actions/VehicleActions.h"
#include "core/CarContainerList.h"
#include "core/Suchparameter.h"

class SortListHost {
 public:
  virtual ~SortListHost() = default;

  // ---- The selection combo ----
  virtual const AgentArray& Agents() const = 0;
  // The main window's hit total and the sum of its three suppression totals.
  virtual int HitTotal() const = 0;
  virtual int SuppressedTotal() const = 0;

  // ---- Vehicle operations of the main window ----
  // The vehicle's page address (the URL creator's detail URL).
  virtual std::string DetailUrl(const CarContainer& vehicle) = 0;
  // Opens the vehicle's page in the browser on a thread of its own.
  virtual void OpenVehicle(const CarContainerPtr& vehicle) = 0;
  // Colours the vehicle's rows as opened in the main window's lists.
  virtual void MarkVehicleOpened(const CarContainerPtr& vehicle) = 0;
  virtual void CallSeller(const CarContainer& vehicle) = 0;
  // Whether the calling service and the vehicle mailer are installed: without
  // them "Anbieter anrufen" and "Als eMail versenden" are greyed.
  virtual bool HasCallingService() const { return true; }
  virtual bool HasVehicleMailer() const { return true; }
  // The vehicle into the main window's visible hit lists.
  virtual void InsertHitRow(const CarContainerPtr& vehicle) = 0;
  virtual void SendVehicleMail(const CarContainerPtr& vehicle, const std::string& recipient) = 0;
  virtual void ShowRoute(const CarContainer& vehicle) = 0;
  // Active vehicles on the Parkdeck; parking one; refilling its window.
  virtual int ParkdeckActiveCount() const = 0;
  virtual void ParkVehicle(const CarContainerPtr& vehicle) = 0;
  virtual void RefreshParkdeck() = 0;
  // The Parkdeck holds the maximum: the dealer is told.
  virtual void TellParkdeckFull() { ShowMessage(VehicleActions::kParkdeckFullText, VehicleActions::kParkCaption, 20); }
  virtual void CreateOffer(const CarContainerPtr& vehicle) = 0;
  virtual void CreateContract(const CarContainerPtr& vehicle) = 0;
  // The pricing of one vehicle as the main window's hit commands run it
  // (pricing-log lines, price proposal, parking when the setting says so).
  virtual void PriceVehicle(const CarContainerPtr& vehicle) = 0;
  virtual void OpenPricingPage(const CarContainerPtr& vehicle) = 0;
  virtual void ShowHitInfo(const CarContainerPtr& vehicle) = 0;
  // The vehicles as a CSV (html false) or an HTML file the dealer chooses.
  virtual void ExportVehicles(const CarContainerArray& vehicles, bool html) = 0;

  // ---- Boxes ----
  // The question box with "Ja" and "Nein"; true for "Ja".
  virtual bool AskQuestion(const std::string& caption, const std::string& text, int extraHeight) = 0;
  virtual void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) = 0;
};
