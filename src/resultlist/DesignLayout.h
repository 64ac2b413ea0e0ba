#pragma once
// DesignLayout: the rectangle maths of the multi-line result list, apart from
// any widget or painter, so that it can be checked as tables of numbers.
//
// A rectangle here is (l, t, r, b) with r and b exclusive, the way the row
// builder thinks of cells: a 160-pixel column starting at 0 is (0, t, 160, b).
// The design elements (DesignElements.h) call these functions while they draw
// and while they route clicks; both use the same numbers, so a click lands in
// the cell that was drawn there.
#include <optional>
#include <vector>

struct ZRRect {
  int l = 0, t = 0, r = 0, b = 0;
  int Width() const { return r - l; }
  int Height() const { return b - t; }
  // Left and top edges are inside, right and bottom edges outside.
  bool Contains(int x, int y) const { return x >= l && x < r && y >= t && y < b; }
  bool operator==(const ZRRect&) const = default;
};

// Where a cell sits in a grid and how far it reaches.
struct ZRCellPlace {
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
};

// The rectangle of a cell in a grid of the given column widths and row heights
// drawn into `grid`. A span that reaches the last column (row) takes whatever
// is left of the grid's width (height), more or less than the nominal size. A
// cell outside the rows or columns has no rectangle.
std::optional<ZRRect> GridCellRect(const std::vector<int>& columnWidths, const std::vector<int>& rowHeights,
                                   const ZRCellPlace& cell, const ZRRect& grid);

struct ZRSides {
  int top = 0, bottom = 0, left = 0, right = 0;
};

// The room a border leaves for its inner element. Not selected: left and right
// lines take their pen width, top and bottom lines none. Selected without
// selection pens: no lines, and the right edge gives up 2 pixels.
ZRRect BorderInnerRect(const ZRRect& outer, const ZRSides& padding, const ZRSides& penWidths, bool selected);

// A bitmap of w x h in `cell`: only ever shrunk (first to the width, then to
// the height), centred; fractions cut off.
ZRRect FitPicture(int w, int h, const ZRRect& cell);

// A downloaded thumbnail of w x h in `cell`: narrowed to the cell's width when
// wider, then always shown 80 pixels high (enlarged or reduced), centred
// across when narrower than the cell; it may stick out on the right.
ZRRect FitWebPicture(int w, int h, const ZRRect& cell);
