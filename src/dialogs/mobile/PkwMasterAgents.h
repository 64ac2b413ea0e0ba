#pragma once
// The car master's two agents from one form, apart from the widgets: the
// form's values as read, the AutoScout24 agent that keeps the form's
// AutoScout24 wording, the Mobile agent with its translations (make, model,
// ad age, radius, colour, country) and its exact numbers, and the colour of a
// new agent. Called by dlg_PKWmaster's OK on the UI thread; pure functions.
#include <functional>
#include <string>
#include <string_view>

#include "core/ColourScheme.h"
#include "core/Suchparameter.h"

class MESALookUpManager;

struct PkwMasterForm {
  std::string name, make, model, version;
  std::string priceFrom, priceTo, yearFrom, yearTo, powerFrom, powerTo, kmFrom, kmTo;
  std::string fuel, colour, gearbox, adAge, country, damage, euroClass, sticker, seller;
  std::string postCode, radius, recipient;
  bool sendMail = false, balloon = true, sound = true;
  bool vat = false, metallic = false, leather = false, xenon = false, navigation = false, sunroof = false;
  bool parkAssist = false, climate = false;
};

// The Mobile marketplace's words for the form's AutoScout24 wording; every
// other text is returned as it stands (exact comparison). The colour goes to
// both agents, as the AutoScout24 car builder spells it the same way.
std::string MapAdAgeToMobile(std::string_view adAge);
std::string MapMakeToMobile(std::string_view make);
std::string MapModelToMobile(std::string_view model);
std::string MapColourToMobile(std::string_view colour);
std::string MapCountryToMobile(std::string_view country);
// The radius entry without " km"; "Alle" becomes "alle".
std::string MapRadiusToMobile(std::string_view radius);

// The name both agents get: the name as typed, or make + " " + model.
std::string MasterAgentName(const PkwMasterForm& form);
// Writes the form into a new record (the other fields keep their defaults).
void FillAutoscoutMasterAgent(const PkwMasterForm& form, suchparameter& agent);
void FillMobileMasterAgent(const PkwMasterForm& form, suchparameter& agent);
// A series model ("CLS" -> "CLS-Klasse (alle)") that the make's Mobile models
// and model groups lack would leave the Mobile agent without a search. It is
// searched as the model of the form's name when the make has one (VW "T2"),
// else as the make with the series as model text, ahead of the version:
// `Model` "(beliebig)", `Variante` "CLS" or "CLS AMG". Any other agent, and
// one whose make the lookup lacks, stays as it is.
void FitSeriesToMobile(const PkwMasterForm& form, const MESALookUpManager& lookup, suchparameter& agent);

// The colour of each new agent: the dialog's colour; with automatic colours
// on and the colour white, a colour of its own from `draw`.
COLORREF MasterAgentColour(COLORREF chosen, bool automatic, const std::function<COLORREF()>& draw);
