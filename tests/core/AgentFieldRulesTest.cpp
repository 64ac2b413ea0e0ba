// The save and load rules of the agent dialogs, each as a table of cases
// taken from the dialogs' rules.
#include <gtest/gtest.h>

#include <array>

#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"

namespace {

// The Mobile price-from list.
const std::vector<std::string> kPrices{"(beliebig)", "500",    "1.000",  "2.000",  "3.000",  "4.000",  "5.000",
                                       "6.000",      "7.000",  "8.000",  "9.000",  "10.000", "11.000", "12.000",
                                       "13.000",     "14.000", "15.000", "17.500", "20.000", "22.500", "25.000",
                                       "27.500",     "30.000", "35.000", "40.000", "45.000", "50.000", "55.000",
                                       "60.000",     "70.000", "80.000"};

}  // namespace

TEST(AgentFieldRules, NumberRule) {
  struct Case {
    const char* box;
    const char* text;
    int cache;
    bool readable;
  };
  for (const Case& c : {Case{"12500", "", 12500, true}, Case{"12.500", "", 12500, true},
                        Case{"", "(beliebig)", -1, true}, Case{"(BELIEBIG)", "(BELIEBIG)", -1, true},
                        Case{"17.500", "17.500", -1, true}, Case{"abc", "", -1, false}, Case{"-500", "", -1, false},
                        Case{"123456789012", "", -1, false}, Case{"1.000", "1.000", -1, true},
                        Case{"1000", "", 1000, true}}) {
    const NumberChoice n = SaveNumberChoice(kPrices, c.box);
    EXPECT_EQ(n.text, c.text) << c.box;
    EXPECT_EQ(n.cache, c.cache) << c.box;
    EXPECT_EQ(n.readable, c.readable) << c.box;
  }
}

TEST(AgentFieldRules, WeightRule) {
  struct Case {
    const char* box;
    int value;
    bool readable;
  };
  for (const Case& c : {Case{"7.500", 7500, true}, Case{"3500", 3500, true}, Case{"(beliebig)", -1, true},
                        Case{"(BELIEBIG)", -1, true}, Case{"", -1, true}, Case{"  ", -1, true},
                        Case{"abc", -1, false}, Case{"-500", -1, false}, Case{"123456789012", -1, false}}) {
    const WeightChoice w = SaveWeightChoice(c.box);
    EXPECT_EQ(w.value, c.value) << c.box;
    EXPECT_EQ(w.readable, c.readable) << c.box;
  }
  struct Shown {
    int value;
    const char* text;
  };
  for (const Shown& s : {Shown{18000, "18.000"}, Shown{3500, "3.500"}, Shown{7500, "7.500"}, Shown{999, "999"},
                         Shown{0, "0"}, Shown{1250000, "1.250.000"}, Shown{-1, ""}}) {
    EXPECT_EQ(WeightText(s.value), s.text) << s.value;
  }
}

// A stored text finds its entry by prefix; the list order keeps the traps
// away ("10" finds "10 km", not "100 km").
TEST(AgentFieldRules, PrefixTraps) {
  const std::vector<std::string> bodies{"(beliebig)", "Kastenwagen", "Kastenwagen hoch", "Kastenwagen hoch + lang",
                                        "Kastenwagen lang", "Pritsche", "Pritsche + Plane"};
  const std::vector<std::string> radii{"kein",   "10 km",  "20 km",  "50 km",  "75 km", "100 km",
                                       "150 km", "200 km", "250 km", "300 km", "alle"};
  const std::vector<std::string> seats{"(beliebig)", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  struct Case {
    const std::vector<std::string>* list;
    const char* stored;
    const char* shown;  // nullptr: no entry
  };
  for (const Case& c : {Case{&bodies, "Kastenwagen", "Kastenwagen"}, Case{&bodies, "Kastenwagen hoch", "Kastenwagen hoch"},
                        Case{&bodies, "Pritsche", "Pritsche"}, Case{&radii, "10", "10 km"}, Case{&radii, "20", "20 km"},
                        Case{&radii, "100", "100 km"}, Case{&radii, "kein", "kein"}, Case{&seats, "1", "1"},
                        Case{&seats, "10", "10"}, Case{&seats, "12", nullptr}, Case{&bodies, "Koffer", nullptr}}) {
    const int i = FindChoicePrefix(*c.list, c.stored);
    if (!c.shown) {
      EXPECT_EQ(i, -1) << c.stored;
      continue;
    }
    ASSERT_GE(i, 0) << c.stored;
    EXPECT_EQ((*c.list)[static_cast<size_t>(i)], c.shown) << c.stored;
  }
}

TEST(AgentFieldRules, RadiusRule) {
  struct Case {
    const char* entry;
    const char* stored;
  };
  for (const Case& c : {Case{"kein", "kein"}, Case{"10 km", "10"}, Case{"50 km", "50"}, Case{"300 km", "300"},
                        Case{"alle", "alle"}, Case{"(beliebig)", "(beliebig)"}}) {
    EXPECT_EQ(SaveRadiusText(c.entry), c.stored);
  }
}

TEST(AgentFieldRules, ColourRule) {
  static constexpr std::array<const char*, 13> kNames{"beige", "blau",   "braun",  "gelb",    "gold",
                                                      "grau",  "grün",   "orange", "rot",     "schwarz",
                                                      "silber", "violett", "weiß"};
  struct Save {
    std::vector<int> ticked;
    const char* stored;
  };
  for (const Save& s : {Save{{}, "(beliebig)"}, Save{{1}, "blau"}, Save{{12}, "weiß"}, Save{{8, 1}, "blau"},
                        Save{{0, 12}, "beige"}}) {
    std::vector<bool> boxes(kNames.size(), false);
    for (int i : s.ticked) boxes[static_cast<size_t>(i)] = true;
    EXPECT_EQ(ColourOfBoxes(kNames, boxes), s.stored);
  }
  struct Load {
    const char* stored;
    int box;
  };
  for (const Load& l : {Load{"blau", 1}, Load{"weiß", 12}, Load{"Blau", -1}, Load{"(beliebig)", -1}, Load{"", -1},
                        Load{"lila", -1}}) {
    EXPECT_EQ(BoxOfColour(kNames, l.stored), l.box) << l.stored;
  }
}

TEST(AgentFieldRules, NameRule) {
  struct Case {
    NameRuleInput in;
    NameRule rule;
    const char* make;
    const char* model;
    const char* stored;
  };
  const Case cases[] = {
      // A new agent without a name is named by make and model of this OK.
      {{"", false, "", "", ""}, NameRule::Common, "(beliebig)", "", "(beliebig) "},
      {{"", false, "", "", ""}, NameRule::Common, "Iveco", "Daily", "Iveco Daily"},
      // A typed name stays.
      {{"Mein Agent", false, "", "", ""}, NameRule::Common, "Iveco", "Daily", "Mein Agent"},
      // An edit that keeps the stored default name follows the new make.
      {{"Iveco Daily", true, "Iveco Daily", "Iveco", "Daily"}, NameRule::Common, "Ford", "Daily", "Ford Daily"},
      // An edit whose stored name is the dealer's own keeps it.
      {{"Transporter", true, "Transporter", "Iveco", "Daily"}, NameRule::Common, "Ford", "", "Transporter"},
      // Emptied in an edit: the common rule names it, the other stores it empty.
      {{"", true, "Transporter", "Iveco", "Daily"}, NameRule::Common, "Ford", "", "Ford "},
      {{"", true, "Transporter", "Iveco", "Daily"}, NameRule::EditedOnly, "Ford", "", ""},
      // A new agent has no stored name: its empty box gives the default name,
      // a typed one stays.
      {{"", false, "", "", ""}, NameRule::EditedOnly, "Ford", "", "Ford "},
      {{"Mein Agent", false, "", "", ""}, NameRule::EditedOnly, "Ford", "", "Mein Agent"},
      // A changed box is taken as typed.
      {{"Iveco", true, "Iveco Daily", "Iveco", "Daily"}, NameRule::EditedOnly, "Ford", "X", "Iveco"},
      {{"Iveco Daily", true, "Iveco Daily", "Iveco", "Daily"}, NameRule::EditedOnly, "Ford", "X", "Ford X"},
  };
  for (const Case& c : cases) EXPECT_EQ(AgentNameOnOk(c.in, c.make, c.model, c.rule), c.stored) << c.in.box;
}

TEST(AgentFieldRules, GrossNetRule) {
  struct Case {
    unsigned char brutto, netto;
    bool gross, net;
  };
  for (const Case& c : {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{1, 1, false, true},
                        Case{0, 0, true, false}}) {
    const GrossNet g = LoadGrossNet(c.brutto, c.netto, GrossNet{});
    EXPECT_EQ(g.gross, c.gross);
    EXPECT_EQ(g.net, c.net);
  }
}

TEST(AgentFieldRules, PostCodeLabelAndRadiusChecks) {
  struct Label {
    const char* typed;
    const char* label;
  };
  for (const Label& l : {Label{"80331", "PLZ (München)"}, Label{" 80331 ", "PLZ (München)"}, Label{"1234", "PLZ"},
                         Label{"123456", "PLZ"}, Label{"", "PLZ"}, Label{"8033a", "PLZ"}}) {
    EXPECT_EQ(PostCodeLabel(TrimPostCode(l.typed), "München"), l.label) << l.typed;
  }
  EXPECT_EQ(PostCodeLabel("99999", ""), "PLZ ()");
  struct Mobile {
    const char* radius;
    const char* postCode;
    bool fails;
  };
  for (const Mobile& m : {Mobile{"10 km", "1234", true}, Mobile{"alle", "", true}, Mobile{"kein", "", false},
                          Mobile{"kein", "1", false}, Mobile{"50 km", "12345", false}, Mobile{"50 km", " 1234", true},
                          Mobile{"50 km", "1234a", true}}) {
    EXPECT_EQ(MobileRadiusCheckFails(m.radius, TrimPostCode(m.postCode)), m.fails) << m.radius << "/" << m.postCode;
  }
  struct Truckscout {
    const char* radius;
    const char* postCode;
    const char* country;
    bool fails;
  };
  for (const Truckscout& t : {Truckscout{"10 km", "1234", "Deutschland", true},
                              Truckscout{"10 km", "1234", "Österreich", false},
                              Truckscout{"alle", "", "Deutschland", true},
                              Truckscout{"(beliebig)", "", "Deutschland", false},
                              Truckscout{"50 km", "12345", "Deutschland", false}}) {
    EXPECT_EQ(TruckscoutRadiusCheckFails(t.radius, t.postCode, t.country), t.fails) << t.radius << "/" << t.country;
  }
}

TEST(AgentFieldRules, RecipientAndSellerRules) {
  struct Recipient {
    const char* text;
    bool accepted;
  };
  for (const Recipient& r : {Recipient{"", true}, Recipient{"haendler@example.de", true},
                             Recipient{"haendler.example.de", false}, Recipient{"a@b\r\nBcc: x@y", false},
                             Recipient{"a@b\tc", false}}) {
    EXPECT_EQ(IsAcceptableRecipient(r.text), r.accepted) << r.text;
  }
  struct Seller {
    const char* entry;
    unsigned char dealers, privates;
  };
  for (const Seller& s : {Seller{"Gewerblicher Anbieter", 1, 0}, Seller{"Privater Anbieter", 0, 1},
                          Seller{"(beliebig)", 0, 0}}) {
    const SellerFlags f = SellerFlagsOf(s.entry);
    EXPECT_EQ(f.dealersOnly, s.dealers);
    EXPECT_EQ(f.privateOnly, s.privates);
    EXPECT_EQ(SellerEntryOf(s.dealers, s.privates), s.entry);
  }
  EXPECT_EQ(SellerEntryOf(1, 1), "Gewerblicher Anbieter");
}
