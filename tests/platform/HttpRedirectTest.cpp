#include "platform/HttpRedirect.h"
#include "platform/HttpTransport.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(HttpRedirect, TableMapsPrefixes) {
  ScopedHttpRedirects table(
      " https://www.autoscout24.de=http://127.0.0.1:8081 ;http://maker.example=http://127.0.0.1:8082/maker/;"
      "http://maker.example/feeds=http://127.0.0.1:8083;kaputt;=http://x;");
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"https://www.autoscout24.de/lst/bmw?page=2", "http://127.0.0.1:8081/lst/bmw?page=2"},
      {"HTTPS://WWW.AutoScout24.de/x", "http://127.0.0.1:8081/x"},
      {"https://www.autoscout24.de", "http://127.0.0.1:8081"},
      {"https://www.autoscout24.de?q=1", "http://127.0.0.1:8081?q=1"},
      // not a prefix at a boundary: left alone
      {"https://www.autoscout24.de.example.org/x", "https://www.autoscout24.de.example.org/x"},
      {"http://www.autoscout24.de/x", "http://www.autoscout24.de/x"},
      // the target ends in "/": no double slash
      {"http://maker.example/index.html", "http://127.0.0.1:8082/maker/index.html"},
      // the longest prefix wins
      {"http://maker.example/feeds/zr.xml", "http://127.0.0.1:8083/zr.xml"},
      {"http://other.example/", "http://other.example/"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapHttpRedirect(c.in), c.out) << c.in;
}

TEST(HttpRedirect, EnvironmentVariableIsReadWhenNoTableIsSet) {
  setenv("TAMARO_REDIRECT", "http://a.example=http://127.0.0.1:9", 1);
  ResetHttpRedirects();
  EXPECT_EQ(MapHttpRedirect("http://a.example/x"), "http://127.0.0.1:9/x");
  {
    ScopedHttpRedirects table("http://b.example=http://127.0.0.1:10");
    EXPECT_EQ(MapHttpRedirect("http://a.example/x"), "http://a.example/x");
    EXPECT_EQ(MapHttpRedirect("http://b.example/x"), "http://127.0.0.1:10/x");
  }
  unsetenv("TAMARO_REDIRECT");
  ResetHttpRedirects();
  EXPECT_EQ(MapHttpRedirect("http://a.example/x"), "http://a.example/x");
}

TEST(HttpRedirect, TransportSendsToTheLocalServerUnderTheOriginalHost) {
  TestHttpServer srv;
  ScopedHttpRedirects table("https://www.autoscout24.de=" + srv.Origin() + ";http://maker.example=" + srv.Origin());
  srv.On("/lst/bmw", TestHttpResponse::Text("Liste"));
  HttpRequest req;
  req.url = "https://www.autoscout24.de/lst/bmw?page=2";
  HttpResult res = HttpSend(req);
  ASSERT_TRUE(res.ok()) << res.errorText;
  EXPECT_EQ(res.body, "Liste");
  EXPECT_EQ(res.finalUrl, "https://www.autoscout24.de/lst/bmw?page=2");
  RecordedRequest got = srv.LastRequest();
  EXPECT_EQ(got.requestLine, "GET /lst/bmw?page=2 HTTP/1.1");
  EXPECT_EQ(got.Header("Host"), "www.autoscout24.de");
  EXPECT_EQ(got.HeaderCount("Host"), 1);

  // A redirect to another mapped URL goes through the table again.
  srv.On("/alt", TestHttpResponse::Redirect(301, "http://maker.example:8080/neu"));
  srv.On("/neu", TestHttpResponse::Text("neu"));
  ScopedHttpRedirects second("https://www.autoscout24.de=" + srv.Origin() + ";http://maker.example:8080=" + srv.Origin());
  req.url = "https://www.autoscout24.de/alt";
  res = HttpSend(req);
  EXPECT_EQ(res.body, "neu");
  EXPECT_EQ(res.finalUrl, "http://maker.example:8080/neu");
  EXPECT_EQ(srv.LastRequest().Header("Host"), "maker.example:8080");
}

}  // namespace
