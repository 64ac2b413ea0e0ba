/*
 * Runs two look-ups, BCALookup and MobileLookup, against a local HTTP server and a temporary data
 * folder. Both ask their server whether the cached file is still current, the first with a stored
 * ETag and the second with a date taken from the file itself. A valid fresh copy replaces the
 * cache; a 304, an error or an unusable answer leads back to the cached file, and MobileLookup can
 * also fall back to a built-in resource. The tests watch the requests, the file bytes, the stored
 * tag and the log lines, because file and tag must change together.
 */
#include "lookup/ServerLookup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LookupTestSupport.h"
#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/WebSupport.h"
#include "platform/AtomicFile.h"
#include "platform/HttpRedirect.h"
#include "platform/XmlDocument.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

namespace {

// The children of an element stand in different orders here, so parsing must go by their names and
// not by position. This copy has three entries and the second one only two, which lets a test tell
// by the count which copy was loaded.
const char kIdPoolV1[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<idpool>\r\n"
    "<elements>\r\n"
    "<element><id>9</id><text>Diesel</text><name>fuel_type</name></element>\r\n"
    "<element><name>fuel_type</name><text>Benzin</text><id>10</id></element>\r\n"
    "<element><id>G1</id><text>Schaltgetriebe</text><name>gear_type</name></element>\r\n"
    "</elements>\r\n"
    "</idpool>\r\n";

// Drops "10" and "G1" and adds "11", so a look-up that merged copies instead of replacing them
// would show.
const char kIdPoolV2[] =
    "<idpool><elements>"
    "<element><id>9</id><text>Diesel</text><name>fuel_type</name></element>"
    "<element><id>11</id><text>Elektro</text><name>fuel_type</name></element>"
    "</elements></idpool>";

// The lookup accounts of the test, checked by the server.
const WebAccount kAuctionAccount{"auktion", "Auk710nPw"};
// Differs from the auction account in both parts, so a mix-up of the two would show in the
// Authorization header.
const WebAccount kLookupAccount{"lookup", "L00kupPw"};

class ServerLookupTest : public ::testing::Test {
 protected:
  // The redirect text is a list of from=to pairs separated by semicolons. It sends both real
  // server names to the local server, so the look-ups run with their normal URLs.
  ServerLookupTest()
      : redirects_(std::string("https://auktion.kolibra-tamaro.de=") + srv_.Origin() +
                   ";http://lookup.kolibra-tamaro.de=" + srv_.Origin()) {
    SetProductName("Kolibra Tamaro");
    SetClientName("Kolibra Tamaro Client");
    SetWebAccount(WebAccountKind::AuctionServer, kAuctionAccount);
    SetWebAccount(WebAccountKind::LookupServer, kLookupAccount);
    theConfig.SetText(&ApplicationConfig::bcaETag, std::string());
    // Made up front because many tests place a cache file here before the look-up runs.
    fs::create_directories(data_.path() / "Config");
  }
  // Accounts and the tag live outside the fixture, so they are put back here; otherwise the next
  // test would start with this one's values.
  ~ServerLookupTest() override {
    for (WebAccountKind k : {WebAccountKind::AuctionServer, WebAccountKind::LookupServer})
      SetWebAccount(k, DefaultWebAccount(k));
    theConfig.SetText(&ApplicationConfig::bcaETag, std::string());
  }

  fs::path BcaCache() const { return data_.path() / "Config" / "BCALookup.xml"; }
  fs::path MobileCache() const { return data_.path() / "Config" / "MobileLookup.xml"; }
  // Holds just the lines about saved copies, so an empty text means that no new copy was stored.
  std::string History() const { return ReadFileBytes(data_.path() / "Logs" / kLookupHistoryFile); }
  static std::string Tag() { return theConfig.GetText(&ApplicationConfig::bcaETag); }

  // Builds a full answer; an empty etag leaves the header out. The Mobile tests use it too,
  // without a tag. The fixed Last-Modified date is the one that the log and history lines are
  // expected to quote.
  static TestHttpResponse IdPool(const std::string& body, const std::string& etag) {
    TestHttpResponse r = TestHttpResponse::Text(body, "text/xml");
    if (!etag.empty()) r.Header("ETag", etag);
    r.Header("Last-Modified", "Tue, 05 Mar 2024 13:07:09 GMT");
    return r;
  }

  ScopedDataDir data_;
  // This and the next member keep variables of the surrounding shell from steering the requests
  // elsewhere.
  ScopedEnv noRedirectEnv_{"TAMARO_REDIRECT", std::nullopt};
  ScopedEnv noProxy_{"http_proxy", std::nullopt};
  // Must stay above redirects_: members are built in the order of their declaration, and the
  // redirect text needs the server's origin.
  TestHttpServer srv_;
  ScopedHttpRedirects redirects_;
  CapturedReports reports_;
};

// Keeps the order of the table, which is sorted by id as text: "10" comes before "9", and "9"
// before "G1".
std::vector<std::string> Texts(const BCALookup& l) {
  std::vector<std::string> out;
  for (const auto& [id, e] : l.Entries()) out.push_back(e.id + "=" + e.text + "/" + e.name);
  return out;
}

}  // namespace

// ---- headers and dates ------------------------------------------------------

TEST(ServerLookupHeaders, HeaderValues) {
  // Header names match in any case, and blanks around the value go. The quotes and the W/ prefix
  // stay, because the tag has to be sent back exactly as the server gave it.
  struct Case {
    const char* headers;
    const char* etag;
    const char* lastModified;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nETag: \"abc-1\"\r\nLast-Modified: Tue, 05 Mar 2024 13:07:09 GMT\r\n\r\n", "\"abc-1\"",
       "Tue, 05 Mar 2024 13:07:09 GMT"},
      {"HTTP/1.1 200 OK\r\netag:   W/\"x\"  \r\nlast-modified:Mon\r\n", "W/\"x\"", "Mon"},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n", "", ""},
      // A line of another name that ends in the same word does not count.
      {"HTTP/1.1 200 OK\r\nX-Etag: falsch\r\nEtag: richtig\r\n", "richtig", ""},
      // A header without its line end is cut off.
      {"HTTP/1.1 200 OK\r\nEtag: \"abc\"", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ServerLookupBase::GetEtag(c.headers), c.etag) << c.headers;
    EXPECT_EQ(ServerLookupBase::GetLastModified(c.headers), c.lastModified) << c.headers;
  }
}

TEST(ServerLookupHeaders, ToHttpDate) {
  // The offset is subtracted to reach GMT and the weekday follows the new date: 00:28 at +02:00 on
  // Sunday 11 June is 22:28 on Saturday 10 June. A negative offset adds, so 23:00 at -01:30
  // becomes 00:30 of the next day. Only whole seconds with a numeric offset are accepted; "Z", a
  // fraction or an impossible date gives an empty text.
  struct Case {
    const char* stamp;
    const char* date;
  } cases[] = {
      {"2023-06-11T00:28:00+02:00", "Sat, 10 Jun 2023 22:28:00 GMT"},
      {"2023-06-11T00:28:00-05:00", "Sun, 11 Jun 2023 05:28:00 GMT"},
      {"2023-06-11T00:28:00Z", ""},
      {"2024-01-01T00:30:00+01:00", "Sun, 31 Dec 2023 23:30:00 GMT"},  // back over the year
      {"2024-02-28T23:00:00-01:30", "Thu, 29 Feb 2024 00:30:00 GMT"},  // leap day
      {"2023-06-11T00:28:00.0550537+02:00", ""},
      {"2023-13-11T00:28:00+02:00", ""},
      {"2023-02-30T00:28:00+02:00", ""},
      {"2023-06-11 00:28:00+02:00", ""},
      {"2023-06-1xT00:28:00+02:00", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MobileLookup::ToHttpDate(c.stamp), c.date) << c.stamp;
}

// ---- the auction id pool ----------------------------------------------------

TEST_F(ServerLookupTest, AuctionLookupWholeSequence) {
  // The five steps build on each other and must keep their order. Each creates a new BCALookup, so
  // only the cache file and the stored tag carry over, as between two program starts.
  srv_.RequireBasicAuth(kAuctionAccount.user, kAuctionAccount.password);

  // 1. No cache: a full copy with its tag is cached and the tag kept.
  srv_.Queue("/v1/idpool", IdPool(kIdPoolV1, "\"v1\""));
  {
    BCALookup lookup;
    lookup.Update();
    EXPECT_THAT(Texts(lookup),
                ElementsAre("10=Benzin/fuel_type", "9=Diesel/fuel_type", "G1=Schaltgetriebe/gear_type"));
  }
  ASSERT_EQ(srv_.RequestCount(), 1u);
  RecordedRequest first = srv_.LastRequest();
  EXPECT_EQ(first.requestLine, "GET /v1/idpool HTTP/1.1");
  EXPECT_EQ(first.Header("Authorization"), "Basic " + TestBase64("auktion:Auk710nPw"));
  // Nothing is stored yet, so the request is unconditional and the server has to send the full
  // copy.
  EXPECT_FALSE(first.HasHeader("If-None-Match"));
  EXPECT_EQ(Tag(), "\"v1\"");
  ASSERT_TRUE(fs::exists(BcaCache()));
  const std::string cached = ReadFileBytes(BcaCache());
  EXPECT_THAT(cached, HasSubstr("<element><id>G1</id><text>Schaltgetriebe</text>"));
  EXPECT_THAT(reports_.logLines,
              ElementsAre("BCA Lookup Prüfe von Server", "BCA Lookup Prüfung abgeschlossen",
                          "BCA Lookup Lokales Lookup ist veraltet oder fehlt",
                          "BCA Lookup Speichere aktualisierte Version auf Festplatte (Tue, 05 Mar 2024 13:07:09 GMT)",
                          "BCA Lookup Parse"));
  const std::string history = History();
  EXPECT_THAT(history,
              HasSubstr(" : BCA Lookup Speichere aktualisierte Version auf Festplatte (Tue, 05 Mar 2024 13:07:09 GMT)\r\n"));
  // Of the five log lines only the one about saving also goes to the history file.
  EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 1);

  // 2. The second start asks with the tag; 304 loads the cache.
  reports_.logLines.clear();
  // A 304 has no body, so the three entries checked below can only come from the cache file.
  srv_.Queue("/v1/idpool", TestHttpResponse::Status(304));
  {
    BCALookup lookup;
    lookup.Update();
    EXPECT_EQ(lookup.GetName("G1"), "Schaltgetriebe");
    EXPECT_EQ(lookup.Entries().size(), 3u);
  }
  // The tag goes back with its quotes, exactly as it was received.
  EXPECT_EQ(srv_.LastRequest().Header("If-None-Match"), "\"v1\"");
  EXPECT_EQ(srv_.LastRequest().Header("Authorization"), "Basic " + TestBase64("auktion:Auk710nPw"));
  EXPECT_EQ(Tag(), "\"v1\"");
  EXPECT_EQ(ReadFileBytes(BcaCache()), cached);
  EXPECT_THAT(reports_.logLines, ElementsAre("BCA Lookup Prüfe von Server", "BCA Lookup Prüfung abgeschlossen",
                                             "BCA Lookup Lokales Lookup ist aktuell",
                                             "BCA Lookup Lade Lookup von Festplatte", "BCA Lookup Parse"));

  // 3. A server error: the cache is used and stays as it is.
  reports_.logLines.clear();
  srv_.Queue("/v1/idpool", TestHttpResponse::Status(500, "kaputt"));
  {
    BCALookup lookup;
    lookup.Update();
    EXPECT_EQ(lookup.Entries().size(), 3u);
  }
  EXPECT_EQ(Tag(), "\"v1\"");
  EXPECT_EQ(ReadFileBytes(BcaCache()), cached);
  EXPECT_THAT(reports_.logLines,
              ElementsAre("BCA Lookup Prüfe von Server", "BCA Lookup Prüfung abgeschlossen",
                          "BCA Lookup Fehler beim Validieren des Lookups", "BCA Lookup Lade Lookup von Festplatte",
                          "BCA Lookup Parse"));

  // 4. A newer copy replaces cache and tag.
  srv_.Queue("/v1/idpool", IdPool(kIdPoolV2, "\"v2\""));
  {
    BCALookup lookup;
    lookup.Update();
    EXPECT_EQ(lookup.GetName("11"), "Elektro");
    // "G1" is missing from the second copy; the new table replaces the old one completely.
    EXPECT_EQ(lookup.GetName("G1"), "");
  }
  EXPECT_EQ(srv_.LastRequest().Header("If-None-Match"), "\"v1\"");
  EXPECT_EQ(Tag(), "\"v2\"");
  // The text has no line end, and saving it adds none.
  EXPECT_EQ(ReadFileBytes(BcaCache()), kIdPoolV2);

  // 5. Without a cache the tag is dropped; a server error leaves the table empty.
  fs::remove(BcaCache());
  reports_.logLines.clear();
  srv_.Queue("/v1/idpool", TestHttpResponse::Status(500));
  {
    BCALookup lookup;
    lookup.Update();
    EXPECT_TRUE(lookup.Entries().empty());
    EXPECT_EQ(lookup.GetName("9"), "");
  }
  // The tag "v2" was still stored, but sending it without a file could bring a 304 and leave
  // nothing to load. That is why it is dropped before the request and stays empty after the error.
  EXPECT_FALSE(srv_.LastRequest().HasHeader("If-None-Match"));
  EXPECT_EQ(Tag(), "");
  EXPECT_FALSE(fs::exists(BcaCache()));
  EXPECT_THAT(reports_.logLines, ElementsAre("BCA Lookup Prüfe von Server", "BCA Lookup Prüfung abgeschlossen",
                                             "BCA Lookup Kann nicht geparsed werden"));
  EXPECT_EQ(srv_.RequestCount(), 5u);
}

// A refused login is handled like a server error. The single request shows that there is no second
// try, and file and tag remain a matching pair.
TEST_F(ServerLookupTest, AuctionServerRefusesOtherCredentials) {
  srv_.RequireBasicAuth("auktion", "anderesPw");
  WriteFileBytes(BcaCache(), kIdPoolV1);
  theConfig.SetText(&ApplicationConfig::bcaETag, "\"v1\"");
  srv_.On("/v1/idpool", IdPool(kIdPoolV2, "\"v2\""));
  BCALookup lookup;
  lookup.Update();
  // 401: the server was not asked with its account, so the cache stays in use.
  EXPECT_EQ(srv_.RequestCount(), 1u);
  EXPECT_EQ(lookup.GetName("G1"), "Schaltgetriebe");
  EXPECT_EQ(Tag(), "\"v1\"");
  EXPECT_EQ(ReadFileBytes(BcaCache()), kIdPoolV1);
}

TEST_F(ServerLookupTest, AnswerThatBreaksOffUsesCache) {
  WriteFileBytes(BcaCache(), kIdPoolV1);
  theConfig.SetText(&ApplicationConfig::bcaETag, "\"v1\"");
  // Cut inside the headers and inside the body.
  for (std::size_t cutAt : {20u, 170u}) {
    // The captured lines pile up, so without clearing them the second round could pass on the
    // message of the first.
    reports_.logLines.clear();
    TestHttpResponse cut = IdPool(kIdPoolV2, "\"v2\"");
    cut.sendOnly = cutAt;
    srv_.Queue("/v1/idpool", cut);
    BCALookup lookup;
    lookup.Update();
    // Three entries prove that the cached copy was used; the broken-off one would hold two at
    // most.
    EXPECT_EQ(lookup.Entries().size(), 3u) << cutAt;
    EXPECT_EQ(Tag(), "\"v1\"") << cutAt;
    EXPECT_EQ(ReadFileBytes(BcaCache()), kIdPoolV1) << cutAt;
    EXPECT_THAT(reports_.logLines, ::testing::Contains("BCA Lookup Fehler beim Validieren des Lookups")) << cutAt;
  }
}

// These answers arrive complete and with a tag of their own, but are either well-formed XML
// without a pool, broken XML, plain text or empty. The content therefore has to be checked before
// file and tag are touched, or a maintenance page would replace a good cache.
TEST_F(ServerLookupTest, AnswerThatIsNoIdPoolIsNotCached) {
  WriteFileBytes(BcaCache(), kIdPoolV1);
  theConfig.SetText(&ApplicationConfig::bcaETag, "\"v1\"");
  for (const char* body : {"<html><body>Wartungsarbeiten</body></html>", "<idpool><elements><element>",
                           "Service Unavailable", ""}) {
    reports_.logLines.clear();
    srv_.Queue("/v1/idpool", IdPool(body, "\"kaputt\""));
    BCALookup lookup;
    lookup.Update();
    EXPECT_EQ(lookup.Entries().size(), 3u) << body;
    EXPECT_EQ(Tag(), "\"v1\"") << body;
    EXPECT_EQ(ReadFileBytes(BcaCache()), kIdPoolV1) << body;
    EXPECT_THAT(reports_.logLines, ::testing::Contains("BCA Lookup Antwort des Servers ist kein gültiges Lookup"));
  }
  EXPECT_EQ(History(), "");
}

TEST_F(ServerLookupTest, FailedCacheWriteKeepsOldTag) {
  WriteFileBytes(BcaCache(), kIdPoolV1);
  theConfig.SetText(&ApplicationConfig::bcaETag, "\"v1\"");
  srv_.Queue("/v1/idpool", IdPool(kIdPoolV2, "\"v2\""));
  BCALookup lookup;
  {
    // The fault is limited to this block, so that the checks afterwards work with normal file
    // operations. Failing at the rename means the new content never takes the place of the old
    // file.
    AtomicFileFault fault;
    fault.step = AtomicFileFault::Step::Rename;
    ScopedAtomicFileFault scope(fault);
    lookup.Update();
  }
  // The fresh copy is used for this run, but the file on disk is still the
  // old one, and so is its tag.
  EXPECT_EQ(lookup.GetName("11"), "Elektro");
  // Storing "v2" next to the old file would make the server answer 304 from then on, and the
  // outdated copy would stay in use.
  EXPECT_EQ(Tag(), "\"v1\"");
  EXPECT_EQ(ReadFileBytes(BcaCache()), kIdPoolV1);
  EXPECT_THAT(reports_.logLines, ::testing::Contains(HasSubstr("BCA Lookup Speichern fehlgeschlagen: ")));
  // The folder must contain the cache file alone: a failed save leaves no temporary file behind.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(data_.path() / "Config")) left.push_back(e.path().filename().string());
  EXPECT_THAT(left, ElementsAre("BCALookup.xml"));
}

// The tag still matches on the server, so it answers 304 although the file cannot be parsed.
// Keeping the tag would repeat that at every start; with it cleared, the next request is
// unconditional and fetches a full copy.
TEST_F(ServerLookupTest, DamagedCacheForgetsItsTag) {
  WriteFileBytes(BcaCache(), "<idpool><elem");
  theConfig.SetText(&ApplicationConfig::bcaETag, "\"v1\"");
  srv_.Queue("/v1/idpool", TestHttpResponse::Status(304));
  BCALookup lookup;
  lookup.Update();
  EXPECT_TRUE(lookup.Entries().empty());
  EXPECT_EQ(Tag(), "");
}

TEST(BCALookupParse, EntriesNamesAndOrder) {
  // Parse works on the text handed to it, so the URL and the path only need to be there.
  BCALookup lookup("http://127.0.0.1:1/", "/nonexistent/BCALookup.xml");
  EXPECT_TRUE(lookup.Parse(
      "<pool><elements>"
      "<element><id>9</id><text>Grün</text><name>body_colorgroup</name></element>"
      "<element><id>10</id><text>Blau</text><name>body_colorgroup</name></element>"
      "<element><id>abc</id><text>erst</text><name>sticker</name></element>"
      "<element><id>abc</id><text>  zweit  &amp;  letzt </text><name>sticker</name></element>"
      "<element><text>ohne Id</text></element>"
      "<element><id>x1</id><name>class</name></element>"
      "</elements></pool>"));
  EXPECT_EQ(lookup.GetName("abc"), "zweit & letzt");  // the later one, cleaned
  EXPECT_EQ(lookup.GetName("ABC"), "");
  EXPECT_EQ(lookup.GetName("fehlt"), "");
  // An element without an id is still kept, under the empty id. One without a text, such as "x1",
  // gives an empty name, just like an unknown id.
  EXPECT_EQ(lookup.GetName(""), "ohne Id");
  EXPECT_EQ(lookup.GetName("x1"), "");

  // GetNames appends to the list, so an entry put in beforehand stays first. The group name must
  // match exactly: "Sticker" does not find "sticker", and the list keeps its three names.
  std::vector<std::string> names{"(beliebig)"};
  lookup.GetNames("body_colorgroup", names);
  EXPECT_THAT(names, ElementsAre("(beliebig)", "Blau", "Grün"));  // "10" before "9"
  lookup.GetNames("nichts", names);
  EXPECT_EQ(names.size(), 3u);
  lookup.GetNames("Sticker", names);
  EXPECT_EQ(names.size(), 3u);
}

// The text must be well-formed and have an "elements" level. The last case contains a complete
// entry but lacks the closing root tag, and even that entry must not get into the table.
TEST(BCALookupParse, TextsThatAreNoIdPoolAddNothing) {
  for (const char* text : {"", "kein XML", "<pool><element><id>1</id></element></pool>",
                           "<pool><elements><element><id>1</id><text>a</text></elements>"}) {
    BCALookup lookup("http://127.0.0.1:1/", "/nonexistent/BCALookup.xml");
    EXPECT_FALSE(lookup.Parse(text)) << text;
    EXPECT_TRUE(lookup.Entries().empty()) << text;
  }
}

// ---- the Mobile reference data ----------------------------------------------

namespace {

// The stamp ends the first of several lines. The line ends matter too, because they make the
// file's bytes differ from the joined text that is loaded.
const char kMobileCached[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Mesa2HomePage LastUpdate=\"2023-06-11T00:28:00.0550537+02:00\">\r\n"
    "<Fuels><Fuel><MesaKey>PETROL</MesaKey></Fuel></Fuels>\r\n"
    "</Mesa2HomePage>\r\n";
// Written on a single line, so the text from the server and the text read back from the cache are
// equal.
const char kMobileFresh[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Mesa2HomePage LastUpdate=\"2024-01-02T03:04:05.1+01:00\">"
    "<Fuels><Fuel><MesaKey>DIESEL</MesaKey></Fuel></Fuels></Mesa2HomePage>";
const char kMobileBuiltIn[] = "<Mesa2HomePage LastUpdate=\"2020-01-01T00:00:00.0+01:00\"><Classes/></Mesa2HomePage>";

}  // namespace

TEST_F(ServerLookupTest, MobileCacheStampBecomesIfModifiedSince) {
  WriteFileBytes(MobileCache(), kMobileCached);
  srv_.RequireBasicAuth(kLookupAccount.user, kLookupAccount.password);
  srv_.Queue("/GetLookup.ashx", TestHttpResponse::Status(304));
  MobileLookup lookup;
  // The stamp loses its fraction and is turned into GMT: 00:28:00.0550537 at +02:00 becomes
  // 22:28:00 of the day before.
  EXPECT_EQ(lookup.GetCacheTimeStamp(), "Sat, 10 Jun 2023 22:28:00 GMT");
  std::vector<std::string> loaded;
  // The loader gets the whole text in one call, and the return value tells where that text came
  // from.
  EXPECT_EQ(lookup.UpdateAndLoad([&](const std::string& xml) { loaded.push_back(xml); }),
            MobileLookup::Source::Cache);

  ASSERT_EQ(srv_.RequestCount(), 1u);
  const RecordedRequest r = srv_.LastRequest();
  EXPECT_EQ(r.requestLine, "GET /GetLookup.ashx HTTP/1.1");
  EXPECT_THAT(r.rawHeaders, HasSubstr("\r\nIf-Modified-Since: Sat, 10 Jun 2023 22:28:00 GMT\r\n"));
  EXPECT_EQ(r.Header("Authorization"), "Basic " + TestBase64("lookup:L00kupPw"));
  // The cache as the program reads its files: lines joined.
  EXPECT_THAT(loaded, ElementsAre(JoinLines(kMobileCached)));
  EXPECT_THAT(reports_.logLines,
              ElementsAre("Mobile Lookup Prüfe Lookup von Server", "Mobile Lookup LokalesLookup ist aktuell",
                          "Mobile Lookup Lade Lookup von Festplatte"));
}

TEST_F(ServerLookupTest, MobileStampsThatGiveNoHeader) {
  const char* firstLines[] = {
      // not the last attribute
      "<?xml version=\"1.0\"?><Mesa2HomePage LastUpdate=\"2023-06-11T00:28:00.0550537+02:00\" V=\"1\">",
      // beyond the first 119 characters
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><!-- ein langer Kommentar vor dem Wurzelelement -->"
      "<Mesa2HomePage LastUpdate=\"2023-06-11T00:28:00.0550537+02:00\">",
      // no offset
      "<Mesa2HomePage LastUpdate=\"2023-06-11T00:28:00.0550537Z\">",
      "<Mesa2HomePage>",
  };
  // The stamp is looked for near the start of the first line and as its last attribute. If it is
  // not found there, the result is empty, and no date can be sent with the request.
  for (const char* line : firstLines) {
    WriteFileBytes(MobileCache(), std::string(line) + "\r\n</Mesa2HomePage>\r\n");
    MobileLookup lookup;
    EXPECT_EQ(lookup.GetCacheTimeStamp(), "") << line;
  }
  fs::remove(MobileCache());
  srv_.Queue("/GetLookup.ashx", TestHttpResponse::Status(500));
  // With the file gone and the server failing, the built-in text is the last source left.
  FixtureResources resources({{MobileLookup::kResourceId, kMobileBuiltIn}});
  MobileLookup lookup;
  EXPECT_EQ(lookup.GetCacheTimeStamp(), "");
  std::string loaded;
  EXPECT_EQ(lookup.UpdateAndLoad([&](const std::string& xml) { loaded = xml; }), MobileLookup::Source::Resource);
  EXPECT_FALSE(srv_.LastRequest().HasHeader("If-Modified-Since"));
  EXPECT_EQ(loaded, kMobileBuiltIn);
  EXPECT_THAT(reports_.logLines, ::testing::Contains("Mobile Lookup Lade Lookup aus Rescource"));
}

TEST_F(ServerLookupTest, MobileFreshCopyIsCachedAndLoaded) {
  WriteFileBytes(MobileCache(), kMobileCached);
  srv_.Queue("/GetLookup.ashx", IdPool(kMobileFresh, ""));
  MobileLookup lookup;
  std::string loaded;
  EXPECT_EQ(lookup.UpdateAndLoad([&](const std::string& xml) { loaded = xml; }), MobileLookup::Source::Server);
  EXPECT_EQ(loaded, kMobileFresh);
  EXPECT_EQ(ReadFileBytes(MobileCache()), kMobileFresh);
  EXPECT_THAT(History(), HasSubstr(" : Mobile Lookup Speichere aktualisierte Version auf Festplatte (Tue, 05 Mar 2024 "
                                   "13:07:09 GMT)\r\n"));
  // The next request asks from the new stamp on.
  srv_.Queue("/GetLookup.ashx", TestHttpResponse::Status(304));
  MobileLookup again;
  EXPECT_EQ(again.Update(), kMobileFresh);
  // The date comes from LastUpdate in the saved file, 03:04:05 at +01:00, and not from the
  // Last-Modified header of 5 March that the history line quotes.
  EXPECT_EQ(srv_.LastRequest().Header("If-Modified-Since"), "Tue, 02 Jan 2024 02:04:05 GMT");
}

TEST_F(ServerLookupTest, MobileServerErrorsUseTheCache) {
  WriteFileBytes(MobileCache(), kMobileCached);
  // An error status, a well-formed page of another kind and an empty body all have to end at the
  // cache, without changing the file.
  const TestHttpResponse answers[] = {TestHttpResponse::Status(500), IdPool("<html>Fehler</html>", ""),
                                      IdPool("", "")};
  for (const TestHttpResponse& answer : answers) {
    srv_.Queue("/GetLookup.ashx", answer);
    MobileLookup lookup;
    EXPECT_EQ(lookup.Update(), JoinLines(kMobileCached));
    EXPECT_EQ(lookup.LastUpdateSource(), MobileLookup::Source::Cache);
    EXPECT_EQ(ReadFileBytes(MobileCache()), kMobileCached);
  }
  EXPECT_EQ(History(), "");
}

TEST_F(ServerLookupTest, MobileWithoutAnyTextCallsNoLoader) {
  srv_.Queue("/GetLookup.ashx", TestHttpResponse::Status(304));  // 304 without a cache
  // Takes away the last source as well, so server, file and resource all give no text.
  FixtureResources none({});
  MobileLookup lookup;
  bool called = false;
  // Without any text the loader is not called, so it never has to deal with an empty document. The
  // user gets a message instead.
  EXPECT_EQ(lookup.UpdateAndLoad([&](const std::string&) { called = true; }), MobileLookup::Source::None);
  EXPECT_FALSE(called);
  EXPECT_FALSE(fs::exists(MobileCache()));
  EXPECT_THAT(reports_.messages, ElementsAre("Mobile LookupEin Fehler ist aufgetreten.\n Recource nicht gefunden!"));
  EXPECT_EQ(lookup.LoadResource([&](const std::string&) { called = true; }), MobileLookup::Source::None);
  EXPECT_FALSE(called);
}

// No server account is built into the program: until the settings give one,
// the look-ups ask nothing, say why in the run log, and work from the cache.
TEST_F(ServerLookupTest, WithoutAnAccountNothingIsAsked) {
  // Undoes the accounts set by the fixture's constructor, which leaves the state of a program
  // without settings.
  for (WebAccountKind k : {WebAccountKind::AuctionServer, WebAccountKind::LookupServer})
    SetWebAccount(k, DefaultWebAccount(k));
  WriteFileBytes(BcaCache(), kIdPoolV1);
  WriteFileBytes(MobileCache(), kMobileCached);
  theConfig.SetText(&ApplicationConfig::bcaETag, "\"v1\"");
  // Both servers have a fresh copy ready, so a request sent by mistake would be counted and would
  // also change the results below.
  srv_.On("/v1/idpool", IdPool(kIdPoolV2, "\"v2\""));
  srv_.On("/GetLookup.ashx", IdPool(kMobileFresh, ""));

  BCALookup auction;
  auction.Update();
  EXPECT_EQ(auction.GetName("G1"), "Schaltgetriebe");
  EXPECT_EQ(Tag(), "\"v1\"");
  MobileLookup mobile;
  EXPECT_EQ(mobile.Update(), JoinLines(kMobileCached));

  EXPECT_EQ(srv_.RequestCount(), 0u);
  // The reason is looked for in the run log file, with one line for each server that was not
  // asked.
  const std::string runLog = ReadFileBytes(data_.path() / "Logs" / TheLogger().RunLogName());
  EXPECT_THAT(runLog, HasSubstr("WebAccess::GetResult: Zugangsdaten für den Auktions-Server fehlen. Nicht gesendet: "
                                "https://auktion.kolibra-tamaro.de"));
  EXPECT_THAT(runLog, HasSubstr("WebAccess::GetResult: Zugangsdaten für den Lookup-Server fehlen. Nicht gesendet: "
                                "http://lookup.kolibra-tamaro.de"));
}

TEST_F(ServerLookupTest, CacheFilesFollowTheDataFolder) {
  BCALookup bca;
  MobileLookup mobile;
  EXPECT_EQ(bca.CacheFile(), data_.str() + "/Config/BCALookup.xml");
  EXPECT_EQ(mobile.CacheFile(), data_.str() + "/Config/MobileLookup.xml");
  EXPECT_EQ(bca.ServerUrl(), "https://auktion.kolibra-tamaro.de/v1/idpool");
  EXPECT_EQ(mobile.ServerUrl(), "http://lookup.kolibra-tamaro.de/GetLookup.ashx");
  EXPECT_FALSE(bca.CacheExists());
  fs::create_directories(BcaCache());  // a folder is no cache file
  EXPECT_FALSE(bca.CacheExists());
  // Reading gives an empty text when there is no cache file, not an error.
  EXPECT_EQ(bca.ReadCache(), "");
}

// A lone line feed becomes CR LF, and an existing CR LF is not doubled. Reading joins the lines
// without a separator, so the text that comes back differs from the text written.
TEST_F(ServerLookupTest, WriteCacheWritesLinesWithCrLf) {
  BCALookup bca;
  ASSERT_TRUE(bca.WriteCache("<a>\n<b/>\r\n</a>\n"));
  EXPECT_EQ(ReadFileBytes(BcaCache()), "<a>\r\n<b/>\r\n</a>\r\n");
  EXPECT_TRUE(bca.CacheExists());
  EXPECT_EQ(bca.ReadCache(), "<a><b/></a>");
}
