/*
 * Runs CWebGrab against local HTTP servers and checks what goes over the wire, what the caller
 * gets back and what is written to the logs. A test registers its answers on a TestHttpServer,
 * sets short time-outs on a CWebGrab, makes a blocking call, and then compares the recorded
 * requests, the body, the status and the log text. Where the host name matters, a redirect table
 * leads that origin to the local server, or the server plays the proxy. Answers have to be
 * registered before the call, and requests and logs are read after it. The progress texts of
 * CWebGrabSession are tested without a server, by calling its callback directly.
 */
#include "core/WebGrab.h"

#include "core/LogMask.h"
#include "platform/HttpRedirect.h"

#include "support/TestHttpServer.h"
#include "WebTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using namespace std::chrono_literals;

// md5("abc"), the client id "a" followed by the token "bc".
constexpr const char* kMd5OfAbc = "900150983cd24fb0d6963f7d28e17f72";

// The tests expect the ClientToken header to carry the hash of id and token joined, not the token
// itself. Whoever changes either value here has to change kMd5OfAbc as well.
void ClientIdentity(CWebGrab& g) {
  g.m_bSendClientHeaders = true;
  g.m_strClientV = "5.77.5";
  g.m_strClientID = "a";
  g.m_strClientKey = "K-99";
  g.m_strClientToken = "bc";
}

// Short time-outs, so a test that fails does not wait long.
void Quick(CWebGrab& g) {
  // All three are milliseconds. The total lies above connect plus receive (2000 + 5000), so the
  // narrower limits can run out before it does.
  g.SetConnectTimeout(2000);
  g.SetTimeout(5000);
  g.SetTotalTimeout(10000);
}

// Keeps the texts in the order of the calls, empty ones included, so a test can compare the whole
// sequence and not just the last state.
class RecordingWindow : public CWebStatusWindow {
 public:
  void SetWindowText(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// Adds nothing to WebTest; it only gives these tests a suite name of their own.
class WebGrabTest : public WebTest {};

}  // namespace

// Two calls on one object show what belongs to the session and what to a single request. The agent
// is taken when the session is opened by the first call, the credentials are used up by it, and
// the client headers go out both times.
TEST_F(WebGrabTest, GetFileSendsEachRequestOnceWithItsHeaders) {
  TestHttpServer srv;
  srv.On("/version.php", TestHttpResponse::Text("5.77.6\r\nneu\n"));
  CWebGrab g;
  Quick(g);
  ClientIdentity(g);
  g.SetCredentials("klwebuser", "pw");
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/version.php"), body, "Kolibra Tamaro Client"));
  EXPECT_EQ(body, "5.77.6\r\nneu\n");  // other hosts keep their line breaks
  EXPECT_EQ(g.GetStatusCode(), 200);
  // The status text is empty after a success; only failures fill it.
  EXPECT_EQ(g.GetStatusText(), "");
  EXPECT_EQ(g.GetURL(), srv.Url("/version.php"));

  // The query tells the two recorded requests apart, while the server still answers it from the
  // entry for the bare path.
  ASSERT_TRUE(g.GetFile(srv.Url("/version.php?zwei"), body, "anderer Agent"));
  ASSERT_EQ(srv.RequestCount(), 2u);  // one request per call
  std::vector<RecordedRequest> got = srv.Requests();
  EXPECT_EQ(got[0].requestLine, "GET /version.php HTTP/1.1");
  // The header block is compared as one string, so order, spelling and the absence of further
  // lines are checked together. A new default header in the client will show up here first.
  EXPECT_EQ(got[0].rawHeaders, "Host: " + srv.HostPort() +
                                   "\r\n"
                                   "User-Agent: Kolibra Tamaro Client\r\n"
                                   "Accept: */*\r\n"
                                   "ClientV: 5.77.5\r\n"
                                   "ClientID: a\r\n"
                                   "ClientKey: K-99\r\n"
                                   "ClientToken: " +
                                   std::string(kMd5OfAbc) +
                                   "\r\n"
                                   "Authorization: Basic " +
                                   TestBase64("klwebuser:pw") + "\r\n");
  // The second request: the session keeps its agent; the credentials went with the first request only.
  EXPECT_EQ(got[1].requestLine, "GET /version.php?zwei HTTP/1.1");
  EXPECT_EQ(got[1].rawHeaders, "Host: " + srv.HostPort() +
                                   "\r\n"
                                   "User-Agent: Kolibra Tamaro Client\r\n"
                                   "Accept: */*\r\n"
                                   "ClientV: 5.77.5\r\n"
                                   "ClientID: a\r\n"
                                   "ClientKey: K-99\r\n"
                                   "ClientToken: " +
                                   std::string(kMd5OfAbc) + "\r\n");
}

// An empty key and an empty token are treated differently by GetFile: the key goes out as a header
// without a value, the token leaves no header at all. GetFileZRService differs again and drops the
// empty key, see FeedServerSessionCookieRoundTrip.
TEST_F(WebGrabTest, ClientTokenOnlyWhenSetAndEmptyKeyStillSent) {
  TestHttpServer srv;
  srv.On("/", TestHttpResponse::Text("x"));
  CWebGrab g;
  Quick(g);
  g.m_bSendClientHeaders = true;
  g.m_strClientID = "4711";
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "A"));
  RecordedRequest r = srv.LastRequest();
  // Both checks are needed to tell an empty header from a missing one.
  EXPECT_TRUE(r.HasHeader("ClientKey"));
  EXPECT_EQ(r.Header("ClientKey"), "");
  EXPECT_FALSE(r.HasHeader("ClientToken"));
  EXPECT_FALSE(r.HasHeader("Authorization"));
}

// The header is Base64 over user, colon and password, taken byte by byte without converting the
// character set. User "\xE4" with no password gives the bytes E4 3A and so "5Do="; converted to
// UTF-8 it would be C3 A4 3A and "w6Q6". Empty user and password still send a header, for the
// colon alone, once SetCredentials was called.
TEST_F(WebGrabTest, BasicCredentialsAreTheBytesOfTheText) {
  TestHttpServer srv;
  srv.On("/", TestHttpResponse::Text("x"));
  struct Case {
    std::string user, password, expected;
  } cases[] = {
      {"a", "", "YTo="},                 // 2 bytes: one "="
      {"", "", "Og=="},                  // 1 byte: "=="
      {"a", "b", "YTpi"},                // 3 bytes: no padding
      {"\xE4", "", "5Do="},              // the Windows-1252 byte of "ä"
  };
  for (const Case& c : cases) {
    // A new object for each case, so that no session or credentials carry over from the one
    // before.
    CWebGrab g;
    Quick(g);
    g.SetCredentials(c.user, c.password);
    std::string body;
    ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "A"));
    EXPECT_EQ(srv.LastRequest().Header("Authorization"), "Basic " + c.expected) << c.expected;
  }
}

TEST_F(WebGrabTest, CredentialsNeverFollowToAnotherHost) {
  TestHttpServer a, b;
  // The table changes only where the connection goes. The client still sees two different host
  // names, which is what decides whether the credentials may go along.
  ScopedHttpRedirects table("http://maker.example=" + a.Origin() + ";http://elsewhere.example=" + b.Origin());
  a.On("/login", TestHttpResponse::Redirect(302, "http://elsewhere.example/ziel"));
  b.On("/ziel", TestHttpResponse::Text("angekommen"));
  CWebGrab g;
  Quick(g);
  g.SetCredentials("klwebuser", "pw");
  std::string body;
  ASSERT_TRUE(g.GetFile("http://maker.example/login", body, "A"));
  EXPECT_EQ(body, "angekommen");
  // Shows that the credentials did go to the first host; without this the missing header at the
  // second would prove nothing.
  EXPECT_EQ(a.LastRequest().Header("Authorization"), "Basic " + TestBase64("klwebuser:pw"));
  EXPECT_EQ(b.LastRequest().Header("Host"), "elsewhere.example");
  EXPECT_FALSE(b.LastRequest().HasHeader("Authorization"));
}

// A redirect to a scheme the client does not follow used to come back as
// success with an empty body, so the caller took it for an empty document.
TEST_F(WebGrabTest, RedirectThatIsNotFollowedIsAFailure) {
  TestHttpServer srv;
  for (const char* location : {"ftp://files.maker.example/liste.xml", "file:///etc/passwd", "mailto:x@y.example"}) {
    // Registering the same path again replaces the answer, so each pass gets its own location.
    srv.On("/weg", TestHttpResponse::Redirect(302, location));
    CWebGrab g;
    Quick(g);
    // Filled beforehand, so that the check for an empty body proves that the failed call cleared
    // it. Other tests use "alt" in the same way.
    std::string body = "alt";
    EXPECT_FALSE(g.GetFile(srv.Url("/weg"), body, "A")) << location;
    EXPECT_EQ(body, "") << location;
    // The entry names the refused target first and then the URL that was asked for.
    EXPECT_THAT(WebLog(), HasSubstr(" -> Weiterleitung nicht gefolgt\r\nCWebGrab::GetFile\r\n" + std::string(location) +
                                    " " + srv.Url("/weg")));
  }
  // One request for each of the three locations: the client neither follows nor tries again.
  EXPECT_EQ(srv.RequestCount(), 3u);
}

TEST_F(WebGrabTest, ProxyWithAuthentication) {
  TestHttpServer proxy;
  // "\xF6" is one byte, and the account is encoded from that byte. The escape ends here because
  // "x" is no hex digit; a letter from a to f or a digit after it would be read as part of the
  // escape.
  proxy.RequireProxyAuth("proxyuser", "pr\xF6xy");
  // Registered under the full URL, because a request to a proxy names the whole URL in its request
  // line and not just the path.
  proxy.On("http://maker.example/feed", TestHttpResponse::Text("durch den Proxy"));

  ProxySettings p;
  p.useProxy = true;
  p.proxyserver = "127.0.0.1";
  p.proxyPort = std::to_string(proxy.Port());
  p.proxyuser = "proxyuser";
  p.proxypass = "pr\xF6xy";
  CWebGrab g;
  Quick(g);
  g.SetProxy(p);
  std::string body;
  ASSERT_TRUE(g.GetFile("http://maker.example/feed", body, "A"));
  EXPECT_EQ(body, "durch den Proxy");
  RecordedRequest r = proxy.LastRequest();
  EXPECT_EQ(r.requestLine, "GET http://maker.example/feed HTTP/1.1");
  EXPECT_EQ(r.Header("Host"), "maker.example");
  EXPECT_EQ(r.Header("Proxy-Authorization"), "Basic " + TestBase64("proxyuser:pr\xF6xy"));
  // The value alone would not reveal a header that was sent twice.
  EXPECT_EQ(r.HeaderCount("Proxy-Authorization"), 1);

  // Every request through the proxy carries the account, not only the first.
  ASSERT_TRUE(g.GetFile("http://maker.example/feed", body, "A"));
  EXPECT_EQ(proxy.LastRequest().Header("Proxy-Authorization"), "Basic " + TestBase64("proxyuser:pr\xF6xy"));
}

TEST_F(WebGrabTest, ProxyWithoutUserSendsNoAccountAndRefusalIsLogged) {
  TestHttpServer proxy;
  proxy.RequireProxyAuth("proxyuser", "geheim");
  ProxySettings p;
  p.useProxy = true;
  p.proxyserver = "127.0.0.1";
  p.proxyPort = std::to_string(proxy.Port());
  p.proxypass = "geheim";  // a password without a user is not used
  CWebGrab g;
  Quick(g);
  g.SetProxy(p);
  std::string body = "alt";
  EXPECT_FALSE(g.GetFile("http://maker.example/feed", body, "A"));
  EXPECT_EQ(body, "");
  // The refusal is a regular HTTP answer, so its code is kept. The -1 is for calls that got no
  // usable answer at all.
  EXPECT_EQ(g.GetStatusCode(), 407);
  EXPECT_EQ(g.GetStatusText(), "Brauche Authentifizierung");
  // The last request is the refused one, so the password without a user did not leave the client
  // in any form.
  EXPECT_FALSE(proxy.LastRequest().HasHeader("Proxy-Authorization"));
  EXPECT_THAT(WebLog(),
              HasSubstr(Entry("Brauche Authentifizierung", "CWebGrab::GetFile", "http://maker.example/feed")));
}

TEST_F(WebGrabTest, ProxyAccountNeverReachesAServerDirectly) {
  TestHttpServer srv;
  srv.On("/", TestHttpResponse::Text("x"));
  ProxySettings p;
  // With useProxy off, the address has to be ignored along with the account. This test starts
  // nothing on port 1, so a client that used the proxy anyway would fail the GetFile below.
  p.useProxy = false;  // the account is kept, the proxy is off
  p.proxyserver = "127.0.0.1";
  p.proxyPort = "1";
  p.proxyuser = "proxyuser";
  p.proxypass = "geheim";
  CWebGrab g;
  Quick(g);
  g.SetProxy(p);
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "A"));
  EXPECT_FALSE(srv.LastRequest().HasHeader("Proxy-Authorization"));
}

TEST_F(WebGrabTest, ErrorStatusIsAFailureWithALogLine) {
  TestHttpServer srv;
  srv.RequireBasicAuth("klwebuser", "richtig");
  CWebGrab g;
  Quick(g);
  g.SetCredentials("klwebuser", "falsch");
  std::string body = "alt";
  EXPECT_FALSE(g.GetFile(srv.Url("/geheim"), body, "A"));
  EXPECT_EQ(body, "");
  EXPECT_EQ(g.GetStatusCode(), 401);
  // An error status is not a transport error: GetFile returns false, yet HasError stays false.
  // Compare BodyBrokenOffIsFailureFiveAndKeepsWhatCame, where it is true.
  EXPECT_FALSE(g.HasError());

  TestHttpServer broken;
  broken.On("/seite", TestHttpResponse::Status(500, "<html>Serverfehler</html>"));
  // A second object, so that code and text cannot be left over from the 401.
  CWebGrab h;
  Quick(h);
  EXPECT_FALSE(h.GetFile(broken.Url("/seite"), body, "A"));
  EXPECT_EQ(body, "");  // never the error page
  EXPECT_EQ(h.GetStatusCode(), 500);
  EXPECT_EQ(h.GetStatusText(), "Verbindung Returncode 500");

  const std::string log = WebLog();
  EXPECT_THAT(log, HasSubstr(Entry("Zugang verweigert", "CWebGrab::GetFile", srv.Url("/geheim"))));
  EXPECT_THAT(log, HasSubstr(Entry("Verbindung Returncode 500", "CWebGrab::GetFile", broken.Url("/seite"))));
  // The password must be missing both in plain text and in the encoded form that went over the
  // wire.
  EXPECT_THAT(log, Not(HasSubstr("falsch")));
  EXPECT_THAT(log, Not(HasSubstr(TestBase64("klwebuser:falsch"))));
}

TEST_F(WebGrabTest, NoAnswerIsFailureOneWithStatusMinusOne) {
  int freePort;
  {
    // The server picks a port and gives it up at the end of the block, so the call below finds
    // nobody listening there.
    TestHttpServer gone;
    freePort = gone.Port();
  }
  CWebGrab g;
  Quick(g);
  const std::string url = "http://127.0.0.1:" + std::to_string(freePort) + "/x";
  std::string body;
  EXPECT_FALSE(g.GetFile(url, body, "A"));
  // No status line arrived, so there is no HTTP code to report.
  EXPECT_EQ(g.GetStatusCode(), -1);
  EXPECT_NE(g.GetStatusText(), "");
  const std::string log = WebLog();
  // Checked in two parts, because the error text between them is not fixed here. The second part
  // also holds the empty line that closes an entry.
  EXPECT_THAT(log, HasSubstr(" -> Fehler 1 CInternetException\r\nCWebGrab::GetFile\r\n"));
  EXPECT_THAT(log, HasSubstr(" " + url + "\r\n\r\n"));
}

TEST_F(WebGrabTest, BodyBrokenOffIsFailureFiveAndKeepsWhatCame) {
  TestHttpServer srv;
  TestHttpResponse cut = TestHttpResponse::Text(std::string(1000, 'x'));
  cut.headers.emplace_back("X-Pad", "1");
  // Counts bytes from the start of the answer, not of the body. If status line and headers took
  // 120 bytes, 180 of the 1000 would arrive; the test therefore only asks for a body that is
  // neither empty nor complete.
  cut.sendOnly = 300;  // status line, headers and the start of the body
  srv.On("/halb", cut);
  CWebGrab g;
  Quick(g);
  std::string body;
  EXPECT_FALSE(g.GetFile(srv.Url("/halb"), body, "A"));
  // The status line came through before the break, so the code is 200 although the call failed. A
  // caller must go by the return value, not by the code.
  EXPECT_EQ(g.GetStatusCode(), 200);
  EXPECT_TRUE(g.HasError());
  EXPECT_EQ(g.GetStatusText(), g.GetLastError());
  // Unlike the failures that clear the body, a break in the middle leaves the part that was read.
  EXPECT_FALSE(body.empty());
  EXPECT_LT(body.size(), 1000u);
  EXPECT_THAT(WebLog(), HasSubstr(" -> Fehler 5 CInternetException\r\nCWebGrab::GetFile\r\n"));
}

TEST_F(WebGrabTest, BodyCapIsExactlyTheCap) {
  TestHttpServer srv;
  // The limit is inclusive: kMaxBodyBytes bytes succeed, one more fails the call.
  srv.On("/genau", TestHttpResponse::Text(std::string(CWebGrab::kMaxBodyBytes, 'a')));
  srv.On("/zuviel", TestHttpResponse::Text(std::string(CWebGrab::kMaxBodyBytes + 1, 'a')));
  CWebGrab g;
  Quick(g);
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/genau"), body, "A"));
  EXPECT_EQ(body.size(), CWebGrab::kMaxBodyBytes);
  EXPECT_FALSE(g.GetFile(srv.Url("/zuviel"), body, "A"));
  // How much of an answer that is too long stays in the body is left open; it just may not exceed
  // the limit.
  EXPECT_LE(body.size(), CWebGrab::kMaxBodyBytes);
  EXPECT_THAT(WebLog(), HasSubstr(" -> Antwort zu groß\r\nCWebGrab::GetFile\r\n"));
}

TEST_F(WebGrabTest, GzipThroughTheClient) {
  TestHttpServer srv;
  // Labels bytes that are already packed, which TestHttpResponse::Gzip could not do: the cases
  // below need joined and damaged gzip data.
  auto gz = [](std::string bytes) {
    TestHttpResponse r = TestHttpResponse::Text(std::move(bytes));
    r.Header("Content-Encoding", "gzip");
    return r;
  };
  std::string badCrc = GzipBytes("zwei\n");
  // A gzip member ends with four bytes of CRC-32 and four bytes of length, so size - 8 is the
  // first byte of the checksum. The XOR is sure to change it while the packed data stays intact,
  // so everything inflates and only the final check fails.
  badCrc[badCrc.size() - 8] ^= 0x55;
  srv.On("/eins", TestHttpResponse::Gzip("Zeile 1\r\nZeile 2\nEnde ohne Umbruch"));
  // Two gzip members one after the other form a valid gzip file; the client has to go on after the
  // end of the first.
  srv.On("/zwei", gz(GzipBytes("erster Teil\n") + GzipBytes("zweiter Teil")));
  srv.On("/crc", gz(GzipBytes("eins\n") + badCrc));
  srv.On("/plain", TestHttpResponse::Text("nicht\ngepackt\n"));

  struct Case {
    const char* path;
    bool ok;
    std::string body;
  } cases[] = {
      // Lines keep a carriage return and lose their line feed; the unfinished last line stays.
      {"/eins", true, "Zeile 1\rZeile 2Ende ohne Umbruch"},
      {"/zwei", true, "erster Teilzweiter Teil"},
      // A wrong checksum fails the call; the body keeps what was inflated.
      {"/crc", false, "einszwei"},
      {"/plain", true, "nichtgepackt"},
  };
  // The line feeds are lost because of the flag, not because of the packing: "/plain" is sent
  // unpacked and "nicht\ngepackt\n" still becomes "nichtgepackt". In "/crc" the text
  // "eins\nzwei\n" is inflated to its end before the bad checksum turns the result to false.
  for (const Case& c : cases) {
    CWebGrab g;
    Quick(g);
    std::string body;
    EXPECT_EQ(g.GetFile(srv.Url(c.path), body, "A", true), c.ok) << c.path;
    EXPECT_EQ(body, c.body) << c.path;
    EXPECT_EQ(srv.LastRequest().Header("Accept-Encoding"), "gzip");
  }
  // For this failure the heading is just "gzip"; the reason stands in front of the URL.
  EXPECT_THAT(WebLog(), HasSubstr(Entry("gzip", "CWebGrab::GetFile", "Fehlerhafte gzip-Daten " + srv.Url("/crc"))));

  // Without the flag nothing asks for compression.
  CWebGrab plain;
  Quick(plain);
  std::string body;
  ASSERT_TRUE(plain.GetFile(srv.Url("/plain"), body, "A"));
  EXPECT_FALSE(srv.LastRequest().HasHeader("Accept-Encoding"));
}

TEST_F(WebGrabTest, GzipBombStopsAtTheCap) {
  TestHttpServer srv;
  // 8 MiB of zeros pack down to a few kilobytes, so the limit has to be applied to the inflated
  // bytes and not to the received ones. The test needs kMaxBodyBytes to stay below 8 MiB.
  srv.On("/bombe", TestHttpResponse::Text(GzipBytes(std::string(8u * 1024 * 1024, '\0')))
                       .Header("Content-Encoding", "gzip"));
  CWebGrab g;
  Quick(g);
  std::string body;
  EXPECT_FALSE(g.GetFile(srv.Url("/bombe"), body, "A", true));
  EXPECT_LE(body.size(), CWebGrab::kMaxBodyBytes);
  EXPECT_THAT(WebLog(), HasSubstr(" -> gzip\r\nCWebGrab::GetFile\r\nEntpackt mehr als"));
}

// The dealer's program asks the marketplace; the redirect table serves it from here.
TEST_F(WebGrabTest, RedirectTableKeepsTheMarketplacesUrlAndBehaviour) {
  TestHttpServer market;
  // Entries have the form origin=target and are separated by semicolons. The https names end at
  // the same local server, which tells them apart only by the Host header.
  ScopedHttpRedirects table("https://www.autoscout24.de=" + market.Origin() +
                            ";https://www.caraworld.example=" + market.Origin());
  // Holds both "\r\n" and a bare "\n", so that joining the lines has to remove either kind.
  const std::string page = "<html>\r\n<div class=\"hit\">\r\nBMW 320d\n</div>\r\n</html>\r\n";
  market.On("/lst/bmw", TestHttpResponse::Text(page, "text/html"));
  market.On("/kaputt", TestHttpResponse::Status(503));

  const std::string url = "https://www.autoscout24.de/lst/bmw?atype=C&page=1";
  CWebGrab g;
  Quick(g);
  std::string body;
  ASSERT_TRUE(g.GetFileLocked(url, body, "Mozilla/5.0"));
  // AutoScout24 pages come back as one line.
  EXPECT_EQ(body, "<html><div class=\"hit\">BMW 320d</div></html>");
  // GetURL gives back the URL as the caller wrote it, not the address that was connected to.
  EXPECT_EQ(g.GetURL(), url);
  RecordedRequest r = market.LastRequest();
  EXPECT_EQ(r.requestLine, "GET /lst/bmw?atype=C&page=1 HTTP/1.1");
  EXPECT_EQ(r.Header("Host"), "www.autoscout24.de");

  // The same page under another host keeps its line breaks.
  CWebGrab other;
  Quick(other);
  ASSERT_TRUE(other.GetFile("https://www.caraworld.example/lst/bmw", body, "Mozilla/5.0"));
  EXPECT_EQ(body, page);

  // Log lines name the marketplace, not the local server.
  EXPECT_FALSE(g.GetFile("https://www.autoscout24.de/kaputt", body, "Mozilla/5.0"));
  const std::string log = WebLog();
  // The server has no entry of its own to say which URL was meant, so the message must carry the
  // caller's URL, even for a failure.
  EXPECT_THAT(log, HasSubstr(Entry("Verbindung Returncode 503", "CWebGrab::GetFile", "https://www.autoscout24.de/kaputt")));
  EXPECT_THAT(log, Not(HasSubstr("127.0.0.1")));
}

// The decision looks at the whole URL text and not at the parsed host. That is why a marketplace
// name in the query is enough, and why upper case misses. The redirect table does accept the
// upper-case host, so only the joining depends on case.
TEST_F(WebGrabTest, WhichHostsComeBackAsOneLine) {
  TestHttpServer market;
  ScopedHttpRedirects table("https://www.autoscout24.de=" + market.Origin() + ";https://www.truckscout24.de=" +
                            market.Origin() + ";https://suchen.mobile.de=" + market.Origin() +
                            ";http://www.classic-driver.example=" + market.Origin());
  market.On("/s", TestHttpResponse::Text("a\r\nb\nc"));
  struct Case {
    std::string url;
    std::string body;
  } cases[] = {
      {"https://www.autoscout24.de/s", "abc"},
      {"https://www.truckscout24.de/s", "abc"},
      {"https://suchen.mobile.de/s", "abc"},
      {"http://www.classic-driver.example/s", "a\r\nb\nc"},
      {"http://www.classic-driver.example/s?from=autoscout", "abc"},  // a plain "contains" on the URL
      {"https://www.AUTOSCOUT24.de/s", "a\r\nb\nc"},                 // case-sensitive
  };
  for (const Case& c : cases) {
    CWebGrab g;
    Quick(g);
    std::string body;
    ASSERT_TRUE(g.GetFile(c.url, body, "A")) << c.url;
    EXPECT_EQ(body, c.body) << c.url;
  }
}

TEST_F(WebGrabTest, HeaderValuesCannotAddLines) {
  TestHttpServer srv;
  srv.On("/", TestHttpResponse::Text("x"));
  CWebGrab g;
  Quick(g);
  g.m_bSendClientHeaders = true;
  g.m_strClientV = "5.77.5";
  // The value contains a line break that would start a second header. The client drops the whole
  // ClientID line rather than cutting the value, sends the other headers and lets the call
  // succeed.
  g.m_strClientID = "4711\r\nX-Eingeschleust: 1";
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "A"));
  EXPECT_FALSE(srv.LastRequest().HasHeader("X-Eingeschleust"));
  EXPECT_FALSE(srv.LastRequest().HasHeader("ClientID"));
  EXPECT_EQ(srv.LastRequest().Header("ClientV"), "5.77.5");
  // The entry gives the name of the header and the URL, but not the value that was refused.
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Kopfzeile nicht gesendet", "CWebGrab::GetFile", "ClientID " + srv.Url("/"))));
}

TEST_F(WebGrabTest, StalledServerEndsAtTheTimeout) {
  TestHttpServer srv;
  srv.On("/haengt", TestHttpResponse::Stalled());
  CWebGrab g;
  // The connection itself succeeds, so of the two limits only the total of 700 ms can end this
  // call.
  g.SetConnectTimeout(1000);
  g.SetTotalTimeout(700);
  std::string body;
  const auto start = Steady::now();
  EXPECT_FALSE(g.GetFile(srv.Url("/haengt"), body, "A"));
  // Far above the 700 ms, to leave room for a slow machine, but low enough to notice a limit that
  // does not work.
  EXPECT_LT(MsSince(start), 5000);
  EXPECT_EQ(g.GetStatusCode(), -1);
  EXPECT_THAT(WebLog(), HasSubstr(" -> Fehler 1 CInternetException\r\nCWebGrab::GetFile\r\n"));

  // The receive time-out alone ends a stall too.
  CWebGrab r;
  // A fresh object with no other limit set, so the total from above cannot be what ends this call.
  r.SetTimeout(500);
  const auto start2 = Steady::now();
  EXPECT_FALSE(r.GetFile(srv.Url("/haengt"), body, "A"));
  EXPECT_LT(MsSince(start2), 5000);
}

// The lock behind GetFileLocked is shared by all CWebGrab objects: the two calls use different
// objects on different threads, and the second still has to wait for the first.
TEST_F(WebGrabTest, StalledServerDoesNotHoldTheLockForever) {
  TestHttpServer srv;
  srv.On("/haengt", TestHttpResponse::Stalled());
  srv.On("/frei", TestHttpResponse::Text("frei"));
  const auto start = Steady::now();
  std::atomic<bool> firstDone{false};
  std::thread first([&] {
    CWebGrab g;
    g.SetTotalTimeout(800);
    std::string body;
    EXPECT_FALSE(g.GetFileLocked(srv.Url("/haengt"), body, "A"));
    firstDone = true;
  });
  // Once the stalled request has reached the server, the first thread holds the lock. Without this
  // wait the second call could get it first, and the lower bound on the waiting time would fail.
  ASSERT_TRUE(srv.WaitForRequests(1, 5s));
  CWebGrab second;
  Quick(second);
  std::string body;
  // The first call gives up 800 ms after its start, and part of that has passed before the clock
  // starts here. The bound of 300 ms allows for up to 500 ms of it.
  const auto waitStart = Steady::now();
  EXPECT_TRUE(second.GetFileLocked(srv.Url("/frei"), body, "A"));
  // It waited for the lock, and got it when the stalled request gave up.
  EXPECT_GE(MsSince(waitStart), 300);
  EXPECT_EQ(body, "frei");
  // The thread uses srv and firstDone by reference, so it has to end before they go out of scope.
  first.join();
  EXPECT_TRUE(firstDone.load());
  EXPECT_LT(MsSince(start), 6000);
}

TEST_F(WebGrabTest, FeedServerSessionCookieRoundTrip) {
  TestHttpServer feed;
  ScopedHttpRedirects table("http://feed.maker.example=" + feed.Origin() + ";http://other.example=" + feed.Origin());
  TestHttpResponse first = TestHttpResponse::Text("<seite nr=\"1\"/>\r\n");
  first.Header("Set-Cookie", "ASP.NET_SessionId=neu123; path=/; HttpOnly");
  // The queued answer serves one request, after which the one set with On takes over. So only the
  // first answer carries a cookie, and the later call shows what happens without one.
  feed.Queue("/feed.aspx", first);
  feed.On("/feed.aspx", TestHttpResponse::Text("<seite nr=\"2\"/>\r\n"));
  feed.On("/other", TestHttpResponse::Text("x"));

  std::string stored = "alt999";  // what the feed reader kept from its last run
  {
    CWebGrab g;
    Quick(g);
    ClientIdentity(g);
    // Emptied to show that GetFileZRService leaves the header out, where GetFile would send it
    // without a value.
    g.m_strClientKey = "";
    g.m_strSessionCookie = stored;
    std::string body;
    ASSERT_TRUE(g.GetFileZRService("http://feed.maker.example/feed.aspx?p=1", body, "Kolibra Tamaro Client"));
    EXPECT_EQ(body, "<seite nr=\"1\"/>\r\n");  // read as sent
    // The object sends the old value and then replaces it with the one from the answer, up to the
    // first semicolon: "neu123; path=/; HttpOnly" becomes "neu123". It keeps the value only as
    // long as it lives, so the caller must copy it out.
    stored = g.m_strSessionCookie;

    // The feed server's cookie is never sent to another host.
    ASSERT_TRUE(g.GetFile("http://other.example/other", body, "A"));
    EXPECT_FALSE(feed.LastRequest().HasHeader("Cookie"));
  }
  EXPECT_EQ(stored, "neu123");
  std::vector<RecordedRequest> got = feed.Requests();
  ASSERT_GE(got.size(), 1u);
  EXPECT_EQ(got[0].requestLine, "GET /feed.aspx?p=1 HTTP/1.1");
  // No ClientKey line while the key is empty.
  EXPECT_EQ(got[0].rawHeaders,
            "Host: feed.maker.example\r\n"
            "User-Agent: Kolibra Tamaro Client\r\n"
            "Accept: */*\r\n"
            "ClientV: 5.77.5\r\n"
            "ClientID: a\r\n"
            "ClientToken: " +
                std::string(kMd5OfAbc) +
                "\r\n"
                "Cookie: ASP.NET_SessionId=alt999\r\n");

  CWebGrab next;
  Quick(next);
  // A new object knows nothing of the earlier session until the caller hands the value back.
  next.m_strSessionCookie = stored;
  std::string body;
  ASSERT_TRUE(next.GetFileZRService("http://feed.maker.example/feed.aspx?p=2", body, "Kolibra Tamaro Client"));
  EXPECT_EQ(feed.LastRequest().Header("Cookie"), "ASP.NET_SessionId=neu123");
  EXPECT_EQ(next.m_strSessionCookie, "neu123");  // an answer without the cookie leaves it

  EXPECT_THAT(AllLogs(), Not(HasSubstr("neu123")));
}

TEST_F(WebGrabTest, SessionCookieValueEndsAtItsLine) {
  TestHttpServer feed;
  TestHttpResponse r = TestHttpResponse::Text("x", "text/xml; charset=utf-8");
  // No semicolon follows here, so the value has to end at the line break and must not run on into
  // the next header.
  r.Header("Set-Cookie", "ASP.NET_SessionId=ohneAttribute");
  feed.On("/f", r);
  CWebGrab g;
  Quick(g);
  std::string body;
  ASSERT_TRUE(g.GetFileZRService(feed.Url("/f"), body, "A"));
  EXPECT_EQ(g.m_strSessionCookie, "ohneAttribute");
}

TEST_F(WebGrabTest, FeedServerErrorsAreFailures) {
  TestHttpServer feed;
  feed.On("/f", TestHttpResponse::Status(500, "Fehlerseite"));
  CWebGrab g;
  Quick(g);
  std::string body;
  EXPECT_FALSE(g.GetFileZRService(feed.Url("/f"), body, "A"));
  EXPECT_EQ(body, "");
  // The entry names GetFileZRService, so the log shows which of the two methods failed.
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Verbindung Returncode 500", "CWebGrab::GetFileZRService", feed.Url("/f"))));

  // Nothing opened is a failure too, not an empty success.
  CWebGrab none;
  Quick(none);
  EXPECT_FALSE(none.GetFileZRService("kein url", body, "A"));
  EXPECT_THAT(WebLog(), HasSubstr(" -> Fehler 1 CInternetException\r\nCWebGrab::GetFileZRService\r\n"));
}

TEST_F(WebGrabTest, ServerLoginUsesTheMakerAccount) {
  TestHttpServer srv;
  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "S3rv3rPw"});
  // The server turns away requests without this account, so the success below proves that it was
  // sent.
  srv.RequireBasicAuth("klwebuser", "S3rv3rPw");
  srv.On("/version.php", TestHttpResponse::Text("5.77.6"));
  CWebGrab g;
  Quick(g);
  std::string body;
  ASSERT_TRUE(g.GetFileWithServerLogin(srv.Url("/version.php"), body, "Mozilla/5.0"));
  EXPECT_EQ(body, "5.77.6");
}

// The maker server's password is not built in: without it nothing is sent.
TEST_F(WebGrabTest, ServerLoginWithoutPasswordSendsNothing) {
  TestHttpServer srv;
  srv.On("/version.php", TestHttpResponse::Text("5.77.6"));
  // Set explicitly, so that an account left by another test cannot change the outcome.
  SetWebAccount(WebAccountKind::MakerServer, DefaultWebAccount(WebAccountKind::MakerServer));
  EXPECT_EQ(GetWebAccount(WebAccountKind::MakerServer).user, "klwebuser");
  EXPECT_EQ(GetWebAccount(WebAccountKind::MakerServer).password, "");
  CWebGrab g;
  Quick(g);
  std::string body = "alt";
  EXPECT_FALSE(g.GetFileWithServerLogin(srv.Url("/version.php"), body, "Mozilla/5.0"));
  EXPECT_EQ(body, "");
  // The missing password is noticed before anything is sent; the server sees no request, not even
  // one without credentials.
  EXPECT_EQ(srv.RequestCount(), 0u);
  EXPECT_THAT(WebLog(), HasSubstr(Entry("Zugangsdaten für den Hersteller-Server fehlen.",
                                        "CWebGrab::GetFileWithServerLogin", srv.Url("/version.php"))));
  // The same message also goes to the run log, there on one line after the method's name.
  EXPECT_THAT(ReadFileBytes(Logs() / TheLogger().RunLogName()),
              HasSubstr("CWebGrab::GetFileWithServerLogin: Zugangsdaten für den Hersteller-Server fehlen."));
}

// The agent belongs to the session. Later GetFile calls keep the one the session was opened with
// and ignore their own argument, even after CreateSession has opened a new session by hand.
TEST_F(WebGrabTest, OptionsReachOnlyANewSession) {
  TestHttpServer srv;
  srv.On("/", TestHttpResponse::Text("x"));
  CWebGrab g;
  Quick(g);
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "Erster"));
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "Zweiter"));
  EXPECT_EQ(srv.LastRequest().Header("User-Agent"), "Erster");
  ASSERT_TRUE(g.CreateSession("Dritter", nullptr));
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "egal"));
  EXPECT_EQ(srv.LastRequest().Header("User-Agent"), "Dritter");
  g.CloseSession();
  // Closing leaves no session behind to hold a status, so a fixed text takes its place.
  EXPECT_EQ(g.GetStatusText(), "Session nicht instanziert");
}

TEST_F(WebGrabTest, ReloadAsksCachesForAFreshCopy) {
  TestHttpServer srv;
  srv.On("/", TestHttpResponse::Text("x"));
  CWebGrab g;
  Quick(g);
  g.SetReload(true);
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "A"));
  EXPECT_EQ(srv.LastRequest().Header("Cache-Control"), "no-cache");
  EXPECT_EQ(srv.LastRequest().Header("Pragma"), "no-cache");
}

TEST_F(WebGrabTest, StatusWindowShowsTheProgress) {
  TestHttpServer srv;
  srv.On("/", TestHttpResponse::Text("x"));
  // Declared before the CWebGrab that is given its address, so it is destroyed after it.
  RecordingWindow wnd;
  CWebGrab g;
  Quick(g);
  std::string body;
  ASSERT_TRUE(g.GetFile(srv.Url("/"), body, "A", false, &wnd));
  // The last, empty text clears the window when the call is over. Lookup and connection steps do
  // not appear here, although the session has texts for them.
  EXPECT_EQ(wnd.texts, (std::vector<std::string>{"Sending request...", "Response received", ""}));
}

TEST(WebGrabSession, ProgressTexts) {
  CWebGrabSession s("A");
  const char host[] = "www.autoscout24.de";
  struct Case {
    unsigned long status;
    const void* info;
    unsigned long length;
    std::string text;
  } cases[] = {
      {INTERNET_STATUS_RESOLVING_NAME, host, sizeof host, "Resolving name for www.autoscout24.de"},
      {INTERNET_STATUS_NAME_RESOLVED, host, sizeof host, "Resolved name for www.autoscout24.de"},
      {INTERNET_STATUS_CONNECTING_TO_SERVER, nullptr, 0, "Connecting to socket address "},
      {INTERNET_STATUS_CONNECTED_TO_SERVER, nullptr, 0, "Connected to socket address"},
      {INTERNET_STATUS_SENDING_REQUEST, nullptr, 0, "Sending request..."},
      {INTERNET_STATUS_REQUEST_SENT, nullptr, 0, "Request sent"},
      {INTERNET_STATUS_RECEIVING_RESPONSE, nullptr, 0, "Request sent"},  // leaves the text
      {INTERNET_STATUS_RESPONSE_RECEIVED, nullptr, 0, "Response received"},
      {INTERNET_STATUS_CLOSING_CONNECTION, nullptr, 0, "Closing the connection to the server"},
      {INTERNET_STATUS_CONNECTION_CLOSED, nullptr, 0, "Connection to the server closed"},
      {INTERNET_STATUS_HANDLE_CLOSING, nullptr, 0, "Connection to the server closed"},  // leaves the text
      {INTERNET_STATUS_HANDLE_CREATED, nullptr, 0, ""},
      {INTERNET_STATUS_REQUEST_COMPLETE, nullptr, 0, "Request complete"},
      {77, nullptr, 0, "Unknown status: 77"},
  };
  // All cases run through one session, and their order matters: a status that leaves the text is
  // checked against the text of the row before it.
  for (const Case& c : cases) {
    s.OnStatusCallback(1, c.status, c.info, c.length);
    EXPECT_EQ(s.GetStatusText(), c.text) << c.status;
  }
  // With a result attached, both numbers are added as eight hex digits: 12029 is 2EFD and so
  // appears as 00002EFD. Without one, as in the table above, the short text stands alone.
  INTERNET_ASYNC_RESULT done{0x1A2B, 12029};
  s.OnStatusCallback(1, INTERNET_STATUS_REQUEST_COMPLETE, &done, sizeof done);
  EXPECT_EQ(s.GetStatusText(), "Request complete, dwResult = 00001A2B, dwError = 00002EFD");

  // A text that is too long is cut to 511 characters, not refused.
  s.SetStatusText(std::string(600, 'x'));
  EXPECT_EQ(s.GetStatusText().size(), 511u);
}

TEST_F(WebGrabTest, PostSendsOnceAndReadsTheAnswer) {
  TestHttpServer srv;
  srv.On("/preis", TestHttpResponse::Text("{\"preis\":\r\n12500}\r\n", "application/json"));
  CWebGrab g;
  // Post returns the answer itself instead of a flag and removes the line breaks from it, for any
  // host. Its User-Agent is its own and not the one passed in.
  const std::string answer = g.Post(srv.Url("/preis"), "Content-Type: application/json\r\nX-Kunde: 4711",
                                    "{\"marke\":\"BMW\"}", "Kolibra Tamaro Client", "K-99");
  EXPECT_EQ(answer, "{\"preis\":12500}");
  ASSERT_EQ(srv.RequestCount(), 1u);
  RecordedRequest r = srv.LastRequest();
  EXPECT_EQ(r.requestLine, "POST /preis HTTP/1.1");
  // The caller's two header lines come after the defaults and are closed with a line break even if
  // the caller left it off. The length is counted from the body: {"marke":"BMW"} has 15 bytes.
  EXPECT_EQ(r.rawHeaders, "Host: " + srv.HostPort() +
                              "\r\n"
                              "User-Agent: Kolibra Tamaro\r\n"
                              "Accept: */*\r\n"
                              "Content-Type: application/json\r\n"
                              "X-Kunde: 4711\r\n"
                              "Content-Length: 15\r\n");
  EXPECT_EQ(r.body, "{\"marke\":\"BMW\"}");
  EXPECT_THAT(SoapLog(), HasSubstr(" -> Zugang erfolgreich HTTP_STATUS_OK\r\nCWebGrab::Post\r\n"));
}

TEST_F(WebGrabTest, PostFailures) {
  TestHttpServer srv;
  srv.On("/preis", TestHttpResponse::Status(500, "Fehlerseite"));
  srv.On("/haengt", TestHttpResponse::Stalled());
  CWebGrab g;
  g.SetTotalTimeout(700);
  // Each kind of failure gives back an empty string, so a caller cannot tell them apart, nor from
  // an empty answer. The difference stands only in the log, which is checked below.
  EXPECT_EQ(g.Post(srv.Url("/preis"), "", "{}", "", ""), "");
  EXPECT_EQ(g.Post("kein url", "", "{}", "", ""), "");
  EXPECT_EQ(g.Post(srv.Url("/haengt"), "Authorization: Basic " + TestBase64("u:geheimPost"), "{}", "", ""), "");
  const std::string log = SoapLog();
  EXPECT_THAT(log, HasSubstr(" -> Verbindung Returncode500\r\nCWebGrab::Post\r\n"));
  // The URL could not be taken apart, so the entry shows server and object as empty.
  EXPECT_THAT(log, HasSubstr(" -> Fehler bei AfxParseURL\r\nCWebGrab::Post\r\nstrURL=kein url strServer= strObject=\r\n"));
  EXPECT_THAT(log, HasSubstr(" -> Exception bei SendRequestEx\r\nCWebGrab::Post\r\n"));
  EXPECT_THAT(log, Not(HasSubstr("Zugang erfolgreich")));
  EXPECT_THAT(log, Not(HasSubstr(TestBase64("u:geheimPost"))));
}

TEST_F(WebGrabTest, PostTakesTheProxyOfTheSettings) {
  TestHttpServer proxy;
  proxy.On("http://pricing.maker.example/preis", TestHttpResponse::Text("ok"));
  ProxySettings p;
  p.useProxy = true;
  p.proxyserver = "127.0.0.1";
  p.proxyPort = std::to_string(proxy.Port());
  // Post takes its proxy from this source, whereas GetFile uses what SetProxy was given. The
  // lambda refers to p, so the account filled in further down reaches the next Post on the same
  // object without another call.
  SetWebProxySource([&] { return p; });
  CWebGrab g;
  // No proxy user: no Proxy-Authorization line (not even an encoded ":").
  EXPECT_EQ(g.Post("http://pricing.maker.example/preis", "", "{}", "", ""), "ok");
  EXPECT_EQ(proxy.LastRequest().requestLine, "POST http://pricing.maker.example/preis HTTP/1.1");
  EXPECT_FALSE(proxy.LastRequest().HasHeader("Proxy-Authorization"));

  p.proxyuser = "haendler";
  p.proxypass = "pr0xyPw";
  EXPECT_EQ(g.Post("http://pricing.maker.example/preis", "", "{}", "", ""), "ok");
  EXPECT_EQ(proxy.LastRequest().Header("Proxy-Authorization"), "Basic " + TestBase64("haendler:pr0xyPw"));
}

TEST_F(WebGrabTest, NoSecretInAnyLog) {
  SetLogSecret("proxypass", "pr0xyGeheim");
  TestHttpServer srv;
  srv.RequireBasicAuth("klwebuser", "anders");
  TestHttpResponse denied = TestHttpResponse::Status(500);
  denied.Header("Set-Cookie", "ASP.NET_SessionId=sitzung42; path=/");
  srv.On("/500", denied);
  CWebGrab g;
  Quick(g);
  ClientIdentity(g);
  // Replaces the short token from ClientIdentity by one that cannot turn up in a log by chance.
  // The header carries its hash, so the list below contains that too.
  g.m_strClientToken = "tokenGeheim";
  g.SetCredentials("klwebuser", "serverGeheim");
  std::string body;
  EXPECT_FALSE(g.GetFile(srv.Url("/x"), body, "A"));
  // Set again, because the GetFile above has used the credentials up.
  g.SetCredentials("klwebuser", "serverGeheim");
  EXPECT_FALSE(g.GetFileZRService(srv.Url("/500"), body, "A"));
  EXPECT_EQ(g.Post(srv.Url("/500"), "Authorization: Basic " + TestBase64("klwebuser:serverGeheim"), "", "", ""), "");

  const std::string logs = AllLogs();
  // An empty log would pass every check below without showing anything.
  EXPECT_FALSE(logs.empty());
  for (const std::string& secret :
       {std::string("serverGeheim"), TestBase64("klwebuser:serverGeheim"), std::string("tokenGeheim"),
        Md5Hex("a" + std::string("tokenGeheim")), std::string("sitzung42"), std::string("pr0xyGeheim")})
    EXPECT_THAT(logs, Not(HasSubstr(secret))) << secret;
  // Takes back what SetLogSecret registered above, so that it does not affect the tests that
  // follow.
  ClearLogSecrets();
}

TEST_F(WebGrabTest, AnswerWithoutCompleteHeadersIsAFailure) {
  const char* const broken[] = {
      "HTTP/1.1 200 OK\r\nContent-Len",                   // cut inside a header line
      "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",         // cut before the empty line
      "HTTP/1.1 200 OK\r\n",                              // the status line alone
      "HTTP/1.1 302 Found\r\nLocation: /anders\r\n",      // a redirect, cut: not followed
      "Inhalt ohne Statuszeile\r\n",                      // HTTP/0.9 style, refused
  };
  for (const char* wire : broken) {
    // Adds the raw answer to the message of a failed check, which would otherwise not show which
    // of the cases it was.
    SCOPED_TRACE(wire);
    TestHttpServer srv;
    TestHttpResponse r;
    // Sends these bytes as they stand, so that an answer can break off inside its headers.
    r.raw = wire;
    srv.On("/seite", r);
    srv.On("/anders", TestHttpResponse::Text("nicht folgen"));
    // Starts each pass with an empty log, since the same messages from the pass before would
    // satisfy the checks below.
    std::filesystem::remove(Logs() / kWebErrorLogFile);

    CWebGrab g;
    Quick(g);
    std::string body = "alt";
    EXPECT_FALSE(g.GetFile(srv.Url("/seite"), body, "A"));
    EXPECT_EQ(body, "");
    EXPECT_EQ(g.GetStatusCode(), -1);
    EXPECT_NE(g.GetStatusText(), "");
    EXPECT_THAT(WebLog(), HasSubstr(" -> Fehler 1 CInternetException\r\nCWebGrab::GetFile\r\n"));
    EXPECT_THAT(WebLog(), HasSubstr(" " + srv.Url("/seite") + "\r\n\r\n"));

    body = "alt";
    EXPECT_FALSE(g.GetFileZRService(srv.Url("/seite"), body, "A"));
    EXPECT_EQ(body, "");
    EXPECT_EQ(g.GetStatusCode(), -1);
    EXPECT_THAT(WebLog(), HasSubstr(" -> Fehler 1 CInternetException\r\nCWebGrab::GetFileZRService\r\n"));
    // One request each for GetFile and GetFileZRService: nothing is tried again, and the cut
    // redirect did not lead to "/anders", which would have counted as a third.
    EXPECT_EQ(srv.RequestCount(), 2u);

    EXPECT_EQ(g.Post(srv.Url("/seite"), "", "{}", "", ""), "");
    // Post reports a header that breaks off like a failed send, and it must not have noted a
    // success before that.
    EXPECT_THAT(SoapLog(), HasSubstr("Exception bei SendRequestEx"));
    EXPECT_THAT(SoapLog(), Not(HasSubstr("Zugang erfolgreich")));
  }
}
