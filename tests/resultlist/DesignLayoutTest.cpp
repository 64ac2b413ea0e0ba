// Rectangle maths of the design elements, as tables.
#include "resultlist/DesignLayout.h"

#include <gtest/gtest.h>

namespace {

// A cell is given as row, column, row span and column span; rectangles are left, top, right,
// bottom. No value is expected for a cell that starts outside the grid.
struct GridCase {
  const char* what;
  std::vector<int> columns, rows;
  ZRCellPlace cell;
  ZRRect grid;
  std::optional<ZRRect> expected;
};

TEST(DesignLayout, GridCellRectangles) {
  const std::vector<int> c3{10, 10, 30}, r1{80};
  // The first eight columns add up to 795, so in a grid starting at 3 the ninth begins at 798,
  // beyond the right edge at 790. Its rectangle comes out with left greater than right, and
  // callers must cope with that.
  const std::vector<int> c9{80, 60, 110, 60, 150, 110, 105, 120, 90}, r4{20, 18, 18, 18};
  const GridCase cases[] = {
      {"last column takes the rest of 160", c3, r1, {0, 2}, {0, 0, 160, 80}, ZRRect{20, 0, 160, 80}},
      {"last column in 40 pixels", c3, r1, {0, 2}, {0, 0, 40, 80}, ZRRect{20, 0, 40, 80}},
      {"first column keeps its width", c3, r1, {0, 0}, {5, 7, 165, 87}, ZRRect{5, 7, 15, 87}},
      {"span 9 of 9 covers the grid", c9, r4, {0, 0, 1, 9}, {3, 5, 790, 79}, ZRRect{3, 5, 790, 25}},
      {"last row takes the rest", c9, r4, {3, 1}, {0, 0, 787, 74}, ZRRect{80, 56, 140, 74}},
      {"ninth column gets nothing in 790", c9, r4, {1, 8}, {3, 5, 790, 79}, ZRRect{798, 25, 790, 43}},
      {"span past the last column ends at the edge", c3, r1, {0, 1, 1, 5}, {0, 0, 100, 80}, ZRRect{10, 0, 100, 80}},
      {"row outside the grid", c3, r1, {1, 0}, {0, 0, 160, 80}, std::nullopt},
      {"column outside the grid", c3, r1, {0, 3}, {0, 0, 160, 80}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(GridCellRect(c.columns, c.rows, c.cell, c.grid), c.expected) << c.what;
}

TEST(DesignLayout, BorderInsets) {
  const ZRRect outer{0, 0, 160, 84};
  EXPECT_EQ(BorderInnerRect(outer, {2, 2, 0, 0}, {0, 2, 0, 0}, false), (ZRRect{0, 2, 160, 82}));
  // Both sets of insets add up at the sides: left 3 + 1 = 4, right 160 - 3 - 2 = 155. With the
  // flag set, the left edge drops its 1 and lands on 3, while the right edge stays.
  EXPECT_EQ(BorderInnerRect(outer, {5, 5, 3, 3}, {0, 0, 1, 2}, false), (ZRRect{4, 5, 155, 79}));
  EXPECT_EQ(BorderInnerRect(outer, {5, 5, 3, 3}, {0, 0, 1, 2}, true), (ZRRect{3, 5, 155, 79}));
}

struct FitCase {
  const char* what;
  int w, h;
  ZRRect cell, expected;
};

// 50 x 160 in a cell 100 x 80 becomes 25 x 80. The spare 75 pixels are halved to 37, so left is 10
// + 37 = 47.
TEST(DesignLayout, PictureFitting) {
  const FitCase cases[] = {
      {"wide bitmap shrunk to the width, centred down", 200, 100, {0, 0, 100, 80}, {0, 15, 100, 65}},
      {"small bitmap centred, not enlarged", 40, 40, {0, 0, 100, 80}, {30, 20, 70, 60}},
      {"tall bitmap shrunk to the height", 50, 160, {10, 10, 110, 90}, {47, 10, 72, 90}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitPicture(c.w, c.h, c.cell), c.expected) << c.what;
}

// Thumbnails always end up 80 high here, even if they then exceed the cell: 100 x 50 becomes 160 x
// 80 and runs from 20 to 180, past the edge at 160. Narrower ones are centred: 210 x 157 ends 107
// wide, with 16 of the 33 spare pixels on its left.
TEST(DesignLayout, ThumbnailFitting) {
  const FitCase cases[] = {
      {"enlarged to 80 high, sticks out right", 100, 50, {20, 2, 160, 82}, {20, 2, 180, 82}},
      {"80 x 80 unscaled, centred across", 80, 80, {20, 2, 160, 82}, {50, 2, 130, 82}},
      {"wider than the cell: narrowed, then 80 high", 280, 140, {0, 0, 140, 80}, {0, 0, 160, 80}},
      {"210 x 157 thumbnail narrowed first", 210, 157, {20, 2, 160, 82}, {36, 2, 143, 82}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitWebPicture(c.w, c.h, c.cell), c.expected) << c.what;
}

}  // namespace
