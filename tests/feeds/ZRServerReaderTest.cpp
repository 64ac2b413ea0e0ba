// The feed reader record: where the feed goes on (SetLastDbID), the marker
// readers of the feed page, the data-set walk, the new-listing guess and the
// lamp.
#include "feeds/ZRServerReader.h"

#include <gmock/gmock.h>
#include <random>
#include <gtest/gtest.h>

#include "../core/WebTestFixture.h"
#include "config/ApplicationConfig.h"
#include "core/Codec.h"

using ::testing::HasSubstr;

namespace {

TEST(ZRServerReaderLastId, SetLastDbIDTable) {
  struct Case {
    const char* current;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"100", "120", "120"},
      {"150", "120", "150"},   // never backwards
      {"150", "", ""},         // an empty text empties it
      {"", "abc", ""},         // no digits: 0 is not greater than 0
      {"", "7", "7"},
      {"2147483647", "2147483648", "2147483648"},        // past 32 bits
      {"4294967296", "4294967295", "4294967296"},        // 64-bit compare, not wrapped
      {"9000000000", "12000000000", "12000000000"},
      {"5", "-9", "5"},
      {"99999999999999999999", "1", "99999999999999999999"},  // held at the limit
  };
  for (const Case& c : cases) {
    ZRServerReader r;
    r.lastDbId = c.current;
    r.SetLastDbID(c.text);
    EXPECT_EQ(r.GetLastDbID(), c.expected) << c.current << " <- " << c.text;
  }
}

TEST(ZRServerReaderLastId, ReadLastDbIDFromTheHead) {
  ZRServerReader r;
  r.ReadLastDbID("<span id=\"lbl_LastDBID\"><db_id>88123</db_id></span>");
  EXPECT_EQ(r.lastDbId, "88123");
  // The db_id must stand behind the marker; without one nothing changes.
  r.ReadLastDbID("<db_id>99999</db_id><span id=\"lbl_LastDBID\"></span>");
  EXPECT_EQ(r.lastDbId, "88123");
  r.ReadLastDbID("kein Marker <db_id>99999</db_id>");
  EXPECT_EQ(r.lastDbId, "88123");
}

TEST(ZRServerReaderMarkers, ExecutionTimeTable) {
  const std::string styled = "<span id=\"lbl_ExecutionTime\" style=\"display:inline-block;\"><font color=\"Black\">";
  struct Case {
    std::string page;
    std::string styledText;
    std::string plainText;
  };
  const Case cases[] = {
      {styled + "0,12 s</font></span>", "0,12 s", ""},
      {styled + "ohne Ende", "", ""},
      {"<span id=\"lbl_ExecutionTime\">Anzahl Fahrzeuge: 17</span>", "", "Anzahl Fahrzeuge: 17"},
      {"<span id=\"lbl_ExecutionTime\">offen", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZRServerReader::ReadExecutionTime(c.page), c.styledText) << c.page;
    EXPECT_EQ(ReadPlainExecutionTime(c.page), c.plainText) << c.page;
  }
}

TEST(ZRServerReaderMarkers, ErrorCodeTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"<span id=\"lbl_ErrorCode\">174</span>", "174"},
      {"<span id=\"lbl_ErrorCode\"></span>", "<span id=\"lbl_ErrorCode\"></span>"},  // empty: whole text
      {"AS24API > 500 Fahrzeuge. LastDbID=4711", "AS24API > 500 Fahrzeuge. LastDbID=4711"},
      {"lbl_ErrorCode", "lbl_ErrorCode"},  // marker at the very end
      {"lbl_ErrorCode\">5", "lbl_ErrorCode\">5"},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(ReadErrorCode(text), code) << text;
}

class ZRServerReaderLogs : public WebTest {};

TEST_F(ZRServerReaderLogs, ErrorCodeGoesToTheSoapLogWithHostAndUrl) {
  MarketServerConfig m;
  m.autoscoutSpiderHost = "as24feed.example";
  m.mobileSpiderHost = "mobilefeed.example";
  theConfig.SetMarkets(m);
  ReadAS24ErrorCode("http://as24feed.example/x", "Meldung ohne Code", "GetVehiclesFromAS24ZRServerReader");
  ReadMobileErrorCode("http://mobilefeed.example/y", "<span id=\"lbl_ErrorCode\">174</span>", "P");
  const std::string soap = SoapLog();
  EXPECT_THAT(soap, HasSubstr(" -> AS24API as24feed.example\r\nGetVehiclesFromAS24ZRServerReader\r\n"
                              "ZRServerReader ErrorCode Meldung ohne Code\r\n"));
  EXPECT_THAT(soap, HasSubstr(" -> AS24API as24feed.example\r\nGetVehiclesFromAS24ZRServerReader\r\n"
                              "http://as24feed.example/x\r\n"));
  EXPECT_THAT(soap, HasSubstr(" -> MobileAPI mobilefeed.example\r\nP\r\nZRServerReader ErrorCode 174\r\n"));
  theConfig.SetMarkets(MarketServerConfig{});
}

TEST(ZRServerReaderMarkers, ApiDelayOnlyWithItsMarker) {
  theConfig.SetText(&MarketServerConfig::mobileApiDelay, "alt");
  ReadMobileApiDelay("nichts");
  EXPECT_EQ(theConfig.GetText(&MarketServerConfig::mobileApiDelay), "alt");
  ReadMobileApiDelay("<span id=\"lbl_APIDelay\">250</span>");
  EXPECT_EQ(theConfig.GetText(&MarketServerConfig::mobileApiDelay), "250");
  ReadMobileApiDelay("lbl_APIDelay");  // cut off: an empty value
  EXPECT_EQ(theConfig.GetText(&MarketServerConfig::mobileApiDelay), "");
  theConfig.SetText(&MarketServerConfig::mobileApiDelay, "");
}

TEST(ZRServerReaderDataSet, CutAndWalk) {
  const std::string page =
      "kopf <NewDataSet>\n<Table><a>1 &amp; 2</a></Table>\n<Table></Table><x/></Table><Table><b>3</b></Table>"
      "</NewDataSet> <NewDataSet><Table><c/></Table></NewDataSet>";
  const std::string set = CutDataSet(page);
  EXPECT_EQ(set,
            "<NewDataSet><Table><a>1 & 2</a></Table><Table></Table><x/></Table><Table><b>3</b></Table></NewDataSet>");
  std::vector<std::string> records;
  std::size_t offset = 0;
  std::string_view record;
  while (NextTableRecord(set, offset, record)) records.emplace_back(record);
  EXPECT_THAT(records, ::testing::ElementsAre("<Table><a>1 & 2</a></Table>", "<Table></Table>", "",
                                              "<Table><b>3</b></Table>"));
  EXPECT_EQ(CutDataSet("<NewDataSet><Table></Table>"), "");  // without its end nothing is read
  EXPECT_EQ(CutDataSet("keine Daten"), "");
}

// The ends of the set and of each record at every place of a long set, with
// tags that are nearly theirs in front (other closing tags of the same
// length, other case, one letter short or long): only the tags themselves
// end anything.
TEST(ZRServerReaderDataSet, EndsFoundAtEveryPlace) {
  const std::string decoys = "</db_id></table></Tabl></Tables></TABLE><Table/></Tab1e>< /Table></NewDataSe>"
                             "</newDataSet></NewDataSets></NewDataSetx>";
  for (std::size_t filler = 0; filler < 100; ++filler) {
    const std::string first = "<Table><d>" + std::string(filler, 'x') + decoys + "</d></Table>";
    const std::string second = "<Table>" + decoys.substr(0, filler % decoys.size()) + "</Table>";
    const std::string set = "<NewDataSet>" + first + second + "</NewDataSet>";
    EXPECT_EQ(CutDataSet("kopf " + std::string(filler, ' ') + set + "</NewDataSet> fuss"), set) << filler;
    std::size_t offset = 0;
    std::string_view record;
    ASSERT_TRUE(NextTableRecord(set, offset, record)) << filler;
    EXPECT_EQ(record, first) << filler;
    ASSERT_TRUE(NextTableRecord(set, offset, record)) << filler;
    EXPECT_EQ(record, second) << filler;
    EXPECT_FALSE(NextTableRecord(set, offset, record)) << filler;
    // Ends that the set stops short of are not found.
    EXPECT_EQ(CutDataSet(set.substr(0, set.size() - 1)), "") << filler;
    offset = 0;
    EXPECT_FALSE(NextTableRecord(std::string_view(first).substr(0, first.size() - 1), offset, record)) << filler;
  }
}

// The data set's character-set repair: UTF-8 letters of two, three and four
// bytes, characters Windows-1252 lacks (one "?" each), bytes it lacks,
// entities (known, unknown, doubled, one
// replacement reaching into the next step), percent escapes, line feeds
// inside a letter or an entity, and pieces of several kinds side by side;
// each also as the repair of the whole set without its line feeds.
TEST(ZRServerReaderDataSet, CharacterSetRepaired) {
  const struct {
    const char* sent;
    const char* repaired;
  } rows[] = {
      {"M\xC3\xBCnchen", "München"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "äöüÄÖÜß"},
      {"Caf\xC3\xA9", "Café"},
      {"Caf\xC3\xA9;", "Cafe"},
      {"No\xC3\xABl", "Noel"},
      {"5 \xE2\x82\xAC", "5 €"},
      {"1.000 \xE2\x82\xAC Rabatt \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F" "e", "1.000 € Rabatt – Größe"},
      {"\xE2\x80\x9ETop\xE2\x80\x9C \xE2\x80\xA6", "„Top“ …"},
      {"Citro\xC3\xABn Cr\xC3\xA8me \xC3\x8A \xC2\xB0", "Citroen Crème Ê °"},
      {"\xC5\x93uvre \xE2\x84\xA2", "œuvre ™"},
      {"\xF0\x9F\x98\x80", "?"},
      {"Golf \xF0\x9F\x98\x80\xF0\x9F\x9A\x97 TDI", "Golf ?? TDI"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "?\xF3" "d?"},
      {"\xE4\xB8\xAD \xE2\x82\xAC", "? €"},
      {"\xD0\x96 \xC2\x85 \xE2\x82", "? \xC2\x85 \xE2\x82"},
      {"\xC0\xA4 \xE0\x80\x93 \xED\xA0\x80", "\xC0\xA4 \xE0\x80\x93 \xED\xA0\x80"},
      {"\xE2\x82\xAC;\xC3\xA9;\xE2\x80\x93&amp;", "€;e–&"},
      {"5 \xE2\n\x82\xAC", "5 €"},
      {"\xC5\xA0koda", "Skoda"},
      {"\x8A" "koda", "Skoda"},
      {"\x81\x8D\x90", "\x81\x8D\x90"},
      {"x\xC3", "x\xC3"},
      {"\xC3\xC3\xA4", "\xC3ä"},
      {"A &amp; B", "A & B"},
      {"&amp;amp;", "&amp;"},
      {"&amp;auml;", "&auml;"},
      {"&auml;&Uuml;&ouml;", "äÜö"},
      {"&#8264; 5", "€ 5"},
      {"&#235;;", "e"},
      {"&quot;x&quot;", "\"x\""},
      {"%28x%29%2A", "(x)*"},
      {"a =&gt; b", "a > b"},
      {"&lt;&#39;", "&lt;'"},
      {"M\xC3\n\xBCnchen", "München"},
      {"A &am\np; B", "A & B"},
      {"M\xC3\xBCller &amp; S\xC3\xB6hne %28GmbH%29", "Müller & Söhne (GmbH)"},
      {"M\xC3\xBC</a><b>%28</b><c>&amp;</c><d>\xC3\xA9;", "Mü</a><b>(</b><c>&</c><d>e"},
      {"", ""},
  };
  for (const auto& row : rows) {
    const std::string set = std::string("<NewDataSet><a>") + row.sent + "</a></NewDataSet>";
    const std::string repaired = CutDataSet("kopf\n" + set + "\nfuss");
    EXPECT_EQ(repaired, std::string("<NewDataSet><a>") + row.repaired + "</a></NewDataSet>") << row.sent;
    std::string withoutFeeds;
    for (char c : set)
      if (c != '\n') withoutFeeds += c;
    EXPECT_EQ(repaired, RepairCharacterSet(withoutFeeds)) << row.sent;
  }
}

// Data sets made of the pieces the repair reacts to, drawn at random (fixed
// seed): the one pass gives what the repair of the whole set gives.
TEST(ZRServerReaderDataSet, DrawnSetsRepairedAsAWhole) {
  const char* const pieces[] = {"a", " ", "<", ">", "</a>", "<b>", "\n", "&", "&amp;", "amp;", "&auml;", "&#8264;",
                                "&#235;", "&#", ";", "%", "%28", "=&gt;", "\xC3", "\xA4", "\xBC", "\xA9", "\xAB",
                                "\xC5", "\xA0", "\x8A", "\xE9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "x",
                                "\xE2\x80\x93", "\xE2", "\x80", "\xC3\x8A", "\xC5\x93", "\xC2\x85"};
  std::mt19937 draw(71);
  for (int round = 0; round < 3000; ++round) {
    std::string set = "<NewDataSet>";
    const int count = static_cast<int>(draw() % 40);
    for (int k = 0; k < count; ++k) set += pieces[draw() % std::size(pieces)];
    set += "</NewDataSet>";
    std::string withoutFeeds;
    for (char c : set)
      if (c != '\n') withoutFeeds += c;
    ASSERT_EQ(CutDataSet(set), RepairCharacterSet(withoutFeeds)) << set;
  }
}

// The same with long runs of plain text between the pieces, so that the
// marks fall at every place of the blocks the one pass passes over.
TEST(ZRServerReaderDataSet, LongDrawnSetsRepairedAsAWhole) {
  const char* const pieces[] = {"</a>", "<b>", "\n", "&", "&amp;", "&auml;", "&#8264;", "%28", "\xC3\xA4", "\xC3\xBC",
                                "\xC3\x9F", "\xC3", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xA0", "\xE9"};
  std::mt19937 draw(72);
  for (int round = 0; round < 1500; ++round) {
    std::string set = "<NewDataSet>";
    const int count = static_cast<int>(draw() % 12);
    for (int k = 0; k < count; ++k) {
      set += std::string(draw() % 140, static_cast<char>('a' + draw() % 26));
      set += pieces[draw() % std::size(pieces)];
    }
    set += "</NewDataSet>";
    std::string withoutFeeds;
    for (char c : set)
      if (c != '\n') withoutFeeds += c;
    ASSERT_EQ(CutDataSet(set), RepairCharacterSet(withoutFeeds)) << set;
  }
}

// One mark of each kind at every place of a long plain text (the blocks the
// pass skips, the steps inside a block, the last bytes before the set's end)
// and two marks at every distance: what the repair of the whole set gives.
TEST(ZRServerReaderDataSet, EveryMarkAtEveryPlace) {
  const char* const marks[] = {"\n", "&", "&amp;", "%", "%28", "\xC3\xA4", "\xC3\x9F", "\xC3", "\xE9", "\x80", "\xFF",
                               "\xE2\x82\xAC"};
  const auto check = [](const std::string& text) {
    const std::string set = "<NewDataSet><a>" + text + "</a></NewDataSet>";
    std::string withoutFeeds;
    for (char c : set)
      if (c != '\n') withoutFeeds += c;
    return CutDataSet(set) == RepairCharacterSet(withoutFeeds);
  };
  for (std::size_t at = 0; at <= 140; ++at) {
    for (const char* mark : marks) {
      std::string text(140, 'q');
      text.insert(at, mark);
      ASSERT_TRUE(check(text)) << at << " [" << mark << "]";
      for (std::size_t second = at; second <= at + 20 && second <= 140; ++second) {
        std::string two(140, 'q');
        two.insert(second, "\xC3\xBC");
        two.insert(at, mark);
        ASSERT_TRUE(check(two)) << at << " " << second << " [" << mark << "]";
      }
    }
  }
}

TEST(NewListing, HundredthAndHundredFirstRecord) {
  auto withId = [](const char* id) {
    VehicleDetails v;
    v.adId = id;
    return v;
  };
  NewListingMarker marker;
  for (int i = 0; i < 99; ++i) EXPECT_FALSE(marker.Mark(withId("5000")).newListing);
  EXPECT_FALSE(marker.Mark(withId("9000")).newListing);  // the 100th is never new
  EXPECT_TRUE(marker.Mark(withId("8000")).newListing);   // 101st: within 1000 of 9000
  EXPECT_FALSE(marker.Mark(withId("7999")).newListing);
  EXPECT_TRUE(marker.Mark(withId(" 9500 ")).newListing);  // trimmed; the new highest

  NewListingMarker low;
  for (int i = 0; i < 100; ++i) low.Mark(withId("1000"));
  EXPECT_TRUE(low.Mark(withId("")).newListing);  // 0 while the highest is at most 1000
  low.Mark(withId("1001"));
  EXPECT_FALSE(low.Mark(withId("")).newListing);
}

TEST(ZRServerReaderLamp, BlinkAndColour) {
  ZRServerReader r;
  EXPECT_EQ(r.GetStatusColor(), 0xEBEBEBu);
  for (int i = 1; i <= 4; ++i) {
    r.ToggleBlink();
    EXPECT_EQ(r.GetStatusColor(), i % 2 ? 0x64D94Cu : 0xEBEBEBu) << i;
  }
}

TEST(FeedBackoffTest, DoublesToAMinuteAndResets) {
  FeedBackoff b;
  std::vector<long> waits;
  for (int i = 0; i < 7; ++i) waits.push_back(static_cast<long>(b.Next().count()));
  EXPECT_THAT(waits, ::testing::ElementsAre(2000, 4000, 8000, 16000, 32000, 60000, 60000));
  b.Reset();
  EXPECT_EQ(b.Next().count(), 2000);
}

}  // namespace
