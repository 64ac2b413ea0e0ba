// The post-load steps of AgentenManager: which marketplaces are gone, and how
// keys and criteria of older versions become the current ones.
#include <string>
#include <string_view>

#include "agents/AgentenManager.h"
#include "platform/Cp1252.h"

namespace {

// Stands in for an empty criterion, and for a body type or interior whose content has moved into
// other fields.
const char kAny[] = "(beliebig)";

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }
bool Begins(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }
void EmptyToAny(std::string& text) {
  if (text.empty()) text = kAny;
}

struct KeyRename {
  std::string_view from;
  std::string_view to;
};
// Keys are compared whole. No new key appears among the old ones, so a key already renamed is left
// alone by a further run.
constexpr KeyRename kOldKeys[] = {
    {"Autoscout", "AutoScout24"},
    {"Motoscout", "AutoScout24 (Moto)"},
    {"Truckscout (LKW)", "AutoScout24 (LKW)"},
    {"Truckscout (Busse)", "AutoScout24 (Busse)"},
    {"Truckscout (Transporter)", "AutoScout24 (Transporter)"},
    {"Truckscout (SZM)", "AutoScout24 (SZM)"},
    {"Truckscout (Anhänger)", "AutoScout24 (Anhänger)"},
    {"Truckscout (Auflieger)", "AutoScout24 (Auflieger)"},
    {"Truckscout (Baumaschinen)", "AutoScout24 (Baumaschinen)"},
    {"Mobile (LKW)", "Mobile (LKW über 7,5t)"},
};

// Weight classes that older Mobile truck and trailer agents kept in the body type.
struct WeightClass {
  std::string_view bodyType;
  int minimum;
  int maximum;
};
// The limits are in kilograms, -1 meaning open at that end. The order of the rows matters because
// callers select by index: rows 0 to 2 reach up to 7.5 t, rows 3 to 5 lie above it.
constexpr WeightClass kWeightClasses[] = {
    {"bis 2,8 t", -1, 2800},         {"von 2,801 bis 3,5 t", 2801, 3500}, {"von 3,501 bis 7,5 t", 3501, 7500},
    {"von 7,501 bis 12 t", 7501, 12000}, {"von 12,001 bis 20 t", 12001, 20000}, {"über 20 t", 20001, -1},
};

// Applies rows first .. last - 1 of the weight classes.
void WeightsFromBodyType(suchparameter& a, std::size_t first, std::size_t last) {
  // A body type of "von 7,501 bis 12 t" sets 7501 and 12000. One that matches no row in the range
  // leaves both weights as they were.
  for (std::size_t i = first; i < last; ++i)
    if (a.Aufbau == kWeightClasses[i].bodyType) {
      a.minLicensedWeight = kWeightClasses[i].minimum;
      a.maxLicensedWeight = kWeightClasses[i].maximum;
    }
}

struct InteriorFlag {
  std::string_view text;
  unsigned char suchparameter::*flag;
};
constexpr InteriorFlag kInteriors[] = {
    {"Stoff", &suchparameter::HasFabricInterior},        {"Vollleder", &suchparameter::HasFullLeatherInterior},
    {"Teilleder", &suchparameter::HasPartLeatherInterior}, {"Alcantara", &suchparameter::HasAlcantaraInterior},
    {"Velours", &suchparameter::HasVeloursInterior},
};

struct TextRename {
  std::string_view from;
  std::string_view to;
};
constexpr TextRename kMobileModels[] = {
    {"T4 (Andere)", "T4 andere"}, {"T5 (Andere)", "T5 andere"}, {"T3 (Andere)", "T3 andere"}};

}  // namespace

// The first three keys must match exactly, while the next three names are refused anywhere in the
// key. Other "Caraworld" keys pass and are handled in MigrateAgent.
bool AgentenManager::IsSupportedMarket(const suchparameter& a) {
  const std::string& key = a.Boerse;
  if (key == "Caraworld (Caravan)" || key == "Caraworld (Reisemobile)" || key == "LKW-Mobile (LKW)") return false;
  if (Has(key, "WebMobil24") || Has(key, "Unfallauto") || Has(key, "EU-Car")) return false;
  if (key == "AutoScout24" && a.Marke == "MOTOS-BIKES") return false;
  return true;
}

// Changes the agent in place. key is a reference to the agent's own Boerse, so the rename comes
// first and every later test sees the current key; a new step that tests an old key from the table
// would not match.
void AgentenManager::MigrateAgent(suchparameter& a) {
  std::string& key = a.Boerse;
  for (const KeyRename& r : kOldKeys)
    if (key == r.from) {
      key = r.to;
      break;
    }
  // This asks for the key to begin with "Mobile (", which is narrower than the search in the next
  // step: "LKW-Mobile (LKW)" contains that text but does not begin with it.
  const bool mobile = Begins(key, "Mobile (");

  if (Has(key, "Mobile (") && a.Marke == "VW") a.Marke = "Volkswagen";
  if (a.Land.empty()) a.Land = "Deutschland";

  if (a.Aufbau != kAny) {
    if (key == "Mobile (Anhänger)" || key == "Mobile (Auflieger)") {
      // Trailers may carry any of the six classes. The weights must be taken before the body type
      // is overwritten, since the text is their only source.
      WeightsFromBodyType(a, 0, 6);
      a.Aufbau = kAny;
    } else if (key == "Mobile (LKW über 7,5t)") {
      WeightsFromBodyType(a, 3, 6);
      a.Aufbau = kAny;
    } else if (key == "Mobile (LKW bis 7,5t)") {
      WeightsFromBodyType(a, 0, 3);
      a.Aufbau = kAny;
    } else if (key == "Mobile (SZM)") {
      WeightsFromBodyType(a, 3, 6);  // the body type stays
    }
  }

  if (key == "Mobile (PKW)") {
    // Flags are only set here, never cleared, so one already set in the agent survives. The text
    // is then reset even if it matched no row.
    for (const InteriorFlag& i : kInteriors)
      if (a.Innenausstattung == i.text) a.*i.flag = 1;
    a.Innenausstattung = kAny;
  }

  if (key == "Mobile (PKW)" || key == "Mobile (LKW bis 7,5t)") {
    // Older agents held a seat range in the lower field alone. It is split into both bounds: "3
    // bis 6" becomes 3 and 6, "mehr als 6" becomes 7 with no upper limit.
    if (a.Sitzevon == "3 bis 6") {
      a.Sitzevon = "3";
      a.Sitzebis = "6";
    } else if (a.Sitzevon == "mehr als 6") {
      a.Sitzevon = "7";
      a.Sitzebis = kAny;
    }
  }

  if (Has(key, "Caraworld")) {
    EmptyToAny(a.EZvon);
    EmptyToAny(a.EZbis);
  }

  if (mobile) {
    // At least one of the two price flags ends up as 1: with neither set, gross is chosen, and an
    // existing choice is kept.
    if (a.Nettpreis != 1 && a.Bruttopreis != 1) a.Bruttopreis = 1;
    EmptyToAny(a.Sitzevon);
    EmptyToAny(a.Sitzebis);
  }

  if ((mobile || Has(key, "Autoscout")) && Has(a.Schadstoffklasse, "Euro")) cp1252::MakeUpper(a.Schadstoffklasse);

  // These four are filled for every market, as are gearbox and climate control further down; the
  // seats and registration dates are filled only for the markets tested above.
  EmptyToAny(a.Feinstaubplakette);
  EmptyToAny(a.Schadstoffklasse);
  EmptyToAny(a.Achsen);
  EmptyToAny(a.Radformel);

  // The exact comparison leaves out the variants such as "AutoScout24 (Moto)"; the later block
  // that searches for "AutoScout24" covers those as well.
  if (key == "AutoScout24") {
    if (a.Unfall == 1) a.Unfallfahrzeug = "Nur anzeigen";
    if (a.Marke == "VW") a.Marke = "VOLKSWAGEN";
    if (a.Getriebe == "Handschaltung") a.Getriebe = "Schaltgetriebe";
  }

  if (key == "Mobile (PKW)" && a.PLZUmkreis == "kein") a.PLZUmkreis = "1 km";

  if (mobile) {
    // All three older choices, even the one-hour one, widen to a full day.
    if (a.AlterderAnzeige == "seit gestern" || a.AlterderAnzeige == "24 Stunden" || a.AlterderAnzeige == "eine Stunde")
      a.AlterderAnzeige = "1 Tag";
    bool renamed = false;
    for (const TextRename& r : kMobileModels)
      if (a.Model == r.from) {
        a.Model = r.to;
        renamed = true;
        break;
      }
    if (!renamed && a.EZvon == "vor 1960") a.EZvon = "1900";
  }

  if (Has(key, "AutoScout24")) {
    if (a.Marke == "(OLDTIMER)") a.Marke = "Oldtimer";
    else if (a.Marke == "OTHERS-ANDERE") a.Marke = "Sonstige";
    if (a.Aufbau == "Coupé") a.Aufbau = "Coupe";
  }

  if (a.Kategorie == "Tier-Pferdetransportwagen") a.Kategorie = "Tier-/Pferdetransportwagen";
  EmptyToAny(a.Getriebe);
  EmptyToAny(a.Klimatisierung);

  if (mobile && key != "Mobile (Baumaschinen)") a.BSS = 0;

  if (key == "AutoScout24 (Moto)" && a.Kraftstoff == "Benzin 4T") a.Kraftstoff = "Benzin";

  // These flags are cleared whatever the agent held, so this market never keeps them as criteria.
  if (key == "Mobile (PKW)") {
    a.MP3 = 0;
    a.HuNeu = 0;
    a.E10 = 0;
    a.Biodiesel = 0;
    a.Pflanzenoel = 0;
  }
}

// Only switches the agent off; it stays in the array with its other fields untouched, and agents
// of other markets keep their state.
void AgentenManager::DeactivateTrucksNlAgent(suchparameter& a) {
  if (a.Boerse == kTrucksNlMarketKey) a.Agentaktiv = 0;
}
