// The hit list's cell order, the agent order of a header click, and the small
// rules of the hit commands (opening order and pace, archive names, the
// 90-second test).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/HitCommands.h"
#include "app/HitOrder.h"

namespace {

// Checks how hit cells compare, how agents are put in order, and the rules by which hits are
// opened, archives named and found times judged recent. The hit list tests start from a three-way
// comparison, prove that it is an ordering, and then let std::sort rely on it in both directions.
// The agent tests sort one array several times in place, so each sort begins with the order the
// one before it left. Most of the remaining tests walk tables of inputs and expected results. No
// state passes from one test to another.
struct CellCase {
  const char* why;
  const char* a;
  const char* b;
  int expected;
};

TEST(HitCellOrder, CellsCompareByTheirKind) {
  // Many rows are chosen so that a plain text comparison would give the opposite answer: by bytes
  // "12.345" comes before "9.999", and "31.01.24" after "01.02.24". Two-digit years turn at 30, so
  // 01/30 means 1930 and 12/29 means 2029.
  const CellCase cases[] = {
      {"prices with thousands dots are numbers", "12.345", "9.999", 1},
      {"the same number written two ways", "1.000", "1000", 0},
      {"CHF and (MwSt.) are no part of the number", "1.000 CHF", "10.000 (MwSt.)", -1},
      {"VAT-shown prices are texts, compared as texts", " Mwst. awb. 12.345", " Mwst. awb. 9.999", -1},
      {"a text price after every number price", " Mwst. awb. 1.000", "9.999", 1},
      {"registration 03/98 before 01/05", "03/98", "01/05", -1},
      {"registration 11/10 before 02/11", "11/10", "02/11", -1},
      {"xx/30 is 1930, before xx/29 (2029)", "01/30", "12/29", -1},
      {"the month decides within a year", "02/11", "11/11", -1},
      {"MM/YYYY and MM/YY in one calendar", "03/2019", "03/19", 0},
      {"MM/YYYY before a later MM/YY", "07/2017", "02/19", -1},
      {"MM/YYYY after an earlier MM/YY", "07/2021", "03/19", 1},
      {"MM/YYYY keeps its century", "03/1929", "12/99", -1},
      {"six characters are a text", "3/2019", "03/19", 1},
      {"31 January before 1 February", "31.01.24 - 23:59:59 ", "01.02.24 - 00:00:00 ", -1},
      {"the found time's seconds count", "01.02.24 - 10:00:01 ", "01.02.24 - 10:00:00 ", 1},
      {"powers as numbers", "75 kW", "110 kW", -1},
      {"mileages as numbers", "5.000 km", "40.000 km", -1},
      {"12 kW before a text without digits", "12 kW", "kein Wert", -1},
      {"a text after a number", "abc", "5", 1},
      {"a power with letters is a text", "ca. 75 kW", "75 kW", 1},
      {"a leading zero makes a text", "007", "7", 1},
      {"digits followed by a word make a text", "12 Euro", "13", 1},
      {"texts byte by byte, case counts", "Abc", "abc", -1},
      {"equal texts", "Opel Astra", "Opel Astra", 0},
      {"the empty cell is a text", "", "0", 1},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(CompareHitCells(c.a, c.b), c.expected) << c.why;
    // The swapped call must give the exact negation, so the results are compared as -1, 0 and 1
    // and not just by sign.
    EXPECT_EQ(CompareHitCells(c.b, c.a), -c.expected) << c.why << " (swapped)";
  }
}

// Cells of every kind, as a column may mix them.
const std::vector<std::string>& MixedCells() {
  // Near misses such as "1/2/3", "- 5", "kW" and "007" stand beside well-formed cells, because a
  // cell classified differently from one comparison to the next would break the ordering here.
  static const std::vector<std::string> cells = {
      "12.345", "9.999", "1.000 CHF", " Mwst. awb. 12.345", "03/98", "01/05", "11/10", "12/29", "01/30",
      "31.01.24 - 23:59:59 ", "01.02.24 - 00:00:00 ", "75 kW", "ca. 75 kW", "5.000 km", "40.000 km", "abc", "Abc",
      "", "007", "7", "12 Euro", "0", "1/2/3", "- 5", "-5", "kW", " km",
  };
  return cells;
}

TEST(HitCellOrder, IsAStrictWeakOrderingOverMixedKinds) {
  const auto& cells = MixedCells();
  const auto less = [](const std::string& a, const std::string& b) { return CompareHitCells(a, b) < 0; };
  // Two cells are equivalent when neither is less, which also covers different spellings of one
  // value.
  const auto same = [&](const std::string& a, const std::string& b) { return !less(a, b) && !less(b, a); };
  for (const auto& a : cells) {
    EXPECT_FALSE(less(a, a)) << a;
    for (const auto& b : cells) {
      EXPECT_EQ(CompareHitCells(a, b), -CompareHitCells(b, a)) << a << " / " << b;
      for (const auto& c : cells) {
        if (less(a, b) && less(b, c)) {
          EXPECT_TRUE(less(a, c)) << a << " < " << b << " < " << c;
        }
        // Equivalence has to be transitive too. std::sort has undefined behaviour with a predicate
        // that breaks this, even if "less" alone is transitive.
        if (same(a, b) && same(b, c)) {
          EXPECT_TRUE(same(a, c)) << a << " ~ " << b << " ~ " << c;
        }
      }
    }
  }
}

TEST(HitCellOrder, StdSortOfMixedCellsEndsSorted) {
  // The fixed seed draws the same cells on every run, so a failure can be repeated. With 3000
  // draws from so short a list, equal cells are plentiful.
  std::mt19937 gen(7);
  std::vector<std::string> cells;
  for (int i = 0; i < 3000; ++i) cells.push_back(MixedCells()[gen() % MixedCells().size()]);
  for (bool falling : {false, true}) {
    std::sort(cells.begin(), cells.end(), [falling](const std::string& a, const std::string& b) {
      const int r = CompareHitCells(a, b);
      // Both directions use a strict comparison. With >= or <= equal cells would each come before
      // the other, which std::sort does not allow.
      return falling ? r > 0 : r < 0;
    });
    for (std::size_t i = 1; i < cells.size(); ++i)
      ASSERT_LE(falling ? -CompareHitCells(cells[i - 1], cells[i]) : CompareHitCells(cells[i - 1], cells[i]), 0);
  }
}

TEST(HitCellOrder, TheSortParameterCarriesColumnAndDirection) {
  EXPECT_EQ(ReadHitSortParameter(3, 16).column, 3);
  EXPECT_FALSE(ReadHitSortParameter(3, 16).falling);
  // The column and the direction share one number: values from the column count upwards mean
  // falling. With 16 columns, 20 is column 20 - 16 = 4 falling, and 16 is column 0 falling.
  EXPECT_EQ(ReadHitSortParameter(20, 16).column, 4);
  EXPECT_TRUE(ReadHitSortParameter(20, 16).falling);
  EXPECT_TRUE(ReadHitSortParameter(16, 16).falling);
}

// ---- Agents ----

std::shared_ptr<suchparameter> Agent(const std::string& name, int state = 0, bool home = false) {
  auto a = std::make_shared<suchparameter>();
  a->ID = name + "-id";
  a->Agentname = name;
  a->state = state;
  a->isHomeAgent = home;
  return a;
}

std::vector<std::string> Names(const AgentArray& agents) {
  std::vector<std::string> out;
  for (const auto& a : agents) out.push_back(a->Agentname);
  return out;
}

TEST(AgentOrder, HomeAgentsComeLastWhenRisingAndFirstWhenFalling) {
  AgentArray agents = {Agent("bmw"), Agent("Audi", 0, true), Agent("audi"), Agent("Citroen")};
  ASSERT_TRUE(SortAgentArray(agents, 1, false, true));
  // Letter case is ignored, since by bytes "Citroen" would come before "audi". The home agent
  // "Audi" goes last although its name equals that of "audi".
  EXPECT_EQ(Names(agents), (std::vector<std::string>{"audi", "bmw", "Citroen", "Audi"}));
  ASSERT_TRUE(SortAgentArray(agents, 1, true, true));
  EXPECT_EQ(Names(agents), (std::vector<std::string>{"Audi", "Citroen", "bmw", "audi"}));
}

TEST(AgentOrder, NumberColumnsSortByValueAndEqualKeysKeepTheirOrder) {
  AgentArray agents = {Agent("a", 10), Agent("b", 2), Agent("c", 10), Agent("d", 1)};
  ASSERT_TRUE(SortAgentArray(agents, 15, false, true));
  EXPECT_EQ(Names(agents), (std::vector<std::string>{"d", "b", "a", "c"}));
  ASSERT_TRUE(SortAgentArray(agents, 15, true, true));
  // Falling is not the rising result reversed: "a" and "c" both have 10 and keep their order in
  // either direction. Compared as text, 10 would also come before 2.
  EXPECT_EQ(Names(agents), (std::vector<std::string>{"a", "c", "b", "d"}));
  // Prices: "beliebig" (no bound) counts as 0, dots are thousands.
  const std::pair<const char*, const char*> prices[] = {{"a", "12.000"}, {"b", "beliebig"}, {"c", "9.500"}, {"d", "500"}};
  // Prices are assigned by name because the sorts above have already rearranged the array.
  for (const auto& [name, price] : prices)
    for (const auto& a : agents)
      if (a->Agentname == name) a->Preisvon = price;
  ASSERT_TRUE(SortAgentArray(agents, 4, false, true));
  EXPECT_EQ(Names(agents), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST(AgentOrder, ASingleAgentOrAColumnWithoutTextIsNotSorted) {
  AgentArray one = {Agent("x")};
  EXPECT_FALSE(SortAgentArray(one, 1, false, true));
  AgentArray two = {Agent("b"), Agent("a")};
  // A refused sort returns false and leaves the array alone, so "b" still stands before "a" at the
  // end.
  EXPECT_FALSE(SortAgentArray(two, 0, false, true));
  EXPECT_FALSE(SortAgentArray(two, 99, false, true));
  EXPECT_EQ(Names(two), (std::vector<std::string>{"b", "a"}));
}

// ---- Small rules of the commands ----

TEST(HitCommandRules, OpeningRunsFromTheBottomRowUpAndStopsAtARowWithoutARecord) {
  struct Case {
    std::vector<int> selected;
    std::vector<int> withoutRecord;
    std::vector<int> opened;
  };
  // A row without a record ends the run and is not skipped: with 1, 3, 4 selected and 3 lacking
  // one, only 4 opens and 1 is never reached. The order of selection does not matter.
  const Case cases[] = {
      {{1, 3, 4}, {}, {4, 3, 1}},
      {{4, 1, 3}, {}, {4, 3, 1}},
      {{1, 3, 4}, {3}, {4}},
      {{1, 3, 4}, {4}, {}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    // True for a row that has a record, that is, one not listed in withoutRecord.
    const auto has = [&](int row) { return std::find(c.withoutRecord.begin(), c.withoutRecord.end(), row) == c.withoutRecord.end(); };
    EXPECT_EQ(OpeningOrder(c.selected, has), c.opened);
  }
}

TEST(HitCommandRules, TheOpenQueueOpensOneAtATimeInOrder) {
  std::vector<std::string> opened;
  PacedOpenQueue queue([&](const CarContainerPtr& hit) { opened.push_back(hit->Autoname); });
  for (const char* name : {"a", "b", "c"}) {
    auto hit = std::make_shared<CarContainer>();
    hit->Autoname = name;
    queue.Push(hit);
  }
  // A null hit is not queued, so three are waiting and not four.
  queue.Push(nullptr);
  EXPECT_EQ(queue.Waiting(), 3u);
  EXPECT_TRUE(queue.OpenNext());
  EXPECT_TRUE(queue.OpenNext());
  // The result tells whether more hits wait, not whether one was opened: this third call opens "c"
  // and returns false because the queue is now empty. The fourth opens nothing.
  EXPECT_FALSE(queue.OpenNext());
  EXPECT_FALSE(queue.OpenNext());
  EXPECT_EQ(opened, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(HitCommandRules, ArchiveNames) {
  EXPECT_EQ(ProposedArchiveName("/home/d/Suchparameter/haendler.suchparameter"), "/home/d/Suchparameter/haendler.archiv");
  EXPECT_EQ(ProposedArchiveName("/home/d/x.suchparameter.alt"), "/home/d/x.suchparameter.alt.archiv");
  // A typed name keeps an extension it already has, and a lone trailing dot is absorbed. A dot in
  // a folder name is no extension, nor is the leading dot of ".archiv". An empty name stays empty.
  const std::pair<const char*, const char*> typed[] = {
      {"/d/foo", "/d/foo.archiv"},     {"/d/foo.", "/d/foo.archiv"},       {"/d/foo.archiv", "/d/foo.archiv"},
      {"/d/foo.txt", "/d/foo.txt"},    {"/d.x/foo", "/d.x/foo.archiv"},    {"/d/.archiv", "/d/.archiv.archiv"},
      {"", ""},
  };
  for (const auto& [in, out] : typed) EXPECT_EQ(WithArchiveSuffix(in), out) << in;
}

TEST(HitCommandRules, Within90Seconds) {
  const CalendarDateTime now(2024, 5, 1, 12, 0, 0);
  // The limit is exclusive: 11:58:31 is 89 seconds back and passes, 11:58:30 is exactly 90 and
  // fails. A time even one second ahead fails, as do texts without seconds or with a month 13.
  const std::pair<const char*, bool> cases[] = {
      {"2024-05-01  11:59:00", true},  {"2024-05-01  11:58:31", true}, {"2024-05-01  11:58:30", false},
      {"2024-05-01  12:00:00", true},  {"2024-05-01  12:00:01", false}, {"2024-04-30  23:59:59", false},
      {"2024-05-01  11:59", false},    {"2024-13-01  11:59:00", false},
  };
  for (const auto& [text, within] : cases) EXPECT_EQ(IsWithin90Seconds(text, now), within) << text;
}

}  // namespace
