#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>

#include "app/MainArtwork.h"
#include "app/ProgramSearchUrls.h"
#include "app/ShutdownSignals.h"
#include "app/TamaroApp.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "platform/BrowserDetector.h"
#include "platform/Clock.h"
#include "platform/SoundPlayer.h"
#include "search/URLCreator.h"
#include "ui/DialogStyle.h"
#include "ui/ProgramStyle.h"
#include "ui/StartupFonts.h"
#include "ui/UiThread.h"

namespace {

// The lines the start-up benchmark waits for: "idle" (the event loop runs)
// or "started" (the second start-up stage has ended), each with the CPU
// nanoseconds of all threads of the process until now.
void ReportStartupPoint(const char* what) {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  std::printf("%s %lld\n", what, static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // SIGTERM and SIGINT from the first moment: they wait until the window can
  // end the program in order.
  ShutdownSignals::InstallHandlers();
  // Qt would abort without a display; say why and end plainly instead.
  const std::string noDisplay =
      NoDisplayText(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (!noDisplay.empty()) {
    std::fprintf(stderr, "%s\n", noDisplay.c_str());
    return kNoDisplayExitCode;
  }
  PinLocalTimeZone();  // before any thread: local times without a look at the zone file each
  InitProductStrings();
  QApplication app(argc, argv);
  ApplyProgramFont(app);
  // Fonts are set up on their own thread meanwhile; done before the event loop.
  StartupFonts fonts;
  fonts.Start([] { (void)AuctionLogoImage(); });
  InstallProgramStyle(app);
  app.setWindowIcon(ProgramIcon());
  static SystemSoundPlayer soundPlayer;
  SystemBrowserDetector browsers;
  // For the start-up benchmark (bench/): "idle" on stdout once the event loop
  // runs and "started" once the second start-up stage has ended, each with the
  // CPU time of the process so far, threads already ended included.
  const bool reportStartup = std::getenv("TAMARO_REPORT_IDLE") != nullptr;
  if (reportStartup) QTimer::singleShot(0, &app, [] { ReportStartupPoint("idle"); });

  TamaroApp tamaro;
  const int result = tamaro.InitInstance(app, [&browsers] {
    // Desktop services: messages of the workers and the logger as message boxes, the real sound player and the browsers of this desktop.
    // TAMARO_NO_DIALOGS=1 (scripts and tests) leaves the messages in the log.
    const char* noDialogs = std::getenv("TAMARO_NO_DIALOGS");
    if (!(noDialogs && std::string(noDialogs) == "1")) InstallUiMessageHandler();
    TheLogger().SetMessageSink([](const std::string& text) { ShowUserMessage(text, "", 0); });
    SetSoundPlayer(&soundPlayer);
    // The desktop's tools take seconds: asked in the background once the
    // window is up; the first page opening waits for the answer.
    QTimer::singleShot(0, QCoreApplication::instance(), [&browsers] { theBrowserManagment.DetectInBackground(browsers); });
    // Hits open at the page the URL builder gives them.
    InstallDetailUrlFunction();
    // Agents loaded from a file get their search requests from the dispatcher.
    InstallSearchUrlDispatcher();
  }, [&fonts] { fonts.Finish(); }, [reportStartup] {
    if (reportStartup) ReportStartupPoint("started");
  });
  WaitForPageThreads(std::chrono::seconds(2));
  theBrowserManagment.WaitForDetection();
  return result;
}
