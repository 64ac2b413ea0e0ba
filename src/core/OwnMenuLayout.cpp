/*
 * Turns raw menu entries into cleaned records, measures them and plans their painting without
 * drawing anything. The planner picks band and background by menu level, lets a selection override
 * the background, then places the check mark and either text or a separator line.
 */
#include "core/OwnMenuLayout.h"

std::string CleanMenuText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '&') continue;
    if (c == '\t') {
      out += "    ";
      continue;
    }
    out += c;
  }
  return out;
}

OwnMenuItem MakeOwnMenuItem(std::string_view rawText, int topLevel, unsigned state, bool popup) {
  OwnMenuItem item;
  item.text = CleanMenuText(rawText);
  item.topLevel = topLevel;
  item.state = state;
  item.popup = popup ? 1 : 0;
  return item;
}

bool IsOwnMenuSeparator(const OwnMenuItem& item) { return (item.state & kMenuStateSeparator) && item.popup == 0; }

int OwnMenuItemHeight(const OwnMenuItem& item) { return IsOwnMenuSeparator(item) ? 5 : 20; }

// Counts the cleaned text, where a tab is already four blanks: "A\tB" has 6 characters and gives
// 53.
int OwnMenuItemWidth(const OwnMenuItem& item) { return 8 * static_cast<int>(item.text.size()) + 5; }

// For width 20, column 10, red is 246 - 16.5 = 229.5, cut to 229.
COLORREF OwnMenuBandColour(int column, int width) {
  const float start[3] = {246.0f, 245.0f, 244.0f};
  const float end[3] = {213.0f, 209.0f, 255.0f};
  if (width <= 0) return MakeRgb(246, 245, 244);
  int c[3];
  for (int k = 0; k < 3; ++k) {
    // Single precision, cut toward zero: the last column stays one step short.
    const float v = start[k] + (end[k] - start[k]) / static_cast<float>(width) * static_cast<float>(column);
    c[k] = static_cast<int>(v);
  }
  return MakeRgb(c[0], c[1], c[2]);
}

OwnMenuPaint PlanOwnMenuItem(const OwnMenuItem& item, unsigned flags, bool selected, const MenuRect& r,
                             COLORREF buttonFace) {
  OwnMenuPaint p;
  MenuRect textArea = r;
  if (!item.topLevel) {
    p.band = true;
    p.bandRect = {r.left, r.top, r.left + 20, r.top + 20};
    textArea.left = r.left + 20;
    p.background = OwnMenuBackground();
  } else {
    p.background = buttonFace;
  }
  // Copied before the text indent below, so the fill starts right at the band's edge.
  p.fillRect = textArea;

  const bool separator = IsOwnMenuSeparator(item);
  // A plain separator is not highlighted, but one that opens a submenu is.
  if (selected && (!(item.state & kMenuStateSeparator) || item.popup)) {
    p.highlight = true;
    p.background = MakeRgb(210, 210, 255);
    p.frameRect = {r.left, r.top, r.right - 1, r.bottom};
    // Lies one pixel inside the frame on each side: for an item 0..100 wide the frame spans 0..99
    // and this 1..98, leaving a thin border.
    p.innerRect = {r.left + 1, r.top + 1, r.right - 2, r.bottom - 1};
  }

  textArea.left += 5;
  textArea.top += 1;
  textArea.bottom += 1;

  if (flags & kMenuStateChecked) {
    p.check = true;
    p.checkX = r.left + 6;
    p.checkY = r.top + 1;
  }
  if (flags & kMenuStateGrayed) p.grayed = true;

  if (separator) {
    p.separator = true;
    p.sepLeft = textArea.left;
    p.sepRight = textArea.right - 5;
    p.sepY = textArea.top;
  } else {
    p.text = true;
    p.textX = textArea.left;
    p.textY = textArea.top;
  }
  return p;
}
