// The feed texts' cleaning: a table of texts with what the page cleaner makes
// of them (blanks, the kept letters, "&" with and without an entity behind
// it, entities, markup, bytes it drops, the cut), each also against
// DecodeHtmlEntities itself; the ASCII search without case.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/Codec.h"
#include "feeds/FeedText.h"
#include "feeds/FeedTextScan.h"

namespace {

using feed_text::CleanedText;
using feed_text::ContainsAsciiNoCase;

struct CleanCase {
  const char* name;
  std::string text;
  std::string cleaned;  // with the cut
};

void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class FeedTextCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(FeedTextCleaning, AsThePageCleaner) {
  const CleanCase& c = GetParam();
  EXPECT_EQ(CleanedText(c.text, true), c.cleaned);
  EXPECT_EQ(CleanedText(c.text, true), DecodeHtmlEntities(c.text, true));
  EXPECT_EQ(CleanedText(c.text, false), DecodeHtmlEntities(c.text, false));
}

const std::string kLong = std::string(200, 'a') + " & " + std::string(100, 'b');

INSTANTIATE_TEST_SUITE_P(
    Texts, FeedTextCleaning,
    ::testing::Values(
        CleanCase{"Empty", "", ""}, CleanCase{"OnlyBlanks", "    ", ""},
        CleanCase{"Plain", "Autohaus Beispiel", "Autohaus Beispiel"},
        CleanCase{"BlanksAtTheEnds", "  Autohaus  ", "Autohaus"},
        CleanCase{"BlankRunsInside", "Auto   haus  Beispiel", "Auto haus Beispiel"},
        CleanCase{"KeptLetters", "Grüße aus München für 5 €, ÄÖÜ", "Grüße aus München für 5 €, ÄÖÜ"},
        CleanCase{"AmpersandBeforeBlank", "GmbH & Co. KG", "GmbH & Co. KG"},
        CleanCase{"AmpersandsAndBlankRun", "a  &&  b &", "a && b &"},
        CleanCase{"AmpersandBeforeDigit", "1&2", "1&2"},
        CleanCase{"AmpersandBeforeUmlaut", "M&ä", "M&ä"},
        CleanCase{"AmpersandBeforeLetterStays", "M&M", "M&M"},
        CleanCase{"EntityAmp", "A &amp; B", "A & B"},
        CleanCase{"EntityNbspBlankCollapses", "x &nbsp;y", "x y"},
        CleanCase{"NumericEntity38Dropped", "A&#38;B", "AB"},
        CleanCase{"NumericEntityUmlaut", "Gr&#252;n", "Grün"},
        CleanCase{"UnknownNumericEntityStays", "a&#65;b", "a&#65;b"},
        CleanCase{"MarkupBecomesBlanks", "<b>fett</b>", "b fett /b"},
        CleanCase{"QuoteDropped", "It's", "Its"},
        CleanCase{"PercentBlank", "a%20b", "a b"},
        CleanCase{"TabDropped", "Tab\there", "Tabhere"},
        CleanCase{"Utf8UmlautRead", "M\xC3\xBCnchen", "München"},
        CleanCase{"AcuteE", "Caf\xE9", "Cafe"},
        CleanCase{"ByteTheCleanerDrops", "a\xA7" "b", "ab"},
        CleanCase{"CutAt255", kLong, kLong.substr(0, 255)}),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

TEST(FeedTextCleaningCut, LongTextKeptWholeWithoutTheCut) {
  EXPECT_EQ(CleanedText("  " + kLong + "  ", false), kLong);
  EXPECT_EQ(CleanedText(std::string(255, 'x') + "  y", true), std::string(255, 'x'));
  // The cut counts after the runs of blanks are gone.
  EXPECT_EQ(CleanedText(std::string(10, ' ') + "a" + std::string(300, ' ') + std::string(260, 'z'), true),
            "a " + std::string(253, 'z'));
}

// Every occurrence removed, left to right, each once: what a removal brings
// together is not removed again.
TEST(FeedTextWithout, EveryOccurrenceOnce) {
  const struct {
    const char* text;
    const char* what;
    const char* rest;
  } rows[] = {{"123.456 km", ".", "123456 km"}, {"1.2.3.", ".", "123"},     {"...", ".", ""},
              {"HU: 05/2026", "HU:", " 05/2026"}, {"HHU:U:", "HU:", "HU:"}, {"aaaa", "aa", ""},
              {"aaa", "aa", "a"},                 {"abc", "", "abc"},       {"", ".", ""},
              {"ohne", "x", "ohne"},              {"(089) 1", "(", "089) 1"}};
  for (const auto& row : rows) EXPECT_EQ(feed_text::Without(row.text, row.what), row.rest) << row.text;
}

// The plain-ASCII test and its blank runs, at both sides of the length
// where the reading changes (64 bytes).
TEST(FeedTextPlain, PlainAsciiAndBlankRunsAtEveryLength) {
  for (const std::size_t n : {0u, 1u, 15u, 16u, 63u, 64u, 65u, 200u}) {
    std::string text(n, 'a');
    bool run = true;
    EXPECT_TRUE(feed_text::IsPlainAscii(text, run)) << n;
    EXPECT_FALSE(run) << n;
    if (n < 2) continue;
    for (const std::size_t at : {std::size_t{0}, n / 2, n - 2}) {
      std::string blanks = text;
      blanks[at] = blanks[at + 1] = ' ';
      EXPECT_TRUE(feed_text::IsPlainAscii(blanks, run)) << n << " " << at;
      EXPECT_TRUE(run) << n << " " << at;
      for (const char odd : {'%', '&', '\'', '<', '>', '\\', '\t', '\x7F', '\x80', '\xE4', '\0'}) {
        std::string other = text;
        other[at + 1] = odd;
        EXPECT_FALSE(feed_text::IsPlainAscii(other, run)) << n << " " << at << " " << int(odd);
      }
    }
  }
}

// Texts made of the pieces the cleaner reacts to, drawn at random (fixed
// seed): the quick way gives what DecodeHtmlEntities gives, always.
TEST(FeedTextCleaningDrawn, AsThePageCleanerForDrawnTexts) {
  const char* const pieces[] = {"a", "Z", "1", " ", "  ", "&", "& ", "&a", "&#", "&amp;", "&nbsp;", "&#252;", "%",
                                "%20", "'", "<", ">", "\\", "\t", "\r", "\n", "\xE4", "\xDF", "\x80", "\xE9",
                                "\xC3", "\xBC", "\xA7", ";", "#", "u00e9", "-", "."};
  std::mt19937 draw(71);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = static_cast<int>(draw() % 12);
    for (int k = 0; k < count; ++k) text += pieces[draw() % std::size(pieces)];
    if (round % 50 == 0) text += std::string(draw() % 300, 'x');
    for (const bool cut : {true, false})
      ASSERT_EQ(CleanedText(text, cut), DecodeHtmlEntities(text, cut)) << "[" << text << "] " << cut;
  }
}

// Blanks removed, with and without the case mapping of Windows-1252.
TEST(FeedTextBlanks, RemovedEverywhereWithTheCase) {
  const struct {
    const char* text;
    const char* noBlanks;
    const char* upper;
    const char* lower;
  } rows[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"a", "a", "A", "a"},
      {" Golf  GTI ", "GolfGTI", "GOLFGTI", "golfgti"},
      {"Gr\xFC\xDF" "e aus M\xFCnchen", "Gr\xFC\xDF" "eausM\xFCnchen", "GR\xDC\xDF" "EAUSM\xDCNCHEN",
       "gr\xFC\xDF" "eausm\xFCnchen"},
      {"\xC4 \xD6 \xDC", "\xC4\xD6\xDC", "\xC4\xD6\xDC", "\xE4\xF6\xFC"},
      {"Tab\tbleibt", "Tab\tbleibt", "TAB\tBLEIBT", "tab\tbleibt"},
      {"x y z 1 2", "xyz12", "XYZ12", "xyz12"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(feed_text::NoBlanks(row.text), row.noBlanks) << row.text;
    EXPECT_EQ(feed_text::UpperNoBlanks(row.text), row.upper) << row.text;
    EXPECT_EQ(feed_text::LowerNoBlanks(row.text), row.lower) << row.text;
  }
  const std::string longText = std::string(40, ' ') + std::string(300, 'q') + " " + std::string(40, 'Q');
  EXPECT_EQ(feed_text::NoBlanks(longText), std::string(300, 'q') + std::string(40, 'Q'));
  EXPECT_EQ(feed_text::UpperNoBlanks(longText), std::string(340, 'Q'));
}

// The one reading of a text: each row as the cleaner and an XML reader see
// it, short and past the length where the reading changes (64 bytes).
TEST(FeedTextShape, PlainKeptOrOther) {
  using feed_text::ShapeOf;
  using feed_text::TextShape;
  const struct {
    const char* text;
    TextShape shape;
    bool blankRun;
  } rows[] = {
      {"", TextShape::kPlain, false},
      {"Autohaus Beispiel", TextShape::kPlain, false},
      {" a  b ", TextShape::kPlain, true},
      {"M\xFCnchen", TextShape::kKept, false},
      {"Gr\xFC\xDF" "e  aus \xC4\xD6\xDC\xE4\xF6", TextShape::kKept, true},
      {"5 \x80", TextShape::kKept, false},
      {"GmbH & Co. KG", TextShape::kKept, false},
      {"a  &&  b &", TextShape::kKept, true},
      {"1&2", TextShape::kKept, false},
      {"M&\xE4", TextShape::kKept, false},
      {"&", TextShape::kKept, false},
      {"M&M", TextShape::kOther, false},
      {"a&z", TextShape::kOther, false},
      {"a&Z", TextShape::kOther, false},
      {"A&#38;B", TextShape::kOther, false},
      {"a&_b", TextShape::kOther, false},
      {"& ok &x", TextShape::kOther, false},
      {"It's", TextShape::kOther, false},
      {"a%20b", TextShape::kOther, false},
      {"<b>", TextShape::kOther, false},
      {"a>b", TextShape::kOther, false},
      {"a\\b", TextShape::kOther, false},
      {"Tab\there", TextShape::kOther, false},
      {"a\x7F", TextShape::kOther, false},
      {"Caf\xE9", TextShape::kOther, false},
      {"M\xC3\xBCnchen", TextShape::kOther, false},
      {"\xA0", TextShape::kOther, false},
      {"\xFF", TextShape::kOther, false},
  };
  for (const auto& row : rows) {
    for (const std::string& text : {std::string(row.text), std::string(70, 'x') + row.text,
                                    row.text + std::string(70, '.'), std::string(63, 'z') + row.text}) {
      bool run = !row.blankRun;
      EXPECT_EQ(ShapeOf(text, run), row.shape) << "[" << text << "]";
      if (row.shape != TextShape::kOther) {
        EXPECT_EQ(run, row.blankRun) << "[" << text << "]";
      }
    }
  }
}

// Texts are read in steps and blocks: one byte of each kind at every place
// of a plain text, short and long (across the step and block edges, first
// and last byte included), and two blanks together at every place.
TEST(FeedTextShape, OneByteAtEveryPlaceOfALongText) {
  using feed_text::ShapeOf;
  using feed_text::TextShape;
  const struct {
    const char* piece;
    TextShape shape;
  } rows[] = {
      {"\xE4", TextShape::kKept},  {"\xDF", TextShape::kKept},  {"\x80", TextShape::kKept},
      {"& ", TextShape::kKept},    {"&-", TextShape::kKept},    {"&b", TextShape::kOther},
      {"&#", TextShape::kOther},   {"&_", TextShape::kOther},   {"%", TextShape::kOther},
      {"'", TextShape::kOther},    {"<", TextShape::kOther},    {">", TextShape::kOther},
      {"\\", TextShape::kOther},   {"\t", TextShape::kOther},   {"\x7F", TextShape::kOther},
      {"\xE9", TextShape::kOther}, {"\xA0", TextShape::kOther}, {"", TextShape::kOther},  // "": the zero byte
  };
  for (const std::size_t size : {3u, 4u, 5u, 7u, 8u, 9u, 63u, 64u, 65u, 95u, 96u, 97u, 130u}) {
    for (std::size_t at = 0; at < size; ++at) {
      for (const auto& row : rows) {
        std::string text(size, 'x');
        const std::string piece = *row.piece ? std::string(row.piece) : std::string(1, '\0');
        if (at + piece.size() > size) continue;
        text.replace(at, piece.size(), piece);
        bool run = true;
        EXPECT_EQ(ShapeOf(text, run), row.shape) << size << " " << at << " [" << row.piece << "]";
        if (row.shape != TextShape::kOther) {
          EXPECT_FALSE(run) << size << " " << at;
        }
      }
      if (at + 2 <= size) {
        std::string text(size, 'x');
        text.replace(at, 2, "  ");
        bool run = false;
        EXPECT_EQ(ShapeOf(text, run), TextShape::kPlain) << size << " " << at;
        EXPECT_TRUE(run) << size << " " << at;
        text[at == 0 ? size - 1 : 0] = '\xFC';
        run = false;
        EXPECT_EQ(ShapeOf(text, run), TextShape::kKept) << size << " " << at;
        EXPECT_TRUE(run) << size << " " << at;
      }
    }
  }
}

// Drawn texts (fixed seed), short and long: plain exactly where
// IsPlainAscii says so, and for plain and kept texts the quick cleaning
// gives what DecodeHtmlEntities gives.
TEST(FeedTextShape, DrawnTextsAsTheCleanerSeesThem) {
  using feed_text::TextShape;
  const char* const pieces[] = {"a", "Z", "1", " ", "  ", "&", "& ", "&a", "&_", "&#", "&amp;", "&1", "%", "'",
                                "<", ">", "\\", "\t", "\n", "\x7F", "\xE4", "\xF6", "\xFC", "\xC4", "\xD6",
                                "\xDC", "\xDF", "\x80", "\xE9", "\xC3", "\xBC", "\xA7", "\xFF", ";", "-"};
  std::mt19937 draw(71);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int count = static_cast<int>(draw() % (round % 2 ? 12 : 60));
    for (int k = 0; k < count; ++k) {
      // Mostly letters, so that long texts often stay plain or kept.
      text += draw() % 3 ? std::string(1 + draw() % 6, 'b') : pieces[draw() % std::size(pieces)];
    }
    bool run = false, plainRun = false;
    const TextShape shape = feed_text::ShapeOf(text, run);
    ASSERT_EQ(shape == TextShape::kPlain, feed_text::IsPlainAscii(text, plainRun)) << "[" << text << "]";
    if (shape == TextShape::kOther) continue;
    if (shape == TextShape::kPlain) {
      ASSERT_EQ(run, plainRun) << "[" << text << "]";
    }
    for (const bool cut : {true, false})
      ASSERT_EQ(feed_text::CleanedPlainText(text, run, cut), DecodeHtmlEntities(text, cut)) << "[" << text << "]";
  }
}

// Every byte above 127, for find_first_of.
const std::string& HighBytes() {
  static const std::string bytes = [] {
    std::string b;
    for (int c = 0x80; c < 0x100; ++c) b += static_cast<char>(c);
    return b;
  }();
  return bytes;
}

// What ScanToMarkup must tell of the bytes from `from` to `end`, by the
// plain definitions: the first "<", IsPlainAscii of the text before it,
// IsPlainAscii once every "&" and every byte above 127 stands for a letter,
// and the first of those.
feed_text::TextToMarkup ScanByDefinition(const std::string& bytes, std::size_t from) {
  feed_text::TextToMarkup expected;
  const std::size_t lt = bytes.find('<', from);
  if (lt == std::string::npos) return expected;
  expected.markup = bytes.data() + lt;
  const std::string text = bytes.substr(from, lt - from);
  bool run = false;
  expected.plain = feed_text::IsPlainAscii(text, run);
  std::string lettered = text;
  for (char& c : lettered)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '&') c = 'x';
  expected.nearlyPlain = feed_text::IsPlainAscii(lettered, run);
  expected.blankRun = expected.nearlyPlain && run;
  const std::size_t mark = std::min(text.find('&'), text.find_first_of(HighBytes()));
  expected.firstMark = mark == std::string::npos ? 0 : mark;
  return expected;
}

void ExpectScan(const std::string& bytes, std::size_t from, const std::string& label) {
  const feed_text::TextToMarkup want = ScanByDefinition(bytes, from);
  const feed_text::TextToMarkup got = feed_text::ScanToMarkup(bytes.data() + from, bytes.data() + bytes.size());
  ASSERT_EQ(got.markup, want.markup) << label;
  if (!want.markup) return;
  EXPECT_EQ(got.plain, want.plain) << label;
  EXPECT_EQ(got.nearlyPlain, want.nearlyPlain) << label;
  if (want.nearlyPlain) {
    EXPECT_EQ(got.blankRun, want.blankRun) << label;
    EXPECT_EQ(got.firstMark, want.firstMark) << label;
  }
}

// The one reading of a field's text: its end at the first "<", and its kind
// as IsPlainAscii tells it, for a refused byte, a byte above 127 and a pair
// of blanks at every place around the reading's steps of sixteen bytes, with
// bytes behind the "<" that must not count, and without any "<".
TEST(FeedTextScan, EndAndKindAtEveryPlace) {
  for (const std::size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 70u}) {
    const std::string text(n, 'a');
    for (const char* const behind : {"<x>", "<&\x80  >", "<"}) {
      ExpectScan(text + behind, 0, "plain " + std::to_string(n));
      ExpectScan("<b>" + text + behind + std::string(20, 'z'), 3, "inside " + std::to_string(n));
      for (std::size_t at = 0; at < n; ++at) {
        const std::string where = std::to_string(n) + " at " + std::to_string(at);
        for (const char odd : {'%', '&', '\'', '>', '\\', '\t', '\n', '\x1F', '\x7F', '\x80', '\xC3', '\xFF'}) {
          std::string other = text;
          other[at] = odd;
          ExpectScan(other + behind, 0, where + " byte " + std::to_string(static_cast<unsigned char>(odd)));
        }
        if (at + 1 < n) {
          std::string blanks = text;
          blanks[at] = blanks[at + 1] = ' ';
          ExpectScan(blanks + behind, 0, where + " blanks");
          blanks[n - 1] = '\xE4';
          ExpectScan(blanks + behind, 0, where + " blanks and umlaut");
        }
      }
    }
    // No "<" at all: no end, whatever the text holds.
    ExpectScan(text, 0, "no markup " + std::to_string(n));
    ExpectScan(text + "\xE4  &", 0, "no markup, odd " + std::to_string(n));
  }
}

// Drawn texts and fields one after the other (fixed seed), each scanned
// from where the one before ended.
TEST(FeedTextScan, DrawnFieldsAsTheirDefinitions) {
  const char* const pieces[] = {"a", "Z", "1", " ", "  ", "&", "&amp;", "%", "'", ">", "\\", "\t", "\n",
                                "\x7F", "\xE4", "\xC3\xA4", "\x80", "\xFF", "</b><b>", "<"};
  std::mt19937 draw(1616);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(draw() % 40);
    for (int k = 0; k < count; ++k)
      bytes += draw() % 3 ? std::string(1 + draw() % 20, 'b') : pieces[draw() % std::size(pieces)];
    for (std::size_t from = 0; from <= bytes.size();) {
      ExpectScan(bytes, from, "[" + bytes + "] from " + std::to_string(from));
      const std::size_t lt = bytes.find('<', from);
      if (lt == std::string::npos) break;
      from = lt + 1;
    }
  }
}

TEST(FeedTextSearch, AsciiLettersInEitherCase) {
  const struct {
    const char* text;
    const char* part;
    bool found;
  } rows[] = {{"ABS, Metallic-Lackierung", "metallic", true},
              {"ABS, METALLIC", "metallic", true},
              {"metalli", "metallic", false},
              {"Metall ic", "metallic", false},
              {"", "metallic", false},
              {"abc", "", true},
              {"xmetallicx", "METALLIC", true}};
  for (const auto& row : rows) EXPECT_EQ(ContainsAsciiNoCase(row.text, row.part), row.found) << row.text;
}

// The word at every place of a long text (across the blocks the search
// passes over), in either case, next to near misses: found exactly where
// it stands whole.
TEST(FeedTextSearch, EveryPlaceInALongText) {
  const std::string filler = "ABS, Tempomat, Klimaautomatik, Multifunktionslenkrad, Sitzheizung; ";
  for (std::size_t at = 0; at < 140; ++at) {
    std::string text = (filler + filler).substr(0, at);
    for (const char* word : {"Metallic", "METALLIC", "metallic"}) {
      EXPECT_TRUE(ContainsAsciiNoCase(text + word, "metallic")) << at << word;
      EXPECT_TRUE(ContainsAsciiNoCase(text + word + filler, "mEtAlLiC")) << at << word;
    }
    for (const char* miss : {"metalli", "etallic", "metall ic", "metalliq", "\xED" "etallic", "metall\xEC" "c"}) {
      // (after a blank: the filler's piece could end in "m")
      EXPECT_FALSE(ContainsAsciiNoCase(text + " " + miss, "metallic")) << at << miss;
      EXPECT_FALSE(ContainsAsciiNoCase(text + " " + miss + filler, "metallic")) << at << miss;
    }
  }
  // Letters only fold within ASCII: "[" and "{" are not one another.
  EXPECT_FALSE(ContainsAsciiNoCase(std::string(50, 'x') + "a[b", "A{B"));
  EXPECT_TRUE(ContainsAsciiNoCase(std::string(50, 'x') + "a[b", "A[B"));
  EXPECT_TRUE(ContainsAsciiNoCase(std::string(50, 'x') + "q", "Q"));
}

}  // namespace
