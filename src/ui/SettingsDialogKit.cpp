#include "ui/SettingsDialogKit.h"

#include <QFont>

#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/QtColour.h"

QString ControlName(int id) { return QString::number(id); }

void PaintBackground(QWidget* w, COLORREF colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ToQColor(colour));
  pal.setColor(QPalette::Button, ToQColor(colour));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

QCheckBox* MakeSettingsCheck(QWidget* parent, int id, const std::string& text, const QFont& font) {
  auto* box = new QCheckBox(ToQString(text), parent);
  box->setObjectName(ControlName(id));
  box->setFont(font);
  QPalette pal = box->palette();
  pal.setColor(QPalette::WindowText, ToQColor(ColorBlack2()));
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
