// The main window's key for the developer view.
#include <QTest>

#include "app/TamaroDlg.h"
#include "core/DeveloperView.h"
#include "SettingsDialogFixture.h"

namespace {

class DeveloperViewKey : public SettingsDialogTest {
 protected:
  void TearDown() override {
    SetDeveloperView(false);
    SettingsDialogTest::TearDown();
  }
};

TEST_F(DeveloperViewKey, CtrlShiftF12SwitchesItOnForGood) {
  SetDeveloperView(false);
  TamaroDlg dlg;
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  QTest::keyClick(&dlg, Qt::Key_F12, Qt::ControlModifier);
  EXPECT_FALSE(DeveloperView());
  QTest::keyClick(&dlg, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(DeveloperView());
  QTest::keyClick(&dlg, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(DeveloperView());
}

}  // namespace
