// The baseline of the start-up benchmark: a bare Qt main window, shown
// maximised, that says "idle" on stdout once its event loop runs, with the
// CPU nanoseconds of the process until then. With the
// argument "--text" it carries a menu bar and a status text, so that Qt's
// fonts are set up as in any window that shows text.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <time.h>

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
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("idle %lld\n", static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
    std::fflush(stdout);
  });
  return app.exec();
}
