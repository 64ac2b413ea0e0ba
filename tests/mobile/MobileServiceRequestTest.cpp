// Requests of the bridge client against the FakeBridge on 127.0.0.1, reached
// through the routed host names: header lines, session cookie, status
// numbers, fault waits, the token chain, the proxy and the logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "config/CustomerData.h"
#include "core/DataVolumeCounter.h"
#include "core/Suchparameter.h"
#include "platform/HttpTransport.h"

namespace {

// The header lines the client chose, in order (the transport's own Host,
// Accept, Content-Length and Cookie lines left out).
std::vector<std::string> OwnHeaderLines(const RecordedRequest& r) {
  // The lines are returned complete and in order, not as name and value, because the callers
  // compare blanks and order as well.
  std::vector<std::string> lines;
  std::string raw = r.rawHeaders;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    std::size_t end = raw.find("\r\n", pos);
    // A last line without a line end is taken up to the end of the text; pos then lands behind the
    // end and the loop stops.
    if (end == std::string::npos) end = raw.size();
    std::string line = raw.substr(pos, end - pos);
    pos = end + 2;
    if (line.empty()) continue;
    const std::string name = line.substr(0, line.find(':'));
    // The names are compared with exact case. A transport that wrote "host" instead of "Host"
    // would have that line reported among the client's own.
    if (name == "Host" || name == "Accept" || name == "Content-Length" || name == "Cookie") continue;
    lines.push_back(line);
  }
  return lines;
}

const char* const kResult = "<result><ad key=\"1\"/></result>";

// The scripted bridge, the recorded waits and the log helpers come from the fixture. A test queues
// its answers first, in the order in which the requests will take them, and looks at the recorded
// calls afterwards.
class BridgeRequestTest : public BridgeFixture {};

TEST_F(BridgeRequestTest, HeaderLinesOfBothServices) {
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 1, 1));
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad/>"));
  MobileService s;
  ASSERT_EQ(s.SendSearchRequest(ServiceParameter()).status, 1);
  ASSERT_EQ(s.SendAdRequest("123").status, 1);
  const auto calls = bridge_.Calls();
  ASSERT_EQ(calls.size(), 2u);
  // Basic authentication is the Base64 form of user and password joined by a colon.
  const std::string basic = "Authorization: Basic " + TestBase64(std::string(kTestBridgeUser) + ":" + kTestBridgePassword);
  // The User-Agent line of a search has no blank after the colon, while that of an ad has one.
  // Comparing raw lines keeps this difference, which a comparison by header name and value would
  // hide.
  EXPECT_EQ(OwnHeaderLines(calls[0].request),
            (std::vector<std::string>{"User-Agent:Kolibra Tamaro Client", basic,
                                      "Content-Type: text/xml; charset=utf-8",
                                      "SOAPAction: \"http://www.kolibra-software.de/MobileInterfaceBridge/GetSearch\""}));
  EXPECT_EQ(OwnHeaderLines(calls[1].request),
            (std::vector<std::string>{"User-Agent: Kolibra Tamaro Client", basic,
                                      "Content-Type: text/xml; charset=utf-8",
                                      "SOAPAction: \"http://www.kolibra-software.de/MobileInterfaceBridge/GetAd\""}));
  EXPECT_EQ(calls[0].path, "/SearchService.asmx");
  EXPECT_EQ(calls[1].path, "/AdService.asmx");
  EXPECT_EQ(calls[0].request.Header("Host"), FakeBridge::kSearchHost);
  EXPECT_EQ(calls[1].request.Header("Host"), FakeBridge::kAdHost);
  EXPECT_EQ(calls[1].adId, "123");
  for (const auto& c : calls) {
    EXPECT_EQ(c.request.method, "POST");
    // HTTP clients may add "Expect: 100-continue" to a POST and then hold the body back until the
    // server agrees; these requests must go out without that extra step.
    EXPECT_FALSE(c.request.HasHeader("Expect"));
    EXPECT_FALSE(c.request.HasHeader("Cookie"));  // no session yet
    EXPECT_FALSE(c.request.HasHeader("Proxy-Authorization"));
  }
}

// Each service keeps its own session: echoed after a Set-Cookie, kept without one.
TEST_F(BridgeRequestTest, SessionCookieEchoedAndKept) {
  // Only the first answer of each service sets a cookie. The third search, which follows an answer
  // without one, shows that the session is kept, and the first ad request shows that the search
  // session does not leak into the other service.
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 3, 60).WithCookie("srch0001sessionid2kx"));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 2, 3, 60));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 3, 3, 60));
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad/>").WithCookie("adsession77zz"));
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad/>"));
  MobileService s;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(s.SendSearchRequest(ServiceParameter()).status, 1);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(s.SendAdRequest("9").status, 1);
  const auto calls = bridge_.Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].request.Header("Cookie"), "");
  EXPECT_EQ(calls[1].request.Header("Cookie"), "ASP.NET_SessionId=srch0001sessionid2kx");
  EXPECT_EQ(calls[2].request.Header("Cookie"), "ASP.NET_SessionId=srch0001sessionid2kx");
  EXPECT_EQ(calls[3].request.Header("Cookie"), "");
  EXPECT_EQ(calls[4].request.Header("Cookie"), "ASP.NET_SessionId=adsession77zz");
  // Both ids are held in the shared configuration and not in the MobileService object, so a new
  // object goes on with the same sessions.
  const ServiceSession session = theConfig.GetSession();
  EXPECT_EQ(session.searchSessionId, "srch0001sessionid2kx");
  EXPECT_EQ(session.adSessionId, "adsession77zz");
}

// Three searches roll the token; the bridge checks each against its own MD5.
// A failed send in between rolls nothing.
TEST_F(BridgeRequestTest, TokenChainOverThreeSearches) {
  // Each answer's search string and time make the token of the next request. The last of the five
  // answers is there only so that a fifth request goes out and shows the token made from the
  // fourth answer.
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 3, 60, "marke=VW&modell=Golf", "0.125"));
  bridge_.QueueSearch(FakeBridgeAnswer::Http(500));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 2, 3, 60, "ort=K\xC3\xBChne & S\xC3\xB6hne", "0.250"));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 3, 3, 60, "seite=3", "0.5"));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 1, 1));
  MobileService s;
  std::vector<int> statuses;
  for (int i = 0; i < 5; ++i) statuses.push_back(s.SendSearchRequest(ServiceParameter()).status);
  // The 500 is the second request and gives 7. The third request repeats the token of the second,
  // and the chain continues from there.
  EXPECT_EQ(statuses, (std::vector<int>{1, 7, 1, 1, 1}));
  const auto calls = bridge_.Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(bridge_.TokenMismatches(), 0);
  EXPECT_EQ(calls[0].clientToken, "");
  EXPECT_EQ(calls[1].clientToken, FakeBridgeMd5(std::string(kTestClientId) + "marke=VW&modell=Golf0.125"));
  EXPECT_EQ(calls[2].clientToken, calls[1].clientToken);  // the 500 rolled nothing
  // The time is hashed as the text received: "0.250" keeps its last zero. Reading it as a number
  // and writing it again would give a token the bridge does not accept.
  EXPECT_EQ(calls[3].clientToken, FakeBridgeMd5(std::string(kTestClientId) + "ort=K\xFChne & S\xF6hne" "0.250"));
  EXPECT_EQ(calls[4].clientToken, FakeBridgeMd5(std::string(kTestClientId) + "seite=30.5"));
  // The answers have already counted up to page 3, yet page 1 is still requested. The page comes
  // from the service's nextPage, which the caller sets, and not from the last answer.
  EXPECT_NE(calls[3].envelope.find("<Page_number>1</Page_number>"), std::string::npos);
}

TEST_F(BridgeRequestTest, Status500GivesTheEmptyAnswerAndItsLogLine) {
  bridge_.QueueSearch(FakeBridgeAnswer::Http(500));
  MobileService s;
  // Calls the layer below SendSearchRequest, where a failed request is just an empty string; the
  // status numbers are made from it further up.
  EXPECT_EQ(s.RequestSoapSearchWithProxy(s.SearchEndpoint(), "<x/>", MobileService::SoapAction("GetSearch")), "");
  EXPECT_NE(SoapLog().find("Verbindung Returncode500"), std::string::npos) << SoapLog();
}

// Answers with HTTP 200 that are no search or ad answer.
const char* const kMaintenancePage =
    "<!DOCTYPE html><html><head><title>Wartung</title></head><body><p>Wartungsarbeiten<br></body></html>";
// Well-formed XML, but without the ExceptionMessage element by which the bridge reports its own
// faults. It must count as a failed send and not as a fault with a code.
const char* const kBareSoapFault =
    "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was unable to process request."
    "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
// The cut lies inside the ReturnedBuffer. ReturnedBufferText alone would hand out the piece that
// arrived, so the answer has to be refused before it is taken apart.
const char* const kTruncatedAnswer =
    "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<GetSearchResponse><GetSearchResult><ExecutionTime>0.1</ExecutionTime><ReturnedBuffer>&lt;result&gt;&lt;ad";

// Every way a send can fail gives the empty answer: status 7 for a search, 3
// for an ad, and no token rolls.
TEST_F(BridgeRequestTest, FailedSendsGiveTheEmptyAnswer) {
  // Each case is a function that queues its own answer, since some of them go past the bridge's
  // helpers and put a raw response directly on the server's search path.
  struct Case {
    const char* name;
    std::function<void(FakeBridge&)> script;
  } cases[] = {
      {"500", [](FakeBridge& b) { b.QueueSearch(FakeBridgeAnswer::Http(500)); }},
      {"401", [](FakeBridge& b) { b.QueueSearch(FakeBridgeAnswer::Http(401)); }},
      {"empty body", [](FakeBridge& b) { b.QueueSearch(FakeBridgeAnswer::Empty()); }},
      {"cut short",
       [](FakeBridge& b) {
         TestHttpResponse r = TestHttpResponse::Text(std::string(4000, 'x') + "<ReturnedBuffer>a</ReturnedBuffer>");
         // The body is longer than 4000 bytes and sending stops at 2000, so the buffer element at
         // its end does not arrive.
         r.sendOnly = 2000;
         b.Server().Queue("/SearchService.asmx", r);
       }},
      {"too large",
       [](FakeBridge& b) {
         // The element is complete and would be a good answer if it were smaller; only its 70000
         // characters, above the limit of 65536 set below, make it fail.
         b.Server().Queue("/SearchService.asmx",
                          TestHttpResponse::Text("<ReturnedBuffer>" + std::string(70000, 'y') + "</ReturnedBuffer>"));
       }},
      {"HTML maintenance page with 200", [](FakeBridge& b) { b.QueueSearch(FakeBridgeAnswer::RawBody(kMaintenancePage)); }},
      {"bare soap:Fault", [](FakeBridge& b) { b.QueueSearch(FakeBridgeAnswer::RawBody(kBareSoapFault)); }},
      {"truncated XML", [](FakeBridge& b) { b.QueueSearch(FakeBridgeAnswer::RawBody(kTruncatedAnswer)); }},
  };
  BridgeTransportLimits limits = GetBridgeTransportLimits();
  // The other limits keep the values just read. 65536 is well above the size of the "cut short"
  // body, so that case cannot fail by being too large.
  limits.maxBodyBytes = 65536;
  SetBridgeTransportLimits(limits);
  for (const Case& c : cases) {
    // A known token is put in before each send, so that clearing it and replacing it would both be
    // noticed.
    theConfig.SetText(&ServiceSession::searchClientToken, "vorher");
    c.script(bridge_);
    MobileService s;
    const ServiceResponse r = s.SendSearchRequest(ServiceParameter());
    EXPECT_EQ(r.status, 7) << c.name;
    EXPECT_EQ(r.text, "") << c.name;
    EXPECT_EQ(theConfig.GetText(&ServiceSession::searchClientToken), "vorher") << c.name;
  }
  // Five answers for the five requests in the loop below; the counts have to match. An ad reports
  // each of them as 3, where a search reports 7.
  bridge_.QueueAd(FakeBridgeAnswer::Http(503));
  bridge_.QueueAd(FakeBridgeAnswer::Empty());
  bridge_.QueueAd(FakeBridgeAnswer::RawBody(kMaintenancePage));
  bridge_.QueueAd(FakeBridgeAnswer::RawBody(kBareSoapFault));
  bridge_.QueueAd(FakeBridgeAnswer::RawBody(kTruncatedAnswer));
  MobileService s;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.SendAdRequest("1").status, 3) << i;
  EXPECT_EQ(theConfig.GetText(&ServiceSession::adClientToken), "");
}

// What is no search answer keeps its first bytes in the SOAP log.
TEST_F(BridgeRequestTest, NoSearchAnswerKeepsItsFirstBytesInTheSoapLog) {
  bridge_.QueueSearch(FakeBridgeAnswer::RawBody(kMaintenancePage));
  MobileService s;
  EXPECT_EQ(s.SendSearchRequest(ServiceParameter()).status, 7);
  // The word stands in the page's body, behind the head and title, so the part kept in the log
  // reaches at least that far.
  EXPECT_NE(SoapLog().find("Wartungsarbeiten"), std::string::npos) << SoapLog();
}

TEST_F(BridgeRequestTest, NoServerListeningIsAnEmptyAnswer) {
  // Starting a server and stopping it again gives an address on this machine where nobody listens
  // any more, without guessing at a free port.
  TestHttpServer closed;
  const std::string origin = closed.Origin();
  closed.Stop();
  // Sends the search host to the dead address for the rest of this test; the address has to be
  // read before Stop, and the redirect must exist before the request.
  ScopedHttpRedirects gone(std::string("http://") + FakeBridge::kSearchHost + "=" + origin);
  MobileService s;
  EXPECT_EQ(s.SendSearchRequest(ServiceParameter()).status, 7);
  EXPECT_NE(SoapLog().find("Exception bei SendRequestEx"), std::string::npos);
}

TEST_F(BridgeRequestTest, IncompleteAccountSendsNothing) {
  // A user without a password counts as incomplete. Both services use this one account, so neither
  // sends, and the request count on the server shows that they stop before connecting.
  SetWebAccount(WebAccountKind::MobileBridge, {kTestBridgeUser, ""});
  MobileService s;
  EXPECT_EQ(s.SendSearchRequest(ServiceParameter()).status, 7);
  EXPECT_EQ(s.SendAdRequest("1").status, 3);
  EXPECT_EQ(bridge_.Server().RequestCount(), 0u);
  EXPECT_NE(LogFile(TheLogger().RunLogName()).find("Zugangsdaten für die Mobile-Bridge fehlen."), std::string::npos);
}

// The envelope carries the customer id and key: without either nothing goes
// out, and the run log says so once however often an agent asks.
TEST_F(BridgeRequestTest, MissingCustomerDataSendsNothingAndSaysSoOnce) {
  // The memory of what was already reported outlives a single test, so it is cleared first;
  // otherwise an earlier refusal could swallow the line expected here.
  ForgetCustomerDataRefusals();
  for (auto field : {&ApplicationConfig::ClientID, &ApplicationConfig::ClientKey}) {
    // Fills in both values again before one is emptied, so the second pass lacks the key alone and
    // not the customer id as well.
    SetBridgeSettings();
    theConfig.SetText(field, "");
    MobileService s;
    EXPECT_EQ(s.SendSearchRequest(ServiceParameter()).status, 7);
    // The same request a second time: refused again, but without a second line in the log.
    EXPECT_EQ(s.SendSearchRequest(ServiceParameter()).status, 7);
    EXPECT_EQ(s.SendAdRequest("1").status, 3);
    EXPECT_EQ(bridge_.Server().RequestCount(), 0u);
    // Complete again, the bridge is asked.
    SetBridgeSettings();
    // No answer is queued, as only the arrival of the request matters. Having complete data again
    // also lets the refusal be reported anew in the next pass.
    s.SendAdRequest("1");
    EXPECT_EQ(bridge_.Server().RequestCount(), 1u);
    // Sets the count back to 0, which the next pass relies on when it expects that nothing was
    // sent.
    bridge_.Server().ClearRequests();
  }
  const std::string log = LogFile(TheLogger().RunLogName());
  const std::string line = "Mobile-Bridge: Kundendaten fehlen";
  // Once for each of the two gaps, since the complete data in between let it speak again.
  const std::size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = log.find(line, first + 1);
  ASSERT_NE(second, std::string::npos);
  // Six refused requests in two passes leave exactly two lines: a third hit would mean that
  // repeats are reported.
  EXPECT_EQ(log.find(line, second + 1), std::string::npos);
}

TEST_F(BridgeRequestTest, NoRoutingYetIsAnEmptyAnswer) {
  // With default routing the host name is empty, which leaves three slashes in the address.
  // Building the address does not fail; the refusal comes when it is parsed before sending, and it
  // is reported there as an empty answer.
  theConfig.SetMarkets(MarketServerConfig());
  MobileService s;
  EXPECT_EQ(s.SearchEndpoint().url, "http:///SearchService.asmx");
  EXPECT_EQ(s.SendSearchRequest(ServiceParameter()).status, 7);
  EXPECT_NE(SoapLog().find("Fehler bei AfxParseURL"), std::string::npos);
  EXPECT_EQ(bridge_.Server().RequestCount(), 0u);
}

// A good page: text, paging fields, data volume, multi-line body joined.
TEST_F(BridgeRequestTest, PageAnswerFillsTheResponseAndThePaging) {
  // The line ends inside the buffer are gone from the text returned, so "<result>\n<ad" becomes
  // "<result><ad". Code that works on the text cannot rely on line breaks from the bridge.
  bridge_.QueueSearch(FakeBridgeAnswer::Page("<result>\n<ad key=\"1\"/>\n</result>", 2, 5, 99));
  MobileService s;
  s.nextPage = 2;
  // Both counters run on through the whole process, so they are read beforehand and compared by
  // difference. The volume is only given a lower bound because its exact size depends on header
  // lines.
  const std::uint64_t before = TheDataVolumeCounter().Bytes();
  const long requests = BridgeSearchRequestCount();
  const ServiceResponse r = s.SendSearchRequest(ServiceParameter());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.text, "<result><ad key=\"1\"/></result>");
  EXPECT_EQ(s.CurrentPage, 2);
  EXPECT_EQ(s.MaxPages, 5);
  EXPECT_EQ(s.Total, 99);
  EXPECT_GT(TheDataVolumeCounter().Bytes(), before + 100);
  EXPECT_EQ(BridgeSearchRequestCount(), requests + 1);
  EXPECT_NE(bridge_.Calls()[0].envelope.find("<Page_number>2</Page_number>"), std::string::npos);
}

// Faults of a search: status, the wait the caller takes, the web error log.
TEST_F(BridgeRequestTest, SearchFaults) {
  // The logged numbers are hexadecimal: 400 is 190, 500 is 1f4, -1 is ffffffff and -2 is fffffffe.
  // A numeric message is the error code, but an HTTP status such as 400 takes its place. So the
  // message "1" with 400 gives status 3 and keeps the token, while "1" alone gives 4, the long
  // wait and a cleared token. The quota text is recognised in any case and logged in lower case.
  struct Case {
    FakeBridgeAnswer answer;
    int status;
    std::vector<long long> waits;
    const char* webError;  // expected in the web error log; nullptr: no entry
    bool tokenCleared;
  } cases[] = {
      {FakeBridgeAnswer::Fault("1", 400), 3, {}, "ErrorCode  190  HttpStatusCode  190 ErrorMessage 1", false},
      {FakeBridgeAnswer::Fault("The QUOTA EXCEEDED for today"), 8, {1000},
       "ErrorCode  ffffffff  HttpStatusCode  0 ErrorMessage the quota exceeded for today", false},
      {FakeBridgeAnswer::Fault("8"), 0, {}, "ErrorCode  8  HttpStatusCode  0 ErrorMessage 8", false},
      {FakeBridgeAnswer::Fault("7"), 5, {}, "ErrorCode  7  HttpStatusCode  0 ErrorMessage 7", false},
      {FakeBridgeAnswer::Fault("Zeitüberschreitung"), 5, {}, nullptr, false},
      {FakeBridgeAnswer::Fault("1"), 4, {30000}, "ErrorCode  1  HttpStatusCode  0 ErrorMessage 1", true},
      {FakeBridgeAnswer::Fault("4"), 6, {}, "ErrorCode  4  HttpStatusCode  0", false},
      {FakeBridgeAnswer::Fault("x", 500), 3, {1000}, "ErrorCode  1f4  HttpStatusCode  1f4", false},
      {FakeBridgeAnswer::Fault("x", -2), 8, {}, "ErrorCode  ffffffff  HttpStatusCode  fffffffe", false},
      {FakeBridgeAnswer::Fault("3"), 3, {}, "ErrorCode  3  HttpStatusCode  0", false},
      {FakeBridgeAnswer::Fault("Bad Request: Make"), 2, {}, nullptr, false},
  };
  for (Case& c : cases) {
    const std::string message = c.answer.message;
    // The file is removed before each case, so that an entry from the previous one cannot satisfy
    // this one or spoil a case that expects none.
    std::filesystem::remove(std::filesystem::path(GetLogsFolder()) / kWebErrorLogFile);
    // The waits are only recorded, and the list is emptied so that each case is compared with its
    // own.
    sleeper_.Clear();
    theConfig.SetText(&ServiceSession::searchClientToken, "voriger-token");
    bridge_.QueueSearch(c.answer);
    MobileService s;
    ServiceParameter p;
    // Make and Model stand at the front of the web error entry, which is why the text searched for
    // begins with "3500 15" and two blanks.
    p.Make = "3500";
    p.Model = "15";
    const ServiceResponse r = s.SendSearchRequest(p);
    EXPECT_EQ(r.status, c.status) << message;
    EXPECT_EQ(r.text, "") << message;
    EXPECT_EQ(sleeper_.Waits(), c.waits) << message;
    const std::string web = WebErrorLog();
    if (c.webError) {
      EXPECT_NE(web.find(std::string("3500 15  ") + c.webError), std::string::npos) << message << "\n" << web;
      EXPECT_NE(web.find("SendSoapSearch "), std::string::npos) << message;
    } else {
      // The timeout and the "Bad Request" text have a status of their own, 5 and 2, but leave no
      // entry in the web error log.
      EXPECT_EQ(web.find("ErrorCode"), std::string::npos) << message << "\n" << web;
    }
    // Only fault "1" empties the token, so the next search starts a new chain; after the other
    // faults the old token is sent again.
    EXPECT_EQ(theConfig.GetText(&ServiceSession::searchClientToken), c.tokenCleared ? "" : "voriger-token") << message;
  }
}

// An ad fault is always status 3; its waits and log entry still happen, and
// a fault "1" clears the search token.
TEST_F(BridgeRequestTest, AdFaults) {
  struct Case {
    FakeBridgeAnswer answer;
    std::vector<long long> waits;
    bool searchTokenCleared;
  } cases[] = {
      {FakeBridgeAnswer::Fault("1"), {30000}, true},
      {FakeBridgeAnswer::Fault("7"), {}, false},
      {FakeBridgeAnswer::Fault("quota exceeded"), {1000}, false},
      {FakeBridgeAnswer::Fault("Bad Request"), {}, false},
  };
  for (Case& c : cases) {
    sleeper_.Clear();
    // The search token is set although an ad is requested, because fault "1" concerns both
    // services and empties this one too.
    theConfig.SetText(&ServiceSession::searchClientToken, "such-token");
    bridge_.QueueAd(c.answer);
    MobileService s;
    EXPECT_EQ(s.SendAdRequest("4711").status, 3) << c.answer.message;
    EXPECT_EQ(sleeper_.Waits(), c.waits) << c.answer.message;
    EXPECT_EQ(theConfig.GetText(&ServiceSession::searchClientToken), c.searchTokenCleared ? "" : "such-token");
  }
  // The log is not removed between these cases, so this one look covers the group; the entry names
  // the ad request instead of SendSoapSearch.
  EXPECT_NE(WebErrorLog().find("SendSoapAd"), std::string::npos);
}

// The ad token chain, checked by the bridge.
TEST_F(BridgeRequestTest, AdTokensRoll) {
  // The second and third requests must carry the tokens made from the answers before them, key 111
  // with 0.01 and key 222 with 0.02; the bridge counts a mismatch otherwise.
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad id=\"1\"/>", "0.01"));
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad id=\"2\"/>", "0.02"));
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad id=\"3\"/>", "0.03"));
  MobileService s;
  EXPECT_EQ(s.SendAdRequest("111").text, "<ad id=\"1\"/>");
  EXPECT_EQ(s.SendAdRequest("222").text, "<ad id=\"2\"/>");
  // TrySendAdRequest takes part in the same chain as SendAdRequest, so the two can be mixed.
  EXPECT_EQ(s.TrySendAdRequest("333").status, 1);
  EXPECT_EQ(bridge_.TokenMismatches(), 0);
  // What is stored after the last answer is the token for a fourth request: key 333 and time 0.03,
  // hashed as "3330.03".
  EXPECT_EQ(theConfig.GetText(&ServiceSession::adClientToken), FakeBridgeMd5(std::string(kTestClientId) + "3330.03"));
}

// The multi-key ad request that no part of the program sends yet.
TEST_F(BridgeRequestTest, AdRequestForSeveralKeys) {
  // The line end between the blocks does not get into the result. Neither block has a SearchString
  // or ExecutionTime, so nothing is added to the customer id, and the token checked below is the
  // one over the id alone.
  bridge_.QueueAd(FakeBridgeAnswer::RawBody("<AdResults><ReturnedBuffer>&lt;a/&gt;</ReturnedBuffer></AdResults>\r\n"
                                            "<AdResults><ReturnedBuffer>&lt;b/&gt;</ReturnedBuffer></AdResults>"));
  // A block without a buffer and without a fault message gives no text, so the second call returns
  // the empty string.
  bridge_.QueueAd(FakeBridgeAnswer::RawBody("<AdResults><Error>1</Error></AdResults>"));
  MobileService s;
  EXPECT_EQ(s.SendAdRequestForKeys({"1", "2"}), "<a/><b/>");
  EXPECT_EQ(theConfig.GetText(&ServiceSession::adClientToken), FakeBridgeMd5(kTestClientId));
  EXPECT_EQ(s.SendAdRequestForKeys({"3"}), "");
  const auto calls = bridge_.Calls();
  ASSERT_EQ(calls.size(), 2u);
  std::string envelope = calls[0].envelope;
  // The envelope is sent with line ends between its elements; they are taken out so that the
  // neighbouring keys can be found as one text.
  std::erase_if(envelope, [](char c) { return c == '\r' || c == '\n'; });
  EXPECT_NE(envelope.find("<Keys><string>1</string><string>2</string></Keys>"), std::string::npos);
}

TEST_F(BridgeRequestTest, AgentWithoutParametersSendsNothing) {
  suchparameter agent;
  MobileService s;
  // Status 3 and not the 7 of a failed send: an agent without a parameter record is refused before
  // anything is built.
  EXPECT_EQ(s.TrySendSearchRequest(agent).status, 3);
  EXPECT_EQ(bridge_.Server().RequestCount(), 0u);
  ServiceParameter p;
  p.Make = "17200";
  // The record is filled in completely before it is stored, since the agent takes it over as one
  // shared object. The next request then reads it from there.
  agent.serviceParameter.store(Shared(p));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 1, 1));
  EXPECT_EQ(s.TrySendSearchRequest(agent).status, 1);
  EXPECT_NE(bridge_.Calls()[0].envelope.find("<Make>17200</Make>"), std::string::npos);
}

// Through a proxy on a TestHttpServer: the proxy account goes to the named
// proxy only, and only with a proxy user.
TEST_F(BridgeRequestTest, ThroughTheNamedProxy) {
  ProxySettings proxy;
  proxy.useProxy = true;
  proxy.proxyserver = "127.0.0.1";
  // The fake server plays both parts here: its port is entered as the proxy's, and it also gives
  // the bridge's answer.
  proxy.proxyPort = std::to_string(bridge_.Server().Port());
  proxy.proxyuser = "proxyuser";
  proxy.proxypass = "ProxyGeheim1";
  theConfig.SetProxy(proxy);
  bridge_.Server().RequireProxyAuth("proxyuser", "ProxyGeheim1");
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 1, 1));
  MobileService s;
  EXPECT_EQ(s.SendSearchRequest(ServiceParameter()).status, 1);
  ASSERT_EQ(bridge_.Calls().size(), 1u);
  const RecordedRequest r = bridge_.Calls()[0].request;
  // A request sent to a proxy has the full address in its first line instead of only the path,
  // which shows that it did not go directly to the bridge.
  EXPECT_TRUE(r.absoluteForm);
  EXPECT_EQ(r.Header("Proxy-Authorization"), "Basic " + TestBase64("proxyuser:ProxyGeheim1"));

  // A proxy without a user gets no Proxy-Authorization line at all.
  FakeBridge second(kTestClientId);
  // The second server demands no login, so the request succeeds without one. An empty user must
  // leave the line out completely; "Basic" with the Base64 form of a lone colon would be wrong.
  proxy.proxyuser.clear();
  proxy.proxypass.clear();
  proxy.proxyPort = std::to_string(second.Server().Port());
  theConfig.SetProxy(proxy);
  second.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 1, 1));
  MobileService t;
  EXPECT_EQ(t.SendSearchRequest(ServiceParameter()).status, 1);
  ASSERT_EQ(second.Calls().size(), 1u);
  EXPECT_TRUE(second.Calls()[0].request.absoluteForm);
  EXPECT_FALSE(second.Calls()[0].request.HasHeader("Proxy-Authorization"));
}

// No log file holds the bridge password, its Base64 form, the ClientKey, a
// token or a session id, whatever the client wrote.
TEST_F(BridgeRequestTest, LogsHoldNoSecrets) {
  // Turns on the extended run log so that as much as possible is written and searched. The logger
  // is shared, hence the switch back to 0 after the requests.
  TheLogger().SetWriteExtendedRunLog(1);
  bridge_.QueueSearch(FakeBridgeAnswer::Page(kResult, 1, 2, 30, "a=1", "0.3").WithCookie("sessA1b2c3d4e5f6g7"));
  // The choice of code matters: fault "7" keeps the search token, while "1" would empty it and the
  // check for empty secrets below would stop the test.
  bridge_.QueueSearch(FakeBridgeAnswer::Fault("7"));  // the envelope and answer go to the SOAP log
  bridge_.QueueSearch(FakeBridgeAnswer::Http(401));
  bridge_.QueueAd(FakeBridgeAnswer::Ad("<ad/>", "0.4").WithCookie("adsessZ9y8x7w6v5"));
  bridge_.QueueAd(FakeBridgeAnswer::Fault("9"));
  MobileService s;
  s.SendSearchRequest(ServiceParameter());
  s.SendSearchRequest(ServiceParameter());
  s.SendSearchRequest(ServiceParameter());
  s.SendAdRequest("5");
  s.SendAdRequest("6");
  TheLogger().SetWriteExtendedRunLog(0);

  // Read after the last request, because the tokens change with each good answer. The tokens sent
  // on the way are added from the recorded calls.
  const ServiceSession session = theConfig.GetSession();
  std::vector<std::string> secrets = {
      kTestBridgePassword,
      TestBase64(std::string(kTestBridgeUser) + ":" + kTestBridgePassword),
      kTestClientKey,
      session.searchClientToken,
      session.adClientToken,
      session.searchSessionId,
      session.adSessionId,
  };
  for (const auto& c : bridge_.Calls())
    if (!c.clientToken.empty()) secrets.push_back(c.clientToken);
  const std::string logs = AllLogs();
  // Without this check a client that logs nothing would pass. Both marks must be there before the
  // absence of the secrets means anything.
  ASSERT_NE(SoapLog().find("ExceptionMessage"), std::string::npos);  // the logs were written
  ASSERT_NE(SoapLog().find("Session_ID"), std::string::npos);
  for (const std::string& secret : secrets) {
    // An empty text is found at the start of any string, so an empty secret would be reported as a
    // leak; it is stopped here with its real cause.
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
