#pragma once
// A scroll bar that paints itself in bands of a few dozen scan lines.
//
// Qt's raster engine splits every fill of 96 or more scan lines over its
// global thread pool and waits for the pieces; on a busy machine each of those
// wake-ups costs far more than the fill itself. A tall list scroll bar is
// repainted whenever rows arrive, so it is painted here band by band into an
// image fewer lines high than that, and each band copied into place; the
// pixels are the same as Qt's own painting. Only for Fusion without style
// sheets; while the mouse is over the bar or a button is held (hover and
// pressed looks are known only to Qt's own painting), and for short bars, it
// paints the usual way. UI thread only, like every widget.
#include <QScrollBar>

class BandedScrollBar : public QScrollBar {
 public:
  // Scan lines per band: below the size at which Qt starts splitting fills.
  static constexpr int kBandLines = 64;

  explicit BandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool CanPaintInBands() const;
};
