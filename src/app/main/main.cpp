#include <QApplication>
#include <chrono>

#include "app/TamaroApp.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/UserMessage.h"
#include "core/Logger.h"
#include "platform/BrowserDetector.h"
#include "platform/Clock.h"
#include "platform/SoundPlayer.h"
#include "ui/UiThread.h"

int main(int argc, char** argv) {
  PinLocalTimeZone();  // before any thread: local times without a look at the zone file each
  InitProductStrings();
  QApplication app(argc, argv);
  static SystemSoundPlayer soundPlayer;
  SystemBrowserDetector browsers;

  TamaroApp tamaro;
  const int result = tamaro.InitInstance(app, [&browsers] {
    // Desktop services: messages of the workers and the logger as message boxes, the real sound player and the browsers of this desktop.
    InstallUiMessageHandler();
    TheLogger().SetMessageSink([](const std::string& text) { ShowUserMessage(text, "", 0); });
    SetSoundPlayer(&soundPlayer);
    theBrowserManagment.DetectInBackground(browsers);  // the desktop's tools are slow; the window need not wait
  });
  WaitForPageThreads(std::chrono::seconds(2));
  theBrowserManagment.WaitForDetection();
  return result;
}
