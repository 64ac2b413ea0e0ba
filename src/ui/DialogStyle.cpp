/*
 * Builds a dialog's fonts and pens in one go in the constructor. One group of fonts derives from
 * the dialog's own font, mostly resized from a cell height to pixels; the other starts from the
 * program's font family with sizes in points and ignores the dialog's font.
 */
#include "ui/DialogStyle.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

namespace {

QFont FromDialogFont(const QFont& base, int cellHeight, int weight) {
  QFont f = base;
  f.setPixelSize(DialogStyle::CellHeightToPixelSize(cellHeight));
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

QFont ArialFont(double points, int weight) {
  QFont f(QString::fromLatin1(kProgramFontFamily));
  f.setPointSizeF(points);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

}  // namespace

void ApplyProgramFont(QApplication& app) {
  QFont f(QString::fromLatin1(kProgramFontFamily));
  f.setPointSizeF(kProgramFontPoints);
  app.setFont(f);
}

// Scales by em over cell height and rounds to the nearest pixel: 16 gives 14.32, so 14; 18 gives
// 16; 22 gives 19.69, so 20.
int DialogStyle::CellHeightToPixelSize(int cellHeight) {
  // Arial: ascent 1854 + descent 434 units per 2048-unit em.
  return static_cast<int>(std::lround(cellHeight * 2048.0 / 2288.0));
}

DialogStyle::DialogStyle(const QWidget* dialog) {
  // Without a dialog the default font and a fixed blue highlight are used.
  const QFont base = dialog ? dialog->font() : QFont();
  heavy_ = FromDialogFont(base, 16, 800);
  medium_ = FromDialogFont(base, 16, 500);
  normal_ = FromDialogFont(base, 16, 400);
  largeHeavy_ = FromDialogFont(base, 18, 800);
  title_ = FromDialogFont(base, 22, 800);
  underlined_ = base;
  underlined_.setUnderline(true);
  underlinedHeavy_ = FromDialogFont(base, 16, 800);
  underlinedHeavy_.setUnderline(true);
  greyPen_ = QPen(QColor(200, 200, 200), 2, Qt::SolidLine);
  const QColor highlight = dialog ? dialog->palette().color(QPalette::Highlight) : QColor(0, 120, 215);
  highlightPen_ = QPen(highlight, 4, Qt::SolidLine);
  arial_ = ArialFont(9.5, 400);
  largeArial_ = ArialFont(14.0, 400);
  boldArial_ = ArialFont(9.5, 800);
}
