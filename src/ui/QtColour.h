#pragma once
// Colour values of the program (0x00BBGGRR) to and from Qt.
#include <QColor>
#include <QPalette>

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
