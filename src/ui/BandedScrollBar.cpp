#include "ui/BandedScrollBar.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

// Fusion paints its scroll bar opaquely, so a band painted apart and copied
// into place gives the same pixels (checked by the tests, also under the
// lists' style sheets, which leave scroll bars to the application's style);
// other styles are left to Qt.
bool BandedScrollBar::CanPaintInBands() const {
  const auto isFusion = [](const QStyle* s) {
    return s && s->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
  };
  const QStyle* s = style();
  return isFusion(s) || (s && s->inherits("QStyleSheetStyle") && isFusion(QApplication::style()));
}

void BandedScrollBar::paintEvent(QPaintEvent* event) {
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  const bool idle = !underMouse() && !isSliderDown() && QApplication::mouseButtons() == Qt::NoButton;
  if (height() <= kBandLines || !idle || !CanPaintInBands() ||
      style()->styleHint(QStyle::SH_ScrollBar_Transient, &opt, this)) {
    QScrollBar::paintEvent(event);
    return;
  }
  opt.subControls = QStyle::SC_All;
  opt.activeSubControls = QStyle::SC_None;
  // Each band is painted whole into an image of its own height, where the
  // image's edge is the clip, and then copied into place.
  const qreal ratio = devicePixelRatioF();
  QImage band(QSize(width(), kBandLines) * ratio, QImage::Format_ARGB32_Premultiplied);
  band.setDevicePixelRatio(ratio);
  QPainter p(this);
  const QRect dirty = event->rect();
  for (int y = dirty.top(); y <= dirty.bottom(); y += kBandLines) {
    band.fill(Qt::transparent);
    {
      QPainter bp(&band);
      bp.translate(0, -y);
      style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &bp, this);
    }
    p.drawImage(QPoint(0, y), band);
  }
}
