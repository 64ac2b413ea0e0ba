// The rules of the Mobile car, motorbike and motorhome dialogs apart from the
// widgets: word texts of body types and colours, days in stock, the seller
// and condition lists, the car name rule, the car radius restore and the
// place of the equipment boxes.
#include <gtest/gtest.h>

#include "dialogs/mobile/MobileAgentRules.h"
#include "dialogs/mobile/MobilePassengerLists.h"

using namespace mobile_passenger;

// WordsOfBoxes joins the words of the ticked boxes in the order of the table, each followed by one
// blank, so the text ends in a blank as well. HasWord is the way back and finds a single word in
// such a text.
TEST(MobileAgentRules, BodyTypeAndColourWordsInTableOrder) {
  const auto bodies = CarBodyTypes();
  // The size is asserted first because each tick vector below has eight places, one per body type;
  // with another table the positions would not match the words.
  ASSERT_EQ(bodies.size(), 8u);
  // Van/Kleinbus, Sportwagen/Coupe, Limousine, Kombi, Kleinwagen,
  // Geländewagen/Pickup, Cabrio/Roadster, andere.
  struct Case {
    // Place i belongs to row i of the table: ticks at 2 and 3 give "Limousine Kombi ". With
    // nothing ticked, the `any` flag decides between "(beliebig)" and an empty text.
    std::vector<bool> ticked;
    bool any;
    const char* text;
  };
  const Case cases[] = {
      {{false, false, true, true, false, false, false, false}, false, "Limousine Kombi "},
      {{true, false, false, false, false, false, false, true}, false, "Van/Kleinbus andere "},
      {{false, false, false, false, false, true, true, false}, false, "Geländewagen/Pickup Cabrio/Roadster "},
      {{false, true, false, false, true, false, false, false}, false, "Sportwagen/Coupe Kleinwagen "},
      {std::vector<bool>(8, false), true, "(beliebig)"},
      {std::vector<bool>(8, false), false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WordsOfBoxes(bodies, c.ticked, c.any), c.text);
  std::vector<bool> colours(13, false);
  // Ticked out of order on purpose: places 1, 4, 5 and 12 still come out as blau, grau, gold,
  // weiß. The colour words are lower case in the text.
  colours[1] = colours[12] = colours[4] = colours[5] = true;
  // Beige, Blau, Braun, Gelb, Grau, Gold, Grün, Orange, Rot, Schwarz, Silber,
  // Violett, Weiß.
  EXPECT_EQ(WordsOfBoxes(CarColours(), colours), "blau grau gold weiß ");
  EXPECT_TRUE(HasWord("Limousine Kombi ", "Kombi"));
  // The comparison is case-sensitive, and an empty text holds no word, not even "andere".
  EXPECT_FALSE(HasWord("Limousine ", "limousine"));
  EXPECT_FALSE(HasWord("", "andere"));
}

// StockDaysOnOk turns the two list entries into day bounds, where -1 stands for no bound.
TEST(MobileAgentRules, DaysInStock) {
  struct Case {
    const char* from;
    const char* to;
    int min, max;
  };
  // An upper bound below the lower one is dropped and the lower one stays: "20" to "10" gives 20
  // and -1. Equal bounds are kept, so "10" to "10" gives 10 and 10. An empty entry counts as no
  // bound, just like "(beliebig)".
  for (const Case& c : {Case{"20", "10", 20, -1}, Case{"(beliebig)", "10", -1, 10}, Case{"10", "10", 10, 10},
                        Case{"1", "200", 1, 200}, Case{"(beliebig)", "(beliebig)", -1, -1},
                        Case{"30", "(beliebig)", 30, -1}, Case{"", "5", -1, 5}}) {
    const StockDays d = StockDaysOnOk(c.from, c.to);
    EXPECT_EQ(d.min, c.min) << c.from << "-" << c.to;
    EXPECT_EQ(d.max, c.max) << c.from << "-" << c.to;
  }
  // Only the missing bound becomes an empty text; 0 is a real number of days and is shown.
  EXPECT_EQ(StockDaysText(-1), "");
  EXPECT_EQ(StockDaysText(0), "0");
  EXPECT_EQ(StockDaysText(150), "150");
}

TEST(MobileAgentRules, SellerAndConditionLists) {
  struct Seller {
    const char* entry;
    unsigned char dealer, privat, company;
  };
  // Each known entry sets exactly one flag. "(beliebig)" and an entry the function does not know,
  // here "Gewerbe", leave all three at 0.
  for (const Seller& s : {Seller{"Händler", 1, 0, 0}, Seller{"Privatanbieter", 0, 1, 0},
                          Seller{"Firmenfahrzeuge", 0, 0, 1}, Seller{"(beliebig)", 0, 0, 0}, Seller{"Gewerbe", 0, 0, 0}}) {
    const SellerFlags3 f = MobileSellerFlagsOf(s.entry);
    EXPECT_EQ(f.dealersOnly, s.dealer) << s.entry;
    EXPECT_EQ(f.privateOnly, s.privat) << s.entry;
    EXPECT_EQ(f.companyCars, s.company) << s.entry;
  }
  struct Shown {
    SellerFlags3 flags;
    const char* entry;
  };
  // A record can carry several flags while the list shows one entry, so there is a precedence:
  // company cars win over private sellers, and these win over dealers. {1, 1, 0} therefore shows
  // "Privatanbieter".
  for (const Shown& s : {Shown{{1, 0, 0}, "Händler"}, Shown{{1, 1, 0}, "Privatanbieter"}, Shown{{1, 0, 1}, "Firmenfahrzeuge"},
                         Shown{{0, 1, 1}, "Firmenfahrzeuge"}, Shown{{0, 0, 0}, "(beliebig)"}})
    EXPECT_EQ(MobileSellerEntryOf(s.flags), s.entry);
  EXPECT_EQ(ConditionFlagsOf("neu").newOnly, 1);
  EXPECT_EQ(ConditionFlagsOf("neu").usedOnly, 0);
  EXPECT_EQ(ConditionFlagsOf("gebraucht").usedOnly, 1);
  // The sum is 0 only if neither flag is set.
  EXPECT_EQ(ConditionFlagsOf("(beliebig)").newOnly + ConditionFlagsOf("(beliebig)").usedOnly, 0);
  EXPECT_EQ(ConditionEntryOf({1, 0}), "neu");
  // With both flags set, used wins over new.
  EXPECT_EQ(ConditionEntryOf({1, 1}), "gebraucht");
  EXPECT_EQ(ConditionEntryOf({0, 0}), "(beliebig)");
}

TEST(MobileAgentRules, CarName) {
  // The parts are trimmed and joined with single blanks, but an empty variant still leaves the
  // blank before it. The name rule below depends on that trailing blank.
  EXPECT_EQ(CarDefaultName("(beliebig)", "(beliebig)", ""), "(beliebig) (beliebig) ");
  EXPECT_EQ(CarDefaultName(" BMW ", " 320 ", " touring "), "BMW 320 touring");
  struct Case {
    const char* box;
    bool hasAgent;
    const char* storedName;
    bool isDefault;
  };
  // The stored agent: BMW, 320, touring.
  for (const Case& c : {Case{"", false, "", true}, Case{"", true, "Mein BMW", true},
                        Case{"BMW 320 touring", true, "BMW 320 touring", true},
                        Case{"BMW 320 Touring", true, "BMW 320 touring", false},
                        Case{"Mein BMW", true, "Mein BMW", false}, Case{"BMW 320 touring", false, "", false},
                        Case{"BMW 320 ", true, "BMW 320 ", false}}) {
    CarNameInput in{c.box, c.hasAgent, c.storedName, "BMW", "320", "touring"};
    EXPECT_EQ(IsCarDefaultName(in), c.isDefault) << c.box << " / " << c.storedName;
  }
  // Without a variant the built name is "BMW 320 " with its blank, so the same box text now is the
  // default.
  CarNameInput noVariant{"BMW 320 ", true, "BMW 320 ", "BMW", "320", ""};
  EXPECT_TRUE(IsCarDefaultName(noVariant));
}

TEST(MobileAgentRules, CarRadiusEntry) {
  struct Case {
    const char* stored;
    const char* entry;
  };
  // A bare number gets " km" appended, as does an empty text. The two word entries and a text that
  // already ends in "km" come back unchanged.
  for (const Case& c : {Case{"50", "50 km"}, Case{"alle", "alle"}, Case{"(beliebig)", "(beliebig)"},
                        Case{"500", "500 km"}, Case{"50 km", "50 km"}, Case{"", " km"}})
    EXPECT_EQ(CarRadiusEntryOf(c.stored), c.entry) << c.stored;
}

TEST(MobileAgentRules, EquipmentBoxPlaces) {
  struct Case {
    int k;
    int x, y;
  };
  // 26 to a column, columns 215 apart from the left edge, rows 17 apart from 10.
  for (const Case& c : {Case{0, 100, 10}, Case{25, 100, 435}, Case{26, 315, 10}, Case{52, 530, 10},
                        Case{78, 745, 10}, Case{100, 745, 384}}) {
    const BoxRect r = FeatureBoxRect(c.k, 100);
    EXPECT_EQ(r.x, c.x) << c.k;
    EXPECT_EQ(r.y, c.y) << c.k;
    EXPECT_EQ(r.width, 185);
    EXPECT_EQ(r.height, 20);
  }
}

TEST(MobileAgentRules, ListsAsTheFormHasThem) {
  EXPECT_EQ(CountryList().size(), 54u);
  // The entries are C strings, so STREQ compares their characters; EXPECT_EQ would compare
  // addresses.
  EXPECT_STREQ(CountryList()[9], "Deutschland");
  EXPECT_EQ(PriceList().size(), 48u);
  // 101 boxes means the last index is 100, the highest one the placement test checks.
  EXPECT_EQ(CarFeatureBoxes().size(), 101u);
  EXPECT_STREQ(CarFeatureBoxes()[26].label, "Einparkhile, 360° Kamera");
  EXPECT_EQ(MotorbikeMileageToList().size(), MotorbikeMileageFromList().size() + 1);
  EXPECT_STREQ(MotorbikeMileageToList().back(), "200.000");
  EXPECT_STREQ(MotorbikePowerFromList().back(), "96 kW (131 PS)");
  EXPECT_STREQ(MotorbikePowerToList().back(), "97 kW (132 PS)");
  // The motorhome mileage has no thousands dot, unlike the motorbike mileage and the motorhome
  // prices; the texts are compared exactly.
  EXPECT_STREQ(MotorhomeMileageToList().back(), "200000");
  EXPECT_STREQ(MotorhomePriceToList().back(), "60.000");
  EXPECT_STREQ(MotorhomePriceFromList().back(), "55.000");
  EXPECT_EQ(MotorhomePriceFromList().size(), 27u);
}
