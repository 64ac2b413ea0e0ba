// Closing the real main window by every path the desktop, another program or
// the dealer may take: the end runs once, the window goes and the event loop
// that the program runs (QApplication::exec) returns.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/Logger.h"
#include "core/SystemInfo.h"
#include "core/UserMessage.h"
#include "ui/CButtonST.h"
#include "ui/ODMessageBox.h"
#include "platform/FsPath.h"
#include "SettingsDialogFixture.h"
#include "UiTestHelpers.h"

namespace {

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Each case sets "warnings" itself.
class MainWindowClose : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
  }

  // Runs the program's event loop with `close` as its first event; the
  // loop's result, or -1 when it still ran after 10 s.
  static int RunLoopClosingWith(const std::function<void()>& close) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QApplication::exit(-1); });
    watchdog.start(10000);
    QTimer::singleShot(0, qApp, close);
    return QApplication::exec();
  }
};

}  // namespace

TEST_F(MainWindowClose, EveryPathEndsTheWindowAndTheEventLoopOnce) {
  enum class Path { WindowHandle, Widget, MenuExit, Signal };
  const struct {
    const char* name;
    Path path;
    bool warnings;
  } cases[] = {
      {"QWindow::close, warnings off", Path::WindowHandle, false},
      {"QWindow::close, warnings on", Path::WindowHandle, true},
      {"QWidget::close, warnings off", Path::Widget, false},
      {"QWidget::close, warnings on", Path::Widget, true},
      {"Beenden, warnings on", Path::MenuExit, true},
      {"SIGTERM, warnings on", Path::Signal, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    theConfig.warnings = c.warnings;
    TerminateFlag().store(false);
    const std::size_t closesBefore = CountOf(RunLog(), "Close " + GetProcessIdText());
    int asked = 0;
    TamaroDlg dlg;
    dlg.show();
    ASSERT_TRUE(dlg.windowHandle());
    if (c.warnings && c.path != Path::Signal)
      WhenModalShown([&](QWidget* w) {
        auto* box = qobject_cast<ODQuestionBox*>(w);
        ASSERT_NE(box, nullptr);
        ++asked;
        box->OkButton()->click();  // "Ja"
      });
    const int result = RunLoopClosingWith([&] {
      switch (c.path) {
        case Path::WindowHandle: dlg.windowHandle()->close(); break;
        case Path::Widget: dlg.close(); break;
        case Path::MenuExit: dlg.OnCommand(ID_FILE_EXIT); break;
        case Path::Signal: dlg.OnTerminationSignal(SIGTERM); break;
      }
    });
    EXPECT_EQ(result, 0) << "the event loop ran on";
    EXPECT_EQ(asked, c.warnings && c.path != Path::Signal ? 1 : 0);
    EXPECT_TRUE(dlg.IsTerminating());
    EXPECT_TRUE(TerminateFlag().load());
    EXPECT_FALSE(dlg.isVisible());
    // The end ran exactly once, its saves included.
    const std::string log = RunLog();
    EXPECT_EQ(CountOf(log, "Close " + GetProcessIdText()), closesBefore + 1) << log;
    EXPECT_NE(log.find("ApplicationConfig gespeichert"), std::string::npos) << log;
  }
}

TEST_F(MainWindowClose, DecliningTheQuestionKeepsTheWindowAndTheLoop) {
  theConfig.warnings = true;
  TamaroDlg dlg;
  dlg.show();
  WhenModalShown([](QWidget* w) {
    auto* box = qobject_cast<ODQuestionBox*>(w);
    ASSERT_NE(box, nullptr);
    box->CancelButton()->click();  // "Nein"
  });
  bool stillOpen = false;
  QTimer::singleShot(0, qApp, [&] {
    dlg.windowHandle()->close();
    stillOpen = dlg.isVisible() && !dlg.IsTerminating();
    // The second close, answered "Ja", ends it.
    WhenModalShown([](QWidget* w) { qobject_cast<ODQuestionBox*>(w)->OkButton()->click(); });
    QTimer::singleShot(0, qApp, [&] { dlg.windowHandle()->close(); });
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QApplication::exit(-1); });
  watchdog.start(10000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(dlg.IsTerminating());
}

// SIGTERM while a box waits for an answer nobody gives: the box closes as if
// cancelled, the end runs once without a box, and the window and the event
// loop end.
TEST_F(MainWindowClose, ASignalEndsTheProgramWhateverBoxIsOpen) {
  const struct {
    const char* name;
    std::function<void(TamaroDlg&)> open;
  } cases[] = {
      {"beenden?", [](TamaroDlg& dlg) { dlg.OnCommand(ID_FILE_EXIT); }},
      {"Meldung", [](TamaroDlg&) { ShowODMessageBox("Eine Meldung, die niemand liest", "", 0); }},
  };
  theConfig.warnings = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminateFlag().store(false);
    const std::size_t endsBefore = CountOf(RunLog(), "Temporäre Dateien löschen");
    TamaroDlg dlg;
    dlg.show();
    QWidget* box = nullptr;
    WhenModalShown([&](QWidget* w) {
      box = w;
      dlg.OnTerminationSignal(SIGTERM);
    });
    EXPECT_EQ(RunLoopClosingWith([&] { c.open(dlg); }), 0) << "the event loop ran on";
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dlg.IsTerminating());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(CountOf(RunLog(), "Temporäre Dateien löschen"), endsBefore + 1);
  }
}
