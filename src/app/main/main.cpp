#include <QApplication>
#include <QMainWindow>
#include <chrono>

#include "app/TamaroApp.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/DesktopLog.h"
#include "core/Logger.h"
#include "platform/BrowserDetector.h"
#include "platform/SoundPlayer.h"
#include "platform/TextCodec.h"
#include "ui/UiThread.h"

int main(int argc, char** argv) {
  InitProductStrings();
  QApplication app(argc, argv);

  // Desktop services: messages of the workers as message boxes, their log
  // lines in the run log, the real sound player and the browsers of this desktop.
  InstallUiMessageHandler();
  SetDesktopLogSink([](const std::string& place, const std::string& text) { TheLogger().Log(place + ": " + text); });
  static SystemSoundPlayer soundPlayer;
  SetSoundPlayer(&soundPlayer);
  SystemBrowserDetector browsers;
  theBrowserManagment.Detect(browsers);

  QMainWindow window;
  window.setWindowTitle(ToQString(MainWindowTitle()));
  window.resize(1024, 700);
  window.showMaximized();
  const int result = app.exec();
  WaitForPageThreads(std::chrono::seconds(2));
  return result;
}
