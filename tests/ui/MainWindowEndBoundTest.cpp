// The end of the real main window while its servers misbehave: a mail server
// that goes silent after the message, an easyautosale feed and the BCA
// auction server that send the first bytes of their answers and then
// nothing; the Parkdeck's verification, the paged feeds, a direct search
// and the support upload on servers that send their headers and then drip
// the body, or keep silent. The end saves every file before it waits on the
// network, and is over, the workers joined, well within its bound of 12
// seconds.
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "actions/ParkdeckList.h"
#include "actions/ParkdeckUpdateRun.h"
#include "agents/AgentSearchThread.h"
#include "app/AuctionSources.h"
#include "app/MainMenuModel.h"
#include "app/MainWindowServices.h"
#include "app/HitReception.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/BCAAuctionsManager.h"
#include "core/CarContainerList.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "core/WebSupport.h"
#include "config/ApplicationConfig.h"
#include "lookup/ServerLookup.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/WebPicture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestFtpServer.h"
#include "support/TestHttpServer.h"
#include "support/TestSmtpServer.h"
#include "SettingsDialogFixture.h"
#include "../resultlist/RowFixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string MailHitText(const std::string& agentId) {
  std::string text;
  AppendHitElement(text, "treffer", "neu");
  AppendHitElement(text, "autoname", "Opel Astra 1");
  AppendHitElement(text, "autopreis", "9999");
  AppendHitElement(text, "autoboerse", "AutoScout24");
  AppendHitElement(text, "autoid", "1");
  AppendHitElement(text, "autourlid", "1");
  AppendHitElement(text, "agentid", agentId);
  AppendHitElement(text, "eMailsenden", "Ja");
  return text;
}

// The first bytes of an answer, then silence for a minute.
TestHttpResponse Silent() {
  TestHttpResponse r = TestHttpResponse::Text("<?xml version=\"1.0\"?><rss><channel>", "text/xml");
  r.sendOnly = 30;
  r.stall = true;
  r.stallLimit = 60s;
  return r;
}

// The position of the first line holding `text` in the run log (npos: none).
std::size_t LogPosition(const std::string& log, const std::string& text) { return log.find(text); }

class MainWindowEndBound : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    theConfig.SaveParkdeck = true;
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
  }
  void TearDown() override {
    SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
    QuietWindowTest::TearDown();
  }

  ScopedDataDir data_;
  TestHttpServer feeds_;
  TestHttpServer bca_;
  ScopedHttpRedirects redirects_{"https://www.easyautosale.de=" + feeds_.Origin() + ";" + kBcaServerUrl + "=" +
                                 bca_.Origin()};
};

}  // namespace

TEST_F(MainWindowEndBound, SilentServersNeitherHoldTheEndNorCostTheFiles) {
  TestSmtpServer smtp;
  smtp.SetSilentAfterMessage();
  feeds_.OnRequest([](const RecordedRequest&) { return Silent(); });
  bca_.OnRequest([](const RecordedRequest&) { return Silent(); });
  fs::remove(ToFsPath(SettingsFilePath()));
  std::chrono::steady_clock::time_point start;
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    theConfig.mail_UseMapi = false;
    theConfig.mail_ServerHost = "127.0.0.1";
    theConfig.mail_ServerPort = std::to_string(smtp.Port());
    auto agent = std::make_shared<suchparameter>();
    agent->ID = "MAILER";
    agent->Boerse = "AutoScout24";
    agent->emailRecipient = "kunde@firma.de";
    agent->DoSendEmail = 1;
    dlg.m_Agents.push_back(agent);
    dlg.InsertToList(MailHitText("MAILER"));
    ASSERT_TRUE(smtp.WaitForMails(1, 30s));  // the message is in, its reply never comes

    theEasyautosaleReaderRecord.ownerWindow = &dlg;
    dlg.InstallEasyautosale();
    ASSERT_NE(dlg.OwnEasyautosale(), nullptr);
    dlg.OwnEasyautosale()->StartLiveSearch();
    ASSERT_NE(dlg.BcaAuctions(), nullptr);
    // After the start-up, which hands the settings' accounts over.
    SetWebAccount(WebAccountKind::AuctionServer, {"auktion", "Auk710nPw"});
    dlg.BcaAuctions()->StartLiveSearch();
    ASSERT_TRUE(feeds_.WaitForRequests(1, 30s));
    ASSERT_TRUE(bca_.WaitForRequests(1, 30s));

    start = std::chrono::steady_clock::now();
    dlg.OnTerminationSignal(SIGTERM);
  }  // the window's destructor joins every worker
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, 12s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";

  // Every file was written before the end waited for the mail server.
  const std::string log = RunLog();
  const std::size_t mailGivenUp = LogPosition(log, "E-Mail Versand beim Beenden abgebrochen");
  ASSERT_NE(mailGivenUp, std::string::npos) << log;
  for (const char* saved : {"ApplicationConfig gespeichert", "Suchparameter gespeichert",
                            "Temporäre Dateien löschen"}) {
    const std::size_t at = LogPosition(log, saved);
    ASSERT_NE(at, std::string::npos) << saved << "\n" << log;
    EXPECT_LT(at, mailGivenUp) << saved;
  }
  EXPECT_TRUE(fs::is_regular_file(ToFsPath(SettingsFilePath())));
  // Only the one feed was asked: the stop ended the run at its first request.
  EXPECT_EQ(feeds_.RequestCount(), 1u);
}

// ---- The thumbnails of the multi-line list ----

namespace {

// How the dealer ends the program.
struct EndPath {
  const char* name;
  void (*end)(TamaroDlg& dlg);
};

const EndPath kEndPaths[] = {
    {"SIGTERM", [](TamaroDlg& dlg) { dlg.OnTerminationSignal(SIGTERM); }},
    {"Beenden", [](TamaroDlg& dlg) { dlg.OnCommand(ID_FILE_EXIT); }},
};

}  // namespace

// Forty hits with pictures in the multi-line list, their host dripping: the
// thumbnails' pool (a static that outlives the window) drops its queue and
// is joined within the end, so nothing holds the process after main; every
// file is saved.
TEST_F(MainWindowEndBound, PictureDownloadsDoNotOutliveTheEnd) {
  TestHttpServer pictures;
  pictures.OnRequest([](const RecordedRequest&) { return TestHttpResponse::Dripping(std::string(20, 'x'), 2s); });
  ScopedHttpRedirects redirect("https://pics.autoscout24.example=" + pictures.Origin());
  const bool oldMulti = theConfig.showVehicleDetailList;
  const bool oldReload = theConfig.reloadVehicleImages2;
  for (const EndPath& path : kEndPaths) {
    TerminateFlag().store(false);
    WebPictureLoader::Instance().ClearStopForTests();
    WebPictureLoader::Instance().ForgetListForTests();
    fs::remove(ToFsPath(SettingsFilePath()));
    fs::remove(ToFsPath(GetDefaultSuchparameterFile()));
    const std::size_t before = pictures.RequestCount();
    std::chrono::steady_clock::time_point start;
    {
      TamaroDlg dlg;
      dlg.OnInitDialog();
      theConfig.warnings = false;  // the start read the defaults: "Beenden" would ask first
      theConfig.showVehicleDetailList = true;
      theConfig.reloadVehicleImages2 = true;
      dlg.ShowHitList();
      auto agent = std::make_shared<suchparameter>();
      agent->ID = "BILDAGENT1";
      agent->Boerse = "AutoScout24";
      dlg.m_Agents.push_back(agent);
      CarContainerArray hits;
      for (int i = 0; i < 40; ++i) {
        CarContainerPtr car = MakeCar("Audi");
        car->Bild = "https://pics.autoscout24.example/car/" + std::to_string(i) + ".JPG";
        car->AgentID = "BILDAGENT1";
        dlg.InsertHitRow(car);
      }
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg)) << path.name;
      dlg.ResultGrid()->viewport()->repaint();  // the shown rows start their downloads
      ASSERT_TRUE(pictures.WaitForRequests(before + 4, 30s)) << path.name << " " << pictures.RequestCount();
      start = std::chrono::steady_clock::now();
      path.end(dlg);
      EXPECT_TRUE(dlg.IsTerminating()) << path.name;
    }
    // The pool is idle once the end is over: no download holds the process.
    EXPECT_TRUE(WebPictureLoader::Instance().JoinWithin(0ms)) << path.name;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 12s) << path.name << " "
                         << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    // The queued downloads were dropped: only those under way had asked.
    EXPECT_LE(pictures.RequestCount(), before + 8) << path.name;
    EXPECT_TRUE(fs::is_regular_file(ToFsPath(SettingsFilePath()))) << path.name;
    EXPECT_NE(ReadFileBytes(ToFsPath(GetDefaultSuchparameterFile())).find("BILDAGENT1"), std::string::npos)
        << path.name;
    const std::string log = RunLog();
    EXPECT_EQ(log.find("Bilder-Download beim Beenden noch aktiv"), std::string::npos) << log;
  }
  theConfig.showVehicleDetailList = oldMulti;
  theConfig.reloadVehicleImages2 = oldReload;
  WebPictureLoader::Instance().ClearStopForTests();
  WebPictureLoader::Instance().ForgetListForTests();
}

// ---- Every worker against servers that send their headers and then drip ----

namespace {

// One byte every two seconds: no receive time-out ever ends such a request.
constexpr auto kDripEvery = 2s;
// Forty seconds of body: longer than the end's bound, shorter than a hung test.
const std::string kDrippedBody(20, 'x');
constexpr const char* kFtpPassword = "Ftp-Geheim-93";

// Records when each stage of the end is shown and when the end window closes
// (the last save is done by then).
class TimedEndWindow : public EndWindowService {
 public:
  void ShowStage(const std::string& text) override { stages.push_back(text); }
  void Close() override { closedAt = std::chrono::steady_clock::now(); }
  std::vector<std::string> stages;
  std::optional<std::chrono::steady_clock::time_point> closedAt;
};

// The Parkdeck entry whose verification is under way when the end begins.
struct ParkdeckCase {
  const char* name;
  const char* entry;  // a <Fahrzeug> of parkplatz.xml
};

std::string ParkdeckFile(const std::string& entry) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<ParkedVehicles>\r\n" + entry +
         "<Fahrzeug>\r\n<Autoname>Schon da</Autoname>\r\n<Boerse>Classic Driver</Boerse>\r\n"
         "<fullPath>https://classic.example/1</fullPath>\r\n</Fahrzeug>\r\n</ParkedVehicles>\r\n";
}

class MainWindowEndWorkers : public QuietWindowTest, public ::testing::WithParamInterface<ParkdeckCase> {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    theConfig.SaveParkdeck = true;
    theConfig.loadvehiclesonstartup = false;
    theConfig.tage_parkplatz_speichern = -1;
    ASSERT_TRUE(theConfig.Save());  // the window reads it at its start
    TerminateFlag().store(false);
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
    drip_.OnRequest([](const RecordedRequest&) { return TestHttpResponse::Dripping(kDrippedBody, kDripEvery); });
    ftp_.SetAccount("tamaro", kFtpPassword);
    ftp_.HoldStores(60s);
  }
  void TearDown() override {
    for (WebAccountKind k : {WebAccountKind::MobileFeed, WebAccountKind::AS24Feed, WebAccountKind::MobileBridge})
      SetWebAccount(k, DefaultWebAccount(k));
    theConfig.WriteShared([](ApplicationConfig& c) {
      c.markets = MarketServerConfig();
      c.session = ServiceSession();
      c.ClientID.clear();
      c.ClientKey.clear();
      c.SupportFtpHost.clear();
      c.SupportFtpUser.clear();
      c.SupportFtpPassword.clear();
    });
    theConfig.SupportFtpPort = 21;
    QuietWindowTest::TearDown();
  }
  // What the start-up read is replaced by the servers of this test: the
  // feeds, the bridge and the support server, with their accounts.
  void RouteToTheTestServers() {
    theConfig.WriteShared([this](ApplicationConfig& c) {
      c.ClientID = "K-4711";
      c.ClientKey = "schluessel-9f3ab2";
      c.session = ServiceSession();
      c.markets = MarketServerConfig();
      c.markets.mobileSpiderHost = "mobilefeed.maker.example";
      c.markets.autoscoutSpiderHost = "as24feed.maker.example";
      c.markets.mobileBridgeSearchHost = "bridge-search.example";
      c.markets.mobileBridgeAdHost = "bridge-ad.example";
      c.proxy = ProxySettings();
      c.SupportFtpHost = "127.0.0.1";
      c.SupportFtpUser = "tamaro";
      c.SupportFtpPassword = kFtpPassword;
    });
    theConfig.SupportFtpPort = ftp_.Port();
    SetWebAccount(WebAccountKind::MobileFeed, {"MIASPWeb", "FeedPw12"});
    SetWebAccount(WebAccountKind::AS24Feed, {"ASIASPWeb", "FeedPw12"});
    SetWebAccount(WebAccountKind::MobileBridge, {"bridgeuser", "Br1dgePasswort"});
  }

  ScopedDataDir data_;
  ScopedEnv ftpProxy_{"ftp_proxy", std::nullopt};
  ScopedEnv allProxy_{"all_proxy", std::nullopt};
  TestHttpServer drip_;
  TestFtpServer ftp_;
  ScopedHttpRedirects redirects_{"http://mobilefeed.maker.example=" + drip_.Origin() +
                                 ";http://as24feed.maker.example=" + drip_.Origin() +
                                 ";http://bridge-ad.example=" + drip_.Origin() +
                                 ";http://bridge-search.example=" + drip_.Origin() +
                                 ";http://as24page.example=" + drip_.Origin()};
};

}  // namespace

// The Parkdeck's verification (its page or its ad), both paged feeds, a
// direct search and the support upload are all under way, each on a server
// that has sent its headers and drips the rest, when SIGTERM comes: every
// file is saved within 3 s, and the end, every worker joined, is over
// within 12 s.
TEST_P(MainWindowEndWorkers, DrippingServersNeitherHoldTheSavesNorTheEnd) {
  const ParkdeckCase& c = GetParam();
  const std::string parkdeckPath = ParkdeckList::DefaultPath();
  WriteFileBytes(ToFsPath(parkdeckPath), ParkdeckFile(c.entry));
  WriteFileBytes(ToFsPath(GetLogsFolder()) / kErrorLogFile, "Fehler 1\r\n");
  TimedEndWindow endWindow;
  std::chrono::steady_clock::time_point start;
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    RouteToTheTestServers();
    dlg.AfterInitDialog();
    MainWindowServices services = dlg.Services();
    services.endWindow = &endWindow;
    dlg.SetServices(services);
    ASSERT_NE(dlg.Parkdeck(), nullptr);
    ASSERT_EQ(dlg.Parkdeck()->GetCount(), 2);

    // The Parkdeck's run: its first entry waits on the dripping server.
    dlg.OnCommand(ID_UPDATE_PARKDECK);
    ASSERT_TRUE(dlg.ParkdeckRun()->IsRunning());
    // Both paged feeds.
    ASSERT_NE(dlg.Services().mobileReader, nullptr);
    ASSERT_NE(dlg.Services().autoscoutReader, nullptr);
    dlg.Services().mobileReader->Start();
    dlg.Services().autoscoutReader->Start();
    // A direct search.
    auto agent = std::make_shared<suchparameter>();
    agent->ID = "DIREKTSUCH";
    agent->Agentname = "Direkt";
    agent->Boerse = "Autoanzeigen (PKW)";
    agent->searchUrl = drip_.Url("/suche?marke=opel");
    dlg.m_Agents.push_back(agent);
    dlg.StartAgentThread(agent);
    ASSERT_NE(agent->workerThread, nullptr);
    // The support upload, whose server keeps silent after the STOR.
    dlg.OnCommand(ID_SEND_ERRORLOGS);
    ASSERT_TRUE(dlg.SupportUploadRunning());

    ASSERT_TRUE(drip_.WaitForRequests(4, 30s)) << drip_.RequestCount();
    ASSERT_TRUE(ftp_.WaitForHeldStore(30s));
    start = std::chrono::steady_clock::now();
    dlg.OnTerminationSignal(SIGTERM);
  }  // the window goes; nothing is left to join
  const auto took = std::chrono::steady_clock::now() - start;
  const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  EXPECT_LT(took, 12s) << ms(took) << " ms";
  ASSERT_TRUE(endWindow.closedAt.has_value());
  EXPECT_LT(*endWindow.closedAt - start, 3s) << "saves done after " << ms(*endWindow.closedAt - start) << " ms";
  EXPECT_EQ(endWindow.stages.size(), 7u);  // every stage but the stored vehicles (option off)

  const std::string log = RunLog();
  for (const char* line : {"ApplicationConfig gespeichert", "Suchparameter gespeichert", "Parkplatz speichern",
                           "Temporäre Dateien löschen", "Parkplatz-Aktualisierung abgebrochen"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // Every worker ended at its stop and was joined within the end.
  for (const char* late : {"beim Beenden noch aktiv", "endete nicht rechtzeitig"})
    EXPECT_EQ(log.find(late), std::string::npos) << late << "\n" << log;
  EXPECT_NE(ReadFileBytes(ToFsPath(parkdeckPath)).find("<Autoname>Schon da</Autoname>"), std::string::npos);
  EXPECT_NE(ReadFileBytes(ToFsPath(GetDefaultSuchparameterFile())).find("DIREKTSUCH"), std::string::npos);
  EXPECT_TRUE(ftp_.Files().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Parkdeck, MainWindowEndWorkers,
    ::testing::Values(ParkdeckCase{"AutoScout24Page",
                                   "<Fahrzeug>\r\n<Autoname>Golf</Autoname>\r\n<Boerse>AutoScout24</Boerse>\r\n"
                                   "<URLID>golf-1</URLID>\r\n<fullPath>http://as24page.example/angebote/golf-1"
                                   "</fullPath>\r\n</Fahrzeug>\r\n"},
                      ParkdeckCase{"MobileAd",
                                   "<Fahrzeug>\r\n<Autoname>Astra</Autoname>\r\n<Boerse>Mobile (PKW)</Boerse>\r\n"
                                   "<URLID>4711</URLID>\r\n</Fahrzeug>\r\n"}),
    [](const ::testing::TestParamInfo<ParkdeckCase>& info) { return std::string(info.param.name); });
