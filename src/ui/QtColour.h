#pragma once
// Colour values of the program (0x00BBGGRR) to and from Qt.
#include <QColor>

#include "core/ColourScheme.h"

inline QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline COLORREF FromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }
