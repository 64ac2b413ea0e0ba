#pragma once
// The program's colours. Colours are Windows colour values as the stored files
// and the agent records keep them: 0x00BBGGRR, red in the lowest byte.
#include "core/Convert.h"  // COLORREF

constexpr COLORREF MakeRgb(int red, int green, int blue) {
  return static_cast<COLORREF>(red & 0xFF) | (static_cast<COLORREF>(green & 0xFF) << 8) |
         (static_cast<COLORREF>(blue & 0xFF) << 16);
}
constexpr int RedOf(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// The colour scheme of the dialogs, buttons and agent rows. Safe from any thread.
constexpr COLORREF ColorBlack() { return 0x000000; }       // option dialog text
constexpr COLORREF ColorRed() { return 0x0000FF; }         // RGB 255, 0, 0
constexpr COLORREF ColorDialogGrey() { return 0xEBEBEB; }  // background of every dialog
constexpr COLORREF ColorDarkGrey() { return 0xA0A0A0; }    // button while the mouse is outside
constexpr COLORREF ColorWhite() { return 0xFFFFFF; }       // button with the focus
constexpr COLORREF ColorWhite2() { return 0xFFFFFF; }      // button under the mouse
constexpr COLORREF ColorBlack2() { return 0x000000; }      // text of the coloured statics
constexpr COLORREF ColorSignalRed() { return 0x303BFF; }   // agent state 1, cancel accent
constexpr COLORREF ColorAmber() { return 0x00CCFF; }       // agent states 3, 5, 7
constexpr COLORREF ColorGreen() { return 0x64D94C; }       // agent states 2, 6, OK accent
constexpr COLORREF ColorLightGrey() { return 0xE6E6E6; }   // agent state 4
constexpr COLORREF ColorBlue() { return 0xFF9100; }        // agent state 8
// Text of disabled controls and menu items: reads as "off" on the dialog grey
// and the menu white, yet keeps more than 3:1 contrast to both.
constexpr COLORREF ColorDisabledText() { return 0x6E6E6E; }  // RGB 110, 110, 110
