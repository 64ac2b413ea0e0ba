// The status line's text and colour.
#include <gtest/gtest.h>

#include <QLocale>

#include <chrono>
#include <clocale>
#include <string>

#include "app/StatusLine.h"
#include "platform/Clock.h"

namespace {

TEST(StatusLine, Texts) {
  struct Case {
    const char* name;
    StatusLineState state;
    const char* text;
    std::optional<COLORREF> colour;
  };
  StatusLineState base;
  base.elapsedSeconds = 5;
  base.listedAgents = 10;
  base.hitTotal = 7;
  auto with = [&](auto change) {
    StatusLineState s = base;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"first day", base, "Laufzeit: 00:00:05   Bestand: 7   Suchagenten: 10", std::nullopt},
      {"days in red", with([](StatusLineState& s) { s.elapsedSeconds = 86400 + 2 * 3600 + 3 * 60 + 4; }),
       "Laufzeit: 1 Tage 02:03:04   Bestand: 7   Suchagenten: 10", ColorRed()},
      {"more agents than threads",
       with([](StatusLineState& s) {
         s.listedAgents = 600;
         s.runningThreads = 498;
       }),
       "Threads: 498  Laufzeit: 00:00:05   Bestand: 7   Suchagenten: 600", std::nullopt},
      {"new hits", with([](StatusLineState& s) { s.newHits = 3; }),
       "Laufzeit: 00:00:05   Bestand: 7   Neue Inserate: 3   Suchagenten: 10", std::nullopt},
      {"data volume",
       with([](StatusLineState& s) {
         s.showTraffic = true;
         s.dataBytes = 13107200;
       }),
       "Laufzeit: 00:00:05   Bestand: 7    Daten : 12,50 MB   Suchagenten: 10", std::nullopt},
      {"search off, odd second", base, nullptr, ColorBlack()},
  };
  for (const Case& c : cases) {
    StatusLineState s = c.state;
    if (!c.text) s.searchOn = false;
    const StatusLineView v = ComposeStatusLine(s);
    if (c.text) {
      EXPECT_EQ(v.text, c.text) << c.name;
    }
    EXPECT_EQ(v.colour, c.colour) << c.name;
  }
  // Switched off, the line blinks with the seconds: red on even, black on odd.
  StatusLineState off = base;
  off.searchOn = false;
  off.elapsedSeconds = 86400 + 6;
  EXPECT_EQ(ComposeStatusLine(off).colour, ColorRed());
}

TEST(StatusLine, DataVolumeIsCutNotRounded) {
  EXPECT_EQ(FormatDataVolumeMb(13107200), "12,50");
  EXPECT_EQ(FormatDataVolumeMb(12.3456 * 1048576), "12,34");
  EXPECT_EQ(FormatDataVolumeMb(0), "0,00");
  EXPECT_EQ(FormatDataVolumeMb(1048576.0 * 1999.999), "1999,99");
}

// The figure is formatted without any locale: a German C locale (decimal
// comma) and a German Qt default change nothing.
TEST(StatusLine, DataVolumeIgnoresAGermanLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  const QLocale qtBefore;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const struct {
    double bytes;
    const char* text;
  } cases[] = {{13107200, "12,50"}, {12.3456 * 1048576, "12,34"}, {0, "0,00"}, {1048576.0 * 1999.999, "1999,99"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDataVolumeMb(c.bytes), c.text) << c.bytes;
  StatusLineState s;
  s.elapsedSeconds = 5;
  s.listedAgents = 10;
  s.hitTotal = 7;
  s.showTraffic = true;
  s.dataBytes = 13107200;
  EXPECT_EQ(ComposeStatusLine(s).text, "Laufzeit: 00:00:05   Bestand: 7    Daten : 12,50 MB   Suchagenten: 10");
  QLocale::setDefault(qtBefore);
  std::setlocale(LC_ALL, before.c_str());
}

// A message stands for its seconds, counted on the program's clock, and a
// newer one takes its place at once with a time of its own.
TEST(StatusMessageHold, StandsForItsSecondsAndANewerOneReplacesIt) {
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  StatusMessageHold hold;
  EXPECT_FALSE(hold.Holds());
  hold.Show("Fahrzeug geparkt", kStatusMessageSeconds);
  EXPECT_TRUE(hold.Holds());
  EXPECT_EQ(hold.Text(), "Fahrzeug geparkt");
  clock.Advance(std::chrono::milliseconds(kStatusMessageSeconds * 1000 - 1));
  EXPECT_TRUE(hold.Holds());
  clock.Advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(hold.Holds());
  hold.Show("Fahrzeug geparkt", kStatusMessageSeconds);
  clock.Advance(std::chrono::seconds(8));
  hold.Show("E-Mail an a@x.de nicht gesendet: Server antwortet nicht", kStatusMessageSeconds);
  EXPECT_EQ(hold.Text(), "E-Mail an a@x.de nicht gesendet: Server antwortet nicht");
  clock.Advance(std::chrono::seconds(kStatusMessageSeconds - 1));
  EXPECT_TRUE(hold.Holds());
  clock.Advance(std::chrono::seconds(1));
  EXPECT_FALSE(hold.Holds());
  // The dealer reads a message for at least ten seconds.
  EXPECT_GE(kStatusMessageSeconds, 10);
  // The stock-read hint keeps its half minute.
  hold.Show(kStockReadFeedHint, kStockReadHintSeconds);
  clock.Advance(std::chrono::seconds(29));
  EXPECT_TRUE(hold.Holds());
  clock.Advance(std::chrono::seconds(1));
  EXPECT_FALSE(hold.Holds());
}

// The markets whose agents read the stock once and then take their new
// offers from the maker's feeds: the AutoScout24 cars (the AutoScout24 feed)
// and every Mobile category (the bridge reads the stock; the Mobile feed and
// the live feed bring the rest). Every other market searches again and
// again itself.
TEST(StatusLine, WhoseNewOffersComeFromTheFeeds) {
  const struct {
    const char* key;
    bool feeds;
  } cases[] = {
      {"AutoScout24", true},
      {"AutoScout24 (Moto)", false},
      {"AutoScout24 (LKW)", false},
      {"AutoScout24 (Transporter)", false},
      {"AutoScout24 (Wohn)", false},
      {"AutoScout24 (SZM)", false},
      {"AutoScout24 (Busse)", false},
      {"AutoScout24 (Baumaschinen)", false},
      {"AutoScout24 (Anhänger)", false},
      {"AutoScout24 (Auflieger)", false},
      {"Mobile (PKW)", true},
      {"Mobile (Alle LKW)", true},
      {"Mobile (LKW bis 7,5t)", true},
      {"Mobile (LKW über 7,5t)", true},
      {"Mobile (Anhänger)", true},
      {"Mobile (Auflieger)", true},
      {"Mobile (SZM)", true},
      {"Mobile (Busse)", true},
      {"Mobile (Baumaschinen)", true},
      {"Mobile (Motorrad)", true},
      {"Mobile (Wohn)", true},
      {"Autoanzeigen (PKW)", false},
      {"Autoanzeigen (Motorrad)", false},
      {"Autoanzeigen (Wohn)", false},
      {"Caraworld (Wohnwagen und Caravans)", false},
      {"Caraworld (Wohn- und Reisemobile)", false},
      {"Classic Driver", false},
      {"trucks.nl", false},
      {"BCA", false},
      {"easyautosale", false},
      {"PKWMaster", false},
      // Keys are compared exactly.
      {"AutoScout24 ", false},
      {"autoscout24", false},
      {"Mobile", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NewOffersComeFromFeeds(c.key), c.feeds) << c.key;
}

}  // namespace
