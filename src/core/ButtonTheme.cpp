#include "core/ButtonTheme.h"

ButtonTheme PlainButtonTheme() {
  ButtonTheme t;
  t.backgroundOver = ColorWhite2();
  t.backgroundOutside = ColorDarkGrey();
  t.backgroundFocus = ColorWhite();
  t.fontPointTenths = 90;
  return t;
}

ButtonTheme OkButtonTheme() {
  ButtonTheme t = PlainButtonTheme();
  t.icon = ButtonIcon::Confirm;
  t.fontPointTenths = 95;
  t.defaultButton = true;
  t.accent = true;
  t.accentColour = ColorGreen();
  return t;
}

ButtonTheme CancelButtonTheme() {
  ButtonTheme t = PlainButtonTheme();
  t.icon = ButtonIcon::Cancel;
  t.fontPointTenths = 95;
  t.accent = true;
  t.accentColour = ColorSignalRed();
  return t;
}

COLORREF ButtonBackground(const ButtonTheme& theme, bool hovered, bool pressed, bool focused) {
  if (hovered || pressed) return theme.backgroundOver;
  if (focused) return theme.backgroundFocus;
  return theme.backgroundOutside;
}

bool ShowsAccentStripe(const ButtonTheme& theme, bool hovered, bool pressed, bool focused) {
  return theme.accent && (hovered || pressed || focused);
}
