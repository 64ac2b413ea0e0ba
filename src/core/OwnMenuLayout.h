#pragma once
// How the program's owner-drawn menus measure and paint an item. The widget
// side (ui/COwnMenu.h) only carries out the plan made here.
#include <string>
#include <string_view>

#include "core/ColourScheme.h"

// Menu state bits as the menus keep them.
constexpr unsigned kMenuStateGrayed = 0x0001;
constexpr unsigned kMenuStateChecked = 0x0008;
constexpr unsigned kMenuStateSeparator = 0x0800;

// One converted menu item.
struct OwnMenuItem {
  std::string text;    // menu text without "&", tabs as four blanks
  int topLevel = 0;    // item of a menu bar
  unsigned state = 0;  // state bits at conversion time
  int popup = 0;       // 1 when the item opens a submenu
};

// Removes every "&" and turns every tab into four blanks.
std::string CleanMenuText(std::string_view text);
OwnMenuItem MakeOwnMenuItem(std::string_view rawText, int topLevel, unsigned state, bool popup);

// A separator is an item with the separator bit that opens no submenu.
bool IsOwnMenuSeparator(const OwnMenuItem& item);
int OwnMenuItemHeight(const OwnMenuItem& item);  // 5 for a separator, else 20
int OwnMenuItemWidth(const OwnMenuItem& item);   // 8 per character + 5

// Colour of column `column` of the gradient band at the left of a menu item
// that is `width` columns wide.
COLORREF OwnMenuBandColour(int column, int width);

// Background of the items of drop-down menus (and of the menu around them).
constexpr COLORREF OwnMenuBackground() { return MakeRgb(249, 248, 247); }

// Rectangles with exclusive right and bottom edges.
struct MenuRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const MenuRect&) const = default;
};

struct OwnMenuPaint {
  bool band = false;  // gradient band (items of drop-down menus)
  MenuRect bandRect;
  MenuRect fillRect;  // filled with `background`
  COLORREF background = 0;
  bool highlight = false;  // framed highlight of the selected item
  MenuRect frameRect;      // filled black
  MenuRect innerRect;      // filled with `background`
  bool check = false;      // check mark at (checkX, checkY)
  int checkX = 0, checkY = 0;
  bool grayed = false;  // text in `grayText`
  COLORREF grayText = ColorDisabledText();
  bool separator = false;  // etched line at sepY from sepLeft to sepRight
  int sepLeft = 0, sepRight = 0, sepY = 0;
  bool text = false;  // the record's text at (textX, textY)
  int textX = 0, textY = 0;
};

// Plans the painting of one item. `flags` are the state bits to use: the
// record's own for top-level items and submenus, the command's current state
// otherwise. `buttonFace` is the background of top-level items.
OwnMenuPaint PlanOwnMenuItem(const OwnMenuItem& item, unsigned flags, bool selected, const MenuRect& r,
                             COLORREF buttonFace);
