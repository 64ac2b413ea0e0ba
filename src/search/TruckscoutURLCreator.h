#pragma once
// TruckscoutURLCreator: the search addresses of the eight TruckScout24
// categories (market keys "AutoScout24 (Wohn)", "(Busse)", "(LKW)",
// "(Anhänger)", "(Auflieger)", "(Baumaschinen)", "(SZM)", "(Transporter)"),
// which the TruckScout24 search thread fetches. Each builder writes only the
// agent's search URL, and only once the whole address is built.
//
// Texts from the agent's criteria are percent-encoded (SearchUrlText.h); a
// gearbox, emission class, fuel, colour, kind or body outside the tables adds
// no parameter, and the builder names it in the agent's unsentCriteria, so
// the dealer learns that the search is wider than asked.
//
// No state; callers make one on the stack. UI thread.
#include <string>
#include <string_view>
#include <vector>

#include "lookup/LookupItems.h"

class URL_Helper_Class;
class suchparameter;

class TruckscoutURLCreator {
 public:
  // Caravans and motorhomes: the make becomes its code through the caravan
  // make list (case ignored); the country part comes from the helper.
  void CreateTruckscoutwohnUrl(suchparameter& agent, const MakeList& caravanMakes,
                               const URL_Helper_Class& helper) const;
  void CreateTruckscoutBusseUrl(suchparameter& agent) const;
  void CreateTruckscoutLkwUrl(suchparameter& agent) const;
  void CreateTruckscoutAnhaengerUrl(suchparameter& agent) const;
  void CreateTruckscoutAufliegerUrl(suchparameter& agent) const;
  void CreateTruckscoutBaumaschinenUrl(suchparameter& agent) const;
  void CreateTruckscoutSattelzugmaschineUrl(suchparameter& agent) const;
  void CreateTruckscoutTransporterUrl(suchparameter& agent) const;
  // The criteria part of the truck, trailer, semi-trailer, construction-
  // machine, tractor-unit and van addresses; each parameter begins with "&".
  // A criterion outside the tables (gearbox, emission class, fuel, colour)
  // adds nothing to the address; with `unsent` it is named there.
  std::string AppendTruckscoutCommonCriteria(const suchparameter& agent,
                                             std::vector<std::string>* unsent = nullptr) const;
  // The agent fields (element names) the address of that market key reads:
  // the common criteria with the kind ("Fahrzeugart") or the body ("Aufbau")
  // of the category; the body alone for buses. Empty for caravans and for any
  // other key.
  static std::vector<std::string> SearchedFields(std::string_view marketKey);
};

// Tells once at the thread's start which criteria of the agent the search
// address could not carry (unsentCriteria): a run-log line naming agent and
// criteria, and the agent's status text. Nothing when all were sent.
void ReportUnsentCriteria(suchparameter& agent);

// The caravan and motorhome makes of TruckScout24 (the built-in list), filled
// on first use; the program's builders read it.
const MakeList& TruckscoutCaravanMakes();
