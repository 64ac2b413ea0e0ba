// The real program from start to SIGTERM: the start-up stages in the run log,
// the version request with the maker's login, the agents of the file given on
// the command line searching, and the files the exit saves.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/CarContainerStorage.h"
#include "agents/AgentFileFormat.h"
#include "agents/AgentenManager.h"
#include "core/CarContainer.h"
#include "core/CarContainerList.h"
#include "core/MarketHosts.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestTcpServer.h"
#include "TestXDisplay.h"
#include "UiTestHelpers.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMakerHost = "http://service.kolibra-software.de";

// The run logs (or the logs whose names begin with `kind`; "" for all).
std::string RunLogs(const fs::path& root, const std::string& kind = "run ") {
  std::string all;
  if (!fs::is_directory(root / "Logs")) return all;
  for (const auto& e : fs::directory_iterator(root / "Logs"))
    if (e.path().filename().string().rfind(kind, 0) == 0) all += ReadFileBytes(e.path());
  return all;
}

std::shared_ptr<suchparameter> Agent(const std::string& market, const std::string& id, unsigned char active) {
  auto a = std::make_shared<suchparameter>();
  a->Boerse = market;
  a->Agentname = id;
  a->ID = id;
  a->Agentaktiv.store(active);
  return a;
}

// The time of day as the live push feed writes an ad's modification date (the
// filters judge an ad's age by the clock).
std::string FeedTimeNow() {
  char modified[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(modified, sizeof modified, "%Y-%m-%dT%H:%M:%S", &local);
  return modified;
}

// A motorhome ad of the live push feed. Ads that differ in their mileage are
// no duplicates of each other. With a picture base, the ad's one gallery
// picture is at "https://" + pictureBase + "?rule=mo-80.jpg".
std::string PushFeedAd(const std::string& id, const std::string& model, int mileage = -1,
                       const std::string& pictureBase = "") {
  std::string ad = R"({"ad":{"vehicleClass":"Motorhome","mobileAdId":")" + id + R"(","make":"HYMER","model":")" +
                   model + R"(","firstRegistration":"202005","modificationDate":")" + FeedTimeNow() +
                   R"(","seller":{"address":{"country":"DE"}})";
  if (mileage >= 0) ad += R"(,"mileage":)" + std::to_string(mileage);
  if (!pictureBase.empty()) ad += R"(,"images":[{"baseUrl":")" + pictureBase + R"("}])";
  return ad + "}}";
}

// The feed's answer to its request: "ok", then each ad as a chunk of its own.
std::string PushFeedAnswer(const std::vector<std::string>& ads) {
  std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n";
  for (const std::string& ad : ads) {
    char length[16];
    std::snprintf(length, sizeof length, "%zx", ad.size());
    answer += std::string(length) + "\r\n" + ad + "\r\n";
  }
  return answer + "0\r\n";
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override { FreshFolders(); }

  // The data folder and the desktop's folders as at a first start.
  void FreshFolders() {
    for (const char* sub : {"data", "run", "share", "config", "Meine Agenten"}) fs::remove_all(t_.path() / sub);
    for (const char* sub : {"data/Config", "data/Suchparameter", "run", "share", "config", "Meine Agenten"})
      fs::create_directories(t_.path() / sub);
    fs::permissions(t_.path() / "run", fs::perms::owner_all);
  }

  fs::path Root() const { return t_.path() / "data"; }

  void WriteSettings(const std::string& makerPassword, const std::string& moreSettings = "") {
    WriteFileBytes(Root() / "Config" / "TamaroConfig.xml",
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
                   "<TamaroConfig Version=\"1.0\">\r\n<Parameterlist>\r\n"
                   "<makerServerPassword>" + makerPassword + "</makerServerPassword>\r\n"
                   "<filterBcaVehicles>Nein</filterBcaVehicles>\r\n" + moreSettings +
                   "</Parameterlist>\r\n</TamaroConfig>\r\n");
  }

  void Start(const std::vector<std::string>& arguments) {
    QProcessEnvironment env = ProgramEnvironment(QString::fromStdString(t_.str()));
    if (withBoxes_) env.remove(QStringLiteral("TAMARO_NO_DIALOGS"));
    if (!xDisplay_.empty()) {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
      env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xDisplay_));
    }
    env.insert(QStringLiteral("TAMARO_REDIRECT"),
               QString::fromStdString(std::string(kMakerHost) + "=" + maker_.Origin() + ";https://" +
                                      GetMarketHosts().autoscout + "=" + market_.Origin() + moreRedirects_));
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    process_.setProcessEnvironment(env);
    process_.start(QStringLiteral(TAMARO_PROGRAM), args);
    ASSERT_TRUE(process_.waitForStarted(10000));
  }

  // Waits until the run log holds the text (or the program ended).
  bool WaitForLog(const std::string& text, int timeoutMs) {
    return QTest::qWaitFor(
        [&] { return RunLogs(Root()).find(text) != std::string::npos || process_.state() != QProcess::Running; },
        timeoutMs) &&
           RunLogs(Root()).find(text) != std::string::npos;
  }

  // SIGTERM; true when the program ended cleanly within the bound.
  bool Terminate(int boundMs) {
    return EndWithin(boundMs, [this] { process_.terminate(); });
  }

  // Ends the program by `end` (a signal, a close); true when it ended
  // cleanly within the bound.
  bool EndWithin(int boundMs, const std::function<void()>& end) {
    const auto begin = std::chrono::steady_clock::now();
    end();
    const bool ended = process_.waitForFinished(boundMs);
    if (!ended) {
      process_.kill();
      process_.waitForFinished(5000);
    }
    elapsedMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }

  TempDir t_;
  std::string moreRedirects_;  // ";prefix=target" entries for the redirect table
  bool withBoxes_ = false;     // the program's messages open their boxes
  std::string xDisplay_;       // not empty: the program runs on this X display
  TestHttpServer maker_;
  TestHttpServer market_;
  QProcess process_;
  long long elapsedMs_ = 0;
};

TEST_F(ProgramRun, StagesAgentsSearchAndTheFilesTheEndSaves) {
  maker_.RequireBasicAuth("klwebuser", "Kennwort-7");
  maker_.On("/kbphp/version.php", TestHttpResponse::Text("<b>TAMARO: 5.77.5<br></b>", "text/html"));
  market_.OnRequest([](const RecordedRequest&) {
    return TestHttpResponse::Text("<h1><span>0</span> Angebote</h1>", "text/html");
  });
  WriteSettings("Kennwort-7");
  const fs::path agentFile = t_.path() / "Meine Agenten" / "haendler liste.suchparameter";
  const std::string original =
      WriteAgentFileText({Agent("AutoScout24", "GOLFAGENTA", 1), Agent("AutoScout24", "POLOAGENTB", 0)}, 0, "");
  WriteFileBytes(agentFile, original);

  // The path in quotes, as a shell link passes it.
  Start({"\"" + agentFile.string() + "\""});
  ASSERT_TRUE(WaitForLog("Programmstart abgeschlossen", 120000)) << RunLogs(Root());
  const std::string log = RunLogs(Root());
  const std::vector<std::string> stages = {
      "OnInitDialog",
      "Versionsprüfung: Server meldet Version 5.77.5",
      "Initialisiere Supporter",
      "Ersatzteilfilter laden",
      "Postleitzahlenfilter laden",
      "Telefonfilter laden",
      "Command Line Parameter: ",
      "Suchparameter geladen: " + agentFile.string(),
      "Starte Autoscout-Reader-Timer",
      "Starte Mobile Partner Timer",
      "Starte Easyautosale-Reader-Timer",
      "Programmstart abgeschlossen",
  };
  std::size_t at = 0;
  for (const std::string& stage : stages) {
    const std::size_t found = log.find(stage, at);
    ASSERT_NE(found, std::string::npos) << stage << "\n" << log;
    at = found;
  }
  EXPECT_EQ(log.find("Starte BCA-Reader-Timer"), std::string::npos);
  // The version request carried the maker's login.
  ASSERT_GE(maker_.RequestCount(), 1u);
  EXPECT_EQ(maker_.Requests()[0].path, "/kbphp/version.php");
  EXPECT_EQ(maker_.Requests()[0].Header("Authorization").rfind("Basic ", 0), 0u);

  // The active AutoScout24 agent's first request reaches the marketplace.
  ASSERT_TRUE(market_.WaitForRequests(1, std::chrono::seconds(60))) << RunLogs(Root());

  ASSERT_TRUE(Terminate(30000)) << process_.readAllStandardError().toStdString();
  EXPECT_LT(elapsedMs_, 15000);
  EXPECT_TRUE(fs::is_regular_file(Root() / "Config" / "TamaroConfig.xml"));
  EXPECT_TRUE(fs::is_regular_file(Root() / "Config" / "tablesconfig.xml"));
  // The agent file was written again, with the same agents.
  const std::string saved = ReadFileBytes(agentFile);
  EXPECT_NE(saved, original);
  AgentArray agents;
  AgentenManager reader(agents);
  ASSERT_TRUE(reader.LoadSearchParameterFile(agentFile.string()));
  ASSERT_EQ(agents.size(), 2u);
  EXPECT_EQ(agents[0]->ID, "GOLFAGENTA");
  EXPECT_EQ(agents[0]->Agentaktiv.load(), 1);
  EXPECT_EQ(agents[1]->ID, "POLOAGENTB");
  EXPECT_EQ(agents[1]->Agentaktiv.load(), 0);
}

TEST_F(ProgramRun, WithoutTheMakerPasswordNothingIsSentAndTheLogSaysWhy) {
  maker_.On("/kbphp/version.php", TestHttpResponse::Text("TAMARO: 9.0<br>", "text/html"));
  WriteSettings("");
  Start({});
  ASSERT_TRUE(WaitForLog("Programmstart abgeschlossen", 120000)) << RunLogs(Root());
  EXPECT_EQ(maker_.RequestCount(), 0u);
  const std::string log = RunLogs(Root());
  EXPECT_NE(log.find("CWebGrab::GetFileWithServerLogin: "), std::string::npos) << log;
  EXPECT_NE(log.find("Nicht gesendet: http://service.kolibra-software.de/kbphp/version.php"), std::string::npos);
  ASSERT_TRUE(Terminate(30000));
  // No agent file was there, and no agent was made: none is written.
  EXPECT_FALSE(fs::exists(Root() / "Suchparameter" / "suchparameter.suchparameter"));
}

TEST_F(ProgramRun, AnAdOfTheLivePushFeedBecomesAHit) {
  maker_.On("/kbphp/version.php", TestHttpResponse::Text("<b>TAMARO: 5.77.5<br></b>", "text/html"));
  WriteSettings("Kennwort-7", "<DoWriteExtendedRunLog>Ja</DoWriteExtendedRunLog>\r\n<ClientID>K-7</ClientID>\r\n");
  WriteFileBytes(Root() / "Suchparameter" / "suchparameter.suchparameter",
                 WriteAgentFileText({Agent("Mobile (Wohn)", "WOHNAGENT", 1)}, 0, ""));
  // An ad of this hour.
  TestTcpServer feed;
  feed.Queue({TestTcpServer::AwaitRequest(), TestTcpServer::Send(PushFeedAnswer({PushFeedAd("4711", "B 544")}))});
  moreRedirects_ = ";tcp://push.kolibra-software.de:80=" + feed.Endpoint();

  Start({});
  ASSERT_TRUE(WaitForLog("Programmstart abgeschlossen", 120000)) << RunLogs(Root());
  // Timer 192 starts the feed (an active Mobile agent exists); the ad becomes a hit.
  ASSERT_TRUE(feed.WaitForConnections(1, std::chrono::seconds(60))) << RunLogs(Root());
  ASSERT_TRUE(WaitForLog("Treffer: ", 60000)) << RunLogs(Root());
  EXPECT_EQ(feed.Received(0).rfind("GET / HTTP/1.1\r\nHost: push.kolibra-software.de\r\n", 0), 0u)
      << feed.Received(0);
  const std::string log = RunLogs(Root());
  EXPECT_NE(log.find("Information: Start RI_DA Socket."), std::string::npos) << log;
  EXPECT_NE(log.find("(Mobile (Wohn))"), std::string::npos) << log;

  // The end stops the quiet connection and joins the feed thread at once.
  ASSERT_TRUE(Terminate(30000)) << process_.readAllStandardError().toStdString();
  EXPECT_LT(elapsedMs_, 15000);
  EXPECT_TRUE(feed.WaitForEnded(0, std::chrono::seconds(5)));
  EXPECT_EQ(feed.ConnectionCount(), 1);
}

// SIGTERM while a box waits for an answer - the Parkdeck's message in the
// start stage, the update question before the event loop runs: the box
// closes as if cancelled and the program ends within the end's bound.
TEST_F(ProgramRun, SigtermEndsTheProgramWhateverBoxIsOpen) {
  struct Case {
    const char* name;
    const char* version;   // what the maker's server announces
    bool damagedParkdeck;  // "parkplatz.xml" that cannot be read
    const char* beforeBox; // the run log's line just before the box opens
  };
  const Case cases[] = {
      {"Parkplatz laden", "5.77.5", true, "Parkplatz: unlesbare Datei beiseitegelegt als "},
      {"Update verfügbar", "9.0", false, "Versionsprüfung: Server meldet Version 9.0"},
  };
  withBoxes_ = true;
  for (const Case& c : cases) {
    fs::remove_all(Root() / "Logs");
    fs::remove(Root() / "Suchparameter" / "parkplatz.xml");
    if (c.damagedParkdeck) WriteFileBytes(Root() / "Suchparameter" / "parkplatz.xml", "<Parkplatz><Fahrz");
    maker_.On("/kbphp/version.php",
              TestHttpResponse::Text(std::string("<b>TAMARO: ") + c.version + "<br></b>", "text/html"));
    WriteSettings("Kennwort-7");
    Start({});
    ASSERT_TRUE(WaitForLog(c.beforeBox, 120000)) << c.name << "\n" << RunLogs(Root());
    EXPECT_TRUE(Terminate(12000)) << c.name << " " << elapsedMs_ << " ms\n" << RunLogs(Root());
    EXPECT_NE(RunLogs(Root()).find("Signal 15 empfangen"), std::string::npos) << c.name;
  }
}

// Forty hits of the live push feed with pictures fill the multi-line list, and
// the picture host drips its answers or says nothing at all. The end - SIGTERM,
// or the window closed as the window manager closes it, the way of "Beenden" -
// ends the process within 12 s all the same, every file saved: the end stops
// the thumbnails' pool, drops its queue and joins it.
enum class EndBy { Signal, WindowClose };
enum class PictureHost { Dripping, Silent };

class ProgramRunPictures : public ProgramRun {
 protected:
  void HitsWithPicturesThenEnd(EndBy endBy, PictureHost host) {
    const char* name = endBy == EndBy::Signal ? "SIGTERM" : "Fenster geschlossen";
    maker_.On("/kbphp/version.php", TestHttpResponse::Text("<b>TAMARO: 5.77.5<br></b>", "text/html"));
    WriteSettings("Kennwort-7",
                  "<DoWriteExtendedRunLog>Ja</DoWriteExtendedRunLog>\r\n<ClientID>K-7</ClientID>\r\n"
                  "<warnings>Nein</warnings>\r\n<showVehicleDetailList>Ja</showVehicleDetailList>\r\n"
                  "<reloadVehicleImages2>Ja</reloadVehicleImages2>\r\n"
                  "<loadvehiclesonstartup>Ja</loadvehiclesonstartup>\r\n"
                  // No request beyond the test's own servers.
                  "<filterEasyautosaleVehicles>Nein</filterEasyautosaleVehicles>\r\n");
    const fs::path agentFile = Root() / "Suchparameter" / "suchparameter.suchparameter";
    WriteFileBytes(agentFile, WriteAgentFileText({Agent("Mobile (Wohn)", "WOHNAGENT", 1)}, 0, ""));
    TestHttpServer pictures;
    pictures.OnRequest([host](const RecordedRequest&) {
      if (host == PictureHost::Dripping)
        return TestHttpResponse::Dripping(std::string(64, 'x'), std::chrono::seconds(1), "image/jpeg");
      TestHttpResponse silent = TestHttpResponse::Stalled();
      silent.stallLimit = std::chrono::seconds(60);
      return silent;
    });
    std::vector<std::string> ads;
    for (int i = 0; i < 40; ++i)
      ads.push_back(PushFeedAd(std::to_string(5000 + i), "B 544", 20000 + i,
                               "bilder.mobile.example/images/" + std::to_string(i)));
    TestTcpServer feed;
    feed.Queue({TestTcpServer::AwaitRequest(), TestTcpServer::Send(PushFeedAnswer(ads))});
    moreRedirects_ = ";tcp://push.kolibra-software.de:80=" + feed.Endpoint() +
                     ";https://bilder.mobile.example=" + pictures.Origin();

    Start({});
    ASSERT_TRUE(WaitForLog("Programmstart abgeschlossen", 120000)) << name << "\n" << RunLogs(Root());
    ASSERT_TRUE(feed.WaitForConnections(1, std::chrono::seconds(60))) << name << "\n" << RunLogs(Root());
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountOf(RunLogs(Root()), "Treffer: ") >= 40; }, 60000))
        << name << "\n" << RunLogs(Root(), "") << "\nFeed-Anfrage: " << feed.Received(0);
    // The list drew its rows: the pool's four downloads run, the host holds them.
    ASSERT_TRUE(pictures.WaitForRequests(4, std::chrono::seconds(60))) << name << "\n" << RunLogs(Root());
    const RecordedRequest first = pictures.Requests()[0];
    EXPECT_EQ(first.path.rfind("/images/", 0), 0u) << first.requestLine;
    EXPECT_EQ(first.query, "rule=mo-80.jpg") << first.requestLine;

    // Written again by the end.
    fs::remove(Root() / "Config" / "TamaroConfig.xml");
    fs::remove(agentFile);
    const auto end = [&] {
      if (endBy == EndBy::Signal) {
        process_.terminate();
      } else {
        // The main window (the hits' balloons are windows of their own).
        EXPECT_EQ(display_->CloseWindows(process_.processId(), "Kolibra Tamaro Version "), 1) << name;
      }
    };
    ASSERT_TRUE(EndWithin(12000, end)) << name << " " << elapsedMs_ << " ms\n"
                                      << process_.readAllStandardError().toStdString();
    EXPECT_LT(elapsedMs_, 12000) << name;
    const std::string log = RunLogs(Root());
    EXPECT_EQ(log.find("Bilder-Download beim Beenden noch aktiv"), std::string::npos) << name << "\n" << log;
    // The window's close, not a signal, ended the program.
    EXPECT_EQ(log.find("Signal 15 empfangen") == std::string::npos, endBy == EndBy::WindowClose) << name;
    EXPECT_TRUE(fs::is_regular_file(Root() / "Config" / "TamaroConfig.xml")) << name;
    EXPECT_TRUE(fs::is_regular_file(Root() / "Config" / "tablesconfig.xml")) << name;
    EXPECT_NE(ReadFileBytes(agentFile).find("WOHNAGENT"), std::string::npos) << name;
    // Every hit is in the stored vehicles.
    const std::string stored = ReadFileBytes(Root() / "Suchparameter" / "suchparameter.fahrzeuge");
    for (int i = 0; i < 40; ++i)
      EXPECT_NE(stored.find(std::to_string(20000 + i) + " km"), std::string::npos) << name << " " << i;
  }

  std::unique_ptr<TestXDisplay> display_;
};

TEST_F(ProgramRunPictures, SigtermEndsTheProcessWhilePicturesDripOrWait) {
  for (PictureHost host : {PictureHost::Dripping, PictureHost::Silent}) {
    SCOPED_TRACE(host == PictureHost::Dripping ? "tropfender Bildserver" : "stummer Bildserver");
    FreshFolders();
    HitsWithPicturesThenEnd(EndBy::Signal, host);
    if (HasFatalFailure()) return;
  }
}

TEST_F(ProgramRunPictures, TheWindowCloseEndsTheProcessWhilePicturesDripOrWait) {
  display_ = std::make_unique<TestXDisplay>();
  if (!display_->Available()) GTEST_SKIP() << "Kein X-Display für den Test: " << display_->Problem();
  xDisplay_ = display_->Name();
  for (PictureHost host : {PictureHost::Dripping, PictureHost::Silent}) {
    SCOPED_TRACE(host == PictureHost::Dripping ? "tropfender Bildserver" : "stummer Bildserver");
    FreshFolders();
    HitsWithPicturesThenEnd(EndBy::WindowClose, host);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
