/*
 * Holds the expected equipment criteria as a hand-written table and resolves a row's flag name to
 * the agent field behind it. A test either walks kCheckOrder by index beside the table under test,
 * or takes a row, passes its flag to FlagOf and sets the resulting field on an agent. The table is
 * constant and the lookup keeps no state, so the calls need no order.
 */
#pragma once
// The equipment wishes of the BCA agents as the filter checks them, for the
// equipment and filter tests.
#include <iterator>
#include <string>

#include "core/Suchparameter.h"

// In check order: flag, feature code, reason.
struct CheckRow {
  // Has to equal a name in suchparameter::FlagFields() exactly, capitals and dots included, or
  // FlagOf finds no field for the row.
  const char* flag;
  const char* code;
  const char* reason;
};
// The codes rise with gaps (FC003 is followed by FC005), so a code can't be worked out from the
// row's index.
inline const CheckRow kCheckOrder[] = {
    {"ABS", "FC001", "Kein ABS"},
    {"Allrad", "FC002", "Kein Allrad"},
    {"Anhaengerkupplung", "FC003", "Kein Anhängerkuplung"},
    {"Bluetooth", "FC005", "Kein Bluetooth"},
    {"Bordcomputer", "FC006", "Kein Bordcomputer"},
    {"Einparkhilfe", "FC010", "Kein Einparkhilfe"},
    {"Elek.Fenster", "FC011", "Kein Elek Fenster"},
    {"ElekSpiegel", "FC012", "Kein Elek Spiegel"},
    {"Elek.Sitze", "FC013", "Kein Elek Sitze"},
    {"Wegfahrsperre", "FC014", "Kein Wegfahrsperre"},
    {"ESP", "FC015", "Kein ESP"},
    {"HandsFree", "FC016", "Kein Freisprech"},
    {"isHeadUpDisplay", "FC017", "Kein HeadUp"},
    {"Isofix", "FC019", "Kein Isofix"},
    {"BendingLights", "FC020", "Kein Kurvenlich"},
    {"LightSensor", "FC022", "Kein Lichtsensor"},
    {"MP3", "FC023", "Kein MP3"},
    {"MultifunctionWheel", "FC025", "Kein Multilenkrad"},
    {"Navigationssystem", "FC026", "Kein Navi"},
    {"Nebelscheinwerfer", "FC027", "Kein Nebelscheinwerfer"},
    {"PanoramicGlassRoof", "FC028", "Kein Panoramerdach"},
    {"Partikelfilter", "FC029", "Kein Partikelfilter"},
    {"Rainsensor", "FC031", "Kein Regensensor"},
    {"Schiebedach", "FC032", "Kein Schiebedach"},
    {"Servolenkung", "FC033", "Kein Servolenkung"},
    {"Sitzheizung", "FC034", "Kein Sitzheizung"},
    {"SkiBag", "FC035", "Kein Skisack"},
    {"PerformaceHandlingSystem", "FC036", "Kein Sportfahrwerk"},
    {"SportPackage", "FC037", "Kein Sportpaket"},
    {"Sportsitze", "FC038", "Kein Sportsitze"},
    {"Standheizung", "FC039", "Kein Standheizung"},
    {"StartStop", "FC040", "Kein StartStop"},
    {"DaytimeRunningLights", "FC041", "Kein Tagfahrlich"},
    {"Tempomat", "FC043", "Kein Tempomat"},
    {"Xenonscheinwerfer", "FC046", "Kein Xenon"},
    {"Zentralverriegelung", "FC047", "Nicht Zentralverriegelung"},
};

// The flag member of an element name, from the agent record's own table.
inline unsigned char suchparameter::*FlagOf(const std::string& element) {
  for (const auto& f : suchparameter::FlagFields())
    if (element == f.name) return f.member;
  // An unknown name gives a null member pointer. Applying that with .* is undefined behaviour, so
  // callers pass only listed names.
  return nullptr;
}
