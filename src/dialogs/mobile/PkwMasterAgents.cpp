/*
 * Turns one filled-in car form into two search records, one keeping the form's wording and one
 * reworded for the Mobile marketplace. The Mobile record goes through small exact-match
 * translation tables, and its range bounds become plain numbers instead of texts.
 * FitSeriesToMobile corrects the Mobile record's model against the lookup, so it has to run after
 * FillMobileMasterAgent has written make, model and version. Nothing is shared between calls:
 * results go into the record passed in or are returned.
 */
#include "dialogs/mobile/PkwMasterAgents.h"

#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"
#include "dialogs/autoscout/AutoscoutForms.h"
#include "lookup/MESALookUpManager.h"

namespace {

struct Translation {
  const char* form;
  const char* mobile;
};

// The form's ad ages onto the Mobile marketplace's steps.
constexpr Translation kAdAges[] = {
    {"(beliebig)", "(beliebig)"}, {"1 Tag", "1 Tag"},    {"2 Tage", "3 Tage"},  {"3 Tage", "3 Tage"},
    {"4 Tage", "3 Tage"},         {"5 Tage", "1 Woche"}, {"6 Tage", "1 Woche"}, {"1 Woche", "1 Woche"},
    {"2 Wochen", "2 Wochen"},
};
constexpr Translation kMakes[] = {{"VOLKSWAGEN", "VW"}, {"ROLLS-ROYCE", "Rolls Royce"}};
// Whole names are compared, so "CL" does not catch "CLS" or "CLK". The targets ending in "(alle)"
// are the ones FitSeriesToMobile checks again; "Vanquish" lacks that ending and is left alone
// there.
constexpr Translation kModels[] = {
    {"CL", "CL-Klasse (alle)"},   {"CLS", "CLS-Klasse (alle)"}, {"CLC", "CLC-Klasse (alle)"},
    {"CLK", "CLK-Klasse (alle)"}, {"G", "G-Klasse (alle)"},     {"SLK", "SLK-Klasse (alle)"},
    {"SL", "SL-Klasse (alle)"},   {"V", "V-Klasse (alle)"},     {"V12 Vanquish", "Vanquish"},
    {"T2", "T2 (alle)"},          {"T3", "T3 (alle)"},          {"T4", "T4 (alle)"},
    {"T5", "T5 (alle)"},
};
// The form's colour and country names that the Mobile value maps (and, for
// the colour, the AutoScout24 car builder) spell otherwise.
constexpr Translation kColours[] = {{"violet", "violett"}};
constexpr Translation kCountries[] = {{"England", "Großbritannien"}};

// The first row whose form text equals the input wins, case included. Without a match the input
// comes back as a copy, so a table needs rows only for words that differ.
template <std::size_t N>
std::string Translate(const Translation (&table)[N], std::string_view text) {
  for (const Translation& t : table)
    if (text == t.form) return t.mobile;
  return std::string(text);
}

std::string WithoutDots(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '.') out += c;
  return out;
}

// The leading number as the decimal conversion reads it: blanks skipped, a
// sign and the digits after it; 0 without digits.
int TextToLong(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long v = 0;
  // The limit is tested before each digit is added, so v ends at 999999999 at most and fits an
  // int; further digits are ignored.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000000; ++i) v = v * 10 + (text[i] - '0');
  return static_cast<int>(negative ? -v : v);
}

std::string WithoutKm(std::string_view radius) { return SaveRadiusText(radius); }

bool IsAny(std::string_view text) { return text == kAnyChoice; }

// A Mobile range bound: "(beliebig)" stays; any entry becomes an exact number.
void MobileBound(std::string_view entry, std::string& text, int& exact, bool beforeBlank) {
  if (IsAny(entry)) {
    text = std::string(kAnyChoice);
    exact = -1;
    return;
  }
  text.clear();
  exact = beforeBlank ? TextToLong(entry.substr(0, entry.find(' '))) : TextToLong(WithoutDots(entry));
}

// The switches both records take unchanged. Climate is left out because each record stores it
// differently.
void Flags(const PkwMasterForm& form, suchparameter& agent) {
  agent.DoSendEmail = form.sendMail;
  agent.DoShowBallon = form.balloon;
  agent.DoPlaySound = form.sound;
  agent.Mwst_ausweisbar = form.vat;
  agent.Metallic = form.metallic;
  agent.Lederausstattung = form.leather;
  agent.Xenonscheinwerfer = form.xenon;
  agent.Navigationssystem = form.navigation;
  agent.Schiebedach = form.sunroof;
  agent.ParkDistanceControl = form.parkAssist;
}

std::string Trimmed(std::string_view text) { return TrimPostCode(text); }

}  // namespace

std::string MapAdAgeToMobile(std::string_view adAge) { return Translate(kAdAges, adAge); }
std::string MapMakeToMobile(std::string_view make) { return Translate(kMakes, make); }
std::string MapModelToMobile(std::string_view model) { return Translate(kModels, model); }
std::string MapColourToMobile(std::string_view colour) { return Translate(kColours, colour); }
std::string MapCountryToMobile(std::string_view country) { return Translate(kCountries, country); }
std::string MapRadiusToMobile(std::string_view radius) {
  const std::string r = WithoutKm(radius);
  return r == "Alle" ? std::string("alle") : r;
}

std::string MasterAgentName(const PkwMasterForm& form) {
  return form.name.empty() ? form.make + " " + form.model : form.name;
}

// Here the bounds stay texts and every exact number is -1, the reverse of what MobileBound does
// for a chosen bound. Only the prices lose their dots, "10.000" becoming "10000"; power and
// mileage are copied as the form has them.
void FillAutoscoutMasterAgent(const PkwMasterForm& form, suchparameter& agent) {
  agent.Marke = form.make;
  agent.Model = form.model;
  agent.Agentname = MasterAgentName(form);
  agent.Variante = form.version;
  agent.Preisvon = IsAny(form.priceFrom) ? form.priceFrom : WithoutDots(form.priceFrom);
  agent.genauPreisvon = -1;
  agent.Preisbis = IsAny(form.priceTo) ? form.priceTo : WithoutDots(form.priceTo);
  agent.genauPreisbis = -1;
  agent.kwvon = form.powerFrom;
  agent.genaukwvon = -1;
  agent.kwbis = form.powerTo;
  agent.genaukwbis = -1;
  agent.EZvon = form.yearFrom;
  agent.EZbis = form.yearTo;
  agent.kmvon = form.kmFrom;
  agent.genaukmvon = -1;
  agent.kmbis = form.kmTo;
  agent.genaukmbis = -1;
  agent.Kraftstoff = form.fuel;
  // The AutoScout24 car builder knows the colour by the same name as Mobile.
  agent.Farbe = MapColourToMobile(form.colour);
  agent.Getriebe = form.gearbox;
  agent.AlterderAnzeige = form.adAge;
  agent.Land = form.country;
  agent.Unfallfahrzeug = form.damage;
  agent.Schadstoffklasse = form.euroClass;
  agent.Feinstaubplakette = form.sticker;
  Flags(form, agent);
  agent.Klimaanlage = form.climate;
  autoscout_forms::SaveSeller(form.seller, agent);
  agent.PLZ = form.postCode;
  agent.emailRecipient = form.recipient;
  agent.PLZUmkreis = WithoutKm(form.radius);
}

void FillMobileMasterAgent(const PkwMasterForm& form, suchparameter& agent) {
  agent.Agentname = MasterAgentName(form);
  agent.Marke = MapMakeToMobile(form.make);
  agent.Model = MapModelToMobile(form.model);
  agent.Variante = form.version;
  MobileBound(form.priceFrom, agent.Preisvon, agent.genauPreisvon, false);
  MobileBound(form.priceTo, agent.Preisbis, agent.genauPreisbis, false);
  MobileBound(form.powerFrom, agent.kwvon, agent.genaukwvon, true);
  MobileBound(form.powerTo, agent.kwbis, agent.genaukwbis, true);
  MobileBound(form.kmFrom, agent.kmvon, agent.genaukmvon, false);
  MobileBound(form.kmTo, agent.kmbis, agent.genaukmbis, false);
  agent.EZvon = form.yearFrom;
  agent.EZbis = form.yearTo;
  agent.Kraftstoff = form.fuel;
  agent.Farbe = MapColourToMobile(form.colour);
  agent.Getriebe = form.gearbox;
  agent.AlterderAnzeige = MapAdAgeToMobile(form.adAge);
  agent.Land = MapCountryToMobile(form.country);
  agent.Unfallfahrzeug = form.damage;
  agent.Schadstoffklasse = form.euroClass;
  agent.Feinstaubplakette = form.sticker;
  Flags(form, agent);
  agent.Klimaanlage = 0;
  // Climate is carried as a text here, with the numeric flag held at 0. Unticked, the text keeps
  // the value the record came with, which is why a new record is expected.
  if (form.climate) agent.Klimatisierung = "Klimaanlage oder -automatik";
  autoscout_forms::SaveSeller(form.seller, agent);
  const std::string postCode = Trimmed(form.postCode);
  agent.PLZ = postCode;
  // A radius needs a centre, so without a post code the form's radius is dropped for "kein".
  agent.PLZUmkreis = postCode.empty() ? std::string("kein") : MapRadiusToMobile(form.radius);
  agent.emailRecipient = form.recipient;
}

void FitSeriesToMobile(const PkwMasterForm& form, const MESALookUpManager& lookup, suchparameter& agent) {
  const std::string_view series = "(alle)";
  const std::string_view model = agent.Model;
  // An untranslated model equals the form's and is left alone. The length test must precede
  // substr, since the unsigned subtraction would wrap for a shorter model and substr would throw.
  if (model == form.model || model.size() < series.size() || model.substr(model.size() - series.size()) != series)
    return;
  const HierarchicalLookupData* make = lookup.FindCarMake(agent.Marke);
  // The make is looked up by its translated name, as already stored in the record. An unknown
  // make, or a model the lookup does have, needs no change.
  if (!make || lookup.FindModel(make, agent.Model)) return;
  if (lookup.FindModel(make, form.model)) {
    agent.Model = form.model;
    return;
  }
  agent.Model = std::string(kAnyChoice);
  // The view of agent.Model taken above must not be read from here on, as the assignment has
  // replaced the text behind it. The series goes in front of the trimmed version: "CLS" with "AMG"
  // gives "CLS AMG", and with no version just "CLS".
  const std::string version = Trimmed(agent.Variante);
  agent.Variante = version.empty() ? form.model : form.model + " " + version;
}

COLORREF MasterAgentColour(COLORREF chosen, bool automatic, const std::function<COLORREF()>& draw) {
  // An empty draw is tested before the call, because calling an empty std::function throws; the
  // chosen colour is then kept. Each call draws anew, so two agents need two calls to get separate
  // colours.
  return automatic && chosen == 0xFFFFFF && draw ? draw() : chosen;
}
