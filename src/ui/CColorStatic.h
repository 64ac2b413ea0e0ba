#pragma once
// A static text with its own background and text colour; used for labels,
// headings, colour swatches and status lights.
#include <QBrush>
#include <QLabel>

#include "core/ColourScheme.h"

class CColorStatic : public QLabel {
  Q_OBJECT
 public:
  // Background: the system's button face; text: black.
  explicit CColorStatic(QWidget* parent = nullptr);
  CColorStatic(const QString& text, QWidget* parent);

  // Stores the colour, replaces the background brush and repaints at once.
  void SetBkColor(COLORREF colour);
  // Stores the text colour and repaints at once.
  void SetTextColor(COLORREF colour);
  COLORREF GetBkColor() const { return bkColour_; }
  COLORREF GetTextColor() const { return textColour_; }
  const QBrush& BackgroundBrush() const { return brush_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplyTextColour();
  COLORREF bkColour_;
  COLORREF textColour_ = 0;
  QBrush brush_;
};
