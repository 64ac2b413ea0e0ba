// What the Parkdeck window shows: the column table, the status and change
// colours, the counter line, and the order of a header click.
#include "actions/ParkdeckView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pv = parkdeck_view;

namespace {

TEST(ParkdeckView, ColumnsTitlesAlignmentAndDefaultWidths) {
  struct Case {
    const char* title;
    bool right;
  };
  const Case expected[pv::kColumnCount] = {
      {"Status", true},        {"Gefunden am", false}, {"Aktualisiert", false},    {"Fahrzeug", false},
      {"Kategorie", false},    {"Preis (aktuell)", true}, {"Preis (alt)", true},   {"EZ (aktuell)", true},
      {"EZ (alt)", true},      {"kW (aktuell)", true}, {"kW (alt)", true},         {"km (aktuell)", true},
      {"km (alt)", true},      {"Farbe", false},       {"Getriebeart", false},     {"Kraftstoff", false},
      {"PLZ", false},          {"Entfernung", true},   {"Telefon", false},         {"Notiz", false},
      {"Anbieter", false},     {"Preisvorschlag", true},
  };
  const int widths[pv::kColumnCount] = {80, 120, 120, 200, 100, 95, 95, 73, 73, 73, 73,
                                        100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 95};
  const ParkdeckListViewValues defaults;
  for (int i = 0; i < pv::kColumnCount; ++i) {
    EXPECT_STREQ(pv::kColumns[i].title, expected[i].title);
    EXPECT_EQ(pv::kColumns[i].rightAligned, expected[i].right) << i;
    if (i != 16) EXPECT_EQ(defaults.*pv::kColumns[i].width, widths[i]) << i;  // PLZ: the stored default
  }
}

TEST(ParkdeckView, StatusColours) {
  EXPECT_EQ(pv::StatusColour("gelöscht"), 0x0000FFu);
  EXPECT_EQ(pv::StatusColour("unbekannt"), 0x0045FFu);
  EXPECT_EQ(pv::StatusColour("Bestand"), 0x00FF00u);
  EXPECT_EQ(pv::StatusColour("vorhanden"), 0x00FF00u);
}

TEST(ParkdeckView, ChangeColours) {
  struct Case {
    const char* current;
    const char* old;
    COLORREF colour;
  };
  const COLORREF font = 0x123456;
  const Case cases[] = {
      {"13.000 €", "12.500 €", 0x0000FF},  // rose: red
      {"12.000 €", "12.500 €", 0x00B400},  // fell: green
      {"12.500 €", "12.500 €", font},
      {"VB", "12.500 €", font},
      {"12.500 €", "", font},
      {"110 kW", "90 kW", 0x0000FF},
      {"45.000 km", "50.000 km", 0x00B400},
      {"0 km", "50.000 km", font},
  };
  for (const Case& c : cases) EXPECT_EQ(pv::ChangeColour(c.current, c.old, font), c.colour) << c.current;
}

TEST(ParkdeckView, CellColoursFollowTheColumn) {
  ParkdeckCarContainer e;
  e.fontColor = 0x111111;
  e.Status = "gelöscht";
  e.PreisAktuell = "9.000 €";
  e.PreisAlt = "10.000 €";
  e.KWAktuell = "100 kW";
  e.KWAlt = "90 kW";
  EXPECT_EQ(pv::CellTextColour(e, 0), 0x0000FFu);
  EXPECT_EQ(pv::CellTextColour(e, 5), 0x00B400u);
  EXPECT_EQ(pv::CellTextColour(e, 6), 0x111111u);
  EXPECT_EQ(pv::CellTextColour(e, 9), 0x0000FFu);
  EXPECT_EQ(pv::CellTextColour(e, 11), 0x111111u);
  EXPECT_EQ(pv::CellTextColour(e, 3), 0x111111u);
}

TEST(ParkdeckView, CounterLine) {
  struct Case {
    int count, mobile, autoscout;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, ""},
      {1, 0, 0, "Parkplatz (1 Fahrzeug)    "},
      {2, 0, 2, "Fahrzeuge (2)    AutoScout24 (2)    "},
      {3, 1, 2, "Fahrzeuge (3)    Mobile (1)    AutoScout24 (2)    "},
      {1, 1, 0, "Parkplatz (1 Fahrzeug)    Mobile (1)    "},
  };
  for (const Case& c : cases) EXPECT_EQ(pv::CounterText(c.count, c.mobile, c.autoscout), c.text);
}

// Sorted ascending, as a header click sorts a column.
std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::vector<std::string> out = texts;
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return pv::CompareSortKeys(pv::MakeSortKey(a), pv::MakeSortKey(b)) < 0;
  });
  return out;
}

TEST(ParkdeckView, SortOrders) {
  struct Case {
    std::vector<std::string> texts;
    std::vector<std::string> ascending;
  };
  const Case cases[] = {
      {{"12.500", "950"}, {"950", "12.500"}},
      {{"12.500 €", "950 €"}, {"950 €", "12.500 €"}},
      {{"(MwSt.) 12.500", "950"}, {"950", "(MwSt.) 12.500"}},
      {{"CHF 12.500", "CHF 950"}, {"CHF 950", "CHF 12.500"}},
      {{"03/09", "11/98"}, {"11/98", "03/09"}},
      {{"01/40", "12/39"}, {"01/40", "12/39"}},  // 40 is 1940, 39 is 2039
      {{"07/2021", "03/19", "02/2017", "12/1999"}, {"12/1999", "02/2017", "03/19", "07/2021"}},
      {{"01/2039", "12/1939"}, {"12/1939", "01/2039"}},  // four digits as written
      {{"110 kW", "90 kW"}, {"90 kW", "110 kW"}},
      {{"120.000 km", "9.500 km"}, {"9.500 km", "120.000 km"}},
      {{"b", "B", "a"}, {"B", "a", "b"}},  // byte-wise, case-sensitive
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(c.texts), c.ascending) << c.texts[0];
}

TEST(ParkdeckView, MixedColumnsStayInAStrictOrder) {
  const std::vector<std::string> texts = {"950", "", "VB", "03/09", "90 kW", "12.500", "11/98", "x"};
  const std::vector<std::string> once = Sorted(texts);
  std::vector<std::string> reversed(texts.rbegin(), texts.rend());
  EXPECT_EQ(Sorted(reversed), once);
  for (const auto& a : texts)
    for (const auto& b : texts)
      EXPECT_EQ(pv::CompareSortKeys(pv::MakeSortKey(a), pv::MakeSortKey(b)),
                -pv::CompareSortKeys(pv::MakeSortKey(b), pv::MakeSortKey(a)));
}

// A header click: equal keys keep their row order in both directions, kinds
// stay grouped, and numbers of any span sort by value.
TEST(ParkdeckView, SortOrderOfAHeaderClick) {
  // "-5" and a 19-digit figure are no numbers of the list: they sort as texts.
  const std::vector<std::string> texts = {"950", "b", "90 kW", "950", "a", "-5", "b", "9223372036854775807", "90 kW"};
  // Power before numbers before texts (byte-wise).
  EXPECT_EQ(pv::SortOrder(texts, false), (std::vector<std::size_t>{2, 8, 0, 3, 5, 7, 4, 1, 6}));
  EXPECT_EQ(pv::SortOrder(texts, true), (std::vector<std::size_t>{1, 6, 4, 7, 5, 0, 3, 2, 8}));

  // Against a stable sort by the keys' comparison, on a column full of ties;
  // the second round adds a number so large that value and row no longer
  // share one integer.
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back(std::to_string((i * 7919) % 97) + (i % 5 == 0 ? " kW" : ""));
  for (const char* huge : {"", "999999999999999999"}) {
    if (*huge) many.push_back(huge);
    const std::vector<pv::SortKey> keys = pv::SortKeys(many);
    for (bool descending : {false, true}) {
      std::vector<std::size_t> expected(many.size());
      for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
      std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        const int c = pv::CompareSortKeys(keys[a], keys[b]);
        return descending ? c > 0 : c < 0;
      });
      EXPECT_EQ(pv::SortOrder(keys, descending), expected) << descending << huge;
    }
  }
}

}  // namespace
