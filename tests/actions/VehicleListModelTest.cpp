// What the vehicle list windows share without widgets: the one direction
// switch, the stable row order, the delete question, the headings, and each
// window's row cells with their colour roles.
#include "actions/VehicleListModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/HitArchiveView.h"
#include "actions/ParkdeckView.h"

namespace vl = vehicle_list;

namespace {

TEST(VehicleListModel, EveryClickReadsAndFlipsTheOneSwitch) {
  vl::SortSwitch off;
  const bool expected[] = {false, true, false, true};
  for (bool e : expected) EXPECT_EQ(off.Click(), e);
  EXPECT_FALSE(off.On());
  vl::SortSwitch on(true);
  EXPECT_TRUE(on.Click());
  EXPECT_FALSE(on.On());
}

TEST(VehicleListModel, StableOrderKeepsEqualRowsInPlace) {
  const std::vector<int> keys = {3, 1, 3, 0, 1};
  const auto order = vl::StableOrder(keys.size(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  EXPECT_EQ(order, (std::vector<std::size_t>{3, 1, 4, 0, 2}));
  EXPECT_TRUE(vl::StableOrder(0, [](std::size_t, std::size_t) { return false; }).empty());
}

TEST(VehicleListModel, TheDeleteQuestionNamesOneOrSeveral) {
  const struct {
    std::size_t marked;
    const char* caption;
    const char* text;
  } cases[] = {
      {1, "Fahrzeug löschen", "Soll das markierte Fahrzeug gelöscht werden?"},
      {2, "Fahrzeuge löschen", "Sollen die markierten Fahrzeuge gelöscht werden?"},
      {7, "Fahrzeuge löschen", "Sollen die markierten Fahrzeuge gelöscht werden?"},
  };
  for (const auto& c : cases) {
    const vl::Question q = vl::DeleteQuestion(c.marked);
    EXPECT_STREQ(q.caption, c.caption) << c.marked;
    EXPECT_STREQ(q.text, c.text) << c.marked;
  }
}

TEST(VehicleListModel, HeadingsFollowTheColumnTables) {
  const auto archive = vl::HeadingsOf(hit_archive_view::kColumns);
  ASSERT_EQ(archive.size(), 14u);
  EXPECT_STREQ(archive[2].title, "Preis");
  EXPECT_TRUE(archive[2].rightAligned);
  EXPECT_FALSE(archive[13].rightAligned);
  const auto parkdeck = vl::HeadingsOf(parkdeck_view::kColumns);
  ASSERT_EQ(parkdeck.size(), 22u);
  EXPECT_STREQ(parkdeck[0].title, "Status");
  EXPECT_TRUE(parkdeck[0].rightAligned);
}

TEST(VehicleListModel, ArchiveRowsAreBlackOnWhite) {
  CarContainer v;
  v.Autoname = "Golf";
  v.Preis = "9.900 EUR";
  const vl::RowLook row = hit_archive_view::RowCells(v);
  ASSERT_EQ(row.size(), 14u);
  EXPECT_EQ(row[1].text, "Golf");
  EXPECT_EQ(row[2].text, "9.900 EUR");
  for (const vl::Cell& c : row) {
    EXPECT_EQ(c.textColour, 0x000000u);
    EXPECT_EQ(c.background, 0xFFFFFFu);
  }
}

TEST(VehicleListModel, ParkdeckRowsCarryTheirColourRoles) {
  ParkdeckCarContainer e;
  e.Status = ParkdeckCarContainer::kGone;
  e.PreisAktuell = "12.000";
  e.PreisAlt = "11.000";
  e.fontColor = 0x123456;
  e.backColor = 0xB4B4FF;
  const vl::RowLook row = parkdeck_view::RowCells(e);
  ASSERT_EQ(row.size(), 22u);
  EXPECT_EQ(row[0].textColour, 0x0000FFu);  // "gelöscht"
  EXPECT_EQ(row[5].textColour, 0x0000FFu);  // the price rose
  EXPECT_EQ(row[6].textColour, 0x123456u);  // the font colour
  for (const vl::Cell& c : row) EXPECT_EQ(c.background, 0xB4B4FFu);
  // An opened row keeps the red and green changes only.
  EXPECT_TRUE(parkdeck_view::KeepsItsColour(0x0000FF));
  EXPECT_TRUE(parkdeck_view::KeepsItsColour(0x00B400));
  EXPECT_FALSE(parkdeck_view::KeepsItsColour(0x00FF00));
  EXPECT_FALSE(parkdeck_view::KeepsItsColour(0x123456));
}

TEST(VehicleListModel, ArchiveOrderOfAClickOnPrice) {
  CarContainerArray rows;
  for (const char* price : {"950 EUR", "12.500 EUR", "CHF 9.900"}) {
    auto v = std::make_shared<CarContainer>();
    v->Preis = price;
    rows.push_back(v);
  }
  // Switch off: the reverse order (highest first); on: the natural order.
  EXPECT_EQ(hit_archive_view::SortOrder(rows, 2, false), (std::vector<std::size_t>{1, 2, 0}));
  EXPECT_EQ(hit_archive_view::SortOrder(rows, 2, true), (std::vector<std::size_t>{0, 2, 1}));
  // "Ort" compares equal: the order stays.
  EXPECT_EQ(hit_archive_view::SortOrder(rows, 10, false), (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
