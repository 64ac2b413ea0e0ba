/*
 * Finds the first equipment wish of an agent that a vehicle does not meet and returns its reason
 * text. One constant table drives both overloads: each walks it from the top, skips rows whose
 * flag is not set and stops at the first feature code the vehicle lacks. One overload reads the
 * flag from suchparameter through the row's member pointer, the other from the snapshot's flag
 * list by position. Those positions follow suchparameter::FlagFields() and not this table, so an
 * array built once translates row numbers into them.
 */
#include "auctions/BcaEquipment.h"

#include <algorithm>
#include <array>

#include "core/CarContainer.h"
#include "feeds/AgentSnapshot.h"

namespace {

using S = suchparameter;

// Check order; the last column is the box's place in the dialog.
constexpr BcaEquipmentFlag kFlags[] = {
    {"ABS", &S::ABS, "FC001", "Kein ABS", "ABS", 1045, 0},
    {"Allrad", &S::Allrad, "FC002", "Kein Allrad", "Allrad", 1067, 1},
    {"Anhaengerkupplung", &S::Anhaengerkupplung, "FC003", "Kein Anhängerkuplung", "Anhängerkupplung", 1630, 2},
    {"Bluetooth", &S::Bluetooth, "FC005", "Kein Bluetooth", "Bluetooth", 1631, 3},
    {"Bordcomputer", &S::Bordcomputer, "FC006", "Kein Bordcomputer", "Bordcomputer", 1632, 4},
    {"Einparkhilfe", &S::Einparkhilfe, "FC010", "Kein Einparkhilfe", "Einparkhilfe", 1058, 5},
    {"Elek.Fenster", &S::Elek_Fenster, "FC011", "Kein Elek Fenster", "Elektr. Fensterheber", 1037, 6},
    {"ElekSpiegel", &S::ElekSpiegel, "FC012", "Kein Elek Spiegel", "Elektr. Seitenspiegel", 1635, 7},
    {"Elek.Sitze", &S::Elek_Sitze, "FC013", "Kein Elek Sitze", "Elektr. Sitzeinstellung", 1636, 8},
    {"Wegfahrsperre", &S::Wegfahrsperre, "FC014", "Kein Wegfahrsperre", "Elektr. Wegfahrsperre", 1637, 9},
    {"ESP", &S::ESP, "FC015", "Kein ESP", "ESP", 1054, 10},
    {"HandsFree", &S::HandsFree, "FC016", "Kein Freisprech", "Freisprecheinrichtung", 1639, 11},
    {"isHeadUpDisplay", &S::isHeadUpDisplay, "FC017", "Kein HeadUp", "Head-Up Display", 1633, 12},
    {"Isofix", &S::Isofix, "FC019", "Kein Isofix", "Isofix (Kindersitzbefestigung)", 1063, 13},
    {"BendingLights", &S::BendingLights, "FC020", "Kein Kurvenlich", "Kurvenlicht", 1477, 14},
    {"LightSensor", &S::LightSensor, "FC022", "Kein Lichtsensor", "Lichtsensor", 1638, 15},
    {"MP3", &S::MP3, "FC023", "Kein MP3", "MP3-Schnittstelle", 1640, 16},
    {"MultifunctionWheel", &S::MultifunctionWheel, "FC025", "Kein Multilenkrad", "Multifunktionslenkrad", 1641, 17},
    {"Navigationssystem", &S::Navigationssystem, "FC026", "Kein Navi", "Navigationssystem", 1642, 18},
    {"Nebelscheinwerfer", &S::Nebelscheinwerfer, "FC027", "Kein Nebelscheinwerfer", "Nebelscheinwerfer", 1643, 19},
    {"PanoramicGlassRoof", &S::PanoramicGlassRoof, "FC028", "Kein Panoramerdach", "Panorama-Dach", 1515, 20},
    {"Partikelfilter", &S::Partikelfilter, "FC029", "Kein Partikelfilter", "Partikelfilter", 1644, 21},
    {"Rainsensor", &S::Rainsensor, "FC031", "Kein Regensensor", "Regensensor", 1645, 22},
    {"Schiebedach", &S::Schiebedach, "FC032", "Kein Schiebedach", "Schiebedach", 1040, 23},
    {"Servolenkung", &S::Servolenkung, "FC033", "Kein Servolenkung", "Servolenkung", 1647, 24},
    {"Sitzheizung", &S::Sitzheizung, "FC034", "Kein Sitzheizung", "Sitzheizung", 1648, 25},
    {"SkiBag", &S::SkiBag, "FC035", "Kein Skisack", "Skisack", 1649, 27},
    {"PerformaceHandlingSystem", &S::PerformaceHandlingSystem, "FC036", "Kein Sportfahrwerk", "Sportfahrwerk", 1650,
     26},
    {"SportPackage", &S::SportPackage, "FC037", "Kein Sportpaket", "Sportpaket", 1651, 28},
    {"Sportsitze", &S::Sportsitze, "FC038", "Kein Sportsitze", "Sportsitze", 1652, 29},
    {"Standheizung", &S::Standheizung, "FC039", "Kein Standheizung", "Standheizung", 1353, 30},
    {"StartStop", &S::StartStop, "FC040", "Kein StartStop", "Start/Stopp-Automatik", 1654, 31},
    {"DaytimeRunningLights", &S::DaytimeRunningLights, "FC041", "Kein Tagfahrlich", "Tagfahrlicht", 1655, 32},
    {"Tempomat", &S::Tempomat, "FC043", "Kein Tempomat", "Tempomat", 1075, 33},
    {"Xenonscheinwerfer", &S::Xenonscheinwerfer, "FC046", "Kein Xenon", "Xenonscheinwerfer", 1049, 34},
    {"Zentralverriegelung", &S::Zentralverriegelung, "FC047", "Nicht Zentralverriegelung", "Zentralverriegelung",
     1062, 35},
};

}  // namespace

// The span points at a constant with static storage, so it stays valid for the life of the
// program. An index into it is not a box place: row 26 is "SkiBag" with place 27, row 27 is
// "PerformaceHandlingSystem" with place 26.
std::span<const BcaEquipmentFlag> BcaEquipmentFlags() { return kFlags; }

std::string MissingBcaEquipment(const suchparameter& agent, const CarContainer& vehicle) {
  // Only the value 1 counts as a wish, and the vehicle is asked only about such rows. With ABS and
  // ESP set and a vehicle that carries FC001 but not FC015, the ABS row passes and the ESP row
  // returns "Kein ESP".
  for (const BcaEquipmentFlag& f : kFlags)
    if (agent.*f.flag == 1 && !vehicle.HasEquipment(f.featureCode)) return f.reason;
  return {};
}

namespace {

// Taken from the table, so the index array below follows when a row is added.
constexpr std::size_t kRowCount = std::size(kFlags);

// Each row's place among suchparameter::FlagFields() (every row's flag is there).
const std::array<std::size_t, kRowCount>& FlagFieldIndexes() {
  // Built on the first call and shared by later ones; C++ makes this initialisation thread-safe,
  // so concurrent callers need no lock.
  static const std::array<std::size_t, kRowCount> indexes = [] {
    std::array<std::size_t, kRowCount> out{};
    const auto& fields = suchparameter::FlagFields();
    for (std::size_t row = 0; row < kRowCount; ++row) {
      // Rows are matched by member pointer, not by element name or position, so the two lists may
      // be ordered differently.
      const auto it = std::find_if(fields.begin(), fields.end(),
                                   [&](const suchparameter::FlagField& f) { return f.member == kFlags[row].flag; });
      // A flag found as the third field stores 2; one not found would store fields.size(), past
      // the last field.
      out[row] = static_cast<std::size_t>(it - fields.begin());
    }
    return out;
  }();
  return indexes;
}

}  // namespace

std::string MissingBcaEquipment(const AgentCriteria& agent, const CarContainer& vehicle) {
  const auto& indexes = FlagFieldIndexes();
  for (std::size_t row = 0; row < kRowCount; ++row) {
    const std::size_t i = indexes[row];
    // The size test must come first: a position beyond the agent's flag list then counts as no
    // wish instead of being read out of bounds.
    if (i < agent.flags.size() && agent.flags[i] && !vehicle.HasEquipment(kFlags[row].featureCode))
      return kFlags[row].reason;
  }
  return {};
}
