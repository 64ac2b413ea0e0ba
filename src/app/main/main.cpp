#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/MainArtwork.h"
#include "app/TamaroApp.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/UserMessage.h"
#include "core/Logger.h"
#include "platform/BrowserDetector.h"
#include "platform/SoundPlayer.h"
#include "search/URLCreator.h"
#include "ui/DialogStyle.h"
#include "ui/UiThread.h"

int main(int argc, char** argv) {
  // Qt would abort without a display; say why and end plainly instead.
  const std::string noDisplay =
      NoDisplayText(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (!noDisplay.empty()) {
    std::fprintf(stderr, "%s\n", noDisplay.c_str());
    return kNoDisplayExitCode;
  }
  InitProductStrings();
  QApplication app(argc, argv);
  ApplyProgramFont(app);
  app.setWindowIcon(ProgramIcon());
  static SystemSoundPlayer soundPlayer;
  SystemBrowserDetector browsers;

  TamaroApp tamaro;
  const int result = tamaro.InitInstance(app, [&browsers] {
    // Desktop services: messages of the workers and the logger as message boxes, the real sound player and the browsers of this desktop.
    // TAMARO_NO_DIALOGS=1 (scripts and tests) leaves the messages in the log.
    const char* noDialogs = std::getenv("TAMARO_NO_DIALOGS");
    if (!(noDialogs && std::string(noDialogs) == "1")) InstallUiMessageHandler();
    TheLogger().SetMessageSink([](const std::string& text) { ShowUserMessage(text, "", 0); });
    SetSoundPlayer(&soundPlayer);
    theBrowserManagment.Detect(browsers);
    // Hits open at the page the URL builder gives them.
    InstallDetailUrlFunction();
  });
  WaitForPageThreads(std::chrono::seconds(2));
  return result;
}
