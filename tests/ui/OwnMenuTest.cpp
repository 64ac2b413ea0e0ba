/*
 * Converts small Qt menus with COwnMenu and checks the item records it keeps as well as the sizes
 * and pixels it paints. The tests that read geometry or pixels convert first, then show the menu
 * and wait until it is exposed, because there is nothing to measure before that. The last test
 * measures the texts under the light desktop and uses the result as the yardstick for the dark
 * one.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/COwnMenu.h"
#include "ui/QtColour.h"
#include "TextContrast.h"
#include "UiTestHelpers.h"

namespace {

// The order of the calls fixes the indices the tests use: Items()[0] is open, [1] sound, [2] the
// separator, [3] the submenu entry and [4] quit. Declare a TestMenu before the COwnMenu that gets
// its address, so that the menu is destroyed last.
struct TestMenu {
  TestMenu() {
    open = menu.addAction(QStringLiteral("&Öffnen"));
    sound = menu.addAction(QStringLiteral("Ton"));
    sound->setCheckable(true);
    sound->setChecked(true);
    sound->setEnabled(false);
    sep = menu.addSeparator();
    sub = menu.addMenu(QStringLiteral("&Ansicht"));
    sub->addAction(QStringLiteral("Große Schrift"));
    quit = menu.addAction(QStringLiteral("Beenden\tAlt+F4"));
  }
  // The menu owns the actions and the submenu it creates, so the raw pointers below are valid as
  // long as this member lives.
  QMenu menu;
  QAction *open, *sound, *sep, *quit;
  QMenu* sub;
};

// QRect::right() and bottom() still lie inside the rectangle, hence <= in both loops: a 14 by 20
// box visits 280 pixels.
int CountPixels(const QImage& img, QRect r, const std::function<bool(QColor)>& pred) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += pred(img.pixelColor(x, y)) ? 1 : 0;
  return n;
}

}  // namespace

TEST(OwnMenu, ConversionRecordsEveryItemAndSubmenu) {
  TestMenu t;
  COwnMenu own(&t.menu);
  own.ConvertToOwnerDraw(0);
  ASSERT_EQ(own.Items().size(), 5u);
  EXPECT_EQ(own.Items()[0]->text, "Öffnen");
  // Compared for equality, so no further state bit may be set.
  EXPECT_EQ(own.Items()[1]->state, kMenuStateChecked | kMenuStateGrayed);
  EXPECT_EQ(own.Items()[2]->state, kMenuStateSeparator);
  EXPECT_EQ(own.Items()[3]->popup, 1);
  EXPECT_EQ(own.Items()[4]->text, "Beenden    Alt+F4");
  ASSERT_EQ(own.Submenus().size(), 1u);
  EXPECT_EQ(own.Submenus()[0]->Items()[0]->text, "Große Schrift");
  EXPECT_EQ(own.ItemFor(t.quit), own.Items()[4].get());
}

TEST(OwnMenu, ItemHeightsAndWidths) {
  TestMenu t;
  COwnMenu own(&t.menu);
  own.ConvertToOwnerDraw(0);
  t.menu.popup(QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.menu));
  EXPECT_EQ(t.menu.actionGeometry(t.open).height(), 20);
  EXPECT_EQ(t.menu.actionGeometry(t.sep).height(), 5);
  EXPECT_EQ(t.menu.actionGeometry(t.sub->menuAction()).height(), 20);
  // All items are as wide as the widest, "Beenden" + four blanks + "Alt+F4".
  EXPECT_GE(t.menu.actionGeometry(t.open).width(), 8 * 17 + 5);
  t.menu.close();
}

TEST(OwnMenu, LookOfTheItems) {
  TestMenu t;
  COwnMenu own(&t.menu);
  own.ConvertToOwnerDraw(0);
  t.menu.popup(QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.menu));
  t.menu.setActiveAction(t.quit);
  // The picture has the menu's own coordinates, so at a device pixel ratio of 1 the action
  // rectangles index it directly.
  const QImage img = t.menu.grab().toImage();
  img.save(ScreenshotPath(QStringLiteral("menu.png")));

  const QRect open = t.menu.actionGeometry(t.open);
  EXPECT_EQ(img.pixelColor(open.left(), open.top() + 10), QColor(246, 245, 244));  // band, left
  EXPECT_EQ(img.pixelColor(open.left() + 19, open.top() + 10), QColor(214, 210, 254));
  EXPECT_EQ(img.pixelColor(open.right() - 2, open.top() + 2), QColor(249, 248, 247));

  // Selected: black frame, lavender inside, over the band too.
  const QRect quit = t.menu.actionGeometry(t.quit);
  EXPECT_EQ(img.pixelColor(quit.left(), quit.top() + 10), QColor(0, 0, 0));
  EXPECT_EQ(img.pixelColor(quit.left() + 3, quit.top() + 10), QColor(210, 210, 255));
  EXPECT_EQ(img.pixelColor(quit.right() - 1, quit.top() + 10), QColor(0, 0, 0));

  // Checked and grayed: a dark check mark, the text in the disabled grey,
  // readable on the menu background (at least 3:1) yet not black.
  const QRect sound = t.menu.actionGeometry(t.sound);
  // value() is the largest of the three colour components, so below 80 means that red, green and
  // blue are all dark.
  EXPECT_GT(CountPixels(img, QRect(sound.left() + 6, sound.top(), 14, 20), [](QColor c) { return c.value() < 80; }), 5);
  // Starts at column 25, past the check mark box of columns 6 to 19, so the dark mark cannot pass
  // for text.
  const QRect textArea(sound.left() + 25, sound.top(), 60, 20);
  const QColor darkest = DarkestPixel(img, textArea);
  EXPECT_GE(darkest.value(), ToQColor(ColorDisabledText()).value());
  EXPECT_GE(ContrastRatio(darkest, QColor(249, 248, 247)), 3.0);

  // A one-pixel frame around the menu, the items inside it.
  const QColor frame(128, 128, 128);
  EXPECT_EQ(img.pixelColor(0, img.height() / 2), frame);
  EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() / 2), frame);
  EXPECT_EQ(img.pixelColor(img.width() / 2, 0), frame);
  EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 1), frame);
  EXPECT_EQ(open.left(), 1);
  EXPECT_EQ(open.top(), 1);

  // Etched separator along the top of its text area.
  const QRect sep = t.menu.actionGeometry(t.sep);
  EXPECT_EQ(img.pixelColor(sep.left() + 30, sep.top() + 1), QColor(160, 160, 160));
  EXPECT_EQ(img.pixelColor(sep.left() + 30, sep.top() + 2), QColor(255, 255, 255));
  t.menu.close();
}

TEST(OwnMenu, MenuBarItems) {
  QMenuBar bar;
  QMenu* file = bar.addMenu(QStringLiteral("&Datei"));
  file->addAction(QStringLiteral("Beenden"));
  COwnMenu own(&bar);
  own.ConvertToOwnerDraw(1);
  bar.resize(400, 30);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  const QRect r = bar.actionGeometry(file->menuAction());
  EXPECT_EQ(r.height(), 20);
  // "Datei" has five letters, which gives 45; the mnemonic ampersand adds no width.
  EXPECT_EQ(r.width(), 8 * 5 + 5);
  ASSERT_EQ(own.Items().size(), 1u);
  EXPECT_EQ(own.Items()[0]->topLevel, 1);
  ASSERT_EQ(own.Submenus().size(), 1u);
  EXPECT_EQ(own.Submenus()[0]->Items()[0]->topLevel, 0);
}

// Under a dark desktop the items, drawn on the menu's own light background,
// read as under a light one.
TEST(OwnMenu, TextsReadUnderADarkDesktop) {
  auto measure = [](const char* picture, const std::vector<textcontrast::MeasuredText>* light) {
    TestMenu t;
    COwnMenu own(&t.menu);
    own.ConvertToOwnerDraw(0);
    t.menu.popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&t.menu));
    t.menu.setActiveAction(t.quit);
    std::vector<textcontrast::MeasuredText> texts;
    // Without a yardstick the texts are measured and returned; with one they are compared and the
    // returned vector stays empty.
    if (light)
      textcontrast::ExpectEveryTextReadable(&t.menu, picture, *light, {QStringLiteral("Beenden")});
    else
      texts = textcontrast::MeasureTexts(&t.menu);
    t.menu.close();
    return texts;
  };
  // Must be finished before the next object exists, since that one lasts to the end of the test.
  const std::vector<textcontrast::MeasuredText> light = measure(nullptr, nullptr);
  const ScopedDarkDesktop dark;
  measure("menu_dark.png", &light);
}
