/*
 * Builds the about box from dialog-unit coordinates, then widens it to fit the version text. The
 * two text functions need no widget; the constructor hands the address text the customer id from
 * the settings. Sizing comes last because it measures the finished version line and then adjusts
 * controls already placed.
 */
#include "app/AboutDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "app/MainArtwork.h"
#include "app/TamaroApp.h"
#include "config/ApplicationConfig.h"
#include "core/Product.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"

namespace {

// Dialog units of the old template (MS Sans Serif 8 pt) in pixels.
QRect Dlu(int x, int y, int w, int h) {
  // Integer rounding to the nearest pixel for values from zero up: 1.5 pixels a unit across, 13/8
  // down. The box of 235 by 166 units becomes 353 by 270.
  auto px = [](int v) { return (v * 3 + 1) / 2; };
  auto py = [](int v) { return (v * 13 + 4) / 8; };
  return {px(x), py(y), px(w), py(h)};
}

constexpr const char* kMakerLines =
    "Kolibra Software GmbH\n"
    "Hafenstraße 12\n"
    "20457 Hamburg\n"
    "Telefon: 040 / 300 67 80\n"
    "www.kolibra-software.de\n";

}  // namespace

std::string AboutAddressText(const std::string& customerId) {
  return std::string(kMakerLines) + "ID: " + customerId +
         "\n\n\nAlle verwendeten Markenzeichen sind Eigentum ihrer jeweiligen Inhaber.";
}

std::string AboutVersionText() { return MainWindowTitle() + " Version " + GetVersionText(); }

CAboutDlg::CAboutDlg(QWidget* parent) : ColorDialog(parent) {
  SetBackgroundColour(ColorDialogGrey());
  setWindowTitle(ToQString("Info über " + MainWindowTitle()));
  const QRect box = Dlu(0, 0, 235, 166);
  setFixedSize(box.width(), box.height());
  DialogStyle style(this);

  ok_ = new CButtonST(QStringLiteral("OK"), this);
  ok_->setGeometry(Dlu(166, 144, 63, 16));
  ok_->ApplyOkStyle();
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  // The version line is wider than the old template so the whole line shows.
  address_ = new CColorStatic(ToQString(AboutAddressText(theConfig.GetText(&ApplicationConfig::ClientID))), this);
  address_->SetBkColor(ColorDialogGrey());
  address_->setFont(style.GetArialFont());
  address_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  address_->setWordWrap(true);
  address_->setGeometry(Dlu(71, 25, 158, 117));

  icon_ = new QLabel(this);
  icon_->setPixmap(ProgramIconPixmap(48));
  icon_->setAlignment(Qt::AlignCenter);
  icon_->setGeometry(Dlu(7, 7, 46, 40));

  version_ = new CColorStatic(ToQString(AboutVersionText()), this);
  version_->SetBkColor(ColorDialogGrey());
  version_->setFont(style.GetBoldArialFont());
  // The version line names the version twice and is longer than the old
  // template's field: the box grows to show it whole.
  const QRect v = Dlu(71, 10, 83, 8);
  // Measured only after the bold font is set, since the width depends on it; 4 pixels are spare.
  const int textWidth = QFontMetrics(version_->font()).horizontalAdvance(version_->text()) + 4;
  // The line starts at 107 and keeps 12 free on the right, so a textWidth of 304 gives 423; up to
  // 234 the box stays at 353.
  const int width = std::max(box.width(), v.x() + textWidth + 12);
  setFixedSize(width, box.height());
  version_->setGeometry(v.x(), v.y() - 2, width - v.x() - 12, v.height() + 4);
  // The growth, 70 in that case, widens the address block and shifts the button, which keeps its
  // distance from the right edge.
  address_->setGeometry(address_->geometry().adjusted(0, 0, width - box.width(), 0));
  ok_->move(ok_->x() + width - box.width(), ok_->y());
}
