/*
 * Shows a frameless farewell window with a painted picture and a status line under it, meant to be
 * updated while the caller is busy. The constructor builds and styles everything; Open then shows
 * the window, ShowStage changes the line and Close merely hides it, so it can be opened again.
 * Painting is forced at each step, because the caller need not return to the event loop in
 * between.
 */
#include "dialogs/actions/dlg_endefenster.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"

namespace {
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
}  // namespace

dlg_endefenster::dlg_endefenster(QWidget* parent) : ColorDialog(parent) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setFixedSize(kWidth, kPictureHeight + kStatusHeight + 2);
  picture_ = new QLabel(this);
  picture_->setGeometry(0, 0, kWidth, kPictureHeight);
  picture_->setPixmap(QPixmap::fromImage(Picture()));
  status_ = new CColorStatic(this);
  status_->setGeometry(0, kPictureHeight, kWidth, kStatusHeight);
  status_->setAlignment(Qt::AlignCenter);
  OnInitDialog();
}

dlg_endefenster::~dlg_endefenster() = default;

bool dlg_endefenster::OnInitDialog() {
  // The style is made once, so a repeated call only sets the same colours and font again.
  if (!style_) style_ = std::make_unique<DialogStyle>(this);
  SetBackgroundColour(kBlack);
  status_->SetBkColor(kBlack);
  status_->SetTextColor(kWhite);
  status_->setFont(style_->GetBoldArialFont());
  return true;
}

void dlg_endefenster::Open() {
  // Centres the window on its parent; without a parent the position is left to the window system.
  if (QWidget* p = parentWidget()) move(p->geometry().center() - rect().center());
  show();
  raise();
  repaint();
  // Lets pending window events through so the picture appears at once, but holds back clicks and
  // keys, which could otherwise start something in the middle of the caller's work.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void dlg_endefenster::ShowStage(const std::string& text) {
  status_->setText(ToQString(text));
  // setText alone only schedules a paint, which would wait for the event loop; repaint draws the
  // new text immediately.
  status_->repaint();
}

void dlg_endefenster::Close() { hide(); }

std::string dlg_endefenster::StatusText() const { return FromQString(status_->text()); }

QImage dlg_endefenster::Picture() {
  QImage img(kWidth, kPictureHeight, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Evening sky over a road that runs to the horizon.
  QLinearGradient sky(0, 0, 0, kPictureHeight);
  sky.setColorAt(0.0, QColor(10, 16, 40));
  // The two stops at 0.55 and 0.56 lie so close that the blend looks like an edge: sky above, dark
  // ground below. The horizon is computed from the same 56 percent, so both must change together.
  sky.setColorAt(0.55, QColor(48, 60, 110));
  sky.setColorAt(0.56, QColor(22, 22, 26));
  sky.setColorAt(1.0, QColor(8, 8, 10));
  p.fillRect(img.rect(), sky);
  const int horizon = kPictureHeight * 56 / 100;
  QPainterPath road;
  road.moveTo(kWidth / 2 - 6, horizon);
  road.lineTo(kWidth / 2 + 6, horizon);
  road.lineTo(kWidth * 3 / 4, kPictureHeight);
  road.lineTo(kWidth / 4, kPictureHeight);
  road.closeSubpath();
  p.fillPath(road, QColor(52, 52, 58));
  p.setPen(QPen(QColor(235, 200, 60), 3));
  for (int i = 0; i < 6; ++i) {
    // The last dash (i = 5) runs from 0.85 to 0.92 of the way down from the horizon, so all six
    // stay on the road.
    const double t0 = 0.1 + i * 0.15, t1 = t0 + 0.07;
    const double y0 = horizon + (kPictureHeight - horizon) * t0, y1 = horizon + (kPictureHeight - horizon) * t1;
    p.drawLine(QPointF(kWidth / 2.0, y0), QPointF(kWidth / 2.0, y1));
  }
  // Two tail lights going home.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 40, 40));
  p.drawEllipse(QPointF(kWidth / 2.0 - 14, horizon + 40), 4, 3);
  p.drawEllipse(QPointF(kWidth / 2.0 + 14, horizon + 40), 4, 3);
  QFont title(QStringLiteral("Arial"));
  title.setPixelSize(40);
  title.setWeight(QFont::Bold);
  p.setFont(title);
  p.setPen(QColor(245, 245, 250));
  p.drawText(QRect(0, 40, kWidth, 60), Qt::AlignCenter, QStringLiteral("Kolibra Tamaro"));
  QFont sub(QStringLiteral("Arial"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.setPen(QColor(190, 200, 230));
  p.drawText(QRect(0, 100, kWidth, 30), Qt::AlignCenter, QStringLiteral("Auf Wiedersehen"));
  return img;
}
