#pragma once
// The fonts and pens a dialog sets on its controls. Made when the dialog
// opens from the dialog's own font, dropped when it closes. The accessors
// keep ownership.
#include <QFont>
#include <QPen>

class QApplication;
class QWidget;

// The one font family of the program: menus, list headers, labels and buttons
// (Liberation Sans has Arial's metrics).
inline constexpr const char* kProgramFontFamily = "Liberation Sans";
inline constexpr double kProgramFontPoints = 9.0;
// Makes the program font the application's font, so that every widget that
// sets none of its own (menus, list headers, the system's dialogs) uses it.
// Called once at start, after the QApplication exists.
void ApplyProgramFont(QApplication& app);

class DialogStyle {
 public:
  explicit DialogStyle(const QWidget* dialog);

  const QFont& GetHeavyFont() const { return heavy_; }            // height 16, weight 800
  const QFont& GetMediumFont() const { return medium_; }          // height 16, weight 500
  const QFont& GetNormalFont() const { return normal_; }          // height 16, weight 400
  const QFont& GetLargeHeavyFont() const { return largeHeavy_; }  // height 18, weight 800
  const QFont& GetTitleFont() const { return title_; }            // height 22, weight 800
  const QFont& GetUnderlinedFont() const { return underlined_; }  // the dialog font, underlined
  const QPen& GetGreyPen() const { return greyPen_; }             // solid, 2, RGB 200, 200, 200
  const QPen& GetHighlightPen() const { return highlightPen_; }   // solid, 4, highlight colour
  const QFont& GetArialFont() const { return arial_; }            // Arial 9.5 pt
  const QFont& GetLargeArialFont() const { return largeArial_; }  // Arial 14 pt
  const QFont& GetBoldArialFont() const { return boldArial_; }    // Arial 9.5 pt, weight 800
  // The message boxes' name for the bold Arial font.
  const QFont& GetBoldFont() const { return boldArial_; }

  // Pixel size of a font whose character cell is `cellHeight` pixels high
  // (the heights above are cell heights; Liberation Sans has Arial's metrics).
  static int CellHeightToPixelSize(int cellHeight);

 private:
  QFont heavy_, medium_, normal_, largeHeavy_, title_, underlined_, underlinedHeavy_;
  QPen greyPen_, highlightPen_;
  QFont arial_, largeArial_, boldArial_;
};
