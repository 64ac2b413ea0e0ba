/*
 * Lets the user pick a colour in Qt's own dialog and hands it back as a COLORREF. PickColour
 * refills Qt's shared custom slots on each call, because the last one follows the initial colour,
 * and does so before it builds the dialog that shows them.
 */
#include "ui/PickColour.h"

#include <QColorDialog>

#include "ui/QtColour.h"

COLORREF PickColourCustomSlot(int slot, COLORREF initial) {
  static const COLORREF kSlots[15] = {
      MakeRgb(255, 113, 113), MakeRgb(222, 113, 113), MakeRgb(200, 113, 113), MakeRgb(113, 113, 255),
      MakeRgb(113, 113, 222), MakeRgb(200, 200, 255), MakeRgb(113, 255, 113), MakeRgb(113, 222, 113),
      MakeRgb(255, 255, 113), MakeRgb(222, 222, 113), MakeRgb(255, 200, 255), MakeRgb(190, 190, 190),
      MakeRgb(200, 200, 200), MakeRgb(210, 210, 210), MakeRgb(220, 220, 220)};
  if (slot >= 0 && slot < 15) return kSlots[slot];
  // Slot 15 ends here, as does an index outside the table.
  return initial;
}

COLORREF PickColour(COLORREF initial, QWidget* parent) {
  // One set of custom colours for the whole program, as the dialog keeps it.
  const int slotCount = QColorDialog::customCount();
  for (int i = 0; i < slotCount && i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(PickColourCustomSlot(i, initial)));
  QColorDialog dlg(parent);
  dlg.setOption(QColorDialog::DontUseNativeDialog, true);
  dlg.setWindowTitle(QStringLiteral("Farbe"));
  dlg.setCurrentColor(ToQColor(initial));
  if (dlg.exec() != QDialog::Accepted) return initial;
  const QColor chosen = dlg.selectedColor();
  return chosen.isValid() ? FromQColor(chosen) : initial;
}
