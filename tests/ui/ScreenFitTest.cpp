// Windows on the dealer's screen and font: the dialog units follow the
// font, a window larger than the screen scrolls or shrinks and stays on it,
// buttons of one row make room for each other, labels get their text's
// height, and the menu bar measures its items with its font.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "UiTestHelpers.h"
#include "ui/COwnMenu.h"
#include "ui/CButtonST.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/ScreenFit.h"
#include "ui/SettingsDialogKit.h"

namespace {

QFont ProgramFontOfPixels(int pixels) {
  QFont f(QString::fromLatin1(kProgramFontFamily));
  f.setPixelSize(pixels);
  return f;
}

}  // namespace

// One unit across is a quarter of the font's average character width, one
// down an eighth of its height; the dialogs were drawn for 6 x 13 at the
// program font of 12 pixels, and other sizes have a base in proportion.
TEST(DialogUnits, FollowTheFontInProportionToTheProgramFont) {
  struct Case {
    int pixels;
    int x, y;
  };
  const Case cases[] = {{12, 6, 13}, {16, 8, 17}, {24, 12, 26}};
  for (const Case& c : cases) {
    const DialogBaseUnits base = BaseUnitsOf(ProgramFontOfPixels(c.pixels));
    EXPECT_EQ(base.x, c.x) << c.pixels << " px";
    EXPECT_EQ(base.y, c.y) << c.pixels << " px";
  }
}

// At the program font the units are the ones the dialogs were drawn in:
// the Mobile car dialog, 929 x 494 units, stays 1393 x 802 pixels; with a
// font of 16 pixels everything grows by a third.
TEST(DialogUnits, TheDialogsFontSetsThePixels) {
  const QFont was = QApplication::font();
  ASSERT_EQ(was.pointSizeF(), kProgramFontPoints);
  EXPECT_EQ(DluX(929), 1393);
  EXPECT_EQ(DluY(494), 802);
  EXPECT_EQ(DluX(65), 97);
  EXPECT_EQ(DluY(16), 26);
  QApplication::setFont(ProgramFontOfPixels(16));
  EXPECT_EQ(DluX(929), 929 * 8 / 4);
  EXPECT_EQ(DluY(494), 494 * 17 / 8);
  QApplication::setFont(was);
  EXPECT_EQ(DluX(929), 1393);
}

// Buttons of a row that reach over each other move apart; a row past the
// right edge comes back; rows apart and buttons apart stay where they are.
TEST(ScreenFit, ButtonsOfOneRowMakeRoom) {
  struct Button {
    int x, y, width;
  };
  struct Case {
    const char* name;
    std::vector<Button> before;
    std::vector<Button> after;
  };
  // Parent 300 x 100, buttons 20 high, 4 pixels between buttons that moved.
  const Case cases[] = {
      {"apart", {{10, 70, 80}, {100, 70, 80}}, {{10, 70, 80}, {100, 70, 80}}},
      {"over the next", {{10, 70, 120}, {100, 70, 80}}, {{10, 70, 120}, {134, 70, 80}}},
      {"over two", {{10, 70, 150}, {100, 70, 60}, {170, 70, 60}}, {{10, 70, 150}, {164, 70, 60}, {228, 70, 60}}},
      {"past the edge", {{10, 70, 130}, {120, 70, 80}, {200, 70, 80}}, {{2, 70, 130}, {136, 70, 80}, {220, 70, 80}}},
      {"other rows", {{10, 10, 120}, {100, 70, 80}}, {{10, 10, 120}, {100, 70, 80}}},
  };
  // "past the edge": 130 at 10 pushes the second to 144 and the third to
  // 228, which ends past 299; the third comes back to end at 299 (220), the
  // second to end 4 before it (136 .. 215), the first to end at 131 (2).
  for (const Case& c : cases) {
    QWidget parent;
    parent.resize(300, 100);
    std::vector<QPushButton*> buttons;
    for (const Button& b : c.before) {
      buttons.push_back(new QPushButton(&parent));
      buttons.back()->setGeometry(b.x, b.y, b.width, 20);
    }
    MakeRoomInButtonRows(&parent);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Button& want = c.after[i];
      EXPECT_EQ(buttons[i]->geometry(), QRect(want.x, want.y, want.width, 20)) << c.name << " button " << i;
    }
  }
}

// A label lower than its font grows to its text's height around its middle;
// one tall enough keeps its place.
TEST(ScreenFit, LabelsGetTheHeightOfTheirText) {
  QWidget page;
  page.resize(300, 200);
  auto* low = new QLabel(QStringLiteral("Anhängerkupplung"), &page);
  low->setFont(ProgramFontOfPixels(19));
  low->setGeometry(10, 50, 200, 16);
  auto* tall = new QLabel(QStringLiteral("Freitext"), &page);
  tall->setGeometry(10, 100, 200, 40);
  EXPECT_EQ(RaiseControlsToTheirTexts(&page), 1);
  const int need = QFontMetrics(low->font()).height();
  ASSERT_GT(need, 16);
  EXPECT_EQ(low->height(), need);
  EXPECT_EQ(low->y(), 50 - (need - 16) / 2);
  EXPECT_EQ(tall->geometry(), QRect(10, 100, 200, 40));
}

namespace {

// A fixed dialog with a form reaching its bottom right corner and "OK" and
// "Abbrechen" below it, as the agent dialogs are built.
struct BigDialog {
  explicit BigDialog(QSize size) {
    dialog.setFixedSize(size);
    field = new QLabel(QStringLiteral("Freitext"), &dialog);
    field->setGeometry(size.width() - 110, size.height() - 70, 100, 20);
    std::tie(ok, cancel) = MakeOkCancelButtons(&dialog);
    ok->setGeometry(size.width() - 200, size.height() - 35, 90, 25);
    cancel->setGeometry(size.width() - 100, size.height() - 35, 90, 25);
  }
  QDialog dialog;
  QLabel* field;
  CButtonST *ok, *cancel;
};

}  // namespace

// Larger than the screen: the form scrolls inside a window that stands
// within the screen's area, "OK" and "Abbrechen" in sight below it, and the
// far corner of the form can be scrolled to.
TEST(ScreenFit, AFixedWindowLargerThanTheScreenScrollsWithItsButtonsInSight) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  BigDialog big(area.size() + QSize(400, 300));
  EXPECT_TRUE(KeepWindowOnScreen(&big.dialog));
  big.dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&big.dialog));
  EXPECT_TRUE(area.contains(big.dialog.frameGeometry())) << "frame outside the screen";
  EXPECT_TRUE(InSight(&big.dialog, big.ok));
  EXPECT_TRUE(InSight(&big.dialog, big.cancel));
  EXPECT_FALSE(big.ok->geometry().intersects(big.cancel->geometry()));
  auto* scroll = big.dialog.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(InSight(&big.dialog, big.field));
  scroll->ensureWidgetVisible(big.field);
  EXPECT_TRUE(InSight(&big.dialog, big.field));
  // The form keeps its own layout: the field where it was drawn.
  EXPECT_EQ(big.field->geometry().topLeft(), QPoint(area.width() + 400 - 110, area.height() + 300 - 70));
  // Shown again, it stays the same.
  big.dialog.hide();
  EXPECT_FALSE(KeepWindowOnScreen(&big.dialog));
  EXPECT_EQ(big.dialog.findChildren<QScrollArea*>().size(), 1);
}

// A window that fits keeps its size and controls; a resizable one too large
// shrinks to the screen; either is moved back from past the screen's edges.
TEST(ScreenFit, WindowsThatFitStayAndResizableOnesShrink) {
  EXPECT_TRUE(WindowRoom(nullptr).isNull());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

  BigDialog small(QSize(400, 300));
  small.dialog.move(area.right() - 100, area.bottom() - 50);
  EXPECT_FALSE(KeepWindowOnScreen(&small.dialog));
  EXPECT_EQ(small.dialog.size(), QSize(400, 300));
  EXPECT_EQ(small.dialog.findChild<QScrollArea*>(), nullptr);
  EXPECT_EQ(small.ok->parentWidget(), &small.dialog);
  small.dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&small.dialog));
  EXPECT_TRUE(area.contains(small.dialog.frameGeometry()));

  QMainWindow window;
  window.setMinimumSize(area.width() + 100, 200);
  window.resize(area.width() + 200, area.height() + 200);
  EXPECT_TRUE(KeepWindowOnScreen(&window));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(area.contains(window.frameGeometry()));
  EXPECT_EQ(window.findChild<QScrollArea*>(), nullptr);
}

// The menu bar's items are as wide and high as their texts at any font; at
// the program font they keep the plan's 8 pixels a character + 5 and 20.
TEST(OwnMenu, MenuBarItemsAreMeasuredWithTheFont) {
  struct Case {
    int pixels;
    bool planned;
  };
  for (const Case c : {Case{12, true}, Case{22, false}}) {
    QMenuBar bar;
    bar.setFont(ProgramFontOfPixels(c.pixels));
    QMenu* search = bar.addMenu(QStringLiteral("&Fahrzeugsuche"));
    search->addAction(QStringLiteral("Beenden"));
    COwnMenu own(&bar);
    own.ConvertToOwnerDraw(1);
    bar.resize(600, 40);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QRect r = bar.actionGeometry(search->menuAction());
    const QFontMetrics fm(bar.font());
    if (c.planned) {
      EXPECT_EQ(r.width(), 8 * 13 + 5);
      EXPECT_EQ(r.height(), 20);
    } else {
      EXPECT_GE(r.width(), 5 + fm.horizontalAdvance(QStringLiteral("Fahrzeugsuche")) + 5) << c.pixels << " px";
      EXPECT_GE(r.height(), fm.height()) << c.pixels << " px";
    }
  }
}
