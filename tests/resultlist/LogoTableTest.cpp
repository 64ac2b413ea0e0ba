#include "resultlist/LogoTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

namespace {

TEST(LogoTable, ForNameRules) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"Mercedes-Benz", "mercedes"},
      {"VW", "volkswagen"},
      {"Volkswagen", "volkswagen"},
      {"Austin Healey", "austin healey"},
      {"Austin", "austin"},
      {"Bentley", "bentley"},
      {"Mobile (LKW bis 7,5t)", "mobile"},
      {"AutoScout24 (Anhänger)", "truckscout24"},
      {"AUTOSCOUT24 (ANHÄNGER)", "truckscout24"},
      {"AutoScout24", "autoscout24"},
      {"BCA", "bca"},
      {"AutoScout24 (Wohn)", "autoscout24 (wohn)"},
      {"Citroen", "citroën"},
      {"Rover", "land rover"},
      {"Classic Driver", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogoTable::KeyFor(c.name), c.key) << c.name;
    EXPECT_EQ(LogoTable::ForName(c.name) != nullptr, *c.key != 0) << c.name;
  }
  EXPECT_EQ(LogoTable::ForName("VW"), LogoTable::ForName("volkswagen"));
  EXPECT_NE(LogoTable::ForName("Austin Healey"), LogoTable::ForName("Austin"));
}

// Answers are remembered by name: asked again, also after thousands of other
// names (mostly one-of-a-kind vehicle names) went through, a name gets the
// same logo, and names differing in case alone still find theirs.
TEST(LogoTable, ForNameAnswersStayTheSameWhenAskedAgain) {
  const char* const kNames[] = {"VW", "vw", "Volkswagen", "Mercedes-Benz", "BCA", "Classic Driver", "Austin"};
  std::vector<const QPixmap*> first;
  for (const char* name : kNames) first.push_back(LogoTable::ForName(name));
  for (int i = 0; i < 10000; ++i) LogoTable::ForName("Einzelstück " + std::to_string(i));
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < std::size(kNames); ++i) EXPECT_EQ(LogoTable::ForName(kNames[i]), first[i]) << kNames[i];
  EXPECT_EQ(first[0], first[1]);
  EXPECT_EQ(first[0], first[2]);
  EXPECT_EQ(first[5], nullptr);
}

TEST(LogoTable, SizesOfTheArtwork) {
  EXPECT_EQ(LogoTable::ForName("BCA")->size(), QSize(97, 33));
  EXPECT_EQ(LogoTable::ForName("Mobile (Pkw)")->size(), QSize(75, 18));
  EXPECT_EQ(LogoTable::ForName("Audi")->size(), QSize(45, 45));
}

// Logos are drawn when first asked for; drawing the rest keeps the pictures
// rows and records already point to.
TEST(LogoTable, LogosDrawnOnDemandStayWhenTheRestIsDrawn) {
  const QPixmap* rover = LogoTable::ForName("Rover");
  const QPixmap* mobile = LogoTable::ForName("Mobile (Pkw)");
  ASSERT_NE(rover, nullptr);
  const QImage before = rover->toImage();
  LogoTable::LoadAll();
  EXPECT_EQ(LogoTable::ForName("Land Rover"), rover);
  EXPECT_EQ(LogoTable::ForName("mobile (lkw)"), mobile);
  EXPECT_EQ(rover->toImage(), before);
  const std::size_t all = LogoTable::Count();
  LogoTable::LoadAll();
  EXPECT_EQ(LogoTable::Count(), all);
}

}  // namespace
