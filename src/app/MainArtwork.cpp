/*
 * Paints the main window's pictures with QPainter on transparent surfaces. MainSkinPixmap turns a
 * skin id into a call of one of the painting helpers, which build their pixmap anew on each call.
 * Two results are kept for the life of the process: the auction logo, held as a QImage because
 * that can be painted off the UI thread, and the program icon. QPixmap belongs to the UI thread,
 * so the functions that return pixmaps or icons must be called there.
 */
#include "app/MainArtwork.h"

#include <mutex>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kGreen(76, 185, 68);
const QColor kGreenDark(46, 139, 48);
const QColor kGrey(150, 150, 150);
const QColor kGreyDark(110, 110, 110);

// A new pixmap holds undefined pixels until it is filled; the transparent fill keeps the area
// outside the painted shapes see-through.
QPixmap Blank(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  return pm;
}

// A rounded tile behind each toggle, as the old skins had a light frame.
void Tile(QPainter& p, int size, bool on) {
  QLinearGradient g(0, 0, 0, size);
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, on ? QColor(226, 240, 224) : QColor(228, 228, 228));
  p.setPen(QPen(QColor(190, 190, 190), 1));
  p.setBrush(g);
  // The one-pixel pen is centred on the edge, so the half-pixel inset puts it on whole pixels: at
  // size 36 the edge runs from 0.5 to 35.5 and the line covers 0 to 36.
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 6, 6);
}

QPixmap Balloon(bool on) {
  QPixmap pm = Blank(36, 36);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  Tile(p, 36, on);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(6, 8, 24, 15), 6, 6);
  QPolygonF tail;
  tail << QPointF(11, 21) << QPointF(9, 29) << QPointF(18, 22);
  bubble.addPolygon(tail);
  // Bubble and tail overlap. Merging them into one outline keeps the pen from drawing a seam
  // across the bubble and the odd-even fill from leaving the overlap empty.
  bubble = bubble.simplified();
  p.setPen(QPen(on ? kGreenDark : kGreyDark, 1.2));
  p.setBrush(on ? kGreen : kGrey);
  p.drawPath(bubble);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Centres at x = 12.5, 18 and 23.5: the middle dot sits in the middle of the bubble, which spans
  // 6 to 30.
  for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(12.5 + 5.5 * i, 15.5), 1.6, 1.6);
  return pm;
}

QPixmap Speaker(bool on) {
  QPixmap pm = Blank(36, 36);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  Tile(p, 36, on);
  QPolygonF body;
  body << QPointF(7, 14) << QPointF(12, 14) << QPointF(19, 8) << QPointF(19, 28) << QPointF(12, 22)
       << QPointF(7, 22);
  p.setPen(QPen(on ? kGreenDark : kGreyDark, 1.2));
  p.setBrush(on ? kGreen : kGrey);
  p.drawPolygon(body);
  p.setBrush(Qt::NoBrush);
  if (on) {
    p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: from -55
    // over a span of 110 degrees the arc opens evenly to the right.
    p.drawArc(QRectF(17, 12, 8, 12), -55 * 16, 110 * 16);
    p.drawArc(QRectF(16, 8, 14, 20), -55 * 16, 110 * 16);
  } else {
    p.setPen(QPen(QColor(200, 60, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 13), QPointF(30, 23));
    p.drawLine(QPointF(30, 13), QPointF(22, 23));
  }
  return pm;
}

QPixmap Rows(bool framed) {
  QPixmap pm = Blank(36, 36);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  Tile(p, 36, true);
  if (framed) {
    for (int i = 0; i < 3; ++i) {
      const qreal y = 6 + i * 8.5;
      p.setPen(QPen(QColor(90, 110, 140), 1));
      p.setBrush(QColor(255, 255, 255));
      p.drawRect(QRectF(6.5, y + 0.5, 23, 7));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(110, 150, 200));
      p.drawRect(QRectF(8, y + 2, 5, 4));
      p.setBrush(QColor(120, 120, 120));
      p.drawRect(QRectF(15, y + 2.5, 12, 1.2));
      p.drawRect(QRectF(15, y + 4.5, 8, 1.2));
    }
  } else {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
      p.setBrush(i % 2 ? QColor(140, 140, 140) : QColor(90, 110, 140));
      p.drawRect(QRectF(7, 7 + i * 4, 22, 2));
    }
  }
  return pm;
}

QPixmap AuctionLogo() { return QPixmap::fromImage(AuctionLogoImage()); }

QPixmap ClearFilter() {
  QPixmap pm = Blank(18, 18);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(160, 160, 160));
  p.drawEllipse(QRectF(1, 1, 16, 16));
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 6), QPointF(12, 12));
  p.drawLine(QPointF(12, 6), QPointF(6, 12));
  return pm;
}

}  // namespace

// An id outside the list gives a null pixmap.
QPixmap MainSkinPixmap(int skin) {
  switch (skin) {
    case SKIN_BALLOON_ON: return Balloon(true);
    case SKIN_BALLOON_OFF: return Balloon(false);
    case SKIN_SOUND_ON: return Speaker(true);
    case SKIN_SOUND_OFF: return Speaker(false);
    case SKIN_MULTILINE: return Rows(true);
    case SKIN_SINGLELINE: return Rows(false);
    case SKIN_AUCTIONS: return AuctionLogo();
    case SKIN_CLEARFILTER: return ClearFilter();
    default: return {};
  }
}

// Leaves its pen, brush, font and antialiasing set on the painter; a caller that goes on painting
// must save and restore the state itself.
void PaintAuctionLogo(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 33);
  g.setColorAt(0, QColor(28, 64, 140));
  g.setColorAt(1, QColor(14, 40, 100));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0, 0, 97, 33), 4, 4);
  p.setBrush(QColor(240, 180, 30));
  p.drawRect(QRectF(0, 27, 97, 3));
  QFont big(QStringLiteral("Arial"));
  // Sizes in pixels, not points, keep the text independent of the screen's resolution, so it suits
  // the fixed boxes.
  big.setPixelSize(17);
  big.setBold(true);
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QRectF(6, 1, 40, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("BCA"));
  QFont small(QStringLiteral("Arial"));
  small.setPixelSize(9);
  p.setFont(small);
  p.drawText(QRectF(46, 2, 49, 12), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Auto-"));
  // The two boxes overlap by 2 pixels, but the text is centred in each, so the lines stand 10
  // pixels apart.
  p.drawText(QRectF(46, 12, 49, 12), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("auktionen"));
}

QImage DrawAuctionLogo() {
  // The format a transparent pixmap paints in: the same pixels on any thread.
  QImage image(kAuctionLogoSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  PaintAuctionLogo(p);
  // The painter has to let go of the image before it is returned.
  p.end();
  return image;
}

// After the one drawing nothing here writes the image, so the reference can be read from several
// threads without a lock.
const QImage& AuctionLogoImage() {
  static std::once_flag drawn;
  static QImage logo;
  std::call_once(drawn, [] { logo = DrawAuctionLogo(); });
  return logo;
}

QPixmap ProgramIconPixmap(int size) {
  QPixmap pm = Blank(size, size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The picture is laid out on a 64 x 64 grid and scaled, pens included: at size 16 the factor is
  // 0.25 and a pen of 3 comes out 0.75 pixels wide.
  p.scale(size / 64.0, size / 64.0);
  QLinearGradient g(0, 0, 0, 64);
  g.setColorAt(0, QColor(46, 110, 200));
  g.setColorAt(1, QColor(20, 60, 140));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  // A car seen from the side.
  QPainterPath car;
  car.moveTo(10, 40);
  car.lineTo(12, 32);
  car.lineTo(21, 30);
  car.lineTo(28, 22);
  car.lineTo(42, 22);
  car.lineTo(49, 30);
  car.lineTo(54, 32);
  car.lineTo(55, 40);
  car.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(car);
  p.setBrush(QColor(46, 110, 200));
  p.drawRect(QRectF(29, 25, 6, 5));
  p.drawRect(QRectF(37, 25, 6, 5));
  p.setBrush(QColor(30, 30, 40));
  p.setPen(QPen(Qt::white, 2));
  p.drawEllipse(QPointF(21, 41), 5, 5);
  p.drawEllipse(QPointF(45, 41), 5, 5);
  // The signal of a new hit.
  p.setPen(QPen(QColor(240, 180, 30), 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(44, 6, 12, 12), 0, 90 * 16);
  p.drawArc(QRectF(38, 0, 24, 24), 10 * 16, 70 * 16);
  return pm;
}

// Returned by value: the copies share the painted pixmaps, and a caller that adds to its copy
// leaves the kept icon unchanged.
QIcon ProgramIcon() {
  // Painted once: the application, the main window and the tray icon show
  // the same pictures. Kept to the end of the process, like the windows.
  static const QIcon* const icon = [] {
    auto* painted = new QIcon;
    for (int size : {16, 32, 48, 64}) painted->addPixmap(ProgramIconPixmap(size));
    return painted;
  }();
  return *icon;
}

// Any value other than 1, 2 or 3 gets the magnifier, 0 included; the icon is painted anew on every
// call.
QIcon AgentRowIcon(int image) {
  QPixmap pm = Blank(16, 16);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (image) {
    case 1: {  // sends e-mails: an envelope
      p.setPen(QPen(QColor(40, 90, 160), 1));
      p.setBrush(QColor(235, 242, 252));
      p.drawRect(QRectF(1.5, 3.5, 13, 9));
      p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
      p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
      break;
    }
    case 2: {  // switched off: a grey circle with a bar
      p.setPen(QPen(kGreyDark, 1.2));
      p.setBrush(QColor(220, 220, 220));
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.setPen(QPen(kGreyDark, 2));
      p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
      break;
    }
    case 3: {  // home agent: a house
      QPainterPath house;
      house.moveTo(8, 1.5);
      house.lineTo(14.5, 7.5);
      house.lineTo(12.5, 7.5);
      house.lineTo(12.5, 14.5);
      house.lineTo(3.5, 14.5);
      house.lineTo(3.5, 7.5);
      house.lineTo(1.5, 7.5);
      house.closeSubpath();
      p.setPen(QPen(QColor(150, 80, 30), 1));
      p.setBrush(QColor(240, 200, 150));
      p.drawPath(house);
      break;
    }
    default: {  // a running search agent: a magnifier
      p.setPen(QPen(kGreenDark, 2));
      p.setBrush(QColor(226, 240, 224));
      p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
      p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
      break;
    }
  }
  return QIcon(pm);
}
