// The equipment table of the auction agents: the check order with codes and
// reasons, the dialog's boxes in their layout order, and the criterion.
#include "auctions/BcaEquipment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BcaEquipmentRows.h"
#include "core/CarContainer.h"

namespace {

// The dialog's boxes in layout order: text, id, flag.
struct BoxRow {
  const char* text;
  int id;
  // Ties the box to its criterion by the same element name that CheckRow::flag uses.
  const char* flag;
};
// A row's index is its expected boxPlace, so inserting a row shifts the place of every row below
// it. The flags follow kCheckOrder except for one swapped pair: here PerformaceHandlingSystem is
// at 26 and SkiBag at 27, while the check order has them the other way round.
const BoxRow kBoxOrder[] = {
    {"ABS", 1045, "ABS"},
    {"Allrad", 1067, "Allrad"},
    {"Anhängerkupplung", 1630, "Anhaengerkupplung"},
    {"Bluetooth", 1631, "Bluetooth"},
    {"Bordcomputer", 1632, "Bordcomputer"},
    {"Einparkhilfe", 1058, "Einparkhilfe"},
    {"Elektr. Fensterheber", 1037, "Elek.Fenster"},
    {"Elektr. Seitenspiegel", 1635, "ElekSpiegel"},
    {"Elektr. Sitzeinstellung", 1636, "Elek.Sitze"},
    {"Elektr. Wegfahrsperre", 1637, "Wegfahrsperre"},
    {"ESP", 1054, "ESP"},
    {"Freisprecheinrichtung", 1639, "HandsFree"},
    {"Head-Up Display", 1633, "isHeadUpDisplay"},
    {"Isofix (Kindersitzbefestigung)", 1063, "Isofix"},
    {"Kurvenlicht", 1477, "BendingLights"},
    {"Lichtsensor", 1638, "LightSensor"},
    {"MP3-Schnittstelle", 1640, "MP3"},
    {"Multifunktionslenkrad", 1641, "MultifunctionWheel"},
    {"Navigationssystem", 1642, "Navigationssystem"},
    {"Nebelscheinwerfer", 1643, "Nebelscheinwerfer"},
    {"Panorama-Dach", 1515, "PanoramicGlassRoof"},
    {"Partikelfilter", 1644, "Partikelfilter"},
    {"Regensensor", 1645, "Rainsensor"},
    {"Schiebedach", 1040, "Schiebedach"},
    {"Servolenkung", 1647, "Servolenkung"},
    {"Sitzheizung", 1648, "Sitzheizung"},
    {"Sportfahrwerk", 1650, "PerformaceHandlingSystem"},
    {"Skisack", 1649, "SkiBag"},
    {"Sportpaket", 1651, "SportPackage"},
    {"Sportsitze", 1652, "Sportsitze"},
    {"Standheizung", 1353, "Standheizung"},
    {"Start/Stopp-Automatik", 1654, "StartStop"},
    {"Tagfahrlicht", 1655, "DaytimeRunningLights"},
    {"Tempomat", 1075, "Tempomat"},
    {"Xenonscheinwerfer", 1049, "Xenonscheinwerfer"},
    {"Zentralverriegelung", 1062, "Zentralverriegelung"},
};

// Sets nothing but the equipment codes; an empty list gives a vehicle that lacks every feature.
CarContainer VehicleWith(std::vector<std::string> codes) {
  CarContainer v;
  v.equipment = std::move(codes);
  return v;
}

}  // namespace

TEST(BcaEquipment, CheckOrderCodesAndReasons) {
  const auto flags = BcaEquipmentFlags();
  // Fatal on purpose: the loop indexes kCheckOrder by the size of flags, so a longer table would
  // read past the end of the expected rows.
  ASSERT_EQ(flags.size(), std::size(kCheckOrder));
  for (std::size_t i = 0; i < flags.size(); ++i) {
    EXPECT_STREQ(flags[i].element, kCheckOrder[i].flag) << i;
    EXPECT_STREQ(flags[i].featureCode, kCheckOrder[i].code) << i;
    EXPECT_STREQ(flags[i].reason, kCheckOrder[i].reason) << i;
    // The member is the agent field of that element name.
    EXPECT_EQ(flags[i].flag, FlagOf(kCheckOrder[i].flag)) << kCheckOrder[i].flag;
  }
}

TEST(BcaEquipment, BoxesInLayoutOrder) {
  // Sorts a copy, because the table itself stays in check order. The begin and end iterators come
  // from two separate calls, which form a valid range only while both calls refer to the same
  // storage.
  std::vector<BcaEquipmentFlag> boxes(BcaEquipmentFlags().begin(), BcaEquipmentFlags().end());
  std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.boxPlace < b.boxPlace; });
  ASSERT_EQ(boxes.size(), std::size(kBoxOrder));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Demands the places 0, 1, 2 and so on without gap or duplicate. If two boxes shared place 5,
    // the second would land at index 6 and fail here, whichever way the sort ordered the two.
    EXPECT_EQ(boxes[i].boxPlace, static_cast<int>(i));
    EXPECT_STREQ(boxes[i].boxText, kBoxOrder[i].text) << i;
    EXPECT_EQ(boxes[i].boxId, kBoxOrder[i].id) << i;
    EXPECT_STREQ(boxes[i].element, kBoxOrder[i].flag) << i;
  }
}

// Each flag alone: the vehicle without its code fails with the row's reason,
// the vehicle with it (written in any case, with blanks) passes.
TEST(BcaEquipment, EachFlagAsksForItsCode) {
  for (const CheckRow& row : kCheckOrder) {
    // A fresh agent for each row, so that only this row's flag is set and no earlier wish can
    // supply the reason.
    suchparameter agent;
    agent.*FlagOf(row.flag) = 1;
    EXPECT_EQ(MissingBcaEquipment(agent, VehicleWith({})), row.reason) << row.flag;
    // Changes the two letters only, so FC001 becomes fc001 and is then passed as " fc001 ". One
    // vehicle thus covers both the case and the blanks around the code.
    std::string lower = row.code;
    lower[0] = 'f';
    lower[1] = 'c';
    EXPECT_EQ(MissingBcaEquipment(agent, VehicleWith({" " + lower + " "})), "") << row.flag;
  }
}

TEST(BcaEquipment, FirstMissingRowDecidesAndUnwantedFeaturesNeverMatter) {
  suchparameter agent;
  agent.Bluetooth = 1;
  agent.Navigationssystem = 1;
  // FC001 meets neither wish. Bluetooth's row (FC005) comes before that of Navigationssystem
  // (FC026), so its reason is the one returned; once FC005 is present, the check moves on to the
  // next missing wish.
  EXPECT_EQ(MissingBcaEquipment(agent, VehicleWith({"FC001"})), "Kein Bluetooth");
  EXPECT_EQ(MissingBcaEquipment(agent, VehicleWith({"FC005"})), "Kein Navi");
  // The vehicle's codes stand in another order than the rows and include the unwished FC047;
  // neither changes the result.
  EXPECT_EQ(MissingBcaEquipment(agent, VehicleWith({"FC026", "FC005", "FC047"})), "");
  suchparameter none;
  EXPECT_EQ(MissingBcaEquipment(none, VehicleWith({})), "");
  // Skisack is checked before Sportfahrwerk.
  suchparameter sport;
  sport.PerformaceHandlingSystem = 1;
  sport.SkiBag = 1;
  // Both features are missing, so the reason shows which row is checked first. The dialog's layout
  // order would give the other one.
  EXPECT_EQ(MissingBcaEquipment(sport, VehicleWith({})), "Kein Skisack");
  // Xenon and central locking written fc046 and FC047 with blanks.
  suchparameter lights;
  lights.Xenonscheinwerfer = 1;
  lights.Zentralverriegelung = 1;
  EXPECT_EQ(MissingBcaEquipment(lights, VehicleWith({" fc046", "FC047 "})), "");
}
