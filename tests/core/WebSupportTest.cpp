/*
 * Checks the helpers behind web requests by feeding them literal input and comparing exact
 * results: hashing, URL splitting, header text for logs, cookie lookup, body joining and proxy
 * choice. The last two tests change state that outlives a call, the web accounts and the installed
 * proxy source. Both put the defaults back before they end, because later tests in the same
 * process would otherwise start from their values.
 */
#include "core/WebSupport.h"

#include "core/LogMask.h"

#include <gtest/gtest.h>

TEST(WebSupport, Md5Hex) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(Md5Hex("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b");
  // Two blocks, and the padding that spills into a second block.
  EXPECT_EQ(Md5Hex("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            "d174ab98d277d9f5a5611c2c9f419d9f");
  // 80 bytes fill one 64-byte block and leave 16 for the second. The 62 bytes above would fit one
  // block, but the 0x80 marker and the 8 length bytes bring them to 71.
  EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(WebSupport, ParseWebUrl) {
  struct Case {
    std::string url;
    bool ok;
    std::string service, server, object;
    int port;
  } cases[] = {
      {"http://lookup.maker.example/marken.xml?v=2", true, "http", "lookup.maker.example", "/marken.xml?v=2", 80},
      {"HTTPS://www.autoscout24.de", true, "https", "www.autoscout24.de", "/", 443},
      {"http://127.0.0.1:8081/a#teil", true, "http", "127.0.0.1", "/a", 8081},
      {"http://user:pw@host.example/x", true, "http", "host.example", "/x", 80},
      {"http://host.example?x=1", true, "http", "host.example", "/?x=1", 80},
      {"http://[::1]:8080/", true, "http", "[::1]", "/", 8080},
      {"keine URL", false, "", "", "", 0},
      {"http:///ohne-server", false, "http", "", "/ohne-server", 0},
      {"http://host.example:99999/", false, "http", "host.example", "/", 0},
      {"http://host.example:8x/", false, "http", "host.example", "/", 0},
      {"ftp://files.example/a", false, "ftp", "files.example", "/a", 0},
  };
  for (const Case& c : cases) {
    // Fresh parts for each row, so a rejected URL can't pass on values left by the row before.
    WebUrlParts p;
    EXPECT_EQ(ParseWebUrl(c.url, p), c.ok) << c.url;
    EXPECT_EQ(p.service, c.service) << c.url;
    EXPECT_EQ(p.server, c.server) << c.url;
    EXPECT_EQ(p.object, c.object) << c.url;
    // A rejected URL still has to deliver the parts it could read: port 99999 fails, yet the
    // server is host.example and the object "/". Its port is not compared, so the 0 in those rows
    // promises nothing.
    if (c.ok) {
      EXPECT_EQ(p.port, c.port) << c.url;
    }
  }
}

TEST(WebSupport, ResponseHeadersForLogLoseCookiesAndCredentials) {
  const std::string raw =
      "HTTP/1.1 401 Unauthorized\r\n"
      "Set-Cookie: ASP.NET_SessionId=geheim; path=/\r\n"
      "WWW-Authenticate: Basic realm=\"x\"\r\n"
      "set-cookie2: b=2\r\n"
      "Authorization: Basic dTpw\r\n"
      "Proxy-Authorization: Basic dTpw\r\n"
      "Content-Length: 0\r\n"
      "\r\n";
  // Header names match in any case, CRLF becomes LF and the closing blank line goes.
  // WWW-Authenticate stays because it holds the server's challenge, not credentials.
  EXPECT_EQ(ResponseHeadersForLog(raw),
            "HTTP/1.1 401 Unauthorized\n"
            "WWW-Authenticate: Basic realm=\"x\"\n"
            "Content-Length: 0\n");
}

TEST(WebSupport, RequestHeadersForLogLoseTheAuthorisationLines) {
  EXPECT_EQ(RequestHeadersForLog("User-Agent:Kolibra Tamaro Client\r\nAuthorization: Basic dTpw\r\n"
                                 "If-Modified-Since: gestern\r\nProxy-Authorization: Basic cDpx"),
            "User-Agent:Kolibra Tamaro Client\nIf-Modified-Since: gestern");
  EXPECT_EQ(RequestHeadersForLog("\r\nAuthorization: Basic dTpw"), "");
  // The leading empty line counts as a line: joined with "X: 1" it gives "\nX: 1", while alone, as
  // above, it gives an empty text.
  EXPECT_EQ(RequestHeadersForLog("\r\nAuthorization: Basic dTpw\r\nX: 1"), "\nX: 1");
  EXPECT_EQ(RequestHeadersForLog(""), "");
}

TEST(WebSupport, FindSessionCookie) {
  // A marker value, to show that a miss leaves the output untouched.
  std::string v = "unberuehrt";
  EXPECT_FALSE(FindSessionCookie("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n\r\n", v));
  EXPECT_EQ(v, "unberuehrt");
  EXPECT_TRUE(FindSessionCookie("HTTP/1.1 200 OK\r\nSet-Cookie: ASP.NET_SessionId=abc; path=/\r\n\r\n", v));
  EXPECT_EQ(v, "abc");
  // Without attributes the value ends with its line, not in a later header.
  EXPECT_TRUE(FindSessionCookie("Set-Cookie: ASP.NET_SessionId=xyz\r\nContent-Type: a; b\r\n\r\n", v));
  EXPECT_EQ(v, "xyz");
  // An empty value still counts as found and overwrites the earlier "xyz".
  EXPECT_TRUE(FindSessionCookie("Set-Cookie: ASP.NET_SessionId=;", v));
  EXPECT_EQ(v, "");
}

TEST(WebSupport, JoinBodyLines) {
  EXPECT_EQ(JoinBodyLines("a\r\nb\nc"), "abc");
  EXPECT_EQ(JoinBodyLines("\r\n\r\nx\r\n"), "x");
  EXPECT_EQ(JoinBodyLines(""), "");
}

TEST(WebSupport, WebRequestProxy) {
  ProxySettings s;
  s.proxyserver = "proxy.example";
  s.proxyPort = "3128";
  s.proxyuser = "u";
  s.proxypass = "p";
  // The switch decides alone: server and user are filled in, yet the mode is direct.
  EXPECT_EQ(WebRequestProxy(s).mode, HttpProxy::Mode::Direct);
  s.useProxy = true;
  HttpProxy named = WebRequestProxy(s);
  EXPECT_EQ(named.mode, HttpProxy::Mode::Named);
  EXPECT_EQ(named.host, "proxy.example");
  EXPECT_EQ(named.port, "3128");
  // Must stop the test here, since the next lines dereference the optional.
  ASSERT_TRUE(named.auth.has_value());
  EXPECT_EQ(named.auth->user, "u");
  EXPECT_EQ(named.auth->password, "p");
  // Without a user no credentials are sent, although the password is still set.
  s.proxyuser.clear();
  EXPECT_FALSE(WebRequestProxy(s).auth.has_value());
  // Restored so that the missing credentials below can only come from the automatic mode, which
  // also overrides the named server.
  s.proxyuser = "u";
  s.isAutoProxy = true;
  HttpProxy automatic = WebRequestProxy(s);
  EXPECT_EQ(automatic.mode, HttpProxy::Mode::Environment);
  EXPECT_FALSE(automatic.auth.has_value());
}

TEST(WebSupport, AccountsAndTheirMasking) {
  EXPECT_EQ(GetWebAccount(WebAccountKind::MakerServer).user, "klwebuser");
  SetWebAccount(WebAccountKind::AuctionServer, {"auktion", "N3uesPw1"});
  EXPECT_EQ(GetWebAccount(WebAccountKind::AuctionServer).password, "N3uesPw1");
  // Setting an account is enough for its password to be masked.
  EXPECT_EQ(MaskSecrets("Fehler mit N3uesPw1"), "Fehler mit *****");
  SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
  // Masking follows the current accounts: once replaced, the old password is ordinary text again.
  EXPECT_EQ(MaskSecrets("Fehler mit N3uesPw1"), "Fehler mit N3uesPw1");
}

TEST(WebSupport, ProxySourceWhenInstalled) {
  EXPECT_FALSE(GetWebProxy().useProxy);
  ProxySettings p;
  p.useProxy = true;
  p.proxyserver = "proxy.example";
  SetWebProxySource([p] { return p; });
  EXPECT_EQ(GetWebProxy(), p);
  // An empty function uninstalls the source.
  SetWebProxySource({});
  EXPECT_FALSE(GetWebProxy().useProxy);
}
