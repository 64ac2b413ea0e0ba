/*
 * Paints the button icons and message box signs as vector shapes on transparent pixmaps, so no
 * image files are loaded. The two signs share one template, which draws shadow, disc and gloss and
 * then hands its painter to a lambda for the white glyph. The button icons are laid out on a
 * 16-unit grid that is scaled to the requested size.
 */
#include "ui/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "ui/QtColour.h"

namespace {

// A new QPixmap has undefined contents, so it is cleared before anything is blended onto it.
QPixmap Transparent(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  return pm;
}

// A round sign: a shaded disc with a light rim, the glyph painted by `glyph`.
template <typename Glyph>
QPixmap RoundSign(QColor light, QColor dark, Glyph glyph) {
  const int size = 65;
  QPixmap pm = Transparent(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The disc's centre is 4.5 + 28 = 32.5, the middle of the 65 pixel square. Rim and shadow still
  // fit: the shadow ends at 60.5 + 2 = 62.5.
  const QRectF disc(4.5, 4.5, 56, 56);
  // Soft shadow.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawEllipse(disc.translated(1.5, 2.0));
  QLinearGradient g(disc.topLeft(), disc.bottomLeft());
  g.setColorAt(0.0, light);
  g.setColorAt(1.0, dark);
  p.setBrush(g);
  p.setPen(QPen(QColor(255, 255, 255, 220), 2.5));
  p.drawEllipse(disc);
  // Gloss on the upper half.
  QRadialGradient gloss(QPointF(32.5, 14), 30);
  gloss.setColorAt(0.0, QColor(255, 255, 255, 90));
  gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(gloss);
  p.drawEllipse(disc.adjusted(3, 3, -3, -3));
  // The glyph inherits a white brush and no pen, so its shapes come out filled and without an
  // outline.
  p.setBrush(Qt::white);
  glyph(p);
  return pm;
}

}  // namespace

QPixmap ButtonIconPixmap(ButtonIcon icon, int size) {
  QPixmap pm = Transparent(size);
  if (icon == ButtonIcon::None) return pm;
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // One grid unit in pixels: at size 32 it is 2.0, and the triangle's tip lies at x = 27.
  const double s = size / 16.0;
  if (icon == ButtonIcon::Confirm) {
    const QColor fill = ToQColor(ColorGreen());
    QPainterPath tri;
    tri.moveTo(4.0 * s, 2.5 * s);
    tri.lineTo(13.5 * s, 8.0 * s);
    tri.lineTo(4.0 * s, 13.5 * s);
    tri.closeSubpath();
    p.setPen(QPen(fill.darker(125), 1.0 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(tri);
  } else {
    const QColor fill = ToQColor(ColorSignalRed());
    p.setPen(QPen(fill.darker(125), 1.0 * s));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3.5 * s, 3.5 * s, 9.0 * s, 9.0 * s), 1.2 * s, 1.2 * s);
  }
  return pm;
}

QPixmap InformationPicture() {
  return RoundSign(QColor(64, 170, 255), QColor(0, 110, 215), [](QPainter& p) {
    p.drawEllipse(QRectF(28.0, 14.5, 9.0, 9.0));
    p.drawRoundedRect(QRectF(28.5, 27.0, 8.0, 23.0), 2.5, 2.5);
  });
}

QPixmap QuestionPicture() {
  return RoundSign(QColor(64, 170, 255), QColor(0, 110, 215), [](QPainter& p) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(40);
    f.setBold(true);
    QPainterPath path;
    path.addText(0, 0, f, QStringLiteral("?"));
    const QRectF b = path.boundingRect();
    // Centres the painted outline, not the font's line box, so the mark sits in the middle
    // whatever the font's ascent and bearings are.
    path.translate(32.5 - b.center().x(), 32.5 - b.center().y());
    p.drawPath(path);
  });
}
