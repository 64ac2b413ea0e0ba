#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "ui/ChoiceLists.h"

namespace {

void Fill(QComboBox& c, std::initializer_list<const char*> entries) {
  for (const char* e : entries) c.addItem(ToQString(e));
}

}  // namespace

TEST(ChoiceLists, SelectStoredTextOrAny) {
  QComboBox c;
  Fill(c, {"(beliebig)", "Audi", "BMW", "Mercedes-Benz"});
  SelectComboTextOrAny(&c, "mercedes-benz");
  EXPECT_EQ(GetComboText(&c), "Mercedes-Benz");
  SelectComboTextOrAny(&c, "Trabant");
  EXPECT_EQ(GetComboText(&c), "(beliebig)");
  EXPECT_EQ(c.currentIndex(), 0);
}

TEST(ChoiceLists, PrefixSearchDecidesBetweenSimilarEntries) {
  QComboBox a;
  Fill(a, {"(beliebig)", "BMW", "BMW Alpina"});
  SelectComboTextOrAny(&a, "BMW");
  EXPECT_EQ(GetComboText(&a), "BMW");
  QComboBox b;
  Fill(b, {"(beliebig)", "BMW Alpina", "BMW"});
  SelectComboTextOrAny(&b, "BMW");
  EXPECT_EQ(GetComboText(&b), "BMW Alpina");
}

TEST(ChoiceLists, SelectWithFallback) {
  QComboBox c;
  Fill(c, {"Diesel", "Benzin", "Elektro"});
  SelectComboText(&c, "Autogas", "Benz");
  EXPECT_EQ(c.currentIndex(), 1);
  SelectComboText(&c, "Autogas", "Wasserstoff");
  EXPECT_EQ(c.currentIndex(), -1);
  EXPECT_EQ(GetComboText(&c), "(beliebig)");  // nothing selected reads as any
}

TEST(ChoiceLists, NumbersInEditableChoices) {
  QComboBox c;
  c.setEditable(true);
  Fill(c, {"(beliebig)", "5.000", "10.000"});
  ShowComboNumber(&c, 125000);
  EXPECT_EQ(c.currentText(), QStringLiteral("125.000"));
  EXPECT_EQ(GetControlNumber(&c), 125000);
  ShowComboNumber(&c, -1);
  EXPECT_EQ(c.currentIndex(), 0);
  EXPECT_EQ(GetControlNumber(&c), -1);

  SelectComboTextOrNumber(&c, "10.000", 7500);
  EXPECT_EQ(c.currentText(), QStringLiteral("7500"));
  SelectComboTextOrNumber(&c, "10.000", -1);
  EXPECT_EQ(c.currentText(), QStringLiteral("10.000"));
  EXPECT_EQ(GetControlNumber(&c), 10000);
}

TEST(ChoiceLists, NumbersInFixedChoicesSelectTheirEntry) {
  QComboBox c;
  Fill(c, {"(beliebig)", "1.500", "125.000"});
  ShowComboNumber(&c, 125000);
  EXPECT_EQ(c.currentIndex(), 2);
  ShowComboNumber(&c, 333);  // no such entry: the selection stays
  EXPECT_EQ(c.currentIndex(), 2);
}

TEST(ChoiceLists, ControlTextAndNumber) {
  QLineEdit e;
  e.setText(QStringLiteral("1.500"));
  EXPECT_EQ(GetControlNumber(&e), 1500);
  e.setText(QStringLiteral(" (beliebig) "));
  EXPECT_EQ(GetControlNumber(&e), -1);
  e.setText(QString());
  EXPECT_EQ(GetControlNumber(&e), -1);
  e.setText(QStringLiteral("über"));
  EXPECT_EQ(GetControlText(&e), "über");
  EXPECT_EQ(GetControlNumber(&e), -1);  // no number: not set, never 0
  EXPECT_EQ(GetControlNumber(nullptr), -1);
  EXPECT_EQ(GetControlText(nullptr), "");
  QComboBox empty;
  empty.setEditable(true);
  EXPECT_EQ(GetComboText(&empty), "(beliebig)");
}

// A stored text restored by each search; "Diesel Hybrid" stands before
// "Diesel" as the id-ordered lists have it.
TEST(ChoiceLists, RestoreSearches) {
  const struct {
    RestoreSearch search;
    const char* stored;
    const char* shown;
    bool found;
  } cases[] = {
      {RestoreSearch::Prefix, "Diesel", "Diesel Hybrid", true},
      {RestoreSearch::Prefix, "Dies", "Diesel Hybrid", true},
      {RestoreSearch::ExactThenPrefix, "Diesel", "Diesel Hybrid", true},
      {RestoreSearch::ExactThenPrefix, "Dies", "(beliebig)", false},
      {RestoreSearch::EqualThenPrefix, "diesel", "Diesel", true},
      {RestoreSearch::EqualThenPrefix, "Dies", "Diesel Hybrid", true},
      {RestoreSearch::EqualThenPrefix, "Elektro", "(beliebig)", false},
  };
  for (const auto& c : cases) {
    QComboBox box;
    Fill(box, {"(beliebig)", "Diesel Hybrid", "Diesel", "Benzin"});
    box.setCurrentIndex(3);
    EXPECT_EQ(RestoreComboText(&box, c.stored, "(beliebig)", c.search, ""), c.found) << c.stored;
    EXPECT_EQ(GetComboText(&box), c.shown) << static_cast<int>(c.search) << " " << c.stored;
  }
}
