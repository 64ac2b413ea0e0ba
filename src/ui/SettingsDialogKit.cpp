/*
 * Gives the settings dialogs their shared parts: base units that follow the application font, and
 * controls with the program's colours and names. The units scale the defaults of DialogBaseUnits
 * by comparing the current font with the one the dialogs were drawn for. Controls are named by
 * their numeric id through ControlName, so other code can find them with findChild.
 */
#include "ui/SettingsDialogKit.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetricsF>
#include <cmath>

#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/QtColour.h"

QString ControlName(int id) { return QString::number(id); }

namespace {

// The measures of a font the base units come from.
struct FontMeasure {
  double averageWidth;
  double height;
};

FontMeasure MeasureOf(const QFont& font) {
  static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetricsF fm(font);
  return {fm.horizontalAdvance(kLetters) / kLetters.size(), fm.height()};
}

// The font the dialogs were drawn for: the program font at 96 dots an inch.
FontMeasure DrawnForMeasure() {
  QFont f(QString::fromLatin1(kProgramFontFamily));
  // Points become pixels at a fixed 96 dots an inch, so the reference does not change with the
  // screen's resolution.
  f.setPixelSize(static_cast<int>(std::lround(kProgramFontPoints * 96.0 / 72.0)));
  return MeasureOf(f);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const FontMeasure drawnFor = DrawnForMeasure();
  const FontMeasure m = MeasureOf(font);
  DialogBaseUnits base;
  // A font without usable measures leaves the default units, which also avoids a division by zero.
  if (drawnFor.averageWidth <= 0 || drawnFor.height <= 0 || m.averageWidth <= 0 || m.height <= 0) return base;
  // If the letters are 1.25 times as wide as the reference, a base of 8, for instance, becomes 10.
  // The lower limit of 1 keeps controls from collapsing to nothing.
  base.x = std::max(1, static_cast<int>(std::lround(base.x * m.averageWidth / drawnFor.averageWidth)));
  base.y = std::max(1, static_cast<int>(std::lround(base.y * m.height / drawnFor.height)));
  return base;
}

DialogBaseUnits DialogFontBaseUnits() {
  if (!qApp) return {};
  // Measured once per font (the dialogs ask for every control).
  static QString measuredKey;
  static DialogBaseUnits measured;
  const QFont font = QApplication::font();
  const QString key = font.key();
  // A changed application font has another key, so the next call measures again. The statics have
  // no lock, which fits use on the UI thread.
  if (key != measuredKey) {
    measured = BaseUnitsOf(font);
    measuredKey = key;
  }
  return measured;
}

void PaintBackground(QWidget* w, COLORREF colour) {
  QPalette pal = w->palette();
  // Both backgrounds must be set before KeepTextReadable, which reads them from this palette.
  pal.setColor(QPalette::Window, ToQColor(colour));
  pal.setColor(QPalette::Button, ToQColor(colour));
  // The texts drawn on it (labels, drop-down values) keep reading there
  // under a dark desktop.
  KeepTextReadable(pal, QPalette::Window, QPalette::WindowText);
  KeepTextReadable(pal, QPalette::Button, QPalette::ButtonText);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

QCheckBox* MakeSettingsCheck(QWidget* parent, int id, const std::string& text, const QFont& font) {
  auto* box = new QCheckBox(ToQString(text), parent);
  box->setObjectName(ControlName(id));
  box->setFont(font);
  QPalette pal = box->palette();
  SetThemedTextColour(pal, QPalette::WindowText, ToQColor(ColorBlack2()));
  SetThemedTextColour(pal, QPalette::ButtonText, ToQColor(ColorBlack2()));
  box->setPalette(pal);
  return box;
}

CColorStatic* MakeSettingsLabel(QWidget* parent, int id, const std::string& text, const QFont& font) {
  auto* label = new CColorStatic(ToQString(text), parent);
  label->setObjectName(ControlName(id));
  label->SetBkColor(ColorDialogGrey());
  label->SetTextColor(ColorBlack2());
  label->setFont(font);
  return label;
}

OkCancelButtons MakeOkCancelButtons(QDialog* dialog) {
  auto* ok = new CButtonST(QStringLiteral("OK"), dialog);
  ok->setObjectName(ControlName(IDOK));
  ok->setDefault(true);
  auto* cancel = new CButtonST(QStringLiteral("Abbrechen"), dialog);
  cancel->setObjectName(ControlName(IDCANCEL));
  // Push buttons in a dialog are auto-default from the start; without this, Enter would cancel
  // while the focus is on this button.
  cancel->setAutoDefault(false);
  // Only this button is connected here; OK is left to the caller.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {ok, cancel};
}

OkCancelButtons MakeOkCancelButtons(QDialog* dialog, int okX, int cancelX, int y) {
  OkCancelButtons b = MakeOkCancelButtons(dialog);
  b.first->setGeometry(DluX(okX), DluY(y), DluX(65), DluY(16));
  b.second->setGeometry(DluX(cancelX), DluY(y), DluX(65), DluY(16));
  return b;
}
