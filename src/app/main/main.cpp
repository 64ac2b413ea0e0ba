#include <QApplication>
#include <QMainWindow>

#include "app/TamaroApp.h"
#include "platform/TextCodec.h"

int main(int argc, char** argv) {
  InitProductStrings();
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(ToQString(MainWindowTitle()));
  window.resize(1024, 700);
  window.showMaximized();
  return app.exec();
}
