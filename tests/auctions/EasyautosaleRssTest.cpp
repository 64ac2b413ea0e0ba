// The easyautosale feeds: their order and paths, and the reader that turns a
// feed into listings, field by field.
#include "auctions/EasyautosaleRss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "EasyautosaleFixtures.h"
#include "core/CarContainer.h"
#include "core/Codec.h"
#include "core/HitText.h"
#include "platform/XmlDocument.h"

using namespace easyautosale_fixtures;

namespace {

TEST(EasyautosaleFeeds, NinetyThreeMakeWordsInTheirOrder) {
  const auto words = EasyautosaleMakeWords();
  ASSERT_EQ(words.size(), 93u);
  EXPECT_EQ(words.front(), "Acura");
  EXPECT_EQ(words[2], "Alfa Romeo");
  EXPECT_EQ(words[10], "BMW");
  EXPECT_EQ(words[55], "Mercedes-Benz");
  EXPECT_EQ(words[89], "VW");
  EXPECT_EQ(words[91], "Wiesmann");
  EXPECT_EQ(words.back(), "Andere");
  // The words with a blank: each needs its blank encoded in the path.
  std::vector<std::string> twoWords;
  for (std::string_view w : words)
    if (w.find(' ') != std::string_view::npos) twoWords.emplace_back(w);
  EXPECT_EQ(twoWords, (std::vector<std::string>{"Alfa Romeo", "Asia Motors", "Aston Martin", "Austin Healey",
                                                "Land Rover", "Rolls Royce"}));
}

TEST(EasyautosaleFeeds, EachPathSegmentIsPercentEncoded) {
  struct Row {
    const char* word;
    const char* path;
  };
  const Row rows[] = {
      {"Alfa Romeo", "/feeds/Alfa%20Romeo/alle/max/rss.xml"},
      {"Rolls Royce", "/feeds/Rolls%20Royce/alle/max/rss.xml"},
      {"Mercedes-Benz", "/feeds/Mercedes-Benz/alle/max/rss.xml"},
      {"BMW", "/feeds/BMW/alle/max/rss.xml"},
      {"Andere", "/feeds/Andere/alle/max/rss.xml"},
      {"A/B?C&D%", "/feeds/A%2FB%3FC%26D%25/alle/max/rss.xml"},
      {"Citroën", "/feeds/Citro%EBn/alle/max/rss.xml"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(EasyautosaleFeedPath(r.word), r.path) << r.word;
    EXPECT_EQ(EasyautosaleMakeWordOfPath(r.path), r.word) << r.word;
  }
  EXPECT_EQ(EasyautosaleFeedUrl("Land Rover"), "https://www.easyautosale.de/feeds/Land%20Rover/alle/max/rss.xml");
}

// One expected listing, field by field.
struct Expected {
  const char* feed;
  std::size_t index;
  const char* autoname;
  const char* make;
  const char* model;
  const char* body;
  const char* registration;
  const char* mileage;
  const char* power;
  const char* climatisation;
  const char* features;
  const char* link;
  const char* picture;
  const char* freeText;
  const char* created;
};

TEST(EasyautosaleRss, FixturesGiveTheirListingsFieldByField) {
  const std::string hostile = "BMW 118i</autoname><agentid>BOESE</agentid><autoname>";
  const Expected rows[] = {
      {"BMW", 0, "BMW 320d Touring", "BMW", "320d Touring", "Kombi", "03/19", "85.000 km", "140 kW",
       "Klimaautomatik", "Navi,Leder", "https://www.easyautosale.de/fahrzeug/1001?src=rss&make=bmw",
       "https://img.easyautosale.de/1001.jpg", "Gepflegter Kombi, Scheckheft", "Mon, 07 Dec 2026 10:00:00 +0100"},
      {"BMW", 1, "bmw X5 xDrive30d", "BMW", "X5 xDrive30d", "SUV/Geländewagen", "11/98", "", "", "",
       "Schiebedach,Sitzheizung,Standheizung", "https://www.easyautosale.de/fahrzeug/1002",
       "https://img.easyautosale.de/1002.jpg", "Mit <b>Vollausstattung</b>", "Tue, 08 Dec 2026 11:30:00 +0100"},
      // The model description is cleaned (marks become blanks); the display name stays as read.
      {"BMW", 2, hostile.c_str(), "BMW", "118i /autoname agentid BOESE /agentid autoname", "Limousine", "", "",
       "", "", "", "https://www.easyautosale.de/fahrzeug/1003", "", "", "Wed, 09 Dec 2026 09:15:00 +0100"},
      {"Alfa Romeo", 0, "Alfa Romeo Giulia Veloce", "Alfa Romeo", "Giulia Veloce", "Limousine", "05/10",
       "95.000 km", "206 kW", "", "Sportpaket", "https://www.easyautosale.de/fahrzeug/2001", "", "",
       "Thu, 10 Dec 2026 08:00:00 +0100"},
      {"Andere", 0, "Einzelstück", "", "", "Cabrio/Roadster", "07/85", "45.000 km", "66 kW", "Klimaanlage", "",
       "https://www.easyautosale.de/fahrzeug/3001", "", "", "Fri, 11 Dec 2026 12:00:00 +0100"},
      {"Andere", 1, "BMW 320d Touring", "BMW", "320d Touring", "Kombi", "03/19", "85.000 km", "140 kW",
       "Klimaautomatik", "", "https://www.easyautosale.de/fahrzeug/1001?src=rss&make=bmw", "", "",
       "Mon, 07 Dec 2026 10:00:00 +0100"},
      {"Andere", 2, "Tesla Model 3", "Tesla", "Model 3", "Limousine", "06/21", "30.000 km", "239 kW",
       "Klimaautomatik", "Autopilot", "https://www.easyautosale.de/fahrzeug/3002", "", "",
       "Fri, 11 Dec 2026 13:00:00 +0100"},
  };
  const auto feedOf = [](const std::string& word) {
    return word == "BMW" ? kBmwFeed : word == "Alfa Romeo" ? kAlfaRomeoFeed : kOtherMakesFeed;
  };
  const std::pair<const char*, std::size_t> counts[] = {{"BMW", 3}, {"Alfa Romeo", 1}, {"Andere", 3}};
  for (const auto& [word, count] : counts) {
    const EasyautosaleFeedRead read = ParseEasyautosaleRss(feedOf(word), word);
    EXPECT_TRUE(read.recognised) << word;
    EXPECT_EQ(read.brokenItems, 0) << word;
    EXPECT_EQ(read.listings.size(), count) << word;
  }
  for (const Expected& e : rows) {
    SCOPED_TRACE(std::string(e.feed) + " #" + std::to_string(e.index));
    const EasyautosaleFeedRead read = ParseEasyautosaleRss(feedOf(e.feed), e.feed);
    ASSERT_LT(e.index, read.listings.size());
    const CarContainer& c = *read.listings[e.index];
    EXPECT_EQ(c.Autoname.str(), e.autoname);
    EXPECT_EQ(c.Make.str(), e.make);
    EXPECT_EQ(c.modelDes.str(), e.model);
    EXPECT_EQ(c.Model.str(), "");
    EXPECT_EQ(c.Aufbau.str(), e.body);
    EXPECT_EQ(c.EZ.str(), e.registration);
    EXPECT_EQ(c.KM.str(), e.mileage);
    EXPECT_EQ(c.KW.str(), e.power);
    EXPECT_EQ(c.clima.str(), e.climatisation);
    EXPECT_EQ(c.Features.str(), e.features);
    EXPECT_EQ(c.detailurl.str(), e.link);
    EXPECT_EQ(c.vehicleId.str(), e.link);
    EXPECT_EQ(c.URLID.str(), e.link);
    EXPECT_EQ(c.Bild.str(), e.picture);
    EXPECT_EQ(c.freetext.str(), e.freeText);
    EXPECT_EQ(c.ErstelltAm.str(), e.created);
    EXPECT_EQ(c.Boerse.str(), "easyautosale");
    EXPECT_EQ(c.isAuction, 1);
    // What the feeds never give stays empty.
    EXPECT_EQ(c.Preis.str(), "");
    EXPECT_EQ(c.Farbe.str(), "");
    EXPECT_EQ(c.Ort.str(), "");
    EXPECT_EQ(c.Telefon.str(), "");
  }
}

TEST(EasyautosaleRss, AHostileTitleStaysInsideItsElementsOfTheHitText) {
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(kBmwFeed, "BMW");
  ASSERT_EQ(read.listings.size(), 3u);
  suchparameter agent;
  agent.ID = "ECHTERAGENT";
  const std::string hit = read.listings[2]->ToHitXml(&agent, true);
  EXPECT_EQ(ReadHitValue(hit, "agentid"), "ECHTERAGENT");
  EXPECT_EQ(hit.find("<agentid>BOESE"), std::string::npos);
  EXPECT_EQ(ReadHitValue(hit, "autoname"), "BMW  118i /autoname agentid BOESE /agentid autoname");
  // The display name keeps the marks; written into a hit text they are escaped.
  CarContainer raw = *read.listings[2];
  raw.modelDes = raw.Autoname.str();
  const std::string rawHit = raw.ToHitXml(&agent, true);
  EXPECT_EQ(ReadHitValue(rawHit, "agentid"), "ECHTERAGENT");
  EXPECT_EQ(rawHit.find("<agentid>BOESE"), std::string::npos);
}

TEST(EasyautosaleRss, TitleRuleTable) {
  struct Row {
    const char* title;
    const char* feed;
    const char* make;
    const char* model;
  };
  const Row rows[] = {
      {"Alfa Romeo Giulia", "Alfa Romeo", "Alfa Romeo", "Giulia"},
      {"ALFA ROMEO 159 Sportwagon", "Alfa Romeo", "Alfa Romeo", "159 Sportwagon"},
      {"Land Rover Defender 110", "Land Rover", "Land Rover", "Defender 110"},
      {"Alfa Romeo", "Alfa Romeo", "Alfa Romeo", ""},
      {"Alfasud ti", "Alfa Romeo", "Alfasud", "ti"},
      {"Giulia Quadrifoglio", "Alfa Romeo", "Giulia", "Quadrifoglio"},
      {"Mini Cooper S", "Mini", "Mini", "Cooper S"},
      {"MiniMax 2", "Mini", "MiniMax", "2"},
      {"Andere Marke X", "Andere", "Andere", "Marke X"},
      {"Rolls", "Rolls Royce", "", ""},
      {"Einzelstück", "Andere", "", ""},
      {"", "BMW", "", ""},
      {"mercedes-BENZ A 180", "Mercedes-Benz", "Mercedes-Benz", "A 180"},
      {"Mercedes Benz A 180", "Mercedes-Benz", "Mercedes", "Benz A 180"},
      {"Mercedes\xad" "Benz A", "Mercedes-Benz", "Mercedes\xad" "Benz", "A"},
      {"M@ini One", "M`ini", "M@ini", "One"},
      {"VW[ Up", "vw{", "VW[", "Up"},
      {"CITRO\xcbN C3", "Citro\xebn", "Citro\xebn", "C3"},
      {"CITROEN C3", "Citro\xebn", "CITROEN", "C3"},
      {"\x8aKODA Fabia", "\x9akoda", "\x9akoda", "Fabia"},
  };
  for (const Row& r : rows) {
    std::string make, model;
    SplitEasyautosaleTitle(r.title, r.feed, make, model);
    EXPECT_EQ(make, r.make) << r.title;
    EXPECT_EQ(model, r.model) << r.title;
  }
}

TEST(EasyautosaleRss, DescriptionSegmentTable) {
  struct Row {
    const char* description;
    EasyautosaleDescription want;
  };
  const Row rows[] = {
      {"Kombi, 03/2019, 85.000 km, 110 kW, Diesel, Klimaautomatik<br>", {"03/19", "85.000 km", "110 kW",
                                                                         "Klimaautomatik", ""}},
      {"Kombi, 05/2010, 85000km, 110kW<br>", {"05/10", "", "", "", ""}},
      {"Kombi, 2010, 85 km x, kW 110<", {"", "85 km", "", "", ""}},
      {"a, 11/1998, 1 km, 2 kW, b, Radio, c, d<", {"11/98", "1 km", "2 kW", "", "Radio,c,d"}},
      {"a, 03/1899, 1 km, 2 kW, b, klima, Klima<", {"03/1899", "1 km", "2 kW", "", "klima,Klima"}},
      {"a, 07/85, x<", {"07/85", "", "", "", ""}},
      {"Kombi, 03/2019, 85.000 km, 110 kW", {"", "", "", "", ""}},
      {"", {"", "", "", "", ""}},
      {"<p>Kombi, 03/2019</p>", {"", "", "", "", ""}},
      // Blanks before the unit are trimmed off the value, then the unit is added.
      {"a, 03/2019 , 85.000  km, 110 \t kW, b<", {"03/19", "85.000 km", "110 kW", "", ""}},
      // A value that holds its unit already stays as it is.
      {"a, 1/2020, 5km 3 km, 7kW 1 kW<", {"1/20", "5km 3", "7kW 1", "", ""}},
      {"a, 1/2020,  km, kW<", {"1/20", "", "", "", ""}},
      // Segments trimmed and joined without blanks; an empty first one leaves no comma.
      {"a, 1/19, 1 km, 2 kW, b, , Navi ,  Leder<", {"1/19", "1 km", "2 kW", "", "Navi,Leder"}},
  };
  for (const Row& r : rows) {
    const EasyautosaleDescription d = ReadEasyautosaleDescription(r.description);
    EXPECT_EQ(d.firstRegistration, r.want.firstRegistration) << r.description;
    EXPECT_EQ(d.mileage, r.want.mileage) << r.description;
    EXPECT_EQ(d.power, r.want.power) << r.description;
    EXPECT_EQ(d.climatisation, r.want.climatisation) << r.description;
    EXPECT_EQ(d.features, r.want.features) << r.description;
  }
}

// A feed in the program's own code page of items with these titles,
// categories and descriptions (each written as the feed writes it, escaped).
struct RawItem {
  std::string title, category, description;
};
std::string FeedOfItems(const std::vector<RawItem>& items) {
  std::string body = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><rss><channel>";
  for (const RawItem& i : items)
    body += "<item><title>" + XmlEscapeText(i.title) + "</title><link>l</link><category>" +
            XmlEscapeText(i.category) + "</category><description>" + XmlEscapeText(i.description) +
            "</description></item>";
  return body + "</channel></rss>";
}

// The reader takes each description as the rule (ReadEasyautosaleDescription)
// reads it, item after item with its buffers shared: the rule's table, values
// built aside of every length, and descriptions put together from pieces.
TEST(EasyautosaleRss, TheReaderTakesEveryDescriptionByTheRule) {
  std::vector<std::string> descriptions = {
      "Kombi, 03/2019, 85.000 km, 110 kW, Diesel, Klimaautomatik<br>",
      "Kombi, 05/2010, 85000km, 110kW<br>",
      "Kombi, 2010, 85 km x, kW 110<",
      "a, 11/1998, 1 km, 2 kW, b, Radio, c, d<",
      "a, 03/1899, 1 km, 2 kW, b, klima, Klima<",
      "a, 07/85, x<",
      "Kombi, 03/2019, 85.000 km, 110 kW",
      "",
      "<p>Kombi, 03/2019</p>",
      "a, 03/2019 , 85.000  km, 110 \t kW, b<",
      "a, 1/2020, 5km 3 km, 7kW 1 kW<",
      "a, 1/2020,  km, kW<",
      "a, 1/19, 1 km, 2 kW, b, , Navi ,  Leder<",
      // A registration longer than its short buffer; a year of three and five digits.
      "a, irgendwann im Jahr 05/2019, 1 km<",
      "a, erstzugelassen am 1. Mai 2019/2019<",
      "a, 05/201<", "a, 05/20190<", "a, /2019<", "a, 2019/<", "a, 05/2x19<",
      // Features: empty ones at every place, one alone, Klima only in the fifth segment.
      "a, 1/19, 1 km, 2 kW, b, Navi, , Leder, <", "a, 1/19, 1 km, 2 kW, b, , , x<",
      "a, 1/19, 1 km, 2 kW, b, Klimaanlage<", "a, 1/19, 1 km, 2 kW, b, Navi, Klimaanlage<",
      "a,b,c,d,e,f,g,h,i,j<", ",,,,,,,<", " , , , , , ,<", "a, 1/19, 1 km, 2 kW, b, K\xe4" "fig, \xdfi<",
      // Units: at the end, twice, without a value, with blanks of every kind before them.
      "a, b, km, kW<", "a, b,  km,  kW<", "a, b, 1 km km, 1 kW kW<", "a, b, 1\t km, 1 \t kW<",
      "a, b, 1 kmh, 2 kWh<", "a, b, 1 Km, 2 kw<",
      // Blanks that are not before the unit: several, one just before the end, the unit cut short.
      "a, b, x y z km, 1 k kW<", "a, b, 1 kx km, 1 Wk kW<", "a, b, 1 k, 2 k<", "a, b,1 km,2 kW<",
      "a, b, 1 k m, 2 k W<", "a, 1/2019 /2020, 1 k<"};
  // Pieces put together at random (a fixed seed: the same texts every run).
  const std::vector<std::string> pieces = {
      "a", "Kombi", " ", "  ", "\t", ",", ", ", "/", "03/2019", "11/1998", "1/20", "2019", "1899",
      "/2019", "85.000 km", "85000km", " km", "km", "110 kW", "kW", " kW", "Klima", "Klimaautomatik",
      "Navi", "\xe4", "<", "<br>", "x", "&"};
  std::mt19937 random(7);
  for (int n = 0; n < 3000; ++n) {
    std::string d;
    for (int k = 1 + static_cast<int>(random() % 14); k > 0; --k) d += pieces[random() % pieces.size()];
    descriptions.push_back(d);
  }
  std::vector<RawItem> items;
  for (const std::string& d : descriptions) items.push_back({"VW Golf", "Kombi", d});
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(FeedOfItems(items), "VW");
  ASSERT_EQ(read.brokenItems, 0);
  ASSERT_EQ(read.listings.size(), descriptions.size());
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    const EasyautosaleDescription want = ReadEasyautosaleDescription(descriptions[i]);
    const CarContainer& c = *read.listings[i];
    SCOPED_TRACE(descriptions[i]);
    EXPECT_EQ(c.EZ.str(), want.firstRegistration);
    EXPECT_EQ(c.KM.str(), want.mileage);
    EXPECT_EQ(c.KW.str(), want.power);
    EXPECT_EQ(c.clima.str(), want.climatisation);
    EXPECT_EQ(c.Features.str(), want.features);
  }
}

// Make, model description and body type are cleaned (DecodeHtmlEntities,
// cut to 255) whatever they hold, also where the reader takes a text as it
// is or keeps the cleaned make and body type of the item before.
TEST(EasyautosaleRss, MakeModelAndBodyAreCleanedAsTheCleanerDoes) {
  const std::string titles[] = {
      "VW Golf 1.4 TSI", "VW  Golf", "VW Golf ", "VW Golf&Polo", "VW Golf <GTI>", "VW Golf 100%", "VW Golf 'R'",
      "VW Golf\\R", "VW Golf\tGTI", "VW K\xe4" "fer", "VW Citro\xebn", "VW " + std::string(254, 'x'),
      "VW " + std::string(255, 'y'), "VW " + std::string(256, 'z'), "VW !Golf~{}|", "VW \"Golf\"", "Golf",
      "vw up!", "VW Golf  GTI", "Tesla Model  3", "Tesla Model 3", "Tesla  Model 3", "Te&sla Model S", "T\xe4sla X", "Tesla\tY Z", "VW"};
  const std::string categories[] = {"Limousine", "Limousine", "Kombi  Van", "Kombi  Van", "SUV/Gel\xe4ndewagen",
                                    "Limousine", " Cabrio", "Cabrio", "<b>Kombi</b>", "Kombi"};
  for (const char* word : {"VW", "Andere"}) {
    std::vector<RawItem> items;
    for (std::size_t i = 0; i < std::size(titles); ++i)
      for (std::size_t k = 0; k < std::size(categories); k += 3)
        items.push_back({titles[i], categories[(i + k) % std::size(categories)], ""});
    const EasyautosaleFeedRead read = ParseEasyautosaleRss(FeedOfItems(items), word);
    ASSERT_EQ(read.listings.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(std::string(word) + ": " + items[i].title + " / " + items[i].category);
      std::string make, model;
      SplitEasyautosaleTitle(items[i].title, word, make, model);
      const CarContainer& c = *read.listings[i];
      EXPECT_EQ(c.Autoname.str(), items[i].title);
      EXPECT_EQ(c.Make.str(), DecodeHtmlEntities(make, true));
      EXPECT_EQ(c.modelDes.str(), DecodeHtmlEntities(model, true));
      EXPECT_EQ(c.Aufbau.str(), DecodeHtmlEntities(items[i].category, true));
    }
  }
}

// The converter copies plain runs eight bytes at a time and converts the
// rest in place: every piece reads the same at every position, next to plain
// runs of every length.
TEST(EasyautosaleRss, Utf8ConversionOfEveryPieceAtEveryPosition) {
  struct Piece {
    const char* utf8;
    const char* program;
  };
  const Piece pieces[] = {
      {"\xc3\xa4", "\xe4"},          // ä
      {"\xc3\x9f", "\xdf"},          // ß
      {"\xe2\x82\xac", "\x80"},      // €
      {"\xc3\xab", "\xeb"},          // ë
      {"\xe4\xb8\xad", "?"},         // a letter the code page lacks
      {"\xf0\x9f\x9a\x97", "?"},     // a four-byte sequence the code page lacks
      {"\xff", "?"},                 // no sequence at all
      {"\xc3", "?"},                 // a lead byte before a plain one
      {"\xe2\x82", "??"},            // a cut sequence: each byte
      {"\x80", "?"},                 // a lone continuation byte
  };
  const std::string plain = "<title>VW Golf 1.4 TSI</title>";  // 30 bytes
  for (const Piece& p : pieces) {
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      for (std::size_t tail : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
        const std::string in = plain.substr(0, at) + p.utf8 + plain.substr(0, tail);
        const std::string want = plain.substr(0, at) + p.program + plain.substr(0, tail);
        std::string out = "alter Inhalt";
        Utf8ToCp1252Into(in, out);
        EXPECT_EQ(out, want) << at << " " << tail << " " << p.program;
      }
    }
  }
  // Several pieces in one text, far apart and side by side.
  std::string in, want;
  for (int round = 0; round < 40; ++round) {
    const Piece& p = pieces[round % std::size(pieces)];
    if (std::string_view(p.utf8) == "\xc3" || std::string_view(p.utf8) == "\xe2\x82") continue;  // would join the next
    in += std::string(round % 13, 'x') + p.utf8;
    want += std::string(round % 13, 'x') + p.program;
  }
  std::string out;
  Utf8ToCp1252Into(in, out);
  EXPECT_EQ(out, want);
  Utf8ToCp1252Into("", out);
  EXPECT_EQ(out, "");
}

// A long feed converts the same wherever its sequences stand: just before,
// across and just after every 4 KB boundary up to 64 KB; and a text that is
// part of the result's own buffer converts too.
TEST(EasyautosaleRss, Utf8ConversionAcrossBlocksOfALongFeed) {
  const std::string euro = "\xe2\x82\xac";  // three bytes, "\x80" in the program's text
  for (std::size_t boundary = 4096; boundary <= 65536; boundary += 4096) {
    for (std::size_t before = 0; before <= 4; ++before) {
      const std::size_t at = boundary - before;
      std::string in(at, 'a'), want(at, 'a');
      in += euro + std::string(100, 'b') + "\xc3\xa4";
      want += "\x80" + std::string(100, 'b') + "\xe4";
      std::string out = "alter Inhalt";
      Utf8ToCp1252Into(in, out);
      ASSERT_EQ(out, want) << at;
    }
    const std::string plain(boundary + 1, 'p');
    std::string out;
    Utf8ToCp1252Into(plain, out);
    ASSERT_EQ(out, plain);
  }
  std::string self = std::string(70000, 'x') + euro;
  Utf8ToCp1252Into(std::string_view(self).substr(1), self);
  EXPECT_EQ(self, std::string(69999, 'x') + "\x80");
}

// Items read one after another share the reader's buffers: a value built
// aside for one item never shows in the next.
TEST(EasyautosaleRss, ValuesBuiltAsideStayWithTheirItem) {
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><rss><channel>"
      "<item><title>VW  Golf</title><link>l1</link><category>Kombi  Van</category>"
      "<description>a, 03/2019, 85.000  km, 110  kW, b, Klimaanlage, Navi , Leder, Tempomat, Radio, ABS&lt;</description>"
      "</item>"
      "<item><title>VW Polo</title><link>l2</link><category>Limousine</category>"
      "<description>a, 04/18, 9 km, 50 kW, b<![CDATA[<br>]]></description></item>"
      "</channel></rss>";
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(body, "VW");
  ASSERT_EQ(read.listings.size(), 2u);
  const CarContainer& first = *read.listings[0];
  const CarContainer& second = *read.listings[1];
  EXPECT_EQ(first.modelDes, "Golf");
  EXPECT_EQ(first.Aufbau, "Kombi Van");
  EXPECT_EQ(first.EZ, "03/19");
  EXPECT_EQ(first.KM, "85.000 km");
  EXPECT_EQ(first.KW, "110 kW");
  EXPECT_EQ(first.clima, "Klimaanlage");
  EXPECT_EQ(first.Features.str(), "Navi,Leder,Tempomat,Radio,ABS");
  EXPECT_EQ(second.modelDes, "Polo");
  EXPECT_EQ(second.Aufbau, "Limousine");
  EXPECT_EQ(second.EZ, "04/18");
  EXPECT_EQ(second.KM, "9 km");
  EXPECT_EQ(second.KW, "50 kW");
  EXPECT_EQ(second.clima, "");
  EXPECT_EQ(second.Features.str(), "");
}

TEST(EasyautosaleRss, ElementAndAttributeHelpersParseTheFragment) {
  const std::string item =
      "<item><linkfoo>falsch</linkfoo><link>https://a.example/x?a=1&amp;b=2</link>"
      "<description><![CDATA[Text <b>fett</b>]]></description>"
      "<media:group><media:content thumburl=\"t.jpg\" url = 'bild.jpg'/></media:group></item>";
  struct Row {
    const char* element;
    const char* text;
  };
  for (const Row& r : {Row{"link", "https://a.example/x?a=1&b=2"}, Row{"description", "Text <b>fett</b>"},
                       Row{"title", ""}, Row{"linkfoo", "falsch"}})
    EXPECT_EQ(RssGetElementText(item, r.element), r.text) << r.element;
  EXPECT_EQ(RssGetAttribute(item, "media:content", "url"), "bild.jpg");
  EXPECT_EQ(RssGetAttribute(item, "media:content", "thumburl"), "t.jpg");
  EXPECT_EQ(RssGetAttribute(item, "media:content", "width"), "");
  EXPECT_EQ(RssGetAttribute(item, "enclosure", "url"), "");
  EXPECT_EQ(RssGetElementText("<item><link>kaputt</item>", "link"), "");
}

TEST(EasyautosaleRss, AnAnswerThatIsNoFeedIsAFailureAndAnEmptyFeedIsNot) {
  for (const char* body : {"", "<html><body>Wartungsarbeiten</body></html>", "Service Unavailable"}) {
    const EasyautosaleFeedRead read = ParseEasyautosaleRss(body, "BMW");
    EXPECT_FALSE(read.recognised) << body;
    EXPECT_FALSE(read.error.empty()) << body;
    EXPECT_TRUE(read.listings.empty()) << body;
  }
  const EasyautosaleFeedRead empty = ParseEasyautosaleRss(kEmptyFeed, "BMW");
  EXPECT_TRUE(empty.recognised);
  EXPECT_TRUE(empty.listings.empty());
}

TEST(EasyautosaleRss, ABrokenItemCostsOnlyItself) {
  const std::string body =
      "<rss><channel>"
      "<item><title>VW Golf</title><link>l1</link></item>"
      "<item><title>VW Polo</titel><link>l2</link></item>"
      "<item class=\"x\"><title>VW Up</title><link>l3</link></item>"
      "</channel></rss>";
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(body, "VW");
  EXPECT_TRUE(read.recognised);
  EXPECT_EQ(read.brokenItems, 1);
  ASSERT_EQ(read.listings.size(), 2u);
  EXPECT_EQ(read.listings[0]->vehicleId.str(), "l1");
  EXPECT_EQ(read.listings[1]->vehicleId.str(), "l3");
  EXPECT_EQ(read.listings[1]->modelDes.str(), "Up");
}

TEST(EasyautosaleRss, ALargeFeedGivesEveryItemInOrder) {
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(GeneratedFeed(500), "VW");
  ASSERT_EQ(read.listings.size(), 500u);
  EXPECT_EQ(read.listings[0]->vehicleId.str(), "https://www.easyautosale.de/fahrzeug/gen0?src=rss&make=vw");
  EXPECT_EQ(read.listings[499]->Make.str(), "VW");
  EXPECT_EQ(read.listings[499]->modelDes.str(), "Golf 1.4 TSI Comfortline 499");
}

}  // namespace

namespace {

TEST(EasyautosaleRss, AUtf8FeedBecomesTheProgramsText) {
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss><channel><item><title>Citro\xc3\xabn C5 \xe2\x82\xac \xff "
      "\xe4\xb8\xad</title><link>l</link></item></channel></rss>";
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(body, "Citroen");
  ASSERT_EQ(read.listings.size(), 1u);
  EXPECT_EQ(read.listings[0]->Autoname.str(), "Citroën C5 € ? ?");
  // Declared as Latin-1, the bytes stay.
  const std::string latin = "<?xml version='1.0' encoding='ISO-8859-1'?><rss><channel><item><title>Citro\xebn "
                            "C5</title></item></channel></rss>";
  EXPECT_EQ(ParseEasyautosaleRss(latin, "Citroen").listings.at(0)->Autoname.str(), "Citro\xebn C5");
}

}  // namespace

// A listing's texts, the long equipment list included, stay whole when the
// listing is copied (as the hit list does) and the feed's listings are gone.
TEST(EasyautosaleRss, ListingTextsOutliveTheFeedAndSurviveCopies) {
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
      "<rss><channel><item><title>VW Golf Variant 2.0 TDI Highline DSG</title>"
      "<link>https://www.easyautosale.de/fahrzeug/abc-123?src=rss&amp;make=vw</link>"
      "<category>Kombi</category><pubDate>Mon, 07 Dec 2026 10:00:00 +0100</pubDate>"
      "<description>Kombi, 05/2019, 85.000 km, 110 kW, Diesel, Klimaautomatik, Navi, Sitzheizung, "
      "Anhängerkupplung, Einparkhilfe, Tempomat&lt;br/&gt;</description>"
      "<media:content url=\"https://img.easyautosale.de/abc-123-large.jpg\"/>"
      "<media:description>Scheckheftgepflegt, Nichtraucherfahrzeug</media:description></item></channel></rss>";
  std::unique_ptr<CarContainer> copy;
  {
    EasyautosaleFeedRead read = ParseEasyautosaleRss(body, "VW");
    ASSERT_EQ(read.listings.size(), 1u);
    copy = std::make_unique<CarContainer>(*read.listings[0]);
  }
  const CarContainer again(*copy);
  for (const CarContainer* c : {static_cast<const CarContainer*>(copy.get()), &again}) {
    EXPECT_EQ(c->Autoname, "VW Golf Variant 2.0 TDI Highline DSG");
    EXPECT_EQ(c->Make, "VW");
    EXPECT_EQ(c->modelDes, "Golf Variant 2.0 TDI Highline DSG");
    EXPECT_EQ(c->Aufbau, "Kombi");
    EXPECT_EQ(c->Boerse, "easyautosale");
    EXPECT_EQ(c->ErstelltAm, "Mon, 07 Dec 2026 10:00:00 +0100");
    EXPECT_EQ(c->detailurl, "https://www.easyautosale.de/fahrzeug/abc-123?src=rss&make=vw");
    EXPECT_EQ(c->vehicleId, c->detailurl.view());
    EXPECT_EQ(c->URLID, c->detailurl.view());
    EXPECT_EQ(c->Bild, "https://img.easyautosale.de/abc-123-large.jpg");
    EXPECT_EQ(c->freetext, "Scheckheftgepflegt, Nichtraucherfahrzeug");
    EXPECT_EQ(c->EZ, "05/19");
    EXPECT_EQ(c->KM, "85.000 km");
    EXPECT_EQ(c->KW, "110 kW");
    EXPECT_EQ(c->clima, "Klimaautomatik");
    EXPECT_EQ(c->Features.str(), "Navi,Sitzheizung,Anhängerkupplung,Einparkhilfe,Tempomat");
  }
}

namespace {

// Every text the reader fills, with its name, for comparing two readings
// (not the found time: it is the clock's, read once per feed).
std::vector<std::string> ListingFields(const CarContainer& c) {
  const std::pair<const char*, std::string> fields[] = {
      {"Autoname", c.Autoname.str()}, {"Make", c.Make.str()},       {"modelDes", c.modelDes.str()},
      {"Model", c.Model.str()},       {"Aufbau", c.Aufbau.str()},   {"Boerse", c.Boerse.str()},
      {"ErstelltAm", c.ErstelltAm.str()}, {"detailurl", c.detailurl.str()}, {"vehicleId", c.vehicleId.str()},
      {"Bild", c.Bild.str()},         {"freetext", c.freetext.str()}, {"EZ", c.EZ.str()},
      {"KM", c.KM.str()},             {"KW", c.KW.str()},           {"clima", c.clima.str()},
      {"Features", c.Features.str()}, {"isAuction", std::to_string(c.isAuction)}};
  std::vector<std::string> out;
  for (const auto& [name, value] : fields) out.push_back(std::string(name) + "=" + value);
  return out;
}

// One item of the given element texts (written as they stand in the feed).
std::string RawItemXml(const std::string& title, const std::string& link, const std::string& description,
                       const std::string& media) {
  return "<item><title>" + title + "</title><link>" + link + "</link><category>Kombi &amp; Van</category>"
         "<pubDate>Mon, 07 Dec 2026</pubDate><description>" + description + "</description>" + media +
         "</item>\n";
}

// Feeds whose texts hold references of every kind, in every field the reader
// takes: named entities, numeric references below and above 127 (in
// Windows-1252, without a byte there, out of range), "<" as a reference at
// the description's start and as a numeric one, references inside CDATA,
// texts in pieces, an unknown entity, broken references, a lone "&",
// entities written twice over, attributes of either quoting.
std::vector<std::string> ReferenceFeeds() {
  const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<rss xmlns:media=\"m\"><channel>\n";
  const std::string tail = "</channel></rss>\n";
  std::string items;
  items += RawItemXml("VW Golf &amp; Polo &lt;GTI&gt; &quot;R&quot; &apos;S&apos;", "https://x.de/1?a=1&amp;b=2",
                      "Kombi, 03/2019, 85.000 km, 110 kW, Diesel, Klimaautomatik, Navi&lt;br/&gt;",
                      "<media:content url=\"https://i.de/1.jpg?s=1&amp;t=2\"/>"
                      "<media:description>Gepflegt &amp; sauber</media:description>");
  items += RawItemXml("VW K&#228;fer &#xFC;ber &#8364; &#x20AC; &#12345; &#0; &#1114112;", "https://x.de/2",
                      "&lt;p&gt;Kombi, 03/2019, 85.000 km&lt;/p&gt;", "");
  items += RawItemXml("VW Golf&#60;b&#62;", "https://x.de/3&#38;x",
                      "Kombi, 05/2010, 95.000 km, 206 kW, Benzin, Klimaanlage, Navi &#60; Leder", "");
  items += RawItemXml("VW Up &foo; &#xZZ; &#; &# 1; a & b &amp", "https://x.de/4?q=&foo;&amp;&#x3c;",
                      "Kombi, 1/2020, 5 km, 7 kW, b, Radio&#x3C;", "<media:content url='https://i.de/4.jpg&amp;x=&lt;'/>");
  items += RawItemXml("VW Polo &amp;lt;x&amp;gt;", "https://x.de/5",
                      "Kombi, 1/2020, 5 km, 7 kW, b, Radio &amp;lt; Navi&lt;", "");
  items += RawItemXml("VW <![CDATA[Golf &amp; Polo]]>", "<![CDATA[https://x.de/6?a=1&amp;b=2]]>",
                      "<![CDATA[Kombi, 1/2020, 5 km, 7 kW, b, Radio &amp; mehr<br>]]>",
                      "<media:description><![CDATA[&lt;b&gt;]]></media:description>");
  items += RawItemXml("VW Golf &amp; <![CDATA[&amp;]]> Polo&lt;<!-- x --> &gt;", "https://x.de/7",
                      "Kombi, 1/2020<!-- c -->, 5 km, 7 kW, Diesel, b&amp;c, <![CDATA[Navi&amp;]]>, Leder&lt;",
                      "<media:group><media:content url=\"https://i.de/7.jpg?a&amp;b\"/></media:group>");
  items += RawItemXml("VW &#x80;&#129;&#255;&#xA0;", "https://x.de/8",
                      "Kombi, 1/2020, 5 km, 7 kW, b, &#228;&#x20AC;, x&lt;", "");
  items += RawItemXml("VW Golf", "https://x.de/9", "&lt;", "");
  items += RawItemXml("VW Golf", "https://x.de/10", "Kombi, 1/2020 &amp;lt;", "");
  items += "<item><title>VW Golf</title><source><link>https://x.de/11?a&amp;b</link></source>"
           "<description>Kombi, 1/2020, 5 km&amp;&lt;</description></item>\n";
  // Layout as an element's only text is no text; a CDATA section of blanks is one.
  items += "<item><title>\n</title><link> \r\n </link><category>\r</category>"
           "<description>\n  </description><media:description><![CDATA[\n]]></media:description></item>\n";
  // With layout to drop (a blank value beside line ends) and without line ends.
  const std::string blankValue = "<item><title> </title><link>https://x.de/12&amp;b</link>"
                                 "<description> &lt;</description></item>\n";
  std::string oneLine = head + items + tail;
  oneLine.erase(std::remove(oneLine.begin(), oneLine.end(), '\n'), oneLine.end());
  return {head + items + tail, head + items + blankValue + tail, oneLine,
          // Numeric references only above 127: resolved before the parse on the other way.
          head + RawItemXml("VW K&#228;fer", "https://x.de/13", "Kombi, 1/2020, 5 km, 7 kW, &#252;&lt;", "") + tail,
          // A broken item: both ways read item by item.
          head + items + "<item><title>VW kaputt</titel></item>\n" + tail};
}

// The reader resolves only the texts it takes, the description up to its
// first "<": every field of every listing is what the reader gives when the
// XML layer resolves the whole feed while parsing.
TEST(EasyautosaleRss, ResolvingTheTakenTextsGivesTheListingsOfAWholeResolve) {
  std::vector<std::pair<std::string, std::string>> feeds = {
      {kBmwFeed, "BMW"}, {kAlfaRomeoFeed, "Alfa Romeo"}, {kOtherMakesFeed, "Andere"}, {kEmptyFeed, "BMW"},
      {GeneratedFeed(40), "VW"}};
  for (const std::string& feed : ReferenceFeeds()) feeds.emplace_back(feed, "VW");
  for (std::size_t f = 0; f < feeds.size(); ++f) {
    SCOPED_TRACE("feed " + std::to_string(f));
    const EasyautosaleFeedRead ours = ParseEasyautosaleRss(feeds[f].first, feeds[f].second);
    const EasyautosaleFeedRead whole = ParseEasyautosaleRssResolvingAll(feeds[f].first, feeds[f].second);
    EXPECT_EQ(ours.recognised, whole.recognised);
    EXPECT_EQ(ours.error, whole.error);
    EXPECT_EQ(ours.brokenItems, whole.brokenItems);
    ASSERT_EQ(ours.listings.size(), whole.listings.size());
    for (std::size_t i = 0; i < ours.listings.size(); ++i)
      EXPECT_EQ(ListingFields(*ours.listings[i]), ListingFields(*whole.listings[i])) << "listing " << i;
  }
}

// What the reference feeds' listings hold, written from the rules: the
// comparison above would pass if both ways went wrong the same way.
TEST(EasyautosaleRss, ReferencesInTheTakenTextsAreResolved) {
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(ReferenceFeeds()[0], "VW");
  ASSERT_EQ(read.brokenItems, 0);
  ASSERT_EQ(read.listings.size(), 12u);
  const CarContainer& named = *read.listings[0];
  EXPECT_EQ(named.Autoname.str(), "VW Golf & Polo <GTI> \"R\" 'S'");
  EXPECT_EQ(named.detailurl.str(), "https://x.de/1?a=1&b=2");
  EXPECT_EQ(named.Aufbau.str(), DecodeHtmlEntities("Kombi & Van", true));
  EXPECT_EQ(named.Bild.str(), "https://i.de/1.jpg?s=1&t=2");
  EXPECT_EQ(named.freetext.str(), "Gepflegt & sauber");
  EXPECT_EQ(named.EZ.str(), "03/19");
  EXPECT_EQ(named.Features.str(), "Navi");
  EXPECT_EQ(read.listings[1]->Autoname.str(), "VW K\xe4" "fer \xfc" "ber \x80 \x80 ? ? ?");
  EXPECT_EQ(read.listings[1]->EZ.str(), "");  // the description begins with "<"
  EXPECT_EQ(read.listings[2]->Autoname.str(), "VW Golf<b>");
  EXPECT_EQ(read.listings[2]->detailurl.str(), "https://x.de/3&x");
  EXPECT_EQ(read.listings[2]->Features.str(), "Navi");  // cut at the "<" of "&#60;"
  EXPECT_EQ(read.listings[3]->Autoname.str(), "VW Up &foo; &#xZZ; &#; &# 1; a & b &amp");
  EXPECT_EQ(read.listings[3]->detailurl.str(), "https://x.de/4?q=&foo;&<");
  EXPECT_EQ(read.listings[3]->Bild.str(), "https://i.de/4.jpg&x=<");
  EXPECT_EQ(read.listings[3]->Features.str(), "Radio");
  // Written twice over: resolved once, so "&lt;" stays a text and cuts nothing.
  EXPECT_EQ(read.listings[4]->Autoname.str(), "VW Polo &lt;x&gt;");
  EXPECT_EQ(read.listings[4]->Features.str(), "Radio &lt; Navi");
  // CDATA keeps its references as they stand.
  EXPECT_EQ(read.listings[5]->Autoname.str(), "VW Golf &amp; Polo");
  EXPECT_EQ(read.listings[5]->detailurl.str(), "https://x.de/6?a=1&amp;b=2");
  EXPECT_EQ(read.listings[5]->Features.str(), "Radio &amp; mehr");
  EXPECT_EQ(read.listings[5]->freetext.str(), "&lt;b&gt;");
  // Pieces: each text piece resolved, CDATA not; a comment splits nothing.
  EXPECT_EQ(read.listings[6]->Autoname.str(), "VW Golf & &amp; Polo< >");
  EXPECT_EQ(read.listings[6]->EZ.str(), "1/20");
  EXPECT_EQ(read.listings[6]->Features.str(), "b&c,Navi&amp;,Leder");
  EXPECT_EQ(read.listings[6]->Bild.str(), "https://i.de/7.jpg?a&b");
  EXPECT_EQ(read.listings[7]->Autoname.str(), "VW \x80\x81\xff\xa0");
  EXPECT_EQ(read.listings[7]->Features.str(), "\xe4\x80,x");
  EXPECT_EQ(read.listings[8]->KM.str(), "");
  EXPECT_EQ(read.listings[9]->EZ.str(), "");  // "&amp;lt;" is no "<": no plain text
  EXPECT_EQ(read.listings[10]->detailurl.str(), "https://x.de/11?a&b");
  EXPECT_EQ(read.listings[10]->EZ.str(), "1/20");
  EXPECT_EQ(read.listings[10]->KM.str(), "5 km");
  const CarContainer& layout = *read.listings[11];
  EXPECT_EQ(layout.Autoname.str(), "");
  EXPECT_EQ(layout.detailurl.str(), "");
  EXPECT_EQ(layout.Aufbau.str(), "");
  EXPECT_EQ(layout.freetext.str(), "\n");
}

}  // namespace
