#pragma once
// The program's three button themes: plain, confirming and cancelling.
#include "core/ColourScheme.h"

enum class ButtonIcon {
  None,
  Confirm,  // a green triangle pointing right
  Cancel,   // a red square
};

struct ButtonTheme {
  bool flat = true;
  bool border = false;
  bool focusRect = false;
  COLORREF backgroundOver = 0;     // mouse over the button (or pressed)
  COLORREF backgroundOutside = 0;  // mouse outside
  COLORREF backgroundFocus = 0;    // the button has the focus
  ButtonIcon icon = ButtonIcon::None;
  int iconSize = 16;
  const char* fontFace = "Liberation Sans";  // the Linux stand-in for Arial
  int fontPointTenths = 90;
  bool defaultButton = false;
  bool accent = false;  // 2-pixel stripe along the bottom while hovered, pressed or focused
  COLORREF accentColour = 0;
};

ButtonTheme PlainButtonTheme();
ButtonTheme OkButtonTheme();
ButtonTheme CancelButtonTheme();

// Background of a themed button in the given state.
COLORREF ButtonBackground(const ButtonTheme& theme, bool hovered, bool pressed, bool focused);
// Whether the accent stripe shows in the given state.
bool ShowsAccentStripe(const ButtonTheme& theme, bool hovered, bool pressed, bool focused);
