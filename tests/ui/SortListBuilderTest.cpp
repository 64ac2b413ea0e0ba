// The rules of the sort list without a window: which vehicles a list key
// selects, the search text and the ranges, which suppressed vehicles stay
// hidden, the counter, the sort by header and combo, the selection combo's
// rows and the range combos.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SortListBuilder.h"
#include "core/RowRefill.h"

namespace {

// Builds the records that the tests feed to SortListBuilder and its helper functions; no window is
// needed. A test hands the builder a sort key, a filter or settings, calls BuildList or ShowList
// and compares the names it gets back, so Autoname doubles as the label of a vehicle. An empty
// sort key keeps the container's order and makes the expected lists exact; the sorting tests set a
// real key. Fields beyond the four parameters are filled in by the test itself.
CarContainerPtr Vehicle(const std::string& name, const std::string& agent = "AGENTA", int found = CarContainerFoundNew,
                        int suppression = CarContainerSuppressionNone) {
  auto v = std::make_shared<CarContainer>();
  v->Autoname = name;
  v->AgentID = agent;
  v->FoundType = found;
  v->SuppressionType = suppression;
  return v;
}

// Keeps the list's order, so a comparison checks the sequence as well as the selection.
std::vector<std::string> Names(const CarContainerArray& list) {
  std::vector<std::string> out;
  for (const auto& v : list) out.push_back(v->Autoname);
  return out;
}

// Default settings show all three kinds of suppressed vehicles; tests start from this one to
// switch on a single kind.
SortListSettings HideAllSuppressed() {
  SortListSettings s;
  s.showSuppressedZip = s.showSuppressedSpareParts = s.showSuppressedDuplicates = false;
  return s;
}

// Leaves visible at its default, with which an agent can be offered; the selection test sets it to
// 0 to hide one.
std::shared_ptr<suchparameter> Agent(const std::string& id, bool active, int newHits) {
  auto a = std::make_shared<suchparameter>();
  a->ID = id;
  a->Agentname = "Agent " + id;
  a->Boerse = "Mobile (PKW)";
  a->Agentaktiv.store(active ? 1 : 0);
  a->newHits = newHits;
  return a;
}

}  // namespace

TEST(SortListFilterRules, SearchTextLooksIntoEveryShownFieldWithoutCase) {
  auto phone = Vehicle("Opel Astra");
  phone->Telefon = "0171 5550123";
  // The same digits stand in the place here and in the phone number above, so one search must
  // match through two different fields.
  auto other = Vehicle("Opel Corsa");
  other->Ort = "Berlin 0171";
  auto bmw = Vehicle("bmw 320d");
  // An empty Autoname makes this vehicle appear as "" in Names(), so an expected {""} means one
  // match and {} means none.
  auto nameless = Vehicle("");
  nameless->Make = "Skoda";
  nameless->Model = "Octavia";
  const CarContainerArray hits = {phone, other, bmw, nameless};
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"5550123", {"Opel Astra"}},       // only in the phone number
      {"  BMW ", {"bmw 320d"}},          // trimmed, case ignored
      {"0171", {"Opel Astra", "Opel Corsa"}},
      {"octavia", {""}},                 // the name falls back to make and model
      {"", {"Opel Astra", "Opel Corsa", "bmw 320d", ""}},
      {"Porsche", {}},
  };
  SortListBuilder builder;
  builder.SetSortKey("");  // keep the container's order
  for (const Case& c : cases) {
    SortListFilter filter;
    filter.searchText = c.text;
    // The builder gets the address of a filter that lives for one pass of the loop, so it has to
    // be set again for each case before BuildList.
    builder.SetFilter(&filter);
    EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, hits)), c.expected) << c.text;
  }
}

TEST(SortListFilterRules, RangesFromTheCombosKeepTheirBounds) {
  auto atBound = Vehicle("10000");
  // The dots are thousands separators and the currency sign is ignored: this text counts as 10000
  // and lies exactly on the lower bound.
  atBound->Preis = "10.000 €";
  auto below = Vehicle("9999");
  below->Preis = "9.999 €";
  auto above = Vehicle("25000");
  above->Preis = "25.000 €";
  SortListRangeTexts ranges;
  // The ten texts form five pairs of from and to: 0 and 1 price, 2 and 3 year, 4 and 5 mileage, 6
  // and 7 power, 8 and 9 days.
  ranges.fill(kAnyValue);
  ranges[0] = "10.000";
  SortListFilter filter = ReadSortListFilter("", ranges, true);
  EXPECT_EQ(filter.priceFrom, 10000);
  // -1 marks a bound that is not set; kAnyValue in a combo leads to it.
  EXPECT_EQ(filter.priceTo, -1);
  SortListBuilder builder;
  builder.SetSortKey("");
  builder.SetFilter(&filter);
  EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, {atBound, below, above})),
            (std::vector<std::string>{"10000", "25000"}));

  // Power from the "kW (PS)" entries, mileage and days.
  auto strong = Vehicle("strong");
  strong->KW = "150 kW";
  strong->KM = "20.000 km";
  strong->standtage = "45";
  // Same mileage and days as the strong car, both inside their ranges, so only 55 against 110 kW
  // decides.
  auto weak = Vehicle("weak");
  weak->KW = "55 kW";
  weak->KM = "20.000 km";
  weak->standtage = "45";
  ranges.fill(kAnyValue);
  ranges[6] = "110 kW (150 PS)";
  // Index 5 is the upper mileage bound, which 20.000 km meets; the 45 days lie between the 30 and
  // 60 set next.
  ranges[5] = "50.000";
  ranges[8] = "30";
  ranges[9] = "60";
  // Assigns to the object whose address the builder already holds, so the new ranges apply without
  // another SetFilter.
  filter = ReadSortListFilter("", ranges, true);
  EXPECT_EQ(filter.powerFrom, 110);
  EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, {strong, weak})), (std::vector<std::string>{"strong"}));
}

TEST(SortListFilterRules, RegistrationYearsFollowTheOneCenturyRule) {
  struct Case {
    const char* ez;
    int year;
  };
  // Two-digit years from 30 to 99 belong to the 1900s and those from 00 to 29 to the 2000s: 05/30
  // gives 1930, 05/29 gives 2029. A year without a month gives 0.
  const Case cases[] = {{"12/99", 1999}, {"03/05", 2005}, {"05/30", 1930}, {"05/29", 2029},
                        {"2005", 0},     {"03/2005", 2005},  {"", 0}};
  for (const Case& c : cases) {
    auto v = Vehicle(c.ez);
    v->EZ = c.ez;
    EXPECT_EQ(v->GetRegistrationYear(), c.year) << c.ez;
    // A year of 0 fails any "from" year.
    SortListFilter filter;
    filter.yearFrom = 1990;
    // MatchesFilter is called on the class, so one vehicle can be tested without building a list.
    // With 1990 as the lower bound, 1930 and 0 fail and 1999 passes.
    EXPECT_EQ(SortListBuilder::MatchesFilter(filter, *v), c.year >= 1990) << c.ez;
  }
}

// First registrations as the sources write them: MM/YY (the marketplaces'
// pages, the AutoScout24 feed) and MM/YYYY (the Mobile feed) give the same
// year to the range filter and the same place in the sort; a text of neither
// form has no year and sorts after every date and after "neu".
TEST(SortListFilterRules, RegistrationRangeAndSortReadBothMonthYearForms) {
  struct Case {
    const char* ez;
    int year;       // what the range filter compares; 0 for none
    bool in2019;    // kept by "Erstzulassung" 2019 to 2019
  };
  // Four-digit years are taken as written and skip the century rule: 03/1929 stays 1929 although
  // 05/29 means 2029. The form must fit exactly; one month digit, another separator, a letter
  // among the digits or an extra digit gives 0.
  const Case cases[] = {
      {"03/19", 2019, true},    {"03/2019", 2019, true},  {"07/2021", 2021, false}, {"07/21", 2021, false},
      {"02/17", 2017, false},   {"02/2017", 2017, false}, {"12/99", 1999, false},   {"12/1999", 1999, false},
      {"05/30", 1930, false},   {"05/29", 2029, false},   {"03/1929", 1929, false}, {"01/2030", 2030, false},
      // The month is not checked for the year, as with "13/19".
      {"13/2019", 2019, true},  {"13/19", 2019, true},
      // Neither form.
      {"3/2019", 0, false},     {"03-2019", 0, false},    {"03/20l9", 0, false},    {"2019", 0, false},
      {"03/20190", 0, false},   {"", 0, false},           {"neu", 0, false},
  };
  SortListFilter only2019;
  // Equal bounds leave exactly one year, which works because both ends belong to the range.
  only2019.yearFrom = 2019;
  only2019.yearTo = 2019;
  for (const Case& c : cases) {
    auto v = Vehicle(c.ez);
    v->EZ = c.ez;
    // Called after EZ is set, so that the sort keys belong to this text.
    v->UpdateSortKeys();
    EXPECT_EQ(v->GetRegistrationYear(), c.year) << c.ez;
    EXPECT_EQ(SortListBuilder::MatchesFilter(only2019, *v), c.in2019) << c.ez;
  }

  // The range through the list the window builds.
  CarContainerArray hits;
  // Each vehicle is named after its date text, so the result shows directly which spelling passed.
  for (const char* ez : {"03/19", "03/2019", "07/2021", "02/17", "3/2019", "", "13/2019"}) {
    auto v = Vehicle(ez);
    v->EZ = ez;
    v->UpdateSortKeys();
    hits.push_back(v);
  }
  SortListBuilder builder;
  builder.SetSortKey("");
  builder.SetFilter(&only2019);
  EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, hits)),
            (std::vector<std::string>{"03/19", "03/2019", "13/2019"}));

  // The sort by "Erstzulassung" in both directions: the dates in calendar
  // order whatever their form, then "neu", then the rest (among themselves
  // in no fixed order).
  hits.clear();
  // The input is shuffled and mixes both forms, so neither the container's order nor a plain text
  // comparison gives the expected result.
  for (const char* ez : {"07/2021", "3/2019", "03/19", "neu", "02/2018", "08/21", "", "12/99", "03/1929",
                         "05/2019", "02/17", "junk"}) {
    auto v = Vehicle(ez);
    v->EZ = ez;
    v->UpdateSortKeys();
    hits.push_back(v);
  }
  // Removes the year range; otherwise the sort would see only the vehicles of 2019.
  builder.SetFilter(nullptr);
  builder.SetSortKey("Erstzulassung");
  builder.SetAscending(true);
  CarContainerArray sorted = builder.BuildList({kSortListComplete}, hits);
  std::vector<std::string> names = Names(sorted);
  // Stops the test on a wrong size, because the iterators at begin() + 9 below would run past the
  // end of a shorter list.
  ASSERT_EQ(names.size(), 12u);
  // Nine places are fixed: eight dates and then "neu". The remaining three texts have no readable
  // date.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9),
            (std::vector<std::string>{"03/1929", "12/99", "02/17", "02/2018", "03/19", "05/2019", "07/2021", "08/21",
                                      "neu"}));
  std::vector<std::string> rest(names.begin() + 9, names.end());
  // The order of these three among themselves is open, so they are sorted here before the
  // comparison.
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"", "3/2019", "junk"}));
  builder.SetAscending(false);
  names = Names(builder.BuildList({kSortListComplete}, hits));
  ASSERT_EQ(names.size(), 12u);
  // Descending puts the three undated texts first, so the fixed part starts at index 3 and is the
  // ascending one reversed.
  EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()),
            (std::vector<std::string>{"neu", "08/21", "07/2021", "05/2019", "03/19", "02/2018", "02/17", "12/99",
                                      "03/1929"}));
}

// Both ends of the five ranges of the extended filter: a vehicle on the
// "von" or the "bis" bound is listed, one a step beyond is not.
TEST(SortListFilterRules, EveryRangeBoundIsInside) {
  // Each row names one bound, a setter for the field it reads, a text on the bound and one a step
  // beyond. The lambdas capture nothing, so they convert to plain function pointers. In the year
  // rows only the year counts: 12/14 and 01/15 are a month apart but lie on either side of 2015.
  const struct {
    const char* name;
    int SortListFilter::*bound;
    int value;
    void (*set)(CarContainer&, const char*);
    const char* onBound;
    const char* beyond;
  } cases[] = {
      {"price von", &SortListFilter::priceFrom, 5000, [](CarContainer& v, const char* x) { v.Preis = x; }, "5000", "4999"},
      {"price bis", &SortListFilter::priceTo, 9000, [](CarContainer& v, const char* x) { v.Preis = x; }, "9000", "9001"},
      {"mileage von", &SortListFilter::mileageFrom, 20000, [](CarContainer& v, const char* x) { v.KM = x; }, "20000 km", "19999 km"},
      {"mileage bis", &SortListFilter::mileageTo, 90000, [](CarContainer& v, const char* x) { v.KM = x; }, "90000 km", "90001 km"},
      {"power von", &SortListFilter::powerFrom, 75, [](CarContainer& v, const char* x) { v.KW = x; }, "75 kW", "74 kW"},
      {"power bis", &SortListFilter::powerTo, 110, [](CarContainer& v, const char* x) { v.KW = x; }, "110 kW", "111 kW"},
      {"days von", &SortListFilter::daysFrom, 10, [](CarContainer& v, const char* x) { v.standtage = x; }, "10", "9"},
      {"days bis", &SortListFilter::daysTo, 30, [](CarContainer& v, const char* x) { v.standtage = x; }, "30", "31"},
      {"year von", &SortListFilter::yearFrom, 2015, [](CarContainer& v, const char* x) { v.EZ = x; }, "01/15", "12/14"},
      {"year bis", &SortListFilter::yearTo, 2018, [](CarContainer& v, const char* x) { v.EZ = x; }, "12/18", "01/19"},
  };
  for (const auto& c : cases) {
    SortListFilter filter;
    // The other nine bounds stay unset, so the result depends on this one alone.
    filter.*c.bound = c.value;
    auto on = Vehicle("on");
    c.set(*on, c.onBound);
    EXPECT_TRUE(SortListBuilder::MatchesFilter(filter, *on)) << c.name << " " << c.onBound;
    auto off = Vehicle("off");
    c.set(*off, c.beyond);
    EXPECT_FALSE(SortListBuilder::MatchesFilter(filter, *off)) << c.name << " " << c.beyond;
  }
}

TEST(SortListFilterRules, HiddenExtendedFilterLeavesAllTenBoundsUnset) {
  // All ten combos hold real values, so any bound taken over despite the hidden filter would show
  // up in Differs.
  SortListRangeTexts ranges = {"1.000", "9.500", "2020", "2010", "5000", "300.000",
                               "25 kW (34 PS)", "333 kW (453 PS)", "0", "300"};
  const SortListFilter hidden = ReadSortListFilter("  Golf ", ranges, false);
  // The search text does not belong to the extended part: it is still read and trimmed.
  EXPECT_EQ(hidden.searchText, "Golf");
  EXPECT_FALSE(hidden.Differs(SortListFilter{"Golf"}));
  const SortListFilter shown = ReadSortListFilter("Golf", ranges, true);
  const int bounds[] = {shown.priceFrom, shown.priceTo, shown.yearFrom, shown.yearTo, shown.mileageFrom,
                        shown.mileageTo, shown.powerFrom, shown.powerTo, shown.daysFrom, shown.daysTo};
  // Bounds are passed on as chosen: 2020 to 2010 is not swapped, and 0 days is a real bound, not
  // an unset one.
  const int expected[] = {1000, 9500, 2020, 2010, 5000, 300000, 25, 333, 0, 300};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(bounds[i], expected[i]) << i;
}

TEST(SortListFilterRules, DiffersOnTheTextAndEveryBound) {
  const SortListFilter base;
  EXPECT_FALSE(base.Differs(SortListFilter{}));
  SortListFilter text;
  text.searchText = "golf";
  EXPECT_TRUE(base.Differs(text));
  SortListFilter upper = text;
  upper.searchText = "Golf";  // exact comparison
  EXPECT_TRUE(text.Differs(upper));
  int SortListFilter::*bounds[] = {&SortListFilter::priceFrom,   &SortListFilter::priceTo,   &SortListFilter::yearFrom,
                                   &SortListFilter::yearTo,      &SortListFilter::mileageFrom, &SortListFilter::mileageTo,
                                   &SortListFilter::powerFrom,   &SortListFilter::powerTo,   &SortListFilter::daysFrom,
                                   &SortListFilter::daysTo};
  for (auto bound : bounds) {
    SortListFilter changed;
    // 0 differs from the unset value -1, so even a bound of 0 must count as a change.
    changed.*bound = 0;
    // Checked from both sides, so setting a bound and clearing it are both noticed.
    EXPECT_TRUE(base.Differs(changed));
    EXPECT_TRUE(changed.Differs(base));
  }
}

TEST(SortListLists, FixedListsAndAgentListsSelectTheirVehicles) {
  // Found types, agents and suppressions are mixed so that each fixed list picks a different
  // subset.
  const CarContainerArray hits = {
      Vehicle("new A", "A", CarContainerFoundNew),
      Vehicle("stock B", "B", CarContainerFoundStock),
      Vehicle("loaded A", "A", CarContainerFoundLoaded),
      Vehicle("dup B", "B", CarContainerFoundNew, CarContainerSuppressionDuplicate),
      Vehicle("zip C", "C", CarContainerFoundStock, CarContainerSuppressionZipFilter),
      Vehicle("new B", "B", CarContainerFoundNew),
  };
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> expected;
  };
  // The complete list leaves out suppressed vehicles, while the lists by found type and by agent
  // keep them: "dup B" is missing from the first and present under new and under B. "loaded A" is
  // neither new nor stock and so appears only in the complete list and under its agent.
  const Case cases[] = {
      {{kSortListComplete}, {"new A", "stock B", "loaded A", "new B"}},
      {{kSortListNew}, {"new A", "dup B", "new B"}},
      {{kSortListNewStock}, {"stock B", "zip C"}},
      {{kSortListSuppressed}, {"dup B", "zip C"}},
      // Key by key in key order, each key's vehicles in container order.
      {{"B", "A"}, {"stock B", "dup B", "new B", "new A", "loaded A"}},
      {{"NOAGENT"}, {}},
      {{}, {}},
  };
  SortListBuilder builder;
  builder.SetSortKey("");
  for (const Case& c : cases)
    EXPECT_EQ(Names(builder.BuildList(c.keys, hits)), c.expected) << (c.keys.empty() ? "" : c.keys.front());
  // Picks suppressed duplicates only; "zip C" is suppressed for another reason and stays out.
  EXPECT_EQ(Names(builder.BuildDuplicateList(hits)), (std::vector<std::string>{"dup B"}));
}

TEST(SortListLists, SuppressedVehiclesAreHiddenAndCountedUnlessTheirListIsShown) {
  const CarContainerArray hits = {
      Vehicle("plain", "A"),
      Vehicle("dup", "A", CarContainerFoundNew, CarContainerSuppressionDuplicate),
      Vehicle("spare", "A", CarContainerFoundNew, CarContainerSuppressionSparePart),
      Vehicle("zip", "A", CarContainerFoundNew, CarContainerSuppressionZipFilter),
  };
  SortListBuilder builder;
  builder.SetSortKey("");
  builder.SetSettings(HideAllSuppressed());
  // ShowList applies the show-settings on top of the selection by key and counts what they drop:
  // four vehicles of agent A, three of them suppressed, leave one row and hidden = 3.
  SortListShown shown = builder.ShowList({"A"}, hits);
  EXPECT_EQ(Names(shown.vehicles), (std::vector<std::string>{"plain"}));
  EXPECT_EQ(shown.hidden, 3);
  EXPECT_EQ(shown.counterText, "Angezeigte Fahrzeuge: 1    Unterdrückte Fahrzeuge: 3");

  // Their own list shows them although every show-setting is off.
  shown = builder.ShowList({kSortListSuppressed}, hits);
  EXPECT_EQ(Names(shown.vehicles), (std::vector<std::string>{"dup", "spare", "zip"}));
  // With nothing hidden, the counter text leaves out its second half.
  EXPECT_EQ(shown.counterText, "Angezeigte Fahrzeuge: 3");

  // Each setting shows its own kind.
  struct Case {
    // A member pointer, so one loop can switch on each of the three settings in turn.
    bool SortListSettings::*setting;
    const char* shownName;
  };
  const Case cases[] = {{&SortListSettings::showSuppressedDuplicates, "dup"},
                        {&SortListSettings::showSuppressedSpareParts, "spare"},
                        {&SortListSettings::showSuppressedZip, "zip"}};
  for (const Case& c : cases) {
    SortListSettings s = HideAllSuppressed();
    // One kind on: the plain vehicle and this one are shown, the other two are hidden, hence 2 and
    // 2 in the counter.
    s.*(c.setting) = true;
    builder.SetSettings(s);
    shown = builder.ShowList({"A"}, hits);
    EXPECT_EQ(Names(shown.vehicles), (std::vector<std::string>{"plain", c.shownName}));
    EXPECT_EQ(shown.counterText, "Angezeigte Fahrzeuge: 2    Unterdrückte Fahrzeuge: 2");
  }
  // Default settings hide nothing, so all four count as shown.
  builder.SetSettings(SortListSettings{});
  EXPECT_EQ(builder.ShowList({"A"}, hits).counterText, "Angezeigte Fahrzeuge: 4");
}

// The multi-line rows keep each vehicle's opened mark and price proposal as
// of the refill; the list hands them over in row order, skipping hidden rows.
TEST(SortListLists, EachShownRowCarriesItsRecordsStateInRowOrder) {
  auto seen = Vehicle("seen", "A");
  seen->seen = 1;
  auto priced = Vehicle("priced", "A");
  priced->PricingPrice = "9.900 €";
  // Suppressed by the zip filter but shown, because that setting is switched on below; it carries
  // both marks, so its state combines two flags.
  auto both = Vehicle("both", "A", CarContainerFoundNew, CarContainerSuppressionZipFilter);
  both->seen = 1;
  both->PricingPrice = "1 €";
  // Hidden, yet marked as opened, and second in the container. If the states were not skipped
  // together with the rows, its mark would push those of the later rows down by one.
  auto hiddenSeen = Vehicle("hidden", "A", CarContainerFoundNew, CarContainerSuppressionDuplicate);
  hiddenSeen->seen = 1;
  const CarContainerArray hits = {Vehicle("plain", "A"), hiddenSeen, seen, priced, both};
  SortListBuilder builder;
  builder.SetSortKey("");
  SortListSettings settings = HideAllSuppressed();
  settings.showSuppressedZip = true;
  builder.SetSettings(settings);
  const SortListShown shown = builder.ShowList({"A"}, hits);
  // The states mean something only beside the right rows, so the test stops here if the rows
  // differ.
  ASSERT_EQ(Names(shown.vehicles), (std::vector<std::string>{"plain", "seen", "priced", "both"}));
  // One entry per shown row, with the flags joined by OR; 0 stands for a vehicle neither opened
  // nor priced.
  EXPECT_EQ(shown.rowStates, (std::vector<std::uint8_t>{0, kRowRefillSeen, kRowRefillPriced,
                                                        kRowRefillSeen | kRowRefillPriced}));
  // The suppressed list runs no filter pass: the refill reads the records itself.
  EXPECT_TRUE(builder.ShowList({kSortListSuppressed}, hits).rowStates.empty());
}

TEST(SortListSorting, HeaderClicksTurnTheDirectionOfTheSameKeyOnly) {
  // Price and mileage run in opposite directions over the three cars: the cheapest has the most
  // kilometres. Ascending by km therefore looks like descending by price.
  auto cheap = Vehicle("cheap");
  cheap->Preis = "1.000 €";
  cheap->KM = "90.000 km";
  auto dear = Vehicle("dear");
  dear->Preis = "20.000 €";
  dear->KM = "5.000 km";
  auto middle = Vehicle("middle");
  middle->Preis = "7.500 €";
  middle->KM = "40.000 km";
  // This order matches none of the expected ones, so a sort that did nothing would fail.
  const CarContainerArray hits = {middle, dear, cheap};

  SortListBuilder builder;  // "Preis" ascending at start
  EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, hits)), (std::vector<std::string>{"cheap", "middle", "dear"}));
  // Choosing the key already in use only reverses the direction.
  ChooseSortKey(builder, SortKeyOfCaption("Preis"));
  EXPECT_EQ(builder.SortKey(), "Preis");
  EXPECT_FALSE(builder.Ascending());
  EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, hits)), (std::vector<std::string>{"dear", "middle", "cheap"}));
  // The header caption is a short form and is mapped to the key first. A new key starts ascending
  // again, although the last sort was descending.
  ChooseSortKey(builder, SortKeyOfCaption("km"));
  EXPECT_EQ(builder.SortKey(), "Kilometerstand");
  EXPECT_TRUE(builder.Ascending());
  EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, hits)), (std::vector<std::string>{"dear", "middle", "cheap"}));
  // The key can also be passed directly; it is the current one, so the direction turns.
  ChooseSortKey(builder, "Kilometerstand");
  EXPECT_EQ(Names(builder.BuildList({kSortListComplete}, hits)), (std::vector<std::string>{"cheap", "middle", "dear"}));

  // Captions and their keys; any other caption sorts by the found time.
  const std::pair<const char*, const char*> captions[] = {
      {"EZ", "Erstzulassung"}, {"kW", "Leistung"},        {"Kraftstoff", "Kraftstoffart"},
      {"HU", "Hauptuntersuchung"}, {"Quelle", "Quelle"}, {"Datum - Uhrzeit", "Datum - Uhrzeit"},
      {"Unbekannt", "Datum - Uhrzeit"}};
  for (const auto& [caption, key] : captions) EXPECT_EQ(SortKeyOfCaption(caption), key) << caption;
}

TEST(SortListSelection, RowsOfferTheFixedListsAndEveryAgentWorthShowing) {
  // The four agents cover the cases: switched on, switched off with hits, switched off without
  // hits, and invisible despite being active with hits.
  auto active = Agent("ACTIVEAGNT", true, 0);
  auto idleWithHits = Agent("IDLEHITSAG", false, 3);
  auto idleEmpty = Agent("IDLEEMPTYA", false, 0);
  auto hidden = Agent("HIDDENAGNT", true, 5);
  hidden->visible = 0;
  const AgentArray agents = {active, idleWithHits, idleEmpty, hidden};
  HitCountOptions options;
  options.useDoubleCounting = false;
  const auto rows = SortListSelectionRows(agents, 42, 7, options);
  // Four fixed rows plus two agents: one without hits counts only while it is switched on, and an
  // invisible one is left out in any case.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].name, "Alle Fahrzeuge");
  EXPECT_EQ(rows[0].count, "Anzahl: 42");
  EXPECT_EQ(rows[1].key, kSortListNew);
  EXPECT_EQ(rows[1].count, "");
  EXPECT_EQ(rows[2].name, "Alle neuen Fahrzeuge im Bestand");
  EXPECT_EQ(rows[3].key, kSortListSuppressed);
  EXPECT_EQ(rows[3].count, "Anzahl: 7");
  EXPECT_EQ(rows[4].key, "ACTIVEAGNT");
  EXPECT_EQ(rows[4].market, "Mobile (PKW)");
  EXPECT_EQ(rows[5].key, "IDLEHITSAG");
  EXPECT_EQ(rows[5].count, "Anzahl: 3");
  for (const auto& r : {rows[0], rows[1], rows[2], rows[3]}) EXPECT_EQ(r.market, "");

  // Switched on, the agent without hits is offered as well.
  idleEmpty->Agentaktiv.store(1);
  // The array shares the agent objects with the test, so the switch above is seen without
  // rebuilding it. The rows made earlier are a finished result and keep their six entries.
  EXPECT_EQ(SortListSelectionRows(agents, 42, 7, options).size(), 7u);

  // Without a key the row of the new vehicles is selected, not the first one; an unknown key gives
  // -1.
  EXPECT_EQ(SortListSelectionIndex(rows, {}), 1);
  EXPECT_EQ(SortListSelectionIndex(rows, {"IDLEHITSAG"}), 5);
  EXPECT_EQ(SortListSelectionIndex(rows, {kSortListSuppressed}), 3);
  EXPECT_EQ(SortListSelectionIndex(rows, {"UNKNOWNKEY"}), -1);
}

TEST(SortListCombos, RangeEntriesAndTheirNumbers) {
  // The year is passed in, so the entries do not depend on the day the test runs.
  const auto price = SortListRangeEntries(SortListRange::Price, 2026);
  ASSERT_EQ(price.size(), 48u);
  EXPECT_EQ(price.front(), kAnyValue);
  EXPECT_EQ(price[1], "100");
  EXPECT_EQ(price[4], "1.000");
  // From 1.000 at index 4 to 9.500 at index 21 are 17 steps of 500.
  EXPECT_EQ(price[21], "9.500");
  EXPECT_EQ(price[22], "10.000");
  EXPECT_EQ(price.back(), "100.000");
  const auto years = SortListRangeEntries(SortListRange::Registration, 2026);
  EXPECT_EQ(years[1], "2026");
  EXPECT_EQ(years.back(), "1960");
  // One entry for any value plus the years from 2026 down to 1960, both included: 1 + 67 = 68.
  EXPECT_EQ(years.size(), 1u + 2026 - 1960 + 1);
  const auto mileage = SortListRangeEntries(SortListRange::Mileage, 2026);
  // This entry has no thousands dot while the next ones checked do; the number reader has to
  // accept both.
  EXPECT_EQ(mileage[1], "5000");
  EXPECT_EQ(mileage[3], "10.000");
  EXPECT_EQ(mileage.back(), "300.000");
  EXPECT_EQ(SortListRangeEntries(SortListRange::Power, 2026).size(), 16u);
  const auto days = SortListRangeEntries(SortListRange::Days, 2026);
  EXPECT_EQ(days.size(), 12u);
  EXPECT_EQ(days.back(), "300");

  // Blanks around the text and the dots are dropped, so " 1.000 " gives 1000; a text without a
  // number gives -1, the value of an unset bound.
  const std::pair<const char*, int> numbers[] = {{kAnyValue, -1}, {"", -1}, {" 1.000 ", 1000}, {"300.000", 300000}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(GetComboNumber(text), value) << text;
  // The number in front of kW counts, not the one in brackets: "110 kW (150 PS)" gives 110.
  const std::pair<const char*, int> powers[] = {{"110 kW (150 PS)", 110}, {"1.000 kW", 1000}, {kAnyValue, -1}, {"", -1}};
  for (const auto& [text, value] : powers) EXPECT_EQ(GetPowerComboValue(text), value) << text;
}

TEST(SortListRows, TextColourAndCellsFollowTheVehicle) {
  SortListSettings s;
  auto loaded = Vehicle("loaded", "A", CarContainerFoundLoaded);
  // Loaded and suppressed at once, to show which of the two decides the colour: the suppressed one
  // wins.
  auto loadedDup = Vehicle("loaded dup", "A", CarContainerFoundLoaded, CarContainerSuppressionDuplicate);
  auto plain = Vehicle("plain");
  EXPECT_EQ(SortListRowTextColour(*loaded, s), s.loadedColor);
  EXPECT_EQ(SortListRowTextColour(*loadedDup, s), s.suppressedColor);
  // 0 is returned when no mark applies, either because the vehicle is plain or because the marks
  // are switched off, as checked below.
  EXPECT_EQ(SortListRowTextColour(*plain, s), 0u);
  s.markLoaded = s.markSuppressed = false;
  EXPECT_EQ(SortListRowTextColour(*loadedDup, s), 0u);

  // Missing days give a single blank, not an empty text.
  EXPECT_EQ(SortListCellText(*plain, "Standtage"), " ");
  plain->standtage = "12";
  EXPECT_EQ(SortListCellText(*plain, "Standtage"), "12");
  // A suppression also goes before the found type in this column: the vehicle was loaded, but the
  // cell names the duplicate.
  EXPECT_EQ(SortListCellText(*loadedDup, "Quelle"), "Duplikat");
  EXPECT_EQ(SortListCellText(*plain, "Quelle"), "Neu");
  EXPECT_EQ(SortListCellText(*plain, "Fahrzeugname"), "plain");
}
