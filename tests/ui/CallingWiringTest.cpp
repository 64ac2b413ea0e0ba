// Calling the seller on the real main window: the controller and the
// telephony it installs at start-up, driven from the hit list's context menu
// and the second start-up stage, with a launcher that records the programs.
#include <QAction>
#include <QApplication>
#include <QTest>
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
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/CarContainerList.h"
#include "core/UserMessage.h"
#include "platform/Launcher.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "platform/HttpRedirect.h"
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
    // A missing settings file keeps what is in memory: leave the defaults.
    theConfig.amtskennziffer.clear();
    theConfig.Phoner = false;
    theConfig.Skype = false;
    theConfig.PathToPhoner.clear();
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
  // Start-up done, vehicles opened nowhere.
  static void Start(TamaroDlg& dlg) {
    dlg.SetVehicleOpener([](const CarContainerPtr&) {});
    dlg.OnInitDialog();
  }
  // The hit in the hit list, marked.
  static void ShowMarked(TamaroDlg& dlg, const CarContainerPtr& hit) {
    dlg.HitModel()->InsertHit(hit);
    dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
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

namespace {

TEST_F(CallingWiring, StartupWithPhonerOnStartsTheSoftphone) {
  TempDir dir;
  const std::string phoner = dir.str() + "/Phoner";
  WriteFileBytes(ToFsPath(phoner), "#!/bin/sh\n");
  theConfig.Phoner = true;
  theConfig.Skype = true;  // the softphone wins at start-up
  theConfig.PathToPhoner = phoner;
  ASSERT_TRUE(theConfig.Save());
  TamaroDlg dlg;
  dlg.OnInitDialog();
  dlg.OnTimer(main_timers::kAfterInit);
  ASSERT_TRUE(dlg.StartupComplete());
  EXPECT_TRUE(Contains(launcher.Calls(), Argv{phoner}));
}

}  // namespace

namespace {

TEST_F(CallingWiring, AMissingNumberIsReadFromTheOfferPageOnAWorker) {
  TestHttpServer server;
  server.On("/angebote/golf-1",
            TestHttpResponse::Text("<h2>Kontakt</SPAN><A HREF=\"TEL:+49 30 1234\">", "text/html"));
  ScopedHttpRedirects redirect("https://www.autoscout24.de=" + server.Origin());
  TamaroDlg dlg;
  dlg.SetVehicleOpener([](const CarContainerPtr&) {});
  dlg.OnInitDialog();
  CarContainerPtr hit = Hit("AutoScout24", "");
  hit->detailurl = "https://www.autoscout24.de/angebote/golf-1";
  dlg.HitModel()->InsertHit(hit);
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  dlg.OnCommand(ID_HITLIST_CALLSELLER);
  const Argv tel{"xdg-open", "tel:0049301234"};
  EXPECT_TRUE(QTest::qWaitFor([&] { return Contains(launcher.Calls(), tel); }, 10000))
      << (launcher.Calls().empty() ? std::string("none") : launcher.Calls().back().back()) << " "
      << (messages.empty() ? std::string() : messages.front());
  EXPECT_EQ(server.Requests().size(), 1u);
  // The wait cursor is gone once the number is back.
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 2000));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(CallingWiring, NoNumberFoundIsToldWithTheProductName) {
  TestHttpServer server;
  server.On("/angebote/golf-2", TestHttpResponse::Text("<p>keine Nummer</p>", "text/html"));
  ScopedHttpRedirects redirect("https://www.autoscout24.de=" + server.Origin());
  TamaroDlg dlg;
  dlg.SetVehicleOpener([](const CarContainerPtr&) {});
  dlg.OnInitDialog();
  CarContainerPtr hit = Hit("AutoScout24", " ");
  hit->detailurl = "https://www.autoscout24.de/angebote/golf-2";
  dlg.HitModel()->InsertHit(hit);
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  dlg.OnCommand(ID_HITLIST_CALLSELLER);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 10000));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Kolibra Tamaro: Es konnte keine Telefonnummer ermittelt werden.");
}

}  // namespace

namespace {

TEST_F(CallingWiring, WithSkypeOnTheCallGoesByAddressWithOrWithoutAClientOnThePath) {
  struct Case {
    std::vector<std::string> onPath;
    Argv expected;  // the last program started
    bool told;
  };
  const Case cases[] = {
      {{"skypeforlinux"}, {"xdg-open", "skype:030123?call"}, false},
      {{"skype"}, {"xdg-open", "skype:030123?call"}, false},
      // No client on the path: Linux has no interface to attach to, so the
      // number is not queued for an attach that cannot come; the address is
      // opened at once for whatever handles "skype:".
      {{}, {"xdg-open", "skype:030123?call"}, false},
  };
  for (const Case& c : cases) {
    messages.clear();
    RecordingLauncher local;
    local.available = c.onPath;
    ScopedLauncher installed(&local);
    theConfig.Skype = true;
    ASSERT_TRUE(theConfig.Save());
    TamaroDlg dlg;
    dlg.SetVehicleOpener([](const CarContainerPtr&) {});
    dlg.OnInitDialog();
    dlg.OnTimer(main_timers::kAfterInit);
    ASSERT_TRUE(dlg.StartupComplete());
    dlg.HitModel()->InsertHit(Hit("Mobile (PKW)", "030 123"));
    dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dlg.OnCommand(ID_HITLIST_CALLSELLER);
    const std::vector<Argv> calls = local.Calls();
    if (c.expected.empty()) {
      for (const Argv& argv : calls) EXPECT_NE(argv.front(), "xdg-open");
    } else {
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back(), c.expected);
    }
    EXPECT_EQ(messages.size(), c.told ? 1u : 0u);
  }
}

}  // namespace

#include "../mobile/BridgeFixture.h"

namespace {

// A Mobile hit without numbers: the main window re-reads it through the
// maker's bridge (the FakeBridge, routed by the redirect table).
class CallingWiringMobile : public CallingWiring {
 protected:
  void TearDown() override {
    ClearBridgeSettings();
    CallingWiring::TearDown();
  }
  FakeBridge bridge{kTestClientId};
  ScopedHttpRedirects routes{bridge.RedirectTable()};
};

TEST_F(CallingWiringMobile, AMobileHitWithoutNumbersIsReReadThroughTheBridge) {
  bridge.QueueAd(FakeBridgeAnswer::Ad(
      "<ad:ad xmlns:ad=\"http://services.mobile.de/schema/ad\" xmlns:seller=\"http://services.mobile.de/schema/seller\">"
      "<seller:seller><seller:phone country-calling-code=\"49\" area-code=\"171\" number=\"1234567\"/>"
      "</seller:seller></ad:ad>"));
  TamaroDlg dlg;
  Start(dlg);
  SetBridgeSettings();  // after the start-up has read the settings file
  CarContainerPtr hit = Hit("Mobile (PKW)", "");
  hit->URLID = "4711";
  ShowMarked(dlg, hit);
  QAction* call = MenuAction(dlg.HitListMenu(), "Anbieter anrufen");
  ASSERT_NE(call, nullptr);
  call->trigger();
  const Argv tel{"xdg-open", "tel:00491711234567"};
  EXPECT_TRUE(QTest::qWaitFor([&] { return Contains(launcher.Calls(), tel); }, 10000))
      << (messages.empty() ? std::string() : messages.front());
  const auto calls = bridge.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "GetAd");
  EXPECT_EQ(calls[0].adId, "4711");
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 2000));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace

namespace {

TEST_F(CallingWiring, TheReReadPageAddressReachesTheHitInTheList) {
  TestHttpServer server;
  server.On("/angebote/golf-3", TestHttpResponse::Text("<A HREF=\"tel:030 555\">", "text/html"));
  ScopedHttpRedirects redirect("https://www.autoscout24.de=" + server.Origin());
  TamaroDlg dlg;
  Start(dlg);
  // No page address yet: the re-read makes it from the listing's id.
  CarContainerPtr hit = Hit("AutoScout24", "");
  hit->URLID = "/angebote/golf-3";
  ShowMarked(dlg, hit);
  dlg.OnCommand(ID_HITLIST_CALLSELLER);
  const Argv tel{"xdg-open", "tel:030555"};
  EXPECT_TRUE(QTest::qWaitFor([&] { return Contains(launcher.Calls(), tel); }, 10000))
      << (messages.empty() ? std::string() : messages.front());
  EXPECT_EQ(hit->detailurl.str(), "https://www.autoscout24.de/angebote/golf-3");
}

TEST_F(CallingWiring, AWindowThatGoesWhileAPageStallsEndsTheReReadAndDialsNothing) {
  TestHttpServer server;
  TestHttpResponse stalled = TestHttpResponse::Stalled();
  server.On("/angebote/golf-4", stalled);
  ScopedHttpRedirects redirect("https://www.autoscout24.de=" + server.Origin());
  auto dlg = std::make_unique<TamaroDlg>();
  Start(*dlg);
  CarContainerPtr hit = Hit("AutoScout24", "");
  hit->detailurl = "https://www.autoscout24.de/angebote/golf-4";
  ShowMarked(*dlg, hit);
  dlg->OnCommand(ID_HITLIST_CALLSELLER);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1; }, 10000));
  EXPECT_NE(QApplication::overrideCursor(), nullptr);  // the wait cursor while the page is read
  // The worker is stopped and joined with the window; its fetch ends at the
  // stop flag instead of the page's time-out.
  dlg.reset();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QApplication::processEvents();
  for (const Argv& argv : launcher.Calls()) EXPECT_NE(argv.front(), "xdg-open");
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
