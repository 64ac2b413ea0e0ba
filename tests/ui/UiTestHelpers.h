#pragma once
// Helpers of the widget tests: acting on a modal dialog once it shows, and
// writing screenshots.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWidget>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

// Whether a program listens on the single-instance socket at `path` (it does
// once its start-up has ended).
inline bool InstanceSocketAnswers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const bool answers = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return answers;
}

// The environment of the real program in a test: offscreen on a usual
// desktop screen, no message boxes, and the data folder and the desktop's
// folders under `base`.
inline QProcessEnvironment ProgramEnvironment(const QString& base) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"),
             QStringLiteral("offscreen:configfile=") + QString::fromUtf8(TAMARO_TEST_DATA "/screens/desktop.json"));
  env.insert(QStringLiteral("TAMARO_NO_DIALOGS"), QStringLiteral("1"));
  env.insert(QStringLiteral("TAMARO_DATA_DIR"), base + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), base + QStringLiteral("/run"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("/share"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("/config"));
  return env;
}

// Runs `action` on the next modal widget as soon as it shows (polled from
// the event loop of the modal dialog itself).
inline void WhenModalShown(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(w);
  });
  timer->start();
}

// Runs `action` on the next shown modal widget of type T (other modal
// widgets, such as the dialog that is open now, are passed over).
template <class T>
void WhenShown(std::function<void(T*)> action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(w);
  });
  timer->start();
}

// Whether the window shows all of `child`: it is what the window shows at
// the middle of `child`, with all of it inside the window (in a scrolling
// area: where it is scrolled to now).
inline bool InSight(QWidget* window, QWidget* child) {
  if (!child->isVisible()) return false;
  const QRect r(child->mapTo(window, QPoint(0, 0)), child->size());
  if (!window->rect().contains(r)) return false;
  QWidget* at = window->childAt(r.center());
  return at == child || child->isAncestorOf(at);
}

// Where screenshots go (the build folder's "screenshots").
inline QString ScreenshotPath(const QString& name) {
  const QString dir = QString::fromUtf8(TAMARO_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

inline QColor PixelAt(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Relative luminance of a colour as the contrast rules of accessible design
// define it (0 black .. 1 white).
inline double Luminance(const QColor& c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Contrast ratio of two colours, 1 (none) .. 21 (black on white).
inline double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest pixel in a rectangle of the image: the core of a text's strokes.
inline QColor DarkestPixel(const QImage& img, const QRect& r) {
  QColor darkest(255, 255, 255);
  const QRect area = r.intersected(img.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (Luminance(c) < Luminance(darkest)) darkest = c;
    }
  return darkest;
}
