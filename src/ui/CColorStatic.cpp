/*
 * Fills the label's rectangle with its own brush and lets QLabel draw the text on top. The
 * background is kept as a COLORREF and as a brush, which must change together; the text colour
 * reaches QLabel through the palette.
 */
#include "ui/CColorStatic.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include "ui/QtColour.h"

CColorStatic::CColorStatic(QWidget* parent) : QLabel(parent) {
  bkColour_ = FromQColor(QApplication::palette().color(QPalette::Button));
  brush_ = QBrush(ToQColor(bkColour_));
  ApplyTextColour();
}

CColorStatic::CColorStatic(const QString& text, QWidget* parent) : CColorStatic(parent) { setText(text); }

void CColorStatic::SetBkColor(COLORREF colour) {
  bkColour_ = colour;
  brush_ = QBrush(ToQColor(colour));
  repaint();
}

void CColorStatic::SetTextColor(COLORREF colour) {
  textColour_ = colour;
  ApplyTextColour();
  repaint();
}

void CColorStatic::ApplyTextColour() {
  QPalette pal = palette();
  SetThemedTextColour(pal, QPalette::WindowText, ToQColor(textColour_));
  SetThemedTextColour(pal, QPalette::Text, ToQColor(textColour_));
  setPalette(pal);
}

void CColorStatic::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before QLabel opens its own; a widget takes only one
    // active painter at a time.
    QPainter p(this);
    p.fillRect(rect(), brush_);
  }
  QLabel::paintEvent(event);
}
