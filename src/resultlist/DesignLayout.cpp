/*
 * Computes where grid cells, border contents and pictures lie, in integers and without any state.
 * Grid cells are measured from the grid's corner by summing the sizes before them. Pictures are
 * scaled in two steps, width then height, and then centred.
 */
#include "resultlist/DesignLayout.h"

namespace {

// Offset and extent of `first` spanning `span` entries of `sizes` within
// `room`; the span reaching the last entry takes the rest of `room`.
void Place(const std::vector<int>& sizes, int first, int span, int room, int& offset, int& extent) {
  offset = 0;
  for (int i = 0; i < first; ++i) offset += sizes[i];
  extent = 0;
  const int last = static_cast<int>(sizes.size()) - 1;
  for (int i = first; i < first + (span < 1 ? 1 : span); ++i) {
    // Returning here also keeps a long span from reading past the end. Widths {100, 60} in a room
    // of 200 give column 1 offset 100 and extent 100; a room of 80 gives it -20, a rectangle that
    // contains no point.
    if (i >= last) {
      extent = room - offset;
      return;
    }
    extent += sizes[i];
  }
}

}  // namespace

std::optional<ZRRect> GridCellRect(const std::vector<int>& columnWidths, const std::vector<int>& rowHeights,
                                   const ZRCellPlace& cell, const ZRRect& grid) {
  // Place indexes the sizes unchecked and relies on this test.
  if (cell.row < 0 || cell.column < 0 || cell.row >= static_cast<int>(rowHeights.size()) ||
      cell.column >= static_cast<int>(columnWidths.size()))
    return std::nullopt;
  int x = 0, w = 0, y = 0, h = 0;
  Place(columnWidths, cell.column, cell.columnSpan, grid.Width(), x, w);
  Place(rowHeights, cell.row, cell.rowSpan, grid.Height(), y, h);
  return ZRRect{grid.l + x, grid.t + y, grid.l + x + w, grid.t + y + h};
}

ZRRect BorderInnerRect(const ZRRect& o, const ZRSides& pad, const ZRSides& pen, bool selected) {
  if (selected) return {o.l + pad.left, o.t + pad.top, o.r - 2 - pad.right, o.b - pad.bottom};
  return {o.l + pad.left + pen.left, o.t + pad.top, o.r - pad.right - pen.right, o.b - pad.bottom};
}

ZRRect FitPicture(int w, int h, const ZRRect& cell) {
  if (w <= 0 || h <= 0) return {cell.l, cell.t, cell.l, cell.t};
  if (cell.Width() < w) {
    h = static_cast<int>(static_cast<long long>(h) * cell.Width() / w);
    w = cell.Width();
  }
  // Works on the already narrowed size: 300 x 100 in a 100 x 20 cell becomes 100 x 33, then 60 x
  // 20. Narrowing can cut h to 0, hence the guard before dividing.
  if (h > 0 && cell.Height() < h) {
    w = static_cast<int>(static_cast<long long>(w) * cell.Height() / h);
    h = cell.Height();
  }
  const int dx = w < cell.Width() ? (cell.Width() - w) / 2 : 0;
  const int dy = h < cell.Height() ? (cell.Height() - h) / 2 : 0;
  return {cell.l + dx, cell.t + dy, cell.l + dx + w, cell.t + dy + h};
}

ZRRect FitWebPicture(int w, int h, const ZRRect& cell) {
  constexpr int kHeight = 80;
  if (w <= 0 || h <= 0) return {cell.l, cell.t, cell.l, cell.t};
  if (w > cell.Width() && cell.Width() > 0) {
    h = static_cast<int>(static_cast<long long>(h) * cell.Width() / w);
    w = cell.Width();
  }
  // The cell's height plays no part: 320 x 240 in a width of 160 becomes 160 x 120, then 106 x 80,
  // starting 27 in.
  if (h > 0 && h != kHeight) {
    w = static_cast<int>(static_cast<long long>(w) * kHeight / h);
    h = kHeight;
  }
  const int dx = w < cell.Width() ? (cell.Width() - w) / 2 : 0;
  const int dy = h < kHeight ? (kHeight - h) / 2 : 0;
  return {cell.l + dx, cell.t + dy, cell.l + dx + w, cell.t + dy + h};
}
