// The list control on the offscreen platform: clicks, many rows, screenshot.
#include "resultlist/CZRListCtrl.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

#include "RowFixture.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"

namespace {

// The width of a whole row: its five columns.
int RowWidth() {
  int w = 0;
  for (int c : CZRListModel::kColumnWidths) w += c;
  return w;
}

TEST(CZRListCtrl, ClickOnTheLocationLinkOfRowFiveSendsRouteForRowFive) {
  ShownList s;
  // Mobile cars: their "Einpreisen" is a link.
  for (int i = 0; i < 8; ++i) s.model.BuildVehicleRow(MakeCar("Audi", "Mobile (PKW)"), true, 0);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  QSignalSpy actions(&s.list, &CZRListCtrl::action);
  QSignalSpy redrawn(&s.list, &CZRListCtrl::rowRedrawn);
  const QRect cell = s.list.visualRect(s.model.index(5, 2));
  // Column 2: padding 5 at the top, rows 20, 18, 18 -> the third link row starts 43 down.
  const QPoint at(cell.left() + 3 + 20, cell.top() + 5 + 20 + 18 + 9);
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(actions.count(), 1);
  EXPECT_EQ(actions[0][0].toInt(), ZRActionRoute);
  EXPECT_EQ(actions[0][1].toInt(), 5);
  ASSERT_GE(redrawn.count(), 1);
  EXPECT_EQ(redrawn.last()[0].toInt(), 5);

  // The "Einpreisen" link of row 2 and an empty spot of column 1 of row 2.
  const QRect pricing = s.list.visualRect(s.model.index(2, 4));
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, QPoint(pricing.left() + 60, pricing.top() + 12));
  ASSERT_EQ(actions.count(), 2);
  EXPECT_EQ(actions[1][0].toInt(), ZRActionPricing);
  EXPECT_EQ(actions[1][1].toInt(), 2);
  const QRect facts = s.list.visualRect(s.model.index(2, 1));
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, QPoint(facts.left() + 300, facts.top() + 40));
  EXPECT_EQ(actions.count(), 2);
}

// Where the pricing service cannot price the vehicle, "Einpreisen" is grey
// text, not a link: a click on it sends nothing.
TEST(CZRListCtrl, ThePricingTextOfAVehicleThatCannotBePricedIsNoLink) {
  ShownList s;
  s.model.BuildVehicleRow(MakeCar("Audi", "AutoScout24"), true, 0);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  QSignalSpy actions(&s.list, &CZRListCtrl::action);
  const QRect pricing = s.list.visualRect(s.model.index(0, 4));
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, QPoint(pricing.left() + 60, pricing.top() + 12));
  EXPECT_EQ(actions.count(), 0);
}

// A list at its row limit, shared by the tests that scroll through it.
class FullList : public ::testing::Test {
 protected:
  static constexpr int kRows = 125000;
  static void SetUpTestSuite() {
    list_ = new ShownList;
    for (int i = 0; i < kRows; ++i) list_->model.BuildVehicleRow(MakeCar(i % 2 ? "Audi" : "Opel"), false, 0);
  }
  static void TearDownTestSuite() {
    delete list_;
    list_ = nullptr;
  }
  static ShownList* list_;
};
ShownList* FullList::list_ = nullptr;

TEST_F(FullList, PaintsOnlyTheVisibleRows) {
  ShownList& s = *list_;
  ASSERT_EQ(s.model.rowCount(), kRows);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  const int view = s.list.viewport()->height();
  for (int target : {0, kRows / 2, kRows - 1}) {
    s.list.Delegate()->paintedRows.clear();
    s.list.scrollTo(s.model.index(target, 0));
    s.list.viewport()->repaint();
    // Exactly the rows the viewport shows, wholly or in part.
    std::set<int> visible;
    for (int r = s.list.rowAt(0); r >= 0 && r <= s.list.rowAt(view - 1); ++r) visible.insert(r);
    EXPECT_EQ(s.list.Delegate()->paintedRows, visible) << target;
    EXPECT_TRUE(visible.count(target)) << target;
    EXPECT_LE(static_cast<int>(visible.size()), view / CZRListModel::kRowHeight + 2) << target;
  }
  // No widget per row, and trees only for a bounded number of rows.
  EXPECT_LT(s.list.findChildren<QWidget*>().size(), 20);
  EXPECT_EQ(s.list.indexWidget(s.model.index(0, 0)), nullptr);
  EXPECT_LE(s.model.CachedTrees(), CZRListModel::kRowCacheSize);
}

// Rows far down a full list sit where their number puts them, whatever the
// hint, and a point inside a cell finds that cell again.
TEST_F(FullList, RowsAreFoundWhereScrollingPutsThem) {
  ShownList& s = *list_;
  s.list.resize(1000, 700);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  const int h = CZRListModel::kRowHeight;
  const int view = s.list.viewport()->height();
  EXPECT_EQ(s.list.verticalScrollBar()->maximum(), kRows * h - view);
  const struct {
    int row, column;
    QAbstractItemView::ScrollHint hint;
    int top;  // expected top of the row in the viewport
  } kCases[] = {
      {0, 0, QAbstractItemView::PositionAtTop, 0},
      {62500, 1, QAbstractItemView::PositionAtTop, 0},
      {62500, 2, QAbstractItemView::PositionAtBottom, view - h},
      {120000, 3, QAbstractItemView::PositionAtCenter, (view - h) / 2},
      {kRows - 1, 4, QAbstractItemView::PositionAtTop, view - h},  // cannot scroll past the end
      {kRows - 1, 0, QAbstractItemView::EnsureVisible, view - h},
      {3, 0, QAbstractItemView::EnsureVisible, 0},
  };
  int lefts[5] = {};
  for (int c = 1; c < 5; ++c) lefts[c] = lefts[c - 1] + CZRListModel::kColumnWidths[c - 1];
  for (const auto& c : kCases) {
    const QModelIndex index = s.model.index(c.row, c.column);
    s.list.scrollTo(index, c.hint);
    const QRect r = s.list.visualRect(index);
    EXPECT_EQ(r.top(), c.top) << c.row << "/" << c.column;
    EXPECT_EQ(r.size(), QSize(CZRListModel::kColumnWidths[c.column], h)) << c.row;
    EXPECT_EQ(r.left() + s.list.horizontalScrollBar()->value(), lefts[c.column]) << c.column;
    EXPECT_TRUE(s.list.viewport()->rect().contains(r.center())) << c.row << "/" << c.column;
    EXPECT_EQ(s.list.indexAt(r.center()), index) << c.row << "/" << c.column;
  }
  s.list.scrollToBottom();
  EXPECT_EQ(s.list.rowAt(view - 1), kRows - 1);
  EXPECT_EQ(s.list.rowAt(view), -1);
}

// Mouse and keys select whole rows; the model's selection questions see them.
TEST(CZRListCtrl, ClicksAndKeysSelectRows) {
  ShownList s;
  for (int i = 0; i < 30; ++i) s.model.BuildVehicleRow(MakeCar("Audi"), false, 0);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  auto rowPoint = [&](int row) { return s.list.visualRect(s.model.index(row, 1)).center(); };
  auto selected = [&] {
    std::vector<int> rows;
    s.model.GetSelectedRows(rows);
    return rows;
  };
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, rowPoint(2));
  EXPECT_EQ(selected(), std::vector<int>({2}));
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(4));
  EXPECT_EQ(selected(), std::vector<int>({2, 3, 4}));
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(0));
  EXPECT_EQ(selected(), std::vector<int>({0, 2, 3, 4}));
  EXPECT_TRUE(s.model.IsSelected(3));
  EXPECT_EQ(s.model.GetSelectedVehicle(), s.model.GetVehicle(0));

  s.list.setFocus();
  QTest::keyClick(&s.list, Qt::Key_Down);
  EXPECT_EQ(selected(), std::vector<int>({1}));
  QTest::keyClick(&s.list, Qt::Key_End);
  EXPECT_EQ(selected(), std::vector<int>({29}));
  EXPECT_TRUE(s.list.viewport()->rect().contains(rowPoint(29)));
  QTest::keyClick(&s.list, Qt::Key_PageUp);
  const int page = s.list.viewport()->height() / CZRListModel::kRowHeight;
  EXPECT_EQ(selected(), std::vector<int>({29 - page}));
  QTest::keyClick(&s.list, Qt::Key_Home);
  EXPECT_EQ(selected(), std::vector<int>({0}));
  QTest::keyClick(&s.list, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&s.list, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(selected(), std::vector<int>({0, 1, 2}));
  EXPECT_EQ(s.model.SelectAll(), 30);
  EXPECT_EQ(s.model.CountSelected(), 30);
}

// Rows coming and going keep the scroll range and the painted rows in step;
// an empty list paints nothing and has no cell anywhere.
TEST(CZRListCtrl, ScrollRangeFollowsTheRows) {
  ShownList s;
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  const int h = CZRListModel::kRowHeight;
  const int view = s.list.viewport()->height();
  s.list.viewport()->repaint();
  EXPECT_TRUE(s.list.Delegate()->paintedRows.empty());
  EXPECT_FALSE(s.list.indexAt(QPoint(10, 10)).isValid());
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(s.model.CountSelected(), 0);

  EXPECT_FALSE(s.list.verticalScrollBar()->isVisible());
  for (int i = 0; i < 40; ++i) s.model.BuildVehicleRow(MakeCar("Audi"), true, 0);
  EXPECT_EQ(s.list.verticalScrollBar()->maximum(), 40 * h - view);
  // The bar comes once rows no longer fit (the scroll area lays it out later).
  QTRY_VERIFY(s.list.verticalScrollBar()->isVisible());
  s.list.scrollToBottom();
  s.model.DeleteRows(20, 40);
  EXPECT_EQ(s.list.verticalScrollBar()->maximum(), 20 * h - view);
  EXPECT_EQ(s.list.verticalScrollBar()->value(), 20 * h - view);
  s.list.Delegate()->paintedRows.clear();
  s.list.viewport()->repaint();
  ASSERT_FALSE(s.list.Delegate()->paintedRows.empty());
  EXPECT_EQ(*s.list.Delegate()->paintedRows.rbegin(), 19);
  // A new row at the top while scrolled down: the range grows by one row.
  s.model.BuildVehicleRow(MakeCar("Opel"), true, 0);
  EXPECT_EQ(s.list.verticalScrollBar()->maximum(), 21 * h - view);
  QCoreApplication::processEvents();
  EXPECT_TRUE(s.list.verticalScrollBar()->isVisible());
  s.model.Clear();
  EXPECT_EQ(s.list.verticalScrollBar()->maximum(), 0);
  QTRY_VERIFY(!s.list.verticalScrollBar()->isVisible());
  s.list.Delegate()->paintedRows.clear();
  s.list.viewport()->repaint();
  EXPECT_TRUE(s.list.Delegate()->paintedRows.empty());
}

// A photo-like thumbnail as a marketplace serves it.
QByteArray CarPhotoPng() {
  QImage photo(210, 157, QImage::Format_RGB32);
  QPainter p(&photo);
  QLinearGradient sky(0, 0, 0, 157);
  sky.setColorAt(0, QColor(120, 170, 230));
  sky.setColorAt(1, QColor(200, 215, 230));
  p.fillRect(photo.rect(), sky);
  p.fillRect(0, 110, 210, 47, QColor(90, 90, 95));
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(40, 40, 48));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(25, 70, 160, 45, 14, 14);
  p.drawRoundedRect(60, 45, 90, 40, 16, 16);
  p.setBrush(QColor(170, 200, 230));
  p.drawRoundedRect(70, 52, 70, 24, 8, 8);
  p.setBrush(QColor(20, 20, 20));
  p.drawEllipse(45, 100, 32, 32);
  p.drawEllipse(135, 100, 32, 32);
  p.end();
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  photo.save(&b, "PNG");
  return png;
}

// A priced vehicle whose thumbnail arrives through the real download, a BCA
// auction vehicle and a private seller found by an agent with a colour.
TEST(CZRListCtrl, ScreenshotOfThreeTypicalRows) {
  TestHttpServer server;
  server.On("/car/7_18.JPG/210x157.jpg", TestHttpResponse::Text(CarPhotoPng().toStdString(), "image/png"));
  ScopedHttpRedirects redirects{"https://pics.autoscout24.example=" + server.Origin()};
  theConfig.reloadVehicleImages2 = true;
  WebPictureLoader::Instance().ForgetListForTests();

  ShownList s;
  const int frame = s.list.frameWidth();
  s.list.resize(RowWidth() + 2 * frame, 3 * CZRListModel::kRowHeight + 2 * frame);
  auto priv = MakeCar("Volkswagen", "Mobile (Pkw)");
  priv->Model = "Passat Variant";
  priv->modelDes = "2.0 TDI Comfortline";
  priv->privat = 1;
  priv->Status = 0x3030C0;
  priv->AgentBackground = 0x50B4FF;
  priv->Telefon = "0171 2345678";
  priv->Ort = "50667 Köln";
  priv->Preis = "8.450 €";
  s.model.BuildVehicleRow(priv, true, 0);
  auto bca = MakeCar("BMW", "BCA");
  bca->Model = "320d";
  bca->modelDes = "Touring Advantage";
  bca->isAuction = 1;
  bca->mwst = 1;
  bca->Preis = "15.300 €";
  bca->Aufbau = "Kombi";
  bca->Kraftstoff = "Diesel";
  s.model.BuildVehicleRow(bca, true, 0);
  auto priced = MakeCar("Mercedes-Benz");
  priced->Model = "C 200";
  priced->modelDes = "T-Modell AMG Line";
  priced->FoundType = CarContainerFoundNew;
  priced->PricingPrice = "21.900 €";
  priced->Preis = "22.490 €";
  priced->Bild = "https://pics.autoscout24.example/car/7_23.JPG";
  s.model.BuildVehicleRow(priced, true, 0);

  QSignalSpy redrawn(&s.list, &CZRListCtrl::rowRedrawn);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  s.list.viewport()->repaint();  // starts the download
  ASSERT_TRUE(redrawn.wait(5000));
  WebPictureLoader::Instance().WaitForDone();
  theConfig.reloadVehicleImages2 = false;
  ASSERT_NE(s.model.RowPicture(0)->Picture(), nullptr);
  EXPECT_EQ(s.list.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(s.list.horizontalScrollBar()->maximum(), 0);
  s.list.selectionModel()->clear();
  const QImage shot = s.list.grab().toImage();
  // The photo, not the make logo, fills the priced row's picture cell.
  const QPoint inPicture = s.list.visualRect(s.model.index(0, 0)).topLeft() + s.list.viewport()->pos() + QPoint(90, 10);
  EXPECT_EQ(shot.pixelColor(inPicture).blue() > 180 && shot.pixelColor(inPicture).red() < 200, true);
  QDir().mkpath(QStringLiteral(TAMARO_SCREENSHOT_DIR));
  ASSERT_TRUE(shot.save(QStringLiteral(TAMARO_SCREENSHOT_DIR "/result-list-rows.png")));
  WebPictureLoader::Instance().ForgetListForTests();
}

// Below the last row and right of the last column the list shows its
// background: the palette's base colour, also after the palette changes, and
// what a style sheet sets.
TEST(CZRListCtrl, TheBackgroundShowsWhereNoCellLies) {
  ShownList s;
  s.model.BuildVehicleRow(MakeCar("Audi"), true, 0);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  const QPoint belowRows(100, CZRListModel::kRowHeight + 40);
  const QPoint rightOfColumns(s.list.viewport()->width() - 3, 20);
  ASSERT_GT(s.list.viewport()->width(), RowWidth() + 3);
  const QPoint inACell(5, 5);
  const auto colourAt = [&s](QPoint at) { return s.list.viewport()->grab().toImage().pixelColor(at); };
  const struct {
    const char* name;
    QColor base;
    const char* styleSheet;
    QColor expected;
  } kBackgrounds[] = {
      {"base colour", QColor(0x12, 0x34, 0x56), nullptr, QColor(0x12, 0x34, 0x56)},
      {"another base colour", QColor(0xF0, 0xE0, 0x10), nullptr, QColor(0xF0, 0xE0, 0x10)},
      {"style sheet", QColor(0x12, 0x34, 0x56), "CZRListCtrl { background: rgb(0, 200, 0); }", QColor(0, 200, 0)},
      {"style sheet gone", QColor(0x12, 0x34, 0x56), "", QColor(0x12, 0x34, 0x56)},
  };
  for (const auto& b : kBackgrounds) {
    SCOPED_TRACE(b.name);
    QPalette palette = s.list.palette();
    palette.setColor(QPalette::Base, b.base);
    s.list.setPalette(palette);
    if (b.styleSheet) s.list.setStyleSheet(QString::fromLatin1(b.styleSheet));
    EXPECT_EQ(colourAt(belowRows), b.expected);
    EXPECT_EQ(colourAt(rightOfColumns), b.expected);
    EXPECT_NE(colourAt(inACell), b.expected);
  }
  // Without rows it is all background.
  s.model.Clear();
  EXPECT_EQ(colourAt(inACell), QColor(0x12, 0x34, 0x56));
}

}  // namespace
