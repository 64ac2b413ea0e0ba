/*
 * Sends requests through WebAccess to test servers and compares what the caller gets, what the
 * server received and what the logs say. A builder fills the request with account, proxy and
 * agent, and a test may change it before passing it on. GetResult reports status, body, headers
 * and session id in one object; Get, GetKeepAlive and GetHead return a text and leave the status
 * in GetLastStatus. Accounts and the proxy source are set outside the request, so they must be in
 * place before a builder runs.
 */
#include "core/WebAccess.h"

#include "platform/HttpRedirect.h"

#include "support/TestHttpServer.h"
#include "WebTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Sets a complete account for both servers. GoogleTest creates a new fixture object for each test,
// so a test that blanks an account does not spoil the next one.
class WebAccessTest : public WebTest {
 protected:
  WebAccessTest() {
    SetWebAccount(WebAccountKind::LookupServer, {"lookup", "L00kupPw"});
    SetWebAccount(WebAccountKind::AuctionServer, {"auktion", "Auk710nPw"});
  }
  // Builds a lookup request whose limits are short enough that a hanging server cannot hold up the
  // run for long. The caller owns the request; in a call such as GetResult(*Lookup(url)) the
  // temporary lives until that call has returned.
  static std::unique_ptr<WebAccess::Request> Lookup(const std::string& url) {
    auto req = WebAccess::GetLookupCredentials(url);
    req->connectTimeoutMs = 2000;
    req->receiveTimeoutMs = 5000;
    req->totalTimeoutMs = 10000;
    return req;
  }
};

}  // namespace

TEST_F(WebAccessTest, BuildersFillTheRequestFromTheSettings) {
  ProxySettings p;
  p.useProxy = true;
  p.isAutoProxy = false;
  p.proxyserver = "proxy.autohaus.example";
  p.proxyPort = "3128";
  p.proxyuser = "haendler";
  p.proxypass = "pr0xy";
  // The source refers to the local settings by reference, so they must stay alive as long as a
  // builder may ask it.
  SetWebProxySource([&] { return p; });

  auto bca = WebAccess::GetBCACredentials("http://bca.maker.example/auktionen.xml");
  EXPECT_EQ(bca->url, "http://bca.maker.example/auktionen.xml");
  EXPECT_TRUE(bca->useProxy);
  EXPECT_FALSE(bca->isAutoProxy);
  EXPECT_EQ(bca->proxyserver, "proxy.autohaus.example");
  EXPECT_EQ(bca->proxyPort, "3128");
  EXPECT_EQ(bca->proxyuser, "haendler");
  EXPECT_EQ(bca->proxypass, "pr0xy");
  EXPECT_EQ(bca->userAgent, "Kolibra Tamaro Client");
  EXPECT_EQ(bca->extraHeader, "");
  // The field holds only the Base64 form of user, colon and password; the word "Basic" is put in
  // front when the request is sent.
  EXPECT_EQ(bca->authorization, TestBase64("auktion:Auk710nPw"));

  auto lookup = WebAccess::GetLookupCredentials("http://lookup.maker.example/marken.xml");
  EXPECT_EQ(lookup->authorization, TestBase64("lookup:L00kupPw"));
  EXPECT_EQ(lookup->url, "http://lookup.maker.example/marken.xml");
}

// An account the settings do not give completely is never sent half: the
// request stays unsent, and the run log and the web error log say why.
TEST_F(WebAccessTest, IncompleteAccountSendsNothing) {
  TestHttpServer srv;
  srv.On("/marken.xml", TestHttpResponse::Text("<marken/>"));
  const WebAccount incomplete[] = {{"lookup", ""}, {"", "L00kupPw"}, {"", ""}};
  for (const WebAccount& account : incomplete) {
    SetWebAccount(WebAccountKind::LookupServer, account);
    auto req = Lookup(srv.Url("/marken.xml"));
    // One missing half is enough to leave the field empty. The reason travels with the request in
    // missingAccount, and the sending methods act on it.
    EXPECT_EQ(req->authorization, "");
    EXPECT_EQ(req->missingAccount, "Zugangsdaten für den Lookup-Server fehlen.");
    WebAccess web;
    auto res = web.GetResult(*req);
    // A request that was held back looks to the caller like one that failed on the way: status -1
    // and sendFailed 1.
    EXPECT_EQ(res->status, -1);
    EXPECT_EQ(res->sendFailed, 1);
    EXPECT_EQ(web.Get(*req), "");
    EXPECT_EQ(web.GetHead(*req), "");
  }
  // Counting at the server is the real proof, since status -1 could also come from a request that
  // went out and failed. Three accounts with three calls each leave the count at 0.
  EXPECT_EQ(srv.RequestCount(), 0u);
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Zugangsdaten für den Lookup-Server fehlen.", "WebAccess::GetResult",
                                        srv.Url("/marken.xml"))));
  EXPECT_THAT(ReadFileBytes(Logs() / TheLogger().RunLogName()),
              HasSubstr(" : WebAccess::GetResult: Zugangsdaten für den Lookup-Server fehlen. Nicht gesendet: " +
                        srv.Url("/marken.xml") + "\r\n"));
  // Replaces the complete account from the fixture with the default one, which is expected to
  // count as incomplete.
  SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
  EXPECT_EQ(WebAccess::GetBCACredentials(srv.Url("/a.xml"))->missingAccount,
            "Zugangsdaten für den Auktions-Server fehlen.");
}

TEST_F(WebAccessTest, GetResultSendsOnceWithItsHeaders) {
  TestHttpServer srv;
  TestHttpResponse ok = TestHttpResponse::Text("<marken>\r\n<marke>BMW</marke>\r\n</marken>\r\n", "text/xml");
  ok.Header("ETag", "\"abc\"");
  srv.On("/marken.xml", ok);
  auto req = Lookup(srv.Url("/marken.xml"));
  req->extraHeader = "If-Modified-Since: Tue, 05 Mar 2024 13:07:09 GMT";
  WebAccess web;
  auto res = web.GetResult(*req);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->sendFailed, 0);
  // The line breaks are gone from the body, whereas the header block below keeps its own.
  EXPECT_EQ(res->body, "<marken><marke>BMW</marke></marken>");
  EXPECT_EQ(res->headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_THAT(res->headers, HasSubstr("ETag: \"abc\"\r\n"));

  // A single request means that the account goes along at once, not only after a first refusal
  // with 401.
  ASSERT_EQ(srv.RequestCount(), 1u);
  RecordedRequest r = srv.LastRequest();
  EXPECT_EQ(r.requestLine, "GET /marken.xml HTTP/1.1");
  // Comparing the whole block as one string also fixes the order of the lines and shows that no
  // others were sent. The extra header comes last and gets its line end from the sender.
  EXPECT_EQ(r.rawHeaders, "Host: " + srv.HostPort() +
                              "\r\n"
                              "User-Agent: Kolibra Tamaro Client\r\n"
                              "Accept: */*\r\n"
                              "Authorization: Basic " +
                              TestBase64("lookup:L00kupPw") +
                              "\r\n"
                              "If-Modified-Since: Tue, 05 Mar 2024 13:07:09 GMT\r\n");
  EXPECT_EQ(WebLog(), "");  // a success writes nothing
}

TEST_F(WebAccessTest, NotModifiedIsQuiet) {
  TestHttpServer srv;
  srv.On("/bca.xml", TestHttpResponse::Status(304));
  auto req = Lookup(srv.Url("/bca.xml"));
  req->extraHeader = "if-none-match: \"abc\"";
  WebAccess web;
  auto res = web.GetResult(*req);
  EXPECT_EQ(res->status, 304);
  EXPECT_EQ(res->body, "");
  EXPECT_EQ(srv.LastRequest().Header("If-None-Match"), "\"abc\"");
  // GetResult treats 304 as a normal answer to a conditional request and logs nothing, unlike Get,
  // which writes a return code entry for it.
  EXPECT_EQ(WebLog(), "");
}

TEST_F(WebAccessTest, ErrorStatusesAreLoggedWithoutSecrets) {
  TestHttpServer srv;
  srv.RequireBasicAuth("lookup", "anders");
  TestHttpResponse broken = TestHttpResponse::Status(500, "<html>Fehlerseite</html>");
  srv.On("/kaputt", broken);
  WebAccess web;

  // The server wants another password than the one the fixture set, so the refusal comes from a
  // complete account that was really sent.
  auto denied = web.GetResult(*Lookup(srv.Url("/marken.xml")));
  EXPECT_EQ(denied->status, 401);
  EXPECT_EQ(denied->body, "");
  // The log text has a lone carriage return before the status line; the matching entry of GetHead
  // adds a blank behind it.
  EXPECT_THAT(WebLog(), HasSubstr(" -> Zugang verweigert\r\n\rHTTP/1.1 401 Unauthorized\r\n"));
  EXPECT_THAT(WebLog(), HasSubstr("WWW-Authenticate: Basic realm=\"test\"\r\n"));

  // The first server refuses the account, so the error page needs a server that asks for none.
  TestHttpServer open;
  TestHttpResponse failing = TestHttpResponse::Status(500, "<html>Fehlerseite</html>");
  failing.Header("Set-Cookie", "ASP.NET_SessionId=geheim77; path=/");
  open.On("/kaputt", failing);
  auto error = web.GetResult(*Lookup(open.Url("/kaputt")));
  EXPECT_EQ(error->status, 500);
  EXPECT_EQ(error->body, "");  // never the error page
  EXPECT_EQ(error->sessionId, "geheim77");
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Verbindung Returncode 500", "WebAccess::GetResult", open.Url("/kaputt"))));
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Session_ID", "WebAccess::GetResult", open.Url("/kaputt"))));

  TestHttpServer proxy;
  proxy.RequireProxyAuth("haendler", "richtig");
  // The proxy answers 407 itself, so the host in the URL is not contacted and need not exist.
  auto viaProxy = Lookup("http://lookup.maker.example/marken.xml");
  viaProxy->useProxy = true;
  viaProxy->proxyserver = "127.0.0.1";
  viaProxy->proxyPort = std::to_string(proxy.Port());
  viaProxy->proxyuser = "haendler";
  viaProxy->proxypass = "falschPw";
  auto refused = web.GetResult(*viaProxy);
  EXPECT_EQ(refused->status, 407);
  EXPECT_EQ(proxy.LastRequest().Header("Proxy-Authorization"), "Basic " + TestBase64("haendler:falschPw"));
  EXPECT_THAT(WebLog(), HasSubstr(" -> Brauche Authentifizierung\r\n\rHTTP/1.1 407 Proxy Authentication Required\r\n"));

  const std::string logs = AllLogs();
  // The Base64 forms are searched as well, because they decode straight back to user and password.
  for (const std::string& secret : {std::string("geheim77"), std::string("L00kupPw"), TestBase64("lookup:L00kupPw"),
                                    std::string("falschPw"), TestBase64("haendler:falschPw")})
    EXPECT_THAT(logs, Not(HasSubstr(secret))) << secret;
  EXPECT_THAT(logs, Not(HasSubstr("Set-Cookie")));
}

TEST_F(WebAccessTest, UnsplittableUrl) {
  WebAccess web;
  auto res = web.GetResult(*Lookup("keine URL"));
  EXPECT_EQ(res->status, -1);
  EXPECT_EQ(res->body, "");
  EXPECT_EQ(res->headers, "");
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Fehler bei AfxParseURL", "WebAccess::GetResult",
                                        "strURL=keine URL strServer= strObject=")));
  // This URL can be split, so server and object appear in the log entry, but its scheme is refused
  // all the same. The text above has no parts to show, and both fields stay empty there.
  auto ftp = web.GetResult(*Lookup("ftp://lookup.maker.example/marken.xml"));
  EXPECT_EQ(ftp->status, -1);
  EXPECT_THAT(WebLog(), HasSubstr("strURL=ftp://lookup.maker.example/marken.xml strServer=lookup.maker.example "
                                  "strObject=/marken.xml\r\n"));
}

TEST_F(WebAccessTest, FailedSendIsNeverStatus200) {
  TestHttpServer srv;
  srv.On("/haengt", TestHttpResponse::Stalled());
  auto req = Lookup(srv.Url("/haengt"));
  // Cuts the ten seconds from Lookup to 700 ms. The bound of 5000 ms below leaves room for a slow
  // machine and still fails if the shorter limit is ignored.
  req->totalTimeoutMs = 700;
  req->userAgent = "";  // the header text then starts with its authorisation line
  req->extraHeader = "if-none-match: \"abc\"";
  WebAccess web;
  const auto start = Steady::now();
  auto res = web.GetResult(*req);
  EXPECT_LT(MsSince(start), 5000);
  EXPECT_EQ(res->status, -1);
  EXPECT_EQ(res->sendFailed, 1);
  EXPECT_EQ(res->body, "");
  // Without an agent of its own the request names the program.
  EXPECT_EQ(srv.LastRequest().Header("User-Agent"), "Kolibra Tamaro");
  // The logged header text leaves out the authorisation line, so the extra header is all that
  // remains of it.
  EXPECT_THAT(WebLog(), HasSubstr(" -> Exception bei SendRequestEx\r\nWebAccess::GetResult\r\n\r\nif-none-match: \"abc\"\r\n"));
  EXPECT_THAT(WebLog(), Not(HasSubstr("Authorization")));
}

TEST_F(WebAccessTest, AutomaticProxySendsNoProxyAccount) {
  TestHttpServer proxy;
  proxy.On("http://lookup.maker.example/marken.xml", TestHttpResponse::Text("ok"));
  // With isAutoProxy the proxy address comes from this variable, which is why the request names no
  // proxyserver. The proxy user and password set below must then be ignored.
  ScopedEnv env("http_proxy", proxy.Origin());
  auto req = Lookup("http://lookup.maker.example/marken.xml");
  req->useProxy = true;
  req->isAutoProxy = true;
  req->proxyuser = "haendler";
  req->proxypass = "pr0xy";
  WebAccess web;
  auto res = web.GetResult(*req);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "ok");
  // A client sends the full URL in the request line only to a proxy, so this shows which way the
  // request went.
  EXPECT_TRUE(proxy.LastRequest().absoluteForm);
  EXPECT_FALSE(proxy.LastRequest().HasHeader("Proxy-Authorization"));

  // A named proxy without a user gets no account line either.
  auto named = Lookup("http://lookup.maker.example/marken.xml");
  named->useProxy = true;
  named->proxyserver = "127.0.0.1";
  named->proxyPort = std::to_string(proxy.Port());
  EXPECT_EQ(web.GetResult(*named)->status, 200);
  EXPECT_FALSE(proxy.LastRequest().HasHeader("Proxy-Authorization"));
}

TEST_F(WebAccessTest, SessionIdIsReportedNeverShown) {
  TestHttpServer srv;
  TestHttpResponse r = TestHttpResponse::Text("x");
  r.Header("Set-Cookie", "ASP.NET_SessionId=sid4711; path=/; HttpOnly");
  srv.On("/mit", r);
  srv.On("/ohne", TestHttpResponse::Text("y"));
  WebAccess web;
  EXPECT_EQ(web.GetResult(*Lookup(srv.Url("/mit")))->sessionId, "sid4711");
  // The same WebAccess object has just seen a session id; an answer without the cookie must not
  // inherit it.
  EXPECT_EQ(web.GetResult(*Lookup(srv.Url("/ohne")))->sessionId, "");
  // The entry records that a session id arrived, but not its value.
  EXPECT_THAT(WebLog(), HasSubstr(" -> Session_ID\r\nWebAccess::GetResult\r\n"));
  EXPECT_THAT(AllLogs(), Not(HasSubstr("sid4711")));
}

TEST_F(WebAccessTest, GetVariant) {
  TestHttpServer srv;
  srv.On("/a", TestHttpResponse::Text("Zeile 1\r\nZeile 2\r\n"));
  srv.On("/b", TestHttpResponse::Status(304));
  auto req = Lookup(srv.Url("/a"));
  req->extraHeader = "If-Modified-Since: gestern";
  WebAccess web;
  EXPECT_EQ(web.Get(*req), "Zeile 1Zeile 2");
  EXPECT_EQ(web.GetLastStatus(), 200);
  // Get ignores extraHeader, so a conditional request has to go through GetResult.
  EXPECT_FALSE(srv.LastRequest().HasHeader("If-Modified-Since"));  // no extra line
  EXPECT_EQ(srv.LastRequest().Header("Authorization"), "Basic " + TestBase64("lookup:L00kupPw"));
  // An empty text may stand for an empty page or for another status; GetLastStatus tells them
  // apart.
  EXPECT_EQ(web.Get(*Lookup(srv.Url("/b"))), "");
  EXPECT_EQ(web.GetLastStatus(), 304);
  // Get logs its success too, where GetResult stays silent, and its entries carry an empty last
  // field instead of the URL.
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Zugang erfolgreich", "WebAccess::Get", "")));
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Verbindung Returncode 304", "WebAccess::Get", "")));
}

TEST_F(WebAccessTest, KeepAliveReusesItsConnectionButGoesWhereEachUrlSays) {
  TestHttpServer a, b;
  // Reuse needs both sides: if the server closed after each answer, the second request would need
  // a new connection.
  a.SetKeepAlive(true);
  // Two host names lead to two test servers, so one WebAccess object meets a change of host
  // between its calls.
  ScopedHttpRedirects table("http://a.maker.example=" + a.Origin() + ";http://b.maker.example=" + b.Origin());
  a.On("/1", TestHttpResponse::Text("eins"));
  a.On("/2", TestHttpResponse::Text("zwei"));
  b.On("/1", TestHttpResponse::Text("anderer Server"));
  WebAccess web;
  EXPECT_EQ(web.GetKeepAlive(*Lookup("http://a.maker.example/1")), "eins");
  EXPECT_EQ(web.GetKeepAlive(*Lookup("http://a.maker.example/2")), "zwei");
  EXPECT_EQ(web.GetKeepAlive(*Lookup("http://b.maker.example/1")), "anderer Server");
  std::vector<RecordedRequest> got = a.Requests();
  ASSERT_EQ(got.size(), 2u);
  // Equal connection values prove the reuse. The third call must still reach b, because the host
  // in the URL decides and not the connection left open to a.
  EXPECT_EQ(got[0].connection, got[1].connection);
  // Lookup puts the account into the request, but GetKeepAlive does not send it.
  EXPECT_FALSE(got[0].HasHeader("Authorization"));
  EXPECT_EQ(b.RequestCount(), 1u);
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Zugang erfolgreich", "WebAccess::GetKeepAlive", "")));
}

TEST_F(WebAccessTest, HeadVariant) {
  TestHttpServer srv;
  TestHttpResponse ok = TestHttpResponse::Text("nie gelesen");
  ok.Header("Last-Modified", "Tue, 05 Mar 2024 13:07:09 GMT");
  srv.On("/datei", ok);
  srv.On("/weg", TestHttpResponse::Status(404));
  WebAccess web;
  const std::string headers = web.GetHead(*Lookup(srv.Url("/datei")));
  EXPECT_EQ(srv.LastRequest().method, "HEAD");
  EXPECT_EQ(srv.LastRequest().Header("Authorization"), "Basic " + TestBase64("lookup:L00kupPw"));
  EXPECT_THAT(headers, HasSubstr("Last-Modified: Tue, 05 Mar 2024 13:07:09 GMT\r\n"));
  // Any header lines of the 404 answer are withheld, so an empty text means failure and the status
  // has to be asked for separately.
  EXPECT_EQ(web.GetHead(*Lookup(srv.Url("/weg"))), "");
  EXPECT_EQ(web.GetLastStatus(), 404);
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Zugang erfolgreich", "WebAccess::GetHead", "")));
  // GetHead writes the number directly behind the word, while Get and GetResult put a blank
  // between them. A search through the logs has to allow for both.
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Verbindung Returncode404", "WebAccess::GetHead", "")));

  TestHttpServer locked;
  locked.RequireBasicAuth("lookup", "anders");
  EXPECT_EQ(web.GetHead(*Lookup(locked.Url("/datei"))), "");
  EXPECT_THAT(WebLog(), HasSubstr(" -> Zugang verweigert\r\n\r HTTP/1.1 401 Unauthorized\r\n"));
}

namespace {

// Answers that never complete their header block, and one without a status line.
const char* const kBrokenAnswers[] = {
    "HTTP/1.1 200 OK\r\nContent-Len",                     // cut inside a header line
    "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",           // cut before the empty line
    "HTTP/1.1 200 OK\r\n",                                // the status line alone
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/ht",    // an error status, cut
    "Inhalt ohne Statuszeile\r\n",                        // HTTP/0.9 style, refused
};

}  // namespace

TEST_F(WebAccessTest, AnswerWithoutCompleteHeadersIsAFailedSend) {
  for (const char* wire : kBrokenAnswers) {
    SCOPED_TRACE(wire);
    TestHttpServer srv;
    TestHttpResponse r;
    r.raw = wire;
    srv.On("/datei", r);
    // Each round starts without the log of the one before, whose entries would otherwise satisfy
    // the checks below. Within a round the four calls share one log, so each check includes the
    // method name.
    std::filesystem::remove(Logs() / kWebErrorLogFile);
    WebAccess web;

    auto res = web.GetResult(*Lookup(srv.Url("/datei")));
    // Even the answer that begins with a 404 status line gives -1, because a status counts only
    // once its header block is complete.
    EXPECT_EQ(res->status, -1);
    EXPECT_EQ(res->sendFailed, 1);
    EXPECT_EQ(res->body, "");
    EXPECT_EQ(res->headers, "");
    EXPECT_THAT(WebLog(), HasSubstr(" -> Exception bei SendRequestEx\r\nWebAccess::GetResult\r\n"));

    EXPECT_EQ(web.Get(*Lookup(srv.Url("/datei"))), "");
    // The methods that return only a text report the same failure through GetLastStatus; here it
    // must be -1 and not a number read from the broken answer.
    EXPECT_EQ(web.GetLastStatus(), -1);
    EXPECT_THAT(WebLog(), HasSubstr(" -> Exception bei SendRequestEx\r\nWebAccess::Get\r\n"));
    EXPECT_EQ(web.GetKeepAlive(*Lookup(srv.Url("/datei"))), "");
    EXPECT_EQ(web.GetLastStatus(), -1);
    EXPECT_THAT(WebLog(), HasSubstr(" -> Exception bei SendRequestEx\r\nWebAccess::GetKeepAlive\r\n"));
    EXPECT_EQ(web.GetHead(*Lookup(srv.Url("/datei"))), "");
    EXPECT_EQ(web.GetLastStatus(), -1);
    EXPECT_THAT(WebLog(), HasSubstr(" -> Fehler: Exception bei SendRequest\r\nWebAccess::GetHead\r\n"));

    // Checked after all four calls, so none of them may have logged a success or put the blame on
    // the URL.
    EXPECT_THAT(WebLog(), Not(HasSubstr("Zugang erfolgreich")));
    EXPECT_THAT(WebLog(), Not(HasSubstr("AfxParseURL")));
    EXPECT_THAT(WebLog(), Not(HasSubstr("L00kupPw")));
  }
}
