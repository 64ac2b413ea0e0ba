// Calling the seller on the real main window: the controller and the
// telephony it installs at start-up, driven from the hit list's context menu
// and the second start-up stage, with a launcher that records the programs.
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/MainTimers.h"
#include "app/TamaroDlg.h"
#include "core/CarContainerList.h"
#include "core/UserMessage.h"
#include "platform/Launcher.h"
#include "SettingsDialogFixture.h"

namespace {

using Argv = std::vector<std::string>;

class CallingWiring : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      messages.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    SetUserMessageHandler({});
    std::vector<const CarContainer*> ours;
    for (const auto& h : made) ours.push_back(h.get());
    theHitContainer.RemoveSelection(ours);
    SettingsDialogTest::TearDown();
  }
  CarContainerPtr Hit(const std::string& market, const std::string& phone) {
    auto h = std::make_shared<CarContainer>();
    h->Autoname = "Golf";
    h->AgentID = "AGENT00001";
    h->Boerse = market;
    h->Telefon = phone;
    made.push_back(h);
    theHitContainer.AddLimited(h);
    return h;
  }
  static QAction* MenuAction(QMenu* menu, const char* text) {
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromLatin1(text)) return a;
    return nullptr;
  }
  static bool Contains(const std::vector<Argv>& calls, const Argv& argv) {
    for (const Argv& c : calls)
      if (c == argv) return true;
    return false;
  }

  RecordingLauncher launcher;
  ScopedLauncher scoped{&launcher};
  std::vector<std::string> messages;
  CarContainerArray made;
};

TEST_F(CallingWiring, CallSellerFromTheHitListMenuDialsThroughTheDesktop) {
  theConfig.amtskennziffer = "0";
  ASSERT_TRUE(theConfig.Save());
  TamaroDlg dlg;
  std::vector<std::string> opened;
  dlg.SetVehicleOpener([&](const CarContainerPtr& hit) { opened.push_back(hit->Autoname); });
  dlg.OnInitDialog();
  dlg.HitModel()->InsertHit(Hit("Mobile (PKW)", " +49 (0)30 123-4 "));
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QAction* call = MenuAction(dlg.HitListMenu(), "Anbieter anrufen");
  ASSERT_NE(call, nullptr);
  EXPECT_TRUE(call->isEnabled());
  call->trigger();
  EXPECT_EQ(opened, std::vector<std::string>{"Golf"});
  EXPECT_TRUE(Contains(launcher.Calls(), Argv{"xdg-open", "tel:00049301234"})) << launcher.Calls().size();
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(CallingWiring, AFailedStartIsToldToTheDealer) {
  TamaroDlg dlg;
  dlg.SetVehicleOpener([](const CarContainerPtr&) {});
  dlg.OnInitDialog();
  launcher.result = false;
  dlg.HitModel()->InsertHit(Hit("Caraworld", "030 1"));
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  dlg.OnCommand(ID_HITLIST_CALLSELLER);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("0301"), std::string::npos);
}

}  // namespace
