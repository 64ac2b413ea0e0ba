/*
 * Checks the functions that append reference-data values for a German text to a list, and the
 * names given to status numbers. Colours and body types are searched for as words inside the text
 * and come out in table order, while climatisation must match the whole text. A text without a
 * match adds nothing, and the values already in the list stay in front.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/MobileValueMaps.h"

namespace {

using Strings = std::vector<std::string>;

// The functions under test append to a list passed by reference. Taking the start list by value
// gives each call a fresh copy, so cases cannot influence one another, and a filled start list
// shows what happens to earlier values.
template <class Map>
Strings Mapped(Map map, const std::string& text, Strings values = {}) {
  map(text, values);
  return values;
}

}  // namespace

TEST(MobileValueMaps, ColourWordsAnywhereInTableOrderOnce) {
  struct Case {
    const char* text;
    Strings values;
  } cases[] = {
      {"silber, schwarz", {"BLACK", "SILVER"}},          // table order, not text order
      {"dunkelgrau metallic", {"GREY"}},                 // inside a longer word
      {"grau/grau", {"GREY"}},                           // once however often
      {"Schwarz", {}},                                   // case-sensitive
      {"(beliebig)", {}},
      {"", {}},
      {"braunrot", {"BROWN", "RED"}},
      {"grün weiß violett", {"GREEN", "PURPLE", "WHITE"}},
      {"beige blau gelb gold orange", {"BEIGE", "BLUE", "YELLOW", "GOLD", "ORANGE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Mapped(AddMobileColourValues, c.text), c.values) << c.text;
  // What the list holds already stays; nothing is de-duplicated.
  EXPECT_EQ(Mapped(AddMobileColourValues, "blau", {"BLUE"}), (Strings{"BLUE", "BLUE"}));
}

// A combined choice gives one value, because only one of its words is looked for: "Van/Kleinbus"
// matches through "Van", and "Kleinbus" alone gives nothing.
TEST(MobileValueMaps, BodyTypes) {
  struct Case {
    const char* text;
    Strings values;
  } cases[] = {
      {"Van/Kleinbus", {"Van"}},
      {"Kleinbus", {}},
      {"Cabrio/Roadster", {"Cabrio"}},
      {"Geländewagen/Pickup", {"OffRoad"}},
      {"Sportwagen/Coupe", {"SportsCar"}},
      {"Limousine,Kombi,Kleinwagen", {"SmallCar", "EstateCar", "Limousine"}},
      {"andere", {"OtherCar"}},
      {"Andere", {}},
      {"(beliebig)", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Mapped(AddMobileBodyTypeValues, c.text), c.values) << c.text;
}

TEST(MobileValueMaps, ClimatisationByTheWholeText) {
  const Strings automatic{"AUTOMATIC_CLIMATISATION", "AUTOMATIC_CLIMATISATION_2_ZONES",
                          "AUTOMATIC_CLIMATISATION_3_ZONES", "AUTOMATIC_CLIMATISATION_4_ZONES"};
  // The expected order is the manual key first, then the four automatic ones.
  Strings both{"MANUAL_CLIMATISATION"};
  both.insert(both.end(), automatic.begin(), automatic.end());
  // Even a trailing space or a small first letter prevents a match. A word search would not do
  // here, since "Klimaanlage oder -automatik" also contains "Klimaanlage" but must give five
  // values instead of one.
  struct Case {
    const char* text;
    Strings values;
  } cases[] = {
      {"ohne", {"NO_CLIMATISATION"}},
      {"Klimaautomatik", automatic},
      {"Klimatisierung", {"MANUAL_CLIMATISATION"}},
      {"Klimaanlage", {"MANUAL_CLIMATISATION"}},
      {"Klimaanlage oder -automatik", both},
      {"klimaanlage", {}},
      {"Klimaanlage ", {}},
      {"(beliebig)", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Mapped(AddMobileClimatisationValues, c.text), c.values) << c.text;
  EXPECT_EQ(Mapped(AddMobileClimatisationValues, "ohne", {"X"}), (Strings{"X", "NO_CLIMATISATION"}));
}

TEST(MobileValueMaps, StatusNames) {
  const char* names[] = {"ServiceRequestStatusUnknown",       "ServiceRequestStatusOk",
                         "ServiceRequestStatusBadRequest",    "ServiceRequestStatusError",
                         "ServiceRequestStatusOldCacheObject", "ServiceRequestStatusQuotaExceeded",
                         "ServiceRequestStatusRefused",       "ServiceRequestTimeoutExternal",
                         "ServiceRequestBridgeFailure"};
  // The position in the array is the status number, so the order of the names matters. Numbers
  // just outside 0 to 8 give an empty name.
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(ServiceRequestStatusToString(i), names[i]) << i;
  EXPECT_EQ(ServiceRequestStatusToString(9), "");
  EXPECT_EQ(ServiceRequestStatusToString(-1), "");
}

TEST(MobileValueMaps, NewServiceResponseIsEmpty) {
  ServiceResponse response;
  EXPECT_TRUE(response.text.empty());
  // Status 0 is the number named "ServiceRequestStatusUnknown", so an unfilled response does not
  // read as a success.
  EXPECT_EQ(response.status, 0);
}
