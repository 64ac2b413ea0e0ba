// The built-in make lists: every filler appends its rows in table order
// behind what the list holds, and the tables keep the rows, spellings and
// order rules of their marketplaces.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lists/AutoanzeigenMakes.h"
#include "lists/MobileMakes.h"
#include "lists/TrucksNLMakes.h"
#include "platform/Cp1252.h"

namespace {

enum class Order { ByName, ByCode };

struct Row {
  std::string name;
  std::string code;
};

// One filler with the facts its list must show.
struct Member {
  const char* label;
  std::function<void(MakeList*)> fill;
  std::size_t rows;
  Row first;
  Row last;
  // The ordered stretch: rows [sortedFrom, rows - sortedTail).
  std::size_t sortedFrom;
  std::size_t sortedTail;
  Order order;
  // Adjacent display names that stand against the order on purpose.
  std::set<std::pair<std::string, std::string>> inversions;
  // Display names and codes (case ignored) that stand more than once.
  std::set<std::string> twiceNames;
  std::set<std::string> twiceCodes;
};

// Test names and failure lines name the member, not its bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.label; }

template <class Filler>
std::function<void(MakeList*)> FillerOf() {
  return [](MakeList* list) { Filler().FillMakes(list); };
}

const Row kAnyTruckNL{"(beliebig)", "ALLTRUCKS"};
const Row kDivTruckNL{"DIV.", "DIV"};

std::vector<Member> Members() {
  return {
      {"ANZ_MOTO", FillerOf<ArrayFueller_ANZ_MOTO>(), 57, {"(beliebig)", "Alle"}, {"andere", "andere"}, 1, 1,
       Order::ByName, {{"Bimota", "Benelli"}}, {}, {}},
      {"ANZ_WOMO", FillerOf<ArrayFueller_ANZ_WOMO>(), 104, {"(beliebig)", "Alle"}, {"andere", "andere"}, 1, 2,
       Order::ByName, {{"Euramobil", "Elnagh"}, {"Laika", "La Strada"}, {"Triple E", "Trigano"}},
       {"elnagh", "weippert", "andere"}, {"elnagh", "weippert", "andere"}},
      {"LKW_MOB_LKW", FillerOf<ArrayFueller_LKW_MOB_LKW>(), 38, {"(beliebig)", "0"}, {"VW", "252"}, 1, 0,
       Order::ByName, {}, {}, {}},
      {"MOB_PKW", FillerOf<ArrayFueller_MOB_PKW>(), 92, {"Acura", "375"}, {"Empty", "0"}, 0, 1, Order::ByName,
       {}, {}, {"22900"}},
      {"TruckNL_Anhaenger_Auflieger", FillerOf<ArrayFueller_TruckNL_Anhaenger_Auflieger>(), 154, kAnyTruckNL,
       kDivTruckNL, 1, 1, Order::ByCode, {}, {"mv lubtheen"}, {}},
      {"TruckNL_Anhaenger_bis_7t", FillerOf<ArrayFueller_TruckNL_Anhaenger_bis_7t>(), 37, kAnyTruckNL,
       kDivTruckNL, 1, 1, Order::ByCode, {}, {}, {}},
      {"TruckNL_Busse", FillerOf<ArrayFueller_TruckNL_Busse>(), 41, kAnyTruckNL, kDivTruckNL, 1, 1,
       Order::ByCode, {}, {}, {}},
      {"TruckNL_Container", FillerOf<ArrayFueller_TruckNL_Container>(), 2, kAnyTruckNL, kDivTruckNL, 1, 1,
       Order::ByCode, {}, {}, {}},
      {"TruckNL_Ersatzteile", FillerOf<ArrayFueller_TruckNL_Ersatzteile>(), 19, kAnyTruckNL, kDivTruckNL, 1, 1,
       Order::ByCode, {}, {}, {}},
      {"TruckNL_Land_Baumaschinen", FillerOf<ArrayFueller_TruckNL_Land_Baumaschinen>(), 277, kAnyTruckNL,
       kDivTruckNL, 1, 1, Order::ByCode, {}, {}, {}},
      {"TruckNL_Motorraeder_Quads", FillerOf<ArrayFueller_TruckNL_Motorraeder_Quads>(), 36, kAnyTruckNL,
       kDivTruckNL, 1, 1, Order::ByCode, {}, {}, {}},
      {"TruckNL_Transporter", FillerOf<ArrayFueller_TruckNL_Transporter>(), 37, kAnyTruckNL,
       {"Volkswagen", "Volkswagen"}, 1, 0, Order::ByCode, {}, {}, {}},
      {"TruckNL_Trucks", FillerOf<ArrayFueller_TruckNL_Trucks>(), 49, kAnyTruckNL, kDivTruckNL, 1, 1,
       Order::ByCode, {}, {}, {}},
      {"TruckNL_Pkw", FillerOf<ArrayFueller_TruckNL_Pkw>(), 81, kAnyTruckNL, kDivTruckNL, 1, 1, Order::ByName,
       {}, {}, {}},
      {"TruckNL_Pkw_Ersatzteile", FillerOf<ArrayFueller_TruckNL_Pkw_Ersatzteile>(), 79, kAnyTruckNL,
       kDivTruckNL, 1, 1, Order::ByName, {}, {}, {}},
      {"TruckNL_Wohnwagen_Wohnmobile", FillerOf<ArrayFueller_TruckNL_Wohnwagen_Wohnmobile>(), 60, kAnyTruckNL,
       kDivTruckNL, 1, 1, Order::ByName, {}, {}, {}},
  };
}

MakeList Filled(const Member& m) {
  MakeList list;
  m.fill(&list);
  return list;
}

MakeList Filled(const char* label) {
  for (const Member& m : Members()) {
    if (std::string(label) == m.label) return Filled(m);
  }
  ADD_FAILURE() << "no member " << label;
  return {};
}

// Case ignored, a few accented letters as their base letter ("Škoda" next to
// "Skoda", "Böckmann" among the B's); every other byte by its value, so a
// blank sorts before a hyphen and both before letters.
std::string SortKey(const std::string& text) {
  std::string key;
  for (char ch : cp1252::Lower(text)) {
    switch (static_cast<unsigned char>(ch)) {
      case 0x9A: key += 's'; break;  // š
      case 0xE4: key += 'a'; break;  // ä
      case 0xF1: key += 'n'; break;  // ñ
      case 0xF6: key += 'o'; break;  // ö
      case 0xFC: key += 'u'; break;  // ü
      default: key += ch;
    }
  }
  return key;
}

// The first item with this display name (exact bytes), or -1.
int IndexOfName(const MakeList& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->displayName == name) return static_cast<int>(i);
  }
  return -1;
}

int IndexOfCode(const MakeList& list, const std::string& code) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->code == code) return static_cast<int>(i);
  }
  return -1;
}

class MakeListMember : public ::testing::TestWithParam<Member> {};

TEST_P(MakeListMember, FillsAllRowsFromFirstToLast) {
  const Member& m = GetParam();
  const MakeList list = Filled(m);
  ASSERT_EQ(list.size(), m.rows);
  EXPECT_EQ(list.front()->displayName, m.first.name);
  EXPECT_EQ(list.front()->code, m.first.code);
  EXPECT_EQ(list.back()->displayName, m.last.name);
  EXPECT_EQ(list.back()->code, m.last.code);
  for (const auto& item : list) {
    EXPECT_FALSE(item->displayName.empty());
    EXPECT_FALSE(item->code.empty()) << item->displayName;
  }
}

TEST_P(MakeListMember, AppendsBehindExistingItemsAndASecondFillDoublesTheList) {
  const Member& m = GetParam();
  MakeList list;
  // One of the three equals the list's first row: nothing is compared or skipped.
  list.push_back(std::make_unique<OD_Marken>("Eigene", "E1"));
  list.push_back(std::make_unique<OD_Marken>(m.first.name, m.first.code));
  list.push_back(std::make_unique<OD_Marken>("zzz", ""));
  std::vector<const OD_Marken*> before;
  for (const auto& item : list) before.push_back(item.get());

  m.fill(&list);
  ASSERT_EQ(list.size(), 3 + m.rows);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list[i].get(), before[i]);
  EXPECT_EQ(list[0]->displayName, "Eigene");
  EXPECT_EQ(list[2]->code, "");
  EXPECT_EQ(list[3]->displayName, m.first.name);
  EXPECT_EQ(list[3]->code, m.first.code);
  EXPECT_EQ(list.back()->displayName, m.last.name);

  m.fill(&list);
  ASSERT_EQ(list.size(), 3 + 2 * m.rows);
  for (std::size_t i = 0; i < m.rows; ++i) {
    EXPECT_EQ(list[3 + i]->displayName, list[3 + m.rows + i]->displayName) << i;
    EXPECT_EQ(list[3 + i]->code, list[3 + m.rows + i]->code) << i;
    EXPECT_NE(list[3 + i].get(), list[3 + m.rows + i].get()) << i;
  }
}

TEST_P(MakeListMember, AnyMakeStandsOnlyInTheFirstRow) {
  const Member& m = GetParam();
  const MakeList list = Filled(m);
  const bool hasAny = m.first.name == "(beliebig)";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i == 0 && hasAny) continue;
    EXPECT_NE(list[i]->displayName, "(beliebig)") << i;
  }
}

TEST_P(MakeListMember, KeepsItsOrderRuleBetweenFirstAndClosingRows) {
  const Member& m = GetParam();
  const MakeList list = Filled(m);
  std::set<std::pair<std::string, std::string>> found;
  for (std::size_t i = m.sortedFrom; i + 1 < list.size() - m.sortedTail; ++i) {
    const OD_Marken& a = *list[i];
    const OD_Marken& b = *list[i + 1];
    const std::string& ka = m.order == Order::ByCode ? a.code : a.displayName;
    const std::string& kb = m.order == Order::ByCode ? b.code : b.displayName;
    if (SortKey(ka) <= SortKey(kb)) continue;
    found.insert({a.displayName, b.displayName});
    EXPECT_TRUE(m.inversions.count({a.displayName, b.displayName}))
        << "row " << i << " \"" << ka << "\" before \"" << kb << "\"";
  }
  EXPECT_EQ(found, m.inversions);
}

TEST_P(MakeListMember, HoldsNoTextTwiceExceptTheKnownRepeats) {
  const Member& m = GetParam();
  const MakeList list = Filled(m);
  std::map<std::string, int> names, codes;
  for (const auto& item : list) {
    ++names[cp1252::Lower(item->displayName)];
    ++codes[cp1252::Lower(item->code)];
  }
  std::set<std::string> twiceNames, twiceCodes;
  for (const auto& [text, count] : names) {
    if (count > 1) twiceNames.insert(text);
  }
  for (const auto& [text, count] : codes) {
    if (count > 1) twiceCodes.insert(text);
  }
  EXPECT_EQ(twiceNames, m.twiceNames);
  EXPECT_EQ(twiceCodes, m.twiceCodes);
}

INSTANTIATE_TEST_SUITE_P(AllMembers, MakeListMember, ::testing::ValuesIn(Members()),
                         [](const ::testing::TestParamInfo<Member>& info) { return info.param.label; });

// Rows the marketplaces spell in their own way, at the places they stand.
TEST(MakeListRows, NamedRowsStandAtTheirIndexes) {
  struct Case {
    const char* member;
    std::size_t index;
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"ANZ_MOTO", 5, "Bimota", "Bimota"},
      {"ANZ_MOTO", 6, "Benelli", "Benelli"},
      {"ANZ_MOTO", 55, "Zündapp", "Zuendapp"},
      {"ANZ_WOMO", 11, "Buerstner", "Bürstner"},
      {"ANZ_WOMO", 29, "Elnagh", "Elnagh"},
      {"ANZ_WOMO", 33, "Elnagh", "Elnagh"},
      {"ANZ_WOMO", 72, "Pössl", "Poessl"},
      {"ANZ_WOMO", 96, "Weippert", "Weippert"},
      {"ANZ_WOMO", 97, "Weippert", "Weippert"},
      {"ANZ_WOMO", 102, "andere", "andere"},
      {"LKW_MOB_LKW", 1, "andere", "253"},
      {"LKW_MOB_LKW", 17, "Iveco Magirus", "237"},
      {"LKW_MOB_LKW", 18, "Iveco-Fiat", "236"},
      {"LKW_MOB_LKW", 20, "MAGIRUSDEUTZ", "258"},
      {"LKW_MOB_LKW", 21, "MAN", "36"},
      {"LKW_MOB_LKW", 22, "Mercedes-Benz", "80"},
      {"MOB_PKW", 74, "Škoda", "22900"},
      {"MOB_PKW", 75, "Skoda", "22900"},
      {"MOB_PKW", 77, "Spyker", "100"},
      {"TruckNL_Anhaenger_Auflieger", 86, "Mv Lubtheen", "LUBTHEEN"},
      {"TruckNL_Anhaenger_Auflieger", 97, "Mv Lubtheen", "Mv Lubtheen"},
      {"TruckNL_Anhaenger_bis_7t", 2, "Alu. Trailer", "ALUTRAILER"},
      {"TruckNL_Anhaenger_bis_7t", 8, "Böckmann", "Böckmann"},
      {"TruckNL_Busse", 22, "Mercedes-Benz", "Mercedes Benz"},
      {"TruckNL_Busse", 31, "Setra/Kaessbohrer", "SETRA/KAESSBOHR"},
      {"TruckNL_Ersatzteile", 11, "Renault", "Renualt"},
      {"TruckNL_Ersatzteile", 12, "ROR", "ROR"},
      {"TruckNL_Ersatzteile", 13, "SAF", "SAF"},
      {"TruckNL_Pkw", 47, "Mercedes- Benz", "Mercedes Benz"},
      {"TruckNL_Pkw_Ersatzteile", 46, "Mercedes-Benz", "Mercedes  Benz"},
      {"TruckNL_Wohnwagen_Wohnmobile", 41, "Mercedes Benz", "Mercedes Benz"},
  };
  for (const Case& c : cases) {
    const MakeList list = Filled(c.member);
    ASSERT_LT(c.index, list.size()) << c.member;
    EXPECT_EQ(list[c.index]->displayName, c.name) << c.member << " " << c.index;
    EXPECT_EQ(list[c.index]->code, c.code) << c.member << " " << c.index;
  }
}

// The texts are Windows-1252 bytes, not UTF-8.
TEST(MakeListRows, TextsAreWindows1252Bytes) {
  EXPECT_EQ(Filled("MOB_PKW")[74]->displayName, "\x8A" "koda");
  EXPECT_EQ(Filled("ANZ_MOTO")[55]->displayName, "Z\xFC" "ndapp");
  EXPECT_EQ(Filled("ANZ_WOMO")[11]->code, "B\xFC" "rstner");
  EXPECT_EQ(Filled("TruckNL_Anhaenger_bis_7t")[8]->code, "B\xF6" "ckmann");
  EXPECT_EQ(IndexOfName(Filled("TruckNL_Trucks"), "K\xF6" "gel"), IndexOfCode(Filled("TruckNL_Trucks"), "KOGEL"));
  EXPECT_NE(IndexOfName(Filled("TruckNL_Anhaenger_Auflieger"), "Leci\xF1" "ena"), -1);
}

// Look-ups by display name and by code, where the two differ.
TEST(MakeListRows, LookUpsFindTheMarketplacesSpellings) {
  struct Case {
    const char* member;
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"TruckNL_Land_Baumaschinen", "Kubota", "Kobota"},
      {"TruckNL_Land_Baumaschinen", "IHC", "IHI"},
      {"TruckNL_Land_Baumaschinen", "MAN", "MAN"},
      {"TruckNL_Land_Baumaschinen", "Mc. Cormick", "MC CORMICK"},
      {"TruckNL_Land_Baumaschinen", "Mc Cormick", "MCCORMICK"},
      {"TruckNL_Land_Baumaschinen", "Ackermann", "Akerman"},
      {"TruckNL_Land_Baumaschinen", "Abg", "ABG"},
      {"TruckNL_Land_Baumaschinen", "David Brown", "DAVID BROWN"},
      {"TruckNL_Land_Baumaschinen", "Hürlimann", "HURLIMANN"},
      {"TruckNL_Land_Baumaschinen", "Ljungby Maskin", "Ljungby Maskin"},
      {"TruckNL_Motorraeder_Quads", "MV Agusta", "Mv Augusta"},
      {"TruckNL_Trucks", "Magirus", "MAGERIUS"},
      {"TruckNL_Trucks", "MAN", "Man"},
      {"TruckNL_Trucks", "Kögel", "KOGEL"},
      {"TruckNL_Transporter", "MAN", "Man"},
      {"TruckNL_Anhaenger_Auflieger", "Gheysen en Verpoort", "GHEYSEN/VERPOOR"},
      {"TruckNL_Anhaenger_Auflieger", "Leciñena", "Leccenia"},
      {"TruckNL_Anhaenger_Auflieger", "Fliegl", "Fliegel"},
      {"TruckNL_Anhaenger_Auflieger", "Titan", "TITAN"},
      {"TruckNL_Anhaenger_bis_7t", "Titan", "Titan"},
      // One make, the code of each list.
      {"TruckNL_Anhaenger_Auflieger", "Van Hool", "Van Hool"},
      {"TruckNL_Busse", "Van Hool", "VAN HOOL"},
      {"TruckNL_Busse", "Renault", "RENAULT"},
      {"TruckNL_Busse", "Iveco", "IVECO"},
      {"TruckNL_Ersatzteile", "Iveco", "Iveco"},
      {"TruckNL_Ersatzteile", "Mercedes-Benz", "Mercedes Benz"},
      {"TruckNL_Land_Baumaschinen", "Daf", "DAF"},
      {"TruckNL_Land_Baumaschinen", "Ginaf", "Ginaf"},
      {"TruckNL_Land_Baumaschinen", "Iveco", "IVECO"},
      {"TruckNL_Land_Baumaschinen", "Kramer", "Kramer"},
      {"TruckNL_Land_Baumaschinen", "Mercedes-Benz", "Mercedes Benz"},
      {"TruckNL_Land_Baumaschinen", "Putzmeister", "PUTZMEISTER"},
      {"TruckNL_Land_Baumaschinen", "Renault", "RENAULT"},
      {"TruckNL_Land_Baumaschinen", "Steyr", "STEYR"},
      {"TruckNL_Transporter", "DAF", "DAF"},
      {"TruckNL_Transporter", "Iveco", "IVECO"},
      {"TruckNL_Transporter", "Mercedes Benz", "Mercedes Benz"},
      {"TruckNL_Transporter", "Renault", "Renault"},
      {"TruckNL_Trucks", "DAF", "DAF"},
      {"TruckNL_Trucks", "Ginaf", "GINAF"},
      {"TruckNL_Trucks", "Iveco", "Iveco"},
      {"TruckNL_Trucks", "Kramer", "KRAMER"},
      {"TruckNL_Trucks", "Mercedes-Benz", "Mercedes Benz"},
      {"TruckNL_Trucks", "Putzmeister", "Putzmeister"},
      {"TruckNL_Trucks", "Renault", "Renault"},
      {"TruckNL_Trucks", "Steyr", "Steyr"},
  };
  for (const Case& c : cases) {
    const MakeList list = Filled(c.member);
    const int index = IndexOfName(list, c.name);
    ASSERT_NE(index, -1) << c.member << " " << c.name;
    EXPECT_EQ(list[static_cast<std::size_t>(index)]->code, c.code) << c.member << " " << c.name;
  }
}

// The Mobile truck numbers: "0", the run 228 to 261 and three older numbers.
TEST(MakeListRows, MobileTruckCodesAreOneRunAndThreeOlderNumbers) {
  std::set<std::string> expected = {"0", "36", "56", "80"};
  for (int code = 228; code <= 261; ++code) expected.insert(std::to_string(code));
  std::set<std::string> codes;
  for (const auto& item : Filled("LKW_MOB_LKW")) codes.insert(item->code);
  EXPECT_EQ(codes, expected);
}

TEST(MakeListRows, DisplayNamesAndCodesAreSearchedApart) {
  const MakeList womo = Filled("ANZ_WOMO");
  EXPECT_EQ(IndexOfName(womo, "Bürstner"), -1);
  EXPECT_EQ(IndexOfCode(womo, "Bürstner"), 11);
  EXPECT_EQ(IndexOfName(womo, "Elnagh"), 29);
  EXPECT_EQ(IndexOfName(Filled("TruckNL_Pkw"), "Mercedes-Benz"), -1);
  const MakeList parts = Filled("TruckNL_Pkw_Ersatzteile");
  EXPECT_EQ(IndexOfName(parts, "Hummer"), -1);
  EXPECT_EQ(IndexOfName(parts, "Mercury"), -1);
}

// Codes of the trailer, bus, container and spare-parts lists fit the
// marketplace's 15 characters and are ASCII (one code is "Böckmann"); the
// machine, motorbike, van, truck and car lists hold ASCII codes only, the car,
// car-parts and caravan lists ASCII names too.
TEST(MakeListRows, CodesFitTheMarketplacesLimits) {
  auto ascii = [](const std::string& text) {
    for (char ch : text) {
      if (static_cast<unsigned char>(ch) >= 0x80) return false;
    }
    return true;
  };
  for (const Member& m : Members()) {
    const std::string label = m.label;
    if (label.rfind("TruckNL_", 0) != 0) continue;
    const bool shortCodes = label.find("Anhaenger") != std::string::npos || label == "TruckNL_Busse" ||
                            label == "TruckNL_Container" || label == "TruckNL_Ersatzteile";
    const bool asciiNames = label.find("Pkw") != std::string::npos || label.find("Wohnwagen") != std::string::npos;
    for (const auto& item : Filled(m)) {
      if (shortCodes) {
        EXPECT_LE(item->code.size(), 15u) << label << " " << item->code;
      }
      if (item->code != "Böckmann") {
        EXPECT_TRUE(ascii(item->code)) << label << " " << item->displayName;
      }
      if (asciiNames) {
        EXPECT_TRUE(ascii(item->displayName)) << label << " " << item->displayName;
      }
    }
  }
  for (const auto& item : Filled("LKW_MOB_LKW")) {
    EXPECT_TRUE(ascii(item->displayName)) << item->displayName;
  }
}

}  // namespace
