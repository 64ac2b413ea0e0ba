// Test main for widget tests: one QApplication on the offscreen platform,
// whose one screen is a usual desktop (1920 x 1080 at 96 dots an inch)
// unless the run names a screen of its own (QT_QPA_PLATFORM with a
// configfile: the small screen, big font and scaled runs).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/DialogStyle.h"
#include "ui/QtTranslation.h"

int main(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::strcmp(platform, "offscreen") == 0) {
    const std::string desktop = std::string("offscreen:configfile=") + TAMARO_TEST_DATA_ROOT + "/screens/desktop.json";
    setenv("QT_QPA_PLATFORM", desktop.c_str(), 1);
  }
  QApplication app(argc, argv);
  // The program's own font, as main() sets it.
  ApplyProgramFont(app);
  // Qt's own dialogs in German, as the program starts them.
  InstallGermanQtTranslation(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
