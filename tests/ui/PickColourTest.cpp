/*
 * Checks the custom colours PickColour offers, the colour it preselects and what it returns on OK
 * and on cancel. PickColour comes back after its dialog is closed, so a test first leaves a
 * callback with WhenModalShown, which reads or sets the dialog and then ends it.
 */
#include <QColorDialog>
#include <gtest/gtest.h>

#include "ui/PickColour.h"
#include "ui/QtColour.h"
#include "UiTestHelpers.h"

TEST(PickColour, CustomColoursAndPreselection) {
  const COLORREF initial = MakeRgb(12, 34, 56);
  std::vector<QColor> custom;
  QColor preselected;
  WhenModalShown([&](QWidget* w) {
    auto* dlg = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    for (int i = 0; i < QColorDialog::customCount(); ++i) custom.push_back(QColorDialog::customColor(i));
    preselected = dlg->currentColor();
    // Closes the dialog once its values are copied; the checks after the call use the copies, not
    // the dialog.
    dlg->reject();
  });
  EXPECT_EQ(PickColour(initial), initial);  // cancelled: exactly the colour given
  ASSERT_EQ(custom.size(), 16u);
  EXPECT_EQ(custom[0], QColor(255, 113, 113));
  EXPECT_EQ(custom[5], QColor(200, 200, 255));
  EXPECT_EQ(custom[11], QColor(190, 190, 190));
  EXPECT_EQ(custom[14], QColor(220, 220, 220));
  EXPECT_EQ(custom[15], QColor(12, 34, 56));  // the sixteenth is the initial colour
  EXPECT_EQ(preselected, QColor(12, 34, 56));
}

TEST(PickColour, OkReturnsTheChosenColour) {
  WhenModalShown([](QWidget* w) {
    auto* dlg = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    dlg->setCurrentColor(QColor(200, 113, 113));
    dlg->accept();
  });
  EXPECT_EQ(PickColour(MakeRgb(1, 2, 3)), MakeRgb(200, 113, 113));
}

TEST(PickColour, SlotsFollowTheInitialColour) {
  EXPECT_EQ(PickColourCustomSlot(15, MakeRgb(9, 9, 9)), MakeRgb(9, 9, 9));
  EXPECT_EQ(PickColourCustomSlot(6, MakeRgb(9, 9, 9)), MakeRgb(113, 255, 113));
}
