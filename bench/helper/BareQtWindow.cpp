// The baseline of the start-up benchmark: a bare Qt main window, shown
// maximised, that says "idle" on stdout once its event loop runs. With the
// argument "--text" it carries a menu bar and a status text, so that Qt's
// fonts are set up as in any window that shows text.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bare"));
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    window.menuBar()->addMenu(QStringLiteral("Datei"));
    window.statusBar()->showMessage(QStringLiteral("Bereit"));
  }
  window.showMaximized();
  QTimer::singleShot(0, &app, [] {
    std::puts("idle");
    std::fflush(stdout);
  });
  return app.exec();
}
