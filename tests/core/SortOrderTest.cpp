/*
 * Checks the orders behind the sort list's columns, single comparisons first and then whole sorts.
 * SortListOrders gives each caption an ascending and a descending test on two records, and
 * SortHits sorts an array by caption. The shared helpers write a text into the field a column
 * reads, so one loop can cover all columns. The larger tests take a stable sort by the column's
 * own test as the truth and require SortHits to give the same sequence, with or without sort keys
 * kept in the records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/CarContainerList.h"

namespace {

// Sets the field a sort list column reads.
using Setter = std::function<void(CarContainer&, const std::string&)>;

// The field's type is left open because the record's text fields are not all std::string; any type
// that takes a string by assignment will do.
template <class Text>
Setter FieldSetter(Text CarContainer::*field) {
  return [field](CarContainer& h, const std::string& v) { h.*field = v; };
}

// The keys must be the captions of the sort list exactly, as the tests look setters up by an
// order's caption. A new column needs an entry here.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"Fahrzeugname", FieldSetter(&CarContainer::Autoname)},
      {"Preis", FieldSetter(&CarContainer::Preis)},
      {"Aufbau", FieldSetter(&CarContainer::Aufbau)},
      {"Kraftstoffart", FieldSetter(&CarContainer::Kraftstoff)},
      {"Getriebeart", FieldSetter(&CarContainer::Getriebeart)},
      {"Farbe", FieldSetter(&CarContainer::Farbe)},
      {"Ort", FieldSetter(&CarContainer::Ort)},
      {"Autobörse", FieldSetter(&CarContainer::Boerse)},
      {"Erstzulassung", FieldSetter(&CarContainer::EZ)},
      {"Hauptuntersuchung", FieldSetter(&CarContainer::huDate)},
      {"Kilometerstand", FieldSetter(&CarContainer::KM)},
      {"Leistung", FieldSetter(&CarContainer::KW)},
      {"Entfernung", FieldSetter(&CarContainer::Entfernung)},
      {"Standtage", FieldSetter(&CarContainer::standtage)},
      {"Datum - Uhrzeit", FieldSetter(&CarContainer::Uhrzeit)},
      {"Telefon", FieldSetter(&CarContainer::Telefon)},
      {"Quelle",
       [](CarContainer& h, const std::string& v) {
         // The value picks found and suppression type from its length.
         h.FoundType = static_cast<int>(v.size() % 4);
         // The lengths run through all 16 pairs: "neu" with 3 characters gives 3 and 0, "Auf
         // Anfrage" with 11 gives 3 and 2.
         h.SuppressionType = static_cast<int>((v.size() / 4) % 4);
       }},
  };
  return setters;
}

// Texts of every kind the columns meet, well-formed and not.
const std::vector<std::string>& Pool() {
  // The random tests pick entries by position, so adding or moving one changes the records that
  // their fixed seeds produce.
  static const std::vector<std::string> pool = {
      "",           "neu",        "NEU",        "Neu ",        "05/05",         "04/98",
      "01/05",      "03/05",      "05/30",      "05/29",       "5/5",           "ab/cd",
      "-1/05",      "  ",         "12.500 €",   "(MwSt.) 9.900 €", "Auf Anfrage", "CHF 9.900",
      "45.000 km",  "110 kW",     "abc",        "Abc",         " ÄBC",          "äbc",
      "zebra",      "+49 (89) 123", "0049 89 123", "05.03.21 - 14:07:09", "01.01.20 - 00:00:00",
      "31.02.21 - 25:61:61",      "garbage",    "99999999999999999999", "-5", "1.234,50", "0",
  };
  return pool;
}

CarContainer Make(const std::string& caption, const std::string& value) {
  CarContainer h;
  // An unknown caption makes at throw, so a misspelt one ends the test instead of leaving the
  // record blank.
  Setters().at(caption)(h, value);
  return h;
}

bool Less(const std::string& caption, bool ascending, const std::string& a, const std::string& b) {
  // The result is used without a null check, so the caption must be one of the sort list's.
  const SortListOrder* order = FindSortListOrder(caption);
  const HitLess less = ascending ? order->ascending : order->descending;
  return less(Make(caption, a), Make(caption, b));
}

}  // namespace

TEST(SortOrder, EveryColumnHasAnOrder) {
  ASSERT_EQ(SortListOrders().size(), 17u);
  for (const SortListOrder& o : SortListOrders()) {
    EXPECT_TRUE(Setters().count(o.caption)) << o.caption;
    // Compares addresses: the lookup has to return the entry of the table itself, not an equal
    // copy.
    EXPECT_EQ(FindSortListOrder(o.caption), &o);
  }
  EXPECT_EQ(FindSortListOrder("Unbekannt"), nullptr);
}

TEST(SortOrder, ComesBeforeTable) {
  struct Case {
    const char* caption;
    const char* a;
    const char* b;
    bool aBeforeB;
  };
  // A false entry means that a does not come before b, which covers equal keys too: " bmw " and
  // "BMW" are listed both ways round, both false. Prices are read past a leading remark, so
  // "(MwSt.) 12.500 €" counts as 12500, and a price without a number sorts below 1. For phone
  // numbers "+49 89 123" becomes "04989123", which comes after "004989123" because the second
  // characters are 4 and 0.
  const Case cases[] = {
      // Text order: trimmed, case ignored (Windows-1252), byte order.
      {"Fahrzeugname", "audi", "BMW", true},
      {"Fahrzeugname", " bmw ", "BMW", false},
      {"Fahrzeugname", "BMW", " bmw", false},
      {"Fahrzeugname", "Zebra", "Ärger", true},  // 0xE4 after the ASCII letters
      {"Aufbau", "Kombi", "Limousine", true},
      {"Kraftstoffart", "Diesel", "benzin", false},
      {"Getriebeart", "Automatik", "Schaltgetriebe", true},
      {"Farbe", "blau", "Blau", false},
      {"Ort", "München", "Augsburg", false},
      {"Autobörse", "AutoScout24", "Mobile (PKW)", true},
      // Numbers.
      {"Preis", "9.900 €", "12.500 €", true},
      {"Preis", "(MwSt.) 12.500 €", "13.000 €", true},
      {"Preis", "(MwSt.) 12.500 €", "9.000", false},
      {"Preis", "Auf Anfrage", "1 €", true},
      {"Kilometerstand", "9.000 km", "45.000 KM", true},
      {"Kilometerstand", "150.000 km", "45.000 km", false},
      {"Leistung", "90 kW", "110 KW", true},
      {"Entfernung", "5 km", "35 km", true},
      {"Standtage", "3", "12", true},
      {"Standtage", "12", "3", false},
      // Month and year: valid dates first in calendar order.
      {"Erstzulassung", "04/98", "01/05", true},
      {"Erstzulassung", "01/05", "03/05", true},
      {"Erstzulassung", "03/05", "2005", true},
      {"Erstzulassung", "2005", "03/05", false},
      {"Erstzulassung", "neu", "", true},
      {"Erstzulassung", "", "neu", false},
      {"Erstzulassung", "05/30", "05/29", true},  // 30 is 1930
      {"Hauptuntersuchung", "12/23", "01/24", true},
      {"Hauptuntersuchung", "01/24", "12/23", false},
      // Times.
      {"Datum - Uhrzeit", "31.12.20 - 23:59:59", "01.01.21 - 00:00:00", true},
      {"Datum - Uhrzeit", "05.03.21 - 14:07:10", "05.03.21 - 14:07:09", false},
      // Phone numbers: brackets and blanks removed, "+" as "0".
      {"Telefon", "+49 (89) 123", "049 89 124", true},
      {"Telefon", "049 89 124", "+49 (89) 123", false},
      {"Telefon", "+49 89 123", "0049 89 123", false},  // "049..." after "0049..."
  };
  for (const Case& c : cases) {
    // Called with the arguments swapped, the descending test must give the same answer, so equal
    // keys are false in both directions too.
    EXPECT_EQ(Less(c.caption, true, c.a, c.b), c.aBeforeB) << c.caption << ": " << c.a << " / " << c.b;
    // The descending test is the mirror image.
    EXPECT_EQ(Less(c.caption, false, c.b, c.a), c.aBeforeB) << c.caption << " desc: " << c.a << " / " << c.b;
  }
}

TEST(SortOrder, RegistrationSortsDatesThenOthers) {
  CarContainerArray hits;
  // "2005" has no month and counts with "neu" and the empty text among the entries that are no
  // date.
  for (const char* ez : {"", "03/05", "2005", "neu", "04/98", "01/05"}) {
    auto h = std::make_shared<CarContainer>();
    h->EZ = ez;
    hits.push_back(h);
  }
  ASSERT_TRUE(SortHits(hits, "Erstzulassung", true));
  std::vector<std::string> got;
  for (const auto& h : hits) got.push_back(h->EZ);
  // Only the three dates have fixed places. Behind them the test asks just for "neu" before the
  // empty text and leaves the place of "2005" open.
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3), (std::vector<std::string>{"04/98", "01/05", "03/05"}));
  const auto neu = std::find(got.begin(), got.end(), "neu");
  const auto empty = std::find(got.begin(), got.end(), "");
  EXPECT_LT(neu, empty);
  // An unknown caption is reported by the return value.
  EXPECT_FALSE(SortHits(hits, "Unbekannt", true));
}

TEST(SortOrder, SourceUsesCurrentStatusText) {
  CarContainerArray hits;
  // The three pairs give three different status texts, so the sorted order has no ties and
  // std::sort is enough.
  const std::pair<int, int> kinds[] = {{CarContainerFoundNew, 0}, {CarContainerFoundStock, 3}, {CarContainerFoundStock, 0}};
  for (auto [found, suppression] : kinds) {
    auto h = std::make_shared<CarContainer>();
    h->FoundType = found;
    h->SuppressionType = suppression;
    hits.push_back(h);
  }
  // If the kept text were compared, this record would tie with the real "Bestand" instead of going
  // last as "Neu".
  hits[0]->statusText = "Bestand";  // stale cache must not count
  const SortListOrder* o = FindSortListOrder("Quelle");
  std::sort(hits.begin(), hits.end(), [o](const auto& a, const auto& b) { return o->ascending(*a, *b); });
  EXPECT_EQ(hits[0]->CurrentStatusText(), "Bestand");
  EXPECT_EQ(hits[1]->CurrentStatusText(), "Duplikat");
  EXPECT_EQ(hits[2]->CurrentStatusText(), "Neu");
}

// Every test of every column is a strict weak ordering over the whole pool.
TEST(SortOrder, StrictWeakOrderingOverMixedInputs) {
  const std::vector<std::string>& pool = Pool();
  for (const SortListOrder& order : SortListOrders()) {
    // One record for each pool entry at the same index, so the messages below can name the texts
    // behind i, j and k.
    std::vector<CarContainer> recs;
    recs.reserve(pool.size());
    for (const std::string& v : pool) recs.push_back(Make(order.caption, v));
    for (HitLess less : {order.ascending, order.descending}) {
      const std::size_t n = recs.size();
      // Each pair is compared once and the answer kept. With 35 texts that is 1225 comparisons per
      // test, while the triple loop below reads the table 42875 times.
      std::vector<std::vector<char>> lt(n, std::vector<char>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) lt[i][j] = less(recs[i], recs[j]);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_FALSE(lt[i][i]) << order.caption << " irreflexive: " << pool[i];
        for (std::size_t j = 0; j < n; ++j) {
          ASSERT_FALSE(lt[i][j] && lt[j][i]) << order.caption << " asymmetric: " << pool[i] << " / " << pool[j];
          for (std::size_t k = 0; k < n; ++k) {
            // If i comes before j and j before k, then i has to come before k.
            if (lt[i][j] && lt[j][k]) {
              ASSERT_TRUE(lt[i][k]) << order.caption << " transitive";
            }
            // Two records are equivalent when neither comes before the other. This has to carry
            // over from i and j, j and k to i and k as well. Treating an unreadable text as equal
            // to everything would break it, and std::sort has undefined behaviour with such a
            // test.
            const bool eqIJ = !lt[i][j] && !lt[j][i];
            const bool eqJK = !lt[j][k] && !lt[k][j];
            const bool eqIK = !lt[i][k] && !lt[k][i];
            if (eqIJ && eqJK) {
              ASSERT_TRUE(eqIK) << order.caption << " equivalence: " << pool[i] << " / " << pool[j] << " / " << pool[k];
            }
          }
        }
      }
    }
  }
}

TEST(SortOrder, StdSortOfMixedInputs) {
  // The seed is fixed, so a failure can be repeated with the same records.
  std::mt19937 gen(12345);
  std::uniform_int_distribution<std::size_t> pick(0, Pool().size() - 1);
  for (const SortListOrder& order : SortListOrders()) {
    CarContainerArray hits;
    for (int i = 0; i < 1000; ++i) {
      auto h = std::make_shared<CarContainer>();
      Setters().at(order.caption)(*h, Pool()[pick(gen)]);
      hits.push_back(h);
    }
    // The second round starts from the result of the first, so the descending sort begins with
    // fully ascending input.
    for (HitLess less : {order.ascending, order.descending}) {
      const auto cmp = [less](const CarContainerPtr& a, const CarContainerPtr& b) { return less(*a, *b); };
      std::sort(hits.begin(), hits.end(), cmp);
      EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), cmp)) << order.caption;
    }
    // Copies the pointers only. The array arrives in descending order from the loop above and is
    // sorted up, then down again.
    CarContainerArray sorted = hits;
    ASSERT_TRUE(SortHits(sorted, order.caption, true));
    const auto asc = [&order](const CarContainerPtr& a, const CarContainerPtr& b) { return order.ascending(*a, *b); };
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), asc)) << order.caption;
    ASSERT_TRUE(SortHits(sorted, order.caption, false));
    const auto desc = [&order](const CarContainerPtr& a, const CarContainerPtr& b) { return order.descending(*a, *b); };
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), desc)) << order.caption;
  }
}

TEST(SortOrder, SortHitsKeepsOrderOfEqualKeys) {
  CarContainerArray hits;
  for (const char* name : {"b1", "a1", "b2", "a2", "b3"}) {
    auto h = std::make_shared<CarContainer>();
    h->Autoname = name;
    // All a records cost 1 and all b records 2, so the price alone leaves ties within each letter.
    h->Preis = name[0] == 'a' ? "1" : "2";
    hits.push_back(h);
  }
  ASSERT_TRUE(SortHits(hits, "Preis", false));
  std::string names;
  for (const auto& h : hits) names += h->Autoname + " ";
  // Descending puts the dearer b records first, yet ties keep the order of entry. Reversing an
  // ascending result would give b3 b2 b1 instead.
  EXPECT_EQ(names, "b1 b2 b3 a1 a2 ");
}

TEST(SortOrder, AuctionComparisons) {
  struct Case {
    std::function<void(CarContainer&, const std::string&)> set;
    // A pointer to the member function under test, so one table can cover all comparisons.
    int (CarContainer::*compare)(const CarContainer&) const;
    const char* a;
    const char* b;
    int expected;
  };
  const auto field = [](auto f) { return FieldSetter(f); };
  const auto auctionStart = [](CarContainer& h, const std::string& v) { h.auctionStart = v; };
  // These comparisons follow other rules than the sort list above. Text is compared with its case,
  // so "audi" comes after "BMW". A registration without a month such as "2005" comes before a real
  // date here, while the list puts it behind. Two unreadable ones, "neu" and the empty text, are
  // equal. The year may have two or four digits and the month one: "3/2005" is March 2005 and so
  // before "05/05".
  const Case cases[] = {
      {field(&CarContainer::Make), &CarContainer::CompareTitle, "Audi", "BMW", -1},
      {field(&CarContainer::Make), &CarContainer::CompareTitle, "audi", "BMW", 1},  // case-sensitive
      {field(&CarContainer::Make), &CarContainer::CompareTitle, "VW", " VW ", 0},   // the title is trimmed
      {field(&CarContainer::Preis), &CarContainer::ComparePrice, "(MwSt.) 12.500 €", "9.900 €", 1},
      {field(&CarContainer::Preis), &CarContainer::ComparePrice, "1.000", "1000 €", 0},
      {field(&CarContainer::Aufbau), &CarContainer::CompareBody, "Kombi", "Kombi ", -1},  // not trimmed
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "05/95", "05/05", -1},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "05/05", "05/95", 1},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "05/2005", "05/95", 1},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "03/2005", "05/05", -1},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "05/2005", "05/05", 0},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "3/2005", "05/05", -1},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "03/05", "05/05", -1},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "05/05", "05/05", 0},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "neu", "", 0},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "2005", "05/05", -1},
      {field(&CarContainer::EZ), &CarContainer::CompareRegistration, "05/05", "2005", 1},
      {field(&CarContainer::Kraftstoff), &CarContainer::CompareFuel, "Benzin", "Diesel", -1},
      {field(&CarContainer::Getriebeart), &CarContainer::CompareGearbox, "Schalt", "Automatik", 1},
      {field(&CarContainer::KM), &CarContainer::CompareMileage, "9.000 km", "45.000 km", -1},
      {field(&CarContainer::KW), &CarContainer::ComparePower, "110 kW", "90 kW", 1},
      {field(&CarContainer::Farbe), &CarContainer::CompareColor, "Weiß", "Weiss", 1},
      {auctionStart, &CarContainer::CompareAuctionStart, "05.03.21 - 10:00:00",
       "05.03.21 - 09:00:00", 1},
      {auctionStart, &CarContainer::CompareAuctionStart, "05.03.21 - 10:00:00",
       " 05.03.21 - 10:00:00", 0},
  };
  for (const Case& c : cases) {
    CarContainer a, b;
    c.set(a, c.a);
    c.set(b, c.b);
    EXPECT_EQ((a.*c.compare)(b), c.expected) << c.a << " / " << c.b;
    // Swapping the two records must turn the sign round, and 0 stays 0.
    EXPECT_EQ((b.*c.compare)(a), -c.expected) << c.b << " / " << c.a;
  }
}

// A table of mixed records, each column sorted both ways by SortHits from the
// keys the records keep, gives the order of the column's own test applied to
// the texts (the order before the keys were kept).
TEST(SortOrder, KeptKeysSortAsTheTexts) {
  // Each row is one record. The texts mix readable values with ones that cannot be read as number
  // or date, so the kept keys have to rank these the same way as the texts do.
  const std::vector<std::vector<std::string>> rows = {
      // Preis, KM, KW, Entfernung, standtage, EZ, huDate, Uhrzeit
      {"12.500 €", "45.000 km", "110 kW", "35 km", "12", "05/30", "neu", "05.03.21 - 14:07:09"},
      {"(MwSt.) 9.900 €", "9.000 KM", "90 KW", "5 km", "3", "neu", "12/23", "31.02.21 - 25:61:61"},
      {"Auf Anfrage", "", "", "", "", "", "", ""},
      {"CHF 9.900", "150.000 km", "abc", "-5", "0", "04/98", "01/24", "01.01.20 - 00:00:00"},
      {"1.234,50", "0", "1.234,50", "garbage", "99999999999999999999", "NEU", "5/5", "garbage"},
      {"12.500 €", "45.000 km", "110 kW", "35 km", "12", "ab/cd", "-1/05", "05.03.21 - 14:07:09"},
      {"9.000", "45000", "110", "35", "12", "01/05", "05/29", "31.12.20 - 23:59:59"},
      {"", "9.000 km", "90 kW", "5 km", "3", "2005", "12/23", "05.03.21 - 14:07:10"},
  };
  CarContainerArray listed;
  // Three copies of eight rows make 24 records in which each row's values occur at least three
  // times. The sorts therefore have to keep the order of ties.
  for (int copy = 0; copy < 3; ++copy) {
    for (const auto& r : rows) {
      auto h = std::make_shared<CarContainer>();
      // The running number makes the names differ, so the copies can be told apart in a failure
      // and the name column has no ties.
      h->Autoname = r[0] + " / " + std::to_string(listed.size());
      h->Preis = r[0];
      h->KM = r[1];
      h->KW = r[2];
      h->Entfernung = r[3];
      h->standtage = r[4];
      h->EZ = r[5];
      h->huDate = r[6];
      h->Uhrzeit = r[7];
      h->Telefon = r[3];
      listed.push_back(h);
    }
  }
  CarContainerList list;
  for (const CarContainerPtr& h : listed) list.AddLimited(h);  // the container reads the keys
  // Without valid keys the sorts below would not use kept keys at all, and the comparison would
  // prove nothing about them.
  ASSERT_TRUE(listed[0]->sortKeys.valid);
  for (const SortListOrder& order : SortListOrders()) {
    for (bool ascending : {true, false}) {
      CarContainerArray expected = listed;
      // The column's test on records without kept keys reads the texts.
      std::vector<std::pair<CarContainerPtr, CarContainerPtr>> fresh;
      for (const CarContainerPtr& h : expected) {
        // A full copy of the record whose keys are reset, paired with the original. Sorting the
        // pairs by the copy moves the original along, and the original's own keys stay as they
        // are.
        auto bare = std::make_shared<CarContainer>(*h);
        bare->sortKeys = HitSortKeys{};
        fresh.emplace_back(std::move(bare), h);
      }
      const HitLess less = ascending ? order.ascending : order.descending;
      std::stable_sort(fresh.begin(), fresh.end(), [less](const auto& a, const auto& b) { return less(*a.first, *b.first); });
      for (std::size_t i = 0; i < fresh.size(); ++i) expected[i] = fresh[i].second;
      CarContainerArray sorted = listed;
      ASSERT_TRUE(SortHits(sorted, order.caption, ascending));
      // Compares pointers, so each record must stand in exactly its place. An equal record from
      // another copy of the row would not do.
      EXPECT_EQ(sorted, expected) << order.caption << (ascending ? " ascending" : " descending");
    }
  }
}

// Many records (past the small-list path of SortHits) whose texts share long
// beginnings, differ in case, blanks, trailing zero bytes and length: SortHits
// gives exactly the stable order of the column's own test, both ways.
TEST(SortOrder, SortHitsEqualsAStableSortByTheColumnsTest) {
  std::mt19937 gen(2024);
  const std::string zero(1, '\0');
  // The two long entries agree in their first 300 characters, so a comparison of a limited
  // beginning cannot tell them apart. "ab" with and without a zero byte differ only in their
  // length.
  const std::vector<std::string> beginnings = {
      "",   "volkswagen golf", "VOLKSWAGEN GOLF ", " volkswagen golf 1.4 tsi highline", "ab", "ab" + zero,
      "Äb", std::string(300, 'x'), std::string(301, 'x') + "y", "+49 (0)89 ", "12.345 €", "05/"};
  // The zero byte is added as a string, because inside the literal it would end the text.
  const std::string alphabet = "aAbB \t09+()Ää.-/" + zero;
  std::uniform_int_distribution<std::size_t> pickBeginning(0, beginnings.size() - 1);
  std::uniform_int_distribution<std::size_t> pickChar(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> tailLength(0, 10);
  std::uniform_int_distribution<std::size_t> pickPool(0, Pool().size() - 1);
  for (const SortListOrder& order : SortListOrders()) {
    CarContainerArray listed;
    for (int i = 0; i < 2000; ++i) {
      std::string text;
      // Every third record takes a pool text. The others get a common beginning and up to ten
      // random characters, so many keys differ late or only by blanks, case or zero bytes.
      if (i % 3 == 0) {
        text = Pool()[pickPool(gen)];
      } else {
        text = beginnings[pickBeginning(gen)];
        for (int k = tailLength(gen); k > 0; --k) text += alphabet[pickChar(gen)];
      }
      // The sort keys are not filled in here, so SortHits has to cope with records that bring
      // none.
      auto h = std::make_shared<CarContainer>();
      Setters().at(order.caption)(*h, text);
      listed.push_back(h);
    }
    for (bool ascending : {true, false}) {
      const HitLess less = ascending ? order.ascending : order.descending;
      CarContainerArray expected = listed;
      std::stable_sort(expected.begin(), expected.end(),
                       [less](const CarContainerPtr& a, const CarContainerPtr& b) { return less(*a, *b); });
      CarContainerArray sorted = listed;
      ASSERT_TRUE(SortHits(sorted, order.caption, ascending));
      // Both arrays hold the same pointers in the same number, so the first mismatch is also the
      // position to report.
      const auto differ = std::mismatch(sorted.begin(), sorted.end(), expected.begin());
      EXPECT_TRUE(differ.first == sorted.end())
          << order.caption << (ascending ? " ascending" : " descending") << ", first difference at "
          << (differ.first - sorted.begin());
    }
  }
}

namespace {

// "Datum - Uhrzeit" of the sort list: times of one day and its neighbours in
// time order both ways, whether the keys were read when the hits entered
// (as the hit container does) or are read by the sort, and with the
// trailing blank the found-time format writes.
TEST(SortOrder, FoundTimesOfTheSameDayInTimeOrder) {
  const char* inTimeOrder[] = {"15.12.26 - 23:59:59", "16.12.26 - 00:00:00", "16.12.26 - 00:59:59 ",
                               "16.12.26 - 08:13:22", "16.12.26 - 08:59:10", "16.12.26 - 09:05:00 ",
                               "16.12.26 - 10:00:01", "16.12.26 - 12:00:00", "16.12.26 - 19:45:09",
                               "16.12.26 - 23:00:00", "17.12.26 - 00:00:00"};
  const std::size_t n = std::size(inTimeOrder);
  // Some of the times end in a blank. Taking it off both sides keeps the check to the order alone.
  auto Trim = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  // One round fills in the keys before the sort and the other leaves them to it; the result must
  // be the same.
  for (bool keysAtEntry : {true, false}) {
    CarContainerArray hits;
    // Shuffled the same way each run.
    for (std::size_t i = 0; i < n; ++i) {
      // With 11 entries, steps of 7 from 3 visit 3, 10, 6, 2 and so on, each entry once. If the
      // table grows to a multiple of 7, the step has to change or entries would repeat and others
      // be missing.
      auto h = std::make_shared<CarContainer>();
      h->Uhrzeit = inTimeOrder[(i * 7 + 3) % n];
      if (keysAtEntry) h->UpdateSortKeys();
      hits.push_back(h);
    }
    ASSERT_TRUE(SortHits(hits, "Datum - Uhrzeit", true));
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(Trim(hits[i]->Uhrzeit.str()), Trim(inTimeOrder[i])) << i;
    ASSERT_TRUE(SortHits(hits, "Datum - Uhrzeit", false));
    // All the times differ, so the descending result has to be the exact reverse.
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(Trim(hits[i]->Uhrzeit.str()), Trim(inTimeOrder[n - 1 - i])) << i;
  }
}

}  // namespace
