#pragma once
// A temporary data folder with known settings for the settings dialogs, and
// helpers to read the saved settings file back.
#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TamaroApp.h"
#include "config/ApplicationConfig.h"
#include "config/BrowserManagment.h"
#include "config/ItemComponent.h"
#include "config/SettingsFile.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "UiTestHelpers.h"

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    SetProductName("Kolibra Tamaro");
    // No file yet: every stored setting takes its default.
    theConfig.Load();
    theBrowserManagment.SetBrowser("standard");
    theBrowserManagment.SetUserBrowserPath("");
    ZipCodeTerms.RemoveAll();
    SparePartTerms.RemoveAll();
    PhoneTerms.RemoveAll();
  }
  void TearDown() override {
    ZipCodeTerms.RemoveAll();
    SparePartTerms.RemoveAll();
    theConfig.Load();
  }

  // Saves theConfig as the file the dialog starts from and returns its bytes.
  std::string SaveStart() {
    EXPECT_TRUE(theConfig.Save());
    return SettingsFileBytes();
  }
  // The run log as written so far.
  static std::string RunLog() { return ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()); }
  std::string SettingsFileBytes() const { return ReadFileBytes(ToFsPath(SettingsFilePath())); }
  std::string ConfigFileBytes(const std::string& name) const {
    return ReadFileBytes(ToFsPath(GetConfigFolder()) / name);
  }

  template <class T>
  static T* Control(const QWidget* dialog, int id) {
    T* c = FindControl<T>(dialog, id);
    EXPECT_NE(c, nullptr) << "control " << id;
    return c;
  }
  // A click as the dealer makes it (the control must be visible).
  static void Click(const QWidget* dialog, int id) {
    auto* b = Control<QAbstractButton>(dialog, id);
    ASSERT_NE(b, nullptr);
    b->click();
  }
  static void Shot(QWidget* w, const char* name) {
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QString::fromLatin1(name)))) << name;
  }

  ScopedDataDir data;
};

// The real main window without questions, balloons or sounds; the end's flag
// down before and after each test. A fixture that answers the dealer's
// messages sets its own handler in SetUp; TearDown drops it.
class QuietWindowTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    theConfig.ballon = false;
    theConfig.sound = false;
    TerminateFlag().store(false);
  }
  void TearDown() override {
    SetUserMessageHandler({});
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
};
