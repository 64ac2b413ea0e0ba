#include "app/BallonDlg.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <algorithm>

#include "app/HitReception.h"
#include "config/ApplicationConfig.h"
#include "platform/TextCodec.h"
#include "resultlist/LogoTable.h"
#include "search/URLCreator.h"
#include "ui/DialogStyle.h"
#include "ui/QtColour.h"

namespace {

constexpr int kLogoSize = 45;
constexpr std::size_t kTitleLength = 30;
const QColor kRed(255, 0, 0);
const QColor kGreyFrame(180, 180, 180);

QFont BalloonFont(int weight, int pixelSize = 11) {
  QFont f(QString::fromLatin1(kProgramFontFamily));
  f.setPixelSize(pixelSize);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

// The balloon's fonts, made once: a font made anew has to find its font
// engine again each time it is drawn with.
struct BalloonFonts {
  QFont title = BalloonFont(QFont::Bold);
  QFont details = BalloonFont(QFont::Normal);
  QFont justListed = BalloonFont(QFont::ExtraBold, 20);
};
const BalloonFonts& Fonts() {
  static const BalloonFonts fonts;
  return fonts;
}

}  // namespace

// ---- BallonDlg ----

BallonDlg::BallonDlg(BallonManager& manager, const ApplicationConfig& settings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      manager_(manager),
      settings_(settings) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // DrawBalloon fills every pixel first, so Qt need not clear the window
  // before each painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kBalloonWidth, kBalloonHeight);
  setCursor(Qt::PointingHandCursor);
  closeTimer_.setSingleShot(true);
  closeTimer_.setInterval(kBalloonCloseDelayMs);
  connect(&closeTimer_, &QTimer::timeout, this, [this] { OnTimer(); });
}

std::string BallonDlg::GetTitleText(const CarContainer& hit) { return hit.Autoname.substr(0, kTitleLength); }

std::string BallonDlg::GetDetailText(const CarContainer& hit) {
  return hit.Preis + "\nEZ: " + hit.EZ + "\n" + hit.KM + "\n" + hit.KW + "\n" + hit.Aufbau;
}

void BallonDlg::Present(const CarContainerPtr& hit, const BalloonPlace& place) {
  hit_ = hit;
  UpdatePosition(place);
  show();
  raise();
  update();
  closeTimer_.start();
}

void BallonDlg::UpdatePosition(const BalloonPlace& place) {
  place_ = place;
  setGeometry(place.rect.left, place.rect.top, kBalloonWidth, kBalloonHeight);
}

void BallonDlg::Retire() {
  closeTimer_.stop();
  hide();
  hit_.reset();
}

bool BallonDlg::PrivateFrame() const { return hit_ && hit_->privat && settings_.markprivatesearch; }

void BallonDlg::DrawBalloon(QPainter& p) const {
  const QRect client(0, 0, kBalloonWidth, kBalloonHeight);
  p.fillRect(client, Qt::white);
  // The frame, 3 pixels wide around the area inset by 1.
  const QColor frame = PrivateFrame() ? ToQColor(settings_.privateColor) : kGreyFrame;
  p.setPen(QPen(frame, 3));
  p.setBrush(Qt::white);
  p.drawRect(QRect(QPoint(1, 1), QPoint(kBalloonWidth - 2, kBalloonHeight - 2)));
  if (!hit_) return;
  const CarContainer& hit = *hit_;

  // Content area (11,10)-(289,94); the logo at its top left, texts from x 66.
  QRect content(QPoint(11, 10), QPoint(288, 93));
  if (hit.logo) p.drawPixmap(QRect(content.topLeft(), QSize(kLogoSize, kLogoSize)), *hit.logo);
  content.setLeft(content.left() + 55);

  // The close cross, filled red.
  QPolygon cross;
  for (const auto& [x, y] : BalloonCrossOutline()) cross << QPoint(x, y);
  p.setPen(QPen(kRed, 1));
  p.setBrush(kRed);
  p.drawPolygon(cross);
  p.setBrush(Qt::NoBrush);

  p.setPen(Qt::black);
  const std::string title = GetTitleText(hit);
  if (!title.empty()) {
    p.setFont(Fonts().title);
    // Drawn unclipped at the top left of the area, measured in the same
    // layout: a title wider than the area runs on over the frame.
    QRect measured;
    p.drawText(content, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, ToQString(title),
               &measured);
    content.setTop(measured.bottom() + 1);
  }
  p.setFont(Fonts().details);
  p.drawText(content, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, ToQString(GetDetailText(hit)));

  if (hit.justAd) {
    p.setFont(Fonts().justListed);
    p.setPen(kRed);
    p.drawText(QRect(QPoint(14, 62), client.bottomRight()), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("NEU"));
  }
}

void BallonDlg::FillGradient(QPainter& p) const {
  const QColor colour = PrivateFrame() ? QColor(255, 132, 132) : QColor(Qt::white);
  p.fillRect(QRect(QPoint(2, 2), QPoint(kBalloonWidth - 2, kBalloonHeight - 3)), colour);
}

void BallonDlg::OnLButtonDown(int x, int y) {
  if (BalloonClickHides(x, y)) {
    // Hidden only: it keeps its slot until its time is up.
    hide();
    return;
  }
  if (hit_) manager_.OnBalloonClicked(hit_);
}

void BallonDlg::OnTimer() {
  closeTimer_.stop();
  // The oldest goes: all balloons wait the same time, so that is the one
  // whose time ran out first.
  manager_.RemoveBalloon();
}

void BallonDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawBalloon(p);
}

void BallonDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    OnLButtonDown(at.x(), at.y());
  }
  QWidget::mousePressEvent(event);
}

// ---- BallonManager ----

BallonManager::BallonManager(const ApplicationConfig& settings) : settings_(settings) { UpdateTaskbarRect(false); }

BallonManager::~BallonManager() = default;

void BallonManager::UpdateTaskbarRect(bool lowerLeft) {
  BalloonRect available{0, 0, 1024, 768};
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    available = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  UpdateTaskbarRect(lowerLeft, available);
}

void BallonManager::UpdateTaskbarRect(bool lowerLeft, const BalloonRect& available) {
  anchors_ = ComputeBalloonAnchors(available, lowerLeft);
}

BallonDlg* BallonManager::IdleWindow() {
  for (const auto& w : windows_) {
    const bool open = std::find(open_balloons_.begin(), open_balloons_.end(), w.get()) != open_balloons_.end();
    if (!open) return w.get();
  }
  windows_.push_back(std::make_unique<BallonDlg>(*this, settings_));
  return windows_.back().get();
}

void BallonManager::ShowBalloon(const CarContainerPtr& hit) { ShowBalloons({hit}); }

void BallonManager::ShowBalloons(const CarContainerArray& hits) {
  // The stack as it ends up: the open balloons pushed up by each new one,
  // the oldest closing at the upper limit; new ones have no window yet.
  struct Entry {
    BallonDlg* window;
    CarContainerPtr hit;
    BalloonPlace place;
  };
  std::vector<Entry> stack;
  for (BallonDlg* b : open_balloons_) stack.push_back({b, b->Hit(), b->Place()});
  for (const CarContainerPtr& hit : hits) {
    if (!hit) continue;
    if (!hit->logo) hit->logo = LogoTable::ForVehicle(*hit);
    std::vector<BalloonPlace> places;
    for (const Entry& e : stack) places.push_back(e.place);
    const int closing = PushBalloonStack(places);
    stack.erase(stack.begin(), stack.begin() + closing);
    for (std::size_t i = 0; i < stack.size(); ++i) stack[i].place = places[i];
    stack.push_back({nullptr, hit, {BalloonSlotRect(anchors_, 0), anchors_.upperLimit}});
  }
  const auto inStack = [&stack](const BallonDlg* w) {
    return std::any_of(stack.begin(), stack.end(), [w](const Entry& e) { return e.window == w; });
  };
  // Windows of balloons that closed take the new ones first, so they move
  // instead of hiding and showing again.
  std::vector<BallonDlg*> spare;
  for (BallonDlg* b : open_balloons_)
    if (!inStack(b)) spare.push_back(b);
  open_balloons_.clear();
  for (Entry& e : stack) open_balloons_.push_back(e.window);
  std::size_t nextSpare = 0;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    Entry& e = stack[i];
    if (e.window) {
      if (e.window->Place().rect.top != e.place.rect.top || e.window->Place().rect.left != e.place.rect.left)
        e.window->UpdatePosition(e.place);
      continue;
    }
    BallonDlg* window = nullptr;
    if (nextSpare < spare.size()) {
      window = spare[nextSpare++];
    } else {
      for (const auto& w : windows_)
        if (!inStack(w.get()) && std::find(spare.begin(), spare.end(), w.get()) == spare.end()) {
          window = w.get();
          break;
        }
      if (!window) {
        windows_.push_back(std::make_unique<BallonDlg>(*this, settings_));
        window = windows_.back().get();
      }
    }
    e.window = window;
    open_balloons_[i] = window;
    window->Present(e.hit, e.place);
  }
  for (; nextSpare < spare.size(); ++nextSpare) spare[nextSpare]->Retire();
}

void BallonManager::RemoveBalloon() {
  if (open_balloons_.empty()) return;
  BallonDlg* oldest = open_balloons_.front();
  open_balloons_.erase(open_balloons_.begin());
  oldest->Retire();
}

void BallonManager::OnBalloonClicked(const CarContainerPtr& hit) {
  if (!hit) return;
  if (settings_.directdial && caller_) caller_->CallSellerOf(hit);
  hit->detailurl = URLCreator().GetDetailUrl(hit.get());
  if (open_) open_(hit);
}
