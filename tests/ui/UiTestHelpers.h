#pragma once
// Helpers of the widget tests: acting on a modal dialog once it shows, and
// writing screenshots.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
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

#include "app/TamaroApp.h"
#include "ui/QtColour.h"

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

// Relative luminance and contrast ratio of colours as the contrast rules of
// accessible design define them (the program's own measure).
inline double Luminance(const QColor& c) { return RelativeLuminance(c); }
inline double ContrastRatio(const QColor& a, const QColor& b) { return TextContrast(a, b); }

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

// A dark desktop theme (window #353535, white texts, base #2A2A2A) as the
// application's palette while it lives; the palette before it afterwards.
// Made before the window under test, as a desktop's theme is.
class ScopedDarkDesktop {
 public:
  ScopedDarkDesktop() : saved_(QApplication::palette()) {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), white(255, 255, 255), grey(0x7F, 0x7F, 0x7F);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::PlaceholderText, grey);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(QPalette::Disabled, r, grey);
    QApplication::setPalette(p);
  }
  ~ScopedDarkDesktop() { QApplication::setPalette(saved_); }
  ScopedDarkDesktop(const ScopedDarkDesktop&) = delete;
  ScopedDarkDesktop& operator=(const ScopedDarkDesktop&) = delete;

 private:
  QPalette saved_;
};

// The redirect of the maker's server (its origin, "http://<maker host>") to a
// local server's origin.
inline std::string MakerServerRedirect(const std::string& origin) {
  const std::string base = GetServerBaseUrl();  // "http://<maker host>/kbphp/"
  return base.substr(0, base.rfind("/kbphp/")) + "=" + origin;
}

// A text typed into a dialog's field with a character Windows-1252 lacks,
// and what the refusal at OK names: the field's caption, the character and
// its place in the text (counted from 1).
struct UnstorableTyping {
  int id;
  const char16_t* typed;
  const char* field;
  const char* character;
  int position;
};
// The box of that refusal, as "caption|text".
inline std::string UnstorableTypingBox(const UnstorableTyping& c) {
  return "Ungültige Eingabe|Das Feld \"" + std::string(c.field) +
         "\" enthält ein Zeichen, das nicht gespeichert werden kann: " + c.character + " (Zeichen " +
         std::to_string(c.position) + "). Bitte ersetzen oder entfernen Sie es.";
}
