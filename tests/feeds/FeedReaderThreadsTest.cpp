// The two feed reader runs against a feed server on 127.0.0.1, reached under
// the routed host names: requests (query, account, client headers, session),
// what a page gives (hits, the next id, the status texts), error answers and
// their waits, stalled servers, and that no secret reaches a log.
#include "feeds/FeedReaderThreads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "../core/WebTestFixture.h"
#include "config/ApplicationConfig.h"
#include "core/HitText.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/ZRServerReader.h"
#include "lookup/AutoscoutLookupManager.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using namespace std::chrono_literals;

constexpr const char* kFeedPassword = "FeedPw12";
constexpr const char* kClientKey = "Key-4711-geheim";

// Returns at once and remembers every wait.
class RecordingSleeper : public Sleeper {
 public:
  bool Sleep(std::chrono::milliseconds d, const std::atomic<bool>* terminate) override {
    std::lock_guard lock(mu_);
    waits_.push_back(d.count());
    return !(terminate && terminate->load());
  }
  std::vector<long> Waits() const {
    std::lock_guard lock(mu_);
    return waits_;
  }
  void Clear() {
    std::lock_guard lock(mu_);
    waits_.clear();
  }

 private:
  mutable std::mutex mu_;
  std::vector<long> waits_;
};

class RecordingReceiver : public HitTextReceiver {
 public:
  long OnHitText(const std::string& hitText) override {
    hits.push_back(hitText);
    return 1;
  }
  std::vector<std::string> hits;
};

std::string AgentOf(const std::string& hit) { return ReadHitValue(hit, "agentid"); }

class FeedReaderTest : public WebTest {
 protected:
  static void SetUpTestSuite() {
    std::string mobile;
    ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, mobile));
    theMesaLookup.LoadFromXml(mobile);
    if (!theAutoscoutLookup.IsLoaded()) theAutoscoutLookup.LoadFromResource();
  }
  FeedReaderTest() {
    MarketServerConfig m;
    m.mobileSpiderHost = "mobilefeed.maker.example";
    m.autoscoutSpiderHost = "as24feed.maker.example:8080";
    theConfig.SetMarkets(m);
    theConfig.SetText(&ApplicationConfig::ClientID, "K77");
    theConfig.SetText(&ApplicationConfig::ClientKey, kClientKey);
    SetWebAccount(WebAccountKind::MobileFeed, {"MIASPWeb", kFeedPassword});
    SetWebAccount(WebAccountKind::AS24Feed, {"ASIASPWeb", kFeedPassword});
    InitMobileZRServerReader(mobile_);
    InitAS24ZRServerReader(as24_);
  }
  ~FeedReaderTest() override {
    for (WebAccountKind k : {WebAccountKind::MobileFeed, WebAccountKind::AS24Feed})
      SetWebAccount(k, DefaultWebAccount(k));
    theConfig.SetMarkets(MarketServerConfig{});
    theConfig.SetText(&ApplicationConfig::ClientID, "");
    theConfig.SetText(&ApplicationConfig::ClientKey, "");
    PublishAgentSnapshot(AgentArray{}, IgnoreConfig{});
  }

  void Agent(const std::string& id, const std::string& market, const std::string& make = "(beliebig)") {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Marke = make;
    a->Agentname = "Agent " + id;
    a->Boerse = market;
    a->started = 1;
    agents_.push_back(a);
    PublishAgentSnapshot(agents_, IgnoreConfig{});
  }
  std::string RunLog() const { return ReadFileBytes(Logs() / TheLogger().RunLogName()); }
  void RunMobile() { GetVehiclesFromMobileZRServerReader(mobile_, &receiver_, terminate_); }
  void RunAS24() { GetVehiclesFromAS24ZRServerReader(as24_, &receiver_, terminate_); }

  TestHttpServer feed_;
  ScopedHttpRedirects redirect_{"http://mobilefeed.maker.example=" + feed_.Origin() +
                                ";http://as24feed.maker.example:8080=" + feed_.Origin()};
  RecordingSleeper sleeper_;
  ScopedSleeper scopedSleeper_{&sleeper_};
  RecordingReceiver receiver_;
  std::atomic<bool> terminate_{false};
  AgentArray agents_;
  ZRServerReader mobile_, as24_;
};

constexpr const char* kMobilePath = "/MobileInterface/GetData.aspx";
constexpr const char* kAS24Path = "/AutoscoutInterface/GetData.aspx";

std::string MobilePage(const std::string& head, const std::string& tables) {
  return "<html><form action=\"GetData.aspx\" id=\"MobileInterface\">" + head +
         "<span id=\"lbl_carData\">\n<NewDataSet>\n" + tables + "\n</NewDataSet></span></form></html>";
}

// A car for the car agent, a van that only the all-trucks agent takes, and a
// car from abroad that the car agent turns down for its country.
const std::string kThreeRecords =
    "<Table><db_id>5001</db_id><k>111</k><cs>Car</cs><mk>AUDI</mk><coc>DE</coc><d>kein error hier</d></Table>\n"
    "<Table><db_id>5002</db_id><k>112</k><cs>VanUpTo7500</cs><mk>FORD</mk><coc>DE</coc></Table>\n"
    "<Table><db_id>5003</db_id><k>113</k><cs>Car</cs><mk>BMW</mk><coc>IT</coc></Table>";

TEST_F(FeedReaderTest, MobileFeedStartsAtTheHeadThenReadsPages) {
  Agent("CAR", "Mobile (PKW)");
  Agent("ALL", "Mobile (Alle LKW)");
  feed_.RequireBasicAuth("MIASPWeb", kFeedPassword);
  TestHttpResponse first = TestHttpResponse::Text(
      MobilePage("<span id=\"lbl_LastDBID\"><db_id>5000</db_id></span>", kThreeRecords), "text/html");
  first.Header("Set-Cookie", "ASP.NET_SessionId=sitzung77; path=/");
  feed_.Queue(kMobilePath, first);
  feed_.Queue(kMobilePath,
              TestHttpResponse::Text(MobilePage("<span id=\"lbl_APIDelay\">250</span>Anzahl Fahrzeuge: 3",
                                                kThreeRecords)));

  RunMobile();
  EXPECT_EQ(feed_.LastRequest().requestLine, std::string("GET ") + kMobilePath + "?getLastDBID=0 HTTP/1.1");
  EXPECT_EQ(mobile_.lastDbId, "5000");
  EXPECT_TRUE(receiver_.hits.empty());  // the head's last id only, though tables came along
  EXPECT_EQ(mobile_.sessionId, "sitzung77");
  EXPECT_FALSE(mobile_.busy.load());

  RunMobile();
  const RecordedRequest req = feed_.LastRequest();
  EXPECT_EQ(req.requestLine, std::string("GET ") + kMobilePath + "?lastid=5000 HTTP/1.1");
  EXPECT_EQ(req.Header("Authorization"), "Basic " + TestBase64(std::string("MIASPWeb:") + kFeedPassword));
  EXPECT_EQ(req.Header("ClientV"), "1");
  EXPECT_EQ(req.Header("ClientID"), "K77");
  EXPECT_EQ(req.Header("ClientKey"), kClientKey);
  EXPECT_EQ(req.Header("Cookie"), "ASP.NET_SessionId=sitzung77");
  std::vector<std::string> takers;
  for (const std::string& hit : receiver_.hits) takers.push_back(AgentOf(hit));
  EXPECT_THAT(takers, ElementsAre("CAR", "ALL"));
  // The reason blocks of the vehicles the car agent turned down.
  std::string reasons;
  for (const auto& e : std::filesystem::directory_iterator(Logs()))
    if (e.path().filename().string().starts_with("FilterReasons")) reasons += ReadFileBytes(e.path());
  EXPECT_THAT(reasons, HasSubstr("AdId: 113\t Fahrzeug: BMW"));
  EXPECT_THAT(reasons, HasSubstr("Land IT\t\t\tAgent CAR"));
  EXPECT_THAT(reasons, HasSubstr("AdId: 112\t Fahrzeug: FORD"));  // the car agent turned the van down first
  EXPECT_THAT(reasons, Not(HasSubstr("AdId: 111")));
  EXPECT_EQ(mobile_.lastDbId, "5001");
  EXPECT_EQ(theConfig.GetText(&MarketServerConfig::mobileApiDelay), "250");
  theConfig.SetText(&MarketServerConfig::mobileApiDelay, "");
  EXPECT_FALSE(mobile_.busy.load());

  const std::string logs = AllLogs();
  EXPECT_THAT(logs, Not(HasSubstr(kFeedPassword)));
  EXPECT_THAT(logs, Not(HasSubstr(TestBase64(std::string("MIASPWeb:") + kFeedPassword))));
  EXPECT_THAT(logs, Not(HasSubstr(kClientKey)));
  EXPECT_THAT(logs, Not(HasSubstr("sitzung77")));
}

TEST_F(FeedReaderTest, MobileErrorHeadWaitsAndOpensANewSession) {
  mobile_.lastDbId = "700";
  mobile_.sessionId = "alt1";
  feed_.Queue(kMobilePath, TestHttpResponse::Text(MobilePage("<span id=\"lbl_ErrorCode\">error 17</span>", "")));
  // "Error" in the head and "error" in the data are no error answers; 174 and a full page are read.
  feed_.Queue(kMobilePath, TestHttpResponse::Text(MobilePage(
                               "Error <ErrorCode>174</ErrorCode> Anzahl Fahrzeuge: 500",
                               "<Table><db_id>800</db_id><cs>Car</cs><d>error</d></Table>")));
  RunMobile();
  EXPECT_THAT(sleeper_.Waits(), ElementsAre(30000));
  EXPECT_EQ(mobile_.sessionId, "");
  EXPECT_EQ(mobile_.lastDbId, "700");
  EXPECT_THAT(SoapLog(), HasSubstr("MobileZRServerReader New\r\nZRServerReader ErrorCode error 17\r\n"));

  sleeper_.Clear();
  RunMobile();
  EXPECT_FALSE(feed_.LastRequest().HasHeader("Cookie"));
  EXPECT_TRUE(sleeper_.Waits().empty());
  EXPECT_EQ(mobile_.lastDbId, "800");
  EXPECT_THAT(RunLog(), HasSubstr("MobileAPI > 500 Fahrzeuge. LastDbID=700"));
  EXPECT_THAT(SoapLog(), HasSubstr("GetVehiclesFromMobileZRServerReader\r\n"
                                   "ZRServerReader ErrorCode MobileAPI > 500 Fahrzeuge. LastDbID=700\r\n"));
}

TEST_F(FeedReaderTest, MobilePageWithoutIdsKeepsThePosition) {
  mobile_.lastDbId = "900";
  feed_.Queue(kMobilePath, TestHttpResponse::Text(MobilePage("", "<Table><cs>Car</cs></Table>")));
  feed_.Queue(kMobilePath, TestHttpResponse::Text(MobilePage("Anzahl Fahrzeuge: 0", "<Table><db_id>999</db_id></Table>")));
  RunMobile();
  EXPECT_EQ(mobile_.lastDbId, "900");
  RunMobile();
  EXPECT_EQ(mobile_.lastDbId, "900");
  EXPECT_EQ(feed_.LastRequest().requestLine, std::string("GET ") + kMobilePath + "?lastid=900 HTTP/1.1");
}

std::string AS24Page(const std::string& head, const std::string& tables) {
  return "<html><form id=\"AutoscoutInterface\"><span id=\"lbl_ExecutionTime\">" + head +
         "</span><NewDataSet>" + tables + "</NewDataSet></form></html>";
}

TEST_F(FeedReaderTest, AS24FeedUrlsIdsAndPagesWithoutRecords) {
  feed_.RequireBasicAuth("ASIASPWeb", kFeedPassword);
  // A record without make: skipped, but its id is kept.
  feed_.Queue(kAS24Path, TestHttpResponse::Text(AS24Page("Anzahl Fahrzeuge: 2",
                                                         "<Table><db_id>4711</db_id></Table>"
                                                         "<Table><db_id>4800</db_id></Table>")));
  feed_.Queue(kAS24Path, TestHttpResponse::Text(AS24Page("Anzahl Fahrzeuge: 0", "<Table><db_id>9999</db_id></Table>")));
  feed_.Queue(kAS24Path, TestHttpResponse::Text("<html>Wartung <NewDataSet><Table><db_id>9999</db_id></Table>"
                                                "</NewDataSet></html>"));
  feed_.Queue(kAS24Path, TestHttpResponse::Text(AS24Page("Anzahl Fahrzeuge: 1", "<Table><mk>1</mk></Table>")));

  RunAS24();
  EXPECT_EQ(feed_.LastRequest().requestLine, std::string("GET ") + kAS24Path + " HTTP/1.1");
  EXPECT_EQ(feed_.LastRequest().Header("Host"), "as24feed.maker.example:8080");
  EXPECT_EQ(as24_.lastDbId, "4711");
  EXPECT_EQ(as24_.GetServerStatus(), "Anzahl Fahrzeuge: 2");
  EXPECT_TRUE(receiver_.hits.empty());
  for (int run = 0; run < 3; ++run) {
    RunAS24();
    EXPECT_EQ(feed_.LastRequest().requestLine, std::string("GET ") + kAS24Path + "?lastid=4711 HTTP/1.1");
    EXPECT_EQ(as24_.lastDbId, "4711") << run;
  }
  EXPECT_TRUE(receiver_.hits.empty());
  EXPECT_FALSE(as24_.busy.load());
}

// Records carry the marketplace's make codes: Volkswagen 74 and Audi 9 are read
// with their names and each reaches the agent of its make; a code that no make
// of the reference data carries gives no make, and the record is skipped.
TEST_F(FeedReaderTest, AS24FeedFilesRecordsByTheMarketplacesMakeCodes) {
  Agent("VW", "AutoScout24", "Volkswagen");
  Agent("AUDI", "AutoScout24", "Audi");
  feed_.Queue(kAS24Path, TestHttpResponse::Text(AS24Page(
                             "Anzahl Fahrzeuge: 3",
                             "<Table><db_id>6003</db_id><q>503</q><mk>999999</mk><c>D</c></Table>"
                             "<Table><db_id>6002</db_id><q>502</q><mk>74</mk><mo>2084</mo><c>D</c></Table>"
                             "<Table><db_id>6001</db_id><q>501</q><mk>9</mk><mo>1626</mo><c>D</c></Table>")));
  RunAS24();
  ASSERT_EQ(receiver_.hits.size(), 2u);
  EXPECT_EQ(AgentOf(receiver_.hits[0]), "VW");
  EXPECT_EQ(ReadHitValue(receiver_.hits[0], "make"), "Volkswagen");
  EXPECT_THAT(ReadHitValue(receiver_.hits[0], "autoname"), HasSubstr("Volkswagen Golf"));
  EXPECT_EQ(AgentOf(receiver_.hits[1]), "AUDI");
  EXPECT_EQ(ReadHitValue(receiver_.hits[1], "make"), "Audi");
  EXPECT_THAT(ReadHitValue(receiver_.hits[1], "autoname"), HasSubstr("Audi A4"));
  EXPECT_EQ(as24_.lastDbId, "6003");
}

// The feed delivers UTF-8: a title with the euro sign, a dash, curly quotes
// and umlauts reaches the hit in the program's Windows-1252 letters, not as
// the UTF-8 bytes read one by one; a character Windows-1252 lacks (a star,
// an emoji, "Ł") reads "?".
TEST_F(FeedReaderTest, AS24FeedTitlesReachTheHitInTheProgramsLetters) {
  Agent("AUDI", "AutoScout24", "Audi");
  feed_.Queue(kAS24Path,
              TestHttpResponse::Text(
                  AS24Page("Anzahl Fahrzeuge: 1",
                           "<Table><db_id>7001</db_id><q>701</q><mk>9</mk><mo>1626</mo><c>D</c>"
                           "<v>Edition 1.000 \xE2\x82\xAC Rabatt \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F" "e "
                           "\xE2\x80\x9ETop\xE2\x80\x9C Caf\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x98\x80 \xC5\x81" "ada</v>"
                           "<zc>K\xC3\xB6ln</zc></Table>"),
                  "text/html; charset=utf-8"));
  RunAS24();
  ASSERT_EQ(receiver_.hits.size(), 1u);
  const std::string name = ReadHitValue(receiver_.hits[0], "autoname");
  EXPECT_THAT(name, HasSubstr("Edition 1.000 € Rabatt – Größe „Top“ Café ? ? ?ada")) << name;
  EXPECT_THAT(name, Not(HasSubstr("\xE2\x82\xAC")));
  EXPECT_THAT(ReadHitValue(receiver_.hits[0], "autoort"), HasSubstr("Köln"));
}

TEST_F(FeedReaderTest, FailedRequestsBackOffAndStalledServerEndsAtTheTimeOut) {
  feed_.On(kAS24Path, TestHttpResponse::Status(503));
  as24_.lastDbId = "10";
  as24_.sessionId = "s1";
  RunAS24();
  RunAS24();
  EXPECT_THAT(sleeper_.Waits(), ElementsAre(2000, 4000));
  EXPECT_EQ(as24_.lastDbId, "10");
  EXPECT_EQ(as24_.sessionId, "s1");

  feed_.On(kMobilePath, TestHttpResponse::Stalled());
  mobile_.timeoutMs = 300;
  const auto start = Steady::now();
  RunMobile();
  EXPECT_LT(MsSince(start), 5000);
  EXPECT_FALSE(mobile_.busy.load());
  EXPECT_THAT(sleeper_.Waits(), ElementsAre(2000, 4000, 2000));
}

// A page that drips keeps every receive time-out at bay; the program's end
// (the terminate flag) ends the request within moments, and the run with it.
TEST_F(FeedReaderTest, TheEndCutsADrippingPageShort) {
  for (bool mobile : {true, false}) {
    feed_.On(mobile ? kMobilePath : kAS24Path, TestHttpResponse::Dripping(std::string(30, 'x'), 1000ms));
    terminate_.store(false);
    const std::size_t before = feed_.RequestCount();
    std::thread run([&] { mobile ? RunMobile() : RunAS24(); });
    ASSERT_TRUE(feed_.WaitForRequests(before + 1, 10s));
    const auto start = Steady::now();
    terminate_.store(true);
    run.join();
    EXPECT_LT(MsSince(start), 3000) << (mobile ? "Mobile" : "AutoScout24");
    EXPECT_TRUE(receiver_.hits.empty());
  }
}

TEST_F(FeedReaderTest, WithoutHostOrAccountNothingIsSentAndItIsLoggedOnce) {
  ZRServerReader noHost;
  theConfig.SetMarkets(MarketServerConfig{});
  InitMobileZRServerReader(noHost);
  EXPECT_EQ(noHost.baseUrl, "");
  GetVehiclesFromMobileZRServerReader(noHost, &receiver_, terminate_);
  GetVehiclesFromMobileZRServerReader(noHost, &receiver_, terminate_);
  SetWebAccount(WebAccountKind::AS24Feed, DefaultWebAccount(WebAccountKind::AS24Feed));
  RunAS24();
  EXPECT_EQ(feed_.RequestCount(), 0u);
  const std::string log = RunLog();
  const std::string line = "Fahrzeugserver New nicht abgefragt";
  EXPECT_EQ(log.find(line), log.rfind(line));
  EXPECT_THAT(log, HasSubstr(line));
  EXPECT_THAT(log, HasSubstr("Fahrzeugserver AS24 nicht abgefragt"));
  EXPECT_FALSE(noHost.busy.load());
}

TEST_F(FeedReaderTest, WithoutCustomerDataNothingIsSentAndItIsLoggedOnce) {
  theConfig.SetText(&ApplicationConfig::ClientKey, "");
  RunAS24();
  RunAS24();
  EXPECT_EQ(feed_.RequestCount(), 0u);
  const std::string log = RunLog();
  const std::string line = "Fahrzeugserver AS24 nicht abgefragt: Kundendaten fehlen";
  EXPECT_THAT(log, HasSubstr(line));
  EXPECT_EQ(log.find(line), log.rfind(line));
}

TEST_F(FeedReaderTest, RunnerStartsOneRunAtATime) {
  feed_.On(kAS24Path, TestHttpResponse::Text(AS24Page("Anzahl Fahrzeuge: 0", "")));
  ServerFeedRunner runner(as24_, &GetVehiclesFromAS24ZRServerReader, &receiver_, terminate_);
  ASSERT_TRUE(runner.StartIfIdle());
  runner.Join();
  EXPECT_FALSE(as24_.busy.load());
  as24_.busy.store(true);
  EXPECT_FALSE(runner.StartIfIdle());  // a run under way
  as24_.busy.store(false);
  ASSERT_TRUE(runner.StartIfIdle());
  runner.Join();
  EXPECT_EQ(feed_.RequestCount(), 2u);
}

}  // namespace
