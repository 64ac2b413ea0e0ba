/*
 * Checks the look of themed buttons, a coloured label, a coloured dialog and a dialog's set of
 * fonts and pens, through getters and through pixels of grabbed images. Each button test builds
 * its own ButtonRow, which styles and shows three buttons and parks the focus in a text field. The
 * test then puts a button into a state by hover events, setDown or setFocus and reads one pixel
 * near its corner for the background and one on its bottom edge for the accent stripe. The label
 * and dialog tests grab the widget without showing it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/ColorDialog.h"
#include "ui/DialogStyle.h"
#include "ui/QtColour.h"
#include "UiTestHelpers.h"

namespace {

// sendEvent delivers before it returns, so the hover state is in place for the next line and the
// event can live on the stack. The real mouse pointer isn't moved.
void Hover(QWidget* w, bool in) {
  if (in) {
    QEnterEvent ev(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(w, &ev);
  } else {
    QEvent ev(QEvent::Leave);
    QCoreApplication::sendEvent(w, &ev);
  }
}

// A window with three themed buttons and a field that holds the focus.
struct ButtonRow {
  ButtonRow() {
    window.resize(400, 60);
    field = new QLineEdit(&window);
    field->setGeometry(0, 0, 80, 25);
    plain = new CButtonST(QStringLiteral("Farbe"), &window);
    ok = new CButtonST(QStringLiteral("OK"), &window);
    cancel = new CButtonST(QStringLiteral("Abbrechen"), &window);
    plain->setGeometry(100, 20, 90, 25);
    ok->setGeometry(200, 20, 90, 25);
    cancel->setGeometry(300, 20, 90, 25);
    plain->ApplyStyle();
    ok->ApplyOkStyle();
    cancel->ApplyCancelStyle();
    window.show();
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, so this wait comes before setFocus. It
    // is EXPECT because gtest's ASSERT macros can't be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // A focused button turns white and may show its stripe, so the focus rests here to let all
    // three start in the resting look.
    field->setFocus();
  }
  // Owns the field and the buttons as their Qt parent; the pointers below are valid only as long
  // as it lives.
  QWidget window;
  QLineEdit* field;
  CButtonST *plain, *ok, *cancel;
};

// Middle of the lowest pixel row, where the accent stripe is drawn; without a stripe it gives the
// background.
QColor BottomPixel(CButtonST* b) {
  const QImage img = b->grab().toImage();
  return img.pixelColor(img.width() / 2, img.height() - 1);
}
QColor CornerPixel(CButtonST* b) { return b->grab().toImage().pixelColor(2, 2); }

}  // namespace

TEST(ButtonTheme, FontsIconsAndDefault) {
  ButtonRow row;
  EXPECT_EQ(row.plain->font().family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(row.plain->font().pointSizeF(), 9.0);
  EXPECT_EQ(row.ok->font().pointSizeF(), 9.5);
  EXPECT_EQ(row.cancel->font().pointSizeF(), 9.5);
  EXPECT_TRUE(row.plain->icon().isNull());
  EXPECT_FALSE(row.ok->icon().isNull());
  EXPECT_EQ(row.ok->iconSize(), QSize(16, 16));
  EXPECT_TRUE(row.ok->isDefault());
  EXPECT_FALSE(row.cancel->isDefault());
  EXPECT_TRUE(row.ok->isFlat());
}

TEST(ButtonTheme, GreyOutsideWhiteUnderTheMouse) {
  ButtonRow row;
  EXPECT_EQ(CornerPixel(row.plain), QColor(160, 160, 160));
  Hover(row.plain, true);
  EXPECT_TRUE(row.plain->IsHovered());
  EXPECT_EQ(CornerPixel(row.plain), QColor(255, 255, 255));
  Hover(row.plain, false);
  EXPECT_EQ(CornerPixel(row.plain), QColor(160, 160, 160));
}

TEST(ButtonTheme, AccentStripeOnlyWhileHoveredPressedOrFocused) {
  ButtonRow row;
  EXPECT_EQ(BottomPixel(row.ok), QColor(160, 160, 160));
  Hover(row.ok, true);
  EXPECT_EQ(BottomPixel(row.ok), QColor(76, 217, 100));
  // Hover ends before the press begins, so that each of the three causes is shown to bring the
  // stripe on its own.
  Hover(row.ok, false);
  row.ok->setDown(true);
  EXPECT_EQ(BottomPixel(row.ok), QColor(76, 217, 100));
  row.ok->setDown(false);
  row.cancel->setFocus();
  // Without real focus the two pixel checks below would fail for a misleading reason, so the test
  // stops here.
  ASSERT_TRUE(row.cancel->hasFocus());
  EXPECT_EQ(BottomPixel(row.cancel), QColor(255, 59, 48));
  EXPECT_EQ(CornerPixel(row.cancel), QColor(255, 255, 255));
  // The plain theme never shows a stripe.
  row.plain->setFocus();
  // Focused and hovered at once, the plain button still has plain white on its bottom edge.
  Hover(row.plain, true);
  EXPECT_EQ(BottomPixel(row.plain), QColor(255, 255, 255));
  EXPECT_FALSE(row.plain->ShowsAccent());
}

TEST(ButtonTheme, IconsAreDrawn) {
  ButtonRow row;
  const QImage ok = row.ok->grab().toImage();
  const QImage cancel = row.cancel->grab().toImage();
  auto count = [](const QImage& img, auto pred) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += pred(img.pixelColor(x, y)) ? 1 : 0;
    return n;
  };
  // The button must be neither hovered, pressed nor focused here: the stripe's green (76, 217,
  // 100) passes this test too, and a stripe across 90 pixels could reach the count of 30 without
  // any icon. The same holds for the red of the cancel button. The loose bounds leave room for
  // smoothed icon edges.
  EXPECT_GT(count(ok, [](QColor c) { return c.green() > 180 && c.red() < 120 && c.blue() < 140; }), 30);
  EXPECT_GT(count(cancel, [](QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }), 30);
}

TEST(CColorStatic, DefaultsAndColours) {
  CColorStatic s(QStringLiteral("Status"), nullptr);
  s.resize(80, 20);
  EXPECT_EQ(ToQColor(s.GetBkColor()), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(s.GetTextColor(), 0u);
  // In an 80 x 20 label this point is close to the bottom right corner, clear of the short text.
  EXPECT_EQ(s.grab().toImage().pixelColor(78, 18), QApplication::palette().color(QPalette::Button));
  // Two colours in a row: the brush and the painted pixel must follow the last one.
  s.SetBkColor(ColorGreen());
  s.SetBkColor(ColorAmber());
  EXPECT_EQ(s.BackgroundBrush().color(), QColor(255, 204, 0));
  EXPECT_EQ(s.grab().toImage().pixelColor(78, 18), QColor(255, 204, 0));
  s.SetTextColor(MakeRgb(0, 0, 255));
  EXPECT_EQ(s.palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST(ColorDialog, RedUntilTheDialogSetsItsColour) {
  ColorDialog d;
  d.resize(200, 100);
  auto* check = new QCheckBox(QStringLiteral("E-Mail senden"), &d);
  check->setGeometry(10, 10, 150, 20);
  // Red sits in the lowest byte of these colour values, so 0x0000FF is the pure red that the next
  // line reads as (255, 0, 0).
  EXPECT_EQ(d.GetBackgroundColour(), 0x0000FFu);
  EXPECT_EQ(d.grab().toImage().pixelColor(190, 90), QColor(255, 0, 0));
  d.SetBackgroundColour(ColorDialogGrey());
  const QImage img = d.grab().toImage();
  EXPECT_EQ(img.pixelColor(190, 90), QColor(235, 235, 235));
  EXPECT_EQ(img.pixelColor(158, 12), QColor(235, 235, 235));  // behind the check box
}

TEST(ColorDialog, OneBrushForManyRepaints) {
  ColorDialog d;
  d.SetBackgroundColour(ColorDialogGrey());
  d.resize(100, 50);
  for (int i = 0; i < 20; ++i) d.grab();
  // Counted after a first round of painting, so brushes made while starting up don't matter. The
  // next 20 paints must add none, and a new colour exactly one.
  const int made = d.BrushesMade();
  for (int i = 0; i < 20; ++i) d.grab();
  EXPECT_EQ(d.BrushesMade(), made);
  d.SetBackgroundColour(ColorLightGrey());
  d.grab();
  EXPECT_EQ(d.BrushesMade(), made + 1);
}

TEST(DialogStyle, FontsFromTheDialogFontAndArial) {
  QWidget dialog;
  QFont base(QStringLiteral("Liberation Sans"));
  // Size and italics are set here as marks to find again in the derived fonts: the title font
  // keeps the italics, the underlined font the 8 points.
  base.setPointSize(8);
  base.setItalic(true);
  dialog.setFont(base);
  DialogStyle s(&dialog);
  EXPECT_EQ(s.GetHeavyFont().pixelSize(), DialogStyle::CellHeightToPixelSize(16));
  EXPECT_EQ(s.GetHeavyFont().weight(), 800);
  EXPECT_EQ(s.GetMediumFont().weight(), 500);
  EXPECT_EQ(s.GetNormalFont().weight(), 400);
  EXPECT_EQ(s.GetLargeHeavyFont().pixelSize(), DialogStyle::CellHeightToPixelSize(18));
  EXPECT_EQ(s.GetTitleFont().pixelSize(), DialogStyle::CellHeightToPixelSize(22));
  EXPECT_TRUE(s.GetTitleFont().italic());  // the rest of the dialog font carries over
  EXPECT_FALSE(s.GetTitleFont().underline());
  EXPECT_TRUE(s.GetUnderlinedFont().underline());
  EXPECT_EQ(s.GetUnderlinedFont().pointSize(), 8);
  EXPECT_EQ(s.GetArialFont().pointSizeF(), 9.5);
  EXPECT_EQ(s.GetLargeArialFont().pointSizeF(), 14.0);
  EXPECT_EQ(s.GetBoldArialFont().weight(), 800);
  EXPECT_EQ(s.GetGreyPen().width(), 2);
  EXPECT_EQ(s.GetGreyPen().color(), QColor(200, 200, 200));
  EXPECT_EQ(s.GetHighlightPen().width(), 4);
  // The size checks above use this same function for their expected values, so only this fixed
  // pair, 16 to 14, would notice a wrong conversion.
  EXPECT_EQ(DialogStyle::CellHeightToPixelSize(16), 14);
}
