// The list control on the offscreen platform: clicks, many rows, screenshot.
#include "resultlist/CZRListCtrl.h"

#include <QBuffer>
#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "RowFixture.h"

namespace {

TEST(CZRListCtrl, ClickOnTheLocationLinkOfRowFiveSendsRouteForRowFive) {
  ShownList s;
  for (int i = 0; i < 8; ++i) s.model.BuildVehicleRow(MakeCar("Audi"), true, 0);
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

TEST(CZRListCtrl, ManyRowsPaintOnlyWhatIsVisible) {
  ShownList s;
  const int kRows = 125000;
  for (int i = 0; i < kRows; ++i) s.model.BuildVehicleRow(MakeCar(i % 2 ? "Audi" : "Opel"), false, 0);
  ASSERT_EQ(s.model.rowCount(), kRows);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  const int visibleRows = s.list.viewport()->height() / CZRListModel::kRowHeight + 2;
  for (int target : {0, kRows / 2, kRows - 1}) {
    s.list.Delegate()->paintedRows.clear();
    s.list.scrollTo(s.model.index(target, 0));
    s.list.viewport()->repaint();
    const auto& painted = s.list.Delegate()->paintedRows;
    ASSERT_FALSE(painted.empty()) << target;
    EXPECT_LE(static_cast<int>(painted.size()), visibleRows) << target;
    EXPECT_LE(std::abs(*painted.begin() - target), visibleRows) << target;
    EXPECT_LE(std::abs(*painted.rbegin() - target), visibleRows) << target;
  }
  // No widget per row, and trees only for a bounded number of rows.
  EXPECT_LT(s.list.findChildren<QWidget*>().size(), 20);
  EXPECT_EQ(s.list.indexWidget(s.model.index(0, 0)), nullptr);
  EXPECT_LE(s.model.CachedTrees(), CZRListModel::kRowCacheSize);
}

TEST(CZRListCtrl, ScreenshotOfThreeTypicalRows) {
  ShownList s;
  s.list.resize(1384, 3 * CZRListModel::kRowHeight + 2);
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
  s.model.BuildVehicleRow(priced, true, 0);
  // The thumbnail of the priced vehicle, as a finished download leaves it.
  QImage photo(210, 157, QImage::Format_RGB32);
  {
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
  }
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    photo.save(&b, "PNG");
  }
  auto pic = std::make_shared<OlePicture>();
  ASSERT_TRUE(pic->LoadFromBytes(png.toStdString()));
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  s.list.selectionModel()->clear();
  // Draw the priced row's column 0 with the picture in place of the logo.
  QImage shot = s.list.grab().toImage();
  {
    QPainter p(&shot);
    const QRect c0 = s.list.visualRect(s.model.index(0, 0)).translated(s.list.viewport()->pos());
    p.setClipRect(c0);
    auto state = std::make_shared<WebPictureState>("", priced->guid, nullptr);
    CZRGrid g;
    g.AddColumn(10), g.AddColumn(10), g.AddColumn(30), g.AddRow(80);
    g.AddCell(std::make_shared<CZRWebPicture>(state, nullptr), 0, 2);
    p.fillRect(c0.adjusted(0, 2, 0, -4), Qt::white);
    const ZRRect cell = *g.CellRect(0, {c0.left(), c0.top() + 2, c0.right() + 1, c0.top() + 82});
    pic->Render(p, ToQRect(FitWebPicture(210, 157, cell)));
  }
  QDir().mkpath(QStringLiteral(TAMARO_SCREENSHOT_DIR));
  ASSERT_TRUE(shot.save(QStringLiteral(TAMARO_SCREENSHOT_DIR "/result-list-rows.png")));
}

}  // namespace
