#include "ui/ColorDialog.h"
#include "ui/ScreenFit.h"
#include "ui/TextRoom.h"

#include "ui/ODMessageBox.h"

#include <QPainter>
#include <QTimer>

#include "ui/QtColour.h"
#include "ui/TabOrder.h"

ColorDialog::ColorDialog(QWidget* parent) : QDialog(parent) { SetBackgroundColour(0x0000FF); }

void ColorDialog::SetBackgroundColour(COLORREF colour) {
  backgroundColour_ = colour;
  QPalette pal = palette();
  pal.setBrush(QPalette::Window, BackgroundBrush());
  // A text put on it keeps reading under a dark desktop.
  KeepTextReadable(pal, QPalette::Window, QPalette::WindowText);
  setPalette(pal);
  update();
}

const QBrush& ColorDialog::BackgroundBrush() {
  if (!haveBrush_ || brushColour_ != backgroundColour_) {
    brush_ = QBrush(ToQColor(backgroundColour_));
    brushColour_ = backgroundColour_;
    haveBrush_ = true;
    ++brushesMade_;
  }
  return brush_;
}

void ColorDialog::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(rect(), BackgroundBrush());
  QDialog::paintEvent(event);
}

int ColorDialog::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void ColorDialog::showEvent(QShowEvent* event) {
  OnInitDialog();
  // The fixed positions were made for another font: texts that need more
  // width get it where the dialog has room.
  WidenControlsToTheirTexts(this);
  RaiseControlsToTheirTexts(this);
  MakeRoomInButtonRows(this);
  OrderTabsByLayout(this);
  KeepWindowOnScreen(this);
  QDialog::showEvent(event);
  // Once more when the dialog stands: some place their controls as they show.
  QTimer::singleShot(0, this, [this] {
    WidenControlsToTheirTexts(this);
    OrderTabsByLayout(this);
  });
}
