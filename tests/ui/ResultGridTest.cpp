// The main window's multi-line hit view: the design-element list with its
// row limit, and a click on a row's link arriving as an action.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "SettingsDialogFixture.h"
#include "app/MainLayout.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/LogoTable.h"

namespace {

class ResultGrid : public SettingsDialogTest {};

TEST_F(ResultGrid, MultiLineViewShowsVehicleRowsAndSendsTheirActions) {
  theConfig.showVehicleDetailList = true;
  TamaroDlg dlg;
  dlg.OnInitDialog();
  ASSERT_EQ(dlg.Control(IDC_RESULTGRID), dlg.ResultGrid());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_TRUE(dlg.ResultGrid()->isVisible());

  auto car = std::make_shared<CarContainer>();
  car->Make = "Audi";
  car->Model = "A4";
  car->Ort = "80331 München";
  car->Boerse = "AutoScout24";
  dlg.ResultModel()->BuildVehicleRow(car, true, 0);
  EXPECT_EQ(car->logo, LogoTable::ForName("Audi"));
  for (int i = 0; i < 3; ++i) dlg.ResultModel()->BuildVehicleRow(std::make_shared<CarContainer>(), true, 0);
  ASSERT_EQ(dlg.ResultModel()->RowOf(car->guid), 3);

  QSignalSpy actions(dlg.ResultGrid(), &CZRListCtrl::action);
  dlg.ResultGrid()->scrollTo(dlg.ResultModel()->index(3, 2));
  const QRect cell = dlg.ResultGrid()->visualRect(dlg.ResultModel()->index(3, 2));
  ASSERT_TRUE(dlg.ResultGrid()->viewport()->rect().contains(cell.topLeft() + QPoint(30, 50)));
  QTest::mouseClick(dlg.ResultGrid()->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(30, 50));
  ASSERT_EQ(actions.count(), 1);
  EXPECT_EQ(actions[0][0].toInt(), 1);
  EXPECT_EQ(actions[0][1].toInt(), 3);
}

}  // namespace
