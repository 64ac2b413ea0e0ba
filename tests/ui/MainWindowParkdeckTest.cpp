// The Parkdeck on the real main window: start-up loads "parkplatz.xml",
// "Fahrzeug parken" from the hit list's context menu adds the hit and writes
// the file, "Parkplatz anzeigen" shows it in the Parkdeck window, and the end
// sequence joins a running update run before it saves the file.
#include <QAction>
#include <QItemSelectionModel>
#include <QTreeView>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "actions/ParkdeckList.h"
#include "actions/ParkdeckUpdateRun.h"
#include "actions/VehicleActions.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/DataFolders.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_parkplatz.h"
#include "platform/Clock.h"
#include "support/TempDir.h"
#include "SettingsDialogFixture.h"
#include "actions/VehicleActionFakes.h"

namespace {

// Holds every read until the run is told to stop, then answers nothing known.
class HoldingReader : public ParkdeckOfferReader {
 public:
  ParkdeckVerdict ReadAutoScout24(const std::string&, const std::atomic<bool>* stop) override { return Hold(stop); }
  ParkdeckVerdict ReadMobile(const std::string&, const std::atomic<bool>* stop) override { return Hold(stop); }
  std::atomic<int> calls{0};

 private:
  ParkdeckVerdict Hold(const std::atomic<bool>* stop) {
    ++calls;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(stop && *stop) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return {};
  }
};

class MainWindowParkdeck : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    theConfig.ballon = false;
    theConfig.sound = false;
    theConfig.SaveParkdeck = true;
    theConfig.loadvehiclesonstartup = false;
    theConfig.tage_parkplatz_speichern = -1;
    theConfig.showVehicleDetailList = false;
    theConfig.fillBothVehicleLists2 = true;
    // The main window reads the settings file at its start.
    ASSERT_TRUE(theConfig.Save());
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      messages.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    SetUserMessageHandler({});
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
  std::string File() const { return ParkdeckList::DefaultPath(); }

  ScopedDataDir data_;
  std::vector<std::string> messages;
};

TEST_F(MainWindowParkdeck, ParkShowAndTheEndSavesAfterJoiningTheRun) {
  WriteFileBytes(File(),
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<ParkedVehicles>\r\n"
                 "<Fahrzeug>\r\n<Autoname>Schon da</Autoname>\r\n<Boerse>Classic Driver</Boerse>\r\n"
                 "<fullPath>https://classic.example/1</fullPath>\r\n</Fahrzeug>\r\n</ParkedVehicles>\r\n");
  TamaroDlg dlg;
  std::vector<std::string> urls;
  dlg.SetUrlOpener([&](std::string url) { urls.push_back(std::move(url)); });
  auto reader = std::make_shared<HoldingReader>();
  dlg.SetParkdeckOfferReader(reader);
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  ASSERT_NE(dlg.Parkdeck(), nullptr);
  EXPECT_EQ(dlg.Parkdeck()->GetCount(), 1);  // start-up loaded the file

  const CarContainerPtr hit = TestVehicle("4711");
  dlg.InsertHitRow(hit);
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_TRUE(dlg.CommandAction(ID_HITLIST_PARK)->isEnabled());
  dlg.OnCommand(ID_HITLIST_PARK);
  EXPECT_EQ(dlg.Parkdeck()->GetActiveCount(), 2);
  EXPECT_NE(ReadFileBytes(File()).find("<Autoname>Opel Astra 4711</Autoname>"), std::string::npos);

  ASSERT_TRUE(dlg.CommandAction(ID_SHOW_PARKDECK)->isEnabled());
  dlg.OnCommand(ID_SHOW_PARKDECK);
  dlg_parkplatz* window = dlg.ParkdeckDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(window->RowCount(), 2);
  EXPECT_EQ(window->CellText(0, 3), "Opel Astra 4711");

  dlg.OnCommand(ID_UPDATE_PARKDECK);
  ASSERT_TRUE(dlg.ParkdeckRun()->IsRunning());
  for (int i = 0; i < 500 && reader->calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(reader->calls.load(), 1);  // the Classic Driver entry needs no request

  dlg.LogOutAndTerminate();
  EXPECT_FALSE(dlg.ParkdeckRun()->IsRunning());
  const std::string saved = ReadFileBytes(File());
  // Both results reached the entries before the file was written.
  EXPECT_NE(saved.find("<Status>unbekannt</Status>"), std::string::npos);
  EXPECT_EQ(saved.find("<Status>vorhanden</Status>"), std::string::npos);
  EXPECT_NE(saved.find("<Autoname>Schon da</Autoname>"), std::string::npos);
}

// The options' large letters reach the Parkdeck list at start-up and at
// every later change, whether the window was shown yet or not.
TEST_F(MainWindowParkdeck, TheListTakesTheLargeLettersChoice) {
  theConfig.BigLetters = true;
  ASSERT_TRUE(theConfig.Save());
  TamaroDlg dlg;
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  dlg.OnCommand(ID_SHOW_PARKDECK);
  dlg_parkplatz* window = dlg.ParkdeckDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->List()->font().pointSize(), 14);
  theConfig.BigLetters = false;
  dlg.ApplyListStyles();
  EXPECT_LT(window->List()->font().pointSize(), 14);
  theConfig.BigLetters = true;
  dlg.ApplyListStyles();
  EXPECT_EQ(window->List()->font().pointSize(), 14);
  theConfig.BigLetters = false;
  dlg.LogOutAndTerminate();
}

TEST_F(MainWindowParkdeck, ADamagedFileIsKeptAsideAndTheDealerIsTold) {
  const std::string damaged = "<?xml version=\"1.0\"?>\r\n<ParkedVehicles><Fahrzeug><Autoname>Halb";
  WriteFileBytes(File(), damaged);
  TamaroDlg dlg;
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  EXPECT_EQ(dlg.Parkdeck()->GetCount(), 0);
  const std::string aside = dlg.Parkdeck()->KeptAsidePath();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadFileBytes(aside), damaged);
  bool told = false;
  for (const std::string& m : messages) told = told || m.rfind("Parkplatz laden: ", 0) == 0;
  EXPECT_TRUE(told);
  dlg.ParkVehicle(TestVehicle("1").get());
  dlg.LogOutAndTerminate();
  EXPECT_NE(ReadFileBytes(File()).find("<Autoname>Opel Astra 1</Autoname>"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(aside), damaged);
}

}  // namespace
