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
#include "platform/TextCodec.h"
#include "resultlist/LogoTable.h"
#include "ui/DialogStyle.h"
#include "UiTestHelpers.h"

namespace {

// Adds nothing to the base fixture; it gives these tests their own suite name.
class ResultGrid : public SettingsDialogTest {};

TEST_F(ResultGrid, MultiLineViewShowsVehicleRowsAndSendsTheirActions) {
  // Has to be set before the window is built and initialised, so that the multi-line view is in
  // use from the start.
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
  // The last argument is the row to insert at. The car goes in at 0, and the three empty hits that
  // follow, also at 0, push it down to row 3.
  dlg.ResultModel()->BuildVehicleRow(car, true, 0);
  // The test sets only the make; the logo is filled in while the row is built.
  EXPECT_EQ(car->logo, LogoTable::ForName("Audi"));
  for (int i = 0; i < 3; ++i) dlg.ResultModel()->BuildVehicleRow(std::make_shared<CarContainer>(), true, 0);
  ASSERT_EQ(dlg.ResultModel()->RowOf(car->guid), 3);

  QSignalSpy actions(dlg.ResultGrid(), &CZRListCtrl::action);
  // visualRect answers in viewport coordinates, so the row is scrolled into view first; otherwise
  // the click could land outside the visible part.
  dlg.ResultGrid()->scrollTo(dlg.ResultModel()->index(3, 2));
  const QRect cell = dlg.ResultGrid()->visualRect(dlg.ResultModel()->index(3, 2));
  // The click goes 30 pixels right of and 50 below the cell's top left corner. Checking that point
  // first keeps a layout problem from showing up as a missing signal.
  ASSERT_TRUE(dlg.ResultGrid()->viewport()->rect().contains(cell.topLeft() + QPoint(30, 50)));
  QTest::mouseClick(dlg.ResultGrid()->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(30, 50));
  ASSERT_EQ(actions.count(), 1);
  EXPECT_EQ(actions[0][0].toInt(), 1);
  // The second argument is the row, 3, the same one RowOf gave for the car.
  EXPECT_EQ(actions[0][1].toInt(), 3);
}

// A TruckScout24 hit fills only the vehicle's own name: its row in the
// real window's multi-line list shows that name whole over the facts, and
// the body "Sattelzugmaschine" whole in its cell.
TEST_F(ResultGrid, TruckScoutHitShowsItsNameInTheMultiLineList) {
  theConfig.showVehicleDetailList = true;
  TamaroDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto truck = std::make_shared<CarContainer>();
  truck->Autoname = "MAN TGX 18.510 4x2 BLS XLX";
  // The escapes are single bytes, as with the sharp s and the umlaut below. A hex escape takes in
  // every hex digit after it, so a text with a letter from a to f right behind one has to be split
  // into two literals.
  truck->Preis = "89.900 \x80";
  truck->EZ = "03/2021";
  truck->KM = "312.000 km";
  truck->KW = "375 kW (510 PS)";
  truck->Aufbau = "Sattelzugmaschine";
  truck->Getriebeart = "Automatik";
  truck->Kraftstoff = "Diesel";
  truck->Farbe = "Wei\xDF";
  truck->EmissionClass = "Euro 6";
  truck->Ort = "D-41061 M\xF6nchengladbach";
  truck->Entfernung = "412 km";
  truck->Uhrzeit = "18.12.26 - 03:34:12";
  truck->Boerse = "AutoScout24 (LKW)";
  dlg.ResultModel()->BuildVehicleRow(truck, true, 0);
  dlg.resize(1440, 700);  // the whole row in the picture
  QTest::qWait(30);

  auto info = dlg.ResultModel()->RowElements(0);
  ASSERT_NE(info, nullptr);
  CZRDesignElement* top = info->GetElement(1);
  // The grid sits inside two wrappers. A null at any step ends as a null grid, which the assertion
  // below catches.
  auto* grid = dynamic_cast<CZRGrid*>(top && top->Inner() ? top->Inner()->Inner() : nullptr);
  ASSERT_NE(grid, nullptr);
  // These fonts are built here and not read from the row, so the width checks mean something only
  // while the row is drawn with the same ones: values at 12 pixels extra bold, the title at 15 in
  // the same weight.
  QFont label(QString::fromLatin1(kProgramFontFamily));
  label.setPixelSize(12);
  QFont value(label);
  value.setWeight(QFont::ExtraBold);
  QFont title(value);
  title.setPixelSize(15);
  // The title may run across the whole grid, so its limit is the sum of the column widths; the
  // body has to fit into its own column.
  int room = 0;
  for (int w : CZRListModel::kDataGridColumns) room += w;
  // Without these flags a loop that never met the two cells would pass unnoticed.
  bool titleSeen = false, bodySeen = false;
  for (std::size_t i = 0; i < grid->CellCount(); ++i) {
    CZRGridCell* cell = grid->Cell(i);
    // A cell either wraps its text or is the text itself; cells with other content are skipped.
    auto* text = dynamic_cast<CZRText*>(cell->Inner() ? cell->Inner() : cell);
    if (!text) continue;
    if (cell->Place().row == 0 && cell->Place().column == 0) {
      titleSeen = true;
      EXPECT_EQ(text->Text(), "MAN TGX 18.510 4x2 BLS XLX");
      EXPECT_LT(QFontMetrics(title).horizontalAdvance(ToQString(text->Text())), room);
    }
    if (cell->Place().row == 1 && cell->Place().column == 4) {
      bodySeen = true;
      EXPECT_EQ(text->Text(), "Sattelzugmaschine");
      EXPECT_LT(QFontMetrics(value).horizontalAdvance(ToQString(text->Text())), CZRListModel::kDataGridColumns[4]);
    }
  }
  EXPECT_TRUE(titleSeen);
  EXPECT_TRUE(bodySeen);
  // The data column is as wide as its grid: nothing of the row is cut.
  EXPECT_GE(dlg.ResultGrid()->columnWidth(1), CZRListModel::DataColumnMinimum());
  // The index gives the first column's rectangle, so only its top and height are used, with the
  // viewport's width, to picture the full row.
  const QRect row = dlg.ResultGrid()->visualRect(dlg.ResultModel()->index(0, 0));
  QWidget* rows = dlg.ResultGrid()->viewport();
  ASSERT_TRUE(rows->grab(QRect(0, row.top(), rows->width(), row.height()))
                  .toImage()
                  .save(ScreenshotPath(QStringLiteral("multiline_truckscout_hit.png"))));
}

}  // namespace
