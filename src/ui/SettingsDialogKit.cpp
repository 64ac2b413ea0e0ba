#include "ui/SettingsDialogKit.h"

#include <QDialog>
#include <QFont>

#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/ODMessageBox.h"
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
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {ok, cancel};
}

OkCancelButtons MakeOkCancelButtons(QDialog* dialog, int okX, int cancelX, int y) {
  OkCancelButtons b = MakeOkCancelButtons(dialog);
  b.first->setGeometry(DluX(okX), DluY(y), DluX(65), DluY(16));
  b.second->setGeometry(DluX(cancelX), DluY(y), DluX(65), DluY(16));
  return b;
}
