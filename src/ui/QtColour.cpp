/*
 * Picks text colours that stay readable on backgrounds the program fixes. The desktop's colour is
 * kept while its contrast reaches kReadableContrast; ReadableTextOn makes that choice for both the
 * palette and the style sheet path.
 */
#include "ui/QtColour.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

double RelativeLuminance(const QColor& c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double TextContrast(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(const QColor& background, const QColor& desktopText) {
  if (TextContrast(background, desktopText) >= kReadableContrast) return desktopText;
  // White text on a white background has contrast 1.05 / 1.05 = 1, so it is replaced: black gives
  // 1.05 / 0.05 = 21 and wins.
  const QColor black(0, 0, 0), white(255, 255, 255);
  return TextContrast(background, black) >= TextContrast(background, white) ? black : white;
}

void KeepTextReadable(QPalette& palette, QPalette::ColorRole background, QPalette::ColorRole text) {
  const QColor desktop = palette.color(QPalette::Active, text);
  // Only the active group is judged; SetThemedTextColour then writes all three groups.
  const QColor readable = ReadableTextOn(palette.color(QPalette::Active, background), desktop);
  if (readable != desktop) SetThemedTextColour(palette, text, readable);
}

QString SheetTextColour(const QColor& background, QPalette::ColorRole text) {
  const QColor desktop = QApplication::palette().color(QPalette::Active, text);
  const QColor readable = ReadableTextOn(background, desktop);
  if (readable == desktop) return {};
  return QStringLiteral(" color: %1;").arg(readable.name(QColor::HexRgb));
}
