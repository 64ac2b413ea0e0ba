#pragma once
// Colour values of the program (0x00BBGGRR) to and from Qt.
#include <QColor>
#include <QPalette>
#include <QString>

#include "core/ColourScheme.h"

inline QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline COLORREF FromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

// Sets a text role for the active and inactive groups only, and the disabled
// group to ColorDisabledText(): a palette colour set for every group would
// keep disabled controls black.
inline void SetThemedTextColour(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
  palette.setColor(QPalette::Active, role, colour);
  palette.setColor(QPalette::Inactive, role, colour);
  palette.setColor(QPalette::Disabled, role, ToQColor(ColorDisabledText()));
}

// Relative luminance of a colour as the contrast rules of accessible design
// define it: 0 (black) .. 1 (white).
double RelativeLuminance(const QColor& c);

// Contrast of two colours by the same rules: 1 (none) .. 21 (black on white).
double TextContrast(const QColor& a, const QColor& b);

// The least contrast a text keeps on a background the program fixes.
inline constexpr double kReadableContrast = 4.5;

// The colour for a text on `background`, a colour the program fixes, where
// the text would otherwise take the desktop's `desktopText`: that colour
// while it reads there (a light desktop's dark text, so nothing changes
// under a light theme), else black or white, whichever reads better.
QColor ReadableTextOn(const QColor& background, const QColor& desktopText);

// The same for a palette whose `background` role the program has fixed: its
// `text` role becomes readable there (active and inactive; disabled to
// ColorDisabledText()) when the colour it holds does not read, and stays as
// it is otherwise.
void KeepTextReadable(QPalette& palette, QPalette::ColorRole background, QPalette::ColorRole text);

// The text colour of a style sheet rule (" color: #rrggbb;") for a
// background the rule fixes, when the application palette's `text` role
// does not read there; empty when it does, so that a light desktop's sheet
// stays as it was.
QString SheetTextColour(const QColor& background, QPalette::ColorRole text);
