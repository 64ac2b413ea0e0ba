// Pictures of the main window drawn away from the UI thread.
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>
#include <thread>

#include "app/MainArtwork.h"

// The auction logo drawn on another thread into an image is the picture the
// UI thread paints into a transparent pixmap, and the button's skin is it.
TEST(MainArtwork, AuctionLogoFromAnotherThreadIsTheUiThreadsPicture) {
  QPixmap painted(kAuctionLogoSize);
  painted.fill(Qt::transparent);
  {
    QPainter p(&painted);
    PaintAuctionLogo(p);
  }
  const QImage expected = painted.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage fromThread;
  std::thread([&fromThread] { fromThread = DrawAuctionLogo(); }).join();
  ASSERT_EQ(fromThread.size(), kAuctionLogoSize);
  EXPECT_EQ(fromThread.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
  EXPECT_EQ(MainSkinPixmap(SKIN_AUCTIONS).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}
