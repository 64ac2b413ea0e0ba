/*
 * Checks the main window title's exact text once InitProductStrings has run.
 */
#include <gtest/gtest.h>

#include "app/TamaroApp.h"

TEST(TamaroApp, WindowTitle) {
  InitProductStrings();
  EXPECT_EQ(MainWindowTitle(), "Kolibra Tamaro Version 5.77.5");
}
