#include <QApplication>
#include <chrono>

#include "app/TamaroApp.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/UserMessage.h"
#include "core/Logger.h"
#include "platform/BrowserDetector.h"
#include "platform/SoundPlayer.h"
#include "search/SearchUrlDispatcher.h"
#include "search/URLCreator.h"
#include "ui/UiThread.h"

int main(int argc, char** argv) {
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
    theBrowserManagment.Detect(browsers);
    // Hits open at the page the URL builder gives them.
    InstallDetailUrlFunction();
    // Agents loaded from a file get their search requests from the dispatcher.
    InstallSearchUrlDispatcher();
  });
  WaitForPageThreads(std::chrono::seconds(2));
  return result;
}
