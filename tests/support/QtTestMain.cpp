// Test main for widget tests: one QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/DialogStyle.h"
#include "ui/QtTranslation.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The program's own font, as main() sets it.
  ApplyProgramFont(app);
  // Qt's own dialogs in German, as the program starts them.
  InstallGermanQtTranslation(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
