// The Mobile agents of a program started without customer data, on the real
// main window: their searches cannot send anything and stop in "Fehler!";
// once the dealer enters the data under "Erweiterte Einstellungen", the
// agents that stopped for that search again at the scheduler's next tick,
// keeping what they hold, while an agent the dealer switched off stays off.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../mobile/BridgeFixture.h"
#include "../mobile/MobileDocumentFixtures.h"
#include "SettingsDialogFixture.h"
#include "SortListFixture.h"
#include "UiTestHelpers.h"
#include "agents/AgentSearchThread.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/CustomerData.h"
#include "core/CarContainerList.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "core/WebSupport.h"
#include "mobile/MobileNameSpace.h"
#include "mobile/ServiceParameter.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "support/FakeBridge.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "ui/SettingsDialogKit.h"
#include "ui/dlg_options.h"
#include "ui/dlg_optionsExtended.h"

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The maker server's routing: both bridge services on the FakeBridge.
std::string RoutingAnswer() {
  return std::string("<?xml version=\"1.0\"?><Markets><Market Typ=\"MobileBridgeSearch\"><Host>") +
         FakeBridge::kSearchHost + "</Host></Market><Market Typ=\"MobileBridgeAd\"><Host>" + FakeBridge::kAdHost +
         "</Host></Market></Markets>";
}

class MobileAgentsCustomerData : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
    SetSleeper(&sleeper_);
    ClearHitContainer();
    // Installed as the dealer had it, but no customer data and so no routing.
    // (The dialog's OK saves the settings and hands their accounts on.)
    theConfig.makerServerPassword = "StartPw9";
    theConfig.mobileBridgeUser = kTestBridgeUser;
    theConfig.mobileBridgePassword = kTestBridgePassword;
    theConfig.PushWebAccounts();
    theConfig.SetText(&ApplicationConfig::ClientID, "");
    theConfig.SetText(&ApplicationConfig::ClientKey, "");
    theConfig.SetMarkets(MarketServerConfig{});
    ForgetCustomerDataRefusals();
    maker_.On("/kbphp/server_routing2.php", TestHttpResponse::Text(RoutingAnswer(), "text/xml"));
  }
  void TearDown() override {
    for (const char* id : {kStopped, kSwitchedOff}) theHitContainer.RemoveByAgent(id, false);
    SetSleeper(nullptr);
    theConfig.makerServerPassword = DefaultWebAccount(WebAccountKind::MakerServer).password;
    theConfig.mobileBridgeUser = DefaultWebAccount(WebAccountKind::MobileBridge).user;
    theConfig.mobileBridgePassword = DefaultWebAccount(WebAccountKind::MobileBridge).password;
    theConfig.PushWebAccounts();
    ClearBridgeSettings();
    QuietWindowTest::TearDown();
  }
  static std::shared_ptr<suchparameter> MobileAgent(const char* id, const char* name) {
    auto agent = std::make_shared<suchparameter>();
    agent->Boerse = "Mobile (PKW)";
    agent->Agentname = name;
    agent->ID = id;
    agent->startDelay = 0;
    agent->serviceParameter.store(std::make_shared<const ServiceParameter>());
    return agent;
  }
  static std::size_t VehiclesOf(const std::string& agentId) {
    std::size_t n = 0;
    for (const CarContainerPtr& v : theHitContainer.GetArray()) n += v->AgentID == agentId;
    return n;
  }
  // The dealer enters the customer data under "Erweiterte Einstellungen" and
  // leaves the options.
  static void EnterCustomerData(TamaroDlg& dlg) {
    WhenShown<dlg_options>([](dlg_options* options) {
      WhenShown<dlg_optionsExtended>([](dlg_optionsExtended* extended) {
        FindControl<QLineEdit>(extended, 1796)->setText(QString::fromLatin1(kTestClientId));
        FindControl<QLineEdit>(extended, 1797)->setText(QString::fromLatin1(kTestClientKey));
        FindControl<QAbstractButton>(extended, IDOK)->click();
      });
      options->OnSysCommand(dlg_options::kExtendedSettings);
      options->reject();
    });
    dlg.OnOptions();
    // The routing answers on the UI thread once the window's loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
  }

  static constexpr const char* kStopped = "MOBILE0001";
  static constexpr const char* kSwitchedOff = "MOBILE0002";
  ScopedDataDir data_;
  RecordingSleeper sleeper_;  // every pause of the searches passes at once
  FakeBridge bridge_{kTestClientId};
  TestHttpServer maker_;
  ScopedHttpRedirects routes_{[this] {
    return bridge_.RedirectTable() + ";" + MakerServerRedirect(maker_.Origin());
  }()};
};

TEST_F(MobileAgentsCustomerData, AgentsStoppedForTheMissingDataSearchAgainOnceEnteredAndKeepTheirVehicles) {
  TamaroDlg dlg;
  dlg.InitServerReaders();
  ASSERT_EQ(maker_.RequestCount(), 0u);
  auto stopped = MobileAgent(kStopped, "BMW 3er");
  auto off = MobileAgent(kSwitchedOff, "Golf");
  dlg.m_Agents.push_back(stopped);
  dlg.m_Agents.push_back(off);
  // A vehicle the first agent held from before.
  auto held = std::make_shared<CarContainer>();
  held->AgentID = kStopped;
  theHitContainer.AddLimited(held);

  // The scheduler's tick starts both; nothing can be sent, both stop.
  dlg.ScheduleAgents();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.SearchThreads().LivingCount() == 0; }, 30000));
  for (const auto& a : {stopped, off}) {
    EXPECT_EQ(a->GetStateText(), "Fehler!") << a->Agentname;
    EXPECT_EQ(a->awaitsCustomerData.load(), 1) << a->Agentname;
  }
  EXPECT_TRUE(bridge_.Calls().empty());
  // The dealer switches the second off (the box of an agent in "Fehler!").
  ASSERT_TRUE(dlg.SendAgentCommand(kSwitchedOff, "deaktivate"));

  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(BridgeListing("412345001")), 1, 1, 1));
  EnterCustomerData(dlg);
  ASSERT_EQ(theConfig.GetText(&ApplicationConfig::ClientKey), kTestClientKey);
  ASSERT_EQ(maker_.RequestCount(), 1u) << RunLog();
  EXPECT_EQ(theConfig.GetMarkets().mobileBridgeSearchHost, FakeBridge::kSearchHost);
  EXPECT_EQ(stopped->GetStateText(), "erzeugt");
  EXPECT_EQ(off->GetStateText(), "Fehler!");
  EXPECT_EQ(off->Agentaktiv.load(), 0);
  EXPECT_EQ(VehiclesOf(kStopped), 1u) << "entering the data removes nothing";

  // The next tick: the first agent's round runs and finds its listing.
  dlg.ScheduleAgents();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count(RunLog(), "BMW 3er added 0 [412345001]") == 1; }, 30000))
      << RunLog();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.SearchThreads().LivingCount() == 0; }, 30000));
  dlg.FlushHitDisplay();
  EXPECT_EQ(VehiclesOf(kStopped), 2u);
  EXPECT_EQ(stopped->GetStateText(), "gestartet");
  EXPECT_EQ(stopped->awaitsCustomerData.load(), 0);
  // The one switched off stays off and asked nothing.
  EXPECT_EQ(off->GetStateText(), "Fehler!");
  EXPECT_EQ(off->Agentaktiv.load(), 0);
  EXPECT_EQ(bridge_.Calls().size(), 1u);
  EXPECT_EQ(Count(RunLog(), "Starte Thread Golf"), 1u);
  EXPECT_EQ(Count(RunLog(), "BMW 3er sucht erneut: Kundendaten eingetragen"), 1u);

  // The options once more restart nothing.
  WhenShown<dlg_options>([](dlg_options* options) { options->reject(); });
  dlg.OnOptions();
  dlg.ScheduleAgents();
  EXPECT_EQ(Count(RunLog(), "Starte Thread BMW 3er"), 2u);
  dlg.LogOutAndTerminate();
}

}  // namespace
