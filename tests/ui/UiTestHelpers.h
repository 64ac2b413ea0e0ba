#pragma once
// Helpers of the widget tests: acting on a modal dialog once it shows, and
// writing screenshots.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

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

// Where screenshots go (the build folder's "screenshots").
inline QString ScreenshotPath(const QString& name) {
  const QString dir = QString::fromUtf8(TAMARO_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

inline QColor PixelAt(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
