// The equipment criterion row by row: the agent flag named as in the agent
// file, a feature text as a feed writes it (capitals, umlauts, "°") and the
// reason when it is missing.
#include <gtest/gtest.h>

#include <string>

#include "FeedTestSupport.h"
#include "feeds/ServerEquipment.h"

namespace {

// One expectation per entry, held as plain literals so that the whole table can be constexpr. The
// test turns the flag into an agent, the feature text into a vehicle that must pass, and the
// reason into the text expected from a vehicle without the feature.
struct Row {
  const char* flag;      // name in the agent file
  const char* features;  // a feature text that satisfies the wish
  // Compared as a whole string, so it has to match the criterion's output to the letter, spelling
  // included; a changed reason text in the program needs the same change here.
  const char* reason;
};

// A flag may stand here more than once when several texts satisfy the same wish: "HU neu" and "AU
// neu" both answer HuNeu, and "Sturzbügel" and "Sturzbuegel" both answer Sturzbuegel. Such entries
// share one reason. Flag names are matched exactly, so case and dots count, as in
// "hasEinparkhilfeSensorVorne" or "Elek.Fenster".
constexpr Row kRows[] = {
    {"ABS", "ABS", "Nicht ABS"},
    {"Allrad", "Allrad", "Nicht Allrad"},
    {"Anhaengerkupplung", "Anhängerkupplung", "Nicht Anhängerkupplung"},
    {"Anhaengerkupplung", "Anhaengerkupplung", "Nicht Anhängerkupplung"},
    {"HuNeu", "HU neu", "Nicht HU neu"},
    {"HuNeu", "AU neu", "Nicht HU neu"},
    {"Behindertengerecht", "Behindertengerecht", "Nicht Behindert"},
    {"Biodiesel", "Biodiesel geeignet", "Nicht Biodiesel"},
    {"BSS", "BSS", "Nicht BSS"},
    {"Einparkhilfe", "Einparkhilfe", "Nicht Einparkhilfe"},
    {"HasEinparkhilfeKamera", "Einparkhilfe (Kamera)", "Nicht Einparkhilfe Kamera"},
    {"HasEinparkhilfeSelbstlenkend", "Einparkhilfe (selbstlenkend)", "Nicht Einparkhilfe Selbstlenkend"},
    {"hasEinparkhilfeSensorVorne", "Einparkhilfe (vorne)", "Nicht Einparkhilfe Sensor Vorne"},
    {"HasEinparkhilfeSensorHinten", "Einparkhilfe (hinten)", "Nicht Einparkhilfe Sensor Hinten"},
    {"HasEinparkhilfe360", "Einparkhilfe (360°)", "Nicht Einparkhilfe 360°"},
    {"Elektrostarter", "Elektrostarter", "Nicht Elektrostarter"},
    {"Elek.Fenster", "Elektr. Fensterheber", "Nicht Elek Fenster"},
    {"Wegfahrsperre", "Wegfahrsperre", "Nicht Wegfahrsperre"},
    {"E10", "E10-geeignet", "Nicht E10"},
    {"EBS", "EBS", "Nicht EBS"},
    {"ESP", "ESP", "Nicht ESP"},
    {"Export", "Ex-/Import", "Nicht Export"},
    {"Intarder", "Intarder", "Nicht Intarder"},
    {"Gebrauchtwagengarantie", "Garantie", "Nicht Garantie"},
    {"Katalysator", "Katalysator", "Nicht Katalysator"},
    {"Kickstarter", "Kickstarter", "Nicht Kickstarter"},
    {"Koffer", "Koffer", "Nicht Koffer"},
    {"Kommunalfahrzeug", "Kommunalfahrzeug", "Nicht Komunal"},
    {"Kompressor", "Kompressor", "Nicht Kompressor"},
    {"Kran", "Kran", "Nicht Kran"},
    {"Ladebordwand", "Ladebordwand", "Nicht Ladeboardwand"},
    {"Alufelgen", "Leichtmetallfelgen", "Nicht Alufelgen"},
    {"Lederausstattung", "Lederausstattung", "Nicht Leder"},
    {"Luftfederung", "Luftfederung", "Nicht Luftferderung"},
    {"Navigationssystem", "Navigationssystem", "Nicht Navigation"},
    {"Partikelfilter", "Partikelfilter", "Nicht Partikelfilter"},
    {"Pflanzenoel", "Pflanzenöl geeignet", "Nicht Pflanzenöl"},
    {"Retarder", "Retarder", "Nicht Retarder"},
    {"Scheckheftgepflegt", "Scheckheftgepflegt", "Nicht Scheckheft"},
    {"Scheibe", "Scheibe", "Nicht Scheibe"},
    {"Scheibenbremse", "Scheibenbremse", "Nicht Scheibenbremse"},
    {"Schiebedach", "Schiebedach", "Nicht Schiebedach"},
    {"Schiebetuer", "Schiebetür", "Nicht Schiebetür"},
    {"Schnellwechsel", "Schnellwechseleinrichtung", "Nicht Schnellwechsel"},
    {"Servolenkung", "Servolenkung", "Nicht Servo"},
    {"Sitzheizung", "Sitzheizung", "Nicht Sitzheizung"},
    {"Standklima", "Standklima", "Nicht Standklima"},
    {"Standheizung", "Standheizung", "Nicht Standheizung"},
    {"Sturzbuegel", "Sturzbügel", "Nicht Sturzbügel"},
    {"Sturzbuegel", "Sturzbuegel", "Nicht Sturzbügel"},
    {"Supersingle", "Super-Single-Bereifung", "Nicht Supersingle"},
    {"Tempomat", "Tempomat", "Nicht Tempomat"},
    {"Taxi", "Taxi", "Nicht Taxi"},
    {"TV", "TV", "Nicht TV"},
    {"Vermietung", "Vermietung", "Nicht Vermietung"},
    {"Vollverkleidung", "Vollverkleidung", "Nicht Vollverkleidung"},
    {"Xenonscheinwerfer", "Xenonscheinwerfer", "Nicht Xenon"},
    {"Zentralverriegelung", "Zentralverriegelung", "Nicht Zentralverriegelung"},
    {"ZSA", "ZSA", "Nicht ZSA"},
    {"Nebelscheinwerfer", "Nebelscheinwerfer", "Keine Nebelscheinwerfer"},
    {"RoofRails", "Dachreling", "Keine Dachreling"},
    {"PanoramicGlassRoof", "Panorama-Dach", "Kein Panorama-Dach"},
    {"BendingLights", "Kurvenlicht", "Kein Kurvenlicht"},
    {"LightSensor", "Lichtsensor", "Kein Lichtsensor"},
    {"DaytimeRunningLights", "Tagfahrlicht", "Kein Tagfahrlicht"},
    {"PerformaceHandlingSystem", "Sportfahrwerk", "Kein Sportfahrwerk"},
    {"SportPackage", "Sportpaket", "Kein Sportpaket"},
    {"NonSmokerVehicle", "Nichtraucher-Fahrzeug", "Kein Nichtraucher-Fahrzeug"},
    {"Traktionskontrolle", "Traktionskontrolle", "Keine Traktionskontrolle"},
    {"Sportsitze", "Sportsitze", "Keine Sportsitze"},
    {"Bluetooth", "Bluetooth", "Kein Bluetooth"},
    {"Bordcomputer", "Bordcomputer", "Kein Bordcomputer"},
    {"CD", "CD-Spieler", "Kein CD-Spieler"},
    {"Elek.Sitze", "Elektr. Sitzeinstellung", "Keine Elektr. Sitzeinstellung"},
    {"HandsFree", "Freisprecheinrichtung", "Keine Freisprecheinrichtung"},
    {"Isofix", "Isofix", "Kein Isofix"},
    {"MP3", "MP3", "Kein MP3"},
    {"Rainsensor", "Regensensor", "Kein Regensensor"},
    {"SkiBag", "Skisack", "Kein Skisack"},
    {"StartStop", "Start/Stopp-Automatik", "Keine Start/Stopp-Automatik"},
};

// The agent with only the named flag set.
AgentCriteria AgentWanting(const std::string& flagName) {
  // The flag is found by name through the field list and set through its member pointer, so this
  // helper needs no change when a flag is added. A name that is not in the list sets nothing and
  // raises no error here; the count check in the row test is what notices it.
  return Prepared([&](suchparameter& a) {
    for (const auto& field : suchparameter::FlagFields())
      if (flagName == field.name) a.*(field.member) = 1;
  });
}

// Each row runs twice, with vehicles that differ only in the one feature. For HuNeu with "AU neu",
// the text "Radio, AU neu, Airbag" must pass and "Radio, Airbag" must fail with "Nicht HU neu".
TEST(EquipmentCriterion, EveryRowTakesItsFeatureAndGivesItsReason) {
  for (const Row& row : kRows) {
    // Adds the flag name to each failure message in this pass, since all rows share the same lines
    // of code.
    SCOPED_TRACE(row.flag);
    const AgentCriteria agent = AgentWanting(row.flag);
    // Zero means the flag name is unknown or has no equipment row; more than one would leave it
    // open which row supplied the reason. Being an ASSERT, it ends the test here, so later rows
    // are not tried until this one is right.
    ASSERT_EQ(agent.equipment.count(), 1u) << "flag not in the equipment table";
    VehicleDetails with;
    // The feature stands between two others, so it has to be recognised inside a longer list and
    // not just when it is the whole text.
    with.features = std::string("Radio, ") + row.features + ", Airbag";
    const Outcome taken = RunCriterion(ZRServerFilterBase::CheckEquipment, agent, with);
    EXPECT_TRUE(taken.pass);
    VehicleDetails without;
    // The same neighbours without the feature: this proves that the pass above came from the
    // feature. No entry may therefore be satisfied by "Radio" or "Airbag".
    without.features = "Radio, Airbag";
    const Outcome missing = RunCriterion(ZRServerFilterBase::CheckEquipment, agent, without);
    EXPECT_FALSE(missing.pass);
    EXPECT_EQ(missing.reason, row.reason);
  }
}

// The opposite direction to the test above: a row added to the program's table without an entry in
// kRows fails here.
TEST(EquipmentCriterion, EveryTableRowIsChecked) {
  // Each row of the program's table is reached by one flag of the list above.
  for (std::size_t i = 0; i < EquipmentRows().size(); ++i) {
    // Bit i of an agent's equipment stands for row i of EquipmentRows(), so one index serves both.
    // Once a flag has hit, the short circuit builds no further agents for this row.
    bool found = false;
    for (const Row& row : kRows) found = found || AgentWanting(row.flag).equipment[i];
    // Prints the reason of the row that no flag reached, which names the missing entry better than
    // its index would.
    EXPECT_TRUE(found) << EquipmentRows()[i].reason;
  }
}

// Two wishes at once show how the rows combine. With neither feature present both rows fail and
// the later one, Xenon, supplies the reason. With Xenon present only Tempomat fails, and its
// reason must survive the later row that passes.
TEST(EquipmentCriterion, LastFailingRowGivesTheReason) {
  const AgentCriteria agent = Prepared([](suchparameter& a) {
    a.Tempomat = 1;
    a.Xenonscheinwerfer = 1;
  });
  VehicleDetails vehicle;
  vehicle.features = "Radio";
  EXPECT_EQ(RunCriterion(ZRServerFilterBase::CheckEquipment, agent, vehicle).reason, "Nicht Xenon");
  vehicle.features = "Xenonscheinwerfer";
  EXPECT_EQ(RunCriterion(ZRServerFilterBase::CheckEquipment, agent, vehicle).reason, "Nicht Tempomat");
}

}  // namespace
