// The main window's second start-up stage, its timers, keys, full screen and
// tray, and the exit's order, through the real TamaroDlg with fakes for the
// neighbouring services.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "agents/AgentFileFormat.h"
#include "app/AgentenTableController.h"
#include "app/HitListModel.h"
#include "app/MainTimers.h"
#include "app/ProgramSearchUrls.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/CarContainerList.h"
#include "core/SystemInfo.h"
#include "core/UserMessage.h"
#include "core/WebSupport.h"
#include "platform/HttpRedirect.h"
#include "platform/Launcher.h"
#include "support/TestHttpServer.h"
#include "resultlist/CZRListCtrl.h"
#include "ui/CColorStatic.h"
#include "SettingsDialogFixture.h"
#include "search/AutoanzeigenSearchUrl.h"
#include "app/ProgramSearchUrls.h"

namespace fs = std::filesystem;

namespace {

using Journal = std::vector<std::string>;

// Start marks the reader busy and counts the call; no work follows. It stays busy until a test
// clears the flag, so the test decides when a run is over. Init writes the interface path and tag
// to the journal, where the order check reads them.
struct FakeReader : ServerFeedReader {
  FakeReader(Journal& j, std::string name) : journal(j), name(std::move(name)) {}
  void Init(const ServerReaderSetup& s) override { journal.push_back(name + ".Init " + s.interfacePath + " " + s.tag); }
  bool IsBusy() const override { return busy; }
  void ToggleBlink() override { blink = !blink; }
  bool Blink() const override { return blink; }
  void Start() override {
    busy = true;
    ++starts;
  }
  Journal& journal;
  std::string name;
  bool busy = false;
  bool blink = false;
  int starts = 0;
};

// Works with counters and has no journal. Stop and Join leave running as it is, so a test that
// needs an ended worker has to clear the flag itself.
struct FakeFeed : LiveFeedService {
  void Start() override {
    running = true;
    ++starts;
  }
  bool IsRunning() const override { return running; }
  int Status() const override { return status; }
  void Stop() override { ++stops; }
  void Join() override { ++joins; }
  bool running = false;
  int status = 0;
  int starts = 0;
  int stops = 0;
  int joins = 0;
};

// The gate for the feed readers is open by default, because ended starts as true. A test that
// wants the readers to wait sets it to false.
struct FakeAuctions : AuctionService {
  explicit FakeAuctions(Journal& j) : journal(j) {}
  void InitLookups() override { journal.push_back("auctions.InitLookups"); }
  bool IsBusy() const override { return false; }
  void ClearLiveSearch() override { journal.push_back("auctions.Clear"); }
  void StartLiveSearch() override { journal.push_back("auctions.LiveSearch"); }
  bool FirstLiveSearchEnded() const override { return ended; }
  Journal& journal;
  bool ended = true;
};

struct FakeStore : VehicleStoreService {
  explicit FakeStore(Journal& j) : journal(j) {}
  bool LoadVehicles(const std::string& path, VehicleLoadCounts& counts) override {
    // Only the file name is recorded, so the expected journal does not depend on where the data
    // folder lies.
    journal.push_back("store.LoadVehicles " + fs::path(path).filename().string());
    // Four vehicles of the agent "Golf" enter the stock, as a load puts them.
    for (const int suppression : {CarContainerSuppressionDuplicate, CarContainerSuppressionDuplicate,
                                  CarContainerSuppressionZipFilter, CarContainerSuppressionSparePart}) {
      auto v = std::make_shared<CarContainer>();
      v->AgentID = "Golf";
      v->FoundType = CarContainerFoundLoaded;
      v->SuppressionType = suppression;
      theHitContainer.AddLimited(std::move(v));
    }
    // These counts have to match the four vehicles added above: two duplicates, one zip hit and
    // one spare part. The start-up test compares the window's totals with exactly these numbers,
    // so change both places together.
    counts.loaded = 4;
    counts.duplicate = 2;
    counts.zip = 1;
    counts.sparePart = 1;
    // The vehicles and counts are handed over either way; a failed load shows in the return value
    // alone.
    return vehiclesLoad;
  }
  bool SaveVehicles(const std::string& path) override {
    journal.push_back("store.SaveVehicles " + fs::path(path).filename().string());
    return true;
  }
  bool LoadParkdeck() override {
    journal.push_back("store.LoadParkdeck");
    return true;
  }
  bool SaveParkdeck() override {
    journal.push_back("store.SaveParkdeck");
    return true;
  }
  void DeleteTemporaryFiles() override { journal.push_back("store.DeleteTemporaryFiles"); }
  Journal& journal;
  bool vehiclesLoad = true;
};

// Both start calls report success and are journaled, so a connection the settings did not ask for
// would show up as an extra entry in the order check.
struct FakePhone : TelephonyService {
  explicit FakePhone(Journal& j) : journal(j) {}
  bool StartPhoner() override {
    journal.push_back("phone.StartPhoner");
    return true;
  }
  bool SkypeIsNewVersion() override { return false; }
  bool ConnectSkype() override {
    journal.push_back("phone.ConnectSkype");
    return true;
  }
  Journal& journal;
};

struct FakeContracts : ContractDataService {
  explicit FakeContracts(Journal& j) : journal(j) {}
  void Load() override { journal.push_back("contracts.Load"); }
  Journal& journal;
};

// The stage texts share the journal with the store's calls. One comparison therefore shows both
// the order of the stages and that each stage was announced before its save ran.
struct FakeEndWindow : EndWindowService {
  explicit FakeEndWindow(Journal& j) : journal(j) {}
  void ShowStage(const std::string& text) override { journal.push_back("end: " + text); }
  void Close() override { journal.push_back("end.Close"); }
  Journal& journal;
};

// Records the place of the vehicle it was given, so a test sees which command ran and for which
// row. Deletions are counted apart, because the window is expected to delete hits without this
// service.
struct FakeLinks : RowLinkCommands {
  void ShowRoute(const CarContainer& v) override { calls.push_back("route " + v.Ort); }
  void PriceVehicle(const CarContainer& v) override { calls.push_back("price " + v.Ort); }
  void OpenPricingPage(const CarContainer& v) override { calls.push_back("pricing page " + v.Ort); }
  void OpenVehicleAndCallSeller(const CarContainer& v) override { calls.push_back("open and call " + v.Ort); }
  void ShowAuctionsDialog(const CarContainer& v) override { calls.push_back("auctions " + v.Ort); }
  void DeleteHits() override { ++deletes; }
  int deletes = 0;
  std::vector<std::string> calls;
};

// The name doubles as the ID. This ties the fake store's vehicles, whose AgentID is "Golf", to an
// agent made with the name "Golf".
std::shared_ptr<suchparameter> Agent(const std::string& market, const std::string& name) {
  auto a = std::make_shared<suchparameter>();
  a->Boerse = market;
  a->Agentname = name;
  a->ID = name;
  return a;
}

// Holds one fake per neighbouring service and the table of pointers to them. A window uses the
// fakes only after SetServices(services), which each test calls itself where it needs them.
// Messages to the user are collected as "caption: text" instead of being shown.
class MainWindowStartup : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      messages.push_back(caption + ": " + text);
    });
    services.autoscoutReader = &autoscout;
    services.mobileReader = &mobile;
    services.liveFeed = &feed;
    services.auctions = &auctions;
    services.vehicleStore = &store;
    services.telephony = &phone;
    services.contractData = &contracts;
    services.endWindow = &endWindow;
    services.rowLinks = &links;
  }
  void TearDown() override {
    // The handler captured this fixture, so it must be gone before the fixture is destroyed.
    SetUserMessageHandler({});
    SetCommandLineText("");
    TerminateFlag().store(false);
    // The web account and the redirects are process-wide and are changed by the version tests, so
    // they are put back here.
    SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", ""});
    ResetHttpRedirects();
    SettingsDialogTest::TearDown();
  }
  // An agent file with these agents in the data folder's agent folder.
  std::string WriteAgents(const std::string& name, const AgentArray& agents) {
    const std::string path = GetSuchparameterFolder() + "/" + name;
    WriteFileBytes(ToFsPath(path), WriteAgentFileText(agents, 0, ""));
    return path;
  }

  // Must stay declared ahead of the fakes: members are built in this order, and each fake that
  // takes the journal binds a reference to it. Destruction runs the other way round, so the
  // journal also outlives them.
  Journal journal;
  FakeReader autoscout{journal, "autoscout"};
  FakeReader mobile{journal, "mobile"};
  FakeFeed feed;
  FakeAuctions auctions{journal};
  FakeStore store{journal};
  FakePhone phone{journal};
  FakeContracts contracts{journal};
  FakeEndWindow endWindow{journal};
  FakeLinks links;
  // Holds plain pointers to the fakes above. They are members of the fixture and so outlive the
  // window that each test creates in its own body.
  MainWindowServices services;
  std::vector<std::string> messages;
};

// Asks for a fixed set of timer ids in ascending order, so the result can be compared directly
// with an ascending list. A timer whose id is not in this set goes unnoticed; add the id here when
// the window gets a new one.
std::vector<int> ArmedOf(const TamaroDlg& dlg) {
  std::vector<int> armed;
  for (int id : {101, 102, 106, 108, 181, 185, 190, 191, 192, 261, 381})
    if (dlg.HasTimer(id)) armed.push_back(id);
  return armed;
}

TEST_F(MainWindowStartup, SecondStageRunsItsStepsInOrderAndArmsTheSearch) {
  theConfig.loadvehiclesonstartup = true;
  theConfig.Phoner = true;
  // The start reads its settings from the file, so the two switches have to be saved before
  // OnInitDialog runs.
  ASSERT_TRUE(theConfig.Save());
  const std::string file =
      WriteAgents("händler liste.suchparameter", {Agent("AutoScout24", "Golf"), Agent("Mobile (PKW)", "Polo")});
  // As the shell passes a quoted path.
  SetCommandLineText("\"" + file + "\"");
  TamaroDlg dlg;
  dlg.SetServices(services);
  dlg.OnInitDialog();
  EXPECT_TRUE(dlg.HasTimer(main_timers::kAfterInit));
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kHourly), 3600000);
  // The first stage only arms this timer. Calling the handler directly runs the second stage at
  // once, without waiting for the period to pass.
  dlg.OnTimer(main_timers::kAfterInit);
  ASSERT_TRUE(dlg.StartupComplete());
  EXPECT_FALSE(dlg.HasTimer(main_timers::kAfterInit));
  // The auctions are loaded once the id pool's request (on a worker) has ended.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
  // The vehicle file takes its name from the agent file: "händler liste.suchparameter" leads to
  // "händler liste.fahrzeuge". The umlaut, the space and the quotes of the command line are thus
  // covered by the same comparison.
  EXPECT_EQ(journal, (Journal{"contracts.Load", "mobile.Init /MobileInterface/GetData.aspx New",
                              "autoscout.Init /AutoscoutInterface/GetData.aspx AS24",
                              "store.LoadVehicles händler liste.fahrzeuge", "store.LoadParkdeck",
                              "phone.StartPhoner", "auctions.InitLookups"}));
  EXPECT_EQ(dlg.m_AgentenManager.CountListedAgents(), 2);
  // The window's totals are what the load put into the stock.
  EXPECT_EQ(dlg.m_loadedVehicles, 4);
  EXPECT_EQ(dlg.m_hitTotal, 4);
  EXPECT_EQ(dlg.m_duplicateCount, 2);
  EXPECT_EQ(dlg.m_zipCount, 1);
  EXPECT_EQ(dlg.m_sparePartCount, 1);
  // The fake load put its four vehicles into the process-wide container; they are taken out so
  // that later tests do not count them.
  theHitContainer.RemoveByAgent("Golf", false);
  EXPECT_FALSE(dlg.m_TruckscoutLkwMarken.empty());
  EXPECT_FALSE(dlg.m_CaraworldWohnmobilMarken.empty());
  EXPECT_EQ(dlg.StartupText(), "Suche wird gestartet");
  EXPECT_EQ(ArmedOf(dlg), (std::vector<int>{101, 102, 106, 181, 190, 191, 192, 261, 381}));
  EXPECT_EQ(dlg.TimerPeriod(190), 2000);
  EXPECT_TRUE(messages.empty()) << messages.front();
  // Timer 108 runs the stage once only.
  dlg.AfterInitDialog();
  // Seven is the length of the journal compared above, so the second call added no entry.
  EXPECT_EQ(journal.size(), 7u);
}

TEST_F(MainWindowStartup, ArmedTimersPerSettings) {
  struct Case {
    bool search, spider, partner, bca;
    std::vector<int> armed;
  };
  // With the search on, the first row arms 185, the second 190 and 192 instead, and both arm 191.
  // In the last row the three other switches are on, yet with the search off just 102, 106, 261
  // and 381 remain.
  const Case cases[] = {
      {true, true, false, false, {101, 102, 106, 181, 185, 191, 261, 381}},
      {true, false, true, true, {101, 102, 106, 181, 190, 191, 192, 261, 381}},
      {false, true, true, true, {102, 106, 261, 381}},
  };
  for (const Case& c : cases) {
    theConfig.UseReaderInterfaces = c.search;
    theConfig.useMobileOverSpider = c.spider;
    theConfig.useMobileOverPartner = c.partner;
    theConfig.filterBcaVehicles = c.bca;
    ASSERT_TRUE(theConfig.Save());
    // One fixture serves all three passes, so the message of an earlier pass would otherwise be
    // counted again.
    messages.clear();
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.OnTimer(main_timers::kAfterInit);
    EXPECT_EQ(ArmedOf(dlg), c.armed) << c.search << c.spider << c.partner << c.bca;
    if (c.search) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("Die Suche nach neuen Fahrzeugen wurde deaktiviert!"), std::string::npos);
      EXPECT_EQ(dlg.StartupText(), "Keine Suche nach neuen Fahrzeugen");
    }
  }
}

TEST_F(MainWindowStartup, VersionAnswers) {
  TestHttpServer srv;
  // The server wants the account with each request. The cases that expect an outdated program can
  // therefore pass only if the name and password were really sent.
  srv.RequireBasicAuth("klwebuser", "Kennwort-7");
  ScopedHttpRedirects redirect("http://service.kolibra-software.de=" + srv.Origin());
  TamaroDlg dlg;
  // Without the maker server's password nothing is sent and the program counts as current.
  EXPECT_TRUE(dlg.CheckVersion());
  EXPECT_EQ(srv.RequestCount(), 0u);

  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "Kennwort-7"});
  struct Case {
    TestHttpResponse answer;
    bool current;
  };
  // Only a readable, higher version makes the program outdated, as 5.78.0 and 6.0 do. A
  // maintenance text without a version counts as current, and so does an error status, even though
  // its body names 9.0: a disturbed server must not push the dealer into an update.
  const Case cases[] = {
      {TestHttpResponse::Text("TAMARO: 5.78.0<br>", "text/html"), false},
      {TestHttpResponse::Text("TAMARO: 5.77.5z<br>", "text/html"), true},
      {TestHttpResponse::Text("TAMARO: 6.0<br>", "text/html"), false},
      {TestHttpResponse::Text("Wartungsarbeiten", "text/html"), true},
      {TestHttpResponse::Status(500, "TAMARO: 9.0<br>"), true},
  };
  for (const Case& c : cases) {
    // One answer is queued per check. The total of 5 below shows that each check sent a single
    // request and that the check without a password sent none.
    srv.Queue("/kbphp/version.php", c.answer);
    EXPECT_EQ(dlg.CheckVersion(), c.current) << c.answer.body;
  }
  ASSERT_EQ(srv.RequestCount(), 5u);
  EXPECT_TRUE(srv.LastRequest().Header("User-Agent").find("Chrome/75") != std::string::npos);

  // Outdated with the update switched off: the message only.
  theConfig.skipUpdate = true;
  dlg.ReportOutdatedVersion();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Sie haben das automatische Update deaktiviert."), std::string::npos);
  EXPECT_FALSE(dlg.IsTerminating());
  // Otherwise the question; "Nein" goes on, "OK" opens the update page and ends.
  theConfig.skipUpdate = false;
  std::vector<std::string> asked, opened;
  bool answer = false;
  // The callback reads answer by reference, so the test changes the dealer's reply later without
  // installing a new callback.
  dlg.SetQuestionAnswer([&](const std::string& caption, const std::string& text) {
    asked.push_back(caption + ": " + text);
    return answer;
  });
  dlg.SetUrlOpener([&](std::string url) { opened.push_back(url); });
  dlg.ReportOutdatedVersion();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Update verfügbar: Ihr Kolibra Tamaro Version"), std::string::npos);
  EXPECT_FALSE(dlg.IsTerminating());
  answer = true;
  dlg.ReportOutdatedVersion();
  EXPECT_EQ(opened, std::vector<std::string>{GetUpdateUrl()});
  EXPECT_TRUE(dlg.IsTerminating());
}

TEST_F(MainWindowStartup, HourlyCheckShowsTheBanner) {
  TestHttpServer srv;
  srv.On("/kbphp/version.php", TestHttpResponse::Text("TAMARO: 5.78.0<br>", "text/html"));
  ScopedHttpRedirects redirect("http://service.kolibra-software.de=" + srv.Origin());
  // The account comes from the settings file at the start.
  theConfig.makerServerPassword = "Kennwort-7";
  ASSERT_TRUE(theConfig.Save());
  TamaroDlg dlg;
  std::vector<std::string> asked;
  dlg.SetQuestionAnswer([&](const std::string& caption, const std::string&) {
    asked.push_back(caption);
    return false;
  });
  dlg.OnInitDialog();
  // The start asked already (its answer comes from a worker); "Nein" goes on without the banner.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
  EXPECT_EQ(asked, std::vector<std::string>{"Update verfügbar"});
  EXPECT_FALSE(dlg.UpdateLinesShown());
  // The server still gives the same answer as at the start, but the hourly check leads to the
  // banner lines, which the start left hidden.
  dlg.OnTimer(main_timers::kHourly);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
  EXPECT_TRUE(dlg.UpdateLinesShown());
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(IDC_UPDATELINE2))->text(),
            QStringLiteral("Bitte starten Sie das Programm neu um ein Softwareupdate zu installieren."));
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kHourly), 3600000);
}

TEST_F(MainWindowStartup, FeedReaderStartersAndTheBcaGate) {
  TamaroDlg dlg;
  dlg.SetServices(services);
  // This one agent decides what may start below: the AutoScout reader has an agent to work for,
  // the Mobile reader has none.
  dlg.m_Agents.push_back(Agent("AutoScout24", "Golf"));
  auto* lamp = static_cast<CColorStatic*>(dlg.Control(IDC_LAMP_AUTOSCOUT));
  // The first BCA live search has not ended: the reader waits, the timer runs on.
  auctions.ended = false;
  // The period differs on purpose from the 2000 the window uses when it re-arms the timer. Still
  // reading 5000 after a tick means that the tick left the timer alone.
  dlg.SetTimer(main_timers::kAutoscoutReader, 5000);
  dlg.OnTimer(main_timers::kAutoscoutReader);
  EXPECT_EQ(autoscout.starts, 0);
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kAutoscoutReader), 5000);
  // It ended (with or without success): the reader starts, the lamp turns green.
  auctions.ended = true;
  dlg.OnTimer(main_timers::kAutoscoutReader);
  EXPECT_EQ(autoscout.starts, 1);
  EXPECT_EQ(lamp->GetBkColor(), 0x64D94Cu);
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kAutoscoutReader), 2000);
  // Still busy: no second start, the lamp is coloured and the timer re-armed.
  autoscout.blink = false;
  dlg.OnTimer(main_timers::kAutoscoutReader);
  EXPECT_EQ(autoscout.starts, 1);
  EXPECT_EQ(lamp->GetBkColor(), 0xEBEBEBu);
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kAutoscoutReader), 2000);
  // No Mobile agent: the Mobile reader does not start.
  dlg.SetTimer(main_timers::kMobileReader, 5000);
  dlg.OnTimer(main_timers::kMobileReader);
  EXPECT_EQ(mobile.starts, 0);
  // Once the program ends the starters stop for good.
  TerminateFlag().store(true);
  // With the reader idle again, the terminate flag is what holds back the start. The handler also
  // removes the timer in this case instead of re-arming it.
  autoscout.busy = false;
  dlg.OnTimer(main_timers::kAutoscoutReader);
  EXPECT_EQ(autoscout.starts, 1);
  EXPECT_FALSE(dlg.HasTimer(main_timers::kAutoscoutReader));
}

TEST_F(MainWindowStartup, PushFeedSupervisionThroughTheTimer) {
  TamaroDlg dlg;
  dlg.SetServices(services);
  // The period shows which path a tick took: 5000 stays while there is no Mobile agent, 10000
  // follows the first start, and 15000 follows the restart after a failure.
  dlg.SetTimer(main_timers::kLiveFeed, 5000);
  dlg.OnTimer(main_timers::kLiveFeed);
  EXPECT_EQ(feed.starts, 0);
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kLiveFeed), 5000);
  dlg.m_Agents.push_back(Agent("Mobile (PKW)", "Polo"));
  dlg.OnTimer(main_timers::kLiveFeed);
  EXPECT_EQ(feed.starts, 1);
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kLiveFeed), 10000);
  // An authentication failure while the worker still runs: no second worker.
  feed.status = 6;
  dlg.OnTimer(main_timers::kLiveFeed);
  EXPECT_EQ(feed.starts, 1);
  feed.running = false;
  dlg.OnTimer(main_timers::kLiveFeed);
  EXPECT_EQ(feed.starts, 2);
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kLiveFeed), 15000);
  EXPECT_EQ(static_cast<CColorStatic*>(dlg.Control(IDC_LAMP_PUSHFEED))->GetBkColor(), 0x0000FFu);
  // Stopped by the exit (status 8): nothing starts.
  dlg.LogOutAndTerminate();
  EXPECT_EQ(feed.stops, 1);
  EXPECT_EQ(feed.joins, 1);
  // The fake's Stop does not clear this. Cleared by hand, it rules out a still running worker as
  // the reason why no third start follows.
  feed.running = false;
  feed.status = 8;
  dlg.CheckLiveFeedSocket();
  EXPECT_EQ(feed.starts, 2);
}

TEST_F(MainWindowStartup, DeleteKeysAskAndNeverDeleteWithoutASelection) {
  TamaroDlg dlg;
  dlg.SetServices(services);
  dlg.show();
  // The keys act on the list that has the focus, and a window gets the focus only once it is
  // exposed and active. Hence the three waits before the first key is sent.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto* hits = static_cast<QTreeView*>(dlg.Control(IDC_HITLIST));
  for (const char* name : {"Golf", "Polo", "Passat"}) {
    auto hit = std::make_shared<CarContainer>();
    hit->Autoname = name;
    dlg.HitModel()->InsertHit(hit);
  }
  ASSERT_EQ(dlg.HitModel()->rowCount(), 3);
  // Adds a row to the selection and does not replace it, so two calls mark two rows. Before a
  // single row is wanted, the selection has to be cleared.
  const auto selectRow = [&](int row) {
    hits->selectionModel()->select(dlg.HitModel()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  theConfig.showVehicleDetailList = false;
  dlg.ShowHitList();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  hits->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == hits; }, 2000))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  hits->clearSelection();
  QTest::keyClick(hits, Qt::Key_Delete);
  QTest::keyClick(hits, Qt::Key_Backspace);
  EXPECT_EQ(dlg.HitModel()->rowCount(), 3);

  // The fixture switches warnings off; this test needs them on for the question before deleting.
  theConfig.warnings = true;
  std::vector<std::string> asked;
  bool answer = false;
  dlg.SetQuestionAnswer([&](const std::string& caption, const std::string&) {
    asked.push_back(caption);
    return answer;
  });
  // Rows 0 and 2 leave a gap, which matters because removing row 0 moves row 2 to index 1. "Polo"
  // is the middle row, so finding it as the one left shows that the marked rows were removed and
  // not their neighbours.
  selectRow(0);
  selectRow(2);
  QTest::keyClick(hits, Qt::Key_Delete);
  EXPECT_EQ(asked, std::vector<std::string>{"Fahrzeuge löschen"});
  EXPECT_EQ(dlg.HitModel()->rowCount(), 3);
  answer = true;
  QTest::keyClick(hits, Qt::Key_Backspace);
  ASSERT_EQ(dlg.HitModel()->rowCount(), 1);
  EXPECT_EQ(dlg.HitModel()->Hit(0)->Autoname, "Polo");
  // One hit goes without the question.
  hits->clearSelection();
  selectRow(0);
  QTest::keyClick(hits, Qt::Key_Delete);
  EXPECT_EQ(dlg.HitModel()->rowCount(), 0);
  // The refused Delete and the accepted Backspace asked once each; removing the single hit added
  // no third question.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(links.deletes, 0);  // the window deletes the hits itself

  // Esc never closes the window.
  QTest::keyClick(hits, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(dlg.IsTerminating());
}

TEST_F(MainWindowStartup, FullScreenAndTrayKeepEachOtherOut) {
  TamaroDlg dlg;
  dlg.SetTrayCheck([] { return true; });  // a desktop with a notification area
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.OnCommand(ID_FULLSCREEN);
  EXPECT_TRUE(theConfig.fullScreen);
  // In full screen the quick filter is hidden and the list moves up into its place, from 42 to 2.
  // Leaving full screen must restore both.
  EXPECT_EQ(theConfig.listTop, 2);
  EXPECT_FALSE(dlg.Control(IDC_QUICKFILTER)->isVisible());
  // Esc leaves full screen.
  QTest::keyClick(dlg.Control(IDC_HITLIST), Qt::Key_Escape);
  EXPECT_FALSE(theConfig.fullScreen);
  EXPECT_EQ(theConfig.listTop, 42);
  EXPECT_TRUE(dlg.Control(IDC_QUICKFILTER)->isVisible());
  // Full screen, then the tray: the window first leaves full screen.
  dlg.ToggleFullScreen();
  dlg.OnCommand(ID_MINIMIZE_TO_TRAY);
  EXPECT_FALSE(theConfig.fullScreen);
  EXPECT_TRUE(theConfig.inTray);
  EXPECT_FALSE(dlg.isVisible());
  dlg.ToggleTray();
  EXPECT_FALSE(theConfig.inTray);
  EXPECT_TRUE(dlg.isVisible());
  // From the tray straight to full screen.
  dlg.ToggleTray();
  dlg.ToggleFullScreen();
  EXPECT_FALSE(theConfig.inTray);
  EXPECT_TRUE(theConfig.fullScreen);
  // Leaves full screen again, because the setting is process-wide and would stay on after this
  // window is gone.
  dlg.ToggleFullScreen();
}

// A desktop without a notification area (GNOME's default): "In Tray
// minimieren" and Ctrl+T minimise the window to the task bar; it never
// vanishes with no icon to bring it back.
TEST_F(MainWindowStartup, WithoutATrayTheWindowIsMinimisedNotHidden) {
  TamaroDlg dlg;
  dlg.SetTrayCheck([] { return false; });
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // The command stays enabled without a notification area, since it still has an effect: it
  // minimises the window.
  EXPECT_TRUE(dlg.CommandAction(ID_MINIMIZE_TO_TRAY)->isEnabled());
  dlg.OnCommand(ID_MINIMIZE_TO_TRAY);
  // The new window state arrives through events, so the loop has to run briefly before the state
  // is read.
  QTest::qWait(20);
  EXPECT_FALSE(theConfig.inTray);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.isMinimized());
  // Back to normal, then Ctrl+T does the same.
  dlg.showNormal();
  QTest::qWait(20);
  ASSERT_FALSE(dlg.isMinimized());
  QTest::keyClick(dlg.Control(IDC_HITLIST), Qt::Key_T, Qt::ControlModifier);
  QTest::qWait(20);
  EXPECT_FALSE(theConfig.inTray);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.isMinimized());
  dlg.showNormal();
}

TEST_F(MainWindowStartup, QuickFilterRebuildsOnlyOnAChange) {
  TamaroDlg dlg;
  dlg.m_Agents.push_back(Agent("AutoScout24", "Golf"));
  dlg.m_Agents.push_back(Agent("AutoScout24", "Polo"));
  dlg.RefreshAgentList();
  auto* edit = static_cast<QLineEdit*>(dlg.Control(IDC_QUICKFILTER));
  // The spaces around the word are meant: the filter is trimmed, so " Golf " has to match as
  // "Golf".
  edit->setText(QStringLiteral(" Golf "));
  dlg.OnTimer(main_timers::kQuickFilter);
  EXPECT_EQ(dlg.AgentTable().rowCount(), 1);
  EXPECT_EQ(dlg.AgentTable().Filter(), "Golf");
  // The same text again rebuilds nothing: a new agent stays out of the list.
  dlg.m_Agents.push_back(Agent("AutoScout24", "Golf Variant"));
  dlg.OnTimer(main_timers::kQuickFilter);
  EXPECT_EQ(dlg.AgentTable().rowCount(), 1);
  // The button empties the field and rebuilds at once, without waiting for the timer, so the third
  // agent appears now.
  dlg.OnCommand(IDC_FILTERBUTTON);
  EXPECT_EQ(edit->text(), QString());
  EXPECT_EQ(dlg.AgentTable().rowCount(), 3);
}

// Start-up fills the three Autoanzeigen make lists before the agents load:
// a loaded agent's address carries its make's code.
TEST_F(MainWindowStartup, AutoanzeigenMakeListsAreFilledBeforeTheAgentsLoad) {
  // The lists are process-wide. Emptied first, they can only be filled by this test's own start-up
  // and not by one that ran before.
  TheAutoanzeigenMakeLists().cars.clear();
  TheAutoanzeigenMakeLists().motorbikes.clear();
  TheAutoanzeigenMakeLists().motorhomes.clear();
  auto car = Agent("Autoanzeigen (PKW)", "Alfa");
  car->Marke = "Alfa Romeo";
  auto bike = Agent("Autoanzeigen (Motorrad)", "Zuendapp");
  bike->Marke = "Zündapp";
  auto home = Agent("Autoanzeigen (Wohn)", "Poessl");
  home->Marke = "Pössl";
  SetCommandLineText(WriteAgents("anzeigen.suchparameter", {car, bike, home}));
  // As the program's main does before the window starts.
  struct Uninstall {
    // The hook is process-wide too. A destructor removes it even when a failed ASSERT leaves the
    // test early.
    ~Uninstall() { AgentenManager::SetDefaultRequestHook(nullptr); }
  } uninstall;
  InstallSearchUrlDispatcher();
  TamaroDlg dlg;
  dlg.SetServices(services);
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  const AutoanzeigenMakeLists& lists = TheAutoanzeigenMakeLists();
  ASSERT_FALSE(lists.cars.empty());
  EXPECT_EQ(lists.cars[0]->displayName, "(beliebig)");
  EXPECT_EQ(lists.cars[0]->code, "Alle");
  EXPECT_GT(lists.cars.size(), 10u);
  EXPECT_EQ(lists.motorbikes.size(), 57u);
  EXPECT_EQ(lists.motorhomes.size(), 104u);
  struct Case {
    const char* name;
    const char* make;
  };
  // The address carries the make's code and not its display name: "Zündapp" becomes Zuendapp,
  // "Pössl" becomes Poessl, and the blank in "Alfa Romeo" a plus sign. The closing & makes sure
  // that the whole value is compared and not just its beginning.
  for (const Case& c : {Case{"Alfa", "&make=Alfa+Romeo&"}, Case{"Zuendapp", "&make=Zuendapp&"},
                        Case{"Poessl", "&make=Poessl&"}}) {
    suchparameter* found = nullptr;
    for (const auto& a : dlg.m_Agents)
      if (a->Agentname == c.name) found = a.get();
    ASSERT_NE(found, nullptr) << c.name;
    found->EnsureRequest();  // built on first use
    EXPECT_NE(found->searchUrl.find(c.make), std::string::npos) << found->searchUrl;
  }
}

TEST_F(MainWindowStartup, TheExitStopsEverythingBeforeItSavesInOrder) {
  theConfig.loadvehiclesonstartup = true;
  theConfig.SaveParkdeck = true;
  ASSERT_TRUE(theConfig.Save());
  const std::string file = WriteAgents("liste.suchparameter", {Agent("AutoScout24", "Golf")});
  SetCommandLineText(file);
  TamaroDlg dlg;
  dlg.SetServices(services);
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  // Makes sure that the search timers really run before the exit; without this, the empty list
  // found at the release would prove nothing.
  ASSERT_TRUE(dlg.HasTimer(190));
  ASSERT_TRUE(dlg.HasTimer(191));
  bool flagSet = false;
  std::vector<int> timersAtRelease;
  // Called from inside the exit, this records what is already in effect at that moment. The flag
  // must be up and the timers gone before the hand-over is released, or new work could start while
  // the exit waits for the old.
  dlg.SetHitHandOverRelease([&] {
    flagSet = TerminateFlag().load();
    timersAtRelease = ArmedOf(dlg);
    journal.push_back("release");
  });
  // Drops the entries of the start-up, so the comparison below holds the exit alone.
  journal.clear();
  WriteFileBytes(ToFsPath(file), "");  // changed on disk: the exit writes the agents back
  dlg.LogOutAndTerminate();
  EXPECT_TRUE(flagSet);
  EXPECT_TRUE(timersAtRelease.empty());
  // The release comes before any save, so the searches are stopped while the data is written.
  // After it each stage is announced first and then carried out, and the end window closes last,
  // when nothing is left to report.
  EXPECT_EQ(journal, (Journal{"release", "end: Einstellungen speichern", "end: Suchparameter speichern",
                              "end: Ersatzteilfilter speichern", "end: Postleitzahlenfilter speichern",
                              "end: Telefonfilter speichern", "end: Fahrzeuge speichern",
                              "store.SaveVehicles liste.fahrzeuge", "end: Parkplatz speichern", "store.SaveParkdeck",
                              "end: Temporäre Dateien löschen", "store.DeleteTemporaryFiles", "end.Close"}));
  EXPECT_NE(ReadFileBytes(ToFsPath(file)).find("Golf"), std::string::npos);
  EXPECT_TRUE(fs::exists(ToFsPath(GetConfigFolder()) / "tablesconfig.xml"));
}

TEST_F(MainWindowStartup, AFileThatFailedToLoadIsNotSavedOverAtTheEnd) {
  theConfig.loadvehiclesonstartup = true;
  ASSERT_TRUE(theConfig.Save());
  store.vehiclesLoad = false;
  // Something that is there but cannot be read as an agent file.
  const fs::path file = ToFsPath(GetSuchparameterFolder()) / "kaputt.suchparameter";
  // The device yields zero bytes without end, so the load has to give up by itself. The link also
  // works as a tell-tale: a save that replaced the file would leave a regular file in its place.
  fs::create_symlink("/dev/zero", file);
  SetCommandLineText(file.string());
  TamaroDlg dlg;
  dlg.SetServices(services);
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  EXPECT_TRUE(dlg.StartupComplete());
  // The dealer makes an agent all the same, then ends the program.
  dlg.m_Agents.push_back(Agent("AutoScout24", "Golf"));
  // Tries the ordinary save as well as the one at the exit; neither may touch the file that could
  // not be read.
  dlg.SaveSearchParametersAsync();
  dlg.LogOutAndTerminate();
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), "/dev/zero");
  // Nor stored vehicles beside it: they go beside the default file, which
  // the agents now use.
  for (const std::string& line : journal) EXPECT_EQ(line.find("kaputt"), std::string::npos) << line;
  EXPECT_NE(std::find(journal.begin(), journal.end(), "store.SaveVehicles suchparameter.fahrzeuge"), journal.end());
}

TEST_F(MainWindowStartup, EasyautosaleVehiclesJoinTheEasyautosaleListNotTheHits) {
  TamaroDlg dlg;
  // The container is shared by the whole process, so the test compares with the counts found at
  // the beginning and does not expect it to be empty.
  const std::size_t hits = theHitContainer.GetCount();
  const int before = theHitContainer.GetEasyautosaleCount();
  CarContainerArray vehicles;
  for (int i = 0; i < 3; ++i) vehicles.push_back(std::make_shared<CarContainer>());
  // On the live search's worker, under the list's own lock.
  std::thread worker([&] { dlg.OnEasyautosaleVehiclesLoaded("Audi", vehicles); });
  // Joining ends the worker's part, and the event loop then delivers whatever it left for the
  // window. Only after both is the list compared.
  worker.join();
  QApplication::processEvents();
  EXPECT_EQ(theHitContainer.GetEasyautosaleCount(), before + 3);
  EXPECT_TRUE(theHitContainer.HasEasyautosale());
  const CarContainerArray listed = theHitContainer.GetEasyautosaleArray();
  EXPECT_EQ(listed.back(), vehicles.back());
  EXPECT_EQ(theHitContainer.GetCount(), hits);
}

TEST_F(MainWindowStartup, RowLinksCallTheHitCommands) {
  TamaroDlg dlg;
  dlg.SetServices(services);
  auto vehicle = std::make_shared<CarContainer>();
  vehicle->Ort = "Ulm";
  dlg.ResultModel()->BuildVehicleRow(vehicle, false, -1);
  ASSERT_EQ(dlg.ResultModel()->GetCount(), 1);
  // Six actions give five calls: one of 100 and 101 leads to the auctions, the other reaches none
  // of the recorded row commands. The return value is 0 for each of them.
  for (int action : {1, 2, 3, 4, 100, 101}) EXPECT_EQ(dlg.OnZRListAction(action, 0), 0);
  EXPECT_EQ(links.calls, (std::vector<std::string>{"route Ulm", "price Ulm", "pricing page Ulm", "open and call Ulm",
                                                  "auctions Ulm"}));
  // A row that is not there does nothing.
  EXPECT_EQ(dlg.OnZRListAction(1, 5), 0);
  EXPECT_EQ(links.calls.size(), 5u);
}

TEST_F(MainWindowStartup, RemoteSupportOnlyWhenItsProgramIsThere) {
  RecordingLauncher launcher;
  // Routes program starts to the recorder while this object lives, so the test never runs the file
  // it creates.
  ScopedLauncher scoped(&launcher);
  TamaroDlg dlg;
  const fs::path program = ToFsPath(GetModuleFolder()) / TamaroDlg::kRemoteSupportProgram;
  // Removing a file that does not exist is no error here, so the test begins the same way whether
  // or not the program is present.
  fs::remove(program);
  EXPECT_FALSE(dlg.OnStartRemoteSupport());
  EXPECT_TRUE(launcher.Calls().empty());
  WriteFileBytes(program, "#!/bin/sh\n");
  EXPECT_TRUE(dlg.OnStartRemoteSupport());
  ASSERT_EQ(launcher.Calls().size(), 1u);
  EXPECT_EQ(launcher.Calls()[0], std::vector<std::string>{program.string()});
  // The file lies in the module folder and not in a folder of this test, so it would remain there
  // for later runs.
  fs::remove(program);
}

}  // namespace

// The start-up fills the TrucksNL lists before the agents load: a TrucksNL
// agent's address carries the codes of its make and body.
TEST_F(MainWindowStartup, TrucksNlAgentsGetTheirMakeAndBodyCodes) {
  auto truck = Agent("trucks.nl", "Kipper");
  truck->Kategorie = "LKW";
  truck->Marke = "Magirus";
  truck->Aufbau = "Kipper";
  const std::string file = WriteAgents("lkw.suchparameter", {truck});
  SetCommandLineText("\"" + file + "\"");
  // As the program's main does.
  InstallSearchUrlDispatcher();
  TamaroDlg dlg;
  dlg.SetServices(services);
  dlg.OnInitDialog();
  dlg.OnTimer(main_timers::kAfterInit);
  ASSERT_TRUE(dlg.StartupComplete());
  // Stops the test before the first element is used if the file gave no agent.
  ASSERT_EQ(dlg.m_Agents.size(), 1u);
  dlg.m_Agents[0]->EnsureRequest();  // built on first use
  const std::string& url = dlg.m_Agents[0]->searchUrl;
  // The codes are not the names the agent holds: "LKW" gives TRCK, "Magirus" gives MAGERIUS and
  // "Kipper" gives KIP. An address with these values can therefore come only from the filled lists
  // and not from copied input.
  EXPECT_NE(url.find("category=TRCK&make=MAGERIUS&construction=KIP&"), std::string::npos) << url;
}
