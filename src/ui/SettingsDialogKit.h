#pragma once
// Small pieces every settings dialog shares: controls named after their ids,
// the dialog grey on check boxes and labels, and pixel sizes of the dialog
// units the dialogs were drawn in.
#include <QCheckBox>
#include <QString>
#include <string>
#include <utility>

#include "core/ColourScheme.h"

class CButtonST;
class CColorStatic;
class QDialog;
class QFont;
class QWidget;

// The object name of control `id`: its number, "1434".
QString ControlName(int id);
// The control with that id under the widget; nullptr when there is none.
template <class T>
T* FindControl(const QWidget* parent, int id) {
  return parent ? parent->findChild<T*>(ControlName(id)) : nullptr;
}

// A check box of the settings dialogs: dialog-grey background, black text.
QCheckBox* MakeSettingsCheck(QWidget* parent, int id, const std::string& text, const QFont& font);
// A label in the dialog grey with black text.
CColorStatic* MakeSettingsLabel(QWidget* parent, int id, const std::string& text, const QFont& font);
// Paints a widget (a tab page, a check box) in a solid background colour.
void PaintBackground(QWidget* w, COLORREF colour);

// The base of the dialog units of a font in pixels: its average character
// width and its height. One unit across is a quarter of the width, one unit
// down an eighth of the height. The dialogs were drawn for a base of 6 x 13,
// which the program font (9 points at 96 dots an inch) gives; other fonts
// and sizes get a base in proportion to their measure against it.
struct DialogBaseUnits {
  int x = 6;
  int y = 13;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);
// The base of the dialogs' font: the program font every dialog takes.
DialogBaseUnits DialogFontBaseUnits();

// Dialog units of the dialogs' font in pixels.
inline int DluX(int units) { return units * DialogFontBaseUnits().x / 4; }
inline int DluY(int units) { return units * DialogFontBaseUnits().y / 8; }

// The "OK" and "Abbrechen" buttons of a dialog (ids IDOK and IDCANCEL, OK the
// default button); Abbrechen rejects the dialog. The caller places them and
// connects OK. Use as std::tie(ok_, cancel_) = MakeOkCancelButtons(this, ...).
using OkCancelButtons = std::pair<CButtonST*, CButtonST*>;
OkCancelButtons MakeOkCancelButtons(QDialog* dialog);
// The same, placed at dialog units (okX, y) and (cancelX, y), 65 x 16 each.
OkCancelButtons MakeOkCancelButtons(QDialog* dialog, int okX, int cancelX, int y);
